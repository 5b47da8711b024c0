#include "core/kit/Valores.h"

#include "core/session/App.h"

#include <stdexcept>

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
