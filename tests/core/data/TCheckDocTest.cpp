/*
 * Checks the validation of CPF, CGC and state registration numbers, through the static Valida and
 * through an object that keeps its input and mode.
 */
#include "core/data/TCheckDoc.h"

#include <gtest/gtest.h>

struct CasoDocumento {
    TCheckDoc::TMode modo;
    const char* texto;
    bool valido;
};

TEST(TCheckDocTest, CheckDigitsAndAcceptedForms)
{
    // A number passes as bare digits or with its punctuation in the right places. Check digits are
    // weighted sums modulo 11: for 100000001 the first sum is 1*10 + 1*2 = 12, remainder 1, and 11
    // - 1 = 10 is written as 0.
    const CasoDocumento casos[] = {
        {TCheckDoc::moCPF, "529.982.247-25", true},
        {TCheckDoc::moCPF, "52998224725", true},
        {TCheckDoc::moCPF, "529.982.247-26", false},      // second digit wrong
        {TCheckDoc::moCPF, "52998224715", false},         // first digit wrong
        {TCheckDoc::moCPF, "10000000108", true},          // remainder 1 gives the digit 0
        {TCheckDoc::moCPF, "100000001010", false},        // twelve digits
        {TCheckDoc::moCPF, "529 982.247-25", false},      // a blank in place of a dot
        {TCheckDoc::moCPF, "529-982.247.25", false},      // punctuation out of place
        {TCheckDoc::moCPF, "5299822472A", false},
        {TCheckDoc::moCPF, "00000000000", true},          // no list of forbidden sequences
        {TCheckDoc::moCPF, "", false},
        {TCheckDoc::moCGC, "11.222.333/0001-81", true},
        {TCheckDoc::moCGC, "11222333000181", true},
        {TCheckDoc::moCGC, "11222333000182", false},
        {TCheckDoc::moCGC, "11.222.333.0001-81", false},
        {TCheckDoc::moCGC, "52998224725", false},
        {TCheckDoc::moCGC, "", false},
        {TCheckDoc::moInsEst, "81.234.56-6", true},
        {TCheckDoc::moInsEst, "81234566", true},
        {TCheckDoc::moInsEst, "78123451", true},
        {TCheckDoc::moInsEst, "81234567", false},
        {TCheckDoc::moInsEst, "81.234.566", false},
        {TCheckDoc::moInsEst, "", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TCheckDoc::Valida(c.modo, c.texto), c.valido) << c.texto << " mode " << c.modo;
}

// The result depends on input and mode together, so a change to either one works it out anew. A
// new object starts in CPF mode with a false result.
TEST(TCheckDocTest, ChangingTheModeChecksTheInputAgain)
{
    TCheckDoc chk;
    EXPECT_EQ(chk.Mode(), TCheckDoc::moCPF);
    EXPECT_FALSE(chk.Result());
    chk.setInput("11.222.333/0001-81");
    EXPECT_FALSE(chk.Result());
    // The CGC typed earlier now passes without being set again.
    chk.setMode(TCheckDoc::moCGC);
    EXPECT_TRUE(chk.Result());
    chk.setInput("");
    EXPECT_FALSE(chk.Result());
}
