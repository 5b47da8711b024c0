// Amounts that are not numbers: no numeric column takes NaN, every function that takes an amount refuses NaN
// and infinity, and the cash book's balance guard refuses a balance it cannot compare. Proven as an ordinary
// program user.
#include "tests/cashdesk/CaixaFixture.h"

namespace {

class ValoresFinitosTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        usuario = criaUsuario("comum", "cm1", {"TbsPrecos", "TbsGeracao", "MitMenGrpFil", "MitVlrTax", "MitVenAcrParMen", "MitDebCrePer", "MitPrcLiv", "MitMatPreMat", "MitOpeEtq", "MitOpeCxa"});
        sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(usuario));
        ccf(1, "current_date", "A");
        bcx(901, 1, "A", "N", "0", um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(usuario)));
        sql("UPDATE TbBCX SET Vlr_SldIni = 100 WHERE Num_BCX = 901");
        concedeMovimentoLivre(usuario);
        comum.open(database->as(usuario, CodificaSenha("cm1")));
    }
    void TearDown() override
    {
        comum.close();
        CaixaTest::TearDown();
    }

    // "SQLSTATE message" of a statement of the ordinary user that fails, or "" when it succeeds.
    QString recusa(const QString& sqlText)
    {
        try {
            comum.execute(sqlText);
        } catch (const db::DbError& e) {
            return e.sqlState() + ' ' + e.message().section('\n', 0, 0).section("ERROR:", -1).trimmed();
        }
        return {};
    }

    // A movement of the ordinary user's bulletin 901 under the next number, in one statement.
    static QString movimento(const QString& deb, const QString& cre)
    {
        return QStringLiteral("SELECT SpInsMovBcx('CTR', 901, (SELECT NumAut FROM SpCalculaAutenticacao('CTR', 901)), "
                              "'O', NULL, 'X', -1, %1, %2, 'H', '3.1.01', NULL, NULL, 'N', NULL)")
            .arg(deb, cre);
    }

    db::Connection comum{QStringLiteral("comum")};
    QString usuario;
};

TEST_F(ValoresFinitosTest, NoNumericColumnTakesNaN)
{
    // Every numeric column of the branch's tables has a check of its own that refuses NaN.
    EXPECT_EQ(um("SELECT coalesce(string_agg(c.relname || '.' || a.attname, ' ' ORDER BY c.relname, a.attname), '') "
                 "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                 "WHERE c.relnamespace = 'dbo'::regnamespace AND c.relkind = 'r' AND a.attnum > 0 "
                 "AND NOT a.attisdropped AND a.atttypid = 'numeric'::regtype "
                 "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid AND k.contype = 'c' "
                 "AND a.attnum = ANY (k.conkey) AND pg_get_constraintdef(k.oid) LIKE '%''NaN''%')"),
              "");

    // What the ordinary user writes himself: NaN, and an amount of a sign its column does not allow.
    sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (1, 'TAXA', 10)");
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('P1', 'PRODUTO', 20, 'O', 'A')");
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 1, 0, 'R')");
    const struct {
        const char* escrita;
        const char* restricao;
    } casos[] = {
        {"INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
         "VALUES ('2026/1', 1, 1, 1, current_date, 'NaN')", "cktbprecos_vlrint"},
        {"INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
         "VALUES ('2026/1', 1, 1, 1, current_date, 0)", "cktbprecos_vlrint"},
        {"INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
         "VALUES ('2026/1', 1, 1, 1, current_date, -120)", "cktbprecos_vlrint"},
        {"UPDATE TbTaxas SET Vlr_Tax = 'NaN'", "cktbtaxas_vlrtax"},
        {"UPDATE TbTaxas SET Vlr_Tax = -1", "cktbtaxas_vlrtax"},
        {"UPDATE TbProdutos SET Prc_Vis = 'NaN'", "cktbprodutos_prcvis"},
        {"UPDATE TbPlanoPgto SET Per_Acr = 'NaN'", "cktbplanopgto_peracr"},
        // A discount of the whole value or more would price the plan's instalments at nothing, or less.
        {"UPDATE TbPlanoPgto SET Per_Acr = -100", "cktbplanopgto_peracrminimo"},
    };
    for (const auto& c : casos) {
        try {
            comum.execute(c.escrita);
            ADD_FAILURE() << "aceito: " << c.escrita;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "23514") << c.escrita;
            EXPECT_EQ(e.constraint(), c.restricao) << c.escrita;
        }
    }
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbPrecos) || ' ' || (SELECT Vlr_Tax FROM TbTaxas) || ' ' || "
                 "(SELECT Prc_Vis FROM TbProdutos) || ' ' || (SELECT Per_Acr FROM TbPlanoPgto)"),
              "0 10.00 20.00 0.0000");
}

TEST_F(ValoresFinitosTest, FunctionsTakingAnAmountRefuseOneThatIsNotANumber)
{
    const char* const percentual = "22023 Percentual de Ajuste inválido !";
    const char* const fixo = "22023 Valor Fixo inválido !";
    const struct {
        QString chamada;
        const char* recusa;
    } casos[] = {
        {movimento("0", "'NaN'"), "22023 Valor do lançamento inválido."},
        {movimento("'Infinity'", "0"), "22023 Valor do lançamento inválido."},
        {"INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Vlr_DebCre, Flg_DebCre, Dsc_Jus) "
         "VALUES ('2026/1', 1, 1, 1, 'NaN', 'C', 'X')", "22023 Valor inválido !"},
        {"SELECT FnArredondaPreco('NaN')", "22023 Valor Integral inválido !"},
        {"SELECT SpCalculaLivro('N', 'NaN')", "22023 Preço inválido."},
        {"SELECT SpReajusteLivros('NaN', 'A')", "22023 Percentual de Reajuste Inválido !"},
        {"SELECT SpMovEstoque(5, 0, '{\"Num_NF\": 1, \"Dat_NF\": \"2026-01-02\"}', "
         "'[{\"Cod_Prd\": \"P1\", \"Qde_Mov\": 1, \"Prc_Cmp\": \"-Infinity\"}]')",
         "22023 Preço de compra inválido."},
        {"SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 1, 3, 'X', 0, 'NaN', 0, 0, 'PA', '')",
         "22023 Percentual de desconto inválido."},
        // A new price table: the percentage and the fixed value above zero, a reduction below 100 %.
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'P', 'NaN', 'A', '2026/1', current_date, NULL, NULL, NULL, "
         "'T', NULL, NULL)", percentual},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'P', 'Infinity', 'A', '2026/1', current_date, NULL, NULL, "
         "NULL, 'T', NULL, NULL)", percentual},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'P', 0, 'A', '2026/1', current_date, NULL, NULL, NULL, 'T', "
         "NULL, NULL)", percentual},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'P', 100, 'R', '2026/1', current_date, NULL, NULL, NULL, 'T', "
         "NULL, NULL)", percentual},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'F', NULL, NULL, NULL, NULL, 'NaN', NULL, NULL, 'T', NULL, "
         "NULL)", fixo},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'F', NULL, NULL, NULL, NULL, -10, NULL, NULL, 'T', NULL, NULL)",
         fixo},
        {"SELECT SpGeraTabPrecos('2026/2', current_date, 'F', NULL, NULL, NULL, NULL, 0, NULL, NULL, 'T', NULL, NULL)",
         fixo},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recusa(c.chamada), c.recusa) << qPrintable(c.chamada);
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbMovBcx) + (SELECT count(*) FROM TbDebCrePer) + "
                 "(SELECT count(*) FROM TbPrecos) + (SELECT count(*) FROM TbMovEtq) || ' ' || "
                 "(SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 901)"),
              "0 0");
}

// Numbers beyond what their column holds, and texts that are no number or date where the lines carry one, are
// refused before use with the screen's message, never with the server's own text, and nothing is written.
TEST_F(ValoresFinitosTest, FunctionsRefuseANumberBeyondItsColumnWithTheirOwnMessage)
{
    sql("INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (1, 'TAXA', 10)");
    sql("UPDATE TbOpeCaixa SET Num_CntCre = '3.1.01' WHERE Tip_Ope = 'RT'");
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('L1', 'LIVRO', 1000, 'L', 'A')");
    const QString codUsu = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(usuario));
    // A receipt of the ordinary user's bulletin 901: its cheques, fees and instalments, and the difference.
    const auto recebe = [&](const QString& cheques, const QString& taxas, const QString& mens,
                            const QString& acerto = "'N', -1, 0") {
        return QStringLiteral("SELECT * FROM SpRecebeMovCaixa('2026/1', 'CTR', 901, %1, NULL, %2, %3, %4, %5, 'N')")
            .arg(cheques, taxas, mens, acerto, codUsu);
    };
    const QString taxa = R"('[{"Tip_Alu": "O", "Nom_Alu": "JOSE", "Cod_Tax": 1, "Qtd": %1, "Pco_Unit": "10.00"}]')";
    const QString cheque = R"('[{"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "2", "Num_Chq": "3", "Vlr_Chq": "%1", )"
                           R"("Flg_Sta": "A", "Flg_Tip": "%2", "Dat_Dep": %3}]')";
    const QString emBranco = QString(QChar(0x2003));
    const struct {
        QString chamada;
        QString recusa;
    } casos[] = {
        {recebe("NULL", "NULL", R"('[{"Num_Per": "2026/1", "Cod_Alu": 1, "Parcela": 1, "Num_Alt": 2147483648}]')"),
         "22003 O número \"2147483648\" informado em Num_Alt está fora dos limites do campo; recebimento não efetuado."},
        {recebe("NULL", taxa.arg("2147483648"), "NULL"),
         "22003 O número \"2147483648\" informado em Qtd está fora dos limites do campo; recebimento não efetuado."},
        {recebe("NULL", taxa.arg("1e400"), "NULL"),
         "22003 O número \"100000000000000000000000000000…\" informado em Qtd está fora dos limites do campo; "
         "recebimento não efetuado."},
        {recebe("NULL", taxa.arg("\"muitas\""), "NULL"),
         "22P02 O valor \"muitas\" informado em Qtd não é um número; recebimento não efetuado."},
        {recebe("NULL", taxa.arg("1000000000"), "NULL"),
         "P0001 A quantidade da taxa 1 (1000000000) leva o seu total além do limite do documento."},
        {recebe(cheque.arg("1e300", "N", "null"), taxa.arg("1"), "NULL"),
         "P0001 O valor \"1e300\" informado em Vlr_Chq está fora do limite do campo; recebimento não efetuado."},
        // A blank of another script passes a pattern's \s, not the number's conversion.
        {recebe(cheque.arg(emBranco + "10", "N", "null"), taxa.arg("1"), "NULL"),
         "P0001 O valor \"" + emBranco + "10\" informado em Vlr_Chq não é um número finito; recebimento não efetuado."},
        {recebe(cheque.arg("1" + QString(40, '0') + "x", "N", "null"), taxa.arg("1"), "NULL"),
         "P0001 O valor \"1" + QString(29, '0') + "…\" informado em Vlr_Chq não é um número finito; recebimento não "
         "efetuado."},
        {recebe("NULL", taxa.arg("\"" + emBranco + "1\""), "NULL"),
         "22P02 O valor \"" + emBranco + "1\" informado em Qtd não é um número; recebimento não efetuado."},
        {recebe(cheque.arg("10", "P", "\"2027-02-30\""), taxa.arg("1"), "NULL"),
         "22007 A data \"2027-02-30\" informada em Dat_Dep não é válida; recebimento não efetuado."},
        {recebe(cheque.arg("10", "P", "\"2027-04-31\""), taxa.arg("1"), "NULL"),
         "22007 A data \"2027-04-31\" informada em Dat_Dep não é válida; recebimento não efetuado."},
        // Tabs before a date are blanks its conversion skips: its day is read after them.
        {recebe(cheque.arg("10", "P", "\"\\t\\t2027-02-30\""), taxa.arg("1"), "NULL"),
         "22007 A data \"\t\t2027-02-30\" informada em Dat_Dep não é válida; recebimento não efetuado."},
        // A word the server's own conversion reads as a date is no date written year-month-day.
        {recebe(cheque.arg("10", "P", "\"tomorrow\""), taxa.arg("1"), "NULL"),
         "22007 A data \"tomorrow\" informada em Dat_Dep não é válida; recebimento não efetuado."},
        {recebe("NULL", taxa.arg("1"), "NULL", "'C', 1, 1e300"),
         "22003 O valor do acerto de débito/crédito está além do limite do campo; recebimento não efetuado."},
        {QStringLiteral("SELECT * FROM SpOpeCaixa('CTR', 901, NULL, 'JOSE', 'DT', '[{\"Cod_NF\": 2147483648}]', %1, "
                        "'X', 'N')").arg(codUsu),
         "22003 O número \"2147483648\" informado em Cod_NF está fora dos limites do campo; devolução não efetuada."},
        {R"(SELECT SpLoteDepChq('CTR', 901, '[{"num_bcx": "901x", "banco": "001"}]'))",
         "22P02 O valor \"901x\" informado em num_bcx não é um número; operação não efetuada."},
        {R"(SELECT SpMovEstoque(5, 0, '{"Num_NF": 99999999999, "Dat_NF": "2026-01-02"}', '[]'))",
         "P0001 Número da Nota Inválido!"},
        {R"(SELECT SpMovEstoque(5, 0, '{"Num_NF": 1, "Dat_NF": "2026-13-02"}', '[]'))",
         "P0001 Data da Nota Inválida!"},
        {R"(SELECT SpMovEstoque(5, 0, '{"Num_NF": 1, "Dat_NF": "2026-01-02"}', '[{"Cod_Prd": "L1", "Qde_Mov": 2147483648}]'))",
         "22003 O número \"2147483648\" informado em Qde_Mov está fora dos limites do campo; movimentação não efetuada."},
        {R"(SELECT SpMovEstoque(5, 0, '{"Num_NF": 1, "Dat_NF": "2026-01-02"}', '[{"Cod_Prd": "L1", "Qde_Mov": 1, "Prc_Cmp": 1e11}]'))",
         "22003 Preço de compra inválido."},
        {"SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 1, 3, 'X', 0, 100000, 0, 0, 'PA', '')",
         "22003 Percentual de desconto inválido."},
        {"SELECT SpReajusteLivros(9000000000, 'A')", "22003 Percentual de Reajuste Inválido !"},
        {"SELECT FnArredondaPreco(1e300)", "22023 Valor Integral inválido !"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(recusa(c.chamada), c.recusa) << qPrintable(c.chamada);
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbMovBcx) + (SELECT count(*) FROM TbCheques) + "
                 "(SELECT count(*) FROM TbNFEmitida) + (SELECT count(*) FROM TbMovEtq) || ' ' || "
                 "(SELECT Prc_Vis FROM TbProdutos WHERE Cod_Prd = 'L1')"),
              "0 1000.00");
}

TEST_F(ValoresFinitosTest, CashBookRefusesABalanceItCannotCompare)
{
    EXPECT_EQ(recusa(movimento("0", "50")), "");
    // A credit written as NaN before the columns refused it: NaN sorts above zero, so the guard would have let
    // any debit through.
    adminConnection->execute("ALTER TABLE TbMovBcx DROP CONSTRAINT CkTbMovBcx_VlrCre; "
                             "ALTER TABLE TbMovBcx DISABLE TRIGGER TgInsMovBCX; "
                             "INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb) "
                             "VALUES ('CTR', 901, 2, 'NaN', 0); "
                             "UPDATE TbBCX SET Num_AutUlt = 2 WHERE Num_BCX = 901; "
                             "ALTER TABLE TbMovBcx ENABLE TRIGGER TgInsMovBCX; "
                             "ALTER TABLE TbMovBcx ADD CONSTRAINT CkTbMovBcx_VlrCre CHECK (Vlr_Cre <> 'NaN') NOT VALID");
    EXPECT_EQ(recusa(movimento("1000000.00", "0")),
              "P0001 Erro na gravação do BCX: o saldo não pôde ser calculado. Verifique os valores lançados.");
    // A credit only raises the book, whatever it holds: it needs no balance.
    EXPECT_EQ(recusa(movimento("0", "10")), "");
    EXPECT_EQ(um("SELECT count(*) || ' ' || max(Num_Aut) FROM TbMovBcx"), "3 3");

    // Without them, the balance guard still counts the book's opening balance and the credit of 50.
    sql("DELETE FROM TbMovBcx WHERE Num_Aut IN (2, 3)");
    EXPECT_EQ(recusa(movimento("150.01", "0")),
              "P0001 Erro na gravação do BCX: não há saldo suficiente para efetuar este lançamento.");
    EXPECT_EQ(recusa(movimento("150", "0")), "");
}

}  // namespace
