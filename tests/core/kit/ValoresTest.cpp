#include "core/kit/Valores.h"
#include "core/session/App.h"

#include <gtest/gtest.h>

// Every screen shows numbers the Brazilian way, with the program's separators: money with its thousands grouped,
// marks and discounts with two decimals; an edit to be typed over takes the amount without grouping, and reads
// back what the others show.
TEST(ValoresTest, NumbersReadTheBrazilianWay)
{
    App::instance().numberFormat = NumberFormat{};
    EXPECT_EQ(FormataMoeda(db::Money::fromCents(102060)), "1.020,60");
    EXPECT_EQ(FormataMoeda(db::Money::fromCents(-5)), "-0,05");
    EXPECT_EQ(MoedaMaisLarga(), "99.999,99");
    EXPECT_EQ(TextoMoeda(QVariant(QStringLiteral("1234567.8"))), "1.234.567,80");
    EXPECT_EQ(TextoMoeda(QVariant()), "");
    EXPECT_EQ(FormataNumero(4.5), "4,50");
    EXPECT_EQ(FormataNumero(15), "15,00");
    EXPECT_EQ(FormataNumero(QVariant()), "");
    EXPECT_EQ(FormataNumero(2.675, 1), "2,7");
    EXPECT_EQ(FormataValor(db::Money::fromCents(102060)), "1020,60");
    EXPECT_EQ(LeValor(FormataMoeda(db::Money::fromCents(102060))), db::Money::fromCents(102060));
}

// What a person types reads as the amount he means, or not at all: never as another figure.
TEST(ValoresTest, TypedAmountsReadAsMeantOrNotAtAll)
{
    App::instance().numberFormat = NumberFormat{};
    const struct {
        const char* texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1.020,60", 102060},     {"1020,60", 102060}, {"1020", 102000},   {"1.020", 102000},   {" 1.234.567,8 ", 123456780},
        {"-1.020,60", -102060},   {"0,005", 1},        {",5", 50},         {"12.5", std::nullopt}, {"1020.60", std::nullopt},
        {"1.02,60", std::nullopt}, {"10.20.30", std::nullopt}, {"1,020,60", std::nullopt}, {"1.020,6.0", std::nullopt},
        {"", std::nullopt},       {"-", std::nullopt}, {"R$ 10", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto lido = LeValor(c.texto);
        EXPECT_EQ(lido ? std::optional<qint64>(lido->cents()) : std::nullopt, c.centavos) << c.texto;
    }
}
