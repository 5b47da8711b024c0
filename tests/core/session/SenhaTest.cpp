#include "platform/db/Senha.h"

#include <gtest/gtest.h>

TEST(Senha, ScramblesByPositionModulo256)
{
    const struct {
        QString typed;
        QString scrambled;
    } cases[] = {
        {"", ""},
        {"A", "A"},                                  // one character: unchanged
        {"KEBO", "HCAO"},                            // last unchanged, first lowered by n - 1
        {"KEBO  ", "HCAO"},                          // trailing blanks dropped
        {" AB", QString(QChar(' ' - 1)) + "A"},      // leading blank scrambled, last typed character dropped
        {QString(QChar(1)) + "BC", QString(QChar(255)) + "AC"},  // wraps below zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodificaSenha(c.typed), c.scrambled) << c.typed.toStdString();
}

TEST(Senha, DecodingGivesTheTypedTextBack)
{
    for (const QString& t : {QString("KEBO"), QString("SENHA12"), QString("A_B_C_D_E_F_G_H_I_J_"), QString("Z")})
        EXPECT_EQ(DecodificaSenha(CodificaSenha(t)), t);
    EXPECT_EQ(DecodificaSenha("A"), "A");
}
