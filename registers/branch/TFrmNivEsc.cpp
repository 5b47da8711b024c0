/*
 * Runs a screen with two tabs, one for the grades and one for the levels recommended for each
 * grade. On the levels page hidden edits hold the record's codes, while combos and a grid follow
 * them. Changing tabs hands the grade's code across, and MostraEscolaridade stores it in
 * escolaridade_, which the grid, the navigator and cancel depend on. Navegando is raised around
 * moves the code makes itself, and sincronizando_ around its own selections in the grid.
 */
#include "registers/branch/TFrmNivEsc.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Prompts.h"
#include "registers/shared/ListaAluno.h"
#include "registers/shared/MostraPrimeiroDaChave.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmNivEscEscolaridade.h"
#include "ui_TFrmNivEscNiveis.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The note a term of the year writes; terms 4 to 8 leave the note as it is.
QString notaDoPeriodo(int per)
{
    // The term combo tests for the empty result before it touches the note. Term 0, which toInt
    // gives for text that is no number, ends there too.
    switch (per) {
    case 1: return QStringLiteral("Janeiro/Fevereiro");
    case 2: return QStringLiteral("Março/Julho");
    case 3: return QStringLiteral("Agosto/Dezembro");
    default: return {};
    }
}

// The grades with their levels; a grade without levels prints alone. Both pages print it.
void imprimeNiveisPorEscolaridade(QWidget* tela)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("NÍVEIS POR ESCOLARIDADE");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("NÍVEIS POR ESCOLARIDADE")}.adiciona(rpt);
    report::Band& colunas = rpt.columnHeader(7);
    colunas.text({0, 1, 70, 5}, "Escolaridade").bold();
    colunas.text({72, 1, 30, 5}, "Níveis").bold();
    colunas.text({104, 1, 10, 5}, "Per").bold();
    colunas.text({116, 1, 70, 5}, "Curso Apropriado").bold();
    report::Band& linha = rpt.detail(5);
    linha.field({0, 0, 70, 5}, "Dsc_Esc");
    linha.field({72, 0, 30, 5}, "Sgl_Niv");
    linha.field({104, 0, 10, 5}, "Per");
    linha.field({116, 0, 70, 5}, "Cur_Api");
    // The first LEFT JOIN keeps a grade that has no levels, with nulls in the other columns. The
    // second keeps a recommendation whose level is not found.
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT E.Dsc_Esc, N.Sgl_Niv, EN.Per, EN.Obs, EN.Cur_Api FROM TbEscolaridade E "
                "LEFT JOIN TbEscNiv EN ON EN.Cod_Esc = E.Cod_Esc "
                "LEFT JOIN TbNiveis N ON N.Cod_Cur = EN.Cod_Cur AND N.Num_Niv = EN.Num_Niv "
                "ORDER BY E.Dsc_Esc, N.Sgl_Niv");
    q.exec();
    report::QuerySource fonte(q);
    report::printWithDialog(rpt.render(fonte), tela);
}

}  // namespace

TFrmNivEsc::TFrmNivEsc(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("NÍVEIS POR ESCOLARIDADE"));
    auto* layout = new QVBoxLayout(this);
    PgcNivEsc = new QTabWidget(this);
    PgcNivEsc->setObjectName(QStringLiteral("PgcNivEsc"));
    layout->addWidget(PgcNivEsc);
    auto* escolaridades = new TFrmNivEscEscolaridade(PgcNivEsc);
    auto* niveis = new TFrmNivEscNiveis(PgcNivEsc);
    // The pages must outlive a close of their own, because the tab handler below holds plain
    // pointers to both. The tabs are added before that handler is connected, since QTabWidget also
    // emits currentChanged when it receives its first tab.
    for (TFrmCadastro* pagina : std::initializer_list<TFrmCadastro*>{escolaridades, niveis}) {
        pagina->setAttribute(Qt::WA_DeleteOnClose, false);
        PgcNivEsc->addTab(pagina, pagina->windowTitle());
    }
    // The levels page opens on the grade the grades page shows; back there, the grade the levels page chose.
    connect(PgcNivEsc, &QTabWidget::currentChanged, this, [escolaridades, niveis](int pagina) {
        // Going to the levels page passes the code on even when it is empty, a case
        // MostraEscolaridade handles. Coming back moves the grades page only if the levels page
        // has a grade.
        if (pagina == 1) {
            niveis->MostraEscolaridade(escolaridades->chave()->text().trimmed());
        } else if (!niveis->Escolaridade().isEmpty()) {
            escolaridades->Navegando = true;
            MostraPrimeiroDaChave(*escolaridades, niveis->Escolaridade().toInt());
            escolaridades->Navegando = false;
        }
    });
}

TFrmNivEscEscolaridade::TFrmNivEscEscolaridade(QWidget* parent)
    : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmNivEscEscolaridade>())
{
    ui->setupUi(areaDados());
    setObjectName(QStringLiteral("TbsEscolaridade"));
    // The code is hidden but remains the key: the tab handler reads it through chave() to know
    // which grade to open.
    ui->EdtCodEsc->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbEscolaridade");
    c.nomeBinding = QStringLiteral("DbiEscolaridade");
    c.chaves = {QStringLiteral("EdtCodEsc")};
    c.janelas = {"EdtCodEsc", "EdtDscEsc"};
    c.obrigatorios = {"EdtCodEsc:Código", "EdtDscEsc:Descrição"};
    c.busca = Busca::AoSair;
    c.sequencia = QStringLiteral("Cod_Esc");
    c.cancelaNoCorrente = true;
    c.grade = QStringLiteral("DbgEscolaridade");
    c.colunas = {{"Dsc_Esc", "Escolaridades"}};
    c.dicaGravar = QStringLiteral("Grava dados da Escolaridade corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Escolaridade corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Escolaridade");
    c.dicaImprimir = QStringLiteral("Tela de pesquisa de Escolaridades");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Escolaridade Anterior");
    c.dicaProximo = QStringLiteral("Próximo Escolaridade");
    configura(c);
    // The grades' one column takes the grid's width: their names are long.
    ui->DbgEscolaridade->horizontalHeader()->setStretchLastSection(true);
}

TFrmNivEscEscolaridade::~TFrmNivEscEscolaridade() = default;

void TFrmNivEscEscolaridade::Imprime() { imprimeNiveisPorEscolaridade(this); }

TFrmNivEscNiveis::TFrmNivEscNiveis(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmNivEscNiveis>())
{
    ui->setupUi(areaDados());
    setObjectName(QStringLiteral("TbsEscNiv"));
    // These edits carry the record; the user works with the combos instead. The note has no combo
    // of its own and is filled when a term is picked.
    for (QLineEdit* e : {ui->EdtEscNiv, ui->EdtCodCur, ui->EdtNumNiv, ui->EdtPer, ui->EdtObs})
        e->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbEscNiv");
    // The field order is a contract: chaves lists its edits in this order, and the findKey calls
    // below pass grade, course and level the same way.
    c.camposIndice = QStringLiteral("Cod_Esc;Cod_Cur;Num_Niv");
    c.nomeBinding = QStringLiteral("DbiEscNiv");
    c.chaves = {"EdtEscNiv", "EdtCodCur", "EdtNumNiv"};
    c.janelas = {"EdtEscNiv", "EdtCodCur", "EdtNumNiv", "EdtPer", "EdtObs", "EdtCurApi"};
    // Course and level number share the caption "Nível" because one combo supplies both.
    c.obrigatorios = {"EdtEscNiv:Escolaridade", "EdtCodCur:Nível", "EdtNumNiv:Nível", "EdtPer:Período do Ano",
                      "EdtCurApi:Curso Apropriado"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da Escolaridade-Nível corrente");
    c.dicaExcluir = QStringLiteral("Exclui a Escolaridade-Nível corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova Escolaridade-Nível");
    c.dicaImprimir = QStringLiteral("Tela de pesquisa de Escolaridade-Nível");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Escolaridade-Nível Anterior");
    c.dicaProximo = QStringLiteral("Próxima Escolaridade-Nível");
    configura(c);

    // The grade's rows, in the table's order, with the level's acronym.
    QryEscNiv = new db::QueryDataSet(App::instance().DtbRADEZE(),
                                     "SELECT EN.Cod_Cur, EN.Num_Niv, N.Sgl_Niv, EN.Per FROM TbEscNiv EN "
                                     "LEFT JOIN TbNiveis N ON N.Cod_Cur = EN.Cod_Cur AND N.Num_Niv = EN.Num_Niv "
                                     "WHERE EN.Cod_Esc = :Cod_Esc ORDER BY EN.Cod_Cur, EN.Num_Niv",
                                     this);
    modeloEscNiv_ = new db::DataSetModel(*QryEscNiv, {{"Sgl_Niv", "Nível"}, {"Per", "Per"}}, this);
    // The flag is passed by address, so the value SelecionaNaGrade gives it later is visible at
    // the moment a row changes.
    ListaAluno::ConfiguraGrade(ui->DbgEscNiv, modeloEscNiv_, this, [this] { GradeMovida(); }, &sincronizando_);

    connect(ui->EdtEscNiv, &QLineEdit::textChanged, this, [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcEscolaridade, t); });
    // The two codes are joined as in the lookup's query, so course 12 and level 3 give "12|3".
    // Going from there to "14|1" passes through "14|3" for a moment, until the second edit changes
    // and settles the combo.
    auto nivel = [this] { TDmIniFilial::SelecionaLookup(ui->DkcNiveis, ui->EdtCodCur->text() + "|" + ui->EdtNumNiv->text()); };
    connect(ui->EdtCodCur, &QLineEdit::textChanged, this, nivel);
    connect(ui->EdtNumNiv, &QLineEdit::textChanged, this, nivel);
    connect(ui->EdtPer, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The combo follows the edit without emitting signals of its own. A term not in its list
        // gives index -1, which leaves the combo with nothing selected.
        const QSignalBlocker silencio(ui->CbxPer);
        ui->CbxPer->setCurrentIndex(ui->CbxPer->findText(t.trimmed()));
    });
    // QComboBox emits activated only for a choice by the user, so the selections the code makes in
    // this combo do not reload the page.
    connect(ui->DkcEscolaridade, &QComboBox::activated, this,
            [this] { MostraEscolaridade(ui->DkcEscolaridade->currentData().toString()); });
    connect(ui->DkcNiveis, &QComboBox::activated, this, [this] {
        // "12|3" is split back into course and level. Both edits are filled before LocalizaNivel
        // runs, so the search sees the whole key.
        const QStringList nivel = ui->DkcNiveis->currentData().toString().split('|');
        ui->EdtCodCur->setText(nivel.value(0));
        ui->EdtNumNiv->setText(nivel.value(1));
        LocalizaNivel();
    });
    connect(ui->CbxPer, &QComboBox::activated, this, [this] {
        // Term 2 writes "Março/Julho" and then "2"; term 5 changes the term alone. Setting EdtPer
        // brings the combo to the same entry through the handler above.
        const int per = ui->CbxPer->currentText().toInt();
        if (!notaDoPeriodo(per).isEmpty())
            ui->EdtObs->setText(notaDoPeriodo(per));
        ui->EdtPer->setText(QString::number(per));
    });
}

TFrmNivEscNiveis::~TFrmNivEscNiveis() = default;

void TFrmNivEscNiveis::PreencheListas()
{
    // The lists are read again each time a grade is shown, so a grade added on the other page
    // turns up here. An error in the first query also skips the second; it is reported and the
    // page carries on.
    try {
        TDmIniFilial::PreencheLookup(ui->DkcEscolaridade, "SELECT Cod_Esc, Dsc_Esc FROM TbEscolaridade ORDER BY Dsc_Esc");
        // Only levels of regular courses are recommended.
        TDmIniFilial::PreencheLookup(ui->DkcNiveis, "SELECT N.Cod_Cur || '|' || N.Num_Niv, N.Sgl_Niv FROM TbNiveis N "
                                                    "JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur AND C.Tip_Cur = 'R' ORDER BY N.Ord_Seq");
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

// The lookups show what the hidden codes hold, also when the codes did not change.
void TFrmNivEscNiveis::SincronizaListas()
{
    TDmIniFilial::SelecionaLookup(ui->DkcEscolaridade, ui->EdtEscNiv->text());
    TDmIniFilial::SelecionaLookup(ui->DkcNiveis, ui->EdtCodCur->text() + "|" + ui->EdtNumNiv->text());
}

// The page is prepared by the grade it opens on.
void TFrmNivEscNiveis::FormShow() {}

void TFrmNivEscNiveis::MostraEscolaridade(const QString& codEsc)
{
    // The order matters. The grade is stored first because CarregaGrade reads it, the lists are
    // filled before anything is selected in them, and the grid is loaded before its row is looked
    // for. No grade is passed to the search as a null value, not as code 0.
    escolaridade_ = codEsc;
    PreencheListas();
    Navegando = true;
    MostraPrimeiroDaChave(*this, codEsc.isEmpty() ? QVariant() : QVariant(codEsc.toInt()));
    // Written after the move so that the edit holds the grade even when no row of it was found,
    // ready for its first level to be entered.
    ui->EdtEscNiv->setText(codEsc);
    SincronizaListas();
    CarregaGrade();
    SelecionaNaGrade();
    Navegando = false;
}

void TFrmNivEscNiveis::FormataExibicao()
{
    SincronizaListas();
    SelecionaNaGrade();
}

void TFrmNivEscNiveis::CarregaGrade()
{
    // The query is closed before it gets a new grade, and with no grade it stays closed. After an
    // error the model is still reloaded, so the grid does not go on showing the previous grade's
    // rows.
    QryEscNiv->close();
    if (!escolaridade_.isEmpty()) {
        QryEscNiv->bind(QStringLiteral("Cod_Esc"), escolaridade_.toInt());
        try {
            QryEscNiv->open();
        } catch (const db::DbError& e) {
            MostraErro(e);
        }
    }
    // Resetting the rows must not pass for a choice by the user, which would end in GradeMovida.
    const QSignalBlocker silencio(ui->DbgEscNiv->selectionModel());
    modeloEscNiv_->reload();
}

// The grid's row of the level shown, none when the level is not stored.
void TFrmNivEscNiveis::SelecionaNaGrade()
{
    int linha = -1;
    // moveTo puts QryEscNiv on row i so that its codes can be read, and the loop stops at the
    // first match, leaving the query there. Codes are compared as text: "03" in the edit would not
    // match a stored 3.
    for (int i = 0; i < modeloEscNiv_->rowCount() && linha < 0; ++i)
        if (modeloEscNiv_->moveTo(i) && QryEscNiv->value("Cod_Cur").toString() == ui->EdtCodCur->text()
            && QryEscNiv->value("Num_Niv").toString() == ui->EdtNumNiv->text())
            linha = i;
    // Raised for both branches, as clearing the selection changes the current row just as
    // selecting one does.
    sincronizando_ = true;
    if (linha >= 0)
        ui->DbgEscNiv->selectRow(linha);
    else
        ui->DbgEscNiv->selectionModel()->clear();
    sincronizando_ = false;
}

// A row chosen in the grid is shown.
void TFrmNivEscNiveis::GradeMovida()
{
    // The key joins the page's grade with the codes of the query's current row. If the table no
    // longer has that row, the screen keeps what it was showing.
    try {
        if (!tabela().findKey({escolaridade_.toInt(), QryEscNiv->value("Cod_Cur"), QryEscNiv->value("Num_Niv")}))
            return;
    } catch (const db::DbError& e) {
        MostraErro(e);
        return;
    }
    Navegando = true;
    MostraRegistro(TDBInterFace::moByPass);
    Navegando = false;
}

bool TFrmNivEscNiveis::NaEscolaridade() const
{
    // Tells whether the table stands on a row of the grade shown. The tests run left to right, so
    // the first column is read only when the table is open and on a real row; an empty table or
    // either end counts as outside.
    const db::TableDataSet& t = tabela();
    return t.isOpen() && !t.isEmpty() && !t.eof() && !t.bof() && t.value(0).toString() == escolaridade_;
}

// The navigator walks the grade's rows only: past its first or last it stays where it was.
void TFrmNivEscNiveis::DbnNavegaClick()
{
    // The test reads where the table stands now. If it stands on a row of grade 5 while the page
    // shows grade 4, that row is not displayed: the edits still hold the level on screen, and
    // their codes take the table back to it.
    if (NaEscolaridade()) {
        TFrmCadastro::DbnNavegaClick();
        return;
    }
    try {
        tabela().findKey({escolaridade_.toInt(), ui->EdtCodCur->text().toInt(), ui->EdtNumNiv->text().toInt()});
    } catch (const db::DbError& e) {
        MostraErro(e);
    }
}

void TFrmNivEscNiveis::BtnCancelarClick()
{
    // Outside the grade the table has no row that cancel could restore for this page, so the grade
    // is opened again from its first row.
    if (NaEscolaridade())
        TFrmCadastro::BtnCancelarClick();
    else
        MostraEscolaridade(escolaridade_);
}

void TFrmNivEscNiveis::AposGravar()
{
    // The saved row may be new, so the grid is read again before its row is selected.
    CarregaGrade();
    SelecionaNaGrade();
}

// After a delete the grade's first row is shown, not the table's.
void TFrmNivEscNiveis::AposExcluir(bool excluido)
{
    // Showing the grade again also reloads the grid, which drops the deleted row. A delete that
    // did not happen leaves the page as it is.
    if (excluido)
        MostraEscolaridade(escolaridade_);
}

// A grade and level chosen: the stored row, or a new one to be saved.
void TFrmNivEscNiveis::LocalizaNivel()
{
    // The level number needs no test, since the level combo fills it together with the course.
    if (ui->EdtEscNiv->text().isEmpty() || ui->EdtCodCur->text().isEmpty())
        return;
    Navegando = true;
    {
        // Signals of the key edit are held back only while BuscaChave runs; the inner braces end
        // the silence before Navegando is lowered.
        const QSignalBlocker silencio(chave());
        BuscaChave();
    }
    Navegando = false;
}

void TFrmNivEscNiveis::Imprime() { imprimeNiveisPorEscolaridade(this); }

// The screen registered is the outer widget; it creates the two pages itself.
REGISTER_SCREEN("MitEscNiv", OpenMode::Child, TFrmNivEsc)
