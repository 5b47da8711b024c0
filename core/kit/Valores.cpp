/*
 * Rewrites a number typed with the program's separators into plain digits with a point, and from
 * that form reads a money amount. Text that does not fit yields nothing.
 */
#include "core/kit/Valores.h"

#include "core/session/App.h"

#include <QRegularExpression>
#include <stdexcept>

std::optional<QString> NumeroDigitado(const QString& texto)
{
    const NumberFormat& f = App::instance().numberFormat;
    const QString t = texto.trimmed();
    const int decimal = t.indexOf(f.decimal);
    QString inteiro = decimal < 0 ? t : t.left(decimal);
    if (inteiro.contains(f.thousands)) {
        // With "." for thousands and "," for decimals, "1.020,60" has the whole part "1.020",
        // which passes and becomes "1020"; "10.20" fails on its two-digit group.
        const QRegularExpression grupos(QStringLiteral(R"(^[+-]?\d{1,3}(?:%1\d{3})+$)").arg(QRegularExpression::escape(f.thousands)));
        if (!grupos.match(inteiro).hasMatch())
            return std::nullopt;
        inteiro.remove(f.thousands);
    }
    // Either side of the point may be empty, but not both: "5." and ".5" pass.
    static const QRegularExpression numero(QStringLiteral(R"(^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$)"));
    const QString ponto = decimal < 0 ? inteiro : inteiro + QLatin1Char('.') + t.mid(decimal + 1);
    return numero.match(ponto).hasMatch() ? std::optional<QString>(ponto) : std::nullopt;
}

std::optional<db::Money> LeValor(const QString& texto)
{
    const std::optional<QString> numero = NumeroDigitado(texto);
    if (!numero)
        return std::nullopt;
    try {
        return db::Money::parse(*numero);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}
