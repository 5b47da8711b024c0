/*
 * Shows enrolments read from the database in a grid, where table row i is always element i of
 * linhas_, so the current row number doubles as the index into the list. Carrega is the one place
 * that fills linhas_: it runs at the end of construction, on a click of either radio button and
 * after a contact is recorded, then redraws the grid, the count and the button states together.
 * The buttons work on the entry that atual() finds for the current row, and hand its student code
 * or key to the screen they open.
 */
#include "reports/controls/TFrmCLV.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TFrmMain.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/TFrmControle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An invalid date, such as one never recorded, gives an empty cell; 5 March 2024 gives
// "05/03/2024".
QString dataCurta(const QDateTime& d) { return d.isValid() ? d.date().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// An absent value stays blank, so it can be told apart from a real 0, which is written as "0".
QString numero(const std::optional<int>& n) { return n ? QString::number(*n) : QString(); }

// A screen of the registry beside this one: a child of the main window's area, or a window of its own.
// Another unit of the folder has a name like this: this one is the unit's own.
namespace RADEZE_UNIDADE {
// With a main window the screen becomes its child and the function returns early; otherwise it is
// shown directly, which for a widget without parent means a window of its own.
void mostraAoLado(QWidget* tela)
{
    if (TFrmMain* principal = App::instance().FrmMain) {
        principal->MostraFilha(tela);
        return;
    }
    tela->show();
}
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmCLV::TFrmCLV(QWidget* parent) : QWidget(parent)
{
    // Closing the screen destroys it along with its child widgets, so no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CLV - CONTROLE DE ANDAMENTO LIRVANE"));
    RbtAtivas = new QRadioButton(QStringLiteral("Matrículas ativas"), this);
    RbtGeral = new QRadioButton(QStringLiteral("Geral"), this);
    // Set before the connections and the first Carrega, which reads the radio buttons to choose
    // between "A" and "G".
    RbtAtivas->setChecked(true);
    LblExplicacao = new QLabel(QStringLiteral("Matrículas ativas = Matriculados Pleno sem média final\n"
                                              "Geral = Matriculados Pleno com ou sem média final"),
                               this);
    // The 14 headers must keep the order of the texts built in Mostra. Counted from 0, position 3
    // is the progress text that may turn red and position 11 is kColunaResultado, the column that
    // reacts to a double-click; moving a column means changing all of these.
    wwDBGridMat = new QTableWidget(0, 14, this);
    wwDBGridMat->setHorizontalHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Código"), QStringLiteral("Nível"), QStringLiteral("Andamento"),
         QStringLiteral("Data da\nmatrícula"), QStringLiteral("Prazo\nmáximo\ndo Nível"),
         QStringLiteral("Ritmo ideal\npara conclusão\nde uma lição\n(em dias)"),
         QStringLiteral("Qtde. ideal\nde lições\nconcluídas"), QStringLiteral("Qtde.\nlições\nconcluídas"),
         QStringLiteral("Média final"), QStringLiteral("Telefone"), QStringLiteral("Resultado do contato"),
         QStringLiteral("Data \ndo contato"), QStringLiteral("Contato\nfeito por")});
    wwDBGridMat->setToolTip(QStringLiteral("Duplo-Clique no campo \"Resultado do Contato\", permite sua digitação."));
    wwDBGridMat->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGridMat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGridMat->setWordWrap(true);
    wwDBGridMat->resizeColumnsToContents();
    // Rows become two and a half times as high to hold wrapped text. The multiplication comes
    // first because the arithmetic is in integers: 30 * 5 / 2 is 75, while 5 / 2 on its own would
    // be cut to 2.
    wwDBGridMat->verticalHeader()->setDefaultSectionSize(wwDBGridMat->verticalHeader()->defaultSectionSize() * 5 / 2);
    LblQtde = new QLabel(this);
    BtnFI = new QPushButton(QStringLiteral("FI"), this);
    BtnFI->setToolTip(QStringLiteral("FI - Ficha Individual do Aluno"));
    BtnFF = new QPushButton(QStringLiteral("FF"), this);
    BtnFF->setToolTip(QStringLiteral("FF - Ficha Financeira"));
    BtnCPLV = new QPushButton(QStringLiteral("CP-LV"), this);
    BtnCPLV->setToolTip(QStringLiteral("CP-LV - Performance do Aluno"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(RbtAtivas);
    topo->addWidget(RbtGeral);
    topo->addWidget(LblExplicacao);
    topo->addStretch();
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("Qtde. de registros apresentados:"), this));
    base->addWidget(LblQtde);
    base->addStretch();
    for (QPushButton* b : {BtnFI, BtnFF, BtnCPLV})
        base->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(wwDBGridMat, 1);
    layout->addLayout(base);
    resize(1100, 600);

    // The signal is clicked, not toggled, so one change of choice reads the list once, although
    // two buttons change state. The lambda drops the signal's bool and leaves Carrega its default
    // arguments.
    connect(RbtAtivas, &QRadioButton::clicked, this, [this] { Carrega(); });
    connect(RbtGeral, &QRadioButton::clicked, this, [this] { Carrega(); });
    connect(wwDBGridMat, &QTableWidget::cellDoubleClicked, this, &TFrmCLV::CelulaClicada);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmCLV::AbreFI);
    connect(BtnFF, &QPushButton::clicked, this, &TFrmCLV::AbreFF);
    connect(BtnCPLV, &QPushButton::clicked, this, &TFrmCLV::AbreCPLV);
    // Comes last because Carrega uses the grid, the label and the buttons created above.
    Carrega();
}

// A failed read empties the list and shows the error, but the method goes on, so the grid, the
// count of 0 and the disabled buttons agree with the empty list instead of showing older rows.
void TFrmCLV::Carrega(const QString& sglTur, int codAlu)
{
    try {
        linhas_ = controles::wwQryMatCLV(App::instance().DtbRADEZE(),
                                         RbtGeral->isChecked() ? QStringLiteral("G") : QStringLiteral("A"));
    } catch (const db::DbError& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    Mostra();
    for (QPushButton* b : {BtnFI, BtnFF, BtnCPLV})
        b->setEnabled(!linhas_.isEmpty());
    LblQtde->setText(QString::number(linhas_.size()));
    // The rows must already exist, hence Mostra runs earlier. A negative position from the search
    // is raised to 0, so the first row becomes current.
    if (!linhas_.isEmpty())
        wwDBGridMat->setCurrentCell(std::max(0, controles::LocalizaCLV(linhas_, sglTur, codAlu)), 0);
}

void TFrmCLV::Mostra()
{
    // Shrinking the row count drops surplus rows from the previous read; setItem below replaces
    // whatever remains in the others.
    wwDBGridMat->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        const controles::LinhaCLV& l = linhas_.at(i);
        const QStringList textos{l.Nom_Alu,
                                 QString::number(l.chave.Cod_Alu),
                                 l.SGL_TUR,
                                 l.Andamento,
                                 dataCurta(l.Dat_Mat),
                                 dataCurta(l.dDatMaxLV),
                                 numero(l.Ritmo),
                                 numero(l.Desejavel),
                                 QString::number(l.QtdLicCon),
                                 l.Not_MF ? FormataNumero(*l.Not_MF) : QString(),
                                 l.Tel_Rsd,
                                 l.Rst_Con,
                                 dataCurta(l.Dat_Con),
                                 l.Nom_Usu};
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            // Only the exact text "ATRASADO" in the progress column is drawn in red.
            if (c == 3 && l.Andamento == QLatin1String("ATRASADO"))
                item->setForeground(Qt::red);
            // The table takes ownership of the item and deletes the one it replaces, so nothing is
            // freed here.
            wwDBGridMat->setItem(i, c, item);
        }
    }
    wwDBGridMat->resizeColumnsToContents();
}

// The pointer leads into linhas_ and is valid only until the next Carrega. It is null when the
// table has no current row (-1) or the row lies outside the list, so callers must test it.
const controles::LinhaCLV* TFrmCLV::atual() const
{
    const int i = wwDBGridMat->currentRow();
    return i >= 0 && i < linhas_.size() ? &linhas_.at(i) : nullptr;
}

void TFrmCLV::CelulaClicada(int linha, int coluna)
{
    if (linhas_.isEmpty() || coluna != kColunaResultado || linha < 0 || linha >= linhas_.size())
        return;
    // A copy, not a reference: the callback runs Carrega, which replaces linhas_ and still needs
    // the acronym and student code afterwards to find the row again. The lambda refers to this
    // local copy, so it may be used only while this method is running.
    const controles::LinhaCLV l = linhas_.at(linha);
    controles::RegistraContato(this, App::instance().DtbRADEZE(), l.chave, QStringLiteral("CLV"), l.Rst_Con,
                               [&] { Carrega(l.SGL_TUR, l.chave.Cod_Alu); });
}

void TFrmCLV::AbreFI()
{
    if (const controles::LinhaCLV* l = atual())
        controles::AbreFI(this, l->chave.Cod_Alu);
}

void TFrmCLV::AbreFF()
{
    if (const controles::LinhaCLV* l = atual())
        controles::AbreFF(this, listaFF_, l->chave.Cod_Alu, App::instance().session().sNumPerLV);
}

void TFrmCLV::AbreCPLV()
{
    const controles::LinhaCLV* l = atual();
    // Unlike AbreFI and AbreFF, which do nothing without a current row, this one tells the user,
    // and it also turns down an entry whose student code is 0.
    if (!l || l->chave.Cod_Alu == 0) {
        ui::Prompts::error(QStringLiteral("Selecione um aluno do curso LV."));
        return;
    }
    // The screen is found by name at run time, so its class need not be included here; without an
    // entry or a creation function the method ends quietly.
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmCadPerfLV"));
    if (!e || !e->create)
        return;
    QWidget* tela = e->create(nullptr);
    // The new screen is known here only as a QWidget, so the student, course and level travel as
    // named properties, set before it is shown.
    tela->setProperty("CodAluno", l->chave.Cod_Alu);
    tela->setProperty("NomAluno", l->Nom_Alu);
    tela->setProperty("CodCurso", l->chave.Cod_Cur);
    tela->setProperty("NumNivel", l->chave.Num_Niv);
    RADEZE_UNIDADE::mostraAoLado(tela);
}

REGISTER_SCREEN("MitCLV", OpenMode::Child, TFrmCLV)
