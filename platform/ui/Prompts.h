#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QDialog;

namespace ui {

enum class Icon { None, Information, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Prompt {
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString text;
    QString title;
};

// Every message box and small question of the programs goes through here, so that a test can answer them
// from a script and read what was shown. Texts are shown as given; Yes and No read "Sim" and "Não".
class Prompts {
public:
    static Answer show(const Prompt& prompt);
    static void error(const QString& text) { show({Icon::Error, Buttons::Ok, text, {}}); }
    static void information(const QString& text) { show({Icon::Information, Buttons::Ok, text, {}}); }
    static void warning(const QString& text) { show({Icon::Warning, Buttons::Ok, text, {}}); }
    static void message(const QString& text) { show({Icon::None, Buttons::Ok, text, {}}); }
    // Confirmation with Yes and No; true on Yes.
    static bool confirm(const QString& text) { return show({Icon::Question, Buttons::YesNo, text, {}}) == Answer::Yes; }
    // A masked text question (a password); nothing when cancelled.
    static std::optional<QString> secret(const QString& text);
};

// Replaces the real boxes while it lives: answers are taken from the queue in order (a box with no answer
// queued gets OK, or Yes for a question), every prompt is recorded. Modal dialogs run through runModal()
// are handed to the dialog handler instead of blocking.
class ScriptedPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts();
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    void answer(Answer a) { answers_ << a; }
    void answerSecret(std::optional<QString> s) { secrets_ << s; }
    // Called with each dialog shown through runModal(); returns the dialog's result code.
    void onDialog(std::function<int(QDialog&)> handler) { dialogHandler_ = std::move(handler); }
    // Called with each box as it is shown, so that a test can look at the program's state at that moment.
    void onShow(std::function<void(const Prompt&)> observer) { showObserver_ = std::move(observer); }

    const QList<Prompt>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }

private:
    friend class Prompts;
    friend int runModal(QDialog&);
    QList<Answer> answers_;
    QList<std::optional<QString>> secrets_;
    QList<Prompt> shown_;
    std::function<int(QDialog&)> dialogHandler_;
    std::function<void(const Prompt&)> showObserver_;
};

// Shows a dialog modally and returns its result; under a script the script's dialog handler decides.
int runModal(QDialog& dialog);

}  // namespace ui
