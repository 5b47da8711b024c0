/*
 * Cancels one emitted document, identified by CodNF, after the user has typed a justification.
 * Confirma picks the path from the session settings: CancelaNF only changes the database, while
 * CancelaCupom also has to get the fiscal printer's agreement. Both ask first, read the document's
 * current state again, and then run a stored procedure inside a transaction. The dialog is
 * accepted only after a completed cancellation; on a refusal or an error it stays open with the
 * text still in place. CodNF must be set before the user confirms.
 */
#include "fiscal/TFrmCanNF.h"

#include "core/data/ServicoCaixa.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "fiscal/UtilitCupom.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Any setting other than "N" counts as having a fiscal printer.
bool comECF() { return sessao().Flg_ECF != QLatin1String("N"); }

}  // namespace

TFrmCanNF::TFrmCanNF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCanNF"));
    // The hook may be unset, so it is tested before the call.
    if (ServicoCaixa::instance().CriaLogECF)
        ServicoCaixa::instance().CriaLogECF();
    const bool ecf = comECF();
    setWindowTitle(ecf ? QStringLiteral("CANCELAMENTO DE CUPOM FISCAL") : QStringLiteral("CANCELAMENTO DE NOTAS FISCAIS"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    LblNumNF = new QLabel(ecf ? QStringLiteral("No. Cupom") : QStringLiteral("Nº da NF"), this);
    EdtNumNF = new QLineEdit(this);
    EdtNumNF->setObjectName(QStringLiteral("EdtNumNF"));
    // For display only: the cancellation goes by CodNF, not by the number shown here.
    EdtNumNF->setReadOnly(true);
    EdtJustificativa = new QLineEdit(this);
    EdtJustificativa->setObjectName(QStringLiteral("EdtJustificativa"));
    EdtJustificativa->setMaxLength(70);
    EdtJustificativa->setMinimumWidth(EdtJustificativa->fontMetrics().averageCharWidth() * 72);
    EdtJustificativa->setValidator(new ui::Maiusculas(EdtJustificativa));
    campos->addRow(LblNumNF, EdtNumNF);
    campos->addRow(QStringLiteral("Justificativa do cancelamento"), EdtJustificativa);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    BtnConfirma = new QPushButton(ecf ? QStringLiteral("CON&FIRMAR CANCELAMENTO DO CUPOM") : QStringLiteral("CON&FIRMAR CANCELAMENTO DA NOTA"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setEnabled(false);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnConfirma);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    // Text made only of spaces keeps the button disabled, which matches the trimmed text the
    // procedures receive.
    connect(EdtJustificativa, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnConfirma->setEnabled(!t.trimmed().isEmpty()); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmCanNF::Confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    EdtJustificativa->setFocus();
}

// Flg_ImpNF is tested first, so invoice printing takes precedence when a fiscal printer is
// configured as well.
void TFrmCanNF::Confirma()
{
    if (sessao().Flg_ImpNF == QLatin1String("S"))
        CancelaNF();
    else if (comECF())
        CancelaCupom();
}

void TFrmCanNF::CancelaNF()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma cancelamento da Nota Fiscal ?")))
        return;
    // The state is read after the question, so that a document changed in the meantime is noticed.
    // Only one with situation "E" and a number other than zero goes on.
    const TDmCaixa2::StatusNF s = TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, CodNF);
    if (s.FlgSit != QLatin1String("E") || s.NumNF == 0) {
        ui::Prompts::error(QStringLiteral("Esta NF está como NÃO emitida ou seu número está inconsistente"));
        return;
    }
    // The cursor and the transaction live inside the try block, so both are gone before the
    // handler opens its message.
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        db::Query q(conexao(), "SELECT SpCancelaNF(:CodNF, :DscJtf)");
        q.bind("CodNF", CodNF).bind("DscJtf", EdtJustificativa->text().trimmed()).exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::information(QStringLiteral("Cancelamento da Nota Fiscal finalizado."));
    accept();
}

// Nothing is written until three checks pass: the printer gives its last coupon number, the
// document is still emitted and has a coupon code, and the two numbers are equal. They are
// compared as text, so leading zeros count.
void TFrmCanNF::CancelaCupom()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma cancelamento do Cupom Fiscal anterior ?")))
        return;
    QString ultimo;
    try {
        ProcuraPortaECF();
        if (!ConectaECF())
            return;
        VerificaStatusECF(2);
        ultimo = LeNumeroCupom();
    } catch (const AbortoECF&) {
        // Nothing has been changed at this point, so leaving is enough.
        return;
    }
    if (ultimo.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não foi possível obter da ECF o número do cupom! "));
        return;
    }
    const TDmCaixa2::StatusNF s = TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, CodNF);
    if (s.FlgSit != QLatin1String("E") || s.CodCpmFis.isEmpty()) {
        ui::Prompts::error(QStringLiteral("O número do cupom à cancelar está inconsistente na tabela! "));
        return;
    }
    if (s.CodCpmFis != ultimo) {
        ui::Prompts::error(QStringLiteral("ATENÇÃO: Este cupom não pode ser cancelado, pois somente é permitido cancelar o último cupom "
                                          "fiscal impresso. \r\n               O CUPOM NÃO PODE SER CANCELADO!    "));
        return;
    }
    // The printer's messages wait until the transaction is over, and a busy printer is a failure there.
    QStringList mensagens;
    // Stays false when the command aborts, which keeps the commit below from being reached.
    bool cancelado = false;
    try {
        ui::WaitCursor espera;
        db::Transaction t(conexao());
        // The procedure runs before the printer command, because a rollback cannot undo what the
        // printer has done. If the procedure fails, the printer is not told anything.
        db::Query q(conexao(), "SELECT SpCancelaCupom(:CodNF, :CodCupom, :DscJtf)");
        q.bind("CodNF", CodNF).bind("CodCupom", ultimo).bind("DscJtf", EdtJustificativa->text().trimmed()).exec();
        // Shared printer state now points at a local list, so it must be cleared before this
        // method ends. The outer handler clears it too, for exceptions other than AbortoECF.
        estadoECF().Adiadas = &mensagens;
        try {
            // A reply that begins with ".-" is taken as a refusal.
            cancelado = !EnviaComandoECF(QStringLiteral(".05")).startsWith(QLatin1String(".-"));
        } catch (const AbortoECF&) {
        }
        estadoECF().Adiadas = nullptr;
        if (cancelado)
            t.commit();
    } catch (const std::exception& e) {
        estadoECF().Adiadas = nullptr;
        erros::Mostra(e);
        return;
    }
    FechaECF();
    // By now the transaction has ended without a commit, and the messages held back can be shown
    // along with the refusal.
    if (!cancelado) {
        ui::Prompts::error(QStringLiteral("O ECF não cancelou o cupom; nada foi alterado.")
                           + (mensagens.isEmpty() ? QString() : QStringLiteral("\r\r") + mensagens.join(QStringLiteral("\r"))));
        return;
    }
    ui::Prompts::information(QStringLiteral("Cancelamento do Cupom Fiscal finalizado."));
    accept();
}
