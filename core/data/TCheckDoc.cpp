/*
 * Checks a registration number by recomputing its check digits. The text is first reduced to a
 * list of digits, which comes back empty on a wrong length, misplaced punctuation or a stray
 * character; weighted sums over that list then give the expected digits. The object keeps mode,
 * input and result in step, so either setter leaves a current result.
 */
#include "core/data/TCheckDoc.h"

#include <QList>

namespace {

// 11 - (s mod 11), where remainders 0 and 1 give 0.
int digito(int soma)
{
    // A sum of 25 leaves 3 and gives 8; a sum of 12 leaves 1, and the resulting 10 becomes 0.
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// The digits of a number written either bare (digitos characters) or with its punctuation at fixed
// 1-based positions; empty when the text is neither.
QList<int> digitosDe(const QString& texto, int digitos, const QList<QPair<int, QChar>>& pontuacao)
{
    QString numeros;
    if (texto.size() == digitos) {
        numeros = texto;
    } else if (texto.size() == digitos + pontuacao.size()) {
        // Positions count the punctuation too: in a punctuated CPF characters 4, 8 and 12 are
        // marks and the other eleven digits.
        for (int i = 1; i <= texto.size(); ++i) {
            bool ehPontuacao = false;
            for (const auto& [pos, c] : pontuacao)
                if (pos == i) {
                    if (texto.at(i - 1) != c)
                        return {};
                    ehPontuacao = true;
                }
            if (!ehPontuacao)
                numeros += texto.at(i - 1);
        }
    } else {
        return {};
    }
    QList<int> d;
    for (QChar c : numeros) {
        // digitValue also accepts digits of other scripts, hence the explicit range.
        if (c < '0' || c > '9')
            return {};
        d << c.digitValue();
    }
    return d;
}

// The weights decide how many digits take part, so d must hold at least that many.
int somaPonderada(const QList<int>& d, const QList<int>& pesos)
{
    int s = 0;
    for (int i = 0; i < pesos.size(); ++i)
        s += d.at(i) * pesos.at(i);
    return s;
}

bool validaCPF(const QString& t)
{
    const QList<int> d = digitosDe(t, 11, {{4, '.'}, {8, '.'}, {12, '-'}});
    if (d.isEmpty())
        return false;
    // The ten weights of the second sum take in the first check digit as well.
    return d.at(9) == digito(somaPonderada(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}))
        && d.at(10) == digito(somaPonderada(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool validaCNPJ(const QString& t)
{
    const QList<int> d = digitosDe(t, 14, {{3, '.'}, {7, '.'}, {11, '/'}, {16, '-'}});
    if (d.isEmpty())
        return false;
    return d.at(12) == digito(somaPonderada(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))
        && d.at(13) == digito(somaPonderada(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}

bool validaInscricaoEstadual(const QString& t)
{
    const QList<int> d = digitosDe(t, 8, {{3, '.'}, {7, '.'}, {10, '-'}});
    if (d.isEmpty())
        return false;
    return d.at(7) == digito(somaPonderada(d, {2, 7, 6, 5, 4, 3, 2}));
}

}  // namespace

void TCheckDoc::setMode(TMode mode)
{
    // The result already fits this mode; even the initial false is what an empty input gives.
    if (mode == mode_)
        return;
    mode_ = mode;
    result_ = Valida(mode_, input_);
}

void TCheckDoc::setInput(const QString& input)
{
    input_ = input;
    result_ = Valida(mode_, input_);
}

bool TCheckDoc::Valida(TMode mode, const QString& texto)
{
    switch (mode) {
    case moCPF:
        return validaCPF(texto);
    case moCGC:
        return validaCNPJ(texto);
    case moInsEst:
        return validaInscricaoEstadual(texto);
    }
    return false;
}
