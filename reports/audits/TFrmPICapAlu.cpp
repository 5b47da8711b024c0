/*
 * Holds the result of one query in linhas_ and keeps it in step with the filters on screen. A
 * change to a filter goes through Invalida, which empties the list, and Atualizar is the one place
 * that fills it again. Mostra draws whatever the list holds and decides whether printing is
 * allowed. Because of this the report can take its heading from the current filters and its lines
 * from linhas_ without the two disagreeing. The language boxes act as a single choice, except in a
 * first period treated as a summer course, where they may be combined.
 */
#include "reports/audits/TFrmPICapAlu.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/audits/CaptacaoPerda.h"
#include "reports/audits/RelatoriosAuditoria.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/PeriodosSessao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The state is set before the constructor makes its connections, so starting values do not set off
// the filter handlers.
QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto, bool marcada)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setChecked(marcada);
    return c;
}

}  // namespace

TFrmPICapAlu::TFrmPICapAlu(QWidget* parent) : QWidget(parent)
{
    setWindowState(Qt::WindowMaximized);
    // Closing destroys the window, so it has to be created on the heap and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RELATÓRIO DE CAPTAÇÃO DE ALUNOS"));
    CbxPeriodo = controles::ComboPeriodos(this, 9, 9);
    CbxNumPerAnt = new QComboBox(this);
    CbxNumPerAnt->setObjectName(QStringLiteral("CbxNumPerAnt"));
    CbxNumPerAnt->hide();
    wwDclDatBas = new CampoData(this);
    wwDclDatBas->setObjectName(QStringLiteral("wwDclDatBas"));
    // ATUALIZAR checks the base date: a wrong one gets that message alone.
    wwDclDatBas->setAvisaDataInvalida(false);
    ChbGeral = marca(this, "ChbGeral", QStringLiteral("Geral"), true);
    ChbCurEsp = marca(this, "ChbCurEsp", QStringLiteral("Cursos especiais"), false);
    ChbIngles = marca(this, "ChbIngles", QStringLiteral("Inglês"), true);
    ChbEspanhol = marca(this, "ChbEspanhol", QStringLiteral("Espanhol"), false);
    ChbPortugues = marca(this, "ChbPortugues", QStringLiteral("Português"), false);
    ChbPer1 = marca(this, "ChbPer1", QStringLiteral("Considerar o 1º período como curso de verão"), true);
    PanCadCurEsp = new QPushButton(QStringLiteral("OPERAR CURSOS ESPECIAIS"), this);
    PanCadCurEsp->setObjectName(QStringLiteral("PanCadCurEsp"));
    BtnAtuEst = new QPushButton(QStringLiteral("&ATUALIZAR"), this);
    BtnAtuEst->setObjectName(QStringLiteral("BtnAtuEst"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime captação de alunos"));
    GrdCapAlu = controles::Grade(this, QStringLiteral("GrdCapAlu"),
                                 {QStringLiteral("Nº matrícula"), QStringLiteral("Cód. aluno"), QStringLiteral("Nome do aluno"),
                                  QStringLiteral("Tipo do aluno"), QStringLiteral("Turma"),
                                  QStringLiteral("Data da matrícula"), QStringLiteral("Usuário responsável")});
    LblTotQtdAlu = new QLabel(this);
    LblTotQtdAlu->setObjectName(QStringLiteral("LblTotQtdAlu"));

    auto* selecao = new QGridLayout;
    selecao->addWidget(new QLabel(QStringLiteral("Seleção : "), this), 0, 0);
    selecao->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 1);
    selecao->addWidget(CbxPeriodo, 0, 2);
    selecao->addWidget(new QLabel(QStringLiteral("Data base:"), this), 0, 3);
    selecao->addWidget(wwDclDatBas, 0, 4);
    selecao->addWidget(new QLabel(QStringLiteral("Tipo : "), this), 1, 0);
    selecao->addWidget(ChbGeral, 1, 1);
    selecao->addWidget(ChbCurEsp, 1, 2);
    selecao->addWidget(PanCadCurEsp, 1, 3);
    selecao->addWidget(new QLabel(QStringLiteral("Idiomas : "), this), 2, 0);
    selecao->addWidget(ChbIngles, 2, 1);
    selecao->addWidget(ChbEspanhol, 2, 2);
    selecao->addWidget(ChbPortugues, 2, 3);
    selecao->addWidget(ChbPer1, 3, 1, 1, 3);
    selecao->addWidget(BtnAtuEst, 0, 5);
    selecao->addWidget(BtnImprimir, 1, 5);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("TOTAL DE ALUNOS : "), this));
    total->addWidget(LblTotQtdAlu);
    total->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selecao);
    layout->addWidget(GrdCapAlu, 1);
    layout->addLayout(total);
    layout->addWidget(new QLabel(
        QStringLiteral("*Inclui alunos novos e ex-alunos, inclusive TROU (e alunos antigos se 1º período)."), this));
    layout->addWidget(new QLabel(QStringLiteral("**Na opção 'Geral', não são considerados os cursos especiais."), this));
    layout->addWidget(CbxNumPerAnt);
    resize(1000, 600);

    wwDclDatBas->setText(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    // English is already checked; in a first period the other two join it, the same starting set
    // that PeriodoMudou gives for a period chosen later.
    if (PrimeiroPeriodo()) {
        ChbEspanhol->setChecked(true);
        ChbPortugues->setChecked(true);
    }
    // The click handler below uses the registry entry without testing it for null, so the button
    // must stay disabled when that screen is not registered.
    PanCadCurEsp->setEnabled(ScreenRegistry::instance().find(QStringLiteral("TFrmCadCurEsp")) != nullptr);
    // Draws the empty state once, which also disables the print button before anything has been
    // read.
    Invalida();

    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmPICapAlu::PeriodoMudou);
    // Each lambda copies its own box pointer, so the handler knows which language was clicked
    // after the loop has ended.
    for (QCheckBox* idioma : {ChbIngles, ChbEspanhol, ChbPortugues})
        connect(idioma, &QCheckBox::toggled, this, [this, idioma](bool marcado) { IdiomaMarcado(idioma, marcado); });
    connect(ChbPer1, &QCheckBox::toggled, this, &TFrmPICapAlu::Per1Mudou);
    connect(ChbGeral, &QCheckBox::toggled, this, &TFrmPICapAlu::Invalida);
    connect(ChbCurEsp, &QCheckBox::toggled, this, &TFrmPICapAlu::Invalida);
    connect(wwDclDatBas, &QLineEdit::textChanged, this, &TFrmPICapAlu::Invalida);
    connect(BtnAtuEst, &QPushButton::clicked, this, &TFrmPICapAlu::Atualizar);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmPICapAlu::Imprimir);
    connect(PanCadCurEsp, &QPushButton::clicked, this, [this] {
        const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(QStringLiteral("TFrmCadCurEsp"));
        // The screen has this window as parent but is owned by the pointer, which deletes it when
        // the handler ends; a QObject removes itself from its parent on destruction, so it is not
        // deleted twice.
        std::unique_ptr<QWidget> w(e->create(this));
        if (auto* d = qobject_cast<QDialog*>(w.get()))
            ui::runModal(*d);
        // The special courses may have been changed in that screen, so rows read before it opened
        // are dropped.
        Invalida();
    });
}

// Two conditions together: the period's text starts with 1 once blanks are trimmed, and ChbPer1 is
// checked. Unchecking that box therefore brings back the single language even for the same period.
bool TFrmPICapAlu::PrimeiroPeriodo() const
{
    return CbxPeriodo->currentText().trimmed().left(1) == QLatin1String("1") && ChbPer1->isChecked();
}

// The rule is applied to the whole list of periods offered, in the order of the combo box. The
// answer can be empty, and the caller has to handle that before converting it.
QString TFrmPICapAlu::PeriodoAnterior()
{
    QStringList itens;
    for (int i = 0; i < CbxPeriodo->count(); ++i)
        itens << CbxPeriodo->itemText(i);
    const QString anterior = captacao::PeriodoAnterior(itens, CbxPeriodo->currentText(), ChbPer1->isChecked());
    CbxNumPerAnt->clear();
    CbxNumPerAnt->addItem(anterior);
    return anterior;
}

// Must be called by every handler that alters a filter; without it old rows would be printed under
// a new heading.
void TFrmPICapAlu::Invalida()
{
    linhas_.clear();
    Mostra();
}

void TFrmPICapAlu::PeriodoMudou()
{
    // Blocked so that the three changes do not each run IdiomaMarcado and clear the list again;
    // the single call at the end is enough.
    const QSignalBlocker a(ChbIngles), b(ChbEspanhol), c(ChbPortugues);
    ChbIngles->setChecked(true);
    // The languages go back to the default of the new period: all three in a first period, English
    // alone otherwise. An earlier manual choice is lost.
    ChbEspanhol->setChecked(PrimeiroPeriodo());
    ChbPortugues->setChecked(PrimeiroPeriodo());
    Invalida();
}

// Outside a first period, checking Spanish while English is checked unchecks English. Unchecking
// clears nothing else, so all three can end up empty, which Atualizar refuses.
void TFrmPICapAlu::IdiomaMarcado(QCheckBox* idioma, bool marcado)
{
    if (marcado && !PrimeiroPeriodo()) {
        for (QCheckBox* outro : {ChbIngles, ChbEspanhol, ChbPortugues})
            if (outro != idioma) {
                // Without the block this method would be entered again with false for the other
                // box and would clear the list once more.
                const QSignalBlocker b(outro);
                outro->setChecked(false);
            }
    }
    Invalida();
}

// When several languages are no longer allowed, the first checked one in the loop's order stays.
// With all three checked English wins and the others are already off when their turn comes; with
// Spanish and Portuguese, Spanish stays. In the other direction nothing is checked automatically.
void TFrmPICapAlu::Per1Mudou()
{
    if (!PrimeiroPeriodo()) {
        for (QCheckBox* idioma : {ChbIngles, ChbEspanhol, ChbPortugues})
            if (idioma->isChecked())
                IdiomaMarcado(idioma, true);
    }
    Invalida();
}

// The language and the date are tested before the question, and leaving at any of these points
// keeps the rows already shown. The result is true only when the query brought at least one row,
// so an empty answer and a failure look alike to the caller.
bool TFrmPICapAlu::Atualizar()
{
    const QString idioma = captacao::Idiomas(ChbIngles->isChecked(), ChbEspanhol->isChecked(), ChbPortugues->isChecked());
    if (idioma.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Selecione o idioma."));
        return false;
    }
    const QDate base = LeData(wwDclDatBas->text().trimmed(), ObtemDataServidor());
    if (!base.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return false;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Esta operação pode demorar alguns minutos. Prossegue?")))
        return false;
    try {
        const ui::WaitCursor espera;
        // Worked out afresh on each run, because it depends on both the chosen period and ChbPer1.
        const QString anterior = PeriodoAnterior();
        linhas_ = captacao::SpCaptacaoAluno(App::instance().DtbRADEZE(), idioma,
                                            ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0),
                                            anterior.isEmpty() ? QString() : ConvertePeriodo(anterior, 0),
                                            captacao::Tipo(ChbGeral->isChecked(), ChbCurEsp->isChecked()), base,
                                            ChbPer1->isChecked());
    } catch (const db::DbError& e) {
        // A call that throws assigns nothing, so the rows of the previous run would still be there
        // and would pass for the new answer.
        linhas_.clear();
        erros::Mostra(e);
    }
    // Reached after success and failure alike, so the grid, the total and the print button always
    // follow linhas_.
    Mostra();
    return !linhas_.isEmpty();
}

void TFrmPICapAlu::Mostra()
{
    GrdCapAlu->setRowCount(static_cast<int>(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i) {
        QStringList textos;
        // A date with time is shown as its date alone, in the common format; other values use
        // their own text, and a null one becomes an empty cell.
        for (const QVariant& v : linhas_.at(i))
            textos << (v.typeId() == QMetaType::QDateTime ? v.toDate().toString(QString::fromLatin1(FormatoData))
                                                          : v.toString());
        controles::PreencheLinha(GrdCapAlu, i, textos);
    }
    GrdCapAlu->resizeColumnsToContents();
    // With no rows the total is left blank and not shown as 0, since an empty list also means that
    // nothing has been read yet.
    LblTotQtdAlu->setText(linhas_.isEmpty() ? QString() : QString::number(linhas_.size()));
    // Rows alone are not enough: the user's group also needs the ImpCCA access. Both are tested on
    // each drawing, so a cleared list disables printing at once.
    BtnImprimir->setEnabled(!linhas_.isEmpty()
                            && TemAcesso(QStringLiteral("ImpCCA"), App::instance().session().Cod_Grp));
}

// The heading is built from the boxes as they stand, for example INGLÊS - PORTUGUÊS when those two
// are checked. The base date is printed as typed.
report::PageModel TFrmPICapAlu::Relatorio() const
{
    QStringList idiomas;
    if (ChbIngles->isChecked())
        idiomas << QStringLiteral("INGLÊS");
    if (ChbEspanhol->isChecked())
        idiomas << QStringLiteral("ESPANHOL");
    if (ChbPortugues->isChecked())
        idiomas << QStringLiteral("PORTUGUÊS");
    const QString tipo = captacao::Tipo(ChbGeral->isChecked(), ChbCurEsp->isChecked());
    // Tipo turns the two boxes into one letter, the same one that the query receives; a result
    // outside T, G and E leaves the type blank in the heading.
    const QString tipoTexto = tipo == QLatin1String("T")   ? QStringLiteral("GERAL E CURSOS ESPECIAIS")
                              : tipo == QLatin1String("G") ? QStringLiteral("GERAL")
                              : tipo == QLatin1String("E") ? QStringLiteral("CURSOS ESPECIAIS")
                                                           : QString();
    return TFrmImCapAlu({CbxPeriodo->currentText().trimmed(), idiomas.join(QStringLiteral(" - ")), tipoTexto,
                         wwDclDatBas->text()},
                        linhas_);
}

void TFrmPICapAlu::Imprimir()
{
    try {
        // The page is built inside the try as well, so a database error while composing it is
        // shown just like one while printing.
        report::printWithDialog(Relatorio(), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("MitCapAlu", OpenMode::Child, TFrmPICapAlu)
