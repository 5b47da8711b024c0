/*
 * Lets the user look back at remittances and returns and trace one document number. A shared base
 * dialog owns the grid and a row of buttons; each derived constructor adds its buttons, then loads
 * its list, and a click hands the current row's texts to a report builder whose pages go to the
 * preview. Those texts are the only link between grid and report, so the column order of the lists
 * matters. The document search stands apart: it makes one lookup and writes the lines it gets to a
 * read-only memo.
 */
#include "collection/TFrmConsultaCobranca.h"

#include "collection/ConsultasCobranca.h"
#include "collection/RelatoriosRetorno.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolbrin {

namespace {

// Previews a report built on the user's connection; a database error is shown instead.
void mostra(QWidget* dono, const std::function<report::PageModel()>& relatorio)
{
    // The report is built inside the try because its queries run only when the callable is invoked
    // here. That happens before mostra returns, so the button handlers may capture their locals by
    // reference.
    try {
        report::preview(relatorio(), dono);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

}  // namespace

TFrmConsultaCobranca::TFrmConsultaCobranca(const QString& nome, const QString& titulo, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    wwDBGrid1 = new QTableWidget(this);
    wwDBGrid1->setObjectName("wwDBGrid1");
    wwDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDBGrid1->verticalHeader()->hide();
    layout->addWidget(wwDBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    // The stretch goes in first, so the buttons that botao adds later line up at the right edge.
    botoes->addStretch();
    layout->addLayout(botoes);
    botoes_ = botoes;
}

// Replaces the whole content of the grid. clear() drops items and headings but keeps the grid's
// size, so both counts are set anew, the columns before the headings because labels reach only
// existing columns. A row needs as many cells as there are titles, since botao reads an item from
// every column.
void TFrmConsultaCobranca::carrega(const ListaConsulta& lista)
{
    wwDBGrid1->clear();
    wwDBGrid1->setColumnCount(int(lista.titulos.size()));
    wwDBGrid1->setHorizontalHeaderLabels(lista.titulos);
    wwDBGrid1->setRowCount(int(lista.linhas.size()));
    for (int r = 0; r < lista.linhas.size(); ++r)
        for (int c = 0; c < lista.linhas[r].size(); ++c)
            wwDBGrid1->setItem(r, c, new QTableWidgetItem(lista.linhas[r][c]));
    // Makes the first row current so the buttons work without a click in the grid; with no rows
    // currentRow() is -1 and the handler in botao returns.
    if (!lista.linhas.isEmpty())
        wwDBGrid1->setCurrentCell(0, 0);
    ui::AjustaColunas(*wwDBGrid1);
}

void TFrmConsultaCobranca::botao(const QString& nome, const QString& texto, std::function<void(const QStringList&)> acao)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    botoes_->addWidget(b);
    // The row is read at click time, and the action gets one string per column, from left to
    // right.
    connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao)] {
        const int linha = wwDBGrid1->currentRow();
        if (linha < 0)
            return;
        QStringList textos;
        for (int c = 0; c < wwDBGrid1->columnCount(); ++c)
            textos << wwDBGrid1->item(linha, c)->text();
        acao(textos);
    });
}

TFrmConsRem::TFrmConsRem(QWidget* parent)
    : TFrmConsultaCobranca("TFrmConsRem", "CONSULTAR REMESSA DE COBRANÇA", parent)
{
    botao("BtnRemessas", "&REMESSAS", [this](const QStringList& l) {
        // Column 0 must hold a number and column 1 a date written dd/MM/yyyy: "15/03/2024" becomes
        // 15 March 2024. Other text raises no error here, it yields 0 or an invalid date.
        mostra(this, [&] { return TQRPRemGerBnc::Relatorio(conexao(), l[0].toInt(), QDate::fromString(l[1], "dd/MM/yyyy")); });
    });
    // When the list cannot be read the dialog still opens, with an empty grid.
    try {
        carrega(ListaRemessas(conexao()));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

TFrmConsRet::TFrmConsRet(QWidget* parent)
    : TFrmConsultaCobranca("TFrmConsRet", "CONSULTAR RETORNO DE COBRANÇA", parent)
{
    // All three buttons pass on just the number in column 0 of the list.
    botao("BtnLiquidadas", "PARCELAS &LIQUIDADAS", [this](const QStringList& l) {
        mostra(this, [&] { return TQRPCobRec::Relatorio(conexao(), l[0].toInt()); });
    });
    botao("BtnErroLiquidacao", "PARCELAS COM &ERRO NA LIQUIDAÇÃO", [this](const QStringList& l) {
        mostra(this, [&] { return TQRPLiqNaoEnc::Relatorio(conexao(), l[0].toInt()); });
    });
    botao("BtnErroValor", "ERRO NO VALOR PAGO", [this](const QStringList& l) {
        ui::Prompts::information("Envie este relatório para o seu responsável de tesouraria.");
        mostra(this, [&] { return TQRPPgtoDifBco::Relatorio(conexao(), l[0].toInt()); });
    });
    try {
        carrega(ListaRetornos(conexao()));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

TFrmPesqDoc::TFrmPesqDoc(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmPesqDoc");
    setWindowTitle("PESQUISA POR NÚMERO DE DOCUMENTO");
    auto* layout = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel("Número do Documento: ", this));
    EdtDoc = new QLineEdit(this);
    EdtDoc->setObjectName("EdtDoc");
    EdtDoc->setMaxLength(10);
    linha->addWidget(EdtDoc);
    linha->addWidget(new QLabel("(sem o último dígito)", this));
    auto* pesquisar = new QPushButton("&PESQUISAR", this);
    pesquisar->setObjectName("BtnPesquisar");
    pesquisar->setAutoDefault(false);
    linha->addWidget(pesquisar);
    layout->addLayout(linha);
    layout->addWidget(new QLabel("Resultado da pesquisa:", this));
    MmoResult = new QPlainTextEdit(this);
    MmoResult->setObjectName("MmoResult");
    MmoResult->setReadOnly(true);
    layout->addWidget(MmoResult, 1);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmPesqDoc::Pesquisa);
    // Enter in the field searches as the button does. The button is not auto-default, otherwise
    // the dialog would also click it on Enter and search twice.
    connect(EdtDoc, &QLineEdit::returnPressed, this, &TFrmPesqDoc::Pesquisa);
    EdtDoc->setFocus();
}

void TFrmPesqDoc::Pesquisa()
{
    if (EdtDoc->text().trimmed().isEmpty()) {
        ui::Prompts::information("Informe um numero de documento.");
        return;
    }
    // Emptied before the lookup, so a failure or a search without a match does not leave the
    // previous result on screen.
    MmoResult->clear();
    QStringList resultado;
    try {
        resultado = PesquisaDocumento(conexao(), EdtDoc->text());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    if (resultado.isEmpty())
        ui::Prompts::information("NÃO FOI ENCONTRADO ALUNO P/ESTE DOCUMENTO.");
    else
        MmoResult->setPlainText(resultado.join('\n'));
}

}  // namespace tolbrin
