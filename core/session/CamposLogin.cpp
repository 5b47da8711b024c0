/*
 * Wires a login dialog's edits and buttons to the one attempt callback its caller passes in. Typed
 * text passes the validator and is then upper-cased, while F12 is caught by an event filter before
 * the user edit handles it. Validators, filter and connections belong to the widgets and end with
 * them.
 */
#include "core/session/CamposLogin.h"

#include "platform/settings/Defaults.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

class PreencheSupervisor : public QObject {
public:
    PreencheSupervisor(QLineEdit* usuario, QLineEdit* senha) : QObject(usuario), usuario_(usuario), senha_(senha) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F12)
            return QObject::eventFilter(watched, event);
        const QString nome = settings::Defaults::value("Login/SupervisorUser");
        if (!nome.isEmpty()) {
            usuario_->setText(nome);
            senha_->setText(settings::Defaults::value("Login/SupervisorPassword"));
        }
        // F12 is consumed even when no supervisor name is set; the edits then keep their text.
        return true;
    }

private:
    QLineEdit* usuario_;
    QLineEdit* senha_;
};

}  // namespace

void LigaCamposLogin(QDialog* dialogo, QLineEdit* usuario, QLineEdit* senha, QPushButton* ok, QPushButton* cancelar,
                     std::function<void()> autentica)
{
    static const QRegularExpression allowed("[A-Za-z0-9 _]*");
    for (QLineEdit* edit : {usuario, senha}) {
        edit->setValidator(new QRegularExpressionValidator(allowed, edit));
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            const int pos = edit->cursorPosition();
            // setText moves the cursor to the end, hence the saved position. It does not emit
            // textEdited, so this handler does not call itself.
            edit->setText(t.toUpper());
            edit->setCursorPosition(pos);
        });
    }
    usuario->installEventFilter(new PreencheSupervisor(usuario, senha));
    // The buttons stand right under the edits, not at the foot of a taller window.
    dialogo->setFixedHeight(dialogo->sizeHint().height());
    QObject::connect(ok, &QPushButton::clicked, dialogo, autentica);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    QObject::connect(usuario, &QLineEdit::returnPressed, dialogo, autentica);
    QObject::connect(senha, &QLineEdit::returnPressed, dialogo, [usuario, autentica] {
        // A name of blanks alone counts as empty here; OK and Enter in the user edit skip this
        // test.
        if (!usuario->text().trimmed().isEmpty())
            autentica();
    });
}
