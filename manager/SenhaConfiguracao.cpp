/*
 * Makes and checks the stored text of the settings password. partes splits and validates the
 * current form, Antiga recognises the earlier one, and Confere picks the comparison by which of
 * them fits. The two forms cannot be confused, because '$' and '-' are outside the Base64
 * alphabet.
 */
#include "manager/SenhaConfiguracao.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace senha {

namespace {

// Changing this makes stored hashes unrecognised.
const QString kPrefixo = "pbkdf2-sha256";
constexpr int kBytesSal = 16;
constexpr int kBytesResumo = 32;

struct Partes {
    int iteracoes = 0;
    QByteArray sal;
    QByteArray resumo;
};

std::optional<QByteArray> deBase64(const QString& texto)
{
    const auto r = QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without error to no bytes, so it is refused separately.
    if (!r || texto.isEmpty())
        return std::nullopt;
    return *r;
}

std::optional<Partes> partes(const QString& guardada)
{
    const QStringList p = guardada.split('$');
    if (p.size() != 4 || p.at(0) != kPrefixo)
        return std::nullopt;
    bool ok = false;
    const int iteracoes = p.at(1).toInt(&ok);
    const auto sal = deBase64(p.at(2));
    const auto resumo = deBase64(p.at(3));
    // A number too large for int clears ok. The hash must have exactly the length deriva produces,
    // so changing kBytesResumo invalidates stored hashes.
    if (!ok || iteracoes < kIteracoesMinimas || iteracoes > kIteracoesMaximas || !sal || sal->size() < kBytesSal ||
        !resumo || resumo->size() != kBytesResumo)
        return std::nullopt;
    return Partes{iteracoes, *sal, *resumo};
}

QByteArray deriva(const QString& senha, const QByteArray& sal, int iteracoes)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, senha.toUtf8(), sal, iteracoes,
                                              kBytesResumo);
}

bool iguais(const QByteArray& a, const QByteArray& b)
{
    // Differences are gathered without an early exit, so the time does not tell where the first
    // one is. Unequal sizes start at 1 and can never come back to 0.
    unsigned char diferenca = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        diferenca |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diferenca == 0;
}

}  // namespace

QString Resumo(const QString& senha)
{
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    // Fills 16 / 4 = 4 whole words; a kBytesSal that is not a multiple of 4 would leave
    // uninitialised bytes at the end.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sal.data()), kBytesSal / sizeof(quint32));
    // The iteration count travels with the hash, so kIteracoes can change within the limits and
    // older texts still verify.
    return QStringList{kPrefixo, QString::number(kIteracoes), QString::fromLatin1(sal.toBase64()),
                       QString::fromLatin1(deriva(senha, sal, kIteracoes).toBase64())}
        .join('$');
}

bool Antiga(const QString& guardada)
{
    // The earlier installations' rule: whole groups of four, at least one.
    static const QRegularExpression base64("^[A-Za-z0-9+/]+={0,2}$");
    // "YWJj" (4 characters) counts; "YWJ" does not.
    return guardada.size() >= 4 && guardada.size() % 4 == 0 && base64.match(guardada).hasMatch();
}

bool Reconhecida(const QString& guardada) { return partes(guardada) || Antiga(guardada); }

bool Confere(const QString& digitada, const QString& guardada)
{
    if (const auto p = partes(guardada))
        return iguais(deriva(digitada, p->sal, p->iteracoes), p->resumo);
    // The earlier form compares Latin-1 bytes, while deriva hashes UTF-8.
    if (Antiga(guardada))
        return iguais(digitada.toLatin1(), QByteArray::fromBase64(guardada.toLatin1()));
    return false;
}

}  // namespace senha
