/*
 * Shows one cash bulletin with its figures, movements and cheques, prints it and can close it
 * through SpFechaBCX. Carrega loads the bulletin into TdmCaixa, works out the figures, opens the
 * movements and ends with PgcChequesChange, which fills the cheque grid for the current tab.
 * Closing runs from the user's confirmation through PodeFechar to the server call and a new
 * Carrega, and fechadoAqui_ then decides the result given by done. A second dialog picks a
 * bulletin by number or by day; the menu handlers at the end open the viewer from that picker or
 * on the current bulletin.
 */
#include "cashdesk/TfrmExbBcx.h"

#include "cashdesk/TFrmImpBCX.h"
#include "cashdesk/Telas.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The bulletin's movements with their account names and the balance after each one.
const char* const wwQryExbBcx = R"(
SELECT M.Num_Aut, M.Num_Cnt, P.Nom_Cnt, M.Vlr_Deb, M.Vlr_Cre, M.Dsc_His, M.Cod_Alu, M.Nom_Alu,
       B.Vlr_SldIni + sum(coalesce(M.Vlr_Cre, 0) - coalesce(M.Vlr_Deb, 0)) OVER (ORDER BY M.Num_Aut) AS Saldo
  FROM TbMovBcx M
  JOIN TbBCX B ON B.Sgl_Uni = M.Sgl_Uni AND B.Num_BCX = M.Num_BCX
  LEFT JOIN TbPlaConta P ON P.Sgl_Uni = M.Sgl_Uni AND P.Num_Cnt = M.Num_Cnt
 WHERE M.Sgl_Uni = :SGLUNI AND M.Num_BCX = :NUMBCX
 ORDER BY M.Num_Aut)";

// The bulletin's cheques of one type, but those awaiting a solution, with the payer's name.
const char* const wwQryCheques = R"(
SELECT C.Num_Chq, C.Vlr_Chq, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Dat_Dep, coalesce(A.Nom_Alu, C.Nom_Alu) AS Nom_Alu
  FROM TbCheques C
  LEFT JOIN TbAlunos A ON A.Cod_Alu = NULLIF(C.Cod_Alu, 0)
 WHERE C.Sgl_Uni = :SGLUNI AND C.Num_BCX = :NUMBCX AND C.Flg_Tip = :FLGTIP AND C.Flg_Sta <> 'E'
 ORDER BY C.Num_Banco, C.Num_Agc, C.Num_Cnt)";


namespace RADEZE_UNIDADE {
QLineEdit* campo(QWidget* dono, const char* nome)
{
    QLineEdit* e = CampoLeitura(dono, nome);
    e->setAlignment(Qt::AlignRight);
    return e;
}
}  // namespace RADEZE_UNIDADE

}  // namespace

// Zero is resolved once, here, so a later change of TdmCaixa's current bulletin does not move this
// dialog to another one.
TfrmExbBcx::TfrmExbBcx(QWidget* parent, int numBcx)
    : QDialog(parent), numBcx_(numBcx == 0 ? TdmCaixa::instance().NumBcxAtual : numBcx)
{
    setObjectName(QStringLiteral("frmExbBcx"));
    setWindowTitle(QStringLiteral("BCX - BOLETIM DE CAIXA"));
    resize(980, 640);
    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    const auto rotulado = [this, cabecalho](const QString& rotulo, const char* nome) {
        cabecalho->addWidget(new QLabel(rotulo, this));
        QLineEdit* e = CampoLeitura(this, nome);
        cabecalho->addWidget(e);
        return e;
    };
    EdtNumBCX = rotulado(QStringLiteral("Nº BCX"), "EdtNumBCX");
    EdtDatBCX = rotulado(QStringLiteral("Data"), "EdtDatBCX");
    EdtNumCCF = rotulado(QStringLiteral("CCF"), "EdtNumCCF");
    EdtOperador = rotulado(QStringLiteral("Operador"), "EdtOperador");
    EdtSldIni = rotulado(QStringLiteral("Saldo Inicial"), "EdtSldIni");
    EdtSituacao = rotulado(QStringLiteral("SITUAÇÃO"), "EdtSituacao");
    layout->addLayout(cabecalho);

    // Saldo is a running sum in Num_Aut order on top of the opening balance, with null amounts
    // counted as zero. With 100 at the start, a credit of 50 and then a debit of 30 show 150 and
    // 120.
    movimentos_ = new db::QueryDataSet(App::instance().DtbRADEZE(), wwQryExbBcx, this);
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    auto* modeloMov = new db::DataSetModel(*movimentos_,
                                           {{"Num_Aut", QStringLiteral("No.\nAutent.")},
                                            {"Nom_Cnt", QStringLiteral("Conta Contábil")},
                                            {"Vlr_Deb", QStringLiteral("Débito"), direita, false, TextoMoeda},
                                            {"Vlr_Cre", QStringLiteral("Crédito"), direita, false, TextoMoeda},
                                            {"Saldo", QStringLiteral("Saldo"), direita, false, TextoMoeda},
                                            {"Dsc_His", QStringLiteral("Histórico")},
                                            {"Cod_Alu", QStringLiteral("Cód\nAluno")},
                                            {"Nom_Alu", QStringLiteral("Nome do Aluno")}},
                                           this);
    DbgMovimentos = CriaGrade(this, QStringLiteral("DbgMovimentos"), modeloMov);
    // Columns 2, 3 and 4 are Vlr_Deb, Vlr_Cre and Saldo; these indexes must follow the column list
    // above if it changes.
    for (int coluna : {2, 3, 4})
        ui::ReservaLargura(*DbgMovimentos, coluna, MoedaMaisLarga());
    layout->addWidget(DbgMovimentos, 2);

    auto* figuras = new QGroupBox(this);
    auto* grade = new QGridLayout(figuras);
    // Each figure takes two grid columns, the label and then its field: a call with row 1, column
    // 1 puts the label in grid column 2 and the field in grid column 3.
    const auto figura = [this, grade](int linha, int coluna, const QString& rotulo, const char* nome) {
        grade->addWidget(new QLabel(rotulo, this), linha, coluna * 2);
        QLineEdit* e = RADEZE_UNIDADE::campo(this, nome);
        grade->addWidget(e, linha, coluna * 2 + 1);
        return e;
    };
    EdtTotDeb = figura(0, 0, QStringLiteral("Total de Débitos"), "EdtTotDeb");
    EdtTotCre = figura(1, 0, QStringLiteral("Total de Créditos"), "EdtTotCre");
    EdtSaldoFinal = figura(2, 0, QStringLiteral("Saldo Final"), "EdtSaldoFinal");
    EdtDinheiro = figura(0, 1, QStringLiteral("Dinheiro + Vales"), "EdtDinheiro");
    EdtCheques = figura(1, 1, QStringLiteral("Cheques"), "EdtCheques");
    EdtChqDev = figura(2, 1, QStringLiteral("Cheques devolvidos pela DG"), "EdtChqDev");
    EdtTotal = figura(3, 1, QStringLiteral("Total"), "EdtTotal");
    layout->addWidget(figuras);

    // A bare tab bar is enough, as both tabs share one grid and only the query parameter changes.
    // The order of the tabs matters: PgcChequesChange takes index 0 as the pre-dated ones.
    PgcCheques = new QTabBar(this);
    PgcCheques->setObjectName(QStringLiteral("PgcCheques"));
    PgcCheques->addTab(QStringLiteral("Cheques Pré-Datados"));
    PgcCheques->addTab(QStringLiteral("Cheques"));
    layout->addWidget(PgcCheques);
    cheques_ = new db::QueryDataSet(App::instance().DtbRADEZE(), wwQryCheques, this);
    modeloCheques_ = new db::DataSetModel(
        *cheques_,
        {{"Num_Chq", QStringLiteral("No.Cheque")},
         {"Vlr_Chq", QStringLiteral("Valor"), direita, false, TextoMoeda},
         {"Num_Banco", QStringLiteral("Banco")},
         {"Num_Agc", QStringLiteral("Agência")},
         {"Num_Cnt", QStringLiteral("Conta")},
         {"Dat_Dep", QStringLiteral("Data Depósito"), Qt::AlignCenter, false,
          [](const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }},
         {"Nom_Alu", QStringLiteral("Nome do Aluno")}},
        this);
    DbgCheques = CriaGrade(this, QStringLiteral("DbgCheques"), modeloCheques_);
    ui::ReservaLargura(*DbgCheques, 1, MoedaMaisLarga());
    layout->addWidget(DbgCheques, 1);
    // Connected after the tabs are added, because QTabBar emits currentChanged for the first tab,
    // at which point cheques_ and DbgCheques were not yet set.
    connect(PgcCheques, &QTabBar::currentChanged, this, &TfrmExbBcx::PgcChequesChange);

    auto* barra = new QHBoxLayout;
    // The close button has a panel of its own, which a caller can hide to leave a dialog that
    // shows and prints.
    pnlSlcChqDep2 = new QWidget(this);
    pnlSlcChqDep2->setObjectName(QStringLiteral("pnlSlcChqDep2"));
    auto* painel = new QHBoxLayout(pnlSlcChqDep2);
    painel->setContentsMargins(0, 0, 0, 0);
    BtnFechaBcx = Botao(pnlSlcChqDep2, "BtnFechaBcx", QStringLiteral("FECHAR BCX"), QStringLiteral("Fechar o caixa atual"));
    painel->addWidget(BtnFechaBcx);
    barra->addWidget(pnlSlcChqDep2);
    barra->addStretch();
    btnImprimir = Botao(this, "btnImprimir", QStringLiteral("&IMPRIMIR"));
    barra->addWidget(btnImprimir);
    layout->addLayout(barra);
    connect(BtnFechaBcx, &QPushButton::clicked, this, &TfrmExbBcx::FechaBcx);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmExbBcx::Imprime);
    Carrega();
}

// Reads the bulletin again and refills the screen; the constructor, PodeFechar and FechaBcx call
// it. CarregaBcx has to come first, since it sets the date, CCF and opening balance read from
// TdmCaixa below, and it also makes this the current bulletin for other screens. An error is shown
// here and not passed on.
void TfrmExbBcx::Carrega()
{
    TdmCaixa& dm = TdmCaixa::instance();
    try {
        // A number no bulletin has shows no date, CCF or operator and a zero balance.
        const bool achado = dm.CarregaBcx(numBcx_);
        EdtNumBCX->setText(QString::number(numBcx_));
        EdtDatBCX->setText(dm.DatBcxAtual.toString(QStringLiteral("dd/MM/yyyy")));
        EdtNumCCF->setText(dm.NumCCFAtual < 0 ? QString() : QString::number(dm.NumCCFAtual));
        EdtOperador->setText(achado ? dm.NomeOperador() : QString());
        EdtSldIni->setText(FormataMoeda(dm.SldIniBcx));
        // Each sum has its own subquery, because joining movements and cheques to the bulletin
        // together would repeat rows and inflate the totals. ChqADep takes cheques in state 'A' of
        // types other than 'D', while ChqDev takes type 'D' in whatever state.
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT CASE B.Flg_Sta WHEN 'A' THEN 'ABERTO' WHEN 'F' THEN 'FECHADO' END AS STATUS, B.Flg_Sta,
       B.Vlr_SldChqDep, B.Vlr_SldChqDev, B.Vlr_SldTot,
       coalesce((SELECT sum(M.Vlr_Deb) FROM TbMovBcx M WHERE M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX), 0) AS TotDeb,
       coalesce((SELECT sum(M.Vlr_Cre) FROM TbMovBcx M WHERE M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX), 0) AS TotCre,
       coalesce((SELECT sum(C.Vlr_Chq) FROM TbCheques C WHERE C.Sgl_Uni = B.Sgl_Uni AND C.Num_BCX = B.Num_BCX
                    AND C.Flg_Tip <> 'D' AND C.Flg_Sta = 'A'), 0) AS ChqADep,
       coalesce((SELECT sum(C.Vlr_Chq) FROM TbCheques C WHERE C.Sgl_Uni = B.Sgl_Uni AND C.Num_BCX = B.Num_BCX
                    AND C.Flg_Tip = 'D'), 0) AS ChqDev
  FROM TbBCX B
 WHERE B.Sgl_Uni = :SGL_UNI AND B.Num_BCX = :NUM_BCX)");
        q.bind("SGL_UNI", filial()).bind("NUM_BCX", numBcx_).exec();
        // Without a row, fechado is false and the sums are zero, so no column is read from an
        // empty result.
        const bool existe = q.first();
        EdtSituacao->setText(existe ? q.value("STATUS").asString() : QString());
        const db::Money deb = existe ? q.value("TotDeb").asMoney() : db::Money();
        const db::Money cre = existe ? q.value("TotCre").asMoney() : db::Money();
        const bool fechado = existe && q.value("Flg_Sta").asString() == "F";
        // A closed bulletin shows the balances stored in its row, an open one is worked out from
        // the book: 100 at the start plus 250 of credits less 80 of debits gives 270.
        const db::Money total = fechado ? q.value("Vlr_SldTot").asMoney() : dm.SldIniBcx + cre - deb;
        const db::Money cheques = fechado ? q.value("Vlr_SldChqDep").asMoney() : (existe ? q.value("ChqADep").asMoney() : db::Money());
        const db::Money devolvidos = fechado ? q.value("Vlr_SldChqDev").asMoney() : (existe ? q.value("ChqDev").asMoney() : db::Money());
        EdtTotDeb->setText(FormataMoeda(deb));
        EdtTotCre->setText(FormataMoeda(cre));
        EdtTotal->setText(FormataMoeda(total));
        EdtSaldoFinal->setText(FormataMoeda(total));
        EdtCheques->setText(FormataMoeda(cheques));
        EdtChqDev->setText(FormataMoeda(devolvidos));
        // Cash and vouchers are not read but are what remains of the total: 270 less 120 in
        // cheques and 30 in returned cheques leaves 120.
        EdtDinheiro->setText(FormataMoeda(total - cheques - devolvidos));
        // The dataset may still be open from an earlier load; closing it, binding and opening it
        // again runs the query anew.
        movimentos_->close();
        movimentos_->bind(QStringLiteral("SGLUNI"), filial()).bind(QStringLiteral("NUMBCX"), numBcx_);
        movimentos_->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Outside the try block, so the cheques are reloaded even when the figures failed.
    PgcChequesChange();
}

void TfrmExbBcx::PgcChequesChange()
{
    try {
        cheques_->close();
        cheques_->bind(QStringLiteral("SGLUNI"), filial()).bind(QStringLiteral("NUMBCX"), numBcx_);
        // 'P' selects the pre-dated cheques and 'N' the normal ones.
        cheques_->bind(QStringLiteral("FLGTIP"), PgcCheques->currentIndex() == 0 ? "P" : "N");
        cheques_->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Column 5 is Dat_Dep, shown for the pre-dated cheques and hidden for the others.
    DbgCheques->setColumnHidden(5, PgcCheques->currentIndex() != 0);
}

// Tells FechaBcx whether the server may be called. A bulletin no longer open or books still in the
// cash stock refuse outright, while fiscal documents not yet emitted are a warning that the user
// may accept. Errors from the queries made here pass to FechaBcx, which shows them.
bool TfrmExbBcx::PodeFechar()
{
    const SessionState& s = App::instance().session();
    // Nothing is left to close, so the dialog itself ends; FechaBcx returns at once on false.
    if (!BcxAberto(s.Sgl_Uni, numBcx_)) {
        done(QDialog::Rejected);
        return false;
    }
    // Loads the status again, as the bulletin may have changed since the dialog opened, and puts
    // the present figures before the user.
    Carrega();
    if (EdtSituacao->text() != QStringLiteral("ABERTO")) {
        ui::Prompts::information(QStringLiteral("Atenção ! Este BCX não está mais aberto."));
        return false;
    }
    db::Query livros(App::instance().DtbRADEZE(),
                     "SELECT coalesce(sum(Qtd_Sld), 0) FROM TbSaldoBCX WHERE Sgl_Uni = :SGL_UNI AND Num_BCX = :NUM_BCX");
    livros.bind("SGL_UNI", s.Sgl_Uni).bind("NUM_BCX", numBcx_).exec();
    // The quantities of the bulletin are summed, so rows of 2 and 3 block the closing with 5. No
    // rows give 0, and the rule applies only where Flg_EtqCxa is 'S'.
    if (s.Flg_EtqCxa == "S" && livros.first() && livros.value(0).asInt() > 0) {
        ui::Prompts::error(QStringLiteral("Atenção ! Devolva livros do estoque da caixa"));
        return false;
    }
    // The document check is skipped only for this pair of values; another Flg_ECF, an empty one
    // included, leads on to it.
    if (s.Flg_ImpNF != "S" && s.Flg_ECF == "N")
        return true;
    // Documents of monthly fees and fees, then of products, of this bulletin still to emit: neither emitted ('E')
    // nor numbered as a receipt, which is never marked further; an invoice numbered but not printed ('GN') waits.
    db::Query nf(App::instance().DtbRADEZE(), R"(
SELECT count(*) FILTER (WHERE N.Vlr_Ser > 0 AND N.Cod_CFO IN (SELECT O.Cod_CFO FROM TbOpeCaixa O WHERE O.Tip_Ope = 'RM')),
       count(*) FILTER (WHERE N.Vlr_Prd > 0 AND N.Cod_CFO IN (SELECT O.Cod_CFO FROM TbOpeCaixa O WHERE O.Tip_Ope IN ('RL', 'RP')))
  FROM TbNFEmitida N
 WHERE N.Sgl_Uni = :SGL_UNI AND N.Num_BCX = :NUM_BCX AND N.Flg_Sit IS DISTINCT FROM 'E'
   AND (N.Num_NF IS NULL OR N.Flg_Sit = 'GN'))");
    // IS DISTINCT FROM keeps documents whose Flg_Sit is null, which a plain <> would drop. A
    // document with both service and product values can count in both columns.
    nf.bind("SGL_UNI", s.Sgl_Uni).bind("NUM_BCX", numBcx_).exec();
    // An aggregate without GROUP BY gives exactly one row, so the result of first needs no test.
    nf.first();
    // True when the user chooses OK to go on in spite of the warning; Cancel stops the closing.
    const auto segue = [](const QString& texto) {
        return ui::Prompts::show({ui::Icon::Warning, ui::Buttons::OkCancel, texto, {}}) == ui::Answer::Ok;
    };
    if (nf.value(0).asInt() > 0
        && !segue(QStringLiteral("Atenção: existem notas/cupons fiscais de mensalidades/taxas não emitidas.")))
        return false;
    // The product warning comes only if the first one was not needed or was accepted: counts of 2
    // and 3 ask twice, 0 and 3 ask once, and 0 and 0 pass in silence.
    return nf.value(1).asInt() == 0 || segue(QStringLiteral("Atenção: existem notas/cupons fiscais de produtos não emitidas."));
}

void TfrmExbBcx::FechaBcx()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma fechamento deste BCX ?")))
        return;
    // PodeFechar stands inside the try because its queries can throw as well.
    try {
        if (!PodeFechar())
            return;
        db::Query q(App::instance().DtbRADEZE(), "SELECT * FROM SpFechaBCX(:SGL_UNI, :NUM_BCX)");
        q.bind("SGL_UNI", filial()).bind("NUM_BCX", numBcx_).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Set only once the server call has succeeded, so a failed closing leaves the dialog's result
    // as it was.
    fechadoAqui_ = true;
    ui::Prompts::information(QStringLiteral("O BCX foi fechado."));
    // The bulletin now reads as closed, so this load takes the figures from the stored balances.
    Carrega();
}

void TfrmExbBcx::Imprime()
{
    TFrmPIBCXChq escolha(this);
    // Confirming with neither box ticked leaves nothing to print and counts as a cancel.
    if (ui::runModal(escolha) != QDialog::Accepted || (!escolha.ChbBCX->isChecked() && !escolha.ChbCheques->isChecked()))
        return;
    try {
        const bool bcx = escolha.ChbBCX->isChecked();
        const bool cheques = escolha.ChbCheques->isChecked();
        // The report is built in a callback because the paper size is known only to
        // printWithDialog. The ticks are captured by value, and the bulletin is the dialog's own
        // number, not TdmCaixa's current one.
        report::printWithDialog(
            [this, bcx, cheques](QPageSize::PageSizeId papel) { return TFrmImpBCX{}.Monta(numBcx_, bcx, cheques, papel); }, this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// A bulletin closed here outranks the way the user leaves: closing it and then cancelling the
// dialog still gives Accepted, so the caller learns of the closing.
void TfrmExbBcx::done(int resultado)
{
    movimentos_->close();
    cheques_->close();
    QDialog::done(fechadoAqui_ ? QDialog::Accepted : resultado);
}

// The picker.

TFrmSelBCX::TFrmSelBCX(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelBCX"));
    setWindowTitle(QStringLiteral("SELEÇÃO  - EXIBIR BCX"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    RbNumero = new QRadioButton(QStringLiteral("Nº BCX"), this);
    RbNumero->setObjectName(QStringLiteral("RbNumero"));
    RbNumero->setChecked(true);
    EdtNumBCX = CampoTexto(this, "EdtNumBCX", 9, false);
    form->addRow(RbNumero, EdtNumBCX);
    RbData = new QRadioButton(QStringLiteral("Data"), this);
    RbData->setObjectName(QStringLiteral("RbData"));
    EdtData = new CampoData(this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    form->addRow(RbData, EdtData);
    DkcBCX = new QComboBox(this);
    DkcBCX->setObjectName(QStringLiteral("DkcBCX"));
    DkcBCX->setPlaceholderText(QStringLiteral("Selecione o BCX"));
    // The list stays hidden until ListaDoDia has found bulletins for a day.
    DkcBCX->hide();
    form->addRow(DkcBCX);
    layout->addLayout(form);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    connect(BtnOK, &QPushButton::clicked, this, &TFrmSelBCX::Confirma);
    connect(EdtData, &CampoData::dataEscolhida, this, &TFrmSelBCX::ListaDoDia);
    connect(RbData, &QRadioButton::toggled, this, [this](bool data) {
        EdtNumBCX->setEnabled(!data);
        EdtData->setEnabled(data);
    });
    // RbData has not been toggled yet, so the handler above has not run and the starting state is
    // set by hand.
    EdtData->setEnabled(false);
    // A number typed as the picker opens is the bulletin's.
    EdtNumBCX->setFocus();
}

// Fills the list for the chosen day. It is emptied before the date is looked at, so an unreadable
// date does not leave the bulletins of the previous day on offer.
void TFrmSelBCX::ListaDoDia()
{
    DkcBCX->clear();
    DkcBCX->hide();
    const QDate dia = QDate::fromString(EdtData->text(), QStringLiteral("dd/MM/yyyy"));
    // Nothing is said about an invalid date at this point; Confirma reports it.
    if (!dia.isValid())
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Num_BCX FROM TbBCX WHERE Sgl_Uni = :SGL_UNI "
                                                 "AND Dat_BCX = :DAT_BCX ORDER BY Num_BCX");
        q.bind("SGL_UNI", filial()).bind("DAT_BCX", dia.startOfDay()).exec();
        while (q.next())
            DkcBCX->addItem(q.value(0).asString(), q.value(0).asInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (DkcBCX->count() == 0) {
        ui::Prompts::error(QStringLiteral("Não há BCX  para este dia."));
        return;
    }
    // No entry is preselected, so Confirma asks for an explicit choice even when the day has a
    // single bulletin.
    DkcBCX->setCurrentIndex(-1);
    DkcBCX->show();
}

// Sets NumBCX and DatBCX and accepts; each refusal returns with the dialog still open. The caller
// may read the two fields only after Accepted, since NumBCX can be overwritten by an entry that is
// then refused.
void TFrmSelBCX::Confirma()
{
    if (RbData->isChecked()) {
        const QDate dia = QDate::fromString(EdtData->text(), QStringLiteral("dd/MM/yyyy"));
        if (!dia.isValid()) {
            ui::Prompts::error(QStringLiteral("Data inválida."));
            return;
        }
        if (DkcBCX->count() == 0) {
            ui::Prompts::error(QStringLiteral("Não há BCX para este dia."));
            return;
        }
        if (DkcBCX->currentIndex() < 0) {
            ui::Prompts::error(QStringLiteral("Selecione um BCX."));
            return;
        }
        // The number comes from the integer stored with the entry, so its text is not parsed
        // again.
        NumBCX = DkcBCX->currentData().toInt();
        DatBCX = dia;
        accept();
        return;
    }
    bool ok = false;
    // Empty or non-numeric text also makes toInt yield 0, so only the flag tells a failure from a
    // number.
    NumBCX = EdtNumBCX->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Número do BCX inválido!"));
        EdtNumBCX->setFocus();
        return;
    }
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Dat_BCX FROM TbBCX WHERE Sgl_Uni = :SGL_UNI AND Num_BCX = :NUM_BCX");
        q.bind("SGL_UNI", filial()).bind("NUM_BCX", NumBCX).exec();
        // A number that no bulletin has is accepted all the same, with a null date; the viewer
        // then shows its fields blank.
        DatBCX = q.first() ? q.value(0).asDate() : QDate();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}

namespace {

// The menu and the audit: the picker comes back after each bulletin shown, until it is cancelled; the close
// panel is hidden.
void ExibeBcxEscolhido(QWidget* dono)
{
    for (;;) {
        TFrmSelBCX escolha(dono);
        if (ui::runModal(escolha) != QDialog::Accepted)
            return;
        TfrmExbBcx tela(dono, escolha.NumBCX);
        tela.pnlSlcChqDep2->hide();
        ui::runModal(tela);
    }
}

}  // namespace

REGISTER_MENU_HANDLER(QStringLiteral("MitExbBCX"), ExibeBcxEscolhido)
REGISTER_MENU_HANDLER(QStringLiteral("TfrmExbBcx"), [](QWidget* dono) {
    // This is the entry the cash hub runs. Zero takes the current bulletin, and the close panel
    // stays visible.
    TfrmExbBcx tela(dono, 0);
    ui::runModal(tela);
})
