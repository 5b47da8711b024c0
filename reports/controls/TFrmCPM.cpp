/*
 * Runs a master and detail pair: Recarrega reads the students of the chosen period, and AlunoAtual
 * reads the packages of whichever student becomes current. Both leave their result in members,
 * alunos_ and linhas_, whose order matches the grid rows. Printing builds a page model from those
 * packages, or from a new read covering all students, and opens it in a preview.
 */
#include "reports/controls/TFrmCPM.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmEscolhaImpressao.h"
#include "reports/controls/TFrmImCPM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFrmCPM::TFrmCPM(QWidget* parent)
    : TFrmControle(QStringLiteral("CPA - CONTROLE DE PACOTES DE MATRÍCULAS"), true, parent)
{
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"), {QStringLiteral("Código"), QStringLiteral("Aluno")});
    GrdPacotes = controles::Grade(
        this, QStringLiteral("GrdPacotes"),
        {QStringLiteral("Pacote"), QStringLiteral("Período"), QStringLiteral("Nível/Turma"), QStringLiteral("Status"),
         QStringLiteral("Aprovado/Repr."), QStringLiteral("Valor c/ desconto"), QStringLiteral("Datas de vencimento"),
         QStringLiteral("Data vig. mens.")});
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime pacote(s) de matrículas de todos ou do aluno selecionado"));
    Topo->addWidget(BtnImprimir);
    MontaMestreDetalhe(GrdAlunos, GrdPacotes, 3);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCPM::Imprimir);
    // The signal carries the new and the previous cell; the lambda takes only the first value, the
    // new row.
    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { AlunoAtual(linha); });
    Inicia();
}

void TFrmCPM::Recarrega()
{
    // The period is kept so that the package reads and the printing that follow use the same one
    // as the student list.
    periodo_ = PeriodoEfetivo();
    try {
        const ui::WaitCursor espera;
        alunos_ = controles::QryCPMAlunos(App::instance().DtbRADEZE(), periodo_);
    } catch (const db::DbError& e) {
        alunos_.clear();
        erros::Mostra(e);
    }
    {
        // Filling the grid can change its current cell, which would start a package query through
        // AlunoAtual. Signals stay blocked for this block only, and the single explicit call below
        // does the work once.
        const QSignalBlocker b(GrdAlunos);
        controles::PreencheAlunos(GrdAlunos, alunos_);
    }
    LblQtde->setText(QString::number(alunos_.size()));
    // With no students, -1 makes AlunoAtual empty the package grid.
    AlunoAtual(alunos_.isEmpty() ? -1 : 0);
}

void TFrmCPM::AlunoAtual(int linha)
{
    // Cleared first, so a row out of range or a failed query leaves an empty grid, not the
    // packages of the previous student.
    linhas_.clear();
    if (linha >= 0 && linha < alunos_.size()) {
        try {
            const ui::WaitCursor espera;
            linhas_ = controles::QryCPMPacMat(App::instance().DtbRADEZE(), alunos_.at(linha).Cod_Alu, periodo_);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdPacotes->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const controles::LinhaCPA& l = linhas_.at(i);
        controles::PreencheLinha(GrdPacotes, i,
                                 {l.Pacote, l.Periodo, l.SGL_TUR, l.Flg_Mat, l.AprRepr,
                                  l.VlrParPacDes ? FormataMoeda(*l.VlrParPacDes) : QString(), l.Dat_Venctos,
                                  l.DataVigencia});
        // The row must be filled before this, since item() returns null for a cell that was never
        // set. The entry's Erro text appears as the tooltip of the value cell.
        GrdPacotes->item(i, kColunaValor)->setToolTip(l.Erro);
    }
    GrdPacotes->resizeColumnsToContents();
}

// An empty result means either that the choice was cancelled or that the read failed, the latter
// after showing the error; Imprimir then opens no preview.
std::optional<report::PageModel> TFrmCPM::ModeloImpressao()
{
    const int linha = GrdAlunos->currentRow();
    TFrmEscolhaImpressao escolha(
        {QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE PACOTE(S) DE MATRÍCULAS POR ALUNO"), QStringLiteral("Aluno :"),
         QStringLiteral("Aluno selecionado"), QStringLiteral("Todos os alunos"), QStringLiteral("Não há aluno selecionado.")},
        linha >= 0 && linha < alunos_.size() ? alunos_.at(linha).Nom_Alu : QString(), this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return std::nullopt;
    try {
        const ui::WaitCursor espera;
        // Student code 0 requests the packages of all students. For a single student the list
        // already on screen is reused without another query.
        const QList<controles::LinhaCPA> linhas =
            escolha.Todos() ? controles::QryCPMPacMat(App::instance().DtbRADEZE(), 0, periodo_) : linhas_;
        return TFrmImCPM(linhas, CbxPeriodo->currentText().trimmed(), CursoLirvane());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

void TFrmCPM::Imprimir()
{
    if (const std::optional<report::PageModel> modelo = ModeloImpressao())
        report::preview(*modelo, this);
}

REGISTER_SCREEN("MitCPM", OpenMode::Child, TFrmCPM)
