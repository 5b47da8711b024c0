/*
 * Shows one class at a time as a grid of students and marks, where marks, absences and closing
 * status are edited, and prints letters, the class report and certificates. Every route to a class
 * ends in CarregaTurmaCDM, which rebuilds the key in turma_ and passes on to AbreTurmaCDM, which
 * recalculates, reads the rows into linhas_ and fills the grid. turma_, linhas_ and turmaMostrada_
 * are the shared state, and turma_.tipo decides which of four grids is in use. Edits go to the
 * database first and the rows are then read again, so the grid is not patched in place.
 */
#include "classes/grades/TFrmOpeCDM.h"

#include "classes/grades/TFrmCDMab.h"
#include "classes/grades/CartasCDM.h"
#include "classes/grades/PeriodoOutro.h"
#include "classes/grades/TFrmPIDadosDiplom.h"
#include "classes/grades/TFrmPIDiplom.h"
#include "classes/grades/TQrImpCDMCurReg.h"
#include "classes/grades/TFrmDigNota.h"
#include "core/data/Datas.h"
#include "core/data/ModelosCertificado.h"
#include "core/data/Periodos.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConTurma.h"
#include "core/kit/TFrmDigFaltas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/AjustesTela.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// One grid column: the key looked up in a cdm::Linha and the heading shown above it.
struct Coluna {
    QString campo;  // upper case; empty for a blank separator column
    // A '~' marks a line break, which PreencheGrade turns into a newline: "Média~Final" takes two
    // lines.
    QString titulo;
};

// Gives the columns in display order for a kind of class. The start and end are shared, AACS and
// LG add the averages block after their own work marks, and DD has a single mark. PreencheGrade
// stores each field name in the header, so columns can be moved here without touching the editing
// code.
QList<Coluna> colunas(cdm::Tipo tipo)
{
    const QList<Coluna> inicio = {{"NUMSEQ", "Nº"}, {"COD_ALU", tipo == cdm::Tipo::Regular ? "Cód" : "Cód."},
                                  {"NOM_ALU", "Nome do Aluno"}};
    const QList<Coluna> fim = {{"FLG_APR", "Aprovado/Reprovado"}, {"FLG_FEC", "Fechamento"}};
    // The two nameless entries become thin separators around the exam marks. NOT_MPE and NOT_FE
    // are the same fields a regular class shows as MPE and FE, only under other headings.
    const QList<Coluna> medias = {{"", ""},
                                  {"NOT_MEDTRA", "Média~dos Trab."},
                                  {"NOT_MPE", "Mid"},
                                  {"NOT_FE", "Final"},
                                  {"", ""},
                                  {"NOT_MEDPRV", "Média~das Provas"},
                                  {"NOT_MF", "Média~Final"}};
    switch (tipo) {
    case cdm::Tipo::AACS:
        return inicio +
               QList<Coluna>{{"NOT_ILP", "ILP"}, {"NOT_ASS", "ASS"}, {"NOT_CLASSPART", "Class~Part."},
                             {"NOT_TERMPAPER", "Term~Paper"}} +
               medias + fim;
    case cdm::Tipo::DD:
        return inicio + QList<Coluna>{{"NOT_DID", "Nota"}} + fim;
    case cdm::Tipo::LG:
        return inicio +
               QList<Coluna>{{"NOT_COMPAR", "Comp. A/R"}, {"NOT_CLASSPART", "Class~Part"}, {"NOT_LGP", "L.G.P"}} +
               medias + fim;
    default:
        return inicio +
               QList<Coluna>{{"NOT_MPE", "MPE"}, {"NOT_NOVMPE", "NMPE"}, {"NOT_MPO", "MPO"}, {"NOT_NOVMPO", "NMPO"},
                             {"NOT_FE", "FE"},   {"NOT_NOVFE", "NFE"},   {"NOT_FO", "FO"},   {"NOT_NOVFO", "NFO"},
                             {"NOT_MF", "Média~Final"}, {"NUM_FAL", "Nº de~Faltas"}} +
               fim;
    }
}

// Turns a database value into cell text. Null gives an empty cell, so a missing mark stays
// distinct from a mark of zero. An FLG_APR other than "A" or "R" also shows as empty.
QString textoDoCampo(const QString& campo, const QVariant& v)
{
    if (v.isNull())
        return {};
    if (campo == "FLG_APR")
        return v.toString() == "A" ? QStringLiteral("Aprovado") : v.toString() == "R" ? QStringLiteral("Reprovado") : QString();
    // The prefix covers all marks, so a new NOT_ column is formatted as a number with no change
    // here.
    if (campo.startsWith("NOT_"))
        return cdm::FormataNota(v.toDouble());
    return v.toString().trimmed();
}

QLineEdit* campoLeitura(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

}  // namespace

TFrmOpeCDM::TFrmOpeCDM(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOpeCDM"));
    // Closing the window deletes the object, so nobody may keep a pointer to it after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CDM - CÁLCULO DE MÉDIA"));
    // Must come first: the lines below use widgets that MontaTela creates.
    MontaTela();
    // Both dialogs are created once, owned by this window and used again for each entry.
    FrmDigNota = new TFrmDigNota(this);
    FrmDigFaltas = new TFrmDigFaltas(this);
    const SessionState& s = App::instance().session();
    // The reminder about absences is hidden when Flg_Fch is "S", the same condition under which
    // EditaCelula refuses to enter them.
    PnInfFalta->setVisible(s.Flg_Fch != "S");
    PreenchePeriodos(s.Num_PerAtu, CbxNumPer, 1, 9, 9);
    periodo_outro::Acrescenta(CbxNumPer);
    {
        const QSignalBlocker b(CbxNumPer);
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(s.Num_PerAtu, 1));
    }
    // No class is chosen yet, so turmaMostrada_ is empty: this runs no query, shows an empty grid
    // and disables the buttons that need a student.
    AbreTurmaCDM(false);
}

// Builds the widgets and connects them; no data is read here. The constructor and the load methods
// rely on every member pointer being set when it returns.
void TFrmOpeCDM::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período :"), this));
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    topo->addWidget(CbxNumPer);
    MskPeriodo = new QLineEdit(this);
    MskPeriodo->setObjectName(QStringLiteral("MskPeriodo"));
    MskPeriodo->setInputMask(QStringLiteral("0/0000"));
    MskPeriodo->hide();
    topo->addWidget(MskPeriodo);
    topo->addWidget(new QLabel(QStringLiteral("Turma :"), this));
    wwDlcTurma = campoLeitura(this, QStringLiteral("wwDlcTurma"));
    topo->addWidget(wwDlcTurma);
    BtnTurma = Botao(this, QStringLiteral("BtnTurma"), QStringLiteral("..."), QStringLiteral("Pesquisar turma"));
    topo->addWidget(BtnTurma);
    topo->addStretch();
    l->addLayout(topo);
    topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Professor :"), this));
    EdtProfessor = campoLeitura(this, QStringLiteral("EdtProfessor"));
    topo->addWidget(EdtProfessor);
    topo->addWidget(new QLabel(QStringLiteral("Horário :"), this));
    EdtHorario = campoLeitura(this, QStringLiteral("EdtHorario"));
    topo->addWidget(EdtHorario);
    topo->addWidget(new QLabel(QStringLiteral("Dias :"), this));
    EdtDias = campoLeitura(this, QStringLiteral("EdtDias"));
    topo->addWidget(EdtDias);
    l->addLayout(topo);

    GrbNormal = MontaGrade(QStringLiteral("GrbNormal"), QStringLiteral("wwDbgNormal"), &wwDbgNormal);
    GrbAACS = MontaGrade(QStringLiteral("GrbAACS"), QStringLiteral("wwDbgAACS"), &wwDbgAACS);
    GrbDD = MontaGrade(QStringLiteral("GrbDD"), QStringLiteral("wwDbgDD"), &wwDbgDD);
    GrbLG = MontaGrade(QStringLiteral("GrbLG"), QStringLiteral("wwDbgLG"), &wwDbgLG);
    // All four groups share the same place in the layout. They start hidden and PreencheGrade
    // shows one at a time.
    for (QGroupBox* g : {GrbNormal, GrbAACS, GrbDD, GrbLG})
        l->addWidget(g, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(new QLabel(QStringLiteral("Fechamento :"), this));
    wwDbcGeral = new QComboBox(this);
    wwDbcGeral->setObjectName(QStringLiteral("wwDbcGeral"));
    wwDbcGeral->addItems({"NMPE", "NMPO", "NFE", "NFO", "CR", QStringLiteral("2ª CH"), "REPR"});
    // The box works as a list of commands, not as a display of the student's status, so it starts
    // with nothing selected and MudaStatus empties it again after each choice.
    wwDbcGeral->setCurrentIndex(-1);
    status->addWidget(wwDbcGeral);
    status->addStretch();
    l->addLayout(status);

    auto* dicas = new QVBoxLayout;
    PnInfFalta = new QLabel(QStringLiteral("CDM não fecha se não for lançado o nº de faltas. Use zero se não houver falta."), this);
    PnInfFalta->setObjectName(QStringLiteral("PnInfFalta"));
    dicas->addWidget(PnInfFalta);
    dicas->addWidget(new QLabel(QStringLiteral("Para incluir/alterar uma nota, dê um duplo-clique ou clique com o botão "
                                               "direito no campo correspondente."),
                                this));
    dicas->addWidget(new QLabel(QStringLiteral("As notas das provas do curso de revisão devem ser lançadas na coluna de "
                                               "nova prova"),
                                this));
    l->addLayout(dicas);

    auto* baixo = new QHBoxLayout;
    GrbEstatistica = new QGroupBox(QStringLiteral("Média dos alunos que fizeram prova"), this);
    GrbEstatistica->setObjectName(QStringLiteral("GrbEstatistica"));
    auto* est = new QGridLayout(GrbEstatistica);
    // Pairs each caption with the address of the member that will hold its field. The order must
    // match nomes below, since both lists are read with the same index.
    const QList<QPair<QString, QLineEdit**>> campos = {
        {"MPE", &EdtMedMPE}, {"MPO", &EdtMedMPO}, {"FE", &EdtMedFE}, {"FO", &EdtMedFO}, {"Média Final", &EdtMedMF},
        {"Nº de MT", &EdtNumMT}, {"Nº de TR para outra unidade", &EdtNumTROU},
        {"Nº de TR para outra turma - mesma filial", &EdtNumTR}};
    const QStringList nomes = {"EdtMedMPE", "EdtMedMPO", "EdtMedFE", "EdtMedFO", "EdtMedMF", "EdtNumMT", "EdtNumTROU", "EdtNumTR"};
    for (int i = 0; i < campos.size(); ++i) {
        *campos.at(i).second = campoLeitura(GrbEstatistica, nomes.at(i));
        // The first five go in rows 0 and 1, caption above field, and the other three in rows 2
        // and 3 starting again at column 0. For i = 6 the caption lands in row 2, column 1, and
        // its field in row 3, column 1.
        est->addWidget(new QLabel(campos.at(i).first, GrbEstatistica), i < 5 ? 0 : 2, i < 5 ? i : i - 5);
        est->addWidget(*campos.at(i).second, i < 5 ? 1 : 3, i < 5 ? i : i - 5);
    }
    l->addWidget(GrbEstatistica);
    PanHE = Botao(this, QStringLiteral("PanHE"), QStringLiteral("HE"), QStringLiteral("Histórico Escolar"));
    PanCDMab = Botao(this, QStringLiteral("PanCDMab"), QStringLiteral("CDM'S EM ABERTO"));
    auto* cartas = new QGroupBox(QStringLiteral("IMPRIMIR CARTA"), this);
    auto* lc = new QHBoxLayout(cartas);
    PanCrtApoio = Botao(cartas, QStringLiteral("PanCrtApoio"), QStringLiteral("CONVITE PARA AULA DE APOIO\nDE MEIO PERÍODO"),
                        QStringLiteral("Imprime carta para o aluno selecionado."));
    PanCrtDependente = Botao(cartas, QStringLiteral("PanCrtDependente"), QStringLiteral("PARA DEPENDENTE DE\nCURSO DE REVISÃO"));
    PanCrtReprovado = Botao(cartas, QStringLiteral("PanCrtReprovado"), QStringLiteral("PARA REPROVADO"));
    for (QPushButton* b : {PanCrtApoio, PanCrtDependente, PanCrtReprovado})
        lc->addWidget(b);
    PanImprimirCDM = Botao(this, QStringLiteral("PanImprimirCDM"), QStringLiteral("IMPRIMIR CDM"));
    PanCertificados = Botao(this, QStringLiteral("PanCertificados"), QStringLiteral("EMITIR CERTIFICADOS"),
                            QStringLiteral("Imprime certificados de promoção e de conclusão"));
    baixo->addWidget(PanHE);
    baixo->addWidget(PanCDMab);
    baixo->addWidget(cartas);
    baixo->addWidget(PanCertificados);
    baixo->addWidget(PanImprimirCDM);
    l->addLayout(baixo);

    PnuCDM = new QMenu(this);
    PnuCDM->setObjectName(QStringLiteral("PnuCDM"));
    MitLancarNota = PnuCDM->addAction(QStringLiteral("LANÇAR NOTA"));
    MitLancarFalta = PnuCDM->addAction(QStringLiteral("LANÇAR FALTA"));
    MitLimparNota = PnuCDM->addAction(QStringLiteral("LIMPAR NOTA"));
    // The items are enabled or disabled just before the menu appears, so they follow the cell that
    // is current at that moment.
    connect(PnuCDM, &QMenu::aboutToShow, this, &TFrmOpeCDM::AtualizaPopup);
    connect(MitLancarNota, &QAction::triggered, this, &TFrmOpeCDM::EditaCelula);
    connect(MitLancarFalta, &QAction::triggered, this, &TFrmOpeCDM::LancaFalta);
    connect(MitLimparNota, &QAction::triggered, this, &TFrmOpeCDM::LimpaNota);

    // activated fires only when the user picks an item, so selecting a period from code does not
    // load a class by itself.
    connect(CbxNumPer, &QComboBox::activated, this, &TFrmOpeCDM::PeriodoEscolhido);
    connect(MskPeriodo, &QLineEdit::textEdited, this, &TFrmOpeCDM::PeriodoDigitado);
    connect(BtnTurma, &QPushButton::clicked, this, &TFrmOpeCDM::PesquisaTurma);
    connect(wwDbcGeral, &QComboBox::textActivated, this, &TFrmOpeCDM::MudaStatus);
    connect(PanHE, &QPushButton::clicked, this, &TFrmOpeCDM::AbreHE);
    connect(PanCDMab, &QPushButton::clicked, this, &TFrmOpeCDM::AbreCDMab);
    // The texts are the codes Carta tests to choose the letter and its conditions.
    const QList<QPair<QPushButton*, QString>> cartasBotoes = {{PanCrtApoio, "14R"}, {PanCrtDependente, "12A"}, {PanCrtReprovado, "13A"}};
    for (const auto& [b, qual] : cartasBotoes) {
        // qual is captured by value because the list is gone by the time the button is clicked.
        // Carta returns nothing when it refuses the letter, having warned where there is something
        // to explain, and then no print dialog opens.
        connect(b, &QPushButton::clicked, this, [this, qual] {
            if (const auto m = Carta(qual))
                report::printWithDialog(*m, this);
        });
    }
    connect(PanCertificados, &QPushButton::clicked, this, &TFrmOpeCDM::EmiteCertificados);
    connect(PanImprimirCDM, &QPushButton::clicked, this, [this] {
        if (const auto m = RelatorioCDM())
            report::printWithDialog(*m, this);
    });
}

// Creates one hidden group with its table. The group is returned for the layout and the table is
// handed back through tabela. Cells are never edited in place: double-click and menu lead to the
// entry dialogs.
QGroupBox* TFrmOpeCDM::MontaGrade(const QString& nome, const QString& grade, QTableWidget** tabela)
{
    auto* g = new QGroupBox(this);
    g->setObjectName(nome);
    auto* l = new QVBoxLayout(g);
    auto* t = new QTableWidget(g);
    t->setObjectName(grade);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    t->verticalHeader()->hide();
    ui::AjustaColunas(*t);
    l->addWidget(t);
    connect(t, &QTableWidget::cellDoubleClicked, this, &TFrmOpeCDM::EditaCelula);
    connect(t, &QTableWidget::customContextMenuRequested, this, [this, t](const QPoint& p) {
        // The clicked cell is made current before the menu opens, because AtualizaPopup and the
        // menu actions work on the current cell and a right click is not sure to have moved it.
        const QModelIndex i = t->indexAt(p);
        if (i.isValid())
            t->setCurrentCell(i.row(), i.column());
        // The position arrives in viewport coordinates, so it is mapped from the viewport and not
        // from the table, whose origin includes the header.
        PnuCDM->popup(t->viewport()->mapToGlobal(p));
    });
    *tabela = t;
    g->hide();
    return g;
}

// The table of the kind of class now in turma_. The answer can change when a class is loaded, so
// call it again after a reload instead of keeping the pointer.
QTableWidget* TFrmOpeCDM::Grade() const
{
    switch (turma_.tipo) {
    case cdm::Tipo::AACS:
        return wwDbgAACS;
    case cdm::Tipo::DD:
        return wwDbgDD;
    case cdm::Tipo::LG:
        return wwDbgLG;
    default:
        return wwDbgNormal;
    }
}

// The combo shows periods in the form ConvertePeriodo gives with 1; this call with 0 goes back to
// the form used in queries and by the search windows.
QString TFrmOpeCDM::PeriodoArmazenado() const { return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0); }

// When Escolhido returns true, nothing is loaded yet and PeriodoDigitado does the load once the
// typed period is accepted. Otherwise the same course, level and class number are looked up in the
// new period.
void TFrmOpeCDM::PeriodoEscolhido(int indice)
{
    if (!periodo_outro::Escolhido(CbxNumPer, MskPeriodo, indice))
        CarregaTurmaCDM();
}

// Runs at each keystroke and does nothing until Digitado accepts the text. Focus then moves to the
// class button, the next step for the user.
void TFrmOpeCDM::PeriodoDigitado()
{
    if (!periodo_outro::Digitado(CbxNumPer, MskPeriodo))
        return;
    CarregaTurmaCDM();
    BtnTurma->setFocus();
}

void TFrmOpeCDM::PesquisaTurma()
{
    TFrmConTurma pesquisa(this);
    pesquisa.Periodo = PeriodoArmazenado();
    pesquisa.TiposCurso = 3;
    pesquisa.TravaTiposCurso = true;
    // Both tests are needed: the window must be accepted and a class actually chosen, or the class
    // on screen stays as it is.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    Carrega(PeriodoArmazenado(), pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur);
}

void TFrmOpeCDM::AbreCDMab()
{
    TFrmCDMab lista(this);
    lista.Periodo = PeriodoArmazenado();
    if (ui::runModal(lista) != QDialog::Accepted || !lista.Selecionou)
        return;
    // The period comes from the list and not from the combo, so Carrega also moves the combo to
    // it.
    Carrega(lista.Periodo, lista.CodCur, lista.NumNiv, lista.NumTur);
}

// Opens a given class. The combo is set first because CarregaTurmaCDM takes the period from it and
// not from an argument.
void TFrmOpeCDM::Carrega(const QString& numPer, int codCur, int numNiv, int numTur)
{
    {
        const QSignalBlocker b(CbxNumPer);
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(numPer, 1));
    }
    turma_.codCur = codCur;
    turma_.numNiv = numNiv;
    turma_.numTur = numTur;
    CarregaTurmaCDM();
}

// Loads the class whose course, level and number are in turma_, for the period in the combo, and
// fills the heading fields. AbreHE also calls it to refresh the class already open.
void TFrmOpeCDM::CarregaTurmaCDM()
{
    db::Connection& c = App::instance().DtbRADEZE();
    // The formula is read with the rows when the class is brought up to date below.
    turma_ = cdm::Turma::Chave(PeriodoArmazenado(), turma_.codCur, turma_.numNiv, turma_.numTur,
                               App::instance().session().Sgl_Uni);
    // The left join keeps a class that has no teacher; an inner join would make it look as if it
    // did not exist.
    db::Query q(c, "SELECT N.Sgl_Niv || '.' || T.Num_Tur, P.Nom_Hor, to_char(T.Hor_Ini, 'HH24:MI'), "
                   "to_char(T.Hor_Fim, 'HH24:MI'), T.Flg_DiaAul FROM TbTurmas T "
                   "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                   "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur "
                   "AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur");
    q.bind("Num_Per", turma_.numPer).bind("Cod_Cur", turma_.codCur).bind("Num_Niv", turma_.numNiv)
        .bind("Num_Tur", turma_.numTur).exec();
    const bool existe = q.first();
    // An empty text also means that no class is open: AbreTurmaCDM then skips the query for
    // students. It is used as the class name on letters, the report and certificates.
    turmaMostrada_ = existe ? q.value(0).asString() : QString();
    wwDlcTurma->setText(turmaMostrada_);
    EdtProfessor->setText(existe ? q.value(1).asString() : QString());
    EdtHorario->setText(existe ? q.value(2).asString() + " - " + q.value(3).asString() : QString());
    EdtDias->setText(existe ? DiasAulaParaTexto(q.value(4).asString()) : QString());
    // A class that was not found is not recalculated, but the call is still needed to empty the
    // grid and disable the buttons.
    AbreTurmaCDM(existe);
}

// Reads the students again and redraws everything that depends on them. With recalcula true, the
// class is first brought up to date in the database; after a single edit VoltaAoAluno passes
// false.
void TFrmOpeCDM::AbreTurmaCDM(bool recalcula)
{
    db::Connection& c = App::instance().DtbRADEZE();
    if (recalcula) {
        try {
            const ui::WaitCursor espera;
            // turma_ is both input and output. This must come before the grid is filled, since the
            // columns and the editable marks depend on the kind and the formula held there. On
            // failure the error is shown and the rows are still read as they stand.
            cdm::Recalcula(c, turma_, &turma_);
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    linhas_.clear();
    if (!turmaMostrada_.isEmpty()) {
        // The running count follows the name order, so students with different names get 1, 2, 3.
        // The coalesce keeps rows with a null Flg_Mat, which a plain comparison with 'PM' would
        // drop.
        db::Query q(c, "SELECT count(*) OVER (ORDER BY A.Nom_Alu) AS NumSeq, A.Nom_Alu, M.* FROM TbMatricula M "
                       "JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu WHERE M.Sgl_Uni = :Sgl_Uni AND M.Num_Per = :Num_Per "
                       "AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur AND M.Via_HE = 'N' "
                       "AND coalesce(M.Flg_Mat, '') <> 'PM' ORDER BY A.Nom_Alu, M.Cod_Alu");
        q.bind("Sgl_Uni", turma_.sglUni).bind("Num_Per", turma_.numPer).bind("Cod_Cur", turma_.codCur)
            .bind("Num_Niv", turma_.numNiv).bind("Num_Tur", turma_.numTur).exec();
        while (q.next()) {
            cdm::Linha l;
            const QSqlRecord r = q.record();
            // Keys are stored in upper case whatever case the driver returns, because all lookups
            // here use names such as "NOT_MF".
            for (int i = 0; i < r.count(); ++i)
                l.insert(r.fieldName(i).toUpper(), r.value(i));
            linhas_ << l;
        }
    }
    PreencheGrade();
    const bool temLinhas = !linhas_.isEmpty();
    for (QWidget* w : {static_cast<QWidget*>(PanHE), static_cast<QWidget*>(wwDbcGeral), static_cast<QWidget*>(PanCrtApoio),
                       static_cast<QWidget*>(PanCrtDependente), static_cast<QWidget*>(PanCrtReprovado), static_cast<QWidget*>(PanCertificados)})
        w->setEnabled(temLinhas);
    // Only the regular grid has all four exams and their new marks, so other kinds get empty
    // statistics.
    if (turma_.tipo == cdm::Tipo::Regular && temLinhas)
        EstatisticaTurma();
    else
        LimpaEstatistica();
}

// Draws linhas_ in the grid for the kind of class and shows only that one. Row r of the grid is
// element r of linhas_, which CelulaAtual relies on, so the grid must not be sorted by itself.
void TFrmOpeCDM::PreencheGrade()
{
    for (QGroupBox* g : {GrbNormal, GrbAACS, GrbDD, GrbLG})
        g->hide();
    QTableWidget* t = Grade();
    const QList<Coluna> cols = colunas(turma_.tipo);
    // Also drops the headers and the current cell, so a caller that wants to keep the user's
    // position must note it beforehand, as Grava and MudaStatus do.
    t->clear();
    t->setColumnCount(cols.size());
    t->setRowCount(linhas_.size());
    // The spacers (Vazio1, Vazio2) are one pixel wide; the other columns fit their titles and contents.
    t->horizontalHeader()->setMinimumSectionSize(1);
    for (int c = 0; c < cols.size(); ++c) {
        auto* h = new QTableWidgetItem(QString(cols.at(c).titulo).replace('~', '\n'));
        // The link from a column back to its database field: CelulaAtual reads it here, so the
        // visible title can change freely.
        h->setData(Qt::UserRole, cols.at(c).campo);
        t->setHorizontalHeaderItem(c, h);
        const bool espaco = cols.at(c).campo.isEmpty();
        t->horizontalHeader()->setSectionResizeMode(c, espaco ? QHeaderView::Fixed : QHeaderView::Interactive);
        if (espaco)
            t->setColumnWidth(c, 1);
    }
    for (int r = 0; r < linhas_.size(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            const QString& campo = cols.at(c).campo;
            auto* i = new QTableWidgetItem(campo.isEmpty() ? QString() : textoDoCampo(campo, linhas_.at(r).value(campo)));
            if (campo == "FLG_APR" && linhas_.at(r).value(campo).toString() == "R")
                i->setForeground(Qt::red);
            if (campo != "NOM_ALU")
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, i);
        }
    }
    t->parentWidget()->show();
}

// Row of a student in linhas_, and so in the grid, or -1 when the student is no longer in the
// class.
int TFrmOpeCDM::LinhaDoAluno(int codAlu) const
{
    for (int r = 0; r < linhas_.size(); ++r)
        if (linhas_.at(r).value("COD_ALU").toInt() == codAlu)
            return r;
    return -1;
}

// Averages each exam over the students who took it, then the final mark, and counts closings and
// transfers. An average with nobody to count is left blank, which also avoids dividing by zero.
void TFrmOpeCDM::EstatisticaTurma()
{
    const QList<QPair<QString, QLineEdit*>> provas = {
        {"MPE", EdtMedMPE}, {"MPO", EdtMedMPO}, {"FE", EdtMedFE}, {"FO", EdtMedFO}};
    for (const auto& [prova, campo] : provas) {
        double soma = 0;
        int n = 0;
        for (const cdm::Linha& l : linhas_) {
            const QVariant primeira = l.value("NOT_" + prova);
            if (primeira.isNull())
                continue;
            // The better of the first and the new mark counts, and a null new mark reads as 0.
            // With 50 then 80 for one student and 70 alone for another, the average is (80 + 70) /
            // 2 = 75. A student without the first mark is left out.
            soma += std::max(primeira.toDouble(), l.value("NOT_NOV" + prova).toDouble());
            ++n;
        }
        campo->setText(n ? cdm::FormataNota(soma / n) : QString());
    }
    double soma = 0;
    int n = 0, mt = 0, trou = 0;
    for (const cdm::Linha& l : linhas_) {
        if (!l.value("NOT_MF").isNull()) {
            soma += l.value("NOT_MF").toDouble();
            ++n;
        }
        const QString s = l.value("FLG_FEC").toString().trimmed();
        // Each comparison adds 1 when true and 0 when false.
        mt += s == "MT";
        trou += s == "TROU";
    }
    EdtMedMF->setText(n ? cdm::FormataNota(soma / n) : QString());
    EdtNumMT->setText(QString::number(mt));
    EdtNumTROU->setText(QString::number(trou));
    // These transfers come from TbFTT, counted by the class of origin, and not from the rows on
    // screen.
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT count(Cod_Alu) FROM TbFTT WHERE Num_Per = :Num_Per AND Cod_CurOri = :Cod_Cur "
                "AND Num_NivOri = :Num_Niv AND Num_TurOri = :Num_Tur");
    q.bind("Num_Per", turma_.numPer).bind("Cod_Cur", turma_.codCur).bind("Num_Niv", turma_.numNiv)
        .bind("Num_Tur", turma_.numTur).exec();
    EdtNumTR->setText(QString::number(q.first() ? q.value(0).asInt() : 0));
}

void TFrmOpeCDM::LimpaEstatistica()
{
    for (QLineEdit* e : {EdtMedMPE, EdtMedMPO, EdtMedFE, EdtMedFO, EdtMedMF, EdtNumMT, EdtNumTROU, EdtNumTR})
        e->clear();
}

// Gives the field and row under the cursor. On false both outputs are left untouched, so callers
// can test for an empty linha. On a separator column it returns true with an empty campo.
bool TFrmOpeCDM::CelulaAtual(QString* campo, cdm::Linha* linha) const
{
    const QTableWidget* t = Grade();
    const int r = t->currentRow(), c = t->currentColumn();
    if (r < 0 || r >= linhas_.size() || c < 0)
        return false;
    *campo = t->horizontalHeaderItem(c)->data(Qt::UserRole).toString();
    *linha = linhas_.at(r);
    return true;
}

// Tells whether the field is an exam mark that may be typed for this class. Except for DD, the
// exam must also be part of the class formula, so a column can be visible and still not editable.
bool TFrmOpeCDM::ColunaDeProva(const QString& campo) const
{
    static const QStringList regular = {"NOT_MPE", "NOT_MPO", "NOT_FE", "NOT_FO",
                                        "NOT_NOVMPE", "NOT_NOVMPO", "NOT_NOVFE", "NOT_NOVFO"};
    switch (turma_.tipo) {
    case cdm::Tipo::Regular:
        return regular.contains(campo) && turma_.ProvaNaFormula(campo);
    case cdm::Tipo::DD:
        return campo == "NOT_DID";
    default:
        return (campo == "NOT_MPE" || campo == "NOT_FE") && turma_.ProvaNaFormula(campo);
    }
}

// Tells whether the field is a work mark, typed as a single total. Only AACS and LG have these;
// for the other kinds it is always false.
bool TFrmOpeCDM::ColunaDeTrabalho(const QString& campo) const
{
    if (turma_.tipo == cdm::Tipo::AACS)
        return QStringList{"NOT_ILP", "NOT_ASS", "NOT_CLASSPART", "NOT_TERMPAPER"}.contains(campo);
    if (turma_.tipo == cdm::Tipo::LG)
        return QStringList{"NOT_COMPAR", "NOT_LGP", "NOT_CLASSPART"}.contains(campo);
    return false;
}

// Serves double-click and the menu alike, so it repeats the status check itself and leaves quietly
// when the cell cannot be edited.
void TFrmOpeCDM::EditaCelula()
{
    QString campo;
    cdm::Linha l;
    if (!CelulaAtual(&campo, &l) || !cdm::PodeAlterarNota(l.value("FLG_FEC").toString()))
        return;
    const int codAlu = l.value("COD_ALU").toInt();
    // Absences have their own dialog and exist only in regular classes. The return stands outside
    // the inner test, so that with Flg_Fch "S" the column is simply ignored.
    if (campo == "NUM_FAL" && turma_.tipo == cdm::Tipo::Regular) {
        if (App::instance().session().Flg_Fch != "S")
            Grava(campo, codAlu, FrmDigFaltas->DigitaFaltas(codAlu, l.value(campo).toInt(), l.value(campo).isNull()));
        return;
    }
    if (!ColunaDeProva(campo) && !ColunaDeTrabalho(campo))
        return;
    const QTableWidget* t = Grade();
    const QString titulo = turma_.tipo == cdm::Tipo::DD ? QString() : t->horizontalHeaderItem(t->currentColumn())->text();
    const QVariant v = l.value(campo);
    // The title goes back to its '~' form, such as "Term~Paper", and work marks use mode 1, exams
    // mode 0. The results -1 (clear) and -2 (cancelled) are passed on to Grava as they are.
    Grava(campo, codAlu, FrmDigNota->DigitaNota(QString(titulo).replace('\n', '~'), codAlu, ColunaDeTrabalho(campo) ? 1 : 0,
                                                v.isNull(), v.toDouble()));
}

// EditaCelula picks the absence dialog from the current column, so nothing else is needed here.
void TFrmOpeCDM::LancaFalta() { EditaCelula(); }

// Clears by writing -1, the same value DigitaNota returns for it. Whether the mark may be cleared
// is decided earlier, when AtualizaPopup enables the menu item, so another caller would have to
// make that test.
void TFrmOpeCDM::LimpaNota()
{
    QString campo;
    cdm::Linha l;
    if (!CelulaAtual(&campo, &l) || !ui::Prompts::confirm(QStringLiteral("Limpa campo de nota?")))
        return;
    Grava(campo, l.value("COD_ALU").toInt(), -1);
}

// Writes one value and refreshes. When GravaNotaDigitada returns false the grid is left alone;
// after an error it is read again, so it shows what the database really holds.
void TFrmOpeCDM::Grava(const QString& campo, int codAlu, double valor)
{
    // Noted before the refresh, which loses the current cell.
    const int coluna = Grade()->currentColumn();
    try {
        if (!cdm::GravaNotaDigitada(App::instance().DtbRADEZE(), turma_, codAlu, campo, valor))
            return;
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    VoltaAoAluno(codAlu, coluna);
}

// Finds the student by code and not by the old row number, since rows may have shifted in the new
// reading. If the student is gone, no cell is selected.
void TFrmOpeCDM::VoltaAoAluno(int codAlu, int coluna)
{
    AbreTurmaCDM(false);
    const int r = LinhaDoAluno(codAlu);
    if (r >= 0)
        Grade()->setCurrentCell(r, coluna);
}

// Applies the chosen closing status to the current student, unless the present status is final.
void TFrmOpeCDM::MudaStatus(const QString& item)
{
    QString campo;
    cdm::Linha l;
    wwDbcGeral->setCurrentIndex(-1);
    if (!CelulaAtual(&campo, &l))
        return;
    const QString atual = l.value("FLG_FEC").toString().trimmed();
    if (cdm::StatusFinal(atual)) {
        ui::Prompts::error(QStringLiteral("Alteração não permitida para status %1.").arg(atual));
        return;
    }
    const int codAlu = l.value("COD_ALU").toInt();
    const int coluna = Grade()->currentColumn();
    try {
        // The list shows "2ª CH" but the value stored is "2a.CH"; the other items are stored as
        // shown.
        cdm::GravaNota(App::instance().DtbRADEZE(), turma_, codAlu, "Flg_Fec",
                       item == QStringLiteral("2ª CH") ? QStringLiteral("2a.CH") : item);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    VoltaAoAluno(codAlu, coluna);
}

// Enables only what the current cell allows. Everything is switched off first, so with no current
// cell the menu opens with all items disabled.
void TFrmOpeCDM::AtualizaPopup()
{
    QString campo;
    cdm::Linha l;
    for (QAction* a : {MitLancarNota, MitLancarFalta, MitLimparNota})
        a->setEnabled(false);
    if (!CelulaAtual(&campo, &l))
        return;
    const QString status = l.value("FLG_FEC").toString().trimmed();
    const bool pode = cdm::PodeAlterarNota(status);
    const bool editavel = ColunaDeProva(campo) || ColunaDeTrabalho(campo);
    // A status with N in front waits for one new exam, and only that mark can be entered. "NMPE"
    // gives "MPE", so the cell must be NOT_NOVMPE in a regular class; other kinds have no column
    // for new marks and use NOT_MPE itself.
    if (status.startsWith('N')) {
        const QString exame = status.mid(1);
        const QString daRetomada = turma_.tipo == cdm::Tipo::Regular ? "NOT_NOV" + exame : "NOT_" + exame;
        MitLancarNota->setEnabled(pode && campo == daRetomada);
    } else {
        MitLancarNota->setEnabled(pode && editavel);
    }
    // The menu offers this only where a number is already entered; a double-click goes straight to
    // EditaCelula, which also takes an empty cell.
    MitLancarFalta->setEnabled(turma_.tipo == cdm::Tipo::Regular && pode && campo == "NUM_FAL" &&
                               App::instance().session().Flg_Fch != "S" && !l.value("NUM_FAL").isNull());
    // Clearing has a looser rule than entering: any editable mark, as long as the status is not
    // final.
    MitLimparNota->setEnabled(editavel && !cdm::StatusFinal(status));
}

// Opens the school record of the current student, or of the first one when no cell is current. The
// screen is found by name in the registry, and nothing happens if it is not registered or the
// class is empty.
void TFrmOpeCDM::AbreHE()
{
    QString campo;
    cdm::Linha l;
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmHE"));
    if (!CelulaAtual(&campo, &l) && Grade()->rowCount() > 0) {
        Grade()->setCurrentCell(0, 0);
        CelulaAtual(&campo, &l);
    }
    if (!e || !e->create || l.isEmpty())
        return;
    std::unique_ptr<QWidget> he(e->create(this));
    // The student is passed as properties because only a QWidget is known here; they must be set
    // before the window runs.
    he->setProperty("CodAluno", l.value("COD_ALU").toString());
    he->setProperty("NomAluno", l.value("NOM_ALU").toString());
    if (auto* d = qobject_cast<QDialog*>(he.get()))
        ui::runModal(*d);
    he.reset();
    // Marks may have changed in the other window, so the class is recalculated and read again.
    CarregaTurmaCDM();
}

// Builds a letter for the current student, or for the first one when no cell is current. An empty
// result means the letter does not apply.
std::optional<report::PageModel> TFrmOpeCDM::Carta(const QString& qual)
{
    QString campo;
    cdm::Linha l;
    if (!CelulaAtual(&campo, &l) && Grade()->rowCount() > 0) {
        Grade()->setCurrentCell(0, 0);
        CelulaAtual(&campo, &l);
    }
    if (l.isEmpty())
        return std::nullopt;
    if (turma_.tipo != cdm::Tipo::Regular) {
        ui::Prompts::warning(QStringLiteral("Esta carta não é impressa para esta turma."));
        return std::nullopt;
    }
    DadosCarta d;
    d.codAlu = l.value("COD_ALU").toInt();
    d.turma = turmaMostrada_;
    // A null mark is passed as an empty Nota and not as zero, so an exam not taken stays distinct
    // from one failed with 0. The order MPE, MPO, FE, FO is the order of d.provas.
    for (const QString exame : {"MPE", "MPO", "FE", "FO"})
        d.provas << cdm::NotaEfetiva(l.value("NOT_" + exame).isNull() ? cdm::Nota() : cdm::Nota(l.value("NOT_" + exame).toDouble()),
                                     l.value("NOT_NOV" + exame).isNull() ? cdm::Nota()
                                                                         : cdm::Nota(l.value("NOT_NOV" + exame).toDouble()));
    if (!l.value("NUM_FAL").isNull())
        d.faltas = l.value("NUM_FAL").toInt();
    if (qual == "14R") {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Flg_Res FROM TbAlunos WHERE Cod_Alu = :Cod_Alu");
        q.bind("Cod_Alu", d.codAlu).exec();
        // Refused when Flg_Res is "A" or when the student's record is not found.
        if (!q.first() || q.value(0).asString().trimmed() == "A") {
            ui::Prompts::warning(QStringLiteral("Esta carta só é impressa quando há responsável pelo aluno."));
            return std::nullopt;
        }
        return TFrmImCrt14R::Gera(d);
    }
    if (qual == "13A") {
        if (l.value("FLG_APR").toString() != "R") {
            ui::Prompts::warning(QStringLiteral("Aluno deve estar REPROVADO para imprimir esta carta."));
            return std::nullopt;
        }
        return TFrmImCrt13A::Gera(d);
    }
    // Any code other than "14R" and "13A" arrives here, with no condition beyond the regular
    // class.
    return TFrmImCrt12A::Gera(d);
}

std::optional<report::PageModel> TFrmOpeCDM::RelatorioCDM()
{
    if (turma_.tipo != cdm::Tipo::Regular) {
        ui::Prompts::warning(QStringLiteral("Opção não disponível para cursos do Tessivan."));
        return std::nullopt;
    }
    // Uses the rows already in memory, so the report matches what is on the screen.
    return TQrImpCDMCurReg::Gera(CbxNumPer->currentText().trimmed(), turmaMostrada_, linhas_);
}

// Issues certificates for the current student or for all approved ones and returns the files
// written. The list is empty when the user cancels, nobody is approved or no file could be
// produced.
QStringList TFrmOpeCDM::EmiteCertificados()
{
    QString campo;
    cdm::Linha atual;
    if (!CelulaAtual(&campo, &atual) && Grade()->rowCount() > 0) {
        Grade()->setCurrentCell(0, 0);
        CelulaAtual(&campo, &atual);
    }
    if (atual.isEmpty())
        return {};
    std::optional<certificado::Registro> registro;
    try {
        // Two cases are told apart: a database error while reading, and a reading that finds no
        // certificate for the level.
        registro = certificado::LeRegistro(App::instance().DtbRADEZE(), turma_.codCur, turma_.numNiv);
    } catch (const db::DbError&) {
        ui::Prompts::warning(QStringLiteral("Não há um certificado cadastrado para o nível desta turma."));
        return {};
    }
    if (!registro) {
        ui::Prompts::warning(QStringLiteral("Não foi cadastrado um certificado para o nível desta turma."));
        return {};
    }
    TFrmPIDiplom selecao(atual.value("NOM_ALU").toString().trimmed(), registro->arquivos, this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return {};
    const certificado::Tipo tipo = selecao.TipoEscolhido();
    // The kind chosen is used as an index, so the order of certificado::Tipo must follow the order
    // of the file names in arquivos.
    const QString nome = registro->arquivos.at(int(tipo));
    QList<cdm::Linha> alunos;
    if (selecao.Todos()) {
        for (const cdm::Linha& l : linhas_)
            if (l.value("FLG_APR").toString() == "A")
                alunos << l;
        if (alunos.isEmpty())
            ui::Prompts::warning(QStringLiteral("Não há alunos aprovados nesta turma."));
    } else if (atual.value("FLG_APR").toString() != "A") {
        ui::Prompts::warning(QStringLiteral("Aluno não está aprovado."));
    } else {
        alunos << atual;
    }
    QStringList arquivos;
    // Kept outside the loop so that the dates confirmed for one student are offered again for the
    // next ones.
    QString conclusao, exames;
    for (const cdm::Linha& l : alunos) {
        const QString modelo = ModelosCertificado::Caminho(nome);
        if (modelo.isEmpty()) {
            ui::Prompts::warning(certificado::ModeloAusente(nome));
            continue;
        }
        // An empty name means that this student was cancelled or failed; the loop goes on with the
        // others.
        const QString arquivo = GeraCertificado(l, modelo, registro->dscCur, tipo, &conclusao, &exames);
        if (!arquivo.isEmpty())
            arquivos << arquivo;
    }
    if (!arquivos.isEmpty())
        ui::Prompts::information(certificado::Gravados(arquivos));
    return arquivos;
}

// Prepares, shows for review and writes one certificate, returning its file or an empty text on
// cancel or error. Errors are caught here so that one student does not stop the rest of the batch.
QString TFrmOpeCDM::GeraCertificado(const cdm::Linha& linha, const QString& modelo, const QString& dscCur,
                                    certificado::Tipo tipo, QString* conclusao, QString* exames)
{
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        certificado::Valores v = certificado::Prepara(c, turma_, linha, dscCur);
        // On the first certificate conclusao is empty and the prepared dates stand. Later ones
        // start from the dates last accepted, still open to change in the review.
        if (!conclusao->isEmpty()) {
            v.mesAnoConclusao = *conclusao;
            v.mesAnoExames = *exames;
        }
        // The average is kept only when the template has a place for it. The next line likewise
        // tells the dialog whether the template uses the state.
        if (!certificado::ModeloContem(modelo, QStringLiteral("[média]")))
            v.mediaTodos.clear();
        TFrmPIDadosDiplom revisao(v, certificado::ModeloContem(modelo, QStringLiteral("[estado]")), this);
        if (ui::runModal(revisao) != QDialog::Accepted)
            return {};
        // The reviewed values replace v as a whole, so anything added to v must come after this
        // line, as the next call does.
        v = revisao.Valores();
        *conclusao = v.mesAnoConclusao;
        *exames = v.mesAnoExames;
        // Both ends are included: courses 22, 23 and 24.
        if (turma_.codCur >= 22 && turma_.codCur <= 24)
            certificado::PreencheFinaisQV(c, linha.value("COD_ALU").toInt(), v);
        return certificado::Emite(modelo, v, turmaMostrada_, tipo);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return {};
    }
}

REGISTER_SCREEN("MitOpeCDM", OpenMode::Child, TFrmOpeCDM)
