#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace db {

// An amount of money held exactly, in cents. Values come from numeric columns as text, so nothing passes
// through binary floating point on the way.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { Money m; m.cents_ = cents; return m; }
    // Parses the database's form: "1234.5", "-0.07"; more than two decimals round half away from zero.
    // Throws std::invalid_argument on anything else, a comma or a grouped figure included: what a person types
    // or a screen shows is read by the program's own reader (core/kit's LeValor).
    static Money parse(const QString& text);
    static Money fromVariant(const QVariant& v);

    constexpr std::int64_t cents() const { return cents_; }
    // "1234.56": the form a numeric parameter takes.
    QString toString() const;
    QVariant toVariant() const { return toString(); }

    constexpr Money operator+(Money o) const { return fromCents(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return fromCents(cents_ - o.cents_); }
    constexpr Money operator-() const { return fromCents(-cents_); }
    Money& operator+=(Money o) { cents_ += o.cents_; return *this; }
    Money& operator-=(Money o) { cents_ -= o.cents_; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t cents_ = 0;
};

}  // namespace db
