/*
 * Gives the students of one class of the current period a pre-enrolment in a class of another
 * period, several at a time. The grid rows follow alunos_, while lista_ holds each student's
 * destination, status and mark; the two are joined by student code because lista_ gets sorted.
 * Choosing the current class loads both, and choosing the new period or the new class runs
 * RecalculaDestinos, which works out destinations and marks again. Marks and single destinations
 * can then be changed row by row. Confirma sends the marked lines to the server grouped by
 * destination, and the confirmed lines can then be printed as receipts.
 */
#include "enrolment/enrolbar/TFrmPMC.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "enrolment/enrolbar/TFrmMsgProm.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kVagasMarcacao = QStringLiteral("Nº de alunos não pode ser maior\r\nque nº de vagas disponíveis da Turma ");

// Column positions of wwDbgAlunos. The order must match the header labels and the column count of
// 5 set in montaTela.
enum Coluna { ColPMC, ColCodAlu, ColNomAlu, ColSglTur, ColStatus };

}  // namespace

// Builds the widgets first, since the lines after montaTela write into them. Only the period of
// atual_ is filled here; course, level and class number stay 0 until a current class is chosen.
TFrmPMC::TFrmPMC(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FAZER PRÉ-MATRÍCULA COLETIVA"));
    montaTela();
    const QString atual = App::instance().session().Num_PerAtu;
    atual_.Periodo = atual;
    EdtPerAtu->setText(ConvertePeriodo(atual, 1));
    {
        const QSignalBlocker bloqueio(CbxPeriodo);
        PreenchePeriodos(atual, CbxPeriodo, 0, 0, 9);
        // No new period is preselected. The empty text keeps TemAlunos false, so nothing is
        // calculated or marked until the user picks one.
        CbxPeriodo->setCurrentIndex(-1);
    }
    MostraGrade();
}

// Creates the widgets and wires them up. The button handlers only run the class search and check
// that a choice is possible; the work is done in the Escolhe... methods, which take the chosen
// class as an argument and can run without the search dialog.
void TFrmPMC::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Pré-Matricular"), this);
    auto* form = new QFormLayout(grupo);
    EdtPerAtu = CampoLeitura(grupo, "EdtPerAtu");
    form->addRow(QStringLiteral("Período Atual"), EdtPerAtu);
    auto comBotao = [](QLineEdit* edit, QPushButton* b) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(edit, 1);
        linha->addWidget(b);
        return linha;
    };
    wwDlcTurAtual = CampoLeitura(grupo, "wwDlcTurAtual");
    BtnTurAtual = Botao(grupo, "BtnTurAtual", QStringLiteral("..."));
    form->addRow(QStringLiteral("Turma Atual"), comBotao(wwDlcTurAtual, BtnTurAtual));
    CbxPeriodo = new QComboBox(grupo);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    form->addRow(QStringLiteral("Período Novo"), CbxPeriodo);
    wwDlcTurNova = CampoLeitura(grupo, "wwDlcTurNova");
    BtnTurNova = Botao(grupo, "BtnTurNova", QStringLiteral("..."));
    form->addRow(QStringLiteral("Turma Nova"), comBotao(wwDlcTurNova, BtnTurNova));
    wwDlcDatValPMC = new CampoData(grupo);
    wwDlcDatValPMC->setObjectName(QStringLiteral("wwDlcDatValPMC"));
    // With this mask an empty field still returns its two slashes, so a plain isEmpty test would
    // not detect a missing date; AtualizaConfirma asks DataVazia instead.
    wwDlcDatValPMC->setInputMask(QStringLiteral("09/09/0000;_"));
    form->addRow(QStringLiteral("Válida até"), wwDlcDatValPMC);
    auto* topo = new QHBoxLayout;
    topo->addWidget(grupo, 1);
    auto* legenda = new QGroupBox(QStringLiteral("Legenda do Status"), this);
    auto* textos = new QVBoxLayout(legenda);
    textos->addWidget(new QLabel(QStringLiteral("MP = Matriculado Pleno             PM = Pré-Matriculado"), legenda));
    textos->addWidget(
        new QLabel(QStringLiteral("MT = Matrícula Trancada                    TR = Transferido para outra unidade"), legenda));
    topo->addWidget(legenda);
    layout->addLayout(topo);

    wwDbgAlunos = new QTableWidget(0, 5, this);
    wwDbgAlunos->setObjectName(QStringLiteral("wwDbgAlunos"));
    wwDbgAlunos->setHorizontalHeaderLabels({QStringLiteral("Pré-Matricular"), QStringLiteral("Cód."),
                                            QStringLiteral("Nome do Aluno"), QStringLiteral("Turma Nova"),
                                            QStringLiteral("Status")});
    wwDbgAlunos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgAlunos->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgAlunos->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgAlunos->verticalHeader()->hide();
    wwDbgAlunos->horizontalHeader()->setSectionResizeMode(ColNomAlu, QHeaderView::Stretch);
    ui::AjustaColunas(*wwDbgAlunos);
    layout->addWidget(wwDbgAlunos, 1);
    wwDlcNovTurAlu = Botao(this, "wwDlcNovTurAlu", QStringLiteral("Turma Nova do aluno..."));
    wwDlcNovTurAlu->setToolTip(QStringLiteral("Escolhe a turma nova do aluno da linha atual"));

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(wwDlcNovTurAlu);
    rodape->addStretch();
    BtnConfPMC = Botao(this, "BtnConfPMC", QStringLiteral("&CONFIRMA PRÉ-MATRÍCULA COLETIVA"));
    BtnConfPMC->setDefault(true);
    // Both this button and BtnImprimir start disabled: this one waits for a mark and a date
    // (AtualizaConfirma), the other for a line with Confirmado set.
    BtnConfPMC->setEnabled(false);
    BtnConfPMC->setToolTip(QStringLiteral("Efetua a pré-matrícula para os alunos selecionados"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR FICHAS DE PRÉ-MATRÍCULA"));
    BtnImprimir->setEnabled(false);
    BtnImprimir->setToolTip(QStringLiteral("Imprime os comprovantes dos alunos pré-matriculados"));
    BtnMsgPrmPMC = Botao(this, "BtnMsgPrmPMC", QStringLiteral("MENSAGEM PROMOCIONAL"));
    BtnMsgPrmPMC->setToolTip(QStringLiteral("Altera mensagem promocional do comprovante de pré-matrícula coletiva."));
    rodape->addWidget(BtnConfPMC);
    rodape->addWidget(BtnImprimir);
    rodape->addWidget(BtnMsgPrmPMC);
    rodape->addStretch();
    layout->addLayout(rodape);

    connect(BtnTurAtual, &QPushButton::clicked, this, [this] {
        if (const auto t = PesquisaTurma(atual_.Periodo))
            EscolheTurmaAtual(*t);
    });
    // The signal activated comes only from a choice by the user, not from index changes made in
    // code. ConvertePeriodo with 0 turns the displayed text back into the stored form that the
    // queries compare with; with 1 it goes the other way.
    connect(CbxPeriodo, &QComboBox::activated, this,
            [this] { EscolhePeriodoNovo(ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0)); });
    // The search for the new class is limited by numPerNov_, so without a chosen period the press
    // does nothing.
    connect(BtnTurNova, &QPushButton::clicked, this, [this] {
        if (CbxPeriodo->currentIndex() < 0)
            return;
        if (const auto t = PesquisaTurma(numPerNov_))
            EscolheTurmaNova(*t);
    });
    // Needs a current row, a line in lista_ that is not pre-enrolled yet, and a chosen period;
    // otherwise the press is ignored without a message.
    connect(wwDlcNovTurAlu, &QPushButton::clicked, this, [this] {
        const int linha = wwDbgAlunos->currentRow();
        const TPMC* p = linha >= 0 ? LinhaDoAluno(linha) : nullptr;
        if (!p || p->PreMatriculado || CbxPeriodo->currentIndex() < 0)
            return;
        if (const auto t = PesquisaTurma(numPerNov_))
            EscolheDestinoAluno(linha, *t);
    });
    // Only a click in the first column changes a mark; clicks elsewhere just select the row.
    connect(wwDbgAlunos, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == ColPMC)
            MarcaAluno(linha);
    });
    connect(wwDlcDatValPMC, &QLineEdit::textChanged, this, &TFrmPMC::AtualizaConfirma);
    connect(BtnConfPMC, &QPushButton::clicked, this, &TFrmPMC::Confirma);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmPMC::ImprimeFichas);
    connect(BtnMsgPrmPMC, &QPushButton::clicked, this, [this] {
        TFrmMsgProm dialogo(this);
        ui::runModal(dialogo);
    });
}

// Opens the class search for one period and returns the class picked, or nullopt when the dialog
// is cancelled or closes without a selection. The period in the result is read back from the
// dialog, not copied from the argument.
std::optional<TFrmPMC::Turma> TFrmPMC::PesquisaTurma(const QString& periodo)
{
    TFrmConTurma pesquisa(this);
    pesquisa.TiposCurso = 1;
    pesquisa.TravaTiposCurso = true;
    // The zero date as the reference: every class with a last lesson is listed.
    pesquisa.FiltraData = true;
    pesquisa.DataInicio = QDate(1899, 12, 30);
    pesquisa.Periodo = periodo;
    ui::WaitCursor espera;
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return std::nullopt;
    return Turma{pesquisa.Periodo, pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur, pesquisa.SglTur};
}

// Returns the student's enrolment status in the given class, or an empty string when there is no
// enrolment, which is what makes a student eligible. The period is not a parameter: it is
// numPerNov_, so that must be set before the call. The trim lets callers compare with two-letter
// codes directly.
QString TFrmPMC::ObtemStatusNaTurma(int codAlu, int codCur, int numNiv, int numTur) const
{
    db::Query q(conexao(), QStringLiteral("SELECT btrim(Flg_Mat) FROM TbMatricula WHERE Num_Per = :p AND Cod_Cur = :c "
                                          "AND Num_Niv = :n AND Num_Tur = :t AND Cod_Alu = :a"));
    q.bind("p", numPerNov_).bind("c", codCur).bind("n", numNiv).bind("t", numTur).bind("a", codAlu).exec();
    return q.first() ? q.value(0).asString() : QString();
}

// Free places of a class. A class that does not exist gives 0 and is therefore treated as full by
// the callers.
int TFrmPMC::LeVagas(const QString& numPer, int codCur, int numNiv, int numTur)
{
    db::Query q(conexao(), QStringLiteral("SELECT Num_VagDsp FROM TbTurmas WHERE Num_Per = :p AND Cod_Cur = :c "
                                          "AND Num_Niv = :n AND Num_Tur = :t"));
    q.bind("p", numPer).bind("c", codCur).bind("n", numNiv).bind("t", numTur).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// True means the student can be pre-enrolled, which requires an empty status; any other status
// gives false. With mostra false the answer is the same but no message appears.
bool TFrmPMC::AvisaStatus(int codAlu, const QString& situacao, bool mostra) const
{
    if (situacao.isEmpty())
        return true;
    if (mostra) {
        QString texto;
        if (situacao == QLatin1String("MP"))
            texto = QStringLiteral("matriculado pleno");
        else if (situacao == QLatin1String("MD"))
            texto = QStringLiteral("matriculado dependente");
        else if (situacao == QLatin1String("PM"))
            texto = QStringLiteral("pré-matriculado");
        ui::Prompts::error(QStringLiteral("Aluno %1 %2 na turma destino.").arg(codAlu).arg(texto));
    }
    return false;
}

// True once the current class, the new class and the new period are all chosen and the current
// class has students. RecalculaDestinos and MarcaAluno do nothing before that.
bool TFrmPMC::TemAlunos() const
{
    return !wwDlcTurAtual->text().trimmed().isEmpty() && !wwDlcTurNova->text().trimmed().isEmpty()
           && !CbxPeriodo->currentText().trimmed().isEmpty() && !alunos_.isEmpty();
}

// Must be called after every change of marks; changes of the date field arrive through its signal.
// The date is only tested for being empty here, its validity is checked in ConfirmaDestino.
void TFrmPMC::AtualizaConfirma()
{
    BtnConfPMC->setEnabled(lista_.QtdMarcados() > 0 && !DataVazia(wwDlcDatValPMC->text()));
}

// Searches by the current class and the student, so the result may lie in a different period from
// numPerNov_ and callers must compare the two. The class code is assembled from level code and
// class number: level "B2" and class 3 give "B2.3".
TFrmPMC::Turma TFrmPMC::LeDestinoGravado(int codAlu) const
{
    db::Query q(conexao(), QStringLiteral(
                               "SELECT P.Num_PerNov, P.Cod_CurNov, P.Num_NivNov, P.Num_TurNov, "
                               "N.Sgl_Niv || '.' || P.Num_TurNov AS SglTurNov FROM TbPMC P "
                               "JOIN TbNiveis N ON N.Cod_Cur = P.Cod_CurNov AND N.Num_Niv = P.Num_NivNov "
                               "WHERE P.Num_Per = :p AND P.Cod_Cur = :c AND P.Num_Niv = :n AND P.Num_Tur = :t "
                               "AND P.Cod_Alu = :a"));
    q.bind("p", atual_.Periodo).bind("c", atual_.CodCur).bind("n", atual_.NumNiv).bind("t", atual_.NumTur);
    q.bind("a", codAlu).exec();
    if (!q.first())
        return {};
    return {q.value(0).asString().trimmed(), q.value(1).asInt(), q.value(2).asInt(), q.value(3).asInt(),
            q.value(4).asString()};
}

// Loads only enrolments with status MD or MP. The position in alunos_ is the grid row number, so
// the query order is also the display order. Reads atual_, which must already hold the new class.
void TFrmPMC::AbreAlunos()
{
    alunos_.clear();
    db::Query q(conexao(), QStringLiteral(
                               "SELECT M.Cod_Alu, A.Nom_Alu FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                               "WHERE M.Num_Per = :p AND M.Cod_Cur = :c AND M.Num_Niv = :n AND M.Num_Tur = :t "
                               "AND btrim(M.Flg_Mat) IN ('MD', 'MP') ORDER BY M.Cod_Alu"));
    q.bind("p", atual_.Periodo).bind("c", atual_.CodCur).bind("n", atual_.NumNiv).bind("t", atual_.NumTur).exec();
    while (q.next())
        alunos_.append({q.value(0).asInt(), q.value(1).asString()});
}

// Loads a current class and builds one line per student. It first deletes the TbPMC rows of that
// class whose destination enrolment no longer exists in TbMatricula, so that LeDestinoGravado does
// not bring back a pre-enrolment that is gone. The new class may still be unchosen; the lines then
// carry an empty destination until RecalculaDestinos fills them.
void TFrmPMC::EscolheTurmaAtual(const Turma& turma)
{
    try {
        db::Query limpa(conexao(), QStringLiteral(
                                       "DELETE FROM TbPMC WHERE Num_Per = :p AND Cod_Cur = :c AND Num_Niv = :n AND "
                                       "Num_Tur = :t AND NOT EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = "
                                       "TbPMC.Num_PerNov AND M.Cod_Cur = TbPMC.Cod_CurNov AND M.Num_Niv = "
                                       "TbPMC.Num_NivNov AND M.Num_Tur = TbPMC.Num_TurNov AND M.Cod_Alu = TbPMC.Cod_Alu)"));
        limpa.bind("p", turma.Periodo).bind("c", turma.CodCur).bind("n", turma.NumNiv).bind("t", turma.NumTur).exec();
        // Choosing the same class again keeps the marks and the destinations set row by row; only
        // the cleanup above has run.
        if (atual_.CodCur == turma.CodCur && atual_.NumNiv == turma.NumNiv && atual_.NumTur == turma.NumTur)
            return;
        lista_.Limpa();
        atual_ = turma;
        wwDlcTurAtual->setText(turma.SglTur);
        AbreAlunos();
        for (const auto& [codAlu, nome] : alunos_) {
            const Turma gravado = LeDestinoGravado(codAlu);
            // Before a new period is chosen numPerNov_ is empty, and so is the period of a student
            // without a stored destination. Without the isEmpty test the two would match and count
            // as stored.
            const bool usaGravado = !gravado.Periodo.isEmpty() && gravado.Periodo == numPerNov_;
            const Turma& d = usaGravado ? gravado : nova_;
            const QString situacao = ObtemStatusNaTurma(codAlu, d.CodCur, d.NumNiv, d.NumTur);
            TPMC* p = lista_.Adiciona(codAlu, numPerNov_, d.CodCur, d.NumNiv, d.NumTur, d.SglTur, situacao);
            // A stored destination counts as pre-enrolled only while the enrolment there still has
            // status PM.
            p->PreMatriculado = usaGravado && situacao == QLatin1String("PM");
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    MostraGrade();
    AtualizaConfirma();
}

// Keeps nova_, so the same course, level and class number are looked up in the other period. If
// that class does not exist there, LeVagas gives 0 and no student is marked.
void TFrmPMC::EscolhePeriodoNovo(const QString& numPer)
{
    numPerNov_ = numPer;
    RecalculaDestinos();
    AtualizaConfirma();
}

// The period comes from the chosen class. The text field must be filled before RecalculaDestinos,
// because TemAlunos tests it and the lines copy their class code from it.
void TFrmPMC::EscolheTurmaNova(const Turma& turma)
{
    numPerNov_ = turma.Periodo;
    nova_ = turma;
    wwDlcTurNova->setText(turma.SglTur);
    RecalculaDestinos();
}

// Gives every line its destination again: the one stored in TbPMC when it lies in the new period,
// otherwise nova_. Destinations picked for single students and marks made by hand are overwritten.
// Students are marked in list order while places last: with 2 places and 3 students who need one,
// the count reaches 1, 2 and 3; the first two are marked, and at 2 < 3 the third is left out.
void TFrmPMC::RecalculaDestinos()
{
    if (!TemAlunos())
        return;
    try {
        ui::WaitCursor espera;
        const int vagas = LeVagas(numPerNov_, nova_.CodCur, nova_.NumNiv, nova_.NumTur);
        int atribuidos = 0;
        bool avisou = false;
        for (int i = 0; i < lista_.Count(); ++i) {
            TPMC* p = lista_.PMC(i);
            const Turma gravado = LeDestinoGravado(p->Cod_Alu);
            // No test for an empty period is needed here, since TemAlunos has already required a
            // chosen one.
            const bool usaGravado = gravado.Periodo == numPerNov_;
            const Turma& d = usaGravado ? gravado : nova_;
            p->PreMatriculado = usaGravado;
            const QString situacao = ObtemStatusNaTurma(p->Cod_Alu, d.CodCur, d.NumNiv, d.NumTur);
            // Only students who would take a new place are counted; one with a stored destination
            // or an enrolment there does not use up a free place.
            if (situacao.isEmpty() && !usaGravado)
                ++atribuidos;
            const bool excede = vagas < atribuidos;
            // The count never goes down, so once exceeded every later line exceeds too; avisou
            // keeps it to one message per recalculation.
            if (excede && !avisou) {
                avisou = true;
                ui::Prompts::error(QStringLiteral("Nº de alunos não pode ser maior que \r\no nº de vagas disponíveis na "
                                                  "turma nova.\r\nVerifique se todos os alunos serão pre-matriculados."));
            }
            p->Num_Per = numPerNov_;
            p->Sgl_Tur = usaGravado ? gravado.SglTur : wwDlcTurNova->text();
            p->Cod_Cur = d.CodCur;
            p->Num_Niv = d.NumNiv;
            p->Num_Tur = d.NumTur;
            p->Flg_Mat = situacao;
            // Students already pre-enrolled count as confirmed, so their receipts can be printed
            // without a new confirmation.
            p->Confirmado = situacao == QLatin1String("PM");
            // The text depends on period and class code, so it must be set again after either
            // changes, or Confirma would group the line under its old destination.
            lista_.DefineTexto(i, TextoLinha(*p));
            p->Marcado = situacao.isEmpty() && !excede;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    MostraGrade();
    AtualizaConfirma();
    BtnImprimir->setEnabled(lista_.HaConfirmados());
}

// Sort text of a line: the period, then for class "B2.3" and student 15 the text "B2.3#15". Its
// start is the same key Confirma builds to detect a change of destination, so the two must change
// together.
QString TFrmPMC::TextoLinha(const TPMC& p) const { return p.Num_Per + p.Sgl_Tur + '#' + QString::number(p.Cod_Alu); }

// Finds the line of a grid row through the student code, since Ordena can put lista_ in another
// order than the grid. Returns null for a row out of range or a student without a line. It also
// moves the list's current position, which Atual() then reports.
TPMC* TFrmPMC::LinhaDoAluno(int linha)
{
    if (linha < 0 || linha >= alunos_.size() || !lista_.LocalizaAluno(alunos_.at(linha).first))
        return nullptr;
    return lista_.PMC(lista_.Atual());
}

// Toggles the mark of a row; pre-enrolled lines are locked. Removing a mark needs no check, while
// setting one reads status and places again from the database, as they may have changed since the
// destinations were calculated.
void TFrmPMC::MarcaAluno(int linha)
{
    if (!TemAlunos())
        return;
    TPMC* p = LinhaDoAluno(linha);
    if (!p || p->PreMatriculado)
        return;
    if (!p->Marcado) {
        try {
            p->Flg_Mat = ObtemStatusNaTurma(p->Cod_Alu, p->Cod_Cur, p->Num_Niv, p->Num_Tur);
            // The new mark is counted in: with 5 places and 5 marks, 5 < 6 refuses it.
            if (LeVagas(p->Num_Per, p->Cod_Cur, p->Num_Niv, p->Num_Tur) < lista_.QtdMarcados() + 1) {
                ui::Prompts::error(kVagasMarcacao);
                return;
            }
        } catch (const std::exception& e) {
            erros::Mostra(e);
            return;
        }
        if (!AvisaStatus(p->Cod_Alu, p->Flg_Mat, true))
            return;
    }
    p->Marcado = !p->Marcado;
    AtualizaConfirma();
    MostraGrade();
}

// Gives one student a destination of their own, until the next RecalculaDestinos. The destination
// is kept even when the class is full or the student is already enrolled there; only the mark is
// withheld and the reason shown.
void TFrmPMC::EscolheDestinoAluno(int linha, const Turma& turma)
{
    TPMC* p = LinhaDoAluno(linha);
    if (!p || p->PreMatriculado)
        return;
    int vagas = 0;
    try {
        vagas = LeVagas(turma.Periodo, turma.CodCur, turma.NumNiv, turma.NumTur);
        const int marcados = lista_.QtdMarcados();
        p->Num_Per = turma.Periodo;
        p->Cod_Cur = turma.CodCur;
        p->Num_Niv = turma.NumNiv;
        p->Num_Tur = turma.NumTur;
        p->Sgl_Tur = turma.SglTur;
        p->Flg_Mat = ObtemStatusNaTurma(p->Cod_Alu, turma.CodCur, turma.NumNiv, turma.NumTur);
        // With 4 places and 3 marks, 4 >= 4 still fits; with 4 marks it does not.
        const bool cabe = vagas >= marcados + 1;
        p->Marcado = p->Flg_Mat.isEmpty() && cabe;
        // Must come before MostraGrade, which calls LinhaDoAluno for each row and so moves the
        // position that Atual() returns.
        lista_.DefineTexto(lista_.Atual(), TextoLinha(*p));
        AtualizaConfirma();
        MostraGrade();
        wwDbgAlunos->selectRow(linha);
        if (!cabe)
            ui::Prompts::error(kVagasMarcacao);
        else
            AvisaStatus(p->Cod_Alu, p->Flg_Mat, true);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Sends the marked lines one destination at a time. A destination that is refused does not stop
// the following ones, because ConfirmaDestino reports its own errors and returns.
void TFrmPMC::Confirma()
{
    {
        ui::WaitCursor espera;
        lista_.Ordena();
        // The marked lines of one destination lie together after the sort.
        QList<TPMC*> destino;
        // Sends the group gathered so far and starts a new one. For keys A, A, B the first call
        // finds an empty group, the change to B sends two lines, and the call after the loop sends
        // the last one.
        auto fecha = [&] {
            if (!destino.isEmpty())
                ConfirmaDestino(destino);
            destino.clear();
        };
        QString chave;
        for (int i = 0; i < lista_.Count(); ++i) {
            TPMC* p = lista_.PMC(i);
            if (!p->Marcado)
                continue;
            const QString esta = p->Num_Per + p->Sgl_Tur;
            if (esta != chave)
                fecha();
            chave = esta;
            destino.append(p);
        }
        fecha();
    }
    MostraGrade();
    AtualizaConfirma();
    BtnImprimir->setEnabled(lista_.HaConfirmados());
}

// Adds one receipt per confirmed line. The price group is found by the session's unit and the part
// of the period after the slash, and is 0 when none matches.
bool TFrmPMC::MontaFichas(TFrmImCmpPre& recibo)
{
    bool algum = false;
    db::Query grupo(conexao(), QStringLiteral("SELECT Cod_Grp FROM TbGrpUni WHERE Flg_Per::text = split_part(:p, '/', 2) "
                                              "AND btrim(Sgl_Uni) = btrim(:u)"));
    for (int i = 0; i < lista_.Count(); ++i) {
        const TPMC* p = lista_.PMC(i);
        if (!p->Confirmado)
            continue;
        grupo.bind("p", p->Num_Per).bind("u", App::instance().session().Sgl_Uni).exec();
        const int codGrp = grupo.first() ? grupo.value(0).asInt() : 0;
        // The operator |= still calls AdicionaPMC when algum is already true; rewriting it as
        // algum || ... would stop after the first receipt.
        algum |= recibo.AdicionaPMC({p->Num_Per, p->Cod_Cur, p->Num_Niv, p->Num_Tur, p->Cod_Alu}, codGrp,
                                    wwDlcTurAtual->text());
    }
    return algum;
}

// Collects the receipts under a wait cursor, which ends with the try block, before printing
// starts.
void TFrmPMC::ImprimeFichas()
{
    TFrmImCmpPre recibo(TFrmImCmpPre::Modo::PMC);
    try {
        ui::WaitCursor espera;
        if (!MontaFichas(recibo)) {
            ui::Prompts::error(QStringLiteral("Não há comprovante para imprimir"));
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    recibo.Imprime(this);
}

// One destination: its students whose situation there is still empty go in one call, all or none. A place
// taken meanwhile elsewhere makes the server refuse the whole destination; its lines stay marked.
void TFrmPMC::ConfirmaDestino(const QList<TPMC*>& linhas)
{
    // Stands for the destination of the whole group, as Confirma only groups lines with equal
    // period and class code. The list must not be empty, which fecha ensures.
    const TPMC& d = *linhas.first();
    QList<TPMC*> aptos;
    QStringList codigos;
    try {
        const int vagas = LeVagas(d.Num_Per, d.Cod_Cur, d.Num_Niv, d.Num_Tur);
        // Compares with all marked lines, before the status check drops any: 4 lines for 3 places
        // are refused even if one of the students is already enrolled there.
        if (vagas < linhas.size()) {
            ui::Prompts::error(QStringLiteral("Nº de alunos não pode ser maior\r\nque nº de vagas diponíveis\r\nda Turma ")
                               + d.Sgl_Tur + QStringLiteral(",Período ") + ConvertePeriodo(d.Num_Per, 1) + '.');
            return;
        }
        for (TPMC* p : linhas) {
            p->Flg_Mat = ObtemStatusNaTurma(p->Cod_Alu, p->Cod_Cur, p->Num_Niv, p->Num_Tur);
            // Students with a status in the destination are reported one by one and left out; the
            // rest still go.
            if (AvisaStatus(p->Cod_Alu, p->Flg_Mat, true)) {
                aptos.append(p);
                codigos << QString::number(p->Cod_Alu);
            }
        }
        if (aptos.isEmpty())
            return;
        const QDate validade = LeData(wwDlcDatValPMC->text());
        if (!validade.isValid()) {
            ui::Prompts::error(QStringLiteral("'%1' não é uma data válida.").arg(wwDlcDatValPMC->text()));
            return;
        }
        db::Query q(conexao(), QStringLiteral("SELECT SpUpdPMC(:p, :c, :n, :t, CAST(:alunos AS integer[]), :uni, :val, "
                                              ":pn, :cn, :nn, :tn)"));
        q.bind("p", atual_.Periodo).bind("c", atual_.CodCur).bind("n", atual_.NumNiv).bind("t", atual_.NumTur);
        // The codes travel as one array literal: students 12 and 30 become "{12,30}", which the
        // query casts to integer[].
        q.bind("alunos", '{' + codigos.join(',') + '}').bind("uni", App::instance().session().Sgl_Uni);
        q.bind("val", validade).bind("pn", d.Num_Per).bind("cn", d.Cod_Cur).bind("nn", d.Num_Niv);
        q.bind("tn", d.Num_Tur).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Reached only after the server call succeeded. The lines are updated in memory instead of
    // being read again: PreMatriculado locks them against new marks and destinations, Confirmado
    // makes them printable.
    for (TPMC* p : aptos) {
        p->Flg_Mat = QStringLiteral("PM");
        p->Marcado = false;
        p->PreMatriculado = true;
        p->Confirmado = true;
    }
}

// Rebuilds every row from alunos_ and lista_; a student without a line gets an unchecked box and
// empty class and status. It has to be called after changes to the lines, as the grid does not
// follow them by itself.
void TFrmPMC::MostraGrade()
{
    const int atual = wwDbgAlunos->currentRow();
    wwDbgAlunos->setRowCount(alunos_.size());
    for (int linha = 0; linha < alunos_.size(); ++linha) {
        const auto& [codAlu, nome] = alunos_.at(linha);
        const TPMC* p = LinhaDoAluno(linha);
        auto* marca = new QTableWidgetItem;
        // Without ItemIsUserCheckable a click does not flip the box itself; MarcaAluno decides and
        // the redraw shows the result.
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(p && p->Marcado ? Qt::Checked : Qt::Unchecked);
        wwDbgAlunos->setItem(linha, ColPMC, marca);
        wwDbgAlunos->setItem(linha, ColCodAlu, new QTableWidgetItem(QString::number(codAlu)));
        wwDbgAlunos->setItem(linha, ColNomAlu, new QTableWidgetItem(nome));
        auto* turma = new QTableWidgetItem(p ? p->Sgl_Tur : QString());
        auto* status = new QTableWidgetItem(p ? p->Flg_Mat : QString());
        if (p && p->PreMatriculado) {
            turma->setForeground(Qt::red);
            status->setForeground(Qt::red);
        }
        wwDbgAlunos->setItem(linha, ColSglTur, turma);
        wwDbgAlunos->setItem(linha, ColStatus, status);
    }
    // The former row may no longer exist when a smaller class was loaded.
    if (atual >= 0 && atual < alunos_.size())
        wwDbgAlunos->selectRow(atual);
}

REGISTER_SCREEN("MitPreMatCol", OpenMode::Create, TFrmPMC)
