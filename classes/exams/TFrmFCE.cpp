/*
 * Shows and edits the exam control sheet of one class: its students, the lessons of the selected
 * student and the four exam conditions. The class key (numPer_, codCur_, numNiv_, numTur_) and
 * codAlu_ are the state that the queries bind, so they must be set before anything is loaded.
 * CarregaTurma sets the key and fills the header, AbreAlunosFCE lists the students, and
 * MostraAluno takes the current row and reloads conditions and lessons. Edits go straight to the
 * database, and a changed condition or concept then runs the same loading path again. modo_
 * decides whether written exercises carry a mark, a concept or just a delivered flag.
 */
#include "classes/exams/TFrmFCE.h"

#include "classes/exams/RelatoriosExames.h"
#include "classes/grades/MotorCDM.h"
#include "classes/grades/PeriodoOutro.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoFCE.h"
#include "core/kit/GradeEditavel.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/AjustesTela.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Concepts offered in the combo and also accepted by GravaLicao when typed in a lesson, so both
// follow this one list.
const QStringList kConceitos = {"A", "B", "C", "D", "E", "-"};

// Anything other than "A" or "S", an empty flag included, reads as "Não". The first letters of
// these texts are the stored codes, and MudaCondicao relies on that when it saves with left(1).
QString textoCondicao(const QString& c)
{
    if (c == "A")
        return QStringLiteral("Autorizado");
    return c == "S" ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QLineEdit* campoLeitura(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

QComboBox* lista(QWidget* pai, const QString& nome)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    return c;
}

// Binds the four parameters that identify a class and hands back the same query, so callers can
// chain further binds and exec. The SQL must name them exactly Num_Per, Cod_Cur, Num_Niv and
// Num_Tur.
db::Query& chaveTurma(db::Query& q, const QString& numPer, int codCur, int numNiv, int numTur)
{
    return q.bind("Num_Per", numPer).bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).bind("Num_Tur", numTur);
}

}  // namespace

// The order matters: modo_ and direitoCondicao_ are read from the session first because the lists
// and the grids depend on them, and MontaTela must create the widgets before they are filled. No
// class is chosen yet, so the last call leaves an empty student list and the groups disabled.
TFrmFCE::TFrmFCE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFCE"));
    // Closing the form deletes it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FCE - FICHA DE CONTROLE PARA EXAMES"));
    const SessionState& s = App::instance().session();
    modo_ = s.Flg_ExeEsc.trimmed();
    direitoCondicao_ = TemAcesso(QStringLiteral("GrbCondExam"), s.Cod_Grp);
    MontaTela();
    MontaListasCondicao();
    PreenchePeriodos(s.Num_PerAtu, CbxNumPer, 1, 9, 9);
    periodo_outro::Acrescenta(CbxNumPer);
    const QSignalBlocker b(CbxNumPer);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(s.Num_PerAtu, 1));
    AbreAlunosFCE();
}

// Opens the form already on a class when the whole key is given. A blank period or a zero in any
// of the other three parts counts as no class, and the form comes up empty.
TFrmFCE* TFrmFCE::CreateTurma(QWidget* owner, const QString& numPer, int codCur, int numNiv, int numTur)
{
    auto* f = new TFrmFCE(owner);
    if (!numPer.trimmed().isEmpty() && codCur && numNiv && numTur)
        f->CarregaTurma(numPer, codCur, numNiv, numTur);
    return f;
}

void TFrmFCE::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    CbxNumPer = lista(this, QStringLiteral("CbxNumPer"));
    MskPeriodo = new QLineEdit(this);
    MskPeriodo->setObjectName(QStringLiteral("MskPeriodo"));
    MskPeriodo->setInputMask(QStringLiteral("0/0000"));
    // Stays hidden at the start; the period normally comes from the combo, and periodo_outro works
    // with this field when the period is typed instead.
    MskPeriodo->hide();
    wwDlcTurma = campoLeitura(this, QStringLiteral("wwDlcTurma"));
    BtnTurma = new QPushButton(QStringLiteral("..."), this);
    BtnTurma->setObjectName(QStringLiteral("BtnTurma"));
    EdtProfessor = campoLeitura(this, QStringLiteral("EdtProfessor"));
    EdtHorario = campoLeitura(this, QStringLiteral("EdtHorario"));
    EdtDias = campoLeitura(this, QStringLiteral("EdtDias"));
    EdtSala = campoLeitura(this, QStringLiteral("EdtSala"));
    const QList<QPair<QString, QWidget*>> cabecalho = {
        {"Período :", CbxNumPer}, {"", MskPeriodo}, {"Turma :", wwDlcTurma}, {"", BtnTurma},
        {"Professor :", EdtProfessor}, {"Horário :", EdtHorario}, {"Dias :", EdtDias}, {"Sala :", EdtSala}};
    // Each pair takes two grid columns, caption then field: the third pair, Turma, goes to columns
    // 4 and 5. Fields without a caption still get an empty label to keep that count. The date row
    // below uses the same columns.
    for (int i = 0; i < cabecalho.size(); ++i) {
        topo->addWidget(new QLabel(cabecalho.at(i).first, this), 0, 2 * i);
        topo->addWidget(cabecalho.at(i).second, 0, 2 * i + 1);
    }
    EdtDatMPE = campoLeitura(this, QStringLiteral("EdtDatMPE"));
    EdtDatMPO = campoLeitura(this, QStringLiteral("EdtDatMPO"));
    EdtDatFE = campoLeitura(this, QStringLiteral("EdtDatFE"));
    EdtDatFO = campoLeitura(this, QStringLiteral("EdtDatFO"));
    const QList<QPair<QString, QLineEdit*>> datas = {{"Meio Período Escrita", EdtDatMPE}, {"Meio Período Oral", EdtDatMPO},
                                                     {"Final Escrita", EdtDatFE}, {"Final Oral", EdtDatFO}};
    for (int i = 0; i < datas.size(); ++i) {
        topo->addWidget(new QLabel(datas.at(i).first, this), 1, 2 * i);
        topo->addWidget(datas.at(i).second, 1, 2 * i + 1);
    }
    l->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* alunos = new QVBoxLayout;
    wwDbgAlunos = new QTableWidget(0, 5, this);
    wwDbgAlunos->setObjectName(QStringLiteral("wwDbgAlunos"));
    wwDbgAlunos->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Cód."), QStringLiteral("Nome do Aluno"),
                                            QStringLiteral("Nota Média das Lições"), QStringLiteral("Conceito das Lições")});
    wwDbgAlunos->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgAlunos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The student grid is only for choosing; averages and concepts change through the lesson grids
    // and the combo below it.
    wwDbgAlunos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgAlunos->verticalHeader()->hide();
    ui::AjustaColunas(*wwDbgAlunos);
    alunos->addWidget(wwDbgAlunos);
    auto* conceito = new QHBoxLayout;
    conceito->addWidget(new QLabel(QStringLiteral("Conceito das Lições :"), this));
    wwDbcCoeLic = lista(this, QStringLiteral("wwDbcCoeLic"));
    wwDbcCoeLic->addItems(kConceitos);
    conceito->addWidget(wwDbcCoeLic);
    conceito->addStretch();
    alunos->addLayout(conceito);
    meio->addLayout(alunos, 3);

    auto* licoes = new QVBoxLayout;
    GrbExercicios = new QGroupBox(QStringLiteral("Exercícios Escritos"), this);
    GrbExercicios->setObjectName(QStringLiteral("GrbExercicios"));
    wwDbgExercicios = new GradeEditavel(GrbExercicios);
    wwDbgExercicios->setObjectName(QStringLiteral("wwDbgExercicios"));
    (new QVBoxLayout(GrbExercicios))->addWidget(wwDbgExercicios);
    GrbAudicao = new QGroupBox(QStringLiteral("Prática de Compreensão Auditiva"), this);
    GrbAudicao->setObjectName(QStringLiteral("GrbAudicao"));
    wwDbgAudicao = new GradeEditavel(GrbAudicao);
    wwDbgAudicao->setObjectName(QStringLiteral("wwDbgAudicao"));
    (new QVBoxLayout(GrbAudicao))->addWidget(wwDbgAudicao);
    licoes->addWidget(GrbExercicios);
    licoes->addWidget(GrbAudicao);
    licoes->addWidget(new QLabel(QStringLiteral("Seta para baixo inclui, sair da linha grava, Ctrl+Del exclui, Esc cancela."), this));
    meio->addLayout(licoes, 2);
    l->addLayout(meio, 1);

    GrbCondicao = new QGroupBox(QStringLiteral("Condição de Exame"), this);
    GrbCondicao->setObjectName(QStringLiteral("GrbCondicao"));
    auto* cond = new QGridLayout(GrbCondicao);
    CbxExeMP = lista(GrbCondicao, QStringLiteral("CbxExeMP"));
    CbxExeF = lista(GrbCondicao, QStringLiteral("CbxExeF"));
    CbxPlnMP = lista(GrbCondicao, QStringLiteral("CbxPlnMP"));
    CbxPlnF = lista(GrbCondicao, QStringLiteral("CbxPlnF"));
    EdtPlnMP = campoLeitura(GrbCondicao, QStringLiteral("EdtPlnMP"));
    EdtPlnF = campoLeitura(GrbCondicao, QStringLiteral("EdtPlnF"));
    cond->addWidget(new QLabel(QStringLiteral("Meio Período"), GrbCondicao), 0, 1);
    cond->addWidget(new QLabel(QStringLiteral("Final"), GrbCondicao), 0, 2);
    cond->addWidget(new QLabel(QStringLiteral("Exercícios"), GrbCondicao), 1, 0);
    cond->addWidget(CbxExeMP, 1, 1);
    cond->addWidget(CbxExeF, 1, 2);
    cond->addWidget(new QLabel(QStringLiteral("Plena"), GrbCondicao), 2, 0);
    cond->addWidget(CbxPlnMP, 2, 1);
    cond->addWidget(CbxPlnF, 2, 2);
    cond->addWidget(EdtPlnMP, 3, 1);
    cond->addWidget(EdtPlnF, 3, 2);
    l->addWidget(GrbCondicao);
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprimir a Ficha de Controle para Exames"));
    l->addWidget(BtnImprimir, 0, Qt::AlignRight);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { report::printWithDialog(Relatorio(), this); });
    l->addWidget(new QLabel(QStringLiteral("Dica: Para que o sistema possa avaliar a condição plena, é necessário preencher "
                                           "o Cadastro de Condição Prova-Pagto."),
                            this));

    // The combos are connected through activated and textActivated, which Qt emits only when the
    // user picks an item. Selections made by code, as in MostraAluno, therefore do not write back
    // to the database.
    connect(CbxNumPer, &QComboBox::activated, this, &TFrmFCE::PeriodoEscolhido);
    // While the period is being typed, the class is reloaded only once Digitado returns true.
    connect(MskPeriodo, &QLineEdit::textEdited, this, [this] {
        if (periodo_outro::Digitado(CbxNumPer, MskPeriodo))
            CarregaTurma(PeriodoArmazenado(), codCur_, numNiv_, numTur_);
    });
    connect(BtnTurma, &QPushButton::clicked, this, &TFrmFCE::PesquisaTurma);
    // A row of -1 means that no cell is current, and there is no student to show.
    connect(wwDbgAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha >= 0)
            MostraAluno();
    });
    connect(wwDbcCoeLic, &QComboBox::textActivated, this, &TFrmFCE::MudaConceitoLicoes);
    connect(CbxExeMP, &QComboBox::textActivated, this, [this](const QString& i) { MudaCondicao("MP", true, i); });
    connect(CbxExeF, &QComboBox::textActivated, this, [this](const QString& i) { MudaCondicao("F", true, i); });
    connect(CbxPlnMP, &QComboBox::textActivated, this, [this](const QString& i) { MudaCondicao("MP", false, i); });
    connect(CbxPlnF, &QComboBox::textActivated, this, [this](const QString& i) { MudaCondicao("F", false, i); });
    // Both lesson grids share the same four actions and differ only in the lesson type stored in
    // Flg_TipLic: "E" for written exercises and "L" for listening practice.
    for (const auto& [grade, tipo] : {std::pair{wwDbgExercicios, QStringLiteral("E")}, std::pair{wwDbgAudicao, QStringLiteral("L")}}) {
        // The lambdas outlive the loop, so they capture these copies by value instead of the names
        // bound to the temporary pairs.
        GradeEditavel* g = grade;
        const QString t = tipo;
        g->setAcoes({[this, g](int linha) { InsereLicao(g, linha); },
                     [this, g, t](int linha, bool nova) { return GravaLicao(g, t, linha, nova); },
                     [this, g, t](int linha) { ExcluiLicao(g, t, linha); }, [this, g, t] { CarregaLicoes(g, t); }});
    }
}

// "Autorizado" is offered for the exercises only to a group with the access right. The lists for
// the full condition have no "Sim", because that result is worked out by CondicaoPlena and shown
// in a read-only field instead. Users without the right never see those two lists, as
// MostraCondicoes hides them.
void TFrmFCE::MontaListasCondicao()
{
    for (QComboBox* c : {CbxExeMP, CbxExeF}) {
        c->clear();
        c->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
        if (direitoCondicao_)
            c->addItem(QStringLiteral("Autorizado"));
    }
    for (QComboBox* c : {CbxPlnMP, CbxPlnF}) {
        c->clear();
        c->addItems({QStringLiteral("Não"), QStringLiteral("Autorizado")});
    }
}

// ConvertePeriodo is called with 1 to get the form shown in the combo and with 0 to get back the
// form used in queries and in numPer_.
QString TFrmFCE::PeriodoArmazenado() const { return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0); }

// When Escolhido returns true the choice has been dealt with there and no class is loaded; the
// load then waits for the text typed in MskPeriodo. Otherwise the same course, level and class
// number are looked up in the new period.
void TFrmFCE::PeriodoEscolhido(int indice)
{
    if (!periodo_outro::Escolhido(CbxNumPer, MskPeriodo, indice))
        CarregaTurma(PeriodoArmazenado(), codCur_, numNiv_, numTur_);
}

// The search is fixed to one course type and to the period on the screen. Cancelling, or accepting
// without a selection, leaves the current class as it is.
void TFrmFCE::PesquisaTurma()
{
    TFrmConTurma pesquisa(this);
    pesquisa.Periodo = PeriodoArmazenado();
    pesquisa.TiposCurso = 1;
    pesquisa.TravaTiposCurso = true;
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    CarregaTurma(PeriodoArmazenado(), pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur);
}

// The key is stored even when the class does not exist in that period. The header and student list
// then go blank, but going back to a period that has the class finds it again, since
// PeriodoEscolhido reuses the same three numbers.
void TFrmFCE::CarregaTurma(const QString& numPer, int codCur, int numNiv, int numTur)
{
    {
        const QSignalBlocker b(CbxNumPer);
        SelecionaItemCombo(CbxNumPer, ConvertePeriodo(numPer, 1));
    }
    numPer_ = numPer;
    codCur_ = codCur;
    numNiv_ = numNiv;
    numTur_ = numTur;
    // Professor is an outer join so that a class without one still opens, with an empty name. The
    // last four columns are the dates of the written and oral exams, at mid-period and at the end,
    // and columns 6 to 9 below depend on this order.
    db::Connection& c = App::instance().DtbRADEZE();
    db::Query q(c, "SELECT N.Sgl_Niv || '.' || T.Num_Tur, P.Nom_Hor, to_char(T.Hor_Ini, 'HH24:MI'), "
                   "to_char(T.Hor_Fim, 'HH24:MI'), T.Flg_DiaAul, T.Num_Sal, "
                   "FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'MPE'), "
                   "FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'MPO'), "
                   "FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'FE'), "
                   "FnDatPrvTurma(T.Num_Per, T.Cod_Cur, T.Num_Niv, T.Num_Tur, 'FO') FROM TbTurmas T "
                   "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                   "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur "
                   "AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur");
    chaveTurma(q, numPer, codCur, numNiv, numTur).exec();
    const bool existe = q.first();
    // Both helpers give an empty text when the class was not found, so every header field is
    // cleared instead of keeping the values of the class before. A null date also becomes an empty
    // field.
    const auto texto = [&](int i) { return existe ? q.value(i).asString() : QString(); };
    const auto data = [&](int i) { return existe && !q.value(i).isNull() ? q.value(i).asDate().toString("dd/MM/yyyy") : QString(); };
    // An empty wwDlcTurma is the sign for "no class" in AbreAlunosFCE and changeEvent, so it must
    // be set before either of them relies on it.
    wwDlcTurma->setText(texto(0));
    EdtProfessor->setText(texto(1));
    EdtHorario->setText(existe ? texto(2) + " às " + texto(3) : QString());
    EdtDias->setText(existe ? DiasAulaParaTexto(texto(4)) : QString());
    EdtSala->setText(texto(5));
    EdtDatMPE->setText(data(6));
    EdtDatMPO->setText(data(7));
    EdtDatFE->setText(data(8));
    EdtDatFO->setText(data(9));
    // The conditions are brought up to date in the database before the students are read,
    // otherwise the form would show the earlier ones.
    if (existe)
        AtualizaCondicoesTurma();
    // Forgets the student of the previous class, so AbreAlunosFCE starts on the first row even if
    // the same code appears in the new class.
    codAlu_ = 0;
    AbreAlunosFCE();
}

// Calls the database function that updates the conditions of the whole class, inside its own
// transaction. A failure is shown and not passed on, so the callers go on and list what is stored.
void TFrmFCE::AtualizaCondicoesTurma()
{
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        db::Query q(c, "SELECT dbo.SpUpdCondMatric(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur)");
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Coming back to the window refreshes conditions and students, which may have changed elsewhere
// meanwhile. The event is also sent when the window loses activation, hence the isActiveWindow
// test, and there is nothing to refresh while no class is loaded.
void TFrmFCE::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !wwDlcTurma->text().isEmpty()) {
        AtualizaCondicoesTurma();
        AbreAlunosFCE();
    }
}

// Rebuilds the student list and keeps the selected student where possible. Emptying the table
// leaves codAlu_ alone, so after a saved condition the same student is selected again.
void TFrmFCE::AbreAlunosFCE()
{
    // Without the blocker, clearing the rows and setting the current cell could call MostraAluno
    // in the middle of the rebuild. It is called once instead, at the end.
    const QSignalBlocker b(wwDbgAlunos);
    wwDbgAlunos->setRowCount(0);
    if (!wwDlcTurma->text().isEmpty()) {
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT count(*) OVER (ORDER BY A.Nom_Alu), M.Cod_Alu, A.Nom_Alu, M.Not_MedLic, M.Cod_CoeLic "
                    "FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu WHERE M.Flg_Mat IN ('MP', 'MD') "
                    "AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND M.Num_Per = :Num_Per AND M.Cod_Cur = :Cod_Cur "
                    "AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur ORDER BY A.Nom_Alu, M.Cod_Alu");
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).bind("Sgl_Uni", App::instance().session().Sgl_Uni).exec();
        while (q.next()) {
            const int r = wwDbgAlunos->rowCount();
            wwDbgAlunos->insertRow(r);
            const QStringList textos = {q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                                        q.value(3).isNull() ? QString() : cdm::FormataNota(q.value(3).asFloat()),
                                        q.value(4).asString()};
            for (int c = 0; c < textos.size(); ++c)
                wwDbgAlunos->setItem(r, c, new QTableWidgetItem(textos.at(c)));
            // The code is kept as a number beside its text; LinhaDoAluno and MostraAluno read it
            // from this column, so it has to stay in column 1.
            wwDbgAlunos->item(r, 1)->setData(Qt::UserRole, q.value(1).asInt());
        }
    }
    // Mode "N" shows the average of the lessons, mode "L" shows their concept with its combo, and
    // any other mode shows neither. The second column of the exercises follows the same choice,
    // while the listening grid has "Entregue" in all modes.
    wwDbgAlunos->setColumnHidden(3, modo_ != "N");
    wwDbgAlunos->setColumnHidden(4, modo_ != "L");
    wwDbcCoeLic->setVisible(modo_ == "L");
    const bool temAlunos = wwDbgAlunos->rowCount() > 0;
    for (QWidget* w : {static_cast<QWidget*>(GrbExercicios), static_cast<QWidget*>(GrbAudicao),
                       static_cast<QWidget*>(GrbCondicao), static_cast<QWidget*>(BtnImprimir)})
        w->setEnabled(temAlunos);
    const QString segunda = modo_ == "N" ? QStringLiteral("Nota") : modo_ == "L" ? QStringLiteral("Conceito") : QStringLiteral("Entregue");
    wwDbgExercicios->setColumnCount(2);
    wwDbgExercicios->setHorizontalHeaderLabels({QStringLiteral("Nº Lição"), segunda});
    wwDbgAudicao->setColumnCount(2);
    wwDbgAudicao->setHorizontalHeaderLabels({QStringLiteral("Nº Lição"), QStringLiteral("Entregue")});
    // A student no longer in the list gives -1, which max turns into the first row. An empty list
    // keeps -1, so no cell is current and MostraAluno resets codAlu_ to 0.
    const int r = temAlunos ? std::max(0, LinhaDoAluno(codAlu_)) : -1;
    wwDbgAlunos->setCurrentCell(r, 0);
    MostraAluno();
}

// Gives the row that holds the student's code, or -1 when the list does not have it.
int TFrmFCE::LinhaDoAluno(int codAlu) const
{
    for (int r = 0; r < wwDbgAlunos->rowCount(); ++r)
        if (wwDbgAlunos->item(r, 1)->data(Qt::UserRole).toInt() == codAlu)
            return r;
    return -1;
}

// Makes the current row's student the one all edits apply to, then reloads what depends on it.
// Without a current row codAlu_ becomes 0, which the editing methods take as "nobody selected",
// and the conditions and lessons are emptied.
void TFrmFCE::MostraAluno()
{
    const int r = wwDbgAlunos->currentRow();
    codAlu_ = r >= 0 ? wwDbgAlunos->item(r, 1)->data(Qt::UserRole).toInt() : 0;
    // The order is exercises at mid-period and final, then full condition at mid-period and final.
    // The SELECT and the list of combos below must keep it.
    QStringList condicoes = {"", "", "", ""};
    if (codAlu_) {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Flg_ExeMP, Flg_ExeF, Flg_PlnMP, Flg_PlnF FROM TbMatricula "
                                                 "WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                                                 "AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu");
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).bind("Cod_Alu", codAlu_).exec();
        if (q.first())
            for (int i = 0; i < 4; ++i)
                condicoes[i] = textoCondicao(q.value(i).asString().trimmed());
    }
    const QList<QComboBox*> listas = {CbxExeMP, CbxExeF, CbxPlnMP, CbxPlnF};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker b(listas.at(i));
        // A text missing from the list gives index -1 and a blank combo. That is the case of "Sim"
        // in a full condition, where the read-only field takes the combo's place.
        listas.at(i)->setCurrentIndex(listas.at(i)->findText(condicoes.at(i)));
    }
    // These fields always hold the full condition in words. MostraCondicoes tests them right
    // after, and MudaCondicao reads them as the current value, so they must be filled first.
    EdtPlnMP->setText(condicoes.at(2));
    EdtPlnF->setText(condicoes.at(3));
    MostraCondicoes();
    // The reload comes back through the actions given in MontaTela to CarregaLicoes, which uses
    // the codAlu_ set above.
    wwDbgExercicios->recarrega();
    wwDbgAudicao->recarrega();
}

// For each exam either the combo or the read-only field is visible. The combo appears only for a
// user with the right and while the condition is not "Sim": there is nothing to authorize once it
// is met.
void TFrmFCE::MostraCondicoes()
{
    for (const auto& [lista, texto] : {std::pair{CbxPlnMP, EdtPlnMP}, std::pair{CbxPlnF, EdtPlnF}}) {
        const bool soTexto = texto->text() == "Sim" || !direitoCondicao_;
        lista->setVisible(!soTexto);
        texto->setVisible(soTexto);
    }
}

// Works out the full condition from the exercises and the check made by the database. An
// authorization already given wins over everything. Next, exercises that are neither "Sim" nor
// "Autorizado", a blank included, give "Não" without asking the database. Only then does
// SpVerificaCoPrvPgt decide. For example, "Não" with exercises "Autorizado" becomes "Sim" if the
// function returns true. A database error is left to the caller.
QString TFrmFCE::CondicaoPlena(const QString& plena, const QString& exercicios, const QString& prova)
{
    if (plena.startsWith('A'))
        return plena;
    if (!exercicios.startsWith('S') && !exercicios.startsWith('A'))
        return QStringLiteral("Não");
    const QSqlRecord r = db::callFunction(App::instance().DtbRADEZE(), "SpVerificaCoPrvPgt",
                                          {{"Num_Per", numPer_}, {"Cod_Cur", codCur_}, {"Num_Niv", numNiv_},
                                           {"Num_Tur", numTur_}, {"Cod_Alu", codAlu_}, {"Tip", prova}});
    return r.value(0).toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Handles a choice in any of the four combos; exame tells mid-period from final, and exercicios
// tells which kind of condition was picked. The full condition is worked out again in both cases,
// since it depends on the exercises. Picking "Não" for it may therefore still store "S", when the
// exercises allow it and the check succeeds.
void TFrmFCE::MudaCondicao(const QString& exame, bool exercicios, const QString& item)
{
    if (!codAlu_)
        return;
    const bool meio = exame == "MP";
    const QString prova = meio ? QStringLiteral("MPE") : QStringLiteral("FE");
    const QString exe = exercicios ? item : (meio ? CbxExeMP : CbxExeF)->currentText();
    // When the exercises change, the full condition comes from the read-only field and not from
    // its combo, which is blank for "Sim".
    const QString plenaAtual = exercicios ? (meio ? EdtPlnMP : EdtPlnF)->text() : item;
    // Six slots in the order of the names in GravaCondicoes: exercises MP and F, full MP and F,
    // average, concept. A slot left null is not changed. Setting the final exercises to "Sim"
    // fills slot 1 with "S" and slot 3 with "S" or "N".
    QVariantList pendentes(6);
    try {
        const QString plena = CondicaoPlena(plenaAtual, exe, prova);
        if (exercicios)
            pendentes[meio ? 0 : 1] = exe.left(1);
        pendentes[meio ? 2 : 3] = plena.left(1);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // Nothing is saved if the check fails, so the exercises are not stored with a full
        // condition that no longer fits them.
        return;
    }
    GravaCondicoes(pendentes);
}

void TFrmFCE::MudaConceitoLicoes(const QString& item)
{
    if (!codAlu_)
        return;
    QVariantList pendentes(6);
    pendentes[5] = item;
    GravaCondicoes(pendentes);
}

// Writes only the slots that have a value: coalesce puts the old content back for each null. It
// follows that this method cannot set a column to null. The list must have six entries, because
// at() is called for every name.
void TFrmFCE::GravaCondicoes(const QVariantList& pendentes)
{
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "UPDATE TbMatricula SET Flg_ExeMP = coalesce(:ExeMP, Flg_ExeMP), Flg_ExeF = coalesce(:ExeF, Flg_ExeF), "
                    "Flg_PlnMP = coalesce(:PlnMP, Flg_PlnMP), Flg_PlnF = coalesce(:PlnF, Flg_PlnF), "
                    "Not_MedLic = coalesce(CAST(:MedLic AS double precision), Not_MedLic), "
                    "Cod_CoeLic = coalesce(:CoeLic, Cod_CoeLic) WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                    "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu");
        const QStringList nomes = {"ExeMP", "ExeF", "PlnMP", "PlnF", "MedLic", "CoeLic"};
        for (int i = 0; i < nomes.size(); ++i)
            q.bind(nomes.at(i), pendentes.at(i).isNull() ? QVariant(QMetaType(QMetaType::QString)) : pendentes.at(i));
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).bind("Cod_Alu", codAlu_).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Reloads the list and, through MostraAluno, the conditions, so the screen shows what was
    // stored.
    AbreAlunosFCE();
}

// Fills one lesson grid for the current student. It is cleared first, so with no student selected
// it simply stays empty.
void TFrmFCE::CarregaLicoes(GradeEditavel* grade, const QString& tipo)
{
    grade->limpa();
    if (!codAlu_)
        return;
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT Num_Lic, Not_Lic, Flg_Lic FROM TbFCE WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu AND Flg_TipLic = :Tipo ORDER BY Num_Lic");
    chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).bind("Cod_Alu", codAlu_).bind("Tipo", tipo).exec();
    while (q.next()) {
        const int r = grade->rowCount();
        grade->insertRow(r);
        auto* licao = new QTableWidgetItem(q.value(0).asString());
        // Keeps the number as stored in the database. The user may type another one over it, and
        // GravaLicao and ExcluiLicao still need the old one to find the record.
        licao->setData(Qt::UserRole, q.value(0).asInt());
        grade->setItem(r, 0, licao);
        // Only written exercises in mode "N" show Not_Lic; everything else shows the letter in
        // Flg_Lic. GravaLicao makes the same distinction when saving.
        const bool nota = tipo == "E" && modo_ == "N";
        grade->setItem(r, 1, new QTableWidgetItem(nota ? cdm::FormataNota(q.value(1).isNull() ? cdm::Nota() : cdm::Nota(q.value(1).asFloat()))
                                                       : q.value(2).asString()));
    }
}

// A new line gets empty cells and no stored number, and the cursor goes to the lesson number,
// which has to be typed.
void TFrmFCE::InsereLicao(GradeEditavel* grade, int linha)
{
    grade->setItem(linha, 0, new QTableWidgetItem);
    grade->setItem(linha, 1, new QTableWidgetItem);
    grade->setCurrentCell(linha, 0);
}

// Checks and saves one lesson line, returning false when it was not stored. The number must be an
// integer. The second column depends on type and mode, and just one of mark and flag is stored,
// with the other left null.
bool TFrmFCE::GravaLicao(GradeEditavel* grade, const QString& tipo, int linha, bool nova)
{
    const auto texto = [&](int c) { return grade->item(linha, c) ? grade->item(linha, c)->text().trimmed() : QString(); };
    bool ok = false;
    const int licao = texto(0).toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Falta digitar Nº da Lição!"));
        return false;
    }
    cdm::Nota nota;
    // Upper case lets "b" pass as concept B and "sim" count as a delivered lesson.
    QString flag = texto(1).toUpper();
    if (tipo == "E" && modo_ == "N") {
        if (!cdm::LeNota(texto(1), &nota) || !nota) {
            ui::Prompts::error(QStringLiteral("Falta digitar Nota!"));
            return false;
        }
        flag.clear();
    } else if (tipo == "E" && modo_ == "L") {
        if (!kConceitos.contains(flag)) {
            ui::Prompts::error(QStringLiteral("Falta digitar Conceito!"));
            return false;
        }
    } else {
        // Only the first letter counts here, so "SIM" is stored as "S"; everything else, an empty
        // cell included, becomes "N".
        flag = flag.startsWith('S') ? QStringLiteral("S") : QStringLiteral("N");
    }
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        // An edit looks the record up by its old number, because the number itself may have
        // changed: turning lesson 3 into 4 sets Num_Lic = 4 where Num_Lic = 3.
        db::Query q(c, nova ? QStringLiteral("INSERT INTO TbFCE (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_TipLic, "
                                             "Num_Lic, Not_Lic, Flg_Lic) VALUES (:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, "
                                             ":Cod_Alu, :Tipo, :Num_Lic, :Not_Lic, :Flg_Lic)")
                            : QStringLiteral("UPDATE TbFCE SET Num_Lic = :Num_Lic, Not_Lic = :Not_Lic, Flg_Lic = :Flg_Lic "
                                             "WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                                             "AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu AND Flg_TipLic = :Tipo "
                                             "AND Num_Lic = :Antiga"));
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_)
            .bind("Cod_Alu", codAlu_)
            .bind("Tipo", tipo)
            .bind("Num_Lic", licao)
            .bind("Not_Lic", nota ? QVariant(*nota) : QVariant(QMetaType(QMetaType::Double)))
            .bind("Flg_Lic", flag.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(flag));
        // Antiga exists only in the text of the UPDATE, so it is bound only there.
        if (!nova)
            q.bind("Antiga", grade->item(linha, 0)->data(Qt::UserRole));
        q.exec();
        // The average is computed after the lesson is written and before the commit, on the same
        // connection. It thus includes the new mark, and both are stored together.
        if (tipo == "E" && modo_ == "N")
            GravaMediaLicoes(c);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // Only the average cell is refreshed. Calling AbreAlunosFCE here would go through MostraAluno
    // and reload both lesson grids while one of them is still saving this line.
    if (tipo == "E" && modo_ == "N") {
        const int r = wwDbgAlunos->currentRow();
        db::Query q(App::instance().DtbRADEZE(), "SELECT Not_MedLic FROM TbMatricula WHERE Num_Per = :Num_Per "
                                                 "AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur "
                                                 "AND Cod_Alu = :Cod_Alu");
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_).bind("Cod_Alu", codAlu_).exec();
        if (r >= 0 && q.first())
            wwDbgAlunos->item(r, 3)->setText(cdm::FormataNota(q.value(0).asFloat()));
    }
    return true;
}

// Deletes by the stored number and not by the text in the cell, so a number changed on the screen
// but not saved still removes the right record.
void TFrmFCE::ExcluiLicao(GradeEditavel* grade, const QString& tipo, int linha)
{
    const QTableWidgetItem* licao = grade->item(linha, 0);
    if (!licao)
        return;
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        db::Query q(c, "DELETE FROM TbFCE WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                       "AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu AND Flg_TipLic = :Tipo AND Num_Lic = :Num_Lic");
        chaveTurma(q, numPer_, codCur_, numNiv_, numTur_)
            .bind("Cod_Alu", codAlu_)
            .bind("Tipo", tipo)
            .bind("Num_Lic", licao->data(Qt::UserRole))
            .exec();
        // Marks are the only lessons with an average, which must be taken again without the
        // deleted one, in the same transaction.
        if (tipo == "E" && modo_ == "N")
            GravaMediaLicoes(c);
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Stores the average of the student's written lessons in the enrolment. avg skips null marks, so
// 80, 90 and a null give 85, and with no marks left coalesce stores 0. The connection comes from
// the caller, whose open transaction covers this update; there is no commit here.
void TFrmFCE::GravaMediaLicoes(db::Connection& c)
{
    db::Query media(c, "UPDATE TbMatricula SET Not_MedLic = (SELECT coalesce(avg(Not_Lic), 0) FROM TbFCE F "
                       "WHERE F.Num_Per = :Num_Per AND F.Cod_Cur = :Cod_Cur AND F.Num_Niv = :Num_Niv "
                       "AND F.Num_Tur = :Num_Tur AND F.Cod_Alu = :Cod_Alu AND F.Flg_TipLic = 'E') "
                       "WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                       "AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu");
    chaveTurma(media, numPer_, codCur_, numNiv_, numTur_).bind("Cod_Alu", codAlu_).exec();
}

// The header comes from the fields on the screen, while the students are read again from the
// database by TFrmImpFCE::Gera.
report::PageModel TFrmFCE::Relatorio() const
{
    // Takes apart the text put together in CarregaTurma, so the separator must be the same in
    // both: "08:00 às 09:30" gives "08:00" and "09:30". With an empty schedule value() returns an
    // empty text for the missing part.
    const QStringList horario = EdtHorario->text().split(QStringLiteral(" às "));
    return TFrmImpFCE::Gera(numPer_, codCur_, numNiv_, numTur_,
                            {CbxNumPer->currentText().trimmed(), wwDlcTurma->text(), EdtProfessor->text(), EdtSala->text(),
                             EdtDias->text(), horario.value(0), horario.value(1)});
}

REGISTER_SCREEN("MitOpeFCE", OpenMode::Child, TFrmFCE)

namespace {

namespace RADEZE_UNIDADE {
// The lambda runs while the program's static variables are initialized and puts the function that
// opens this form into ServicoFCE, so a screen can open a class sheet without including TFrmFCE.
// The returned true only gives the constant a value.
const bool servicoRegistrado = [] {
    ServicoFCE::instance().AbreTurma = [](QWidget* owner, const QString& numPer, int codCur, int numNiv, int numTur) {
        // The pointer is not kept, since the form deletes itself when closed.
        TFrmFCE::CreateTurma(owner, numPer, codCur, numNiv, numTur)->show();
    };
    return true;
}();
}  // namespace RADEZE_UNIDADE

}  // namespace
