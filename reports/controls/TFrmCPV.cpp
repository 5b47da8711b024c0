/*
 * Keeps the pre-enrolments of a period on screen, lets the user record a contact, move a validity
 * date or undo one, and shows the current student's earlier enrolments underneath. Filters, period
 * changes and finished commands all lead to Carrega, which reads linhas_ and rebuilds the grid row
 * for row, so a grid row number is also an index into linhas_. Carrega then has PreMatriculaAtual
 * fill the lower grid. Because Carrega replaces linhas_, the commands copy their row first and
 * hand its key back, so that the user returns to the same enrolment.
 */
#include "reports/controls/TFrmCPV.h"

#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TMyCalendar.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Two keys are the same enrolment when all five parts agree; the student's code alone is not
// enough, as one student may appear in several classes.
bool mesmaMatricula(const controles::ChaveMatricula& a, const controles::ChaveMatricula& b)
{
    return a.Num_Per == b.Num_Per && a.Cod_Cur == b.Cod_Cur && a.Num_Niv == b.Num_Niv && a.Num_Tur == b.Num_Tur &&
           a.Cod_Alu == b.Cod_Alu;
}

// The initialisation is positional, so the order here has to follow the members of
// TDmOpePeriodo::ChaveMatricula.
TDmOpePeriodo::ChaveMatricula chaveOpePeriodo(const controles::ChaveMatricula& k)
{
    return {k.Num_Per, k.Cod_Cur, k.Num_Niv, k.Num_Tur, k.Cod_Alu};
}

// The question of a pre-enrolment that belongs to a package; empty for one without.
QString perguntaPacote(const TDmOpePeriodo::PacoteMatricula& p)
{
    // The package of two is tested first, because it would also satisfy the test below and get the
    // milder text. With CodPac 7, a total of 2 warns that the whole package goes, a total of 3
    // warns about values alone; CodPac 0 with total 0 gives no question.
    if (p.TotMatPac == 2)
        return QStringLiteral("Esta pré-matrícula pertence a um pacote de matrículas o qual possui apenas duas "
                              "matrículas. Se esta pré-matrícula for desfeita, todo o pacote também será desfeito e o "
                              "valor das mensalidades para as demais pré-matrículas/matrículas do pacote poderá sofrer "
                              "alteração. Deseja desfazer esta pré-matrícula ?");
    if (p.CodPac >= 1)
        return QStringLiteral("Esta pré-matrícula pertence a um pacote de matrículas. Se esta pré-matrícula for "
                              "desfeita, o valor das mensalidades para as demais pré-matrículas/matrículas do pacote "
                              "poderá sofrer alteração. Deseja desfazer esta pré-matrícula ?");
    return {};
}

}  // namespace

TFrmCPV::TFrmCPV(QWidget* parent) : TFrmControle(QStringLiteral("CPM - CONTROLE DE PRÉ-MATRÍCULAS "), true, parent)
{
    RbtNovas = new QRadioButton(QStringLiteral("Matrículas Novas "), this);
    RbtRematriculas = new QRadioButton(QStringLiteral("Rematrículas"), this);
    RbtGeral = new QRadioButton(QStringLiteral("Geral"), this);
    // Apart from the course-line switch of the same window.
    auto* tipos = new QButtonGroup(this);
    for (QRadioButton* r : {RbtNovas, RbtRematriculas, RbtGeral})
        tipos->addButton(r);
    RbtGeral->setChecked(true);
    // The starting ticks are set before `toggled` is connected: that connection goes straight to
    // Recarrega, which the base's set-up guard does not cover, and a later tick would read the
    // list too early.
    ChkVencidas = new QCheckBox(QStringLiteral("Vencidas"), this);
    ChkVencidas->setChecked(true);
    ChkAVencer = new QCheckBox(QStringLiteral("A Vencer"), this);
    GrdPreMatriculas = controles::Grade(
        this, QStringLiteral("GrdPreMatriculas"),
        {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Nome do Responsável"),
         QStringLiteral("Telefone"), QStringLiteral("Tel. do Respons."), QStringLiteral("Resultado do Contato"),
         QStringLiteral("Data do\nContato"), QStringLiteral("Feito Por"), QStringLiteral("Data de Val.\n Pré-M"),
         QStringLiteral("Nº de Vagas\nna Turma")});
    GrdPreMatriculas->setToolTip(
        QStringLiteral("Duplo-Clique no campo \"Resultado do Contato\", permite sua digitação."));
    GrdAnteriores = controles::Grade(this, QStringLiteral("GrdAnteriores"),
                                     {QStringLiteral("Período/Data Matrícula "), QStringLiteral("Nível/Turma"),
                                      QStringLiteral("Sit. do Fechamento do CDM"), QStringLiteral("Status FM")});
    BtnCancelar = new QPushButton(QStringLiteral("CANCELAR PRÉ-MATRICULA"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela a Pré-Matrícula selecionada e libera vaga na turma"));
    // The base ends the period line with a stretch, so inserting at count - 1 puts each filter
    // before it, in this order; the cancel button, added after it, goes to the far right.
    for (QWidget* w : std::initializer_list<QWidget*>{RbtNovas, RbtRematriculas, RbtGeral, ChkVencidas, ChkAVencer})
        Topo->insertWidget(Topo->count() - 1, w);
    Topo->addWidget(BtnCancelar);
    // Evaluated at each click, not now. Without a valid row it gives code 0, on which the record
    // buttons do nothing.
    AdicionaRegistros({QStringLiteral("FI"), QStringLiteral("HE"), QStringLiteral("LIEV")}, [this] {
        const int i = GrdPreMatriculas->currentRow();
        return i >= 0 && i < linhas_.size() ? controles::AlunoAtual{linhas_.at(i).chave.Cod_Alu, linhas_.at(i).Nom_Alu}
                                            : controles::AlunoAtual{};
    });
    auto* lista = new QWidget(this);
    auto* colunas = new QVBoxLayout(lista);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(GrdPreMatriculas, 3);
    colunas->addWidget(GrdAnteriores, 1);
    // The earlier enrolments already sit under the list, inside `lista`, so the place beside it
    // gets an empty widget with weight 0.
    MontaMestreDetalhe(lista, new QWidget(this), 0);

    // `clicked` comes once for a choice, while `toggled` would come from both the radio left and
    // the one chosen and read the list twice.
    for (QRadioButton* r : {RbtNovas, RbtRematriculas, RbtGeral})
        connect(r, &QRadioButton::clicked, this, &TFrmCPV::Recarrega);
    for (QCheckBox* c : {ChkVencidas, ChkAVencer})
        connect(c, &QCheckBox::toggled, this, &TFrmCPV::Recarrega);
    connect(GrdPreMatriculas, &QTableWidget::currentCellChanged, this, [this](int linha) { PreMatriculaAtual(linha); });
    connect(GrdPreMatriculas, &QTableWidget::cellDoubleClicked, this, &TFrmCPV::CelulaClicada);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCPV::CancelaPreMatricula);
    // Has to stay last: it makes the first read, which uses the grids, the buttons and the footer
    // count made above.
    Inicia();
}

int TFrmCPV::validade() const
{
    // The two flags are joined in one value: both boxes ticked gives both bits, none ticked gives
    // 0, which goes to the query as it is.
    return (ChkVencidas->isChecked() ? controles::Vencidas : 0) | (ChkAVencer->isChecked() ? controles::AVencer : 0);
}

controles::TipoCPV TFrmCPV::tipo() const
{
    if (RbtNovas->isChecked())
        return controles::TipoCPV::Novas;
    return RbtRematriculas->isChecked() ? controles::TipoCPV::Rematriculas : controles::TipoCPV::Geral;
}

// The default key names no enrolment to return to, so a change of filter or period starts at the
// first row.
void TFrmCPV::Recarrega() { Carrega({}); }

// Reads the list again and returns to the pre-enrolment given (the first row when it is gone).
void TFrmCPV::Carrega(const controles::ChaveMatricula& volta)
{
    // `volta` is a reference and linhas_ is replaced here, so a caller must not pass a key that
    // lives inside linhas_. A failed read empties the list, so rows of the former filter do not
    // stay under the new one.
    try {
        const ui::WaitCursor espera;
        linhas_ = controles::wwQryMatCPV(App::instance().DtbRADEZE(), PeriodoEfetivo(), tipo(), validade());
    } catch (const db::DbError& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    int atual = 0;
    {
        // Resizing the grid and setting its current cell would emit currentCellChanged on
        // half-filled rows and query the earlier enrolments each time. The signals are held back
        // and PreMatriculaAtual is called once at the end.
        const QSignalBlocker b(GrdPreMatriculas);
        GrdPreMatriculas->horizontalHeaderItem(0)->setText(CursoLirvane() ? QStringLiteral("Nível")
                                                                           : QStringLiteral("Turma"));
        GrdPreMatriculas->setRowCount(static_cast<int>(linhas_.size()));
        for (int i = 0; i < linhas_.size(); ++i) {
            const controles::LinhaCPV& l = linhas_.at(i);
            controles::PreencheLinha(GrdPreMatriculas, i,
                                     {l.SGL_TUR, QString::number(l.chave.Cod_Alu), l.Nom_Alu, l.Resp, l.Tel_Rsd,
                                      l.Tel_RsdRes, l.Rst_Con, controles::DataCurta(l.Dat_Con), l.Nom_Usu,
                                      controles::DataCurta(l.Dat_ValPreMat), l.Num_VagDsp});
            // Column 10 is the number of places, centred for the course line and right-aligned
            // otherwise. The item is touched after PreencheLinha has filled the row.
            GrdPreMatriculas->item(i, 10)->setTextAlignment(
                (CursoLirvane() ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
            // If the enrolment to return to is now at index 4, `atual` becomes 4; if it has left
            // the list, `atual` stays 0.
            if (mesmaMatricula(l.chave, volta))
                atual = i;
        }
        GrdPreMatriculas->resizeColumnsToContents();
        if (!linhas_.isEmpty())
            GrdPreMatriculas->setCurrentCell(atual, 0);
    }
    BtnCancelar->setEnabled(!linhas_.isEmpty());
    HabilitaRegistros(!linhas_.isEmpty());
    LblQtde->setText(QString::number(linhas_.size()));
    PreMatriculaAtual(GrdPreMatriculas->currentRow());
}

void TFrmCPV::PreMatriculaAtual(int linha)
{
    // Cleared before the read, so that no current row or a failed query leaves the lower grid
    // empty instead of showing another student's enrolments.
    anteriores_.clear();
    if (linha >= 0 && linha < linhas_.size()) {
        const controles::LinhaCPV& l = linhas_.at(linha);
        try {
            const ui::WaitCursor espera;
            anteriores_ = controles::wwQryFMAnt(App::instance().DtbRADEZE(), l.chave.Cod_Alu, l.chave.Num_Per);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdAnteriores->setRowCount(static_cast<int>(anteriores_.size()));
    for (int i = 0; i < anteriores_.size(); ++i) {
        const controles::MatriculaAnterior& m = anteriores_.at(i);
        // An enrolment under the course line's pseudo-period is identified by its date; the others
        // show their period, converted from the stored form.
        const QString periodo = m.Num_Per == App::instance().session().sNumPerLV ? controles::DataCurta(m.Dat_Mat)
                                                                                 : ConvertePeriodo(m.Num_Per, 1);
        controles::PreencheLinha(GrdAnteriores, i, {periodo, m.SGL_TUR, m.Flg_Fec, m.Status});
    }
    GrdAnteriores->resizeColumnsToContents();
}

void TFrmCPV::CelulaClicada(int linha, int coluna)
{
    if (linhas_.isEmpty() || linha < 0 || linha >= linhas_.size())
        return;
    if (coluna == kColunaValidade) {
        AlteraValidade(linha);
        return;
    }
    if (coluna != kColunaResultado)
        return;
    // A copy, since Carrega replaces linhas_. The lambda borrows this local, so it may run only
    // until RegistraContato returns.
    const controles::LinhaCPV l = linhas_.at(linha);
    controles::RegistraContato(this, App::instance().DtbRADEZE(), l.chave, QStringLiteral("CPV"), l.Rst_Con,
                               [&] { Carrega(l.chave); });
}

void TFrmCPV::AlteraValidade(int linha)
{
    const controles::LinhaCPV l = linhas_.at(linha);
    TMyCalendar calendario(this);
    // The picker opens on the present validity, or on today when the row has none.
    calendario.setDataSelecionada(l.Dat_ValPreMat.isValid() ? l.Dat_ValPreMat : QDate::currentDate());
    if (ui::runModal(calendario) != QDialog::Accepted || !calendario.DataSelecionada().isValid())
        return;
    try {
        TDmOpePeriodo::StpAltValPreMat(chaveOpePeriodo(l.chave), calendario.DataSelecionada());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // The new date may take the row out of the ticked filters; Carrega then settles on the first
    // row.
    Carrega(l.chave);
    // Carrega leaves column 0 current; this puts the cursor back on the validity column. An empty
    // list has no current row and is left alone.
    if (GrdPreMatriculas->currentRow() >= 0)
        GrdPreMatriculas->setCurrentCell(GrdPreMatriculas->currentRow(), kColunaValidade);
}

void TFrmCPV::CancelaPreMatricula()
{
    const int linha = GrdPreMatriculas->currentRow();
    if (linha < 0 || linha >= linhas_.size())
        return;
    const controles::LinhaCPV alvo = linhas_.at(linha);
    if (!ui::Prompts::confirm(QStringLiteral("Deseja desfazer esta pré-matrícula?")))
        return;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // The package is looked up after the first question is accepted, and a second question
        // follows just for a package. Refusing either one leaves before anything is written.
        const QString pergunta = perguntaPacote(TDmOpePeriodo::QryPacMatAlu(chaveOpePeriodo(alvo.chave)));
        if (!pergunta.isEmpty() && !ui::Prompts::confirm(pergunta))
            return;
        // Created after the questions, so the wait cursor does not cover them.
        const ui::WaitCursor espera;
        // The cancellation counts once commit is reached; a DbError thrown before that skips it
        // and also skips the re-read.
        db::Transaction t(c);
        controles::CancelaPreMatricula(c, alvo.chave);
        t.commit();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // The undone row is gone, so the cursor goes to the one above: undoing row 5 returns to the
    // enrolment of row 4, undoing row 0 to the first row. linhas_ still holds the old list here,
    // and the conditional yields a copy of the key, which outlives its replacement in Carrega.
    Carrega(linha > 0 ? linhas_.at(linha - 1).chave : controles::ChaveMatricula{});
    ui::Prompts::information(QStringLiteral("Pré-matrícula cancelada."));
}

REGISTER_SCREEN("MitCPV", OpenMode::Child, TFrmCPV)
