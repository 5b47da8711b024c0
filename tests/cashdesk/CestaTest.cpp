/*
 * Checks the basket of cash operations in memory, without a database. Small builders make books,
 * monthly fees, other products and fees with fixed prices; the tests add them to a TListOpeBcx and
 * read its totals, its current person, the rows it would write to the work table, and its search
 * and transfer. The totals and the current person are fields that CalculaTotais and AlunoAtual
 * fill, so those must run before the fields are read. The last test covers two free functions, for
 * text tokens and for work table names.
 */
#include "core/data/UtilitCx.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

db::Money m(const char* t) { return db::Money::parse(t); }

// The prices give one total per plan: plan 0 is 100 at once, plan 1 is 55 + 50 = 105 and plan 2 is
// 40 + 35 + 35 = 110. The expected totals of the cases follow from these.
TOpeRcbLivro* livro(int plano, int qtd, const QString& nome = "ANA", int codAlu = 7, const QString& tip = "L")
{
    auto* l = new TOpeRcbLivro(codAlu, nome, 0, qtd, {}, {}, "L01", tip, "N", m("100"), m("55"), m("50"), m("40"),
                               m("35"), "ABC1");
    l->DefinePlano(plano);
    return l;
}
TOpeRcbMens* mensal(const QString& per, int parcela, const char* valor, int codAlu = 7, const QString& nome = "ANA")
{
    // The amount goes both into the operation's price and into Vlr_Pgr, the column checked in the
    // work table row.
    TOpeRcbMens::Dados d;
    d.Num_Per = per;
    d.Cod_Cur = 1;
    d.Num_Niv = 1;
    d.Num_Tur = 2;
    d.Plano = 5;
    d.Parcela = parcela;
    d.Vlr_Pgr = m(valor);
    return new TOpeRcbMens(codAlu, nome, 0, 1, m(valor), {}, d);
}
TOpeRcbTaxa* taxa(const char* valor, int qtd = 1) { return new TOpeRcbTaxa(7, "ANA", 0, qtd, m(valor), {}, 3); }
// Type 1 is a person who is no student, with code -1 and known only by name; other types get code
// 1234. The amount is always 3 x 2.50 = 7.50.
TOpeRcbOutros* outro(const QString& nome, int tipAlu = 1)
{
    return new TOpeRcbOutros(tipAlu == 1 ? -1 : 1234, nome, tipAlu, 3, m("2.50"), {}, "P9", "O", "N");
}

// Keeps a column written as null ("NULL") apart from one that the row does not have ("<ausente>");
// both are expected below.
QString valorDe(const TLinhaCesta& l, const QString& coluna)
{
    for (const auto& [nome, valor] : l.Valores)
        if (nome == coluna)
            return valor.isNull() ? QStringLiteral("NULL") : valor.toString();
    return QStringLiteral("<ausente>");
}

// One basket and all that is expected of it; monta fills an empty basket.
struct Caso {
    const char* nome;
    std::function<void(TListOpeBcx&)> monta;
    // The eight totals: monthly, books, other products, fees, total, instalments 1, 2, 3.
    const char* totais;
    // A code of -1 means that no student is in the basket, and only then is a name expected in
    // nomOutroAtual.
    int codAluAtual;
    const char* nomOutroAtual;
    const char* menorParcela;
    bool vendaPrazo;
};

// Recalculates before reading, and lists the totals in the order in which Caso::totais is written.
QString totais(TListOpeBcx& c)
{
    c.CalculaTotais();
    QStringList t;
    for (db::Money v : {c.TotMensalidades, c.TotLivros, c.TotOutrosProdutos, c.TotTaxas, c.TotReceber, c.TotParcela1,
                        c.TotParcela2, c.TotParcela3})
        t << v.toString();
    return t.join(' ');
}

}  // namespace

TEST(CestaTest, TotalsPersonAndSmallestInstalmentOfEachBasket)
{
    // Two books on plan 2 give 80 + 70 + 70 = 220. In the mixed basket the first instalment is 55
    // + 100 = 155 and the second 50. A student takes precedence over another person even when
    // added later; among several of a kind the first one counts. The smallest instalment looks at
    // monthly fees only, so books leave it at 0.00.
    const Caso casos[] = {
        {"vazia", [](TListOpeBcx&) {}, "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00", -1, "", "0.00", false},
        {"livro em 3x, quantidade 2", [](TListOpeBcx& c) { c.Adiciona(livro(2, 2)); },
         "0.00 220.00 0.00 0.00 220.00 80.00 70.00 70.00", 7, "", "0.00", true},
        {"livro em 2x e à vista", [](TListOpeBcx& c) { c.Adiciona(livro(1, 1)); c.Adiciona(livro(0, 1)); },
         "0.00 205.00 0.00 0.00 205.00 155.00 50.00 0.00", 7, "", "0.00", true},
        {"mensalidades, taxa e outro produto",
         [](TListOpeBcx& c) {
             c.Adiciona(mensal("2026/1", 2, "180.10"));
             c.Adiciona(mensal("2026/1", 3, "99.95"));
             c.Adiciona(taxa("12.50", 2));
             c.Adiciona(outro("ANA", 0));
         },
         "280.05 0.00 7.50 25.00 312.55 312.55 0.00 0.00", 7, "", "99.95", false},
        {"outra pessoa e depois o aluno 1234",
         [](TListOpeBcx& c) { c.Adiciona(outro("JOSE")); c.Adiciona(outro("X", 0)); },
         "0.00 0.00 15.00 0.00 15.00 15.00 0.00 0.00", 1234, "", "0.00", false},
        {"duas outras pessoas", [](TListOpeBcx& c) { c.Adiciona(outro("JOSE")); c.Adiciona(outro("MARIA")); },
         "0.00 0.00 15.00 0.00 15.00 15.00 0.00 0.00", -1, "JOSE", "0.00", false},
        {"taxa de 0,00", [](TListOpeBcx& c) { c.Adiciona(taxa("0")); },
         "0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00", 7, "", "0.00", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TListOpeBcx cesta;
        caso.monta(cesta);
        EXPECT_EQ(totais(cesta).toStdString(), caso.totais);
        // AlunoAtual sets the two fields compared next.
        cesta.AlunoAtual();
        EXPECT_EQ(cesta.CodAluAtual, caso.codAluAtual);
        EXPECT_EQ(cesta.NomOutroAtual.toStdString(), caso.nomOutroAtual);
        EXPECT_EQ(cesta.MenorParcela().toString().toStdString(), caso.menorParcela);
        EXPECT_EQ(cesta.TemVendaPrazo(), caso.vendaPrazo);
    }
}

TEST(CestaTest, WorkTableRowsSearchAndTransfer)
{
    TListOpeBcx cesta;
    cesta.Adiciona(livro(1, 1));
    cesta.Adiciona(outro("JOSE"));
    cesta.Adiciona(mensal("2026/1", 2, "180.10", 7, " ANA "));
    cesta.Adiciona(taxa("5"));
    // One row comes back for each item, in the order added; the indexes below depend on that,
    // hence the ASSERT on the size.
    const QList<TLinhaCesta> linhas = cesta.GravaItens();
    ASSERT_EQ(linhas.size(), 4);
    // A book on two instalments writes no second price; another product no level.
    EXPECT_EQ(valorDe(linhas[0], "Pco_Unit"), "55.00");
    EXPECT_EQ(valorDe(linhas[0], "Pco_Unit3X"), "0.00");
    // Plan 1 is written as its number of instalments, 2, and the unit price is that of the first
    // instalment, 55.00.
    EXPECT_EQ(valorDe(linhas[0], "Flg_Prz"), "2");
    EXPECT_EQ(valorDe(linhas[0], "Sgl_Niv"), "ABC1");
    EXPECT_EQ(valorDe(linhas[1], "Sgl_Niv"), "NULL");
    EXPECT_EQ(valorDe(linhas[1], "Tip_Alu"), "O");
    // Monthly fees carry table type 2 and have columns of their own, with no quantity; the fee in
    // the last row has type 1.
    EXPECT_EQ(linhas[2].TipTab, 2);
    EXPECT_EQ(linhas[2].Valores.first().first, "Num_Per");
    EXPECT_EQ(valorDe(linhas[2], "Qtd"), "<ausente>");
    EXPECT_EQ(valorDe(linhas[2], "Vlr_Pgr"), "180.10");
    EXPECT_EQ(valorDe(linhas[3], "Cod_Tax"), "3");
    EXPECT_EQ(linhas[3].TipTab, 1);

    // The period is not compared; names are, exactly.
    std::unique_ptr<TOpeRcbMens> outroPeriodo(mensal("2025/2", 2, "1", 7, " ANA "));
    // Procura only compares with the item passed, so the test keeps ownership and frees it through
    // unique_ptr.
    EXPECT_TRUE(cesta.Procura(*outroPeriodo));
    // A successful search leaves the position found in IndiceAtual, here the third item.
    EXPECT_EQ(cesta.IndiceAtual, 2);
    std::unique_ptr<TOpeRcbMens> semBrancos(mensal("2026/1", 2, "1", 7, "ANA"));
    EXPECT_FALSE(cesta.Procura(*semBrancos));
    // The transfer compares trimmed names and hands the items over.
    const QList<TOperacaoBcx*> movidos = cesta.TransfereItens("TOpeRcbMens", 7, 0, "ANA");
    ASSERT_EQ(movidos.size(), 1);
    EXPECT_TRUE(movidos[0]->Movido);
    EXPECT_EQ(cesta.Count(), 3);
    // The list holds base pointers, so the item is cast back to its own type before the basket
    // takes it. It goes to the end, at index 3, and its moved mark is cleared.
    cesta.RecebeOperacao(dynamic_cast<TOpeRcbMens*>(movidos[0]));
    EXPECT_EQ(cesta.Count(), 4);
    EXPECT_FALSE(cesta.Item(3)->Movido);
}

TEST(CestaTest, TokensAndWorkTableNames)
{
    QString h = "PG VR <EMP> NF No. <NF> <NF>";
    SubstituiToken(h, "<EMP>", "12");
    SubstituiToken(h, "<NF>", "55");
    // Each call replaces only the first occurrence and puts a space on either side of the value,
    // which explains the double spaces. A token that is not in the text changes nothing.
    EXPECT_EQ(h, "PG VR  12  NF No.  55  <NF>");
    SubstituiToken(h, "<CHQ>", "1");
    EXPECT_EQ(h, "PG VR  12  NF No.  55  <NF>");
    // The name is stable for the same argument, so repeated calls reach the same table, and
    // differs between arguments.
    EXPECT_EQ(NomeTabTemp("P"), NomeTabTemp("P"));
    EXPECT_NE(NomeTabTemp("P"), NomeTabTemp("T"));
}
