/*
 * Checks that message boxes and modal dialogs get their answers from a live ScriptedPrompts, with
 * no user present.
 */
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <gtest/gtest.h>

TEST(Prompts, ScriptAnswersInOrderAndRecordsEveryBox)
{
    ui::ScriptedPrompts script;
    script.answer(ui::Answer::No);
    EXPECT_FALSE(ui::Prompts::confirm("Confirma a Exclusão ?"));
    EXPECT_TRUE(ui::Prompts::confirm("Outra ?"));  // nothing queued: Yes
    ui::Prompts::error("Falhou.");
    // The error box takes no answer but is recorded after the two questions, hence three.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown()[2].icon, ui::Icon::Error);
    EXPECT_EQ(script.texts(), (QStringList{"Confirma a Exclusão ?", "Outra ?", "Falhou."}));
}

TEST(Prompts, ModalDialogsGoToTheScriptHandler)
{
    ui::ScriptedPrompts script;
    QDialog dialog;
    dialog.setObjectName("Prova");
    // Without a handler a dialog ends as rejected; once one is set, its return value is runModal's
    // result.
    EXPECT_EQ(ui::runModal(dialog), QDialog::Rejected);
    QString seen;
    script.onDialog([&](QDialog& d) {
        seen = d.objectName();
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ui::runModal(dialog), QDialog::Accepted);
    EXPECT_EQ(seen, "Prova");
}
