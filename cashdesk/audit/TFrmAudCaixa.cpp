/*
 * Builds the cash audit window and the dialogs it opens: bulletin positions, the consolidated view
 * of a CCF, operators' differences, returned cheques and a financial analysis by account. The
 * window itself reads no cash data; its buttons run modal dialogs, and each dialog queries the
 * server on its own. Where a CCF is needed, TFrmSelCCF is run first and its NumCCF, set before it
 * accepts, is handed to the next dialog. The queries are all bound to filial(), and their rows go
 * through the shared helpers grade, linha and moeda. Query failures are caught where they happen
 * and shown through erros::Mostra, so a dialog stays open with whatever it had loaded.
 */
#include "cashdesk/audit/TFrmAudCaixa.h"

#include "cashdesk/TFrmGerCCF.h"
#include "core/data/Datas.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A negative amount between parentheses.
QString moeda(db::Money v)
{
    // The sign is removed before formatting, so the parentheses are the only mark of a negative:
    // -12.50 becomes FormataMoeda(12.50) inside parentheses. Zero is not below db::Money() and
    // stays plain.
    const QString texto = FormataMoeda(v < db::Money() ? -v : v);
    return v < db::Money() ? "(" + texto + ")" : texto;
}

// Makes an empty, read-only table whose column count is taken from the titles, so a title added
// here also needs a text in the matching call to linha. Whole rows are selected and the last
// column takes the spare width. The owner given deletes the table.
QTableWidget* grade(QWidget* dono, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, titulos.size(), dono);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A row of texts; the columns given hold amounts, aligned to the right.
void linha(QTableWidget* g, const QStringList& textos, std::initializer_list<int> valores = {})
{
    // The row count taken before the insertion is the index of the new last row, so rows keep the
    // order of the query. The positions in valores count from zero: {3} aligns the fourth text to
    // the right. The table takes ownership of each item through setItem.
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < textos.size(); ++c) {
        auto* item = new QTableWidgetItem(textos.at(c));
        if (std::find(valores.begin(), valores.end(), c) != valores.end())
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, c, item);
    }
}

// The first two letters of each text are data, not only a label: TFrmAnaFin::Pesquisa cuts them
// off and sends them as the kind of operation. The texts after the dash and the order of the list
// can change freely, the two-letter prefixes cannot.
const QStringList kTipos{
    "RM - Recebimento de mensalidades - Cursos Regulares", "RL - Recebimento de livros",
    "RP - Recebimento de outros produtos", "RT - Recebimento de taxas", "RF - Recebimento de mensalidades - Curso LV",
    "RU - Multas de mensalidades", "DM - Devolução de mensalidades - Cursos Regulares", "DL - Devolução de livros",
    "DP - Devolução de outros produtos", "DT - Devolução de taxas", "DF - Devolução de mensalidades - Curso LV",
    "DD - Depósitos para DG/Banco - Caixa", "DC - Depósitos para DG/Banco - Tolbrin", "PD - Pagamentos diversos",
    "CD - Receber cheque devolvido", "CI - Baixar cheque incobrável", "CM - Diferença de caixa a maior",
    "TB - Resarcimento de desp. cobrança bancária", "TC - Transferir cheques pré-datados",
    "TS - Transferência de saldo entre BCX"};

}  // namespace

// Lays out three small buttons in the first row and three wide ones below, each of these spanning
// the three columns. The window deletes itself when closed. The last three dialogs are local
// objects in their click handlers, so they are built, and their data read, anew at each click.
TFrmAudCaixa::TFrmAudCaixa(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAudCaixa"));
    setWindowTitle(QStringLiteral("AUDITORIA DE CAIXA"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QGridLayout(this);
    BtnPCX = Botao(this, "BtnPCX", QStringLiteral("PCX"), QStringLiteral("PCX - Posição dos Caixas"));
    BtnBCX = Botao(this, "BtnBCX", QStringLiteral("BCX"), QStringLiteral("BCX - Boletim de Caixa"));
    BtnCCF = Botao(this, "BtnCCF", QStringLiteral("CCF"), QStringLiteral("CCF - Caixa Consolidado da Filial"));
    PanHistOpe = Botao(this, "PanHistOpe", QStringLiteral("HISTÓRICO DOS OPERADORES"));
    PanChqDev = Botao(this, "PanChqDev", QStringLiteral("CHEQUES DEVOLVIDOS"));
    PanAnaFin = Botao(this, "PanAnaFin", QStringLiteral("ANÁLISE FINANCEIRA"));
    layout->addWidget(BtnPCX, 0, 0);
    layout->addWidget(BtnBCX, 0, 1);
    layout->addWidget(BtnCCF, 0, 2);
    layout->addWidget(PanHistOpe, 1, 0, 1, 3);
    layout->addWidget(PanChqDev, 2, 0, 1, 3);
    layout->addWidget(PanAnaFin, 3, 0, 1, 3);
    // The bulletin screen is reached by its registered name, without including its header. The
    // button is enabled only if that entry exists and has a function to run; the click handler
    // further down looks the entry up again and uses it untested, so it depends on this check.
    const ScreenRegistry::Entry* bcx = ScreenRegistry::instance().find(QStringLiteral("MitExbBCX"));
    BtnBCX->setEnabled(bcx && bcx->run);
    connect(BtnPCX, &QPushButton::clicked, this, &TFrmAudCaixa::PCX);
    connect(BtnCCF, &QPushButton::clicked, this, &TFrmAudCaixa::CCF);
    connect(BtnBCX, &QPushButton::clicked, this, [this] { ScreenRegistry::instance().find(QStringLiteral("MitExbBCX"))->run(this); });
    connect(PanHistOpe, &QPushButton::clicked, this, [this] {
        TFrmHistOpe f(this);
        ui::runModal(f);
    });
    connect(PanChqDev, &QPushButton::clicked, this, [this] {
        TFrmChqDev f(this);
        ui::runModal(f);
    });
    connect(PanAnaFin, &QPushButton::clicked, this, [this] {
        TFrmAnaFin f(this);
        ui::runModal(f);
    });
}

// Alternates between the picker and the positions dialog. Both are rebuilt on each turn, so the
// picker comes back blank, set to choose by number, and the balances are read again even if the
// same CCF is chosen twice.
void TFrmAudCaixa::PCX()
{
    for (;;) {
        TFrmSelCCF escolha(this);
        if (ui::runModal(escolha) != QDialog::Accepted)
            return;
        TfrmPCX pcx(this, escolha.NumCCF);
        ui::runModal(pcx);
    }
}

// Works as PCX does, except that the CCF view is a plain widget and needs a dialog around it to be
// run modally.
void TFrmAudCaixa::CCF()
{
    for (;;) {
        TFrmSelCCF escolha(this);
        if (ui::runModal(escolha) != QDialog::Accepted)
            return;
        QDialog tela(this);
        tela.setObjectName(QStringLiteral("DlgCCFAuditoria"));
        auto* ccf = new TFrmGerCCF(&tela, QStringLiteral("AUDCAIXA"), escolha.NumCCF);
        // The view belongs to the local dialog, which destroys it at the end of each turn. With
        // delete-on-close left on, closing the view would destroy it while the dialog around it is
        // still running.
        ccf->setAttribute(Qt::WA_DeleteOnClose, false);
        tela.setWindowTitle(ccf->windowTitle());
        (new QVBoxLayout(&tela))->addWidget(ccf);
        ui::runModal(tela);
    }
}

// Offers two ways to a CCF, by number or by day, with the number chosen at the start. The date
// field begins disabled to agree with that, because the toggle handler is connected later and does
// not run for the initial choice. The list of the day's CCFs stays hidden until ListaDoDia has
// something to show.
TFrmSelCCF::TFrmSelCCF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelCCF"));
    setWindowTitle(QStringLiteral("Seleção"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    RbNumero = new QRadioButton(QStringLiteral("Nº CCF"), this);
    RbNumero->setObjectName(QStringLiteral("RbNumero"));
    RbNumero->setChecked(true);
    EdtNumCCF = CampoTexto(this, "EdtNumCCF", 9, false);
    form->addRow(RbNumero, EdtNumCCF);
    RbData = new QRadioButton(QStringLiteral("Data"), this);
    RbData->setObjectName(QStringLiteral("RbData"));
    EdtData = new CampoData(this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setEnabled(false);
    form->addRow(RbData, EdtData);
    DkcCCF = new QComboBox(this);
    DkcCCF->setObjectName(QStringLiteral("DkcCCF"));
    DkcCCF->setPlaceholderText(QStringLiteral("Selecione o CCF"));
    DkcCCF->hide();
    form->addRow(DkcCCF);
    layout->addLayout(form);
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, cancela));
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmSelCCF::Confirma);
    connect(EdtData, &CampoData::dataEscolhida, this, &TFrmSelCCF::ListaDoDia);
    // Listening to one button is enough: the two exclude each other, so choosing the number
    // unchecks the date button, which emits toggled with false and swaps the enabled fields back.
    connect(RbData, &QRadioButton::toggled, this, [this](bool data) {
        EdtNumCCF->setEnabled(!data);
        EdtData->setEnabled(data);
    });
    // What the user types first is the bulletin's number.
    EdtNumCCF->setFocus();
}

// Refills the list for the day just picked. It is emptied and hidden before anything else, so an
// unreadable date or a day without CCF cannot leave the numbers of the previous day on offer.
// Confirma relies on this, taking an empty list to mean that the day has no CCF.
void TFrmSelCCF::ListaDoDia()
{
    DkcCCF->clear();
    DkcCCF->hide();
    const QDate dia = QDate::fromString(EdtData->text(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT Num_CCF FROM TbCCF WHERE Sgl_Uni = :SGL_UNI AND Dat_CCF = :DAT_CCF ORDER BY Num_CCF");
        // The day is bound as a date and time, its first moment, and compared for equality with
        // Dat_CCF. Each number found is stored twice, as the text shown and as the integer that
        // Confirma reads back.
        q.bind("SGL_UNI", filial()).bind("DAT_CCF", dia.startOfDay()).exec();
        while (q.next())
            DkcCCF->addItem(q.value(0).asString(), q.value(0).asInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (DkcCCF->count() == 0) {
        ui::Prompts::error(QStringLiteral("Não há CCF para este dia."));
        return;
    }
    // Adding the first item to an empty combo box selects it. Clearing the selection shows the
    // placeholder and makes the user choose, even when the day has a single CCF.
    DkcCCF->setCurrentIndex(-1);
    DkcCCF->show();
}

// Accepts the dialog only once NumCCF and DatCCF are both set. By date, the values come from the
// list already loaded and no query is made; by number, the server is asked whether the branch has
// that CCF and on which day. Any failure shows a message and leaves the dialog open for another
// try.
void TFrmSelCCF::Confirma()
{
    if (RbData->isChecked()) {
        const QDate dia = QDate::fromString(EdtData->text(), QStringLiteral("dd/MM/yyyy"));
        if (!dia.isValid() || DkcCCF->count() == 0) {
            ui::Prompts::error(QStringLiteral("Não há CCF para este dia."));
            return;
        }
        if (DkcCCF->currentIndex() < 0) {
            ui::Prompts::error(QStringLiteral("Selecione um CCF."));
            return;
        }
        NumCCF = DkcCCF->currentData().toInt();
        DatCCF = dia;
        accept();
        return;
    }
    if (!ValidaInteiro(EdtNumCCF, QStringLiteral("Número do CCF inválido!")))
        return;
    // NumCCF already holds the typed number while the query runs, even if no such CCF is found, so
    // callers must read it only after the dialog was accepted.
    NumCCF = EdtNumCCF->text().trimmed().toInt();
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Dat_CCF FROM TbCCF WHERE Sgl_Uni = :SGL_UNI AND Num_CCF = :NUM_CCF");
        q.bind("SGL_UNI", filial()).bind("NUM_CCF", NumCCF).exec();
        if (!q.first()) {
            ui::Prompts::error(QStringLiteral("CCF não encontrado."));
            return;
        }
        DatCCF = q.value(0).asDate();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}

// Loads the bulletins of one CCF while being built, so the data is ready before the dialog is
// shown and is not refreshed afterwards. The left join keeps a bulletin in the list even when its
// user has no record; the name is then blank.
TfrmPCX::TfrmPCX(QWidget* parent, int numCCF) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPCX"));
    setWindowTitle(QStringLiteral("PCX - POSIÇÃO DOS CAIXAS"));
    resize(560, 360);
    auto* layout = new QVBoxLayout(this);
    wwDbgPCX = grade(this, "wwDbgPCX", {"Nº BCX", "Status", "Usuário", "Saldo de\nFechamento"});
    layout->addWidget(wwDbgPCX, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total"), this));
    EdtTotal = CampoLeitura(this, "EdtTotal");
    EdtTotal->setAlignment(Qt::AlignRight);
    rodape->addWidget(EdtTotal);
    QPushButton* ok = Botao(this, "BtnOK", QStringLiteral("&OK"));
    rodape->addWidget(ok);
    layout->addLayout(rodape);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT B.Num_BCX, CASE B.Flg_Sta WHEN 'A' THEN 'ABERTO' ELSE 'FECHADO' END, U.Nom_Usu, B.Flg_Sta, B.Vlr_SldTot
  FROM TbBCX B LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE B.Sgl_Uni = :SGL_UNI AND B.Num_CCF = :NUM_CCF
 ORDER BY B.Num_BCX)");
        q.bind("SGL_UNI", filial()).bind("NUM_CCF", numCCF).exec();
        db::Money total;
        int linhas = 0;
        while (q.next()) {
            const db::Money saldo = q.value(4).asMoney();
            total += saldo;
            ++linhas;
            // The status is selected twice: as a word for the second column, and as the raw letter
            // tested here. A bulletin still open, with letter A, shows no closing balance.
            linha(wwDbgPCX, {q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                             q.value(3).asString() == QLatin1String("A") ? QString() : moeda(saldo)},
                  {3});
        }
        // With no bulletins the total stays blank, which tells an empty CCF from one whose
        // balances add up to zero.
        if (linhas > 0)
            EdtTotal->setText(moeda(total));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Lists only operators who have at least one difference recorded in the branch, found through the
// bulletin each difference belongs to. DISTINCT brings an operator with several differences down
// to one entry, whose item data carries the user code for Lista and Apaga.
TFrmHistOpe::TFrmHistOpe(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHistOpe"));
    setWindowTitle(QStringLiteral("HISTÓRICO DOS OPERADORES"));
    resize(620, 400);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Operador"), this));
    DkcOperador = new QComboBox(this);
    DkcOperador->setObjectName(QStringLiteral("DkcOperador"));
    topo->addWidget(DkcOperador, 1);
    BtnApagar = Botao(this, "BtnApagar", QStringLiteral("&APAGAR"));
    BtnApagar->setEnabled(false);
    topo->addWidget(BtnApagar);
    layout->addLayout(topo);
    DbgHist = grade(this, "DbgHist", {"Nº BCX", "Valor", "Diferença", "Histórico"});
    layout->addWidget(DbgHist, 1);
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT DISTINCT U.Cod_Usu, U.Nom_Usu
  FROM TbHistDifCaixa H
  JOIN TbBCX B ON B.Sgl_Uni = H.Sgl_Uni AND B.Num_BCX = H.Num_BCX
  JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu
 WHERE H.Sgl_Uni = :SGL_UNI
 ORDER BY U.Nom_Usu)");
        q.bind("SGL_UNI", filial()).exec();
        while (q.next())
            DkcOperador->addItem(q.value(1).asString(), q.value(0).asInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Loading the items has already selected the first one. The selection is taken off before the
    // signal is connected so that setting index 0 below is a real change and runs Lista; without
    // this, the index would already be 0, no signal would come and the grid would open empty.
    DkcOperador->setCurrentIndex(-1);
    connect(DkcOperador, &QComboBox::currentIndexChanged, this, &TFrmHistOpe::Lista);
    connect(BtnApagar, &QPushButton::clicked, this, &TFrmHistOpe::Apaga);
    // It opens on the first operator: an empty list would say nothing of what to choose.
    if (DkcOperador->count() > 0)
        DkcOperador->setCurrentIndex(0);
}

// Shows the differences of the operator selected, in order of bulletin and then of entry. The grid
// is emptied first, so a failed query or no selection leaves it blank rather than showing another
// operator's rows.
void TFrmHistOpe::Lista()
{
    DbgHist->setRowCount(0);
    const bool escolhido = DkcOperador->currentIndex() >= 0;
    // The delete button needs both an operator and the right to delete. It is worked out again on
    // each listing, because the constructor leaves it disabled.
    BtnApagar->setEnabled(escolhido && TemAcesso(QStringLiteral("MitApgHisOpe"), App::instance().session().Cod_Grp));
    if (!escolhido)
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT H.Num_BCX, H.Vlr_Dif, CASE H.Flg_DebCre WHEN 'D' THEN 'MENOR' WHEN 'C' THEN 'MAIOR' END, H.Dsc_His
  FROM TbHistDifCaixa H
  JOIN TbBCX B ON B.Sgl_Uni = H.Sgl_Uni AND B.Num_BCX = H.Num_BCX
 WHERE H.Sgl_Uni = :SGL_UNI AND B.Cod_Usu = :COD_USU
 ORDER BY H.Num_BCX, H.Num_His)");
        q.bind("SGL_UNI", filial()).bind("COD_USU", DkcOperador->currentData().toInt()).exec();
        while (q.next())
            linha(DbgHist, {q.value(0).asString(), moeda(q.value(1).asMoney()), q.value(2).asString(), q.value(3).asString()},
                  {1});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Deletes on the server, after a confirmation, the history of the operator selected for this
// branch, not just the row highlighted in the grid.
void TFrmHistOpe::Apaga()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma exclusão de todo o histórico deste operador ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpDelHistDifCaixa(:SGL_UNI, :COD_USU)");
        q.bind("SGL_UNI", filial()).bind("COD_USU", DkcOperador->currentData().toInt()).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // The list is read again even after an error, so the grid shows what the server still holds.
    // The operator remains in the combo box, with no rows once the deletion has worked; the names
    // are loaded only when the dialog is built.
    Lista();
}

// Reads the cheques of type D in the branch as the dialog is built. The name in the student's
// record is preferred, and the one written on the cheque is used when there is no such record. The
// join with the bulletins leaves out a cheque whose bulletin does not exist.
TFrmChqDev::TFrmChqDev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmChqDev"));
    setWindowTitle(QStringLiteral("CHEQUES DEVOLVIDOS"));
    resize(900, 420);
    auto* layout = new QVBoxLayout(this);
    DbgChqDev = grade(this, "DbgChqDev", {"Valor", "Nº Banco", "Nº Agência", "Nº Conta", "Nº Cheque", "Data de\nCadastramento",
                                          "Código do Aluno", "Nome do Aluno", "Nº BCX"});
    layout->addWidget(DbgChqDev, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Valor total:"), this));
    EdtTotal = CampoLeitura(this, "EdtTotal");
    EdtTotal->setAlignment(Qt::AlignRight);
    rodape->addWidget(EdtTotal);
    layout->addLayout(rodape);
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT C.Vlr_Chq, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq, to_char(C.Dat_Cri, 'DD/MM/YYYY'), C.Cod_Alu,
       coalesce(A.Nom_Alu, C.Nom_Alu), C.Num_BCX, sum(C.Vlr_Chq) OVER () AS Total
  FROM TbCheques C
  JOIN TbBCX B ON B.Sgl_Uni = C.Sgl_Uni AND B.Num_BCX = C.Num_BCX
  LEFT JOIN TbAlunos A ON A.Cod_Alu = C.Cod_Alu
 WHERE C.Sgl_Uni = :SGL_UNI AND C.Flg_Tip = 'D'
 ORDER BY C.Num_BCX, C.Num_Banco, C.Num_Agc, C.Num_Cnt, C.Num_Chq)");
        q.bind("SGL_UNI", filial()).exec();
        db::Money total;
        while (q.next()) {
            // The window sum repeats the same grand total on every row, so taking it from each one
            // gives the same result as taking it once; it must not be added up. Two cheques of 10
            // and 15 both carry 25. With no rows the total stays at zero.
            total = q.value(9).asMoney();
            QStringList textos{moeda(q.value(0).asMoney())};
            // Columns 1 to 8 follow the order of the grid's titles. Column 9 is the total, which
            // goes to the footer and not to the row.
            for (int c = 1; c < 9; ++c)
                textos << q.value(c).asString();
            linha(DbgChqDev, textos, {0});
        }
        EdtTotal->setText(moeda(total));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Builds the form with the current year and month filled in and the year option checked; nothing
// is queried until the search button is pressed. All the period fields stay enabled, and only
// those of the option checked are read by Datas.
TFrmAnaFin::TFrmAnaFin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAnaFin"));
    setWindowTitle(QStringLiteral("ANÁLISE FINANCEIRA"));
    resize(820, 560);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Análise financeira da movimentação de caixa no Marvesta."), this));
    layout->addWidget(new QLabel(QStringLiteral("Selecione o tipo de operação a ser analisada:"), this));
    CbxTipo = new QComboBox(this);
    CbxTipo->setObjectName(QStringLiteral("CbxTipo"));
    CbxTipo->addItems(kTipos);
    CbxTipo->setCurrentIndex(-1);
    layout->addWidget(CbxTipo);

    auto* periodo = new QGroupBox(QStringLiteral("Indique o período de tempo a ser analisado:"), this);
    auto* pl = new QGridLayout(periodo);
    const char* nomes[5] = {"RbAno", "RbMes", "RbDia", "RbIntervalo", "RbGeral"};
    const QStringList textos{"Ano", "Mês (mês/ano)", "Dia", "Intervalo (início e fim)", "Geral"};
    // The position in these two lists is also the value in the Periodo enum and the row in the
    // grid, so the three must keep the same order. Being children of one group box, the buttons
    // exclude each other.
    for (int i = 0; i < 5; ++i) {
        Rbs[i] = new QRadioButton(textos.at(i), periodo);
        Rbs[i]->setObjectName(QString::fromLatin1(nomes[i]));
        pl->addWidget(Rbs[i], i, 0);
    }
    Rbs[Ano]->setChecked(true);
    const QDate hoje = QDate::currentDate();
    EdtAno = CampoTexto(periodo, "EdtAno", 4, false);
    EdtAno->setText(QString::number(hoje.year()));
    pl->addWidget(EdtAno, Ano, 1);
    EdtMes = CampoTexto(periodo, "EdtMes", 2, false);
    // The month is padded to two digits, so March appears as 03.
    EdtMes->setText(QStringLiteral("%1").arg(hoje.month(), 2, 10, QLatin1Char('0')));
    EdtAnoMes = CampoTexto(periodo, "EdtAnoMes", 4, false);
    EdtAnoMes->setText(QString::number(hoje.year()));
    pl->addWidget(EdtMes, Mes, 1);
    pl->addWidget(EdtAnoMes, Mes, 2);
    EdtDia = new CampoData(periodo);
    EdtDia->setObjectName(QStringLiteral("EdtDia"));
    pl->addWidget(EdtDia, Dia, 1);
    EdtIni = new CampoData(periodo);
    EdtIni->setObjectName(QStringLiteral("EdtIni"));
    EdtFim = new CampoData(periodo);
    EdtFim->setObjectName(QStringLiteral("EdtFim"));
    pl->addWidget(EdtIni, Intervalo, 1);
    pl->addWidget(EdtFim, Intervalo, 2);
    layout->addWidget(periodo);
    BtnPesquisar = Botao(this, "BtnPesquisar", QStringLiteral("&PESQUISAR"));
    layout->addWidget(BtnPesquisar, 0, Qt::AlignLeft);
    DbgAnaFin = grade(this, "DbgAnaFin", {"Num. da conta", "Nome da conta", "Total CR", "Total DB", "Saldo"});
    layout->addWidget(DbgAnaFin, 1);
    LblIntervalo = new QLabel(QStringLiteral("Intervalo de datas da pesquisa: "), this);
    LblIntervalo->setObjectName(QStringLiteral("LblIntervalo"));
    layout->addWidget(LblIntervalo);
    layout->addWidget(
        new QLabel(QStringLiteral("Obs.: Na coluna Saldo, um valor entre parênteses indica um valor negativo."), this));

    // Shared check for the two year fields. It accepts 1901 to 2999, and a text that is not a
    // number counts as 0 and so gets the message. It only warns, leaving the text as typed.
    const auto ano = [](QLineEdit* e) {
        connect(e, &QLineEdit::editingFinished, e, [e] {
            const int a = e->text().trimmed().toInt();
            if (a < 1901 || a > 2999)
                ui::Prompts::error(QStringLiteral("Informe um ano válido."));
        });
    };
    ano(EdtAno);
    ano(EdtAnoMes);
    connect(EdtMes, &QLineEdit::editingFinished, this, [this] {
        const int m = EdtMes->text().trimmed().toInt();
        if (m < 1 || m > 12)
            ui::Prompts::error(QStringLiteral("Informe um mês válido."));
    });
    connect(BtnPesquisar, &QPushButton::clicked, this, &TFrmAnaFin::Pesquisa);
}

// Turns the option checked into a first and a last day, both included. Texts that form no date
// come back as invalid dates for Pesquisa to refuse; an empty year, for instance, reads as 0, and
// QDate has no year 0.
std::pair<QDate, QDate> TFrmAnaFin::Datas() const
{
    const auto data = [](const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); };
    if (Rbs[Ano]->isChecked()) {
        const int a = EdtAno->text().trimmed().toInt();
        return {QDate(a, 1, 1), QDate(a, 12, 31)};
    }
    if (Rbs[Mes]->isChecked()) {
        // The first of the month is built from the two fields, so month 13 gives an invalid date.
        // The last day is asked for only when the first is valid: 02/2024 starts on 01/02/2024 and
        // ends on the day UltDiaMes returns for it.
        const QDate inicio(EdtAnoMes->text().trimmed().toInt(), EdtMes->text().trimmed().toInt(), 1);
        return {inicio, inicio.isValid() ? TDmCaixa2::instance().UltDiaMes(inicio) : QDate()};
    }
    if (Rbs[Dia]->isChecked())
        return {data(EdtDia), data(EdtDia)};
    if (Rbs[TFrmAnaFin::Intervalo]->isChecked())
        return {data(EdtIni), data(EdtFim)};
    // Reached when no other option is checked, which is the general one. Limits wider than the
    // years accepted above stand for no restriction, so the server function can be called with two
    // dates in every case.
    return {QDate(1900, 1, 1), QDate(3000, 12, 31)};
}

// Checks the kind of operation, then the period, and only then queries. The server function does
// the adding up by account; the rows are shown in the order it returns them.
void TFrmAnaFin::Pesquisa()
{
    if (CbxTipo->currentIndex() < 0) {
        ui::Prompts::information(QStringLiteral("Selecione o tipo de operação a ser analisada."));
        return;
    }
    // Emptied before the period is checked, so the results of an earlier search do not remain
    // under a refused one.
    DbgAnaFin->setRowCount(0);
    std::pair<QDate, QDate> periodo;
    // Datas calls the data module for the last day of a month, hence the guard around what looks
    // like plain date arithmetic.
    try {
        periodo = Datas();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    if (!periodo.first.isValid() || !periodo.second.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return;
    }
    LblIntervalo->setText(QStringLiteral("Intervalo de datas da pesquisa: %1 a %2")
                              .arg(periodo.first.toString("dd/MM/yyyy"), periodo.second.toString("dd/MM/yyyy")));
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Num_Cnt, Nom_Cnt, Tot_Cre, Tot_Deb, Saldo "
                                                 "FROM FnAnaliseFinanceira(:TipOpe, :SglUni, :Dat_Ini, :Dat_Fim)");
        // Only the two-letter code goes to the server: the entry for books, beginning with RL, is
        // sent as RL.
        q.bind("TipOpe", CbxTipo->currentText().left(2)).bind("SglUni", filial());
        q.bind("Dat_Ini", periodo.first).bind("Dat_Fim", periodo.second).exec();
        while (q.next())
            linha(DbgAnaFin, {q.value(0).asString(), q.value(1).asString(), moeda(q.value(2).asMoney()),
                              moeda(q.value(3).asMoney()), moeda(q.value(4).asMoney())},
                  {2, 3, 4});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitAudCxa", OpenMode::Child, TFrmAudCaixa)
