/*
 * Shows message boxes, password questions and modal dialogs, or answers them from a script while
 * one is alive. The script pointer, set and cleared by the constructor and destructor of
 * ScriptedPrompts, decides the route on entry to show(), secret() and runModal(). Scripted boxes
 * and questions are recorded and take their answers from that object's queues, and scripted
 * dialogs go to its handler. The real ones block until the user answers.
 */
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// Not owned: the living ScriptedPrompts, or null when the real boxes are to be shown.
ScriptedPrompts* script = nullptr;

QString titleOf(const Prompt& p)
{
    if (!p.title.isEmpty())
        return p.title;
    switch (p.icon) {
    case Icon::Error: return QStringLiteral("Erro");
    case Icon::Warning: return QStringLiteral("Aviso");
    case Icon::Information: return QStringLiteral("Informação");
    case Icon::Question: return QStringLiteral("Confirmação");
    case Icon::None: break;
    }
    return QApplication::applicationName();
}

QMessageBox::Icon boxIcon(Icon i)
{
    switch (i) {
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

Answer defaultAnswer(Buttons b) { return (b == Buttons::YesNo || b == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok; }

}  // namespace

Answer Prompts::show(const Prompt& prompt)
{
    if (script) {
        script->shown_ << prompt;
        // The observer runs before the queue is read, so it can still queue the answer to this
        // very box.
        if (script->showObserver_)
            script->showObserver_(prompt);
        return script->answers_.isEmpty() ? defaultAnswer(prompt.buttons) : script->answers_.takeFirst();
    }
    QMessageBox box(boxIcon(prompt.icon), titleOf(prompt), prompt.text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPair<QPushButton*, Answer>> buttons;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, Answer a) {
        buttons << qMakePair(box.addButton(caption, role), a);
    };
    switch (prompt.buttons) {
    case Buttons::Ok: add("OK", QMessageBox::AcceptRole, Answer::Ok); break;
    case Buttons::OkCancel:
        add("OK", QMessageBox::AcceptRole, Answer::Ok);
        add("Cancelar", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add("&Sim", QMessageBox::YesRole, Answer::Yes);
        add("&Não", QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add("&Sim", QMessageBox::YesRole, Answer::Yes);
        add("&Não", QMessageBox::NoRole, Answer::No);
        add("Cancelar", QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    box.exec();
    for (const auto& [button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Reached when none of the added buttons was the one clicked; this counts as a refusal, so
    // YesNo gives No and the other sets give Cancel.
    return prompt.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

std::optional<QString> Prompts::secret(const QString& text)
{
    if (script) {
        script->shown_ << Prompt{Icon::None, Buttons::OkCancel, text, {}};
        // An empty queue reads as a cancelled question, unlike show(), which falls back to a
        // default answer.
        return script->secrets_.isEmpty() ? std::nullopt : script->secrets_.takeFirst();
    }
    bool ok = false;
    const QString value = QInputDialog::getText(QApplication::activeWindow(), QApplication::applicationName(), text,
                                                QLineEdit::Password, {}, &ok);
    // An empty password confirmed with OK is still a value, distinct from the nullopt of a
    // cancelled question.
    return ok ? std::optional<QString>(value) : std::nullopt;
}

// Keep one script at a time: the destructor sets the pointer to null, not back to an earlier
// script.
ScriptedPrompts::ScriptedPrompts() { script = this; }

ScriptedPrompts::~ScriptedPrompts() { script = nullptr; }

QStringList ScriptedPrompts::texts() const
{
    QStringList list;
    for (const Prompt& p : shown_)
        list << p.text;
    return list;
}

int runModal(QDialog& dialog)
{
    if (script) {
        // With no handler the dialog counts as rejected, so a scripted run does not block here.
        if (!script->dialogHandler_)
            return QDialog::Rejected;
        return script->dialogHandler_(dialog);
    }
    return dialog.exec();
}

}  // namespace ui
