/*
 * Shows a school's students and the enrolments of the student selected, and builds the printed
 * report by school. A school comes from the search dialog or from the first one found at opening;
 * both go through MostraEscola, which stores the code in the hidden EdtCodEsc and calls Recarrega.
 * Recarrega reads the students into alunos_ and hands the first row to AlunoAtual, which reads
 * that student's enrolments. The report does not reuse alunos_: it runs its own query for one
 * school or all of them. Database errors are caught and shown here, leaving the screen usable.
 */
#include "reports/audits/LegendaStatus.h"
#include "reports/lists/TFrmAluEsc.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/lists/PecasAuditoria.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

TFrmAluEsc::TFrmAluEsc(QWidget* parent) : TFrmControle(QStringLiteral("LISTA DE ALUNOS POR ESCOLA"), true, parent)
{
    wwDlcEscola = new QLineEdit(this);
    wwDlcEscola->setObjectName(QStringLiteral("wwDlcEscola"));
    wwDlcEscola->setReadOnly(true);
    // A read-only line edit does nothing on Delete, so eventFilter has to catch the key.
    wwDlcEscola->installEventFilter(this);
    BtnEscola = new QPushButton(QStringLiteral("..."), this);
    BtnEscola->setObjectName(QStringLiteral("BtnEscola"));
    EdtBaiEsc = new QLineEdit(this);
    EdtBaiEsc->setObjectName(QStringLiteral("EdtBaiEsc"));
    EdtBaiEsc->setReadOnly(true);
    // Never shown: it holds the code of the current school, which Recarrega and ModeloImpressao
    // read back as a number. Empty text reads as 0.
    EdtCodEsc = new QLineEdit(this);
    EdtCodEsc->setObjectName(QStringLiteral("EdtCodEsc"));
    EdtCodEsc->hide();
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"),
                                 {QStringLiteral("Série"), QStringLiteral("Código"), QStringLiteral("Nome do aluno"),
                                  QStringLiteral("Data Ult. Atualiz.")});
    GrdTurmas = controles::Grade(this, QStringLiteral("GrdTurmas"), {QStringLiteral("Turma"), QStringLiteral("Status")});
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));

    auto* escola = new QHBoxLayout;
    escola->addWidget(new QLabel(QStringLiteral("Escola"), this));
    escola->addWidget(wwDlcEscola, 2);
    escola->addWidget(BtnEscola);
    escola->addWidget(new QLabel(QStringLiteral("Bairro"), this));
    escola->addWidget(EdtBaiEsc, 1);
    escola->addWidget(BtnImprimir);
    auto* detalhe = new QGroupBox(QStringLiteral("Matrículas do aluno no período"), this);
    auto* detalheLayout = new QVBoxLayout(detalhe);
    detalheLayout->addWidget(GrdTurmas);
    detalheLayout->addWidget(new LegendaStatus(detalhe, Qt::Horizontal));
    auto* meio = new QHBoxLayout;
    meio->addWidget(GrdAlunos, 2);
    meio->addWidget(detalhe, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(escola);
    layout->addLayout(Topo);
    layout->addLayout(meio, 1);
    resize(1000, 600);

    connect(BtnEscola, &QPushButton::clicked, this, &TFrmAluEsc::PesquisaEscola);
    // The signal also comes when just the column changes, so moving along a row reads the same
    // student's enrolments again.
    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { AlunoAtual(linha); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        if (const std::optional<report::PageModel> m = ModeloImpressao())
            report::printWithDialog(*m, this);
    });
    // Comes after the grids and connections are made, since any reload writes to both grids.
    Inicia();
    CbxPeriodo->setFocus();
    // It opens on the period's first school with students: an empty list would say nothing of what to choose.
    try {
        if (const std::optional<listas::Escola> escola = listas::PrimeiraEscola(App::instance().DtbRADEZE(), PeriodoEfetivo()))
            MostraEscola(*escola);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Returning true keeps the handled key from the line edit. Other keys and other objects go on to
// the base class.
bool TFrmAluEsc::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == wwDlcEscola && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        wwDlcEscola->clear();
        EdtBaiEsc->clear();
        return true;
    }
    return TFrmControle::eventFilter(obj, e);
}

// Finds the search screen by its registered name, so this class needs no header of it. The result
// comes back through the dynamic properties CodEsc, NomEsc and DscBai. A missing screen, a
// cancelled dialog or a code of 0 leaves the current school as it was.
void TFrmAluEsc::PesquisaEscola()
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmConEsc"));
    if (!e || !e->create)
        return;
    // Owned here although it also has this screen as parent: it is destroyed on leaving the
    // method, which takes it off the parent's children. The properties must therefore be read
    // before the return.
    std::unique_ptr<QWidget> w(e->create(this));
    auto* dialogo = qobject_cast<QDialog*>(w.get());
    if (!dialogo || ui::runModal(*dialogo) != QDialog::Accepted || w->property("CodEsc").toInt() == 0)
        return;
    MostraEscola({w->property("CodEsc").toInt(), w->property("NomEsc").toString(), w->property("DscBai").toString()});
}

// The code must be in EdtCodEsc before Recarrega runs, because the query takes it from there.
void TFrmAluEsc::MostraEscola(const listas::Escola& escola)
{
    wwDlcEscola->setText(escola.sNomEsc);
    EdtBaiEsc->setText(escola.sDscBai);
    EdtCodEsc->setText(QString::number(escola.iCodEsc));
    Recarrega();
}

void TFrmAluEsc::Recarrega()
{
    // Emptied before the read, so that a failed query shows no students instead of those of the
    // school or period before.
    alunos_.clear();
    try {
        // Lives inside the try block, so the normal cursor is back before the error message opens.
        const ui::WaitCursor espera;
        alunos_ = listas::QryAluEsc(App::instance().DtbRADEZE(), PeriodoEfetivo(), EdtCodEsc->text().toInt());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Resizing the grid and setting the current cell would emit currentCellChanged and run the
    // enrolment query from within the refill. The signals stay blocked to the end of the method,
    // and AlunoAtual is called once by hand instead.
    const QSignalBlocker b(GrdAlunos);
    GrdAlunos->setRowCount(static_cast<int>(alunos_.size()));
    for (int i = 0; i < alunos_.size(); ++i) {
        const listas::AlunoEscola& a = alunos_.at(i);
        controles::PreencheLinha(GrdAlunos, i,
                                 {a.sDscSer, QString::number(a.Cod_Alu), a.Nom_Alu,
                                  a.Dat_AtuEsc.date().toString(QStringLiteral("dd/MM/yyyy"))});
    }
    GrdAlunos->resizeColumnsToContents();
    // Set on each reload because the heading depends on the kind of course chosen at that moment.
    GrdTurmas->setHorizontalHeaderLabels(
        {CursoLirvane() ? QStringLiteral("Nível") : QStringLiteral("Turma"), QStringLiteral("Status")});
    if (!alunos_.isEmpty())
        GrdAlunos->setCurrentCell(0, 0);
    // Row -1 empties the enrolment grid when the school has no students.
    AlunoAtual(alunos_.isEmpty() ? -1 : 0);
}

// The row is an index into alunos_, so the grid must keep the order of that list. A row out of
// range, such as -1 for no current cell, or a failed query leaves turmas empty, and the grid is
// cleared of the previous student's enrolments.
void TFrmAluEsc::AlunoAtual(int linha)
{
    QList<listas::TurmaAluno> turmas;
    if (linha >= 0 && linha < alunos_.size()) {
        try {
            turmas = listas::QryTurmasAluEsc(App::instance().DtbRADEZE(), PeriodoEfetivo(), alunos_.at(linha).Cod_Alu);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdTurmas->setRowCount(static_cast<int>(turmas.size()));
    for (int i = 0; i < turmas.size(); ++i)
        controles::PreencheLinha(GrdTurmas, i, {turmas.at(i).SGL_TUR, turmas.at(i).Flg_Mat});
}

// Asks first whether to print the selected school or all, then queries, lays out and renders. A
// cancelled choice and a database error both give none, and the caller then prints nothing.
std::optional<report::PageModel> TFrmAluEsc::ModeloImpressao()
{
    TFrmEscolhaImpressao escolha({QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE ALUNOS POR ESCOLA"),
                                  QStringLiteral("Escola :"), QStringLiteral("Escola selecionada"),
                                  QStringLiteral("Todas as escolas"), QStringLiteral("Não há escola selecionada.")},
                                 wwDlcEscola->text(), this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return std::nullopt;
    const SessionState& sessao = App::instance().session();
    QString numPer = PeriodoEfetivo();
    // With regular courses and a blank period box, the report falls back on the session's current
    // period.
    if (!CursoLirvane() && CbxPeriodo->currentText().trimmed().isEmpty())
        numPer = sessao.Num_PerAtu;
    const QString titulo = CursoLirvane() ? QStringLiteral("RELATÓRIO DE ALUNOS POR ESCOLA - CURSO LIRVANE")
                                          : QStringLiteral("RELATÓRIO DE ALUNOS POR ESCOLA - CURSOS REGULARES");
    try {
        const ui::WaitCursor espera;
        // Code 0 asks the query for every school.
        const QList<listas::LinhaAluEscSer> linhas = listas::QryAluEscSer(
            App::instance().DtbRADEZE(), numPer, sessao.Sgl_Uni, escolha.Todos() ? 0 : EdtCodEsc->text().toInt());
        QList<QVariantList> valores;
        for (const listas::LinhaAluEscSer& l : linhas)
            valores << QVariantList{l.sNomEsc, l.sDscBai, l.TotEsc, l.sDscSer, l.TotSer, l.InfAlu, l.SGL_TUR, l.Situacao};
        // The names follow the order of the values appended above; the bands look fields up by
        // these names, so both lists must change together.
        report::RowsSource fonte({"sNomEsc", "sDscBai", "TotEsc", "sDscSer", "TotSer", "InfAlu", "SGL_TUR", "Situacao"},
                                 valores);
        report::Report rpt;
        rpt.documentName = titulo;
        report::Band& cab = TImCabecalhoCadastro{titulo}.adiciona(rpt);
        // Makes room for the period line, which starts at 25 and ends at 30.
        cab.height(31);
        if (!CursoLirvane())
            cab.text({0, 25, 100, 5}, QStringLiteral("Período : ") + CbxPeriodo->currentText().trimmed()).bold();
        // The groups nest as school, school year and student, with one detail line per enrolment.
        // The totals in the headers come ready in the rows (TotEsc, TotSer); nothing is counted
        // while printing.
        report::Band& esc = rpt.group(QStringLiteral("sNomEsc")).header(8);
        esc.expr({0, 1, 150, 5}, [](const report::Context& c) {
               return QStringLiteral("Escola : ") + c.text("sNomEsc") + QStringLiteral(" - ") + c.text("sDscBai");
           }).bold();
        esc.expr({150, 1, 40, 5}, [](const report::Context& c) { return QStringLiteral("Total : ") + c.text("TotEsc"); })
            .bold();
        report::Band& ser = rpt.group(QStringLiteral("sDscSer")).header(7);
        ser.expr({5, 1, 145, 5}, [](const report::Context& c) { return QStringLiteral("Série : ") + c.text("sDscSer"); });
        ser.expr({150, 1, 40, 5}, [](const report::Context& c) { return QStringLiteral("Total : ") + c.text("TotSer"); });
        rpt.group(QStringLiteral("InfAlu")).header(6).field({10, 0, 180, 5}, QStringLiteral("InfAlu"));
        report::Band& d = rpt.detail(5);
        // The kind of course is copied into the lambda, which then needs no access to the screen
        // while rendering.
        d.expr({20, 0, 60, 5}, [lirvane = CursoLirvane()](const report::Context& c) {
            return (lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ")) + c.text("SGL_TUR");
        });
        d.field({80, 0, 80, 5}, QStringLiteral("Situacao"));
        // Rendered while fonte, a local, still exists; just the finished pages leave the method.
        return rpt.render(fonte);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

REGISTER_SCREEN("MitAluEsc", OpenMode::Child, TFrmAluEsc)
