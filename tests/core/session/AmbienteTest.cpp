/*
 * Checks the start-up tests of the user's environment: number separators, short date format,
 * temporary folder and database version. Most cases store a setting, script the user's answer,
 * call the check and then compare its return value with what was stored or shown. The return
 * values differ in meaning: for separators and version true means the program goes on, for the
 * date it means the user was asked, and for the folder that a new value was written.
 */
#include "core/session/App.h"
#include "core/session/VerificacoesAmbiente.h"
#include "core/session/VersaoBanco.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(VerificaSimbolosNumericos, EqualSymbolsAreForcedAndWarned)
{
    // Equal symbols end as ',' and '.' whichever way the dialog is answered; the answer only
    // decides whether the program goes on. Different symbols are kept as stored, even '.' for
    // decimals with ',' for thousands.
    const struct {
        const char* decimal;
        const char* thousands;
        bool warned;
        int answer;
        bool goesOn;
        QChar decimalAfter, thousandsAfter;
    } cases[] = {
        {".", ".", true, QDialog::Accepted, true, ',', '.'},
        {".", ".", true, QDialog::Rejected, false, ',', '.'},
        {" ", "", true, QDialog::Accepted, true, ',', '.'},  // both blank
        {",", " ", false, 0, true, ',', ' '},
        {".", ",", false, 0, true, '.', ','},
    };
    for (const auto& c : cases) {
        settings::UserSettings s;
        s.setValue("International/sDecimal", c.decimal);
        s.setValue("International/sThousand", c.thousands);
        // Made anew for each row, so a handler or a recorded prompt from one case cannot leak into
        // the next.
        ui::ScriptedPrompts script;
        QString dialog;
        script.onDialog([&](QDialog& d) {
            dialog = d.objectName();
            return c.answer;
        });
        EXPECT_EQ(VerificaSimbolosNumericos(), c.goesOn) << c.decimal << c.thousands;
        // The name stays empty when no dialog opens, which is how the rows without a warning are
        // told apart.
        EXPECT_EQ(dialog == "TFrmConfNum", c.warned) << c.decimal << c.thousands;
        EXPECT_EQ(App::instance().numberFormat.decimal, c.decimalAfter);
        EXPECT_EQ(App::instance().numberFormat.thousands, c.thousandsAfter);
    }
}

TEST(VerificaFormatoData, AsksOnlyForAnotherFormatAndWritesTheMatchingYearLetters)
{
    // The letters used for the year follow the stored format: "DD/MM/AA" becomes "dd/MM/aaaa",
    // while "d/M/yy" becomes "dd/MM/yyyy". Answering No leaves the text as it was, but the check
    // still returns true because it asked.
    const struct {
        const char* stored;
        bool asked;
        ui::Answer answer;
        const char* after;
    } cases[] = {
        {"dd/MM/yyyy", false, ui::Answer::Yes, "dd/MM/yyyy"},
        {"DD/MM/AAAA", false, ui::Answer::Yes, "DD/MM/AAAA"},
        {"d/M/yy", true, ui::Answer::Yes, "dd/MM/yyyy"},
        {"DD/MM/AA", true, ui::Answer::Yes, "dd/MM/aaaa"},
        {"d/M/yy", true, ui::Answer::No, "d/M/yy"},
    };
    for (const auto& c : cases) {
        settings::UserSettings s;
        s.setValue("International/sShortDate", c.stored);
        ui::ScriptedPrompts script;
        script.answer(c.answer);
        EXPECT_EQ(VerificaFormatoData(), c.asked) << c.stored;
        EXPECT_EQ(script.shown().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(script.texts()[0],
                      QStringLiteral("O formato de data que está configurado neste computador (%1) não está em "
                                     "conformidade com o formato recomendado (dd/MM/yyyy) para uso com o Marvesta. "
                                     "Deseja que a formatação seja automaticamente alterada ?")
                          .arg(c.stored));
        }
        // Read through a new settings object, so the comparison is with what was stored and not
        // with the object that set it.
        EXPECT_EQ(settings::UserSettings().value("International/sShortDate"), c.after);
    }
}

TEST(VerificaPastaTemp, SetsAMissingEmptyOrLongFolder)
{
    settings::UserSettings s;
    // Blanks alone count as empty. The 8 characters of "/var/tmp" are accepted, while the 44 of
    // the long path are replaced by "/tmp".
    const struct {
        QString stored;
        bool written;
    } cases[] = {
        {"/var/tmp", false},
        {"", true},
        {"   ", true},
        {"/home/usuario/com/um/caminho/muito/longo/tmp", true},
    };
    for (const auto& c : cases) {
        s.setValue("Environment/TMP", c.stored);
        EXPECT_EQ(VerificaPastaTemp(), c.written) << c.stored.toStdString();
        EXPECT_EQ(settings::UserSettings().value("Environment/TMP"), c.written ? "/tmp" : c.stored);
    }
}

TEST(VerificaVersaoBanco, OnlyTheProgramsVersionGoesOn)
{
    const struct {
        double stored;
        // A newer version is refused just like an older one: 2.3 and 10 stop the program as 2.1
        // does, each with one message.
        bool goesOn;
    } cases[] = {{2.2, true}, {2.20, true}, {2.1, false}, {2.09, false}, {1, false}, {2.3, false}, {10, false}};
    for (const auto& c : cases) {
        ui::ScriptedPrompts script;
        EXPECT_EQ(VerificaVersaoBanco(c.stored), c.goesOn) << c.stored;
        EXPECT_EQ(script.shown().size(), c.goesOn ? 0 : 1);
    }
}

// A fresh machine (nothing in the user's store; the tests run in the C locale): the Brazilian forms, no question.
TEST(VerificaSimbolosNumericos, WithNothingStoredTheBrazilianFormsHold)
{
    ui::ScriptedPrompts script;
    EXPECT_TRUE(VerificaSimbolosNumericos());
    EXPECT_EQ(App::instance().numberFormat.decimal, ',');
    EXPECT_EQ(App::instance().numberFormat.thousands, '.');
    // False here means that no question was needed, not that the check failed.
    EXPECT_FALSE(VerificaFormatoData());
    EXPECT_TRUE(script.shown().isEmpty());
}
