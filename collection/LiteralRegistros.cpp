#include "collection/LiteralRegistros.h"

#include <charconv>

namespace tolbrin {

namespace {

// A quoted text escapes its quotes and backslashes, as both the record and the array input read them; the
// stretches between them are copied whole.
void anexaEntreAspas(QString& destino, QStringView t)
{
    destino += '"';
    qsizetype de = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] != '"' && t[i] != '\\')
            continue;
        destino += t.sliced(de, i - de);
        destino += '\\';
        de = i;
    }
    destino += t.sliced(de);
    destino += '"';
}

bool precisaAspas(QStringView t)
{
    if (t.isEmpty())
        return true;
    for (const QChar c : t)
        if (c == '"' || c == '\\' || c == ',' || c == '(' || c == ')' || c == '{' || c == '}' || c.isSpace())
            return true;
    return false;
}

// Digits written straight into the text, with no text of their own: a return has tens of thousands of them.
void anexa(QString& destino, qint64 n, int digitos = 1)
{
    char buffer[24];
    const auto fim = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
    for (auto i = fim - buffer; i < digitos; ++i)
        destino += '0';
    destino += QLatin1StringView(buffer, fim - buffer);
}

}  // namespace

QString& LiteralRegistros::campo()
{
    if (!primeiroCampo_)
        registro_ += ',';
    primeiroCampo_ = false;
    return registro_;
}

LiteralRegistros& LiteralRegistros::operator<<(const QString& texto)
{
    if (precisaAspas(texto))
        anexaEntreAspas(campo(), texto);
    else
        campo() += texto;
    return *this;
}

LiteralRegistros& LiteralRegistros::operator<<(qint64 numero)
{
    anexa(campo(), numero);
    return *this;
}

LiteralRegistros& LiteralRegistros::operator<<(QDate data)
{
    QString& c = campo();
    if (data.isValid()) {
        anexa(c, data.year(), 4);
        c += '-';
        anexa(c, data.month(), 2);
        c += '-';
        anexa(c, data.day(), 2);
    }
    return *this;
}

LiteralRegistros& LiteralRegistros::operator<<(db::Money valor)
{
    const qint64 centavos = valor.cents();
    QString& c = campo();
    if (centavos < 0)
        c += '-';
    anexa(c, (centavos < 0 ? -centavos : centavos) / 100);
    c += '.';
    anexa(c, (centavos < 0 ? -centavos : centavos) % 100, 2);
    return *this;
}

LiteralRegistros& LiteralRegistros::operator<<(const ChaveTitulo& chave)
{
    return *this << chave.Num_Per << chave.Cod_Alu << chave.Cod_Cur << chave.Num_Niv << chave.Num_Tur << chave.Pla_Pgto
                 << chave.Num_Par;
}

void LiteralRegistros::fecha()
{
    if (texto_.size() > 1)
        texto_ += ',';
    registro_.prepend('(');
    registro_ += ')';
    anexaEntreAspas(texto_, registro_);
    registro_.resize(0);  // keeps its room for the next record
    primeiroCampo_ = true;
}

QString LiteralTextos(const QStringList& textos)
{
    QString r = QStringLiteral("{");
    for (const QString& t : textos) {
        if (r.size() > 1)
            r += ',';
        anexaEntreAspas(r, t);
    }
    return r + '}';
}

}  // namespace tolbrin
