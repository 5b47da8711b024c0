/*
 * Drives the absence-count dialog through scripted prompts: the handler types into it and clicks
 * while DigitaFaltas waits for the result.
 */
#include "core/kit/TFrmDigFaltas.h"
#include "platform/ui/Prompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TFrmDigFaltas, ACountIsAnIntegerOrTheDialogStays)
{
    ui::ScriptedPrompts prompts;
    TFrmDigFaltas d;
    prompts.onDialog([&](QDialog&) {
        EXPECT_EQ(d.EdtCodAlu->text(), "7");
        EXPECT_EQ(d.EdtNumFal->text(), "");
        // "2,5" warns and leaves the dialog open, so the next entry reaches the same fields.
        d.EdtNumFal->setText("2,5");
        d.BtnOK->click();
        EXPECT_EQ(prompts.texts(), QStringList{"Número de faltas inválido!"});
        d.EdtNumFal->setText(" -5 ");
        d.BtnOK->click();
        return d.result();
    });
    EXPECT_EQ(d.DigitaFaltas(7, 0, true), -5);
    prompts.onDialog([&](QDialog&) {
        EXPECT_EQ(d.EdtNumFal->text(), "3");
        d.BtnCancelar->click();
        return d.result();
    });
    // Cancelling returns -2, not the 3 passed in.
    EXPECT_EQ(d.DigitaFaltas(7, 3, false), -2);
}
