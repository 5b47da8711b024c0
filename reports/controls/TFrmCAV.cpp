#include "reports/controls/TFrmCAV.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget* grade(QWidget* pai, const QString& nome)
{
    auto* g = new QTableWidget(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

void preenche(QTableWidget* g, int linha, const QStringList& textos)
{
    for (int c = 0; c < textos.size(); ++c)
        g->setItem(linha, c, new QTableWidgetItem(textos.at(c)));
}

}  // namespace

TFrmCAV::TFrmCAV(QWidget* parent)
    : TFrmControle(QStringLiteral("CAV - CONTROLE DE ALUNOS POR VENCIMENTOS"), true, parent)
{
    GrdPlanos = grade(this, QStringLiteral("GrdPlanos"));
    GrdAlunos = grade(this, QStringLiteral("GrdAlunos"));
    GrdAlunos->setColumnCount(6);
    GrdAlunos->setHorizontalHeaderLabels({QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Aluno"),
                                          QStringLiteral("Situação FM"), QStringLiteral("Vencimento"),
                                          QStringLiteral("Datas de vencimento")});
    GrdAlunos->horizontalHeader()->setStretchLastSection(true);
    LblQtde = new QLabel(this);
    LblQtde->setObjectName(QStringLiteral("LblQtde"));

    auto* meio = new QHBoxLayout;
    meio->addWidget(GrdPlanos, 1);
    meio->addWidget(GrdAlunos, 4);
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("Qtde. de alunos apresentados:"), this));
    base->addWidget(LblQtde);
    base->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(meio, 1);
    layout->addLayout(base);
    resize(1100, 600);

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
        preenche(GrdPlanos, i,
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
        preenche(GrdAlunos, i,
                 {a.SGL_TUR, QString::number(a.chave.Cod_Alu), a.Nom_Alu, a.Status, a.Vencto, a.Dat_Venctos});
    }
    GrdAlunos->resizeColumnsToContents();
    LblQtde->setText(QString::number(alunos_.size()));
}

REGISTER_SCREEN("MitCAV", OpenMode::Child, TFrmCAV)
