/*
 * Lists the enrolments that QryMatCAA returns for the chosen period, and lets two columns be
 * edited by double-click. The year and order controls lead through Recarrega to Le, which refills
 * linhas_ and the grid together, so that row i of one is row i of the other. Edita relies on this
 * match to find the enrolment behind a cell. It passes the editing function a callback that runs
 * Le again with the edited key, which brings the cursor back to that enrolment.
 */
#include "reports/lists/TFrmCAA.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/lists/PecasAuditoria.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// All five parts must agree, so rows of the same student in another class, level or period stay
// distinct.
bool MesmaChave(const controles::ChaveMatricula& a, const controles::ChaveMatricula& b)
{
    return a.Num_Per == b.Num_Per && a.Cod_Cur == b.Cod_Cur && a.Num_Niv == b.Num_Niv && a.Num_Tur == b.Num_Tur &&
           a.Cod_Alu == b.Cod_Alu;
}

}  // namespace

TFrmCAA::TFrmCAA(QWidget* parent)
    : TFrmControle(QStringLiteral("CAA - CONTROLE DE ALUNOS SUJEITOS A ACOMPANHAMENTO"), true, parent)
{
    setWindowState(Qt::WindowMaximized);
    SpeAno = listas::SpinAno(this, Topo, QStringLiteral("Matriculados em"));
    auto* ordenacao = new QWidget(this);
    RbtTurmaAlu = new QRadioButton(QStringLiteral("Turma/Nível e aluno"), ordenacao);
    RbtTurmaAlu->setObjectName(QStringLiteral("RbtTurmaAlu"));
    RbtTurmaAlu->setChecked(true);
    RbtProfessor = new QRadioButton(QStringLiteral("Professor"), ordenacao);
    RbtProfessor->setObjectName(QStringLiteral("RbtProfessor"));
    auto* radios = new QHBoxLayout(ordenacao);
    radios->setContentsMargins(0, 0, 0, 0);
    radios->addWidget(RbtTurmaAlu);
    radios->addWidget(RbtProfessor);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(ordenacao);
    ordem->addStretch();
    ordem->addWidget(new QLabel(QStringLiteral("Duplo-Clique nos campos \"Resultado do Contato\" ou \"Parecer do "
                                               "Professor\", permite sua digitação."),
                                this));
    // The column order is shared: Le fills the cells in this order, and positions 7 and 11 are
    // kColunaRstCon and kColunaPacPro. A column inserted before them means changing all three
    // places.
    wwDbgMatCAA = controles::Grade(
        this, QStringLiteral("wwDbgMatCAA"),
        {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Telefone"),
         QStringLiteral("Nome do Responsável"), QStringLiteral("Tel. do Respons."), QStringLiteral("Origem"),
         QStringLiteral("Result. do Contato"), QStringLiteral("Data\ndo Contato"), QStringLiteral("Contato\nfeito por"),
         QStringLiteral("Professor"), QStringLiteral("Parecer do Professor")});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(ordem);
    layout->addWidget(wwDbgMatCAA, 1);
    resize(1200, 600);
    // One connection serves both buttons: they are exclusive under the same parent, so choosing
    // either toggles this one, and connecting both would read the list twice.
    connect(RbtTurmaAlu, &QRadioButton::toggled, this, [this] { Recarrega(); });
    // The text changes at each keystroke; typing 2024 passes through 2, 20 and 202, and only the
    // four-character text starts a reading.
    connect(SpeAno, &QSpinBox::textChanged, this, [this](const QString& texto) {
        if (texto.size() == 4)
            Recarrega();
    });
    connect(wwDbgMatCAA, &QTableWidget::cellDoubleClicked, this, &TFrmCAA::Edita);
    // Stays last, because Le uses SpeAno, RbtProfessor and the grid, which must exist before a
    // first reading.
    Inicia();
}

void TFrmCAA::Recarrega() { Le({}); }

// After the reading the cursor goes to the row whose key equals voltaPara, or to the first row
// when none does.
void TFrmCAA::Le(const controles::ChaveMatricula& voltaPara)
{
    SpeAno->setEnabled(CursoLirvane());
    try {
        const ui::WaitCursor espera;
        linhas_ = listas::QryMatCAA(App::instance().DtbRADEZE(), PeriodoEfetivo(),
                                    CursoLirvane() ? std::optional<int>(SpeAno->value()) : std::nullopt,
                                    RbtProfessor->isChecked());
    } catch (const db::DbError& e) {
        // Without this a failed query would leave the rows of the previous filter in the grid
        // under the new one.
        linhas_.clear();
        erros::Mostra(e);
    }
    wwDbgMatCAA->setRowCount(static_cast<int>(linhas_.size()));
    // -1 marks an empty list, where there is no cell to make current.
    int atual = linhas_.isEmpty() ? -1 : 0;
    for (int i = 0; i < linhas_.size(); ++i) {
        const listas::LinhaCAA& l = linhas_.at(i);
        controles::PreencheLinha(wwDbgMatCAA, i,
                                 {l.SGL_TUR, QString::number(l.chave.Cod_Alu), l.Nom_Alu, l.Tel_Rsd, l.Resp,
                                  l.Tel_RsdRes, l.Origem, l.Rst_Con, l.Dat_Con.toString(QStringLiteral("dd/MM/yyyy")),
                                  l.RespContato, l.Nom_Hor, l.Pac_Pro});
        if (MesmaChave(l.chave, voltaPara))
            atual = i;
    }
    wwDbgMatCAA->resizeColumnsToContents();
    if (atual >= 0)
        wwDbgMatCAA->setCurrentCell(atual, 0);
}

void TFrmCAA::Edita(int linha, int coluna)
{
    if (linha < 0 || linha >= linhas_.size() || (coluna != kColunaRstCon && coluna != kColunaPacPro))
        return;
    // A copy, not a reference: the callback runs Le, which replaces linhas_ and would leave a
    // reference into it dangling.
    const listas::LinhaCAA l = linhas_.at(linha);
    const auto rele = [this, chave = l.chave] { Le(chave); };
    if (coluna == kColunaRstCon)
        controles::RegistraContato(this, App::instance().DtbRADEZE(), l.chave, QStringLiteral("CAA"), l.Rst_Con, rele);
    else
        listas::RegistraParecer(this, App::instance().DtbRADEZE(), l.chave, l.Pac_Pro, rele);
}

REGISTER_SCREEN("MitCAA", OpenMode::Child, TFrmCAA)
