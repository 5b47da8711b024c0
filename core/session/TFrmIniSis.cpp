/*
 * Takes a new branch from an empty database to filled registers: first the SUPERVISOR password,
 * then a dialog that opens the registers through the screen registry. PedeSenhaSupervisor returns
 * a scrambled password or leaves by the DbError that senhaDigitada throws. The dialog's three
 * screen buttons share abreTela, which runs a QDialog as it is and wraps another kind of widget in
 * JanelaModal, so both end up modal. OK asks App to read the parameter row again before the dialog
 * ends.
 */
#include "core/session/TFrmIniSis.h"

#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmDicas.h"
#include "platform/db/DbError.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/ui/Prompts.h"
#include "ui_TFrmIniSis.h"

#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The screens of other areas are reached by the menu item that opens them.
const char* const kCadFiliais = "MitFilGrp";
const char* const kCadInicial = "MitCadIni";
const char* const kRestauraBackup = "MitCompac";

// A screen that is not a dialog, shown modally in a window of its own. Closing the window closes the screen
// first (so it runs its own closing and may refuse), and a screen that closes itself takes the window along.
class JanelaModal : public QDialog {
public:
    JanelaModal(QWidget* tela, QWidget* parent) : QDialog(parent), tela_(tela)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tela);
        setWindowTitle(tela->windowTitle());
        tela->installEventFilter(this);
    }

    void done(int resultado) override
    {
        // Turns away a call that arrives while QDialog::done is still at work.
        if (fechando_)
            return;
        // A screen that refuses to close keeps the window open. When it agrees, its hiding reaches
        // eventFilter, which calls done again; isHidden is true by then, so the screen is not
        // asked twice.
        if (tela_ && !tela_->isHidden() && !tela_->close())
            return;
        fechando_ = true;
        QDialog::done(resultado);
        fechando_ = false;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Qt sends HideToParent when the screen itself is explicitly hidden, not when the window
        // around it is, so hiding this window does not lead back here.
        if (objeto == tela_ && evento->type() == QEvent::HideToParent)
            done(QDialog::Rejected);
        return QDialog::eventFilter(objeto, evento);
    }

private:
    // Goes null if the screen deletes itself on closing, and done then skips it.
    QPointer<QWidget> tela_;
    bool fechando_ = false;
};

// An entry without a create function counts as missing, because abreTela needs a widget to show.
bool registrada(const char* itemMenu)
{
    const ScreenRegistry::Entry* tela = ScreenRegistry::instance().find(itemMenu);
    return tela && tela->create;
}

QString senhaDigitada(const QString& pergunta)
{
    // An empty answer is still an answer and goes on to the caller's check; a cancelled prompt
    // throws.
    const std::optional<QString> digitada = ui::Prompts::secret(pergunta);
    if (!digitada)
        throw db::DbError("Operação cancelada: senha do usuário SUPERVISOR não informada.");
    return *digitada;
}

}  // namespace

QString PedeSenhaSupervisor(bool loginExiste)
{
    // The loop ends by a return or by the cancel exception, so with loginExiste the rules for a
    // new password below are never applied.
    while (loginExiste) {
        const std::optional<QString> aceita = server::givenSupervisorPassword(
            senhaDigitada("Este banco de dados da filial será criado agora.\n\n"
                          "O usuário SUPERVISOR já existe neste servidor (por exemplo, o da demonstração): "
                          "informe a senha dele:"),
            true);
        if (aceita)
            return CodificaSenha(*aceita);
    }
    for (;;) {
        const QString senha = senhaDigitada("Este banco de dados da filial será criado agora.\n\n"
                                            "Senha do usuário SUPERVISOR (de 6 a 20 letras, números ou _):");
        // The confirmation is upper-cased and compared with the accepted value, not with the first
        // entry as typed. A mismatch starts again from the first question.
        const std::optional<QString> aceita = server::typedSupervisorPassword(senha);
        if (!aceita)
            ui::Prompts::warning("A senha deve ter de 6 a 20 letras, números ou _.");
        else if (senhaDigitada("Confirme a senha do usuário SUPERVISOR:").toUpper() != *aceita)
            ui::Prompts::warning("As senhas digitadas não conferem.");
        else
            return CodificaSenha(*aceita);
    }
}

TFrmIniSis::TFrmIniSis(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmIniSis>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    const std::pair<QPushButton*, const char*> telas[] = {
        {ui->BtnCadFil, kCadFiliais}, {ui->BtnCadIni, kCadInicial}, {ui->BtnRestaurar, kRestauraBackup}};
    for (const auto& [botao, item] : telas) {
        // A screen this program does not have leaves its button unavailable.
        botao->setEnabled(registrada(item));
        // The init-capture copies the pointer, since a structured binding cannot be captured by
        // its name alone before C++20.
        connect(botao, &QPushButton::clicked, this, [this, item = item] { abreTela(item); });
    }
    connect(ui->BtnOk, &QPushButton::clicked, this, &TFrmIniSis::BtnOkClick);
    connect(ui->BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmIniSis::~TFrmIniSis() = default;

// Each screen owns its data; it is freed when it closes.
void TFrmIniSis::abreTela(const QString& itemMenu)
{
    const ScreenRegistry::Entry* entrada = ScreenRegistry::instance().find(itemMenu);
    if (!entrada || !entrada->create)
        return;
    // Guarded pointers, because a screen may delete itself while it runs.
    QPointer<QWidget> tela = entrada->create(nullptr);
    // The flags are passed on to setParent because without them the dialog would lose its window
    // flags and be embedded in this one.
    QPointer<QDialog> janela = qobject_cast<QDialog*>(tela.data());
    if (janela)
        janela->setParent(this, janela->windowFlags());
    else
        janela = new JanelaModal(tela, this);
    ui::runModal(*janela);
    // For a dialog both pointers name one object; otherwise JanelaModal is the parent of the
    // screen. Either way the first delete leaves tela null and the second does nothing.
    delete janela.data();
    delete tela.data();
}

void TFrmIniSis::BtnOkClick()
{
    try {
        if (App::instance().recarregaParametros()) {
            TFrmDicas dicas(this);
            ui::runModal(dicas);
        } else {
            ui::Prompts::message("É necessário preencher o Cadastro Inicial completamente.");
        }
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    accept();
}
