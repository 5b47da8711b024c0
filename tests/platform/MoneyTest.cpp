/*
 * Checks that amounts read from text become whole cents, rounded exactly, refused when malformed
 * and printed with two decimals.
 */
#include "platform/db/Money.h"

#include <gtest/gtest.h>

using db::Money;

TEST(Money, ParsesExactlyAndRoundsHalfAwayFromZero)
{
    // The point is a decimal mark even before three digits, so "1.020" is 102 cents; 2.005 is a
    // tie and goes to 201, while 2.0049 stays at 200.
    const struct {
        const char* text;
        qint64 cents;
    } cases[] = {
        {"0", 0},          {"12", 1200},        {"12.5", 1250},   {"1.020", 102}, {"-0.07", -7},
        {"1234567.89", 123456789}, {"2.005", 201}, {"2.0049", 200}, {"-2.005", -201}, {".5", 50},
        {"0.10", 10},      {" 3.00 ", 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(c.text).cents(), c.cents) << c.text;
}

TEST(Money, RejectsWhatIsNotAnAmount)
{
    // A shown amount is not the database's form: no decimal comma, no grouping.
    for (const char* bad : {"", "-", "abc", "1.2.3", "1e5", "12a", "12,34", "1.020,60", "1,020.60", "1 020.60", "1020,"})
        EXPECT_THROW(Money::parse(bad), std::invalid_argument) << bad;
}

TEST(Money, SumsTenCentsExactlyAndPrints)
{
    Money total;
    // Binary floating point has no exact 0.10, so a sum kept in it could drift from 100.00.
    for (int i = 0; i < 1000; ++i)
        total += Money::parse("0.10");
    EXPECT_EQ(total.toString(), "100.00");
    EXPECT_EQ(Money::fromCents(-5).toString(), "-0.05");
    EXPECT_EQ((Money::parse("10") - Money::parse("10.01")).toString(), "-0.01");
}
