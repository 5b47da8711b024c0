/*
 * Keeps the lesson programme of one course level: picking a course fills the level combo, and
 * picking a level sets codCur_ and numNiv_, which the grid, the lesson length, the edits, the
 * deletion and the printout all use. Both are 0 while no level is chosen. RecarregaFPA is the
 * common path back to the grid after a change, and it ends by setting the buttons. Adding and
 * altering go through the modal TFrmCadFPA, which validates and stores a line itself and hands its
 * Cod_FPA back so that the grid can select it.
 */
#include "registers/period/TFrmFPA.h"

#include "core/data/UtilitBD.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TDBInterFace.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/BarraOkCancelar.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/shared/TDmIniFilial.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The length limit counts characters: with 4, the largest number that can be typed is 9999, so the
// later toInt cannot overflow.
QLineEdit* edit(QWidget* pai, const char* nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(tamanho);
    return e;
}

// An integer typed, or nothing when the edit is blank; a message and false when it is not one.
bool inteiro(QLineEdit* e, const QString& mensagem, bool vazioPermitido, QVariant& valor)
{
    const QString t = e->text().trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (t.isEmpty() && vazioPermitido) {
        // Blank becomes a null of type int, which is stored as NULL. Its toInt() is 0, so a caller
        // must test isNull() to tell blank from a typed 0.
        valor = QVariant(QMetaType(QMetaType::Int));
        return true;
    }
    if (!ok) {
        ui::Prompts::error(mensagem);
        e->setFocus();
        return false;
    }
    valor = v;
    return true;
}

}  // namespace

TFrmFPA::TFrmFPA(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FPA - FICHA DE PROGRAMAÇÃO DE AULAS"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QFormLayout;
    DkcDscCur = new QComboBox(this);
    DkcDscCur->setObjectName(QStringLiteral("DkcDscCur"));
    DkcNivel = new QComboBox(this);
    DkcNivel->setObjectName(QStringLiteral("DkcNivel"));
    EdtDurAul = edit(this, "EdtDurAul", 4);
    auto* duracao = new QHBoxLayout;
    duracao->addWidget(EdtDurAul);
    duracao->addWidget(new QLabel(QStringLiteral("minutos"), this));
    duracao->addStretch();
    topo->addRow(QStringLiteral("Curso"), DkcDscCur);
    topo->addRow(QStringLiteral("Nível"), DkcNivel);
    topo->addRow(QStringLiteral("Duração"), duracao);
    layout->addLayout(topo);
    layout->addWidget(new QLabel(QStringLiteral("Use uma linha para cada fração de tempo.   Em Inglês : Schedule"), this));

    // Cod_FPA is selected but not shown: it identifies the row for editing, deleting and
    // reselecting. In the ordering it gives lines of the same lesson a fixed sequence.
    QryFPA = new db::QueryDataSet(conexao(),
                                  "SELECT Num_Aul, Num_Lic, Tip_Atv, Dur_Atv, Cod_FPA FROM TbFPA "
                                  "WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv ORDER BY Num_Aul, Cod_FPA",
                                  this);
    modelo_ = new db::DataSetModel(*QryFPA,
                                   {{"Num_Aul", "Nº da Aula"}, {"Num_Lic", "Nº da Lição"}, {"Tip_Atv", "Tipo de Atividade"},
                                    {"Dur_Atv", "Duração (min.)"}},
                                   this);
    GrdFPA = new QTableView(this);
    GrdFPA->setObjectName(QStringLiteral("GrdFPA"));
    GrdFPA->setModel(modelo_);
    ui::AjustaColunas(*GrdFPA);
    // The grid is read-only because each change to a line has to pass through the checks in
    // TFrmCadFPA.
    GrdFPA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdFPA->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdFPA->verticalHeader()->hide();
    layout->addWidget(GrdFPA);
    auto* botoes = new QHBoxLayout;
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"));
    BtnAlterar = Botao(this, "BtnAlterar", QStringLiteral("&ALTERAR"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    for (QPushButton* b : {BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    try {
        TDmIniFilial::PreencheLookup(DkcDscCur, "SELECT Cod_Cur, Dsc_Cur FROM TbCursos ORDER BY Dsc_Cur");
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // activated fires only on a choice by the user, not on setCurrentIndex, so code that moves a
    // combo has to call the handler itself.
    connect(DkcDscCur, &QComboBox::activated, this, [this] { DkcDscCurClick(); });
    connect(DkcNivel, &QComboBox::activated, this, [this] { DkcNivelClick(); });
    connect(EdtDurAul, &QLineEdit::editingFinished, this, [this] { GravaDuracao(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Edita(true); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { Edita(false); });
    // A double click bypasses the button, so its enabled state is tested here to keep the same
    // permission and the same need for rows.
    connect(GrdFPA, &QTableView::doubleClicked, this, [this] {
        if (BtnAlterar->isEnabled())
            Edita(false);
    });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    RecarregaFPA();
}

// Only the active levels of an active regular course have a programme.
void TFrmFPA::DkcDscCurClick()
{
    try {
        TDmIniFilial::PreencheLookup(DkcNivel, "SELECT N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                                               "WHERE C.Cod_Cur = :Cod_Cur AND C.Tip_Cur = 'R' AND C.Flg_Sit = 'A' AND N.Flg_Sit = 'A' "
                                               "ORDER BY N.Ord_Seq",
                                     {{"Cod_Cur", DkcDscCur->currentData().toInt()}});
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // Entry 0 counts as no choice, so the first real level is at index 1: with three entries index
    // 1 is taken, and with one entry no level is chosen. The handler is called next because the
    // combo does not signal this move.
    DkcNivel->setCurrentIndex(DkcNivel->count() > 1 ? 1 : 0);
    DkcNivelClick();
}

void TFrmFPA::DkcNivelClick()
{
    // Course and level are set together or both zeroed, so testing codCur_ alone is enough
    // elsewhere to know whether a level is chosen.
    codCur_ = DkcNivel->currentIndex() > 0 ? DkcDscCur->currentData().toInt() : 0;
    numNiv_ = DkcNivel->currentIndex() > 0 ? DkcNivel->currentData().toInt() : 0;
    // Cleared before the lookup, so a level whose Dur_Aul is NULL shows a blank edit instead of
    // the length of the level viewed before.
    duracao_ = 0;
    EdtDurAul->clear();
    if (codCur_ > 0) {
        db::Query q(conexao(), "SELECT Dur_Aul FROM TbNiveis WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv");
        q.bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).exec();
        if (q.first() && !q.value(0).isNull()) {
            duracao_ = q.value(0).asInt();
            EdtDurAul->setText(QString::number(duracao_));
        }
    }
    RecarregaFPA();
}

void TFrmFPA::RecarregaFPA(int codFPA)
{
    // The dataset is closed before the new course and level are bound, then opened again to run
    // with them. With 0 and 0 bound, the grid serves as the view for no chosen level.
    QryFPA->close();
    QryFPA->bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_);
    try {
        QryFPA->open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    modelo_->reload();
    // moveTo places the dataset on row i so that value() reads that row. The loop runs to the end
    // and leaves the dataset away from the selected row, which is why linhaAtual positions it
    // again before a read. A codFPA found in no row selects nothing.
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->moveTo(i) && QryFPA->value("Cod_FPA").toInt() == codFPA)
            GrdFPA->setCurrentIndex(modelo_->index(i, 0));
    AtualizaBotoes();
}

void TFrmFPA::AtualizaBotoes()
{
    // Writing needs the permission of the user's group, and a new line also needs a chosen level.
    // Printing needs only rows, so a group that may not write can still print.
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    const bool linhas = modelo_->rowCount() > 0;
    BtnNovo->setEnabled(pode && codCur_ > 0);
    BtnAlterar->setEnabled(pode && linhas);
    BtnExcluir->setEnabled(pode && linhas);
    BtnImprimir->setEnabled(linhas);
}

// The lesson length is the level's and is stored at once.
void TFrmFPA::GravaDuracao()
{
    QVariant valor;
    // The text is checked before the level, so an invalid number is reported even when no level is
    // chosen; a valid one is then dropped without being stored.
    if (!inteiro(EdtDurAul, QStringLiteral("Duração da Aula Inválida !"), true, valor) || codCur_ == 0)
        return;
    // Leaving the edit unchanged writes nothing: with 50 stored, a retyped 50 returns here. A
    // cleared edit goes on and stores NULL, since its toInt() of 0 could otherwise be taken for an
    // unchanged 0.
    if (valor.toInt() == duracao_ && !valor.isNull())
        return;
    try {
        db::Query q(conexao(), "UPDATE TbNiveis SET Dur_Aul = :Dur_Aul WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv");
        q.bind("Dur_Aul", valor).bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).exec();
        // Updated only once the statement has succeeded. After a failure the old length stays
        // here, so the next time editing finishes the same text still counts as a change and is
        // tried again.
        duracao_ = valor.toInt();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

// Moves the dataset to the row selected in the grid. Call it before reading QryFPA for the current
// line; false means that there is no such row.
bool TFrmFPA::linhaAtual()
{
    const QModelIndex i = GrdFPA->currentIndex();
    return i.isValid() && modelo_->moveTo(i.row());
}

// Cod_FPA 0 tells the dialog to insert, any other value to alter that line. On acceptance the grid
// reloads on the line just stored; on cancel the rows stay as they are.
void TFrmFPA::Edita(bool novo)
{
    int codFPA = 0;
    if (!novo) {
        if (!linhaAtual())
            return;
        codFPA = QryFPA->value("Cod_FPA").toInt();
    }
    TFrmCadFPA dialogo(codCur_, numNiv_, codFPA, this);
    if (ui::runModal(dialogo) == QDialog::Accepted)
        RecarregaFPA(dialogo.CodFPA());
    else
        AtualizaBotoes();
}

void TFrmFPA::BtnExcluirClick()
{
    if (!linhaAtual())
        return;
    // Copied before the confirmation, so the deletion uses the line that was selected when the
    // button was pressed.
    const QVariant codFPA = QryFPA->value("Cod_FPA");
    if (ConfirmaExclusao()) {
        try {
            db::Query q(conexao(), "DELETE FROM TbFPA WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Cod_FPA = :Cod_FPA");
            q.bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).bind("Cod_FPA", codFPA).exec();
        } catch (const db::DbError& e) {
            ui::Prompts::error(e.message());
        }
        // Reloads after a failed deletion too, so the grid shows what the table holds.
        RecarregaFPA();
    }
    AtualizaBotoes();
}

// The level is found by its course and number: acronyms are not unique.
void TFrmFPA::BtnImprimirClick()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("FPA - FICHA DE PROGRAMAÇÃO DE AULAS");
    // With no rows the report yields no pages, and the test after render turns that into a message
    // instead of an empty printout.
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("FPA - FICHA DE PROGRAMAÇÃO DE AULAS")}.adiciona(rpt);
    report::Band& titulo = rpt.title(14);
    titulo.text({0, 1, 16, 5}, "Curso : ").bold();
    titulo.field({16, 1, 100, 5}, "Dsc_Cur");
    titulo.text({0, 7, 16, 5}, "Nível : ").bold();
    titulo.field({16, 7, 30, 5}, "Sgl_Niv");
    titulo.text({60, 7, 20, 5}, "Duração : ").bold();
    titulo.expr({80, 7, 40, 5}, [](const report::Context& c) { return c.text("Dur_Aul") + " minutos"; });
    report::Band& colunas = rpt.columnHeader(7);
    // These four lists run in parallel, one entry per column, and the loop below uses the same x
    // and width for heading and value. A column must fit before the next x: the activity starts at
    // 48 and is 120 wide, ending at 168, ahead of the duration at 170.
    const QStringList titulos = {"Nº  da Aula", "Nº  da Lição", "Tipo de Atividade", "Duração (min.)"};
    const QStringList campos = {"Num_Aul", "Num_Lic", "Tip_Atv", "Dur_Atv"};
    const QList<double> x = {0, 24, 48, 170};
    const QList<double> largura = {22, 22, 120, 26};
    report::Band& linha = rpt.detail(5);
    for (int i = 0; i < 4; ++i) {
        colunas.text({x.at(i), 1, largura.at(i), 5}, titulos.at(i)).bold();
        linha.field({x.at(i), 0, largura.at(i), 5}, campos.at(i));
    }
    // Course, level and lesson length repeat on each row, which lets the title band read them from
    // the same source as the detail lines. The length printed is the stored one, not the text in
    // the edit.
    db::Query q(conexao(), "SELECT C.Dsc_Cur, N.Sgl_Niv, N.Dur_Aul, F.Num_Aul, F.Num_Lic, F.Tip_Atv, F.Dur_Atv FROM TbFPA F "
                           "JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv "
                           "JOIN TbCursos C ON C.Cod_Cur = F.Cod_Cur "
                           "WHERE F.Cod_Cur = :Cod_Cur AND F.Num_Niv = :Num_Niv ORDER BY F.Num_Aul, F.Cod_FPA");
    try {
        q.bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).exec();
        report::QuerySource fonte(q);
        const report::PageModel paginas = rpt.render(fonte);
        if (paginas.pages.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não há FPA para imprimir."));
            return;
        }
        report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

TFrmCadFPA::TFrmCadFPA(int codCur, int numNiv, int codFPA, QWidget* parent)
    : QDialog(parent), codCur_(codCur), numNiv_(numNiv), codFPA_(codFPA)
{
    setWindowTitle(codFPA == 0 ? QStringLiteral("CADASTRO FPA - INCLUSÃO") : QStringLiteral("CADASTRO FPA - ALTERAÇÃO"));
    auto* layout = new QFormLayout(this);
    EdtNumAul = edit(this, "EdtNumAul", 4);
    EdtNumLic = edit(this, "EdtNumLic", 4);
    EdtTipAtv = edit(this, "EdtTipAtv", 70);
    EdtTipAtv->setValidator(new ui::Maiusculas(EdtTipAtv));
    EdtDurAtv = edit(this, "EdtDurAtv", 4);
    layout->addRow(QStringLiteral("Nº da Aula"), EdtNumAul);
    layout->addRow(QStringLiteral("Nº da Lição"), EdtNumLic);
    layout->addRow(QStringLiteral("Tipo de Atividade"), EdtTipAtv);
    layout->addRow(QStringLiteral("Duração da Atividade (minutos)"), EdtDurAtv);
    layout->addRow(ui::barraOkCancelar(*this));
    // The button is found by its object name, so the bar must keep calling it BtnOk: the pointer
    // is used at once without a test.
    auto* ok = findChild<QPushButton*>(QStringLiteral("BtnOk"));
    ok->setToolTip(QStringLiteral("Confirma Inclusão /Alteração de FPA"));
    // The direct link to accept is cut so that a click runs BtnOKClick first; otherwise the dialog
    // could close before the fields are checked and stored.
    disconnect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    if (codFPA_ != 0) {
        // The lesson of a stored line stays.
        EdtNumAul->setEnabled(false);
        db::Query q(conexao(), "SELECT Num_Aul, Num_Lic, Tip_Atv, Dur_Atv FROM TbFPA WHERE Cod_FPA = :Cod_FPA");
        q.bind("Cod_FPA", codFPA_).exec();
        if (q.first()) {
            EdtNumAul->setText(q.value(0).asString());
            EdtNumLic->setText(q.value(1).asString());
            EdtTipAtv->setText(q.value(2).asString());
            EdtDurAtv->setText(q.value(3).asString());
        }
    }
}

// Checks lesson, duration and lesson content number in turn, stopping at the first failure, so one
// message appears and the focus stays on that edit. Only Num_Lic may be blank. The dialog closes
// only after the commit.
void TFrmCadFPA::BtnOKClick()
{
    QVariant aula, duracao, licao;
    if (!inteiro(EdtNumAul, QStringLiteral("Número da Aula Inválido!"), false, aula)
        || !inteiro(EdtDurAtv, QStringLiteral("Duração da Atividade Inválida!"), false, duracao)
        || !inteiro(EdtNumLic, QStringLiteral("Número da Lição Inválido!"), true, licao))
        return;
    ui::WaitCursor espera;
    // Kept because codFPA_ is overwritten before the insert is known to have worked.
    const int anterior = codFPA_;
    try {
        db::Transaction transacao(conexao());
        if (codFPA_ == 0) {
            codFPA_ = ObtemSequencia(QStringLiteral("Cod_FPA"));
            db::Query q(conexao(), "INSERT INTO TbFPA (Cod_Cur, Num_Niv, Num_Aul, Cod_FPA, Num_Lic, Tip_Atv, Dur_Atv) "
                                   "VALUES (:Cod_Cur, :Num_Niv, :Num_Aul, :Cod_FPA, :Num_Lic, :Tip_Atv, :Dur_Atv)");
            q.bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).bind("Num_Aul", aula).bind("Cod_FPA", codFPA_);
            q.bind("Num_Lic", licao).bind("Tip_Atv", EdtTipAtv->text().trimmed()).bind("Dur_Atv", duracao).exec();
        } else {
            // Num_Aul is left out of the update, in keeping with its disabled edit.
            db::Query q(conexao(), "UPDATE TbFPA SET Num_Lic = :Num_Lic, Tip_Atv = :Tip_Atv, Dur_Atv = :Dur_Atv "
                                   "WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Cod_FPA = :Cod_FPA");
            q.bind("Num_Lic", licao).bind("Tip_Atv", EdtTipAtv->text().trimmed()).bind("Dur_Atv", duracao);
            q.bind("Cod_Cur", codCur_).bind("Num_Niv", numNiv_).bind("Cod_FPA", codFPA_).exec();
        }
        transacao.commit();
    } catch (const db::DbError& e) {
        // Without this, a failed insert that had drawn number 812 would leave codFPA_ at 812, and
        // the next OK would run the update for a line that was not stored. Back at 0, the retry
        // inserts again with a newly drawn number.
        codFPA_ = anterior;
        ui::Prompts::error(e.message());
        return;
    }
    accept();
}

REGISTER_SCREEN("MitFPA", OpenMode::Child, TFrmFPA)
