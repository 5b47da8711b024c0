/*
 * Shows the students of one class with their marks and concept, and writes a new concept as soon
 * as it is picked in the combo under the grid. Carrega fills alunos_ and the grid in the same
 * order, so a grid row is also an index into alunos_. EscolheConceito relies on that to find the
 * student, updates his enrolment and calls Carrega again to show what is stored.
 */
#include "classes/diary/TFrmLanCon.h"

#include "classes/diary/Componentes.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {


}  // namespace

TFrmLanCon::TFrmLanCon(QWidget* owner, const fch::Turma& turma) : QDialog(owner), turma_(turma)
{
    setObjectName(QStringLiteral("FrmLanCon"));
    setWindowTitle(QStringLiteral("LANÇAR CONCEITOS"));
    auto* l = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(0, 5, this);
    wwDBGrid1->setObjectName(QStringLiteral("wwDBGrid1"));
    wwDBGrid1->setHorizontalHeaderLabels({"Cód", "Nome do Aluno", "MPO", "MPE", "Conceito"});
    diario::PreparaGrade(wwDBGrid1);
    l->addWidget(wwDBGrid1);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(new QLabel(QStringLiteral("Conceito"), this));
    wwDBComboBox1 = new QComboBox(this);
    wwDBComboBox1->setObjectName(QStringLiteral("wwDBComboBox1"));
    wwDBComboBox1->addItems({"A", "B", "C", "D", "E", "-"});
    wwDBComboBox1->setCurrentIndex(-1);
    baixo->addWidget(wwDBComboBox1);
    baixo->addStretch();
    l->addLayout(baixo);
    // textActivated fires only for a choice made by the user, so setting the index from code
    // writes nothing.
    connect(wwDBComboBox1, &QComboBox::textActivated, this, &TFrmLanCon::EscolheConceito);
    Carrega(0);
}

// codAlu is the student to leave current; a code that is not in the list leaves the first row
// current.
void TFrmLanCon::Carrega(int codAlu)
{
    try {
        const SessionState& s = App::instance().session();
        alunos_ = fch::Le(App::instance().DtbRADEZE(), turma_, s.Sgl_Uni, s.Flg_Fch).alunos;
    } catch (const std::exception& e) {
        // Emptied so that a failed read leaves no rows that could still be given a concept.
        alunos_.clear();
        erros::Mostra(e);
    }
    wwDBGrid1->setRowCount(alunos_.size());
    int atual = 0;
    for (int r = 0; r < alunos_.size(); ++r) {
        const fch::Aluno& a = alunos_.at(r);
        const QStringList textos = {QString::number(a.codAlu), a.nome, FormataNumero(a.notMPO), FormataNumero(a.notMPE), a.codCoe};
        for (int c = 0; c < textos.size(); ++c)
            wwDBGrid1->setItem(r, c, diario::Celula(textos.at(c), c == 1 ? Qt::AlignLeft : Qt::AlignRight));
        if (a.codAlu == codAlu)
            atual = r;
    }
    wwDBGrid1->setCurrentCell(alunos_.isEmpty() ? -1 : atual, 0);
    wwDBGrid1->resizeColumnsToContents();
}

void TFrmLanCon::EscolheConceito(const QString& conceito)
{
    const int r = wwDBGrid1->currentRow();
    if (r < 0 || r >= alunos_.size())
        return;
    const int codAlu = alunos_.at(r).codAlu;
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    QStringLiteral("UPDATE TbMatricula SET Cod_Coe = :Cod_Coe WHERE %1 AND Cod_Alu = :Cod_Alu").arg(fch::kFiltroTurma));
        fch::BindTurma(q, turma_).bind("Cod_Coe", conceito).bind("Cod_Alu", codAlu).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Runs after a failed update too, so the grid goes back to the stored concept.
    Carrega(codAlu);
}
