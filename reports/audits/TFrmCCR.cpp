/*
 * Keeps two things side by side: the students read for the period and the classes picked for them.
 * Recarrega replaces alunos_ and Mostra draws it, so a grid row number is also an index into the
 * list. Picks live apart in escolhas_, keyed by the enrolment and not by the row, which lets them
 * outlive a reload. A pick must exist before MatriculaCR will run, and each attempt there ends
 * with a fresh read.
 */
#include "reports/audits/TFrmCCR.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCCR::TFrmCCR(QWidget* parent) : TFrmControle(QStringLiteral("CCR - CONTROLE DE CURSOS DE REVISÃO"), false, parent)
{
    PeriodosAoRedor(9, 0);
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"),
                                 {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Turma\nde Origem"),
                                  QStringLiteral("Turma CR")});
    BtnTurmaCR = new QPushButton(QStringLiteral("Turma CR..."), this);
    BtnTurmaCR->setObjectName(QStringLiteral("wwDlcTurmaCR"));
    PanMatCR = new QPushButton(QStringLiteral("MATRICULAR O ALUNO NO CR"), this);
    PanMatCR->setObjectName(QStringLiteral("PanMatCR"));
    auto* painel = new QWidget(this);
    auto* comandos = new QVBoxLayout(painel);
    comandos->addWidget(BtnTurmaCR);
    comandos->addWidget(PanMatCR);
    comandos->addStretch();
    MontaMestreDetalhe(GrdAlunos, painel, 0);

    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, &TFrmCCR::AtualizaComando);
    connect(GrdAlunos, &QTableWidget::cellDoubleClicked, this, [this](int, int coluna) {
        if (coluna == 3)
            PesquisaTurma();
    });
    connect(BtnTurmaCR, &QPushButton::clicked, this, &TFrmCCR::PesquisaTurma);
    connect(PanMatCR, &QPushButton::clicked, this, &TFrmCCR::MatriculaCR);
    Inicia();
}

// The separators keep keys apart: without them Num_Niv 1 with Num_Tur 23 and Num_Niv 12 with
// Num_Tur 3 would give the same text.
TFrmCCR::Chave TFrmCCR::chave(const ccr::AlunoCCR& a)
{
    const ccr::Turma& o = a.origem;
    return {QStringLiteral("%1|%2|%3|%4").arg(o.Num_Per).arg(o.Cod_Cur).arg(o.Num_Niv).arg(o.Num_Tur), a.Cod_Alu};
}

// The pointer goes into alunos_, so it must not be used after Recarrega has cleared the list. It
// is null when the grid has no current row.
const ccr::AlunoCCR* TFrmCCR::atual() const
{
    const int linha = GrdAlunos->currentRow();
    return linha >= 0 && linha < alunos_.size() ? &alunos_.at(linha) : nullptr;
}

void TFrmCCR::Recarrega()
{
    // Emptied before the read, so that a failed read shows an empty grid and not the students of
    // the former period.
    alunos_.clear();
    try {
        const ui::WaitCursor espera;
        alunos_ = ccr::QryAlunosCCR(App::instance().DtbRADEZE(), PeriodoEfetivo());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    Mostra();
}

void TFrmCCR::Mostra()
{
    // Taken before the row count changes, since shrinking the grid can move the current row.
    const int linhaAtual = GrdAlunos->currentRow();
    {
        // While the rows are rebuilt the grid must not report cell changes; AtualizaComando runs
        // once at the end instead.
        const QSignalBlocker b(GrdAlunos);
        GrdAlunos->setRowCount(static_cast<int>(alunos_.size()));
        for (int i = 0; i < alunos_.size(); ++i) {
            const ccr::AlunoCCR& a = alunos_.at(i);
            controles::PreencheLinha(GrdAlunos, i, {QString::number(a.Cod_Alu), a.Nom_Alu, a.SGL_TUR,
                                                    escolhas_.value(chave(a)).sigla});
        }
        GrdAlunos->resizeColumnsToContents();
        // The old position is kept where possible: row 4 with three students left becomes row 2,
        // and -1 becomes row 0.
        if (!alunos_.isEmpty())
            GrdAlunos->setCurrentCell(qBound(0, linhaAtual, static_cast<int>(alunos_.size()) - 1), 0);
    }
    LblQtde->setText(QString::number(alunos_.size()));
    AtualizaComando();
}

void TFrmCCR::AtualizaComando()
{
    const ccr::AlunoCCR* a = atual();
    BtnTurmaCR->setEnabled(a != nullptr);
    PanMatCR->setEnabled(a && escolhas_.contains(chave(*a)));
}

void TFrmCCR::PesquisaTurma()
{
    const ccr::AlunoCCR* a = atual();
    if (!a)
        return;
    TFrmConTurma pesquisa(this);
    pesquisa.TiposCurso = 2;
    pesquisa.TravaTiposCurso = true;
    pesquisa.CodIdioma = a->Cod_Idi;
    // The zero date as the reference: every class with a last lesson is active.
    pesquisa.FiltraData = true;
    pesquisa.DataInicio = QDate(1899, 12, 30);
    pesquisa.Periodo = PeriodoEfetivo();
    int resposta = QDialog::Rejected;
    {
        const ui::WaitCursor espera;
        resposta = ui::runModal(pesquisa);
    }
    if (resposta == QDialog::Accepted && pesquisa.CodCur > 0)
        EscolheTurma({pesquisa.Periodo, pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur}, pesquisa.SglTur);
}

void TFrmCCR::EscolheTurma(const ccr::Turma& turma, const QString& sigla)
{
    if (const ccr::AlunoCCR* a = atual()) {
        // A second pick for the same enrolment replaces the first.
        escolhas_.insert(chave(*a), {turma, sigla});
        Mostra();
    }
}

void TFrmCCR::MatriculaCR()
{
    const ccr::AlunoCCR* a = atual();
    // The button's condition is tested again because the method is public; the question comes
    // last, so it is asked only when there is something to enrol.
    if (!a || !escolhas_.contains(chave(*a)) || !ui::Prompts::confirm(QStringLiteral("Confirma a matrícula?")))
        return;
    const ccr::AlunoCCR aluno = *a;
    try {
        const ui::WaitCursor espera;
        ccr::MatriculaCR(App::instance().DtbRADEZE(), aluno, escolhas_.value(chave(aluno)).turma);
        // Reached only when the enrolment did not throw, so after a failure the pick is still
        // there for another try.
        escolhas_.remove(chave(aluno));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    Recarrega();
}

REGISTER_SCREEN("MitCCR", OpenMode::Child, TFrmCCR)
