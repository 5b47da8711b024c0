/*
 * Builds four modal dialogs that post cash movements and registers them with the menu. They follow
 * one path: Confirma reads the amount, asks the user, and hands a server function's SELECT with
 * its named values to posta, which shows the error and returns false if the call throws. Only when
 * posta returns true does the dialog close or, for TfrmPgtDiv, clear itself for the next entry, so
 * a refused posting leaves what was typed. File-local helpers supply the amount field, its checks
 * and the button bar.
 */
#include "cashdesk/OutrosMovimentos.h"

#include "cashdesk/TFrmDelCheques.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

namespace RADEZE_UNIDADE {
// Read at each call and not kept, so a posting goes to the bulletin that is current when the user
// confirms.
int bcxAtual() { return TdmCaixa::instance().NumBcxAtual; }
}  // namespace RADEZE_UNIDADE

// The amount typed, refused (the message shown, the edit focused) when it is not a positive amount.
std::optional<db::Money> valorPositivo(QLineEdit* edit, const QString& mensagem)
{
    const std::optional<db::Money> v = LeValor(edit->text());
    if (!v || *v <= db::Money()) {
        ui::Prompts::error(mensagem);
        edit->setFocus();
        return std::nullopt;
    }
    return v;
}

// Leaving a value: one that is not an amount, or zero, is told; a valid one is shown as "0.00".
void conectaSaidaValor(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        // An empty field is left in peace, so the user can pass through it; the confirm buttons of
        // the dialogs using this edit stay disabled while it is empty.
        if (edit->text().trimmed().isEmpty())
            return;
        const std::optional<db::Money> v = LeValor(edit->text());
        if (!v || *v == db::Money()) {
            ui::Prompts::error(QStringLiteral("Valor Inválido !"));
            edit->setFocus();
            return;
        }
        edit->setText(FormataValor(*v));
    });
}

// One call of a server function that posts; its refusal is shown. Whether it posted.
bool posta(const QString& sql, const QList<QPair<QString, QVariant>>& valores, QVariant* resultado = nullptr)
{
    try {
        // The construction, the binds and the execution share one try, so a failure in any of them
        // ends in the same message and a false result.
        db::Query q(App::instance().DtbRADEZE(), sql);
        for (const auto& [nome, valor] : valores)
            q.bind(nome, valor);
        q.exec();
        if (resultado && q.first())
            *resultado = q.value(0).asString();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

// The "CON&FIRMAR" / "&CANCELAR" bar under a dialog's fields; the confirming button.
QPushButton* barraConfirma(QDialog& dialogo, QVBoxLayout& layout)
{
    QPushButton* confirma = nullptr;
    QPushButton* cancela = nullptr;
    layout.addLayout(BarraConfirmaCancela(dialogo, QStringLiteral("CON&FIRMAR"), confirma, cancela, QStringLiteral("BtnConfirma")));
    return confirma;
}

QLineEdit* campoValor(QWidget* dono)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QStringLiteral("EdtValor"));
    e->setAlignment(Qt::AlignRight);
    conectaSaidaValor(e);
    return e;
}

}  // namespace

// Payments and reversals.

TfrmPgtDiv::TfrmPgtDiv(QWidget* parent, int modo) : QDialog(parent), modo_(modo)
{
    setObjectName(QStringLiteral("frmPgtDiv"));
    setWindowTitle(modo == 0 ? QStringLiteral("PAGAMENTOS DIVERSOS") : QStringLiteral("ESTORNO DE PAGAMENTO"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    wwDbCbConta = new QComboBox(this);
    wwDbCbConta->setObjectName(QStringLiteral("wwDbCbConta"));
    wwDbCbConta->setMaxVisibleItems(16);
    form->addRow(QStringLiteral("Conta"), wwDbCbConta);
    auto* documento = new QGroupBox(QStringLiteral("Documento"), this);
    auto* doc = new QHBoxLayout(documento);
    rbTalao = new QRadioButton(QStringLiteral("Talão de Caixa"), documento);
    rbTalao->setObjectName(QStringLiteral("rbTalao"));
    rbNotaFiscal = new QRadioButton(QStringLiteral("Nota Fiscal"), documento);
    rbNotaFiscal->setObjectName(QStringLiteral("rbNotaFiscal"));
    doc->addWidget(rbTalao);
    doc->addWidget(rbNotaFiscal);
    form->addRow(documento);
    EdtNumNF = CampoTexto(this, "EdtNumNF", 9, false);
    form->addRow(QStringLiteral("Nº da Nota Fiscal"), EdtNumNF);
    EdtNomEmp = CampoTexto(this, "EdtNomEmp", 40, true);
    form->addRow(QStringLiteral("Nome da Empresa"), EdtNomEmp);
    EdtValor = campoValor(this);
    form->addRow(QStringLiteral("Valor"), EdtValor);
    layout->addLayout(form);
    BtnConfirma = barraConfirma(*this, *layout);
    connect(BtnConfirma, &QPushButton::clicked, this, &TfrmPgtDiv::Confirma);
    // The two radio buttons share a parent, so Qt unchecks one when the other is checked; watching
    // rbTalao alone catches both directions.
    connect(rbTalao, &QRadioButton::toggled, this, &TfrmPgtDiv::Documento);
    // Leaving the field only warns; Confirma makes the same test again and is the one that stops
    // the posting.
    connect(EdtNumNF, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        EdtNumNF->text().trimmed().toInt(&ok);
        if (!EdtNumNF->text().trimmed().isEmpty() && !ok)
            ui::Prompts::error(QStringLiteral("Número da Nota Fiscal Inválido"));
    });
    for (QLineEdit* e : {EdtNumNF, EdtNomEmp, EdtValor})
        connect(e, &QLineEdit::textChanged, this, &TfrmPgtDiv::Habilita);
    connect(wwDbCbConta, &QComboBox::currentIndexChanged, this, &TfrmPgtDiv::Habilita);
    // The fields, the button and the connections must exist by now: adding the first entry makes
    // the combo box emit currentIndexChanged, and checking rbTalao runs Documento, which clears
    // and disables the invoice fields. The last Habilita settles the button even if loading
    // failed.
    CarregaContas();
    rbTalao->setChecked(true);
    Habilita();
}

void TfrmPgtDiv::CarregaContas()
{
    try {
        // A row is either an operation or an account, with NULL in the other one's number column.
        // In mode 0 only the listed operation types come; mode 1 adds type DD and the branch's
        // accounts that some user is tied to, marked CN. ORDER BY 2 sorts both halves together by
        // description.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT O.Cod_Ope, CASE O.Tip_Ope WHEN 'RL' THEN 'DESCONTO NA VENDA DE CONJUNTO DE LIVROS' ELSE O.Dsc_Ope END AS Dsc_Ope,
       O.Tip_Ope, NULL AS Num_Cnt
  FROM TbOpeCaixa O
 WHERE O.Tip_Ope IN ('PD', 'DM', 'DF', 'DL', 'DP', 'DT', 'DC', 'CM', 'RL') OR (:MODO = 1 AND O.Tip_Ope = 'DD')
UNION ALL
SELECT NULL, P.Nom_Cnt, 'CN', P.Num_Cnt
  FROM TbPlaConta P
 WHERE :MODO = 1 AND P.Sgl_Uni = :SGLUNI AND EXISTS (SELECT 1 FROM TbUsuarios U WHERE U.Num_Cnt = P.Num_Cnt)
 ORDER BY 2)");
        q.bind("MODO", modo_).bind("SGLUNI", filial()).exec();
        // The blank entry holds index 0, so a real account is chosen only when the index is above
        // 0, as Habilita and Confirma test.
        wwDbCbConta->addItem(QString());
        // The entry carries operation code, type and account number at positions 0, 1 and 2, which
        // Confirma reads by index, so the order must match there. The code stays a null variant
        // for account rows, so the server gets NULL and not 0.
        while (q.next())
            wwDbCbConta->addItem(q.value(1).asString(), QVariantList{q.value(0).isNull() ? QVariant() : q.value(0).asInt(),
                                                                     q.value(2).asString(), q.value(3).asString()});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TfrmPgtDiv::Documento()
{
    const bool nota = rbNotaFiscal->isChecked();
    // Without an invoice the number and company are wiped, so text typed before the switch cannot
    // stop Confirma at its number test.
    if (!nota) {
        EdtNumNF->clear();
        EdtNomEmp->clear();
    }
    EdtNumNF->setEnabled(nota);
    EdtNomEmp->setEnabled(nota);
    if (nota)
        EdtNumNF->setFocus();
    Habilita();
}

void TfrmPgtDiv::Habilita()
{
    // An invoice needs both number and company, the other document neither. With rbNotaFiscal
    // chosen, number 123 and no company, the button stays disabled.
    const bool documento = rbTalao->isChecked()
                           || (!EdtNumNF->text().trimmed().isEmpty() && !EdtNomEmp->text().trimmed().isEmpty());
    BtnConfirma->setEnabled(documento && !EdtValor->text().trimmed().isEmpty() && wwDbCbConta->currentIndex() > 0);
}

void TfrmPgtDiv::Confirma()
{
    bool nfOk = true;
    // toInt also reports failure on an empty text, so emptiness is tested too: the field is empty
    // whenever rbTalao is chosen.
    const int numNF = EdtNumNF->text().trimmed().toInt(&nfOk);
    if (!EdtNumNF->text().trimmed().isEmpty() && !nfOk) {
        ui::Prompts::error(QStringLiteral("Número da Nota Fiscal inválido."));
        return;
    }
    const std::optional<db::Money> valor = valorPositivo(EdtValor, QStringLiteral("Valor inválido."));
    if (!valor)
        return;
    if (wwDbCbConta->currentIndex() <= 0) {
        ui::Prompts::error(QStringLiteral("Conta não escolhida."));
        wwDbCbConta->setFocus();
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma ")
                              + (modo_ == 0 ? QStringLiteral("pagamento?") : QStringLiteral("estorno de pagamento?"))))
        return;
    const QVariantList conta = wwDbCbConta->currentData().toList();
    // Number and company go as NULL unless the invoice is chosen; an empty account number goes as
    // NULL too.
    const bool nota = rbNotaFiscal->isChecked();
    if (!posta("SELECT SpPgtDiv(:SGLUNI, :NUMBCX, :MODO, :CODOPE, :NUMCNT, :VALOR, :NUMNF, :NOMEMP)",
               {{"SGLUNI", filial()}, {"NUMBCX", RADEZE_UNIDADE::bcxAtual()}, {"MODO", modo_}, {"CODOPE", conta.value(0)},
                {"NUMCNT", conta.value(2).toString().isEmpty() ? QVariant() : conta.value(2)},
                {"VALOR", valor->toVariant()}, {"NUMNF", nota ? QVariant(numNF) : QVariant()},
                {"NOMEMP", nota ? QVariant(EdtNomEmp->text()) : QVariant()}}))
        return;
    // The question comes after the posting has succeeded and only for these types in payment mode;
    // declining it or closing the cheque dialog does not undo the payment.
    static const QStringList devolucoes{"DM", "DT", "DL", "DP", "DF"};
    if (modo_ == 0 && devolucoes.contains(conta.value(1).toString())
        && ui::Prompts::confirm(QStringLiteral("Atenção ! Se este recebimento foi feito em seu BCX através de cheque(s), "
                                               "o(s) mesmo(s) deve(m) ser excluído(s). Exclui Cheque(s) ?"))) {
        TFrmDelCheques cheques(this);
        cheques.NumBcx = RADEZE_UNIDADE::bcxAtual();
        ui::runModal(cheques);
    }
    // If rbTalao was chosen, this fires Documento, which enables the invoice fields. The clearing
    // and index 0 that follow leave the button disabled, so a second click cannot repeat the
    // posting.
    rbNotaFiscal->setChecked(true);
    EdtNumNF->clear();
    EdtNomEmp->clear();
    EdtValor->clear();
    wwDbCbConta->setCurrentIndex(0);
    ui::Prompts::information(modo_ == 0 ? QStringLiteral("Operaçao de pagamento finalizada.")
                                        : QStringLiteral("Operaçao de estorno finalizada."));
}

// Cash differences.

TFrmDifCaixa::TFrmDifCaixa(QWidget* parent, int numBcx, int modo) : QDialog(parent), numBcx_(numBcx), modo_(modo)
{
    setObjectName(QStringLiteral("FrmDifCaixa"));
    setWindowTitle(QStringLiteral("DIFERENÇA DE CAIXA - ") + (modo == 0 ? QStringLiteral("DÉBITO") : QStringLiteral("CRÉDITO")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A plain edit and not campoValor: nothing is checked or reformatted on leaving it, and the
    // amount is first read in Confirma.
    EdtValor = new QLineEdit(this);
    EdtValor->setObjectName(QStringLiteral("EdtValor"));
    EdtValor->setAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Valor"), EdtValor);
    EdtHistorico = CampoTexto(this, "EdtHistorico", 40, true);
    form->addRow(QStringLiteral("Histórico"), EdtHistorico);
    layout->addLayout(form);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    connect(BtnOK, &QPushButton::clicked, this, &TFrmDifCaixa::Confirma);
}

void TFrmDifCaixa::Confirma()
{
    const std::optional<db::Money> valor = LeValor(EdtValor->text());
    if (!valor) {
        ui::Prompts::error(QStringLiteral("Valor inválido."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma ") + (modo_ == 0 ? QStringLiteral("débito") : QStringLiteral("crédito"))
                              + QStringLiteral("?")))
        return;
    // numBcx_ was fixed when the dialog was opened, unlike the other dialogs here, which ask for
    // the current bulletin at this point.
    if (posta("SELECT SpDifCaixa(:SGLUNI, :NUMBCX, :MODO, :VALOR, :HIS)",
              {{"SGLUNI", filial()}, {"NUMBCX", numBcx_}, {"MODO", modo_}, {"VALOR", valor->toVariant()},
               {"HIS", EdtHistorico->text().trimmed()}}))
        accept();
}

// Deposits for the DG.

TFrmDepDG::TFrmDepDG(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDepDG"));
    setWindowTitle(QStringLiteral("DEPÓSITOS PARA DG"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EdtValor = campoValor(this);
    form->addRow(QStringLiteral("Valor"), EdtValor);
    layout->addLayout(form);
    BtnConfirma = barraConfirma(*this, *layout);
    BtnConfirma->setEnabled(false);
    connect(EdtValor, &QLineEdit::textChanged, this, [this] { BtnConfirma->setEnabled(!EdtValor->text().trimmed().isEmpty()); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmDepDG::Confirma);
}

void TFrmDepDG::Confirma()
{
    const std::optional<db::Money> valor = valorPositivo(EdtValor, QStringLiteral("Valor Inválido !"));
    if (!valor || !ui::Prompts::confirm(QStringLiteral("Confirma depósito para DG ?")))
        return;
    if (posta("SELECT SpDepDG(:SGLUNI, :NUMBCX, :VALOR)",
              {{"SGLUNI", filial()}, {"NUMBCX", RADEZE_UNIDADE::bcxAtual()}, {"VALOR", valor->toVariant()}}))
        accept();
}

// Balance transfers.

TFrmTrfSaldo::TFrmTrfSaldo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTrfSaldo"));
    setWindowTitle(QStringLiteral("TRANSFERIR SALDO  PARA OUTRO BCX"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    DkcBCX = new QComboBox(this);
    DkcBCX->setObjectName(QStringLiteral("DkcBCX"));
    form->addRow(QStringLiteral("BCX   destino"), DkcBCX);
    EdtValor = campoValor(this);
    form->addRow(QStringLiteral("Valor"), EdtValor);
    layout->addLayout(form);
    BtnConfirma = barraConfirma(*this, *layout);
    const auto habilita = [this] {
        BtnConfirma->setEnabled(!EdtValor->text().trimmed().isEmpty() && DkcBCX->currentIndex() > 0);
    };
    connect(EdtValor, &QLineEdit::textChanged, this, habilita);
    connect(DkcBCX, &QComboBox::currentIndexChanged, this, habilita);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmTrfSaldo::Confirma);
    DkcBCX->addItem(QString());
    try {
        // Lists the branch's bulletins in state A except the current one, so the origin is never
        // offered as destination. The LEFT JOIN keeps a bulletin whose user is not found.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT B.Num_BCX, U.Nom_Usu
  FROM TbBCX B
  LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE B.Sgl_Uni = :SGLUNI AND B.Flg_Sta = 'A' AND B.Num_BCX <> :NUMBCXORI
 ORDER BY B.Dat_BCX, B.Num_BCX)");
        q.bind("SGLUNI", filial()).bind("NUMBCXORI", RADEZE_UNIDADE::bcxAtual()).exec();
        while (q.next())
            DkcBCX->addItem(q.value(0).asString() + QStringLiteral(" - ") + q.value(1).asString(), q.value(0).asInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    habilita();
}

void TFrmTrfSaldo::Confirma()
{
    const std::optional<db::Money> valor = valorPositivo(EdtValor, QStringLiteral("Valor Inválido !"));
    if (!valor)
        return;
    const int destino = DkcBCX->currentData().toInt();
    if (!ui::Prompts::confirm(QStringLiteral("Confirma transferência de %1 para o BCX %2").arg(EdtValor->text()).arg(destino)))
        return;
    if (!posta("SELECT SpTrfSaldo(:SGLUNI, :ORIGEM, :DESTINO, :VALOR)",
               {{"SGLUNI", filial()}, {"ORIGEM", RADEZE_UNIDADE::bcxAtual()}, {"DESTINO", destino}, {"VALOR", valor->toVariant()}}))
        return;
    ui::Prompts::information(QStringLiteral("Transferência de saldo finalizada"));
    accept();
}

namespace {

// Each handler keeps its own copy of the arguments, since it runs after the registration call has
// ended, and builds a new dialog at every opening. With TfrmPgtDiv and the argument 1 it makes
// TfrmPgtDiv d(dono, 1).
template <typename Dialogo, typename... Args>
ScreenRegistry::Handler abre(Args... args)
{
    return [args...](QWidget* dono) {
        Dialogo d(dono, args...);
        ui::runModal(d);
    };
}

}  // namespace

// The number after the colon repeats the mode given to the dialog; the two must agree.
REGISTER_MENU_HANDLER(QStringLiteral("TfrmPgtDiv:0"), abre<TfrmPgtDiv>(0))
REGISTER_MENU_HANDLER(QStringLiteral("TfrmPgtDiv:1"), abre<TfrmPgtDiv>(1))
REGISTER_MENU_HANDLER(QStringLiteral("TFrmDepDG"), abre<TFrmDepDG>())
REGISTER_MENU_HANDLER(QStringLiteral("TFrmTrfSaldo"), abre<TFrmTrfSaldo>())
REGISTER_MENU_HANDLER(QStringLiteral("TFrmDifCaixa:0"), [](QWidget* dono) {
    // Written out instead of using abre, whose arguments are fixed at registration: the current
    // bulletin has to be read when the dialog opens.
    TFrmDifCaixa d(dono, TdmCaixa::instance().NumBcxAtual, 0);
    ui::runModal(d);
})
REGISTER_MENU_HANDLER(QStringLiteral("TFrmDifCaixa:1"), [](QWidget* dono) {
    TFrmDifCaixa d(dono, TdmCaixa::instance().NumBcxAtual, 1);
    ui::runModal(d);
})
