/*
 * Shows the payment plans of a period and, for the current plan, its students. Recarrega reads
 * planos_, MostraPlanos fills the first grid and selects row 0, and PlanoAtual reads alunos_ for
 * the row it is given; later moves in the plans grid go straight to PlanoAtual. Grid rows and list
 * entries share their index. The report reuses alunos_ for the current plan and reads anew for all
 * plans.
 */
#include "reports/controls/TFrmCAV.h"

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
#include "reports/controls/TFrmImCAV.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

TFrmCAV::TFrmCAV(QWidget* parent)
    : TFrmControle(QStringLiteral("CAV - CONTROLE DE ALUNOS POR VENCIMENTOS"), true, parent)
{
    // Created without headings because the third depends on the course line; MostraPlanos sets
    // them at each load.
    GrdPlanos = controles::Grade(this, QStringLiteral("GrdPlanos"), {});
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"),
                                 {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Aluno"),
                                  QStringLiteral("Situação FM"), QStringLiteral("Vencimento"),
                                  QStringLiteral("Datas de vencimento")});
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime aluno(s) de todos ou do plano de pagamento selecionado"));
    Topo->addWidget(BtnImprimir);
    MontaMestreDetalhe(GrdPlanos, GrdAlunos, 4);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCAV::Imprimir);
    connect(GrdPlanos, &QTableWidget::currentCellChanged, this, [this](int linha) { PlanoAtual(linha); });
    Inicia();
}

// On a failed read both lists end up empty, so the plans of the period shown before do not remain
// under the new one.
void TFrmCAV::Recarrega()
{
    alunos_.clear();
    try {
        const ui::WaitCursor espera;
        planos_ = controles::QryPlanosPagto(App::instance().DtbRADEZE(), PeriodoEfetivo());
    } catch (const db::DbError& e) {
        planos_.clear();
        erros::Mostra(e);
    }
    MostraPlanos();
}

void TFrmCAV::MostraPlanos()
{
    // Holds until the end of the method: neither the clearing nor the selection of row 0 reads
    // students by signal, and the call at the end does it once. The students' grid is not affected
    // by the blocker.
    const QSignalBlocker b(GrdPlanos);
    // clear() removes the headings along with the cells, which is why they are written again
    // below.
    GrdPlanos->clear();
    GrdPlanos->setColumnCount(3);
    // The third heading and the third cell of each row hang on the same switch, the standard due
    // day or the course types; change them together.
    GrdPlanos->setHorizontalHeaderLabels({QStringLiteral("Plano Pagto."), QStringLiteral("Percent. Acr."),
                                          CursoLirvane() ? QStringLiteral("Dia Vencto. Padr.")
                                                         : QStringLiteral("Tipos de Curso")});
    GrdPlanos->setRowCount(static_cast<int>(planos_.size()));
    for (int i = 0; i < planos_.size(); ++i) {
        const controles::PlanoPgto& p = planos_.at(i);
        controles::PreencheLinha(GrdPlanos, i,
                 {QString::number(p.Pla_Pgto), FormataNumero(p.Per_Acr),
                  CursoLirvane() ? QString::number(p.iDiaVntLV) : controles::TipoCurso(p.Flg_TipCur)});
    }
    GrdPlanos->resizeColumnsToContents();
    if (!planos_.isEmpty())
        GrdPlanos->setCurrentCell(0, 0);
    // With no plans the -1 makes PlanoAtual empty the students' grid and set the count to 0.
    PlanoAtual(planos_.isEmpty() ? -1 : 0);
}

// The list is emptied before the range is tested, so a row of -1 or a failed read shows no
// students instead of those of the previous plan.
void TFrmCAV::PlanoAtual(int linha)
{
    alunos_.clear();
    if (linha >= 0 && linha < planos_.size()) {
        const controles::PlanoPgto& p = planos_.at(linha);
        try {
            const ui::WaitCursor espera;
            // The period comes from the plan's own row and not from the period selected on the
            // screen.
            alunos_ = controles::QryAlunosCAV(App::instance().DtbRADEZE(), p.Num_Per, p.Pla_Pgto);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdAlunos->setRowCount(static_cast<int>(alunos_.size()));
    for (int i = 0; i < alunos_.size(); ++i) {
        const controles::AlunoCAV& a = alunos_.at(i);
        controles::PreencheLinha(GrdAlunos, i,
                 {a.SGL_TUR, QString::number(a.chave.Cod_Alu), a.Nom_Alu, a.Status, a.Vencto, a.Dat_Venctos});
    }
    GrdAlunos->resizeColumnsToContents();
    LblQtde->setText(QString::number(alunos_.size()));
}

// Asks what to print before building anything. Cancelling, a selected plan without students and a
// failed read all give no model, the last two after a message.
std::optional<report::PageModel> TFrmCAV::ModeloImpressao()
{
    const int linha = GrdPlanos->currentRow();
    const bool comPlano = linha >= 0 && linha < planos_.size();
    // "All plans" means those of the current plan's period; the period of the screen serves only
    // when no plan is current.
    const QString numPer = comPlano ? planos_.at(linha).Num_Per : PeriodoEfetivo();
    // Without a current plan the selection text is empty, and the dialog also has a message for
    // that case.
    TFrmEscolhaImpressao escolha({QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE ALUNOS POR VENCIMENTOS"),
                                  QStringLiteral("Plano de pagamento :"), QStringLiteral("Plano selecionado"),
                                  QStringLiteral("Todos os planos"), QStringLiteral("Não há plano selecionado.")},
                                 comPlano ? QString::number(planos_.at(linha).Pla_Pgto) : QString(), this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return std::nullopt;
    // Concerns the selected plan only, since alunos_ says nothing about the other plans.
    if (!escolha.Todos() && alunos_.isEmpty()) {
        ui::Prompts::warning(QStringLiteral("Não há alunos no plano selecionado para imprimir."));
        return std::nullopt;
    }
    try {
        const ui::WaitCursor espera;
        // The 0 in place of a plan's number asks for the students of all plans. For the selected
        // plan the rows on the screen are used without another read.
        const QList<controles::AlunoCAV> alunos =
            escolha.Todos() ? controles::QryAlunosCAV(App::instance().DtbRADEZE(), numPer, 0) : alunos_;
        return TFrmImCAV(alunos, CbxPeriodo->currentText().trimmed(), CursoLirvane());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return std::nullopt;
    }
}

void TFrmCAV::Imprimir()
{
    if (const std::optional<report::PageModel> modelo = ModeloImpressao())
        report::preview(*modelo, this);
}

REGISTER_SCREEN("MitCAV", OpenMode::Child, TFrmCAV)
