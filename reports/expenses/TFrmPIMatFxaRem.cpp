/*
 * Lets the user choose a period, languages and a base date, has the server count the enrolments by
 * pay band, and shows and prints the outcome. The update fills a table of the database session;
 * the branch totals, the employee list, the bands of the current employee and the printed rows are
 * then read back from it, so nothing can be read before an update. Changing the choice empties the
 * screen and disables printing, which keeps the result shown in step with the controls. Closing
 * the window drops the session's table if an update ever succeeded.
 */
#include "reports/expenses/TFrmPIMatFxaRem.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/AjustesTela.h"
#include "reports/controls/GradeControle.h"
#include "reports/expenses/PecasDespesas.h"
#include "reports/expenses/TFrmCadFxaRemVar.h"
#include "reports/expenses/TFrmImMatFxaRem.h"
#include "reports/statistics/Estatisticas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* Total(QWidget* pai, QHBoxLayout* linha, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    linha->addWidget(e);
    return e;
}

QCheckBox* Marca(QWidget* pai, QHBoxLayout* linha, const QString& nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    linha->addWidget(c);
    return c;
}

// The cells follow the column order of DbgFaixas, where the net count stands before the value. The
// net count keeps two decimals because it can hold halves.
QStringList Textos(const faixas::LinhaFaixa& l)
{
    return {l.faixa, QString::number(l.totais.qtd), estatisticas::Decimal2(l.totais.liquida.toDouble()),
            FormataMoeda(l.totais.valor)};
}

}  // namespace

TFrmPIMatFxaRem::TFrmPIMatFxaRem(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPIMatFxaRem"));
    // Closing deletes the widget, and it is the destructor that drops the session's table.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RELATÓRIO DE MATRÍCULAS POR FAIXAS DE REMUNERAÇÃO"));
    auto* layout = new QVBoxLayout(this);
    auto* selecao = new QGroupBox(QStringLiteral("Seleção : "), this);
    auto* linhas = new QVBoxLayout(selecao);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(QStringLiteral("Tipo : GERAL"), selecao));
    CbxPeriodo = pecas::Periodos(selecao, tipo, 4, 2);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    // A hidden working list: PeriodoAnterior refills it at each call to find the previous period,
    // and no signal of it is connected.
    CbxPeriodoAnt = new QComboBox(selecao);
    CbxPeriodoAnt->setObjectName(QStringLiteral("CbxPeriodoAnt"));
    CbxPeriodoAnt->hide();
    auto* idiomas = new QGroupBox(QStringLiteral("Idiomas : "), selecao);
    auto* marcas = new QHBoxLayout(idiomas);
    ChbIng = Marca(idiomas, marcas, QStringLiteral("ChbIng"), QStringLiteral("Inglês"));
    ChbEsp = Marca(idiomas, marcas, QStringLiteral("ChbEsp"), QStringLiteral("Espanhol"));
    ChbPor = Marca(idiomas, marcas, QStringLiteral("ChbPor"), QStringLiteral("Português"));
    tipo->addWidget(idiomas);
    tipo->addStretch(1);
    linhas->addLayout(tipo);
    auto* opcoes = new QHBoxLayout;
    ChbPer1 = Marca(selecao, opcoes, QStringLiteral("ChbPer1"), QStringLiteral("Considerar o 1º período como curso de verão"));
    opcoes->addWidget(new QLabel(QStringLiteral("Data base"), selecao));
    wwDclDatBas = new CampoData(selecao);
    wwDclDatBas->setObjectName(QStringLiteral("wwDclDatBas"));
    wwDclDatBas->setReadOnly(true);
    opcoes->addWidget(wwDclDatBas);
    opcoes->addStretch(1);
    linhas->addLayout(opcoes);
    for (const char* nota : {"* Na opção 'Geral', não são considerados os cursos especiais",
                             "**Inclui alunos novos e ex-alunos, inclusive TROU (e alunos antigos se 1º período).",
                             "***Na qtde. líquida de matrículas, o aluno TROU enviado/recebido vale meio."})
        linhas->addWidget(new QLabel(QString::fromUtf8(nota), selecao));
    layout->addWidget(selecao);

    auto* botoes = new QHBoxLayout;
    auto* operar = new QPushButton(QStringLiteral("OPERAR FAIXAS DE REMUNERAÇÃO VARIÁVEL"), this);
    operar->setObjectName(QStringLiteral("PanOpeFxa"));
    operar->setFlat(true);
    auto* atualizar = new QPushButton(QStringLiteral("&ATUALIZAR"), this);
    atualizar->setObjectName(QStringLiteral("BtnAtualizar"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime matrículas por faixas de remuneração"));
    botoes->addWidget(operar);
    botoes->addStretch(1);
    botoes->addWidget(atualizar);
    botoes->addWidget(BtnImprimir);
    layout->addLayout(botoes);

    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("TOTAL DA FILIAL : "), this));
    EdtTotMat = Total(this, totais, QStringLiteral("EdtTotMat"));
    EdtTotLiq = Total(this, totais, QStringLiteral("EdtTotLiq"));
    EdtTotVlr = Total(this, totais, QStringLiteral("EdtTotVlr"));
    layout->addLayout(totais);
    auto* grades = new QHBoxLayout;
    DbgFuncionarios = controles::Grade(this, QStringLiteral("DbgFuncionarios"), {QStringLiteral("Funcionário")});
    ui::AjustaColunas(*DbgFuncionarios);
    DbgFaixas = controles::Grade(this, QStringLiteral("DbgFaixas"),
                                 {QStringLiteral("Nº da Faixa"), QStringLiteral("Qtde. de matrículas"),
                                  QStringLiteral("Qtde. líquida de matríc."), QStringLiteral("Valor da remuneração")});
    ui::AjustaColunas(*DbgFaixas);
    grades->addWidget(DbgFuncionarios, 1);
    grades->addWidget(DbgFaixas, 2);
    layout->addLayout(grades, 1);

    ChbIng->setChecked(true);
    ChbPer1->setChecked(true);
    wwDclDatBas->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    // PrimeiroPeriodo reads ChbPer1, so that box has to be checked before this call. A period
    // starting with '1' then opens with the three languages checked, another one with English
    // alone.
    const bool todos = PrimeiroPeriodo();
    ChbEsp->setChecked(todos);
    ChbPor->setChecked(todos);
    LimpaResultado();

    // Connected after the starting choice is in place, so that filling the controls above does not
    // run the handlers.
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmPIMatFxaRem::EscolhePeriodo);
    // The signal is clicked and not toggled: EscolheIdioma itself calls setChecked on these boxes,
    // and toggled would call it again from inside its own loop.
    for (QCheckBox* c : {ChbIng, ChbEsp, ChbPor})
        connect(c, &QCheckBox::clicked, this, [this, c] { EscolheIdioma(c); });
    // No language was clicked here, so the null lets EscolheIdioma keep the first one checked.
    connect(ChbPer1, &QCheckBox::clicked, this, [this] { EscolheIdioma(nullptr); });
    connect(wwDclDatBas, &CampoData::dataEscolhida, this, &TFrmPIMatFxaRem::LimpaResultado);
    connect(operar, &QPushButton::clicked, this, [this] {
        // The dialog may have changed the bands the counts were made with, so the result is
        // emptied even when nothing was edited.
        TFrmCadFxaRemVar cadastro(this);
        ui::runModal(cadastro);
        LimpaResultado();
    });
    connect(atualizar, &QPushButton::clicked, this, &TFrmPIMatFxaRem::BtnAtualizarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmPIMatFxaRem::BtnImprimirClick);
    // The row is -1 when the grid loses its current cell, as when its rows are removed;
    // MostraFaixas takes that as no employee.
    connect(DbgFuncionarios, &QTableWidget::currentCellChanged, this, [this](int linha) { MostraFaixas(linha); });
}

// The flag is set once Atualiza has returned and is not reset afterwards, so the table is dropped
// even if a later update failed. Without any successful update the database is not touched.
TFrmPIMatFxaRem::~TFrmPIMatFxaRem()
{
    if (!atualizado_)
        return;
    // An exception leaving a destructor would end the program, so a lost connection is swallowed
    // here.
    try {
        faixas::Descarta(App::instance().DtbRADEZE());
    } catch (const std::exception&) {
        // The session's table goes with the connection anyway.
    }
}

// True for a period treated as a summer course, the one case in which several languages may be
// checked together. With ChbPer1 unchecked, a period starting with '1' is handled like the others.
bool TFrmPIMatFxaRem::PrimeiroPeriodo() const
{
    return CbxPeriodo->currentText().trimmed().startsWith('1') && ChbPer1->isChecked();
}

// A new period discards the languages chosen before: it starts with all three for a summer course,
// else with English only.
void TFrmPIMatFxaRem::EscolhePeriodo()
{
    ChbIng->setChecked(true);
    ChbEsp->setChecked(PrimeiroPeriodo());
    ChbPor->setChecked(PrimeiroPeriodo());
    LimpaResultado();
}

// Keeps the rule of one language outside the summer course. With English checked, a click on
// Spanish passes ChbEsp, which stays while English is unchecked. If ChbPer1 is unchecked while all
// three are on, marcada is null and English stays, being first in the list. Unchecking the only
// language leaves none, which BtnAtualizarClick refuses.
void TFrmPIMatFxaRem::EscolheIdioma(QCheckBox* marcada)
{
    if (!PrimeiroPeriodo()) {
        // One language at a time: the one just checked, else the first checked.
        QCheckBox* fica = marcada && marcada->isChecked() ? marcada : nullptr;
        for (QCheckBox* c : {ChbIng, ChbEsp, ChbPor})
            if (!fica && c->isChecked())
                fica = c;
        for (QCheckBox* c : {ChbIng, ChbEsp, ChbPor})
            c->setChecked(c == fica);
    }
    LimpaResultado();
}

// Empties only the screen; the session's table keeps the last count until the next update or the
// close.
void TFrmPIMatFxaRem::LimpaResultado()
{
    // Cleared before the grids, so that a row change signalled while the rows go finds no employee
    // and reads nothing from the server.
    funcionarios_.clear();
    DbgFuncionarios->setRowCount(0);
    DbgFaixas->setRowCount(0);
    BtnImprimir->setEnabled(false);
    EdtTotMat->clear();
    EdtTotLiq->clear();
    EdtTotVlr->clear();
}

// Copies the period list, lets RemovePeriodosPosteriores trim it against the chosen period and
// takes the last entry left. An empty list gives an empty string. The method can be const although
// it refills the hidden combo, because only the object pointed to changes.
QString TFrmPIMatFxaRem::PeriodoAnterior() const
{
    CbxPeriodoAnt->clear();
    for (int i = 0; i < CbxPeriodo->count(); ++i)
        CbxPeriodoAnt->addItem(CbxPeriodo->itemText(i));
    estatisticas::RemovePeriodosPosteriores(CbxPeriodoAnt, CbxPeriodo->currentText());
    if (CbxPeriodoAnt->count() == 0)
        return {};
    int escolhido = CbxPeriodoAnt->count() - 1;
    // With summer courses considered, the search walks back to the last period that does not start
    // with '1': if the list ends in 2/2023 and 1/2024, it takes 2/2023. If every entry starts with
    // '1', the last one stays.
    if (ChbPer1->isChecked()) {
        for (int i = escolhido; i >= 0; --i)
            if (!CbxPeriodoAnt->itemText(i).trimmed().startsWith('1')) {
                escolhido = i;
                break;
            }
    }
    CbxPeriodoAnt->setCurrentIndex(escolhido);
    return ConvertePeriodo(CbxPeriodoAnt->currentText().trimmed(), 0);
}

// The language letters are joined in the fixed order I, E, P, so English and Portuguese give "IP"
// and the three together become "T". No language gives an empty text, which the caller has to
// refuse.
faixas::Selecao TFrmPIMatFxaRem::Selecao() const
{
    QString idioma;
    if (ChbIng->isChecked())
        idioma += 'I';
    if (ChbEsp->isChecked())
        idioma += 'E';
    if (ChbPor->isChecked())
        idioma += 'P';
    if (idioma.size() == 3)
        idioma = QStringLiteral("T");
    return {idioma, ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0), PeriodoAnterior(),
            LeData(wwDclDatBas->text()), ChbPer1->isChecked()};
}

void TFrmPIMatFxaRem::BtnAtualizarClick()
{
    // The choice is read once, before the question, and the same copy goes to the server.
    const faixas::Selecao s = Selecao();
    if (s.idioma.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Selecione um idioma."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Esta operação pode demorar alguns minutos. Prossegue?")))
        return;
    // Cleared only after the confirmation: declining keeps the former result, while a failure
    // below leaves the screen empty instead of showing old figures.
    LimpaResultado();
    faixas::Totais t;
    try {
        // The wait cursor lives inside the try block, so it is destroyed before the handler shows
        // its message.
        ui::WaitCursor espera;
        auto& c = App::instance().DtbRADEZE();
        // Atualiza has to come first, since the two reads after it take their figures from what it
        // counted. The flag is set right behind it, so the table is still dropped at the close if
        // one of those reads throws.
        faixas::Atualiza(c, s);
        atualizado_ = true;
        t = faixas::TotaisFilial(c);
        funcionarios_ = faixas::LeFuncionarios(c);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    EdtTotMat->setText(estatisticas::Decimal2(t.qtd));
    EdtTotLiq->setText(estatisticas::Decimal2(t.liquida.toDouble()));
    EdtTotVlr->setText(FormataMoeda(t.valor));
    DbgFuncionarios->setRowCount(int(funcionarios_.size()));
    for (int i = 0; i < funcionarios_.size(); ++i)
        controles::PreencheLinha(DbgFuncionarios, i, {funcionarios_.at(i).nome});
    // Selecting the first cell signals the row change, which runs MostraFaixas before this call
    // returns. The print button's test below depends on the rows it puts in DbgFaixas.
    if (!funcionarios_.isEmpty())
        DbgFuncionarios->setCurrentCell(0, 0);
    // Printing needs both a first employee with bands and the group's right "ImpCCA". Moving to
    // another employee later does not test this again.
    BtnImprimir->setEnabled(DbgFaixas->rowCount() > 0
                            && TemAcesso(QStringLiteral("ImpCCA"), App::instance().session().Cod_Grp));
}

// The grid is emptied first, so an invalid row or a failed read leaves it blank instead of showing
// the previous employee's bands.
void TFrmPIMatFxaRem::MostraFaixas(int linha)
{
    DbgFaixas->setRowCount(0);
    if (linha < 0 || linha >= funcionarios_.size())
        return;
    QList<faixas::LinhaFaixa> faixas;
    try {
        // The local list has the namespace's name; this compiles because the lookup of a name
        // before :: ignores variables.
        faixas = faixas::LeFaixasFuncionario(App::instance().DtbRADEZE(), funcionarios_.at(linha).codUsu);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    DbgFaixas->setRowCount(int(faixas.size()));
    for (int i = 0; i < faixas.size(); ++i)
        controles::PreencheLinha(DbgFaixas, i, Textos(faixas.at(i)));
}

// The rows come from the session's table and the headings from the controls. They agree because
// each change of the choice disables this button until the next update. The period is printed as
// displayed, not in the converted form sent to the server.
void TFrmPIMatFxaRem::BtnImprimirClick()
{
    QStringList idiomas;
    if (ChbIng->isChecked())
        idiomas << QStringLiteral("INGLÊS");
    if (ChbEsp->isChecked())
        idiomas << QStringLiteral("ESPANHOL");
    if (ChbPor->isChecked())
        idiomas << QStringLiteral("PORTUGUÊS");
    try {
        const report::PageModel paginas = TFrmImMatFxaRem(
            faixas::LeRelatorio(App::instance().DtbRADEZE()),
            {CbxPeriodo->currentText().trimmed(), App::instance().session().Sgl_Uni, idiomas.join(QStringLiteral(" - ")),
             wwDclDatBas->text()});
        report::printWithDialog(paginas, this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitMatFxaRem", OpenMode::Child, TFrmPIMatFxaRem)
