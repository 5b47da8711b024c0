#include "core/kit/Valores.h"

#include "core/session/App.h"
#include "platform/report/Format.h"

#include <stdexcept>

QString FormataValor(db::Money valor)
{
    return valor.toString().replace('.', App::instance().numberFormat.decimal);
}

namespace {

report::NumberSeparators separadores()
{
    const NumberFormat& f = App::instance().numberFormat;
    return {f.decimal, f.thousands};
}

}  // namespace

QString FormataMoeda(db::Money valor) { return report::formatMoney(valor, QStringLiteral("#,##0.00"), separadores()); }

QString MoedaMaisLarga() { return FormataMoeda(db::Money::fromCents(9'999'999)); }

QString TextoMoeda(const QVariant& valor)
{
    return valor.isNull() || !valor.isValid() ? QString() : FormataMoeda(db::Money::fromVariant(valor));
}

QString FormataNumero(const QVariant& valor, int casas)
{
    const QString mascara = casas > 0 ? QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("#,##0");
    return report::formatNumber(valor, mascara, separadores());
}

std::optional<db::Money> LeValor(const QString& texto)
{
    const NumberFormat& f = App::instance().numberFormat;
    QString t = texto.trimmed();
    // A grouping separator counts only before exactly three digits: "12.5" is not read as 125.
    const int grupo = t.indexOf(f.thousands);
    if (grupo >= 0) {
        const int decimal = t.indexOf(f.decimal);
        if ((decimal < 0 ? t.size() : decimal) - grupo - 1 != 3)
            return std::nullopt;
        t.remove(grupo, 1);
    }
    if (t.contains(f.thousands))
        return std::nullopt;
    t.replace(f.decimal, '.');
    try {
        return db::Money::parse(t);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}
