#include "reports/controls/TFrmCAV.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QLocale>
#include <QLabel>
#include <QTableWidget>

TFrmCAV::TFrmCAV(QWidget* parent)
    : TFrmControle(QStringLiteral("CAV - CONTROLE DE ALUNOS POR VENCIMENTOS"), true, parent)
{
    GrdPlanos = controles::Grade(this, QStringLiteral("GrdPlanos"), {});
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"),
                                 {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Aluno"),
                                  QStringLiteral("Situação FM"), QStringLiteral("Vencimento"),
                                  QStringLiteral("Datas de vencimento")});
    MontaMestreDetalhe(GrdPlanos, GrdAlunos, 4);

    connect(GrdPlanos, &QTableWidget::currentCellChanged, this, [this](int linha) { PlanoAtual(linha); });
    Inicia();
}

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
    const QSignalBlocker b(GrdPlanos);
    GrdPlanos->clear();
    GrdPlanos->setColumnCount(3);
    GrdPlanos->setHorizontalHeaderLabels({QStringLiteral("Plano Pagto."), QStringLiteral("Percent. Acr."),
                                          CursoLirvane() ? QStringLiteral("Dia Vencto. Padr.")
                                                         : QStringLiteral("Tipos de Curso")});
    GrdPlanos->setRowCount(static_cast<int>(planos_.size()));
    for (int i = 0; i < planos_.size(); ++i) {
        const controles::PlanoPgto& p = planos_.at(i);
        controles::PreencheLinha(GrdPlanos, i,
                 {QString::number(p.Pla_Pgto), QLocale().toString(p.Per_Acr, 'f', 2),
                  CursoLirvane() ? QString::number(p.iDiaVntLV) : controles::TipoCurso(p.Flg_TipCur)});
    }
    GrdPlanos->resizeColumnsToContents();
    if (!planos_.isEmpty())
        GrdPlanos->setCurrentCell(0, 0);
    PlanoAtual(planos_.isEmpty() ? -1 : 0);
}

void TFrmCAV::PlanoAtual(int linha)
{
    alunos_.clear();
    if (linha >= 0 && linha < planos_.size()) {
        const controles::PlanoPgto& p = planos_.at(linha);
        try {
            const ui::WaitCursor espera;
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

REGISTER_SCREEN("MitCAV", OpenMode::Child, TFrmCAV)
