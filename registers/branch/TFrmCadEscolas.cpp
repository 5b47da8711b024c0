/*
 * Builds the window with three register pages, for schools, districts and grades, and the dialog
 * that finds a school by part of its name. Each page describes its table, key and fields in a
 * Configuracao and hands it to configura, leaving loading and saving to TFrmCadastro. The schools
 * page keeps the stored district, state and postcode in hidden edits, with two combos and a masked
 * edit as their visible faces. A search or a return to the schools tab ends in MostraEscola, which
 * refills the lists before it shows a record. The pages share one list report.
 */
#include "registers/branch/TFrmCadEscolas.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Like.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/BarraOkCancelar.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "registers/shared/TDmIniFilial.h"
#include "ui_TFrmCadEscolasBairro.h"
#include "ui_TFrmCadEscolasEscola.h"
#include "ui_TFrmCadEscolasSerie.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A list report: the standard header, the column titles and one line per row; nothing to print says why.
void imprimeLista(QWidget* tela, const QString& titulo, std::unique_ptr<db::Query> dados, const QList<QPair<QString, QString>>& colunas,
                  const QString& vazia)
{
    // Checked before the report is built, so an empty table gives the message and no print dialog.
    if (dados->size() <= 0) {
        ui::Prompts::error(vazia);
        return;
    }
    report::Report rpt;
    rpt.documentName = titulo;
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& cabecalho = rpt.columnHeader(7);
    report::Band& linha = rpt.detail(5);
    double x = 0;
    for (const auto& [campo, legenda] : colunas) {
        // Five columns get 38 plus a gap of 2, so they start at 0, 40, 80, 120 and 160 and end at
        // 198; two columns get 60 and start at 0 and 62.
        const double largura = colunas.size() > 2 ? 38 : 60;
        cabecalho.text({x, 1, largura, 5}, legenda).bold();
        linha.field({x, 0, largura, 5}, campo);
        x += largura + 2;
    }
    report::QuerySource fonte(*dados);
    report::printWithDialog(rpt.render(fonte), tela);
}

}  // namespace

TFrmCadEscolas::TFrmCadEscolas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CADASTRO DE ESCOLAS"));
    auto* layout = new QVBoxLayout(this);
    PgcEscolas = new QTabWidget(this);
    PgcEscolas->setObjectName(QStringLiteral("PgcEscolas"));
    layout->addWidget(PgcEscolas);
    for (TFrmCadastro* pagina : std::initializer_list<TFrmCadastro*>{new TFrmCadEscolasEscola(PgcEscolas), new TFrmCadEscolasBairro(PgcEscolas),
                                                                      new TFrmCadEscolasSerie(PgcEscolas)}) {
        // The tab widget owns the pages; one that deleted itself on closing would vanish from
        // under it.
        pagina->setAttribute(Qt::WA_DeleteOnClose, false);
        PgcEscolas->addTab(pagina, pagina->windowTitle());
    }
    // A district saved on its page is offered to the schools at once.
    connect(PgcEscolas, &QTabWidget::currentChanged, this, [this](int pagina) {
        // The connection is made after the tabs are added, so the change from no tab to the first
        // one does not arrive here. The cast picks out the schools page; a blank or non-numeric
        // key gives 0, which refreshes the lists and loads no record.
        if (auto* escolas = qobject_cast<TFrmCadEscolasEscola*>(PgcEscolas->widget(pagina)))
            escolas->MostraEscola(escolas->chave()->text().toInt());
    });
}

TFrmCadEscolasEscola::TFrmCadEscolasEscola(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadEscolasEscola>())
{
    // Must run first: the names given to configura and the search for line edits below refer to
    // the controls it creates.
    ui->setupUi(areaDados());
    setObjectName(QStringLiteral("TbsEscolas"));
    // Hidden but still bound: these hold the table's values, while the combos and the mask are
    // what the user sees.
    for (QLineEdit* e : {ui->EdtBairro, ui->EdtUF, ui->EdtCEP})
        e->hide();
    Configuracao c;
    c.tabela = QStringLiteral("TbEscolas");
    c.nomeBinding = QStringLiteral("DBIEscolas");
    c.chaves = {QStringLiteral("EdtCodEscola")};
    c.janelas = {"EdtCodEscola", "EdtBairro", "", "", "", "EdtNomeEscola", "", "", "", "", "", "", "EdtEndereco", "",
                 "EdtCidade", "EdtUF", "EdtCEP", "EdtCGC", "EdtInscricaoMunicipal", "EdtInscricaoEstadual",
                 "EdtInscricaoMEC", "EdtTelefones"};
    c.obrigatorios = {"EdtCodEscola: Código da Escola", "EdtNomeEscola: Nome da Escola"};
    c.busca = Busca::AoSair;
    c.sequencia = QStringLiteral("iCodEsc");
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da escola corrente");
    c.dicaExcluir = QStringLiteral("Exclui a escola corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova escola");
    c.dicaImprimir = QStringLiteral("Imprime o cadastro de escolas");
    c.dicaCancelar = QStringLiteral("Cancela operação corrente");
    c.dicaAnterior = QStringLiteral("Escola anterior");
    c.dicaProximo = QStringLiteral("Próxima escola");
    configura(c);
    // Every text of the page is upper case.
    for (QLineEdit* e : areaDados()->findChildren<QLineEdit*>())
        if (e->inputMask().isEmpty())
            e->setValidator(new ui::Maiusculas(e));

    // Ties a hidden edit to its combo in both directions. A loaded value, say RJ, reaches the
    // combo through textChanged; a choice by the user writes the item's data back to the edit. It
    // cannot circle, because activated is not emitted when code moves the combo.
    auto espelha = [this](QLineEdit* oculto, QComboBox* combo) {
        connect(oculto, &QLineEdit::textChanged, this, [combo](const QString& t) { TDmIniFilial::SelecionaLookup(combo, t); });
        connect(combo, &QComboBox::activated, this, [oculto, combo] { oculto->setText(combo->currentData().toString()); });
    };
    espelha(ui->EdtBairro, ui->wwDBLkBairros);
    espelha(ui->EdtUF, ui->DkcUF);
    connect(ui->EdtCEP, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QSignalBlocker silencio(ui->MskCEP);
        ui->MskCEP->setText(t);
    });
    // Typing in the mask does not touch EdtCEP until ValidaCampos, so the change has to be
    // reported here. textEdited is not emitted by setText, so loading a record does not count as
    // one.
    connect(ui->MskCEP, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(ui->BtnPesquisar, &QPushButton::clicked, this, [this] {
        TFrmBuscaEscola busca(this);
        // The code is read after an OK; a cancelled search leaves the current school on the page.
        if (ui::runModal(busca) == QDialog::Accepted)
            MostraEscola(busca.Codigo);
    });
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
TFrmCadEscolasEscola::~TFrmCadEscolasEscola() = default;

void TFrmCadEscolasEscola::PreencheListas()
{
    try {
        // The code comes first and the shown text second; the combo's data must be the code, since
        // that is what the hidden edit receives. If the first query fails, the second is not
        // tried.
        TDmIniFilial::PreencheLookup(ui->wwDBLkBairros, "SELECT iCodBai, sDscBai FROM TbBairros ORDER BY sDscBai, iCodBai");
        TDmIniFilial::PreencheLookup(ui->DkcUF, "SELECT Cod_UF, Cod_UF || ' - ' || Dsc_UF FROM TbUF ORDER BY Cod_UF");
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

void TFrmCadEscolasEscola::FormShow()
{
    // The lists are filled before the base class shows the form, so a value it loads can find its
    // item in the combo.
    PreencheListas();
    TFrmCadastro::FormShow();
    ui->EdtNomeEscola->setFocus();
}

void TFrmCadEscolasEscola::MostraEscola(int codigo)
{
    const QString bairro = ui->EdtBairro->text();
    PreencheListas();
    // Setting the same text emits no textChanged, so the edit is emptied first and the second
    // setText selects the district again in the refilled combo. With 12 in the edit, the combo is
    // given an empty text and then 12.
    ui->EdtBairro->setText(QString());
    ui->EdtBairro->setText(bairro);
    if (codigo <= 0)
        return;
    // Navegando stays up during the load so that fields filled from the record are not taken for
    // typing.
    Navegando = true;
    {
        // The key is written silently; the record is fetched by the explicit MostraRegistro below,
        // not as a reaction to the change.
        const QSignalBlocker silencio(chave());
        chave()->setText(QString::number(codigo));
    }
    MostraRegistro(TDBInterFace::moExact);
    Navegando = false;
}

bool TFrmCadEscolasEscola::ValidaCampos()
{
    // A blank postcode mask stores no postcode.
    const QString cep = ui->MskCEP->text();
    // With nothing typed the mask's text is a lone dash, which becomes an empty text; 12345-678 is
    // copied as it stands. This step carries the mask to the bound edit, and it refuses nothing.
    ui->EdtCEP->setText(cep.trimmed() == QLatin1String("-") ? QString() : cep);
    return true;
}

void TFrmCadEscolasEscola::Imprime()
{
    imprimeLista(this, QStringLiteral("CADASTRO DE ESCOLAS"), TDmRelCadastros::QryEscolas(),
                 {{"sNomEsc", "Nome :"}, {"sDscBai", "Bairro"}, {"sCGC", "C.G.C. :"}, {"sInsEsd", "Inscr. Estadual : "},
                  {"sUF", "UF: "}},
                 QStringLiteral("Não há escolas cadastradas para imprimir !"));
}

TFrmCadEscolasBairro::TFrmCadEscolasBairro(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadEscolasBairro>())
{
    ui->setupUi(areaDados());
    setObjectName(QStringLiteral("TbsBairros"));
    Configuracao c;
    c.tabela = QStringLiteral("TbBairros");
    c.nomeBinding = QStringLiteral("DBIBairros");
    c.chaves = {QStringLiteral("EdtCodBai")};
    c.janelas = {"EdtCodBai", "EdtDscBairro"};
    c.obrigatorios = {"EdtCodBai: Código do Bairro"};
    c.busca = Busca::AoSair;
    c.sequencia = QStringLiteral("iCodBai");
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados do bairro corrente");
    c.dicaExcluir = QStringLiteral("Exclui o bairro corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo bairro");
    c.dicaImprimir = QStringLiteral("Imprime o cadastro de bairros");
    c.dicaCancelar = QStringLiteral("Cancela operação corrente");
    c.dicaAnterior = QStringLiteral("Bairro Anterior");
    c.dicaProximo = QStringLiteral("Próximo bairro");
    configura(c);
    ui->EdtDscBairro->setValidator(new ui::Maiusculas(ui->EdtDscBairro));
}

TFrmCadEscolasBairro::~TFrmCadEscolasBairro() = default;

void TFrmCadEscolasBairro::Imprime()
{
    imprimeLista(this, QStringLiteral("CADASTRO DE BAIRROS"), TDmRelCadastros::QryBairros(),
                 {{"iCodBai", "Código"}, {"sDscBai", "Nome do Bairro"}}, QStringLiteral("Não há bairros cadastrados para imprimir !"));
}

TFrmCadEscolasSerie::TFrmCadEscolasSerie(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadEscolasSerie>())
{
    ui->setupUi(areaDados());
    setObjectName(QStringLiteral("TbsSeries"));
    // No counter is named in this configuration, unlike the other two pages: the grade code is
    // text typed by the user.
    Configuracao c;
    c.tabela = QStringLiteral("TbSeries");
    c.nomeBinding = QStringLiteral("DBISeries");
    c.chaves = {QStringLiteral("EdtCodSerie")};
    c.janelas = {"EdtCodSerie", "EdtDscSerie"};
    c.obrigatorios = {"EdtCodSerie: Código da Série"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados da série corrente");
    c.dicaExcluir = QStringLiteral("Exclui a série corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de uma nova série");
    c.dicaImprimir = QStringLiteral("Imprime o cadastro de séries");
    c.dicaCancelar = QStringLiteral("Cancela operação corrente");
    c.dicaAnterior = QStringLiteral("Série Anterior");
    c.dicaProximo = QStringLiteral("Próxima série");
    configura(c);
    for (QLineEdit* e : {ui->EdtCodSerie, ui->EdtDscSerie})
        e->setValidator(new ui::Maiusculas(e));
}

TFrmCadEscolasSerie::~TFrmCadEscolasSerie() = default;

void TFrmCadEscolasSerie::Imprime()
{
    imprimeLista(this, QStringLiteral("CADASTRO DE SÉRIES"), TDmRelCadastros::QrySeries(),
                 {{"sCodSer", "Código"}, {"sDscSer", "Descrição"}}, QStringLiteral("Não há series cadastrados para imprimir !"));
}

TFrmBuscaEscola::TFrmBuscaEscola(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PESQUISAR ESCOLA"));
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Nome "), this));
    auto* nome = new QLineEdit(this);
    nome->setObjectName(QStringLiteral("EdtNome"));
    nome->setMaxLength(35);
    nome->setValidator(new ui::Maiusculas(nome));
    linha->addWidget(nome);
    auto* procurar = new QPushButton(QStringLiteral("&PROCURAR"), this);
    procurar->setObjectName(QStringLiteral("BtnProcurar"));
    // As the default button it also answers Enter in the name edit.
    procurar->setDefault(true);
    linha->addWidget(procurar);
    layout->addLayout(linha);

    // Both sides are upper-cased, so case does not matter, and the typed text may stand anywhere
    // in the name. The ESCAPE clause makes a backslash before % or _ in the bound text take that
    // sign literally.
    QryBuscaEscola = new db::QueryDataSet(conexao(),
                                          "SELECT iCodEsc, sNomEsc FROM TbEscolas "
                                          "WHERE upper(sNomEsc) LIKE '%' || upper(:Nome) || '%' ESCAPE '\\' "
                                          "ORDER BY sNomEsc, iCodEsc",
                                          this);
    modelo_ = new db::DataSetModel(*QryBuscaEscola, {{"iCodEsc", "Código Escola"}, {"sNomEsc", "Nome"}}, this);
    auto* grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("DbgEscolas"));
    grade->setModel(modelo_);
    ui::AjustaColunas(*grade);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->verticalHeader()->hide();
    layout->addWidget(grade);
    auto* selecionar = new QPushButton(QStringLiteral("&SELECIONAR"), this);
    selecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    selecionar->setEnabled(false);
    layout->addWidget(selecionar);

    connect(procurar, &QPushButton::clicked, this, [this, nome, selecionar] {
        // The query may still be open from the previous search, and the new name counts from the
        // next open.
        QryBuscaEscola->close();
        QryBuscaEscola->bind("Nome", db::semCuringas(nome->text().trimmed()));
        try {
            QryBuscaEscola->open();
        } catch (const db::DbError& e) {
            ui::Prompts::error(e.message());
        }
        // Runs after a failed open as well, so the grid and the button follow the query's state
        // and not the previous result.
        modelo_->reload();
        selecionar->setEnabled(modelo_->rowCount() > 0);
    });
    auto seleciona = [this, grade] {
        // With no current cell the row is -1, which becomes 0: SELECIONAR right after a search
        // takes the first school.
        const int linha = std::max(0, grade->currentIndex().row());
        // The query is moved to the chosen row first, because value reads its current record; if
        // the move fails, the dialog stays open.
        if (!modelo_->moveTo(linha))
            return;
        Codigo = QryBuscaEscola->value("iCodEsc").toInt();
        Nome = QryBuscaEscola->value("sNomEsc").toString();
        accept();
    };
    connect(selecionar, &QPushButton::clicked, this, seleciona);
    connect(grade, &QTableView::doubleClicked, this, seleciona);
}

REGISTER_SCREEN("MitCadEsc", OpenMode::Child, TFrmCadEscolas)
