/*
 * Collects the items of a fiscal note for returned or transferred equipment, totals them and
 * writes the note to the database. One item at a time is edited in the fields above the grid, with
 * codigo_ and linhaAtual_ telling which product and which row the editor stands for. Confirming an
 * item validates it, stores it in the grid and recomputes the footer from the grid's cells.
 * Emission sends the header and then each row through SpNFAvulsa in one transaction, and the
 * resulting note code goes to the emission service after the commit.
 */
#include "fiscal/stock/TFrmNFAvulsa.h"

#include "core/data/ServicoEmissao.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConProd.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The grid's columns.
enum { ColCodigo, ColDescricao, ColPreco, ColQtd, ColOrigem, ColTrib, ColAliquota };

// The leading digit is the code kept in the grid and sent to the database. EscolheCodigo finds a
// line again by that digit, so it has to stay first and be different in each line.
const QStringList origens{QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira, importação direta"),
                          QStringLiteral("2 - Estrangeira, adquirida no mercado interno")};
// The code comes from the text and not from the position: there is no line for 8, so "9 - Outras"
// sits at index 8.
const QStringList tributacoes{
    QStringLiteral("0 - Tributada Integralmente"), QStringLiteral("1 - Tributada e c/ cobrança  do ICMS p/ substit. tribut."),
    QStringLiteral("2 - Com redução de base de cálculo"),
    QStringLiteral("3 - Isenta ou não tribut. e c/ cobr. do ICMS p/ substit. tribut."),
    QStringLiteral("4 - Isenta ou não tributada"), QStringLiteral("5 - Com suspensão ou deferimento"),
    QStringLiteral("6 - ICMS cobrado anteriormente por substituição tributária"),
    QStringLiteral("7 - Redução de base de calc. e cobrança do ICMS p/ substit. tribut."), QStringLiteral("9 - Outras")};

// An amount typed in an edit; blank counts as 0.
db::Money Valor(const QString& texto) { return texto.trimmed().isEmpty() ? db::Money{} : LeValor(texto).value_or(db::Money{}); }

// An item's price, quantity and ICMS rate are kept in their cells beside what the cells show.
constexpr int kValorDoItem = Qt::UserRole;

// The amount comes from the user-role data, so the formatted text of the cell never has to be
// parsed back. The cell must exist, which holds for each row because GravaItem fills all seven
// columns.
db::Money ValorDaCelula(const QTableWidget& grade, int linha, int coluna)
{
    return db::Money::fromVariant(grade.item(linha, coluna)->data(kValorDoItem));
}

int QuantidadeDaLinha(const QTableWidget& grade, int linha) { return grade.item(linha, ColQtd)->data(kValorDoItem).toInt(); }

// The code a list line stands for: its first character ("9 - Outras" is "9").
QString CodigoDaLinha(const QComboBox* lista) { return lista->currentIndex() < 0 ? QString() : lista->currentText().left(1); }

// Selects the line whose text starts with the code, for example "4" selects "4 - Isenta ou não
// tributada". A code that matches nothing leaves the list without a selection.
void EscolheCodigo(QComboBox* lista, const QString& codigo)
{
    lista->setCurrentIndex(-1);
    // The empty code has to be excluded because every string starts with an empty one, and the
    // loop would end on the last line.
    for (int i = 0; i < lista->count(); ++i)
        if (!codigo.isEmpty() && lista->itemText(i).startsWith(codigo))
            lista->setCurrentIndex(i);
}

// Blank text becomes a null variant instead of an empty string, so the procedure can tell "not
// filled in" from a value.
QVariant Texto(const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(e->text().trimmed()); }
// Blank gives null, but text that cannot be read as an amount gives 0, because Valor falls back to
// zero.
QVariant Numero(const QLineEdit* e)
{
    return e->text().trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : Valor(e->text()).toVariant();
}
// Two characters are enough for both kinds of list that use it: "SP" stays "SP", and "1 -
// EMITENTE" gives "1 ", trimmed to "1".
QVariant Lista(const QComboBox* c)
{
    return c->currentIndex() < 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(c->currentText().left(2).trimmed());
}

}  // namespace

// The widgets have to exist before the other two calls touch them. The buttons are set last
// because changing the quantity in LimpaItem can switch them through its signal.
TFrmNFAvulsa::TFrmNFAvulsa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNFAvulsa"));
    setWindowTitle(QStringLiteral("EMISSÃO DE NOTA FISCAL DE DEVOLUÇAO/TRANSFERÊNCIA DE EQUIPAMENTOS"));
    MontaTela();
    LimpaItem();
    HabilitaBotoes(0, 1, 0, 0);
}

// Builds the widgets, fills the lists from the database and only then connects the signals, so
// that filling the form does not run the handlers.
void TFrmNFAvulsa::MontaTela()
{
    // A max of 0 leaves the default length of the edit. Where a limit is given, it also cuts text
    // set by code, such as a description brought from the product search.
    const auto edit = [this](const char* nome, int max = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        if (max > 0)
            e->setMaxLength(max);
        return e;
    };
    const auto combo = [this](const char* nome, const QStringList& itens) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        // Qt selects the first line when items are added to an empty list. Resetting to -1 keeps
        // "nothing chosen" distinct from the first code.
        c->setCurrentIndex(-1);
        return c;
    };
    auto* layout = new QVBoxLayout(this);
    auto* item = new QGridLayout;
    EdtDscEqp = edit("EdtDscEqp", 40);
    // A validator acts on typing and not on setText, so GravaItem converts the description to
    // upper case again when it stores the row.
    EdtDscEqp->setValidator(new ui::Maiusculas(EdtDscEqp));
    EdtPrcUni = edit("EdtPrcUni");
    SpeQtd = new QSpinBox(this);
    SpeQtd->setObjectName(QStringLiteral("SpeQtd"));
    // The minimum of -1 lets a step below zero reach the valueChanged handler, which puts the
    // quantity back to 0.
    SpeQtd->setRange(-1, 999999);
    CbxOrigem = combo("CbxOrigem", origens);
    CbxTrib = combo("CbxTrib", tributacoes);
    EdtAlqICMS = edit("EdtAlqICMS");
    const QList<QPair<QString, QWidget*>> editor{
        {QStringLiteral("Descrição"), EdtDscEqp}, {QStringLiteral("Preço Unitário"), EdtPrcUni}, {QStringLiteral("Qtd"), SpeQtd},
        {QStringLiteral("Origem da Mercadoria"), CbxOrigem}, {QStringLiteral("Tributação pelo ICMS"), CbxTrib},
        {QStringLiteral("Alíquota ICMS"), EdtAlqICMS}};
    // Three label and field pairs per row. Index 4, for instance, goes to row 1 with its label in
    // column 2 and its field in column 3.
    for (int i = 0; i < editor.size(); ++i) {
        item->addWidget(new QLabel(editor.at(i).first, this), i / 3, (i % 3) * 2);
        item->addWidget(editor.at(i).second, i / 3, (i % 3) * 2 + 1);
    }
    layout->addLayout(item);
    auto* botoes = new QHBoxLayout;
    BtnConfirmar = Botao(this, "BtnConfirmar", QStringLiteral("CON&FIRMAR"),
                         QStringLiteral("Confirma inclusão/alteração de item da NF"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&CANCELAR"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("E&XCLUIR"), QStringLiteral("Exclui o item da lista"));
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"),
                    QStringLiteral("Permite a digitação de novo item da NF"));
    BtnPesquisar = Botao(this, "BtnPesquisar", QStringLiteral("&PESQUISAR"),
                         QStringLiteral("Pesquisar equipamentos já cadastrados"));
    for (QPushButton* b : {BtnConfirmar, BtnCancelar, BtnExcluir, BtnNovo, BtnPesquisar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    StgProdutos = new QTableWidget(0, 7, this);
    StgProdutos->setObjectName(QStringLiteral("StgProdutos"));
    // The last three columns, origin, taxation and rate, have blank headings. They still carry
    // data that CarregaItem and EmiteNF read back.
    StgProdutos->setHorizontalHeaderLabels({QStringLiteral("Cód. Produto"), QStringLiteral("Descrição"),
                                            QStringLiteral("Preço Unitário"), QStringLiteral("Qtd"), {}, {}, {}});
    StgProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StgProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    StgProdutos->verticalHeader()->hide();
    StgProdutos->setMinimumHeight(90);
    ui::AjustaColunas(*StgProdutos);
    layout->addWidget(StgProdutos, 1);

    auto* rodape = new QFormLayout;
    CbxCFOP = combo("CbxCFOP", {});
    EdtNatureza = edit("EdtNatureza");
    EdtNatureza->setReadOnly(true);
    auto* cfop = new QHBoxLayout;
    cfop->addWidget(CbxCFOP);
    cfop->addWidget(new QLabel(QStringLiteral("Natureza da Operação"), this));
    cfop->addWidget(EdtNatureza, 1);
    rodape->addRow(QStringLiteral("C.F.O.P."), cfop);
    layout->addLayout(rodape);
    auto* paginas = new QTabWidget(this);
    auto* imposto = new QWidget(paginas);
    auto* calc = new QGridLayout(imposto);
    EdtBasICMS = edit("EdtBasICMS");
    EdtVlrICMS = edit("EdtVlrICMS");
    EdtBasICMSSbs = edit("EdtBasICMSSbs");
    EdtVlrICMSSbs = edit("EdtVlrICMSSbs");
    EdtVlrPrd = edit("EdtVlrPrd");
    EdtVlrFrt = edit("EdtVlrFrt");
    EdtVlrSeg = edit("EdtVlrSeg");
    EdtVlrOut = edit("EdtVlrOut");
    EdtVlrIPI = edit("EdtVlrIPI");
    EdtVlrTot = edit("EdtVlrTot");
    EdtVlrTot->setReadOnly(true);
    const QList<QPair<QString, QLineEdit*>> valores{
        {QStringLiteral("Base cálc. ICMS"), EdtBasICMS}, {QStringLiteral("Valor ICMS"), EdtVlrICMS},
        {QStringLiteral("Base cálc. ICMS subs."), EdtBasICMSSbs}, {QStringLiteral("Valor ICMS subs."), EdtVlrICMSSbs},
        {QStringLiteral("Valor total dos produtos"), EdtVlrPrd}, {QStringLiteral("Valor do frete"), EdtVlrFrt},
        {QStringLiteral("Valor do seguro"), EdtVlrSeg}, {QStringLiteral("Outras despesas acess."), EdtVlrOut},
        {QStringLiteral("Valor total do IPI"), EdtVlrIPI}, {QStringLiteral("Valor Total da Nota"), EdtVlrTot}};
    // Five fields per band, each label above its field. Index 7 puts the label in row 2, column 2
    // and the field in row 3 of the same column.
    for (int i = 0; i < valores.size(); ++i) {
        calc->addWidget(new QLabel(valores.at(i).first, imposto), (i / 5) * 2, i % 5);
        calc->addWidget(valores.at(i).second, (i / 5) * 2 + 1, i % 5);
    }
    paginas->addTab(imposto, QStringLiteral("Cálculo do Imposto"));
    auto* transporte = new QWidget(paginas);
    auto* trp = new QGridLayout(transporte);
    EdtQtdVol = edit("EdtQtdVol");
    EdtEsp = edit("EdtEsp", 20);
    EdtMar = edit("EdtMar", 20);
    EdtNum = edit("EdtNum", 20);
    EdtPesBru = edit("EdtPesBru");
    EdtPesLiq = edit("EdtPesLiq");
    EdtNomTrp = edit("EdtNomTrp", 50);
    CbxFrete = combo("CbxFrete", {QStringLiteral("1 - EMITENTE"), QStringLiteral("2 - DESTINATÁRIO")});
    EdtPlaca = edit("EdtPlaca", 7);
    CbxUFVeiculo = combo("CbxUFVeiculo", {});
    CbxUF = combo("CbxUF", {});
    EdtCGCCPF = edit("EdtCGCCPF", 18);
    EdtEndereco = edit("EdtEndereco", 50);
    EdtMunicipio = edit("EdtMunicipio", 30);
    EdtInscEst = edit("EdtInscEst", 18);
    const QList<QPair<QString, QWidget*>> campos{
        {QStringLiteral("Quantidade"), EdtQtdVol}, {QStringLiteral("Espécie"), EdtEsp}, {QStringLiteral("Marca"), EdtMar},
        {QStringLiteral("Número"), EdtNum}, {QStringLiteral("Peso Bruto"), EdtPesBru}, {QStringLiteral("Peso Líquido"), EdtPesLiq},
        {QStringLiteral("Razão Social"), EdtNomTrp}, {QStringLiteral("Frete p/Conta"), CbxFrete},
        {QStringLiteral("Placa do Veículo"), EdtPlaca}, {QStringLiteral("UF do Veículo"), CbxUFVeiculo},
        {QStringLiteral("CGC / CPF"), EdtCGCCPF}, {QStringLiteral("Endereço"), EdtEndereco},
        {QStringLiteral("Município"), EdtMunicipio}, {QStringLiteral("UF"), CbxUF},
        {QStringLiteral("Inscrição Estadual"), EdtInscEst}};
    for (int i = 0; i < campos.size(); ++i) {
        trp->addWidget(new QLabel(campos.at(i).first, transporte), (i / 5) * 2, i % 5);
        trp->addWidget(campos.at(i).second, (i / 5) * 2 + 1, i % 5);
    }
    paginas->addTab(transporte, QStringLiteral("Transportador / Volumes Transportados"));
    layout->addWidget(paginas);
    BtnEmitir = Botao(this, "BtnEmitir", QStringLiteral("CONFIRMA &EMISSÃO DA NF"));
    // There is nothing to emit yet; GravaItem enables the button with the first row, and
    // RemoveItem disables it when the last one goes.
    BtnEmitir->setEnabled(false);
    layout->addWidget(BtnEmitir, 0, Qt::AlignHCenter);

    // A database error is shown and the form is still completed with whatever was loaded. If the
    // query for the states fails, CarregaCFOP is skipped too, and BtnEmitirClick then refuses to
    // go on for lack of a C.F.O.P.
    try {
        db::Query uf(conexao(), "SELECT Cod_UF FROM TbUF ORDER BY Cod_UF");
        uf.exec();
        while (uf.next())
            for (QComboBox* c : {CbxUFVeiculo, CbxUF})
                c->addItem(uf.value(0).asString());
        CarregaCFOP();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Adding the first state selected it, so both lists are set back to no choice; otherwise a
    // state nobody picked would be sent with the note.
    CbxUFVeiculo->setCurrentIndex(-1);
    CbxUF->setCurrentIndex(-1);

    // textEdited reacts to the user's typing and not to setText, so loading or clearing an item
    // does not enable the confirm button here. The value 2 leaves the other buttons as they are.
    connect(EdtDscEqp, &QLineEdit::textEdited, this, [this](const QString& t) { HabilitaBotoes(t.trimmed().isEmpty() ? 0 : 1, 2, 2, 2); });
    connect(EdtPrcUni, &QLineEdit::textEdited, this, [this] { HabilitaBotoes(1, 2, 2, 2); });
    connect(EdtAlqICMS, &QLineEdit::textEdited, this, [this] { HabilitaBotoes(1, 2, 2, 2); });
    // Unlike textEdited, valueChanged also fires when code sets the quantity. Code that calls
    // LimpaItem or CarregaItem therefore sets the buttons afterwards. For a value of -1,
    // setValue(0) fires the signal again, and that second pass sets the buttons.
    connect(SpeQtd, &QSpinBox::valueChanged, this, [this](int v) {
        if (v < 0)
            SpeQtd->setValue(0);
        else
            HabilitaBotoes(1, 1, 0, 0);
    });
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmNFAvulsa::BtnConfirmarClick);
    connect(BtnNovo, &QPushButton::clicked, this, [this] {
        LimpaItem();
        HabilitaBotoes(0, 1, 0, 0);
    });
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmNFAvulsa::RemoveItem);
    // Drops the edits by reloading the current row, or the first row when a new item was being
    // typed. With a row loaded, exclude and new become available; with an empty grid only cancel
    // stays enabled.
    connect(BtnCancelar, &QPushButton::clicked, this, [this] {
        const bool item = CarregaItem(linhaAtual_ >= 0 ? linhaAtual_ : 0) || CarregaItem(0);
        HabilitaBotoes(0, item ? 0 : 1, item ? 1 : 0, item ? 1 : 0);
    });
    connect(StgProdutos, &QTableWidget::cellClicked, this, [this](int linha, int) {
        if (CarregaItem(linha))
            HabilitaBotoes(0, 0, 1, 1);
    });
    // Brings a registered product into the editor. linhaAtual_ is not changed, so with a row
    // loaded the confirmation replaces that row, and without one it appends. Quantity and ICMS
    // rate keep what the editor had.
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] {
        TFrmConProd pesquisa(this);
        pesquisa.SoTipoA = true;
        if (ui::runModal(pesquisa) != QDialog::Accepted || pesquisa.CodPrd.isEmpty())
            return;
        // This code replaces "<Novo>", so EmiteNF passes it to SpUpdPrdAvulso instead of null. The
        // description is then locked.
        codigo_ = pesquisa.CodPrd;
        EdtDscEqp->setText(pesquisa.DscNF);
        EdtDscEqp->setReadOnly(true);
        EdtPrcUni->setText(FormataValor(pesquisa.PrcVis));
        EscolheCodigo(CbxOrigem, pesquisa.CodOri.trimmed());
        EscolheCodigo(CbxTrib, pesquisa.CodSitTrb.trimmed());
    });
    // activated fires for the user's choice and not for setCurrentIndex, so the description stays
    // empty until a line is really picked.
    connect(CbxCFOP, &QComboBox::activated, this, [this](int i) { EdtNatureza->setText(CbxCFOP->itemData(i).toString()); });
    // These are the four amounts that enter the note's total besides the products. Each is checked
    // when its editing ends, and the total is recomputed only if the amount is valid.
    const QList<QPair<QLineEdit*, QString>> valoresRodape{{EdtVlrFrt, QStringLiteral("Valor do frete inválido !")},
                                                    {EdtVlrSeg, QStringLiteral("Valor do seguro inválido !")},
                                                    {EdtVlrOut, QStringLiteral("Valor de outras despesas inválido !")},
                                                    {EdtVlrIPI, QStringLiteral("Valor do IPI inválido !")}};
    for (const auto& [campo, mensagem] : valoresRodape)
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, mensagem] {
            if (ValorRodape(campo, mensagem))
                TotalizaNota();
        });
    connect(BtnEmitir, &QPushButton::clicked, this, &TFrmNFAvulsa::BtnEmitirClick);
    resize(1000, 600);
}

// For each button, 0 disables, 1 enables and 2 keeps the present state. For example (1, 2, 2, 2)
// enables confirm and touches nothing else.
void TFrmNFAvulsa::HabilitaBotoes(int confirmar, int cancelar, int excluir, int novo)
{
    const QList<QPair<QPushButton*, int>> b{{BtnConfirmar, confirmar}, {BtnCancelar, cancelar}, {BtnExcluir, excluir}, {BtnNovo, novo}};
    for (const auto& [botao, estado] : b)
        if (estado != 2)
            botao->setEnabled(estado == 1);
}

// Puts the editor in the state for a new item: linhaAtual_ at -1 makes GravaItem append a row, and
// the code "<Novo>" marks a product not yet registered.
void TFrmNFAvulsa::LimpaItem()
{
    SpeQtd->setValue(0);
    EdtDscEqp->clear();
    EdtDscEqp->setReadOnly(false);
    EdtPrcUni->clear();
    EdtAlqICMS->clear();
    CbxOrigem->setCurrentIndex(-1);
    CbxTrib->setCurrentIndex(-1);
    linhaAtual_ = -1;
    codigo_ = QStringLiteral("<Novo>");
    EdtDscEqp->setFocus();
}

// Copies a grid row into the editor and makes it the current one. A row outside the grid returns
// false before anything is changed, so callers can try row 0 on an empty grid. The caller sets the
// buttons afterwards, since the quantity's signal may have changed them.
bool TFrmNFAvulsa::CarregaItem(int linha)
{
    if (linha < 0 || linha >= StgProdutos->rowCount())
        return false;
    const auto texto = [this, linha](int c) { return StgProdutos->item(linha, c)->text(); };
    codigo_ = texto(ColCodigo);
    SpeQtd->setValue(QuantidadeDaLinha(*StgProdutos, linha));
    EdtPrcUni->setText(FormataValor(ValorDaCelula(*StgProdutos, linha, ColPreco)));
    EdtDscEqp->setText(texto(ColDescricao));
    EscolheCodigo(CbxOrigem, texto(ColOrigem));
    EscolheCodigo(CbxTrib, texto(ColTrib));
    EdtAlqICMS->setText(FormataValor(ValorDaCelula(*StgProdutos, linha, ColAliquota)));
    // Only an item still marked "<Novo>" may have its description edited; one with a product code
    // keeps the registered text.
    EdtDscEqp->setReadOnly(codigo_ != "<Novo>");
    linhaAtual_ = linha;
    StgProdutos->selectRow(linha);
    return true;
}

// Checks the editor and stores the item only if all checks pass. Each refusal puts the focus on
// the field concerned and leaves the grid untouched. The checks matter because GravaItem reads the
// amounts through Valor, which would turn unreadable text into 0.
void TFrmNFAvulsa::BtnConfirmarClick()
{
    const auto preco = LeValor(EdtPrcUni->text());
    if (!preco) {
        ui::Prompts::error(QStringLiteral("Preço inválido."));
        EdtPrcUni->setFocus();
        return;
    }
    // Taxation 4 is exempt, so its rate is forced to zero before it is read; a rate typed earlier
    // is discarded.
    if (CbxTrib->currentIndex() >= 0 && CbxTrib->currentText().startsWith('4'))
        EdtAlqICMS->setText(FormataValor(db::Money{}));
    // A blank rate is accepted as 0, while unreadable text is refused.
    const auto aliquota = LeValor(EdtAlqICMS->text().trimmed().isEmpty() ? QStringLiteral("0") : EdtAlqICMS->text());
    if (!aliquota) {
        ui::Prompts::error(QStringLiteral("Alíquota ICMS inválida."));
        EdtAlqICMS->setFocus();
        return;
    }
    if (EdtDscEqp->text().trimmed().isEmpty()
        && ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo,
                              QStringLiteral("Descrição do equipamento em branco. Confirma ?"), {}}) != ui::Answer::Yes) {
        EdtDscEqp->setFocus();
        return;
    }
    if (preco->cents() == 0
        && ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo,
                              QStringLiteral("Preço unitário igual a ZERO. Confirma preço unitário?"), {}}) != ui::Answer::Yes) {
        EdtPrcUni->setFocus();
        return;
    }
    // The rate is held in hundredths of a percent: 18% is 1800 and the limit of 100% is 10000,
    // which is itself accepted.
    if (aliquota->cents() > 10000) {
        ui::Prompts::error(QStringLiteral("Alíquota de ICMS não pode ser superior a 100%."));
        EdtAlqICMS->setFocus();
        return;
    }
    if (SpeQtd->value() == 0) {
        ui::Prompts::error(QStringLiteral("Digite a quantidade do produto."));
        SpeQtd->setFocus();
        return;
    }
    GravaItem();
    HabilitaBotoes(0, 0, 1, 1);
}

// Writes the editor to the current row, or to a new row at the end when linhaAtual_ is -1. The row
// stays current afterwards, so confirming again changes it instead of adding another.
void TFrmNFAvulsa::GravaItem()
{
    if (SpeQtd->value() < 1)
        return;
    if (linhaAtual_ < 0) {
        linhaAtual_ = StgProdutos->rowCount();
        StgProdutos->insertRow(linhaAtual_);
    }
    BtnEmitir->setEnabled(true);
    const db::Money preco = Valor(EdtPrcUni->text());
    const db::Money aliquota = Valor(EdtAlqICMS->text());
    // The order must follow the column enum, because the loop below uses the list index as the
    // column.
    const QStringList valores{codigo_,
                              EdtDscEqp->text().trimmed().toUpper(),
                              FormataMoeda(preco),
                              QString::number(SpeQtd->value()),
                              CodigoDaLinha(CbxOrigem),
                              CodigoDaLinha(CbxTrib),
                              FormataMoeda(aliquota)};
    for (int c = 0; c < valores.size(); ++c)
        StgProdutos->setItem(linhaAtual_, c, new QTableWidgetItem(valores.at(c)));
    // setItem has just replaced the old cells with new ones that carry no data, so the exact
    // values must be set after the loop. The totals, the reload and the emission read these and
    // not the text.
    StgProdutos->item(linhaAtual_, ColPreco)->setData(kValorDoItem, preco.toVariant());
    StgProdutos->item(linhaAtual_, ColQtd)->setData(kValorDoItem, SpeQtd->value());
    StgProdutos->item(linhaAtual_, ColAliquota)->setData(kValorDoItem, aliquota.toVariant());
    // Freight, insurance, other expenses and IPI are entered after the items.
    for (QLineEdit* e : {EdtBasICMSSbs, EdtVlrICMSSbs, EdtVlrFrt, EdtVlrSeg, EdtVlrOut, EdtVlrIPI})
        e->setText(FormataValor(db::Money{}));
    // Runs after the cells and the footer amounts are set, as it reads both.
    TotalizaNota();
    StgProdutos->selectRow(linhaAtual_);
}

// Removes the current row and loads the first remaining one, or clears the editor when none is
// left. Freight, insurance, other expenses and IPI are kept, unlike in GravaItem, which zeroes
// them.
void TFrmNFAvulsa::RemoveItem()
{
    if (linhaAtual_ < 0)
        return;
    StgProdutos->removeRow(linhaAtual_);
    // The old index now points to the next row or past the end, so it is dropped before
    // CarregaItem chooses a new one.
    linhaAtual_ = -1;
    TotalizaNota();
    BtnEmitir->setEnabled(StgProdutos->rowCount() > 0);
    const bool item = CarregaItem(0);
    if (!item)
        LimpaItem();
    HabilitaBotoes(0, item ? 0 : 1, item ? 1 : 0, item ? 1 : 0);
}

int TFrmNFAvulsa::LinhaDoProduto(const QString& codPrd) const
{
    for (int i = 0; i < StgProdutos->rowCount(); ++i)
        if (StgProdutos->item(i, ColCodigo)->text() == codPrd)
            return i;
    return -1;
}

// Sums price times quantity in whole cents, so nothing is rounded: 3 units at 12.50 add 1250 * 3 =
// 3750 cents. An empty grid gives zero.
db::Money TFrmNFAvulsa::TotalProdutos() const
{
    qint64 total = 0;
    for (int i = 0; i < StgProdutos->rowCount(); ++i)
        total += ValorDaCelula(*StgProdutos, i, ColPreco).cents() * QuantidadeDaLinha(*StgProdutos, i);
    return db::Money::fromCents(total);
}

db::Money TFrmNFAvulsa::TotalICMS() const
{
    // Cents times hundredths of a percent: ten-thousandths of a cent, rounded once, half away from zero.
    qint64 total = 0;
    // Three units at 10.00 with 18% add 1000 * 3 * 1800 = 5400000, which comes to 540 cents below.
    for (int i = 0; i < StgProdutos->rowCount(); ++i)
        total += ValorDaCelula(*StgProdutos, i, ColPreco).cents() * QuantidadeDaLinha(*StgProdutos, i)
                 * ValorDaCelula(*StgProdutos, i, ColAliquota).cents();
    // Rounding the sum and not each row changes the result: two rows of 0.25 at 18% add up to
    // 90000, giving 9 cents, whereas 4.5 cents rounded per row would give 10.
    return db::Money::fromCents((total + 5000) / 10000);
}

// Recomputes the footer from the grid, overwriting anything typed in the product total, the ICMS
// value and its base. The base is the product total when there is ICMS and zero otherwise.
void TFrmNFAvulsa::TotalizaNota()
{
    const db::Money produtos = TotalProdutos();
    const db::Money icms = TotalICMS();
    EdtVlrPrd->setText(FormataMoeda(produtos));
    EdtVlrICMS->setText(FormataMoeda(icms));
    EdtBasICMS->setText(FormataMoeda(icms.cents() != 0 ? produtos : db::Money{}));
    // ICMS is not added to the total; it is made of the products, freight, insurance, other
    // expenses and IPI.
    const qint64 total = produtos.cents() + Valor(EdtVlrFrt->text()).cents() + Valor(EdtVlrSeg->text()).cents()
                         + Valor(EdtVlrOut->text()).cents() + Valor(EdtVlrIPI->text()).cents();
    EdtVlrTot->setText(FormataMoeda(db::Money::fromCents(total)));
}

// Normalises a footer amount in place, with blank becoming zero. Unreadable text is left in the
// field, and false tells the caller not to recompute the total.
bool TFrmNFAvulsa::ValorRodape(QLineEdit* campo, const QString& mensagem)
{
    if (campo->text().trimmed().isEmpty())
        campo->setText(QStringLiteral("0"));
    const auto v = LeValor(campo->text());
    if (!v) {
        ui::Prompts::error(mensagem);
        campo->setFocus();
        return false;
    }
    campo->setText(FormataValor(*v));
    return true;
}

// Keeps each operation's description as item data, from where the choice copies it to EdtNatureza.
// A database error is left to the caller, which shows it.
void TFrmNFAvulsa::CarregaCFOP()
{
    CbxCFOP->clear();
    db::Query q(conexao(), "SELECT Cod_CFO, Dsc_CFO FROM TbCFO ORDER BY Cod_CFO");
    q.exec();
    while (q.next())
        CbxCFOP->addItem(q.value(0).asString(), q.value(1).asString());
    CbxCFOP->setCurrentIndex(-1);
}

void TFrmNFAvulsa::BtnEmitirClick()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Operação?")))
        return;
    // Both are checked because the description is filled by the user's choice and is sent along
    // with the code.
    if (CbxCFOP->currentIndex() < 0 || EdtNatureza->text().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Falta selecionar C.F.O.P."));
        return;
    }
    if (StgProdutos->rowCount() == 0
        && ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo,
                              QStringLiteral("Nota Fiscal não possui nenhum produto. Confirma a Operação?"), {}})
               != ui::Answer::Yes)
        return;
    // Zero means that no note was issued. After a database error EmiteNF has already shown the
    // message, and the form stays open with its data for another try.
    const int codNF = EmiteNF();
    if (codNF == 0)
        return;
    // The emission service may have no handler set, so it is tested first. It runs after EmiteNF
    // has committed, so the note already exists in the database when the document is produced.
    if (ServicoEmissao::instance().Emite)
        ServicoEmissao::instance().Emite(this, codNF, QStringLiteral("NFAvulsa"), QStringLiteral("NF"), {});
    accept();
}

// Records the note and its items in one transaction and returns the note's code, or 0 on a
// database error. An error in any row jumps past the commit.
int TFrmNFAvulsa::EmiteNF()
{
    db::Connection& c = conexao();
    // One call of SpNFAvulsa. The header values are repeated in every call; only the note,
    // product, quantity and rate change.
    const auto passe = [&](const QVariant& nota, const QVariant& produto, const QVariant& qtd, const QVariant& aliquota) {
        // The values are passed by position, so their order has to match the parameters of
        // SpNFAvulsa. The rate stands apart from the other item values, after the net weight.
        const QVariantList valores{App::instance().session().Sgl_Uni, nota, produto, qtd, CbxCFOP->currentText(),
                                   EdtNatureza->text(), Numero(EdtBasICMS), Numero(EdtVlrICMS), Numero(EdtBasICMSSbs),
                                   Numero(EdtVlrICMSSbs), Numero(EdtVlrPrd), Numero(EdtVlrFrt), Numero(EdtVlrSeg),
                                   Numero(EdtVlrOut), Numero(EdtVlrIPI), Numero(EdtVlrTot), Numero(EdtQtdVol),
                                   Texto(EdtEsp), Texto(EdtMar), Texto(EdtNum), Numero(EdtPesBru), Numero(EdtPesLiq),
                                   aliquota, Texto(EdtNomTrp), Lista(CbxFrete), Texto(EdtPlaca), Lista(CbxUFVeiculo),
                                   Texto(EdtCGCCPF), Texto(EdtEndereco), Lista(CbxUF), Texto(EdtMunicipio),
                                   Texto(EdtInscEst)};
        QStringList marcas;
        // Builds "$1, $2, ..." from the size of the list, so the placeholders keep pace with the
        // values.
        for (int i = 1; i <= valores.size(); ++i)
            marcas << "$" + QString::number(i);
        return c.execParams("SELECT SpNFAvulsa(" + marcas.join(", ") + ")", valores).value(0).toInt();
    };
    const QVariant nulo(QMetaType(QMetaType::QString));
    try {
        db::Transaction t(c);
        // The first call has no note and no item; the code it returns is handed to the calls for
        // the rows.
        int codNF = passe(nulo, nulo, nulo, nulo);
        for (int i = 0; i < StgProdutos->rowCount(); ++i) {
            const auto texto = [this, i](int col) { return StgProdutos->item(i, col)->text(); };
            // The product is saved before its row enters the note, because the call below needs
            // its code. A "<Novo>" item goes with a null code, and the code to use is the one
            // returned, cut to nine characters.
            const QString produto =
                c.execParams("SELECT Produto FROM SpUpdPrdAvulso($1, $2, $3::numeric, $4, $5)",
                             {texto(ColCodigo) == "<Novo>" ? nulo : QVariant(texto(ColCodigo)), texto(ColDescricao),
                              ValorDaCelula(*StgProdutos, i, ColPreco).toVariant(), texto(ColOrigem), texto(ColTrib)})
                    .value(0)
                    .toString()
                    .left(9);
            codNF = passe(codNF, produto, QuantidadeDaLinha(*StgProdutos, i), ValorDaCelula(*StgProdutos, i, ColAliquota).toVariant());
        }
        // The commit comes after the last row, so a note with only part of its items is never
        // committed.
        t.commit();
        return codNF;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return 0;
    }
}

namespace {

// The form lives on the stack for the length of the modal run, so each opening starts with an
// empty note.
void AbreNFAvulsa(QWidget* dono)
{
    TFrmNFAvulsa f(dono);
    ui::runModal(f);
}

}  // namespace

// Ties the menu entry of this name to the function above, which is how the form is reached from
// the menu.
REGISTER_MENU_HANDLER("MitEmiNFEqp", AbreNFAvulsa)
