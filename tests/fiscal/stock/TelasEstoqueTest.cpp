/*
 * Runs the stock screens and reports against a real database, with the session switched between
 * the responsibles by como. Stocks are numbered as Prepara and move take them: 0 general, 1
 * secretary, 2 own consumption, 3 cash desk, and 5 for goods entering from or leaving to the
 * outside. Tests fill the stock with entrada or move, work a form through digita and its button
 * handlers, then compare the prompts, the balances and the documents recorded in emitidos. The
 * session holds its own copy of the stock mode and responsibles, so a change in TbParametros needs
 * a new call of como before a form is opened.
 */
#include "core/data/Datas.h"
#include "core/data/ServicoEmissao.h"
#include "fiscal/stock/RelEstoque.h"
#include "fiscal/stock/TFrmESEtq.h"
#include "fiscal/stock/TFrmOpeEtq.h"
#include "tests/fiscal/stock/EstoqueFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

// The stock screens as each responsible uses them: the program's session is his, with the branch's stock mode
// and responsibles; the emission service records what it is asked to emit.
class TelasEstoqueTest : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        // The service is shared by the whole program; this copy lets TearDown remove the
        // callbacks, which point into this fixture.
        anterior_ = ServicoEmissao::instance();
        // Stands for the question about the document type. The answer is read when the call comes,
        // so a test may change tipoEscolhido after SetUp.
        ServicoEmissao::instance().EscolheTipoDoc = [this](QWidget*, const ServicoEmissao::Documento&) {
            return tipoEscolhido;
        };
        ServicoEmissao::instance().Emite = [this](QWidget*, int codNF, const QString& origem, const QString& tipo, const QString&) {
            emitidos << QStringLiteral("%1 %2 %3").arg(codNF).arg(origem, tipo);
        };
    }
    void TearDown() override
    {
        ServicoEmissao::instance() = anterior_;
        EstoqueTest::TearDown();
    }

    // Enters as the given user and then copies the stock settings into the session. A null
    // Flg_EtqCxa counts as 'N', that is, no stock at the cash desks.
    void como(const QString& nome)
    {
        entraComo(nome);
        SessionState& s = App::instance().session();
        s.Flg_Etq = um("SELECT Flg_Etq FROM TbParametros");
        s.Flg_EtqCxa = um("SELECT coalesce(Flg_EtqCxa, 'N') FROM TbParametros");
        s.Cod_UsuGer = codigo(ger);
        s.Cod_UsuSec = codigo(sec);
        s.Cod_UsuPrp = codigo(prp);
    }
    // A product line typed into the movement form and confirmed.
    static void digita(TFrmESEtq& f, const QString& prd, int qtd, const QString& preco = {})
    {
        f.wwDlcProduto->setText(prd);
        // Setting the text moves no focus, so the handler for leaving the product field is called
        // directly, before quantity and price are filled in.
        f.wwDlcProdutoExit();
        f.SpeQtdPrd->setValue(qtd);
        f.EdtPrcCmp->setText(preco);
        f.BtnConfirmarClick();
    }
    // Joins one column's cells, top to bottom, with spaces; a missing cell counts as empty text.
    // Splitting the result again gives one entry per row only while the cells themselves hold no
    // space.
    static QString coluna(const QTableWidget& g, int c)
    {
        QStringList l;
        for (int i = 0; i < g.rowCount(); ++i)
            l << (g.item(i, c) ? g.item(i, c)->text() : QString());
        // With an empty grid this is an empty string, the same as for a single empty cell.
        return l.join(' ');
    }

    QString tipoEscolhido = "RC";
    QStringList emitidos;

private:
    ServicoEmissao anterior_;
};

TEST_F(TelasEstoqueTest, AThreeLineReturnPostsOnceAndEmitsOneDocument)
{
    como(ger);
    for (const char* prd : {"LIV1", "LIV2", "CAN1"})
        entrada(prd, 10, "5.00");
    TFrmESEtq f;
    // From the general stock, 0, to the outside, 5.
    ASSERT_TRUE(f.Prepara(0, 5));
    EXPECT_EQ(f.windowTitle(), "SAÍDA DE ESTOQUE PARA REVENDA - GERAL");
    digita(f, "LIV1", 2);
    digita(f, "LIV2", 1);
    digita(f, "CAN1", 30);  // capped at what the general stock holds
    digita(f, "1-1C", 1);
    // As this is the first prompt of the test, capping the 30 units to 10 must have happened
    // without a message.
    EXPECT_EQ(prompts.texts().value(0), "Produto inexistente.");
    // Three rows, not four: the unknown product was not added.
    EXPECT_EQ(coluna(*f.StgProdutos, 3), "2 1 10");
    f.BtnConfESClick();
    // The refused confirmation keeps the typed lines, since the next one posts them without typing
    // them again.
    EXPECT_EQ(prompts.texts().last(), "Informe o tipo de saída (Devolução, Transferência ou Estorno).");
    f.RbtDevol->click();
    f.BtnConfESClick();
    // One invoice with three product lines; a document per line would give "3 3".
    EXPECT_EQ(um("SELECT count(*) || ' ' || (SELECT count(*) FROM TbProdutosNFEmi) FROM TbNFEmitida"), "1 3");
    EXPECT_EQ(emitidos, QStringList{um("SELECT Cod_NF FROM TbNFEmitida") + " ESEtq RC"});
    // All 10 units left, the whole of what the cap allowed. The four figures of saldo are general,
    // secretary, own consumption and cash desk.
    EXPECT_EQ(saldo("CAN1"), "0/0/0/0");
}

TEST_F(TelasEstoqueTest, ATransferNeedsTheReceiversOwnPassword)
{
    como(ger);
    entrada("LIV1", 10, "5.00");
    TFrmESEtq f;
    ASSERT_TRUE(f.Prepara(0, 1));
    EXPECT_EQ(f.windowTitle(), "TRANSFERIR ESTOQUE GERAL -> SEC");
    // The receiver is filled in by the form from the session's responsible for the secretary's
    // stock.
    EXPECT_EQ(f.EdtNomUsu->text(), sec);
    digita(f, "LIV1", 4);
    f.EdtSnhUsu->setText("errada");
    f.BtnConfESClick();
    EXPECT_EQ(prompts.texts().last(), "Senha incorreta.");
    // A wrong password must move nothing. The line stays in the form, so only the password is
    // corrected before the second attempt.
    EXPECT_EQ(saldo("LIV1"), "10/0/0/0");
    f.EdtSnhUsu->setText("s1");
    f.BtnConfESClick();
    // Four of the ten units pass from general to secretary and the sum stays at 10. A transfer
    // between internal stocks asks for no document.
    EXPECT_EQ(saldo("LIV1"), "6/4/0/0");
    EXPECT_TRUE(emitidos.isEmpty());
}

// The header shows the captions of the fields the movement uses, and no other.
TEST_F(TelasEstoqueTest, EachMovementShowsOnlyTheCaptionsOfItsHeaderFields)
{
    // Picks the labels ending in a colon. isVisibleTo tells whether a label would show if the form
    // did, so the form need not be opened; sorting makes the result independent of the order in
    // which the labels were created.
    const auto legendas = [](TFrmESEtq& f) {
        QStringList l;
        for (const QLabel* rotulo : f.findChildren<QLabel*>())
            if (rotulo->text().endsWith(':') && rotulo->isVisibleTo(&f))
                l << rotulo->text();
        l.sort();
        return l.join(" | ");
    };
    // An entry from outside needs date, invoice number and purchase price; a way out needs its
    // type; a transfer needs the receiver and his password, and one to the cash desk also the
    // number of the desk.
    const struct {
        const char* quem;
        int origem, destino;
        const char* esperado;
    } casos[] = {
        {"ger", 5, 0, "Data : | Nº NF : | Preço de Compra : | Produto : | Qtde :"},
        {"ger", 0, 5, "Produto : | Qtde : | Tipo de Saída :"},
        {"ger", 0, 1, "Produto : | Qtde : | Recebedor : | Senha :"},
        {"sec", 1, 3, "Produto : | Qtde : | Recebedor : | Senha : | Transferir para Caixa Nº BCX :"},
    };
    for (const auto& c : casos) {
        // The table can hold only literals, as the users' names are members of the fixture; the
        // short tag is turned into the name here.
        como(QString::fromLatin1(c.quem) == "ger" ? ger : sec);
        TFrmESEtq f;
        ASSERT_TRUE(f.Prepara(c.origem, c.destino));
        EXPECT_EQ(legendas(f), c.esperado) << c.origem << "->" << c.destino;
    }
}

TEST_F(TelasEstoqueTest, OpeningRefusesWhoIsNotTheStocksResponsible)
{
    // The secretary's responsible tries three origins: the general stock is not his, the cash desk
    // needs an open one of his own, and his own stock is accepted. A fresh form is used each time.
    como(sec);
    TFrmESEtq transferencia;
    EXPECT_FALSE(transferencia.Prepara(0, 1));
    EXPECT_EQ(prompts.texts().last(), "Acesso permitido somente ao responsável pelo estoque Geral.");
    TFrmESEtq doCaixa;
    EXPECT_FALSE(doCaixa.Prepara(3, 1));
    EXPECT_EQ(prompts.texts().last(), "Você não possui um caixa aberto.");
    TFrmESEtq paraCaixa;
    ASSERT_TRUE(paraCaixa.Prepara(1, 3));
    EXPECT_EQ(paraCaixa.windowTitle(), "TRANSFERIR ESTOQUE SEC -> CAIXA");
    // One open cash desk is on offer as the destination.
    EXPECT_EQ(paraCaixa.DkcNumBCX->count(), 1);
    como(prp);
    TFrmESEtq devolucao;
    ASSERT_TRUE(devolucao.Prepara(2, 1));
    // The secretary stays on the left of the title when it receives; the arrow is what turns
    // round.
    EXPECT_EQ(devolucao.windowTitle(), "TRANSFERIR ESTOQUE SEC <- CONSUMO PRÓPRIO");
}

TEST_F(TelasEstoqueTest, TheHubFollowsTheStockModeAndTheRights)
{
    entrada("LIV1", 7, "5.00");
    como(sec);
    {
        TFrmOpeEtq hub;
        EXPECT_TRUE(hub.PanEtqGer->isVisibleTo(&hub));
        EXPECT_FALSE(hub.PanRspEtq->isEnabled());
        // Column 7 counts the general stock in this mode, so the 7 units entered there appear;
        // section takes the first row's figure.
        EXPECT_EQ(coluna(*hub.GrdSaldos, 7).section(' ', 0, 0), "7");
        TFrmMenuEtq secretaria(&hub, 1);
        // Botao gives null for a button the menu does not have, which is different from one that
        // is there but disabled, as in the own consumption menu below.
        EXPECT_EQ(secretaria.Botao("TRANSFERIR SEC -> CAIXA"), nullptr);
        EXPECT_TRUE(secretaria.Botao("ENTRADA")->isEnabled());
        TFrmMenuEtq proprio(&hub, 2);
        EXPECT_FALSE(proprio.Botao("BAIXAR POR IMPRESTÁVEL")->isEnabled());
    }
    sql("UPDATE TbParametros SET Flg_Etq = 'U', Flg_EtqCxa = 'S'");
    // Called again so that the session takes the flags just changed; the new hub is built after
    // it.
    como(sec);
    TFrmOpeEtq hub;
    EXPECT_FALSE(hub.PanEtqGer->isVisibleTo(&hub));
    EXPECT_TRUE(hub.GrdSaldos->isColumnHidden(5));
    // The 7 units are still in the general stock, but the single-stock mode hides that column and
    // leaves them out of the figure in column 7.
    EXPECT_EQ(coluna(*hub.GrdSaldos, 7).section(' ', 0, 0), "0");
    TFrmMenuEtq secretaria(&hub, 1);
    EXPECT_NE(secretaria.Botao("TRANSFERIR SEC <- CAIXA"), nullptr);
}

TEST_F(TelasEstoqueTest, TheSecretaryListNamesEveryKindOfMovement)
{
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    entrada("LIV1", 10, "5.00");
    // Six moves follow, one for each direction between the secretary and the other stocks, with
    // the token of whoever receives. The order matters because each needs units already there: the
    // secretary holds 6, 5, 3, 4, 2 and finally 3.
    ASSERT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 6) + "]"), "- -");
    ASSERT_EQ(move(sec, 1, 0, "{\"Tok_Snh\": \"" + autoriza(ger) + "\"}", "[" + linha("LIV1", 1) + "]"), "- -");
    ASSERT_EQ(move(sec, 1, 2, "{\"Tok_Snh\": \"" + autoriza(prp) + "\"}", "[" + linha("LIV1", 2) + "]"), "- -");
    ASSERT_EQ(move(prp, 2, 1, "{\"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 1) + "]"), "- -");
    ASSERT_EQ(move(sec, 1, 3, "{\"Num_BCX\": 900, \"Tok_Snh\": \"" + autoriza(caixa) + "\"}", "[" + linha("LIV1", 2) + "]"),
              "- -");
    ASSERT_EQ(move(caixa, 3, 1, "{\"Num_BCX\": 900, \"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 1) + "]"),
              "- -");
    como(sec);
    TFrmMovEtq lista(nullptr, "S");
    lista.RbtTodos->click();
    const QStringList operacoes = coluna(*lista.GrdMov, 4).split(' ');
    // Compared as a set, so neither the order of the rows nor a repeated code matters.
    EXPECT_EQ(QSet<QString>(operacoes.begin(), operacoes.end()), (QSet<QString>{"TGS", "TSG", "TEC", "REC", "TCX", "RCX"}));
    EXPECT_TRUE(lista.BtnImprimir->isEnabled());
    TFrmMovEtq geral(nullptr, "G");
    geral.RbtTodos->click();
    // The entry was the first movement made and is expected in the last row.
    EXPECT_EQ(coluna(*geral.GrdMov, 4).split(' ').last(), "E");

    const report::PageModel mov = relestoque::RelatorioMovimento("G", 0, 0);
    ASSERT_FALSE(mov.isEmpty());
    // The cash desk column belongs to the secretary's report only, as the last check of this test
    // confirms.
    EXPECT_TRUE(mov.pages.first().texts().filter("BCX").isEmpty());
    EXPECT_EQ(testsupport::textosIlegiveis(mov), QStringList());
    // The dates of the movements carry their month (a date's minutes, 00, once stood in its place).
    EXPECT_TRUE(mov.pages.first().texts().filter("/00/").isEmpty());
    EXPECT_TRUE(mov.pages.first().texts().contains(ObtemDataServidor().toString("dd/MM/yyyy")));
    EXPECT_TRUE(relestoque::RelatorioMovimento("S", 0, 0).pages.first().texts().contains("BCX\nNº"));
}

TEST_F(TelasEstoqueTest, MonthlyReportDatesAndFigures)
{
    // The pair is the last day of the month asked for and the last day of the month before, here
    // across the turn of the year.
    EXPECT_EQ(relestoque::DatasDoMes(1, 2005), std::make_pair(QDate(2005, 1, 31), QDate(2004, 12, 31)));
    como(ger);
    entrada("LIV1", 10, "5.00");
    entrada("LIV1", 10, "7.00");
    ASSERT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 4) + "]"), "- -");
    // Moves the movements into February 2004, a leap year, hence the 29 days below. The minutes
    // added from Num_Mov keep the creation times distinct and in their order.
    sql("UPDATE TbMovEtq SET Dat_Mov = '2004-02-10', Dat_Cri = '2004-02-10'::timestamp + Num_Mov * interval '1 minute'");
    const report::PageModel mes = relestoque::RelatorioMensal(2, 2004, false);
    ASSERT_FALSE(mes.isEmpty());
    const QStringList textos = mes.pages.first().texts();
    EXPECT_EQ(testsupport::textosIlegiveis(mes), QStringList());
    EXPECT_TRUE(textos.contains("Último Dia do Mês : 29"));
    EXPECT_TRUE(textos.contains("Mês : " + NomeMes(2)));
    // LIV1: nothing before February, 20 entered, 20 at the end at an average cost of 6.00.
    const int i = textos.indexOf("LIVRO UM");
    ASSERT_GE(i, 0);
    // The 4 units given to the secretary change neither entries nor final stock, since they stay
    // in the house. The cost is (10 x 5.00 + 10 x 7.00) / 20 = 6,00, the value 20 x 6,00 = 120,00,
    // and 7,00 is the price of the later entry.
    EXPECT_EQ(textos.mid(i + 1, 9), (QStringList{"0", "20", "0", "0", "20", "6,00", "7,00", "120,00", "120,00"}));
    // In March the product did not move: its initial stock is its final one.
    const QStringList marco = relestoque::RelatorioMensal(3, 2004, false).pages.first().texts();
    EXPECT_EQ(marco.mid(marco.indexOf("LIVRO UM") + 1, 5), (QStringList{"20", "0", "0", "0", "20"}));
    // The balance report of a single stock shows only the secretary's; of both, each under "SALDOS".
    EXPECT_FALSE(relestoque::RelatorioSaldos(true).pages.first().texts().contains("Geral"));
    const report::PageModel saldos = relestoque::RelatorioSaldos(false);
    EXPECT_TRUE(saldos.pages.first().texts().contains("SALDOS"));
    EXPECT_EQ(testsupport::textosIlegiveis(saldos), QStringList());
}

TEST_F(TelasEstoqueTest, ResponsiblesAreChosenAndOnlyTheyCheckTheirStock)
{
    // He may open the stock screens and name the responsibles, but is not yet responsible himself:
    // the checking form opens with no stock to choose.
    const QString chefe = criaUsuario("chefe", "c1", {"MitOpeEtq", "PanRspEtq"});
    como(chefe);
    {
        TFrmConfEtq f(nullptr);
        ASSERT_TRUE(f.Prepara());
        EXPECT_EQ(f.DkcEstoque->count(), 0);
        EXPECT_FALSE(f.BtnConfere->isEnabled());
    }
    TFrmRspEtq r(nullptr);
    r.DkcSec->setCurrentIndex(r.DkcSec->findData(codigo(chefe)));
    // The form reacts to activated, which setCurrentIndex does not emit.
    emit r.DkcSec->activated(r.DkcSec->currentIndex());
    ASSERT_TRUE(r.BtnOk->isEnabled());
    r.BtnOkClick();
    EXPECT_EQ(um("SELECT Cod_UsuSec FROM TbParametros"), QString::number(codigo(chefe)));
    // The session must follow the table at once, because the checking form opened next relies on
    // it without a new login.
    EXPECT_EQ(App::instance().session().Cod_UsuSec, codigo(chefe));

    TFrmConfEtq f(nullptr);
    ASSERT_TRUE(f.Prepara());
    ASSERT_EQ(f.DkcEstoque->count(), 1);
    f.BtnConfereClick();
    // The single stock is not chosen beforehand, so confirming straight away is refused.
    EXPECT_EQ(prompts.texts().last(), "Informe o estoque para conferência.");
    f.DkcEstoque->setCurrentIndex(0);
    f.BtnConfereClick();
    f.DkcFiltro->setCurrentIndex(1);
    f.Historico();
    // One row with his name: the refused attempt before it left no record.
    EXPECT_EQ(coluna(*f.GrdHist, 0), chefe);

    // In single-stock mode only the secretary's responsible may open it.
    sql("UPDATE TbParametros SET Flg_Etq = 'U'");
    entraComo(ger);
    // Copies just the stock mode into the session. The general stock's responsible is then turned
    // away, although the screen opens for others in the other mode.
    App::instance().session().Flg_Etq = "U";
    TFrmConfEtq outro(nullptr);
    EXPECT_FALSE(outro.Prepara());
    EXPECT_EQ(prompts.texts().last(), "Acesso permitido somente ao usuário responsável!");
}
