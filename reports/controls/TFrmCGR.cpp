/*
 * Follows re-enrolment by class: the current class gives its students, and the current student
 * gives the enrolments in following periods. The chain is Recarrega, TurmaAtual, CarregaAlunos and
 * AlunoAtual, each step refilling its own list and then calling the next. While a grid is being
 * refilled its signals are blocked and the next step is called by hand, so a load runs the chain
 * once. Contacts and cancellations come back through CarregaAlunos with the student to return to.
 * Printing handles the current class, or all classes as one job each.
 */
#include "reports/controls/TFrmCGR.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/controls/TFrmImEstRem.h"
#include "reports/controls/TQrImpCGR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A file printer writes each class to a file of its own beside the one chosen.
void arquivoDaTurma(QPrinter& printer, const QString& escolhido, const QString& turma)
{
    // An empty name means the output does not go to a PDF file, so there is nothing to rename.
    if (escolhido.isEmpty())
        return;
    const QFileInfo f(escolhido);
    // Choosing "lista.pdf" for a class "A1" gives "lista-A1.pdf" in the same folder, with
    // safeFileName applied to the name. It starts from the name first chosen and not from the
    // printer's current one, which would grow with each class.
    printer.setOutputFileName(f.path() + QLatin1Char('/') +
                              report::safeFileName(f.completeBaseName() + QLatin1Char('-') + turma) + QStringLiteral(".pdf"));
}

}  // namespace

TFrmCGR::TFrmCGR(QWidget* parent) : TFrmControle(QStringLiteral("CGR - CONTROLE GERAL DE REMATRÍCULA"), false, parent)
{
    CbxNivel = new QComboBox(this);
    CbxNivel->setObjectName(QStringLiteral("CbxNivel"));
    ChkReprovados = new QCheckBox(QStringLiteral("Exibir somente alunos Reprovados"), this);
    ChkReprovados->setObjectName(QStringLiteral("ChkReprovados"));
    GrdTurmas = controles::Grade(this, QStringLiteral("GrdTurmas"), {QStringLiteral("Turma")});
    // "Result. do Contato" has to stay at the position kColunaResultado holds, and CarregaAlunos
    // fills the cells in this order.
    GrdAlunos = controles::Grade(
        this, QStringLiteral("GrdAlunos"),
        {QStringLiteral("Cód."), QStringLiteral("Nome"), QStringLiteral("Status FM"), QStringLiteral("Tel. Aluno"),
         QStringLiteral("Nome do Responsável"), QStringLiteral("Tel. Responsável"), QStringLiteral("Sit. Fech. CDM"),
         QStringLiteral("Result. do Contato"), QStringLiteral("Data"), QStringLiteral("Feito Por")});
    GrdAlunos->setToolTip(QStringLiteral("Duplo-Clique no campo \"Resultado do Contato\", permite sua digitação."));
    GrdProxFM = controles::Grade(this, QStringLiteral("GrdProxFM"),
                                 {QStringLiteral("Período/Curso"), QStringLiteral("Nível/Turma"),
                                  QStringLiteral("Status FM"), QStringLiteral("Data Val. Pré-Matricula"),
                                  QStringLiteral("Nº Vagas")});
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    BtnCarta = Botao(this, "BtnCarta", QStringLiteral("IMPRIMIR CARTA ESTÍMULO À REMATRÍCULA"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("CANCELAR O ALUNO SELECIONADO"));
    BtnCancelar->setToolTip(
        QStringLiteral("Elimina o aluno selecionado do CGR \n e cancela as Pré-Matriculas para períodos futuros."));
    // Inserting at count() - 1 puts each widget just before the last item of the row. As the count
    // grows with each insertion, the three keep the order written here: with three items present
    // they go to positions 2, 3 and 4.
    Topo->insertWidget(Topo->count() - 1, new QLabel(QStringLiteral("Nível :"), this));
    Topo->insertWidget(Topo->count() - 1, CbxNivel);
    Topo->insertWidget(Topo->count() - 1, ChkReprovados);
    for (QPushButton* b : {BtnCancelar, BtnCarta, BtnImprimir})
        Topo->addWidget(b);
    // The function looks up the current student each time it is called, so the record buttons
    // follow the selection; without a student it returns an empty one.
    AdicionaRegistros({QStringLiteral("FI"), QStringLiteral("FF"), QStringLiteral("HE"), QStringLiteral("LIEV")},
                      [this] {
                          const controles::AlunoCGR* a = aluno();
                          return a ? controles::AlunoAtual{a->chave.Cod_Alu, a->Nom_Alu} : controles::AlunoAtual{};
                      },
                      QStringLiteral("FCA"));

    auto* detalhe = new QWidget(this);
    auto* colunas = new QVBoxLayout(detalhe);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(GrdAlunos, 3);
    colunas->addWidget(new QLabel(QStringLiteral("Matrículas em períodos seguintes:"), detalhe));
    colunas->addWidget(GrdProxFM, 1);
    MontaMestreDetalhe(GrdTurmas, detalhe, 6);

    connect(GrdTurmas, &QTableWidget::currentCellChanged, this, [this](int linha) { TurmaAtual(linha); });
    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { AlunoAtual(linha); });
    connect(GrdAlunos, &QTableWidget::cellDoubleClicked, this, &TFrmCGR::CelulaClicada);
    connect(CbxNivel, &QComboBox::currentIndexChanged, this, &TFrmCGR::NivelEscolhido);
    // The filter may remove the current student from the list, so the reload starts from the first
    // row. The class stays as it is, even if the filter leaves it empty.
    connect(ChkReprovados, &QCheckBox::toggled, this, [this] { CarregaAlunos(0); });
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCGR::CancelaAluno);
    connect(BtnCarta, &QPushButton::clicked, this, &TFrmCGR::ImprimeCarta);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCGR::Imprimir);
    // Last, when the grids and the level box are built and connected.
    Inicia();
}

// The pointer leads into turmas_ and is good until the next Recarrega; null when no row is
// current.
const controles::TurmaCGR* TFrmCGR::turma() const
{
    const int i = GrdTurmas->currentRow();
    return i >= 0 && i < turmas_.size() ? &turmas_.at(i) : nullptr;
}

// The pointer leads into alunos_, which CarregaAlunos replaces, so callers that reload the list
// copy the student first.
const controles::AlunoCGR* TFrmCGR::aluno() const
{
    const int i = GrdAlunos->currentRow();
    return i >= 0 && i < alunos_.size() ? &alunos_.at(i) : nullptr;
}

// Reads classes and levels, fills the level box and the class grid, picks the opening class and
// then starts the chain of reads below it.
void TFrmCGR::Recarrega()
{
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        const ui::WaitCursor espera;
        // Both lists are read in one block and cleared together on failure, so the level box does
        // not offer levels of a period whose classes are missing.
        turmas_ = controles::QryTurmasdoPeriodo(c, PeriodoEfetivo());
        niveis_ = controles::QryNiveisTurPer(c, PeriodoEfetivo());
    } catch (const db::DbError& e) {
        turmas_.clear();
        niveis_.clear();
        erros::Mostra(e);
    }
    {
        // Clearing the box and adding its first item both change the current index, which would
        // call NivelEscolhido while the class grid still shows the old rows.
        const QSignalBlocker b(CbxNivel);
        CbxNivel->clear();
        for (const controles::NivelCGR& n : niveis_)
            CbxNivel->addItem(n.Sgl_Niv);
    }
    {
        const QSignalBlocker b(GrdTurmas);
        GrdTurmas->setRowCount(static_cast<int>(turmas_.size()));
        for (int i = 0; i < turmas_.size(); ++i)
            controles::PreencheLinha(GrdTurmas, i, {turmas_.at(i).SGL_TUR});
        if (!turmas_.isEmpty()) {
            // An empty first class would say nothing of what to choose: the screen opens on one with students.
            const int linha = PrimeiraTurmaComAlunos(c);
            GrdTurmas->setCurrentCell(linha, 0);
            // `linha` is a valid index here because the list is not empty and
            // PrimeiraTurmaComAlunos falls back to 0.
            const controles::TurmaCGR& t = turmas_.at(linha);
            // The box must show the level of the opening class without NivelEscolhido reacting,
            // since that jumps to the first class of the level. If the class with students is row
            // 4 and its level begins at row 2, the selection would go back to row 2.
            const QSignalBlocker bn(CbxNivel);
            for (int n = 0; n < niveis_.size(); ++n)
                if (niveis_.at(n).Cod_Cur == t.Cod_Cur && niveis_.at(n).Num_Niv == t.Num_Niv)
                    CbxNivel->setCurrentIndex(n);
        }
    }
    // The signals were blocked above, so the students are read by this call. Without classes the
    // current row is -1 and the grids below are emptied.
    TurmaAtual(GrdTurmas->currentRow());
}

// Runs the students' query class by class, with the "Reprovados" filter as it stands, until one
// returns rows: if the first two are empty and the third is not, it takes three reads and returns
// 2. When no class has students, or a read fails, it returns 0, so the caller must make sure there
// is at least one class.
int TFrmCGR::PrimeiraTurmaComAlunos(db::Connection& c) const
{
    try {
        const ui::WaitCursor espera;
        for (int i = 0; i < turmas_.size(); ++i)
            if (!controles::wwQryAluCGR(c, turmas_.at(i), ChkReprovados->isChecked()).isEmpty())
                return i;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    return 0;
}

void TFrmCGR::NivelEscolhido(int indice)
{
    // The box reports -1 when it has no current item. Otherwise its index is also the index in
    // niveis_, as Recarrega adds the items in that order.
    if (indice < 0 || indice >= niveis_.size())
        return;
    const controles::NivelCGR& n = niveis_.at(indice);
    for (int i = 0; i < turmas_.size(); ++i)
        if (turmas_.at(i).Cod_Cur == n.Cod_Cur && turmas_.at(i).Num_Niv == n.Num_Niv) {
            // Goes to the first class of the level, and the grid's signal then loads its students.
            // If that class is already current no signal comes and nothing is read again. A level
            // without a class in the list leaves the selection alone.
            GrdTurmas->setCurrentCell(i, 0);
            return;
        }
}

// The row passed is not needed: CarregaAlunos finds the class through the grid's current row,
// which is already the new one when the signal arrives.
void TFrmCGR::TurmaAtual(int) { CarregaAlunos(0); }

// `codAluVolta` is the code of the student to return to; 0, or a code no longer in the list,
// selects the first row. The code alone is compared, since the list holds one class. Without a
// current class, or after a failed read, the list stays empty and the steps below still run to
// clear the screen.
void TFrmCGR::CarregaAlunos(int codAluVolta)
{
    alunos_.clear();
    if (const controles::TurmaCGR* t = turma()) {
        try {
            const ui::WaitCursor espera;
            alunos_ = controles::wwQryAluCGR(App::instance().DtbRADEZE(), *t, ChkReprovados->isChecked());
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    int volta = 0;
    {
        // Resizing the grid and choosing the row would each be able to call AlunoAtual; it is
        // called once below, when the rows are complete.
        const QSignalBlocker b(GrdAlunos);
        GrdAlunos->setRowCount(static_cast<int>(alunos_.size()));
        for (int i = 0; i < alunos_.size(); ++i) {
            const controles::AlunoCGR& a = alunos_.at(i);
            controles::PreencheLinha(GrdAlunos, i,
                                     {QString::number(a.chave.Cod_Alu), a.Nom_Alu, a.Flg_Mat, a.Tel_Rsd, a.Resp,
                                      a.Tel_RsdRes, a.Flg_Fec, a.Rst_Con, controles::DataCurta(a.Dat_Con), a.Nom_Usu});
            if (a.chave.Cod_Alu == codAluVolta)
                volta = i;
        }
        GrdAlunos->resizeColumnsToContents();
        if (!alunos_.isEmpty())
            GrdAlunos->setCurrentCell(volta, 0);
    }
    LblQtde->setText(QString::number(alunos_.size()));
    AtualizaBotoes();
    // Needed even if the row number has not changed, because another student may now be in that
    // row.
    AlunoAtual(GrdAlunos->currentRow());
}

// Reads the current student's enrolments in periods after that of the enrolment shown. The list is
// emptied first, so an empty class or a failed read does not leave the previous student's
// enrolments on view.
void TFrmCGR::AlunoAtual(int)
{
    proximas_.clear();
    if (const controles::AlunoCGR* a = aluno()) {
        try {
            const ui::WaitCursor espera;
            proximas_ = controles::wwQryProxFM(App::instance().DtbRADEZE(), a->chave.Num_Per, a->chave.Cod_Alu);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdProxFM->setRowCount(static_cast<int>(proximas_.size()));
    for (int i = 0; i < proximas_.size(); ++i) {
        const controles::ProxMatricula& p = proximas_.at(i);
        controles::PreencheLinha(GrdProxFM, i,
                                 {p.NumPer, p.SGL_TUR, p.Status, controles::DataCurta(p.Dat_ValPreMat), p.Num_VagDsp});
    }
    GrdProxFM->resizeColumnsToContents();
}

// The print button is left out on purpose of this switch: with the current class empty, the other
// classes can still be printed.
void TFrmCGR::AtualizaBotoes()
{
    for (QPushButton* b : {BtnCancelar, BtnCarta})
        b->setEnabled(!alunos_.isEmpty());
    HabilitaRegistros(!alunos_.isEmpty());
}

void TFrmCGR::CelulaClicada(int linha, int coluna)
{
    if (alunos_.isEmpty() || coluna != kColunaResultado || linha < 0 || linha >= alunos_.size())
        return;
    // Copied because the callback reloads alunos_ during the call, and its captured reference must
    // still give the student's code afterwards.
    const controles::AlunoCGR a = alunos_.at(linha);
    controles::RegistraContato(this, App::instance().DtbRADEZE(), a.chave, QStringLiteral("CGR"), a.Rst_Con,
                               [&] { CarregaAlunos(a.chave.Cod_Alu); });
}

// Checks that the cancellation is allowed, asks, cancels and reloads, in that order, so the user
// is not asked about a student who cannot be cancelled. A failure at any database step is shown
// and leaves the list as it was.
void TFrmCGR::CancelaAluno()
{
    const controles::AlunoCGR* atual = aluno();
    if (!atual)
        return;
    // Keeps the key independent of alunos_ through the dialogs and the cancellation.
    const controles::AlunoCGR alvo = *atual;
    const int linha = GrdAlunos->currentRow();
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        if (!controles::QryVerifRemat(c, alvo.chave)) {
            ui::Prompts::warning(QStringLiteral("Este aluno não pode ser cancelado, pois não efetuou re-matrícula "
                                                "para um curso deste idioma."));
            return;
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma cancelamento do aluno no CGR?")))
        return;
    // The student cancelled should be gone after the reload, so the one above is remembered:
    // cancelling row 3 returns to the student of row 2. For row 0 there is none above, and the 0
    // selects the first row. It must be taken before CarregaAlunos replaces the list.
    const int anterior = linha > 0 ? alunos_.at(linha - 1).chave.Cod_Alu : 0;
    try {
        const ui::WaitCursor espera;
        db::Transaction t(c);
        controles::StpCancelaCGR(c, alvo.chave);
        // Reached only if the procedure raised no error; an exception leaves the block without the
        // commit.
        t.commit();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    CarregaAlunos(anterior);
}

void TFrmCGR::ImprimeCarta()
{
    const controles::AlunoCGR* a = aluno();
    // A code of 0 counts as no student.
    if (!a || a->chave.Cod_Alu == 0) {
        ui::Prompts::error(QStringLiteral("Não há nenhum aluno selecionado !"));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma Aluno(a) ") + a->Nom_Alu + QStringLiteral("?")))
        return;
    try {
        TFrmImEstRem::Imprime(a->chave.Cod_Alu, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Builds the report of the current class by a read of its own, with the "Reprovados" filter
// applied as on the screen. A class without rows is told to the user here, so the caller has
// nothing to add when no model comes back.
std::optional<report::PageModel> TFrmCGR::ModeloTurma()
{
    const controles::TurmaCGR* t = turma();
    if (!t)
        return std::nullopt;
    try {
        const ui::WaitCursor espera;
        const QList<controles::LinhaImpCGR> linhas =
            controles::QryImpCGR(App::instance().DtbRADEZE(), t->Num_Per, t, ChkReprovados->isChecked());
        if (linhas.isEmpty()) {
            ui::Prompts::information(QStringLiteral("Não há alunos nesta turma/nível para imprimir."));
            return std::nullopt;
        }
        return TQrImpCGR(linhas, CbxPeriodo->currentText().trimmed(), t->SGL_TUR);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

// Reads the period's rows once and splits them in memory, instead of running a query per class.
// The reports follow the order of turmas_, and classes without rows get none.
QList<std::pair<QString, report::PageModel>> TFrmCGR::ModelosPorTurma()
{
    QList<std::pair<QString, report::PageModel>> modelos;
    try {
        const ui::WaitCursor espera;
        const QList<controles::LinhaImpCGR> linhas =
            controles::QryImpCGR(App::instance().DtbRADEZE(), PeriodoEfetivo(), nullptr, ChkReprovados->isChecked());
        for (const controles::TurmaCGR& t : turmas_) {
            QList<controles::LinhaImpCGR> daTurma;
            for (const controles::LinhaImpCGR& l : linhas)
                if (l.turma.Cod_Cur == t.Cod_Cur && l.turma.Num_Niv == t.Num_Niv && l.turma.Num_Tur == t.Num_Tur)
                    daTurma << l;
            if (!daTurma.isEmpty())
                modelos.append({t.SGL_TUR, TQrImpCGR(daTurma, CbxPeriodo->currentText().trimmed(), t.SGL_TUR)});
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // Drops the reports already built, so a failure does not lead to printing a part of the
        // classes.
        modelos.clear();
    }
    return modelos;
}

// Returns the number of classes printed: 0 when the choice is cancelled or nothing was printed, 1
// for the selected class, and the count from ImprimeTodas for all of them.
int TFrmCGR::Imprimir()
{
    TFrmEscolhaImpressao escolha({QStringLiteral("SELEÇÃO PARA O RELATÓRIO DO CGR"), QStringLiteral("Turma :"),
                                  QStringLiteral("Turma selecionada"), QStringLiteral("Todas as turmas"),
                                  QStringLiteral("Não há turma selecionada.")},
                                 turma() ? turma()->SGL_TUR : QString(), this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return 0;
    if (escolha.Todos())
        return ImprimeTodas();
    const std::optional<report::PageModel> modelo = ModeloTurma();
    // The test covers both operands: with no model the print dialog is not opened and the result
    // is 0.
    return modelo && report::printWithDialog(*modelo, this) ? 1 : 0;
}

// One printer set-up for every class, then a job per class; the progress dialog stops between classes.
int TFrmCGR::ImprimeTodas()
{
    // All reports are ready before the printer dialog opens, so the number of steps is known and
    // no database read happens between jobs.
    const QList<std::pair<QString, report::PageModel>> modelos = ModelosPorTurma();
    if (modelos.isEmpty()) {
        ui::Prompts::information(QStringLiteral("Não há alunos nesta turma/nível para imprimir."));
        return 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    // The printer is set up from the first report, which is why the empty list has to be dealt
    // with before this.
    report::prepare(printer, modelos.first().second);
    QPrintDialog dialogo(&printer, this);
    if (ui::runModal(dialogo) != QDialog::Accepted)
        return 0;
    // Kept before the loop, because arquivoDaTurma changes the printer's file name for each class.
    // It is empty when the output is not a PDF, and that also silences the message at the end.
    const QString escolhido = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    QProgressDialog progresso(QStringLiteral("Imprimindo o CGR das turmas..."), QStringLiteral("Parar"), 0,
                              static_cast<int>(modelos.size()), this);
    progresso.setObjectName(QStringLiteral("PrgImpressao"));
    progresso.setWindowModality(Qt::WindowModal);
    // Shows the progress at once; by default the dialog waits a few seconds before appearing.
    progresso.setMinimumDuration(0);
    int impressos = 0;
    for (const auto& [sglTur, modelo] : modelos) {
        // Lets a click on "Parar" be handled, so that the test below sees it before the next class
        // starts. A job already under way is finished.
        QCoreApplication::processEvents();
        if (progresso.wasCanceled())
            break;
        progresso.setLabelText(QStringLiteral("Imprimindo o CGR da turma ") + sglTur + QStringLiteral("..."));
        arquivoDaTurma(printer, escolhido, sglTur);
        QString motivo;
        // The first failure ends the run. The classes printed before it remain and are counted in
        // the result.
        if (!report::print(modelo, printer, &motivo)) {
            ui::Prompts::error(QStringLiteral("A turma %1 não foi impressa: %2.").arg(sglTur, motivo));
            break;
        }
        // Counts only after a successful job: with three classes the bar goes through 1, 2 and 3,
        // and a stop before the third returns 2.
        progresso.setValue(++impressos);
    }
    // Given also after a stop or a failure, provided at least one file was written, so the user
    // knows where the finished ones are.
    if (impressos > 0 && !escolhido.isEmpty())
        ui::Prompts::information(QStringLiteral("Documentos gravados em %1, um arquivo por turma.")
                                     .arg(report::shownPath(QFileInfo(escolhido).path())));
    return impressos;
}

REGISTER_SCREEN("MitCGR", OpenMode::Child, TFrmCGR)
