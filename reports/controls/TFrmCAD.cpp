/*
 * Lists the enrolments with overdue instalments in one grid and the current one's instalments in a
 * second. A change of mode, choice, date or course line ends in Recarrega, which goes on to
 * Carrega; that reads linhas_ by the filter built from the mode and the typed date, fills the
 * grid, sets the buttons and has LinhaAtual read parcelas_. A grid row's number is also its index
 * in linhas_, and the actions on a student rest on this. Pointers and references into linhas_ end
 * with the next Carrega, so what must outlive a reload is copied first.
 */
#include "reports/controls/TFrmCAD.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/ServicoFCH.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmMain.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmImCrtE8A.h"
#include "reports/controls/TFrmMenDev.h"
#include "reports/controls/TQrImpCAD.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The same pattern parses and prints the dates here, and the expression in DataDigitada accepts
// just its shape; change the two together.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A null date gives empty text, so a row without a contact date shows a blank cell.
QString dataCurta(const QDate& d) { return d.isValid() ? d.toString(kFormatoData) : QString(); }

// A screen of the registry beside this one: a child of the main window's area, or a window of its own.
void mostraAoLado(QWidget* tela)
{
    if (TFrmMain* principal = App::instance().FrmMain) {
        principal->MostraFilha(tela);
        return;
    }
    tela->show();
}

}  // namespace

// Builds the widgets, lays them out, connects them, and only then sets the starting date and mode.
// Inicia stays last so that it finds the widgets, the connections, the date and the mode ready.
TFrmCAD::TFrmCAD(QWidget* parent)
    : TFrmControle(QStringLiteral("CAD - CONTROLE DE ALUNOS DEVEDORES"), true, parent)
{
    // The modes' own box keeps them apart from the base's course-line switch.
    auto* selecao = new QGroupBox(QStringLiteral("Seleção"), this);
    RbtPorTurma = new QRadioButton(QStringLiteral("Por Turma"), selecao);
    RbtPorAluno = new QRadioButton(QStringLiteral("Por Aluno"), selecao);
    RbtGeral = new QRadioButton(QStringLiteral("Geral"), selecao);
    // Agrees with modo_, which starts at 2. The buttons are connected by `clicked`, which
    // setChecked does not emit.
    RbtGeral->setChecked(true);
    EdtTurma = new QLineEdit(this);
    EdtTurma->setObjectName(QStringLiteral("EdtTurma"));
    // Read-only because the text merely mirrors turma_: it is written by EscolheTurma and cleared
    // by AplicaModo. Free typing would let the field and the filter disagree. The two student
    // fields follow the same rule with aluno_.
    EdtTurma->setReadOnly(true);
    BtnTurma = Botao(this, QStringLiteral("BtnTurma"), QStringLiteral("..."), QStringLiteral("Pesquisar turma"));
    EdtCodAluno = new QLineEdit(this);
    EdtCodAluno->setObjectName(QStringLiteral("EdtCodAluno"));
    EdtCodAluno->setReadOnly(true);
    EdtCodAluno->setMaximumWidth(70);
    EdtNomAluno = new QLineEdit(this);
    EdtNomAluno->setObjectName(QStringLiteral("EdtNomAluno"));
    EdtNomAluno->setReadOnly(true);
    BtnAluno = Botao(this, QStringLiteral("BtnAluno"), QStringLiteral("..."), QStringLiteral("Pesquisar aluno"));
    LblData = new QLabel(QStringLiteral("Do início do período até"), this);
    EdtData = new CampoData(this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setMinimumWidth(120);

    // The order of the headings is a contract: Mostra fills the cells in this order, and
    // kColunaResultado is 6 because "Resultado do contato" is the seventh heading counted from 0.
    // Moving a column means changing all three places.
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"),
                                 {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Turma"),
                                  QStringLiteral("Nome do Responsável"), QStringLiteral("Telefone"),
                                  QStringLiteral("Tel. do Respons."), QStringLiteral("Resultado do contato"),
                                  QStringLiteral("Data \ndo Contato"), QStringLiteral("Contato\nFeito Por")});
    GrdAlunos->setToolTip(QStringLiteral("Duplo-Clique no campo \"Resultado do Contato\", permite sua digitação."));
    GrdParcelas = controles::Grade(this, QStringLiteral("GrdParcelas"),
                                   {QStringLiteral("Parcela em Atraso"), QStringLiteral("Data do Vencimento")});
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"),
                        QStringLiteral("Imprime a relação de alunos devedores"));
    BtnFCH = Botao(this, QStringLiteral("BtnFCH"), QStringLiteral("FCH"), QStringLiteral("FCH - Ficha de Chamada"));
    BtnFF = Botao(this, QStringLiteral("BtnFF"), QStringLiteral("FF"), QStringLiteral("FF - Ficha Financeira"));
    BtnFI = Botao(this, QStringLiteral("BtnFI"), QStringLiteral("FI"), QStringLiteral("FI - Ficha Individual do Aluno"));
    PanTrancar = Botao(this, QStringLiteral("PanTrancar"), QStringLiteral("TRANCAR MATRÍCULA"));
    PanCarta = Botao(this, QStringLiteral("PanCarta"), QStringLiteral("IMPRIMIR CARTA - SOLICITAÇÃO DE PAGAMENTO"));
    PanCalcular = Botao(this, QStringLiteral("PanCalcular"), QStringLiteral("CALCULAR VALOR DEVIDO EM ABERTO"),
                        QStringLiteral("Calcula o valor em aberto por parcela até a data indicada"));
    Topo->addWidget(BtnImprimir);

    // The fields were created as children of the screen; placing them in this layout makes them
    // children of the group box.
    auto* g = new QGridLayout(selecao);
    g->addWidget(RbtPorTurma, 0, 0);
    g->addWidget(RbtPorAluno, 0, 1);
    g->addWidget(RbtGeral, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Turma"), selecao), 1, 0);
    g->addWidget(EdtTurma, 1, 1, 1, 2);
    g->addWidget(BtnTurma, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Aluno"), selecao), 2, 0);
    auto* aluno = new QHBoxLayout;
    aluno->addWidget(EdtCodAluno);
    aluno->addWidget(EdtNomAluno);
    g->addLayout(aluno, 2, 1, 1, 2);
    g->addWidget(BtnAluno, 2, 3);
    g->addWidget(LblData, 3, 0, 1, 2);
    g->addWidget(EdtData, 3, 2, 1, 2);
    auto* lado = new QWidget(this);
    lado->setMaximumWidth(340);
    auto* v = new QVBoxLayout(lado);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(selecao);
    v->addWidget(GrdParcelas, 1);
    auto* fichas = new QHBoxLayout;
    for (QPushButton* b : {BtnFCH, BtnFF, BtnFI})
        fichas->addWidget(b);
    v->addLayout(fichas);
    for (QPushButton* b : {PanTrancar, PanCarta, PanCalcular})
        v->addWidget(b);
    MontaMestreDetalhe(GrdAlunos, lado, 1, QStringLiteral("Qtde. de registros apresentados:"));

    // `clicked` rather than `toggled`: a switch toggles two buttons, the one left and the one
    // entered, and would change the mode twice. The numbers are the ones Modo() returns.
    connect(RbtPorTurma, &QRadioButton::clicked, this, [this] { MudaModo(0); });
    connect(RbtPorAluno, &QRadioButton::clicked, this, [this] { MudaModo(1); });
    connect(RbtGeral, &QRadioButton::clicked, this, [this] { MudaModo(2); });
    connect(BtnTurma, &QPushButton::clicked, this, [this] {
        TFrmConTurma pesquisa(this);
        // The field works both ways: it gives the search its period and is read back below as the
        // period of the class chosen.
        pesquisa.Periodo = PeriodoEfetivo();
        const bool escolheu = [&] {
            const ui::WaitCursor espera;
            return ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou;
        }();
        // A class is held in an enrolment key whose student code is 0.
        if (escolheu)
            EscolheTurma({pesquisa.Periodo, pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur, 0}, pesquisa.SglTur);
    });
    connect(BtnAluno, &QPushButton::clicked, this, [this] {
        TFrmConAlu pesquisa(this);
        // Field 0 of the row chosen is taken as the student's code and field 1 as the name, so a
        // row with fewer than two fields is ignored.
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou && pesquisa.ObjTelaAlu.Valores.size() >= 2)
            EscolheAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
    });
    // Fires at each keystroke and also when the program sets the text; DataDigitada lets the
    // unfinished dates pass without a read.
    connect(EdtData, &QLineEdit::textChanged, this, &TFrmCAD::DataDigitada);
    // Of the four numbers the signal carries only the first, the new row, is taken.
    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { LinhaAtual(linha); });
    connect(GrdAlunos, &QTableWidget::cellDoubleClicked, this, &TFrmCAD::CelulaClicada);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCAD::Imprimir);
    connect(BtnFCH, &QPushButton::clicked, this, &TFrmCAD::AbreFCH);
    connect(BtnFF, &QPushButton::clicked, this, &TFrmCAD::AbreFF);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmCAD::AbreFI);
    connect(PanTrancar, &QPushButton::clicked, this, &TFrmCAD::Trancar);
    connect(PanCarta, &QPushButton::clicked, this, &TFrmCAD::ImprimirCarta);
    connect(PanCalcular, &QPushButton::clicked, this, &TFrmCAD::CalculaValorDevido);

    try {
        // The field is already connected to DataDigitada, so without the blocker setting the date
        // would start a read before the mode is applied.
        const QSignalBlocker b(EdtData);
        EdtData->setText(ObtemDataServidor().toString(kFormatoData));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // AplicaModo and not MudaModo, which would also move the focus and read the list.
    AplicaModo(2);
    Inicia();
}

// The mode is applied before the focus is moved, because a disabled button cannot take the focus
// and AplicaModo is what enables it. The read comes last and already uses the new mode; when a
// class or student mode has just been entered, nothing is chosen yet and the filter carries an
// empty choice.
void TFrmCAD::MudaModo(int modo)
{
    AplicaModo(modo);
    if (modo == 0)
        BtnTurma->setFocus();
    else if (modo == 1)
        BtnAluno->setFocus();
    Recarrega();
}

// Keeps at most one choice alive: a mode drops the choices of the other modes together with their
// texts. Going from class to student, for example, resets turma_ and leaves aluno_ alone, while
// applying the same mode again keeps its choice.
void TFrmCAD::AplicaModo(int modo)
{
    modo_ = modo;
    if (modo != 0) {
        turma_.reset();
        EdtTurma->clear();
    }
    if (modo != 1) {
        aluno_.reset();
        EdtCodAluno->clear();
        EdtNomAluno->clear();
    }
    EdtTurma->setEnabled(modo == 0);
    // Recarrega repeats this condition, since the course line can change while the mode stays the
    // same; keep both alike.
    BtnTurma->setEnabled(modo == 0 && !CursoLirvane());
    EdtCodAluno->setEnabled(modo == 1);
    EdtNomAluno->setEnabled(modo == 1);
    BtnAluno->setEnabled(modo == 1);
}

// Does not switch the mode. As filtro() looks at turma_ in mode 0 only, a call made in another
// mode stores the class and reads again without restricting the list to it.
void TFrmCAD::EscolheTurma(const controles::ChaveMatricula& turma, const QString& texto)
{
    turma_ = turma;
    EdtTurma->setText(texto);
    Recarrega();
}

// As with the class, the code narrows the list only while the mode is 1.
void TFrmCAD::EscolheAluno(int codAlu, const QString& nome)
{
    aluno_ = codAlu;
    EdtCodAluno->setText(QString::number(codAlu));
    EdtNomAluno->setText(nome);
    Recarrega();
}

// Only a blank field or a whole date reads again; a whole date that does not exist is refused here.
void TFrmCAD::DataDigitada(const QString& texto)
{
    // Static, so the expression is compiled once and not at each keystroke.
    static const QRegularExpression inteira(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    const QString t = texto.trimmed();
    // While "12/0" is being typed the list on screen stays as it is; the read waits for the tenth
    // character.
    if (!t.isEmpty() && !inteira.match(t).hasMatch())
        return;
    // The shape alone is not enough: "31/02/2024" matches the expression, but no such day exists,
    // so it ends in the message and the previous list stays.
    if (!t.isEmpty() && !QDate::fromString(t, kFormatoData).isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return;
    }
    Recarrega();
}

// Brings the label and the class controls in line with the course-line switch before reading,
// because that switch may be the very reason for the call. No row is remembered here, so the list
// comes back on its first one.
void TFrmCAD::Recarrega()
{
    const bool lirvane = CursoLirvane();
    LblData->setText(lirvane ? QStringLiteral("Do início do curso até") : QStringLiteral("Do início do período até"));
    RbtPorTurma->setEnabled(!lirvane);
    BtnTurma->setEnabled(modo_ == 0 && !lirvane);
    Carrega();
}

// Writes to `data` even when it returns false, leaving a null date there. Callers that ignore the
// result, such as filtro(), then carry that null date on.
bool TFrmCAD::dataUtil(QDate& data) const
{
    data = QDate::fromString(EdtData->text().trimmed(), kFormatoData);
    return data.isValid();
}

// Built afresh from the screen for each read, so the list and its report share the same
// conditions. In mode 2 neither the class nor the student is assigned; in the other modes value_or
// assigns a key of zeros or the code 0 when nothing is chosen, which keeps a missing choice apart
// from the general mode.
controles::FiltroCAD TFrmCAD::filtro() const
{
    controles::FiltroCAD f;
    f.Num_Per = PeriodoEfetivo();
    f.Sgl_Uni = App::instance().session().Sgl_Uni;
    dataUtil(f.Dat_Ven);
    // A mode without its choice selects nothing.
    if (modo_ == 0)
        f.turma = turma_.value_or(controles::ChaveMatricula{});
    if (modo_ == 1)
        f.Cod_Alu = aluno_.value_or(0);
    return f;
}

// Each read of the list passes through here. The list is emptied first, so a missing period, an
// invalid date or a failed read leaves an empty grid and not the rows of an earlier filter.
// Display and buttons follow even then, and the instalments come last because they depend on the
// row made current.
void TFrmCAD::Carrega(const std::optional<controles::ChaveMatricula>& voltar)
{
    linhas_.clear();
    QDate data;
    if (!PeriodoEfetivo().isEmpty() && dataUtil(data)) {
        try {
            const ui::WaitCursor espera;
            linhas_ = controles::wwQryMatCAD(App::instance().DtbRADEZE(), filtro());
        } catch (const db::DbError& e) {
            linhas_.clear();
            erros::Mostra(e);
        }
    }
    Mostra();
    HabilitaBotoes();
    // -1 stands for no row. Otherwise row 0 is the fallback: with the remembered enrolment at
    // index 3 the loop changes it to 3, and if it has left the list the value stays 0.
    int linha = linhas_.isEmpty() ? -1 : 0;
    for (int i = 0; voltar && i < linhas_.size(); ++i) {
        const controles::ChaveMatricula& k = linhas_.at(i).chave;
        // The whole key is compared, because the student's code alone could match another
        // enrolment of the same student.
        if (k.Num_Per == voltar->Num_Per && k.Cod_Cur == voltar->Cod_Cur && k.Num_Niv == voltar->Num_Niv &&
            k.Num_Tur == voltar->Num_Tur && k.Cod_Alu == voltar->Cod_Alu) {
            linha = i;
            break;
        }
    }
    {
        // Blocked so that making the row current does not read the instalments by signal as well
        // as by the call below. That call cannot be dropped: the row number may be the same as
        // before while the enrolment behind it has changed.
        const QSignalBlocker b(GrdAlunos);
        if (linha >= 0)
            GrdAlunos->setCurrentCell(linha, 0);
    }
    LinhaAtual(linha);
}

void TFrmCAD::Mostra()
{
    // Changing the number of rows can move the current cell, which would call LinhaAtual with the
    // grid half filled.
    const QSignalBlocker b(GrdAlunos);
    GrdAlunos->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const controles::LinhaCAD& l = linhas_.at(i);
        controles::PreencheLinha(GrdAlunos, i,
                                 {QString::number(l.chave.Cod_Alu), l.Nom_Alu, l.SGL_TUR, l.Resp, l.Tel_Rsd,
                                  l.Tel_RsdRes, l.Rst_Con, dataCurta(l.Dat_Con), l.Nom_Usu});
    }
    GrdAlunos->resizeColumnsToContents();
    LblQtde->setText(QString::number(linhas_.size()));
}

// Depends on whether the list has rows and not on which row is current, so it runs once per load.
// The attendance sheet also needs its service function to be set and is not offered for the course
// line.
void TFrmCAD::HabilitaBotoes()
{
    const bool linhas = !linhas_.isEmpty();
    BtnFCH->setEnabled(linhas && !CursoLirvane() && ServicoFCH::instance().AbreAluno);
    BtnFF->setEnabled(linhas);
    BtnFI->setEnabled(linhas);
    for (QPushButton* p : {PanTrancar, PanCarta, PanCalcular})
        p->setEnabled(linhas);
}

// Runs on a change of the current cell and at the end of each load. A row outside the list, such
// as the -1 of an empty one, and a failed read both leave the instalments grid empty instead of
// showing another student's.
void TFrmCAD::LinhaAtual(int linha)
{
    parcelas_.clear();
    if (linha >= 0 && linha < linhas_.size()) {
        QDate data;
        dataUtil(data);
        try {
            const ui::WaitCursor espera;
            parcelas_ = controles::wwQryFFCAD(App::instance().DtbRADEZE(), linhas_.at(linha).chave, data);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdParcelas->setRowCount(static_cast<int>(parcelas_.size()));
    for (int i = 0; i < parcelas_.size(); ++i)
        controles::PreencheLinha(GrdParcelas, i, {parcelas_.at(i).Parcela, dataCurta(parcelas_.at(i).Dat_Ven)});
    GrdParcelas->resizeColumnsToContents();
    GrdParcelas->horizontalHeader()->setStretchLastSection(true);
}

// Translates the grid's current row into an entry of linhas_, null when there is none. This holds
// while both have the same order; sorting the grid alone would return the wrong student. The
// pointer is good until the next Carrega.
const controles::LinhaCAD* TFrmCAD::atual() const
{
    const int i = GrdAlunos->currentRow();
    return i >= 0 && i < linhas_.size() ? &linhas_.at(i) : nullptr;
}

void TFrmCAD::CelulaClicada(int linha, int coluna)
{
    if (linhas_.isEmpty() || coluna != kColunaResultado || linha < 0 || linha >= linhas_.size())
        return;
    // A copy, because the callback below reloads linhas_ while the key and the text are still in
    // use. The callback captures this local by reference, so it must not be kept beyond the call.
    const controles::LinhaCAD l = linhas_.at(linha);
    controles::RegistraContato(this, App::instance().DtbRADEZE(), l.chave, QStringLiteral("CAD"), l.Rst_Con,
                               [&] { Carrega(l.chave); });
}

// The checks form a chain, so one message appears at a time: in class mode with neither class nor
// date, the class is asked for first. The rows are read again with the current filter by the
// report's own query, not taken from the grid.
std::optional<report::PageModel> TFrmCAD::ModeloImpressao()
{
    QDate data;
    QString falta;
    if (modo_ == 0 && !turma_)
        falta = QStringLiteral("Selecione uma turma.");
    else if (modo_ == 1 && !aluno_)
        falta = QStringLiteral("Selecione um aluno.");
    else if (!dataUtil(data))
        falta = QStringLiteral("Informe a data para comparação.");
    if (!falta.isEmpty()) {
        ui::Prompts::warning(falta);
        return std::nullopt;
    }
    try {
        const ui::WaitCursor espera;
        const QList<controles::LinhaImpCAD> linhas = controles::QryImpCAD(App::instance().DtbRADEZE(), filtro());
        // The last value counts linhas_, the enrolments on the screen, and not `linhas`, the rows
        // just read for the report.
        return TQrImpCAD(linhas, {modo_, CbxPeriodo->currentText().trimmed(), CursoLirvane(), EdtData->text().trimmed(),
                                  static_cast<int>(linhas_.size())});
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

// An empty model needs no message here, as ModeloImpressao has already shown one.
void TFrmCAD::Imprimir()
{
    if (const std::optional<report::PageModel> modelo = ModeloImpressao())
        report::printWithDialog(*modelo, this);
}

void TFrmCAD::ImprimirCarta()
{
    const controles::LinhaCAD* l = atual();
    if (!l)
        return;
    try {
        TFrmImCrtE8A::Imprime(l->chave.Cod_Alu, l->SGL_TUR, CursoLirvane(), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Opens the screen registered as "MitMT" and hands it the period and the student through
// properties found by name. The compiler does not check those names, so they must match what that
// screen reads.
void TFrmCAD::Trancar()
{
    const controles::LinhaCAD* l = atual();
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("MitMT"));
    if (!l || !e || !e->create)
        return;
    QWidget* tela = e->create(nullptr);
    // The screen is created without a parent, so this attribute is what frees it when it is
    // closed.
    tela->setAttribute(Qt::WA_DeleteOnClose);
    // The properties are set before the screen is shown, so that they are already there when it
    // appears.
    tela->setProperty("Periodo", PeriodoEfetivo());
    tela->setProperty("CodAluno", l->chave.Cod_Alu);
    tela->setProperty("NomAluno", l->Nom_Alu);
    mostraAoLado(tela);
    // The key lies inside linhas_, which Carrega empties at once; the conversion to the optional
    // parameter copies it first, so the search for the row still has its values.
    Carrega(l->chave);
}

// Covers the whole period and branch: it passes neither the class nor the student chosen, whatever
// the mode. The typed date is the limit.
void TFrmCAD::CalculaValorDevido()
{
    QDate data;
    if (!dataUtil(data)) {
        ui::Prompts::warning(QStringLiteral("Indique a data de limite."));
        return;
    }
    // Anything but OK stops here, including closing the question.
    if (ui::Prompts::show({ui::Icon::Question, ui::Buttons::OkCancel,
                           QStringLiteral("Esta operação pode levar alguns minutos.\nConfirma a operação?"), {}}) !=
        ui::Answer::Ok)
        return;
    // Declared outside the block so that the wait cursor ends with the block, before the result
    // opens. It can be dereferenced below because a failed calculation has already returned.
    std::optional<controles::MensalidadesDevidas> devidas;
    try {
        const ui::WaitCursor espera;
        devidas = controles::CalculaMensalidadesDevidas(App::instance().DtbRADEZE(), PeriodoEfetivo(), data,
                                                        App::instance().session().Sgl_Uni);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    TFrmMenDev resultado(*devidas, EdtData->text(), this);
    ui::runModal(resultado);
}

// Tests the service function again although the button is disabled without it, because the method
// is public and can be called directly.
void TFrmCAD::AbreFCH()
{
    const controles::LinhaCAD* l = atual();
    if (l && ServicoFCH::instance().AbreAluno)
        ServicoFCH::instance().AbreAluno(this, PeriodoEfetivo(), l->chave.Cod_Alu);
}

// If the service function is not set, the call does nothing. listaFF_ is a member, so the list
// passed lives as long as this screen.
void TFrmCAD::AbreFF()
{
    const controles::LinhaCAD* l = atual();
    ServicoCaixa& caixa = ServicoCaixa::instance();
    if (l && caixa.AbreFichaFinanceira)
        caixa.AbreFichaFinanceira(this, listaFF_, l->chave.Cod_Alu, QString(), PeriodoEfetivo());
}

void TFrmCAD::AbreFI()
{
    const controles::LinhaCAD* l = atual();
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmFI"));
    if (!l || !e || !e->create)
        return;
    // An optional, so that the cursor can be ended by reset() once the screen is built, while the
    // screen itself lives on in the same scope.
    std::optional<ui::WaitCursor> espera(std::in_place);
    // Owned here even though it has a parent: the dialog is destroyed on leaving the method, and a
    // destroyed child removes itself from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> w(e->create(this));
    espera.reset();
    // Something registered under this name that is not a dialog is destroyed without being shown.
    if (auto* d = qobject_cast<QDialog*>(w.get())) {
        d->setProperty("CodAluno", l->chave.Cod_Alu);
        ui::runModal(*d);
    }
}

REGISTER_SCREEN("MitCADAluDev", OpenMode::Child, TFrmCAD)
