#include "tests/fiscal/stock/EstoqueFixture.h"
#include "tests/support/Recusa.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST_F(EstoqueTest, EntriesKeepTheAverageCostAndTransfersNeedTheReceiversPassword)
{
    entrada("LIV1", 10, "5.00");
    entrada("LIV1", 10, "7.00");
    EXPECT_EQ(um("SELECT string_agg(Vlr_CstMed::text || '@' || Num_NF, ' ' ORDER BY Num_Mov) FROM TbMovEtq"),
              "5.0000@123 6.0000@123");

    // The general stock's responsible hands over to the secretary's, who confirms with his own password: a
    // consent of another user, or one already spent, is a wrong password and writes nothing.
    const QString geral = "[" + linha("LIV1", 8) + "]";
    EXPECT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + autoriza(ger) + "\"}", geral), "erro: Senha incorreta.");
    EXPECT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"nada\"}", geral), "erro: Senha incorreta.");
    EXPECT_EQ(saldo("LIV1"), "20/0/0/0");
    // The server checks the password and makes a wrong one, or an unknown name, wait a second for nothing.
    const QString consentimentos = um("SELECT count(*) FROM TbAutMovEtq");
    for (const auto& [nome, senha] : {std::pair{sec, QString("errada")}, std::pair{QString("ninguem"), QString("s1")}}) {
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(autoriza(nome, senha), "") << nome.toStdString();
        EXPECT_GE(relogio.elapsed(), 1000) << nome.toStdString();
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbAutMovEtq"), consentimentos);
    const QString token = autoriza(sec);
    EXPECT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + token + "\"}", geral), "- -");
    EXPECT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + token + "\"}", geral), "erro: Senha incorreta.");
    EXPECT_EQ(saldo("LIV1"), "12/8/0/0");
    EXPECT_EQ(um("SELECT string_agg(Cod_TipMov || Tip_Loc || ':' || Qtd_SldGer || '/' || Qtd_SldSec || ':' || "
                 "Cod_UsuTra || '>' || Cod_UsuRec, ' ' ORDER BY Cod_TipMov) FROM TbMovEtq WHERE Num_Mov = "
                 "(SELECT max(Num_Mov) FROM TbMovEtq)"),
              QStringLiteral("ETS:12/8:%1>%2 STG:12/8:%1>%2").arg(codigo(ger)).arg(codigo(sec)));

    // More than the origin holds is refused as a whole.
    EXPECT_EQ(move(ger, 0, 1, "{\"Tok_Snh\": \"" + autoriza(sec) + "\"}",
                   "[" + linha("LIV1", 2) + ", " + linha("CAN1", 1) + "]"),
              "erro: Saldo insuficiente em estoque do produto CAN1.");
    EXPECT_EQ(saldo("LIV1"), "12/8/0/0");

    // A price under half a cent is stored as none, and the average cost is not taken from the price typed.
    entrada("LIV1", 10, "0.004");
    EXPECT_EQ(um("SELECT Prc_Cmp || ' ' || coalesce(Vlr_CstMed::text, '-') FROM TbMovEtq "
                 "WHERE Num_Mov = (SELECT max(Num_Mov) FROM TbMovEtq)"),
              "0.00 -");
}

// The consent's answer tells nothing by its time, and guesses at one login come slower and slower on every
// workstation; a user who may not operate the stocks gets no answer at all.
TEST_F(EstoqueTest, TheConsentWaitsAlikeAndSlowsRepeatedFailuresOfALoginEverywhere)
{
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(testsupport::recusa([&] { autoriza(sec, {}, prof); }), "42501 Usuário sem permissão para operar os estoques.");
    EXPECT_LT(relogio.elapsed(), 1000);

    struct Caso {
        QString senha, poster;
        bool aceita;
        qint64 espera;
    };
    const Caso casos[] = {
        {{}, ger, true, 1000},          // a right password waits as a wrong one does
        {"errada", ger, false, 1000},   // the first failure
        {"errada", prp, false, 2000},   // on another workstation, one more second
        {{}, prp, true, 3000},          // right or wrong alike; a right one clears them
    };
    for (const Caso& c : casos) {
        relogio.restart();
        EXPECT_EQ(autoriza(sec, c.senha, c.poster).isEmpty(), !c.aceita) << c.espera;
        EXPECT_GE(relogio.elapsed(), c.espera);
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbFalhaSenhaEtq"), "0");
    EXPECT_TRUE(testsupport::recusa([&] { sessao(ger).execute("SELECT count(*) FROM TbFalhaSenhaEtq"); }).startsWith("42501"));
}

TEST_F(EstoqueTest, AReturnToTheSupplierMakesOneDocumentOfItsLinesThatTheStockUserEmits)
{
    entrada("LIV1", 10, "5.00");
    entrada("LIV2", 10, "0");
    entrada("CAN1", 10, "2.00");
    const QString linhas = "[" + linha("LIV2", 1) + ", " + linha("LIV1", 2) + ", " + linha("CAN1", 4) + "]";
    const QString doc = move(ger, 0, 5, "{\"Tip_Sai\": \"D\"}", linhas);
    ASSERT_FALSE(doc.startsWith("erro")) << qPrintable(doc);
    const QString codNF = doc.section(' ', 0, 0);
    // A branch of the group that issues no invoices emits a receipt.
    EXPECT_EQ(doc.section(' ', 1), "RC");
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida"), "1");
    EXPECT_EQ(um("SELECT Cod_CFO || ' ' || Flg_Sit || Flg_Rec || ' ' || coalesce(Num_BCX::text, '-') || ' ' || "
                 "coalesce(Nom_Dst, '-') || ' ' || Vlr_Prd || ' ' || Vlr_Tot || ' ' || Vlr_BasICMS || ' ' || Vlr_ICMS "
                 "FROM TbNFEmitida WHERE Cod_NF = " + codNF),
              "5.202 NS - - 48.00 48.00 8.00 1.44");
    // Books carry no ICMS; a book never bought at a price goes at its cash price.
    EXPECT_EQ(um("SELECT string_agg(Cod_Prd || ':' || Qtd_Prd::integer || 'x' || Prc_Prd || '=' || Vlr_Tot || '@' || "
                 "Per_ICMS::integer, ' ' ORDER BY Cod_Prd) FROM TbProdutosNFEmi WHERE Cod_NF = " + codNF),
              "CAN1:4x2.00=8.00@18 LIV1:2x5.00=10.00@0 LIV2:1x30.00=30.00@0");
    EXPECT_EQ(saldo("LIV1"), "8/0/0/0");

    // The general stock's responsible emits it without a bulletin of his own nor the documents screen's right.
    db::Connection& c = sessao(ger);
    EXPECT_EQ(c.execParams("SELECT NumGer FROM SpGeraNF($1, 'FORNECEDOR', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                           "'S', 'R', 'N')", {codNF}).value(0).toInt(), 1);
    c.execParams("SELECT SpEmiteNF($1, 'RC')", {codNF});
    EXPECT_EQ(um("SELECT Num_NF || ' ' || Nom_Dst FROM TbNFEmitida WHERE Cod_NF = " + codNF), "1 FORNECEDOR");
    // A user without the stock's right may not.
    const QString outro = criaUsuario("outro", "o1", {"MitOpeCxa"});
    EXPECT_NE(falha(sessao(outro), "SELECT SpEmiteNF(" + codNF + ", 'RC')"), "");
}

TEST_F(EstoqueTest, ATransferToAnotherBranchAddressesItAndAnInvoicingBranchIssuesAnInvoice)
{
    sql("UPDATE TbParametros SET Flg_ImpNF = 'S'");
    entrada("CAN1", 5, "2.00");
    EXPECT_EQ(move(ger, 0, 5, "{\"Tip_Sai\": \"T\", \"Sgl_Uni\": \"CTR\"}", "[" + linha("CAN1", 1) + "]"),
              "erro: Selecione uma Filial.");
    const QString doc = move(ger, 0, 5, "{\"Tip_Sai\": \"T\", \"Sgl_Uni\": \"NIT\"}", "[" + linha("CAN1", 1) + "]");
    EXPECT_EQ(doc.section(' ', 1), "NF");
    EXPECT_EQ(um("SELECT Cod_CFO || ' ' || Nom_Dst || ' ' || Cid_Dst || ' ' || UF_Dst FROM TbNFEmitida"),
              "5.152 FILIAL NITEROI LTDA NITEROI RJ");
    EXPECT_EQ(um("SELECT Cod_TipMov || Tip_Loc || ' ' || Sgl_Uni FROM TbMovEtq WHERE Cod_TipMov = 'S'"), "SG NIT");

    // Without the fiscal code of the operation nothing is written.
    sql("UPDATE TbOpeCaixa SET Cod_CFO = NULL WHERE Tip_Ope = 'TE'");
    EXPECT_EQ(move(ger, 0, 5, "{\"Tip_Sai\": \"T\", \"Sgl_Uni\": \"NIT\"}", "[" + linha("CAN1", 1) + "]"),
              "erro: A operação de caixa \"TE\" não tem código fiscal (CFOP) cadastrado.");
    EXPECT_EQ(saldo("CAN1"), "4/0/0/0");
}

TEST_F(EstoqueTest, AReversalPostsTheInvoiceNumberWithoutADocumentForAHolderOfItsRight)
{
    entrada("CAN1", 5, "2.00");
    EXPECT_EQ(move(ger, 0, 5, "{\"Tip_Sai\": \"E\", \"Num_NF\": 77}", "[" + linha("CAN1", 2) + "]"), "- -");
    EXPECT_EQ(um("SELECT Num_NF || ' ' || Qtd_SldGer FROM TbMovEtq WHERE Cod_TipMov = 'S'"), "77 3");
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida"), "0");
    // The secretary's responsible lacks the reversal's right.
    entrada("CAN1", 5, "2.00", sec, 1);
    EXPECT_EQ(move(sec, 1, 5, "{\"Tip_Sai\": \"E\", \"Num_NF\": 77}", "[" + linha("CAN1", 1) + "]"),
              "erro: Usuário sem permissão para estorno de movimento de estoque.");
    EXPECT_EQ(move(sec, 1, 5, "{}", "[" + linha("CAN1", 1) + "]"),
              "erro: Informe o tipo de saída (Devolução, Transferência ou Estorno).");
}

TEST_F(EstoqueTest, TheCashBoxReceivesFromTheSecretaryAndGivesBack)
{
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    entrada("LIV1", 6, "5.00", sec, 1);
    EXPECT_EQ(move(sec, 1, 3, "{\"Num_BCX\": 901, \"Tok_Snh\": \"" + autoriza(caixa) + "\"}", "[" + linha("LIV1", 4) + "]"),
              "erro: Selecione um caixa aberto.");
    EXPECT_EQ(move(sec, 1, 3, "{\"Num_BCX\": 900, \"Tok_Snh\": \"" + autoriza(caixa) + "\"}", "[" + linha("LIV1", 4) + "]"),
              "- -");
    EXPECT_EQ(um("SELECT Qtd_Sld FROM TbSaldoBCX WHERE Num_BCX = 900 AND Cod_Prd = 'LIV1'"), "4");
    // The cashier gives back from his own bulletin, the secretary's responsible confirming.
    EXPECT_EQ(move(caixa, 3, 1, "{\"Num_BCX\": 900, \"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 3) + "]"),
              "- -");
    EXPECT_EQ(um("SELECT Qtd_Sld FROM TbSaldoBCX WHERE Num_BCX = 900 AND Cod_Prd = 'LIV1'"), "1");
    EXPECT_EQ(saldo("LIV1"), "0/5/0/0");
    EXPECT_EQ(um("SELECT string_agg(Cod_TipMov || Tip_Loc || Num_BCX || Sgl_Uni, ' ' ORDER BY Num_Mov) FROM TbMovEtq "
                 "WHERE Num_BCX IS NOT NULL"),
              "SS900CTR ES900CTR");
    // Nobody else gives back from a bulletin that is not his.
    EXPECT_EQ(move(sec, 3, 1, "{\"Num_BCX\": 900, \"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 1) + "]"),
              "erro: Você não possui um caixa aberto.");
}

TEST_F(EstoqueTest, OwnConsumptionLendsToTeachersWritesOffAndOwesTheSecretary)
{
    entrada("LIV1", 10, "5.00", sec, 1);
    EXPECT_EQ(move(sec, 1, 2, "{\"Tok_Snh\": \"" + autoriza(prp) + "\"}", "[" + linha("LIV1", 6) + "]"), "- -");
    EXPECT_EQ(saldo("LIV1"), "0/4/6/6");
    EXPECT_EQ(move(prp, 2, 1, "{\"Tok_Snh\": \"" + autoriza(sec) + "\"}", "[" + linha("LIV1", 1) + "]"), "- -");
    EXPECT_EQ(saldo("LIV1"), "0/5/5/5");

    EXPECT_EQ(move(prp, 2, 4, "{\"Cod_Pro\": 8, \"Tok_Snh\": \"" + autoriza(prof) + "\"}", "[" + linha("LIV1", 3) + "]"),
              "erro: Selecione o Professor.");
    // The teacher confirms a loan and a return with his own password, not another's.
    EXPECT_EQ(move(prp, 2, 4, "{\"Cod_Pro\": 7, \"Tok_Snh\": \"" + autoriza(prp) + "\"}", "[" + linha("LIV1", 3) + "]"),
              "erro: Senha incorreta.");
    EXPECT_EQ(move(prp, 2, 4, "{\"Cod_Pro\": 7, \"Tok_Snh\": \"" + autoriza(prof) + "\"}", "[" + linha("LIV1", 3) + "]"),
              "- -");
    EXPECT_EQ(move(prp, 4, 2, "{\"Cod_Pro\": 7, \"Tok_Snh\": \"" + autoriza(prof) + "\"}", "[" + linha("LIV1", 1) + "]"),
              "- -");
    EXPECT_EQ(um("SELECT Qtd_Sld FROM TbSaldoPro WHERE Cod_Pro = 7"), "2");

    EXPECT_EQ(move(prp, 2, 6, "{}", "[" + linha("LIV1", 1) + "]"), "- -");
    EXPECT_EQ(saldo("LIV1"), "0/5/2/5");
    EXPECT_EQ(movimentos(), "E:S:10 ST:S:6 ET:P:6 ST:P:1 ET:S:1 S:P:3 E:P:1 S:P:1");
    // A write-off needs its right.
    sql("DELETE FROM TbAcessos WHERE Cod_Fun = (SELECT Cod_Fun FROM TbFuncoes WHERE Nom_Obj = 'BtnProLxo')");
    EXPECT_EQ(move(prp, 2, 6, "{}", "[" + linha("LIV1", 1) + "]"),
              "erro: Usuário sem permissão para baixar produtos por imprestável.");
}

TEST_F(EstoqueTest, OpeningRefusalsAndTheSingleStockMode)
{
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'S'");
    const struct {
        QString quem;
        int origem, destino;
        QString cabecalho, linhas, resultado;
    } casos[] = {
        {sec, 0, 1, "{}", "[]", "erro: Acesso permitido somente ao responsável pelo estoque Geral."},
        {ger, 5, 1, "{\"Num_NF\": 1, \"Dat_NF\": \"2004-03-01\"}", "[]",
         "erro: Usuário sem permissão para entrada e saída deste estoque."},
        {ger, 1, 3, "{\"Num_BCX\": 900}", "[]", "erro: Acesso permitido somente ao responsável pelo estoque Secretaria."},
        {ger, 5, 0, "{\"Dat_NF\": \"2004-03-01\"}", "[" + linha("LIV1", 1) + "]", "erro: Número da Nota Inválido!"},
        {ger, 5, 0, "{\"Num_NF\": 1, \"Dat_NF\": \"2004-03-01\"}", "[" + linha("1-1C", 1) + "]",
         "erro: Produto inexistente: 1-1C."},
        {ger, 5, 0, "{\"Num_NF\": 1, \"Dat_NF\": \"2004-03-01\"}", "[" + linha("LIV1", 1) + ", " + linha("LIV1", 2) + "]",
         "erro: O produto LIV1 está mais de uma vez na movimentação."},
        {ger, 5, 0, "{\"Num_NF\": 1, \"Dat_NF\": \"2004-03-01\"}", "[" + linha("LIV1", 0) + "]",
         "erro: Quantidade inválida do produto LIV1."},
        {ger, 5, 0, "{\"Num_NF\": 1, \"Dat_NF\": \"2004-03-01\"}", "[" + linha("LIV1", 1, "\"NaN\"") + "]",
         "erro: Preço de compra inválido."},
        {ger, 3, 0, "{}", "[]", "erro: Movimentação de estoque inválida: de 3 para 0."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(move(c.quem, c.origem, c.destino, c.cabecalho, c.linhas), c.resultado) << qPrintable(c.resultado);
    // A stock left out is no move; books go into the cash box only where the cash desk sells from a stock of its own.
    EXPECT_EQ(move(ger, QVariant(), 0, "{}", "[" + linha("LIV1", 1) + "]"),
              "erro: Movimentação de estoque inválida: de <NULL> para 0.");
    EXPECT_EQ(move(ger, 0, QVariant(), "{}", "[" + linha("LIV1", 1) + "]"),
              "erro: Movimentação de estoque inválida: de 0 para <NULL>.");
    sql("UPDATE TbParametros SET Flg_EtqCxa = 'N'");
    EXPECT_EQ(move(sec, 1, 3, "{\"Num_BCX\": 900}", "[" + linha("LIV1", 1) + "]"),
              "erro: Movimentação de estoque inválida: de 1 para 3.");
    EXPECT_EQ(movimentos(), "");

    // In single-stock mode nobody is refused for not being the responsible.
    sql("UPDATE TbParametros SET Flg_Etq = 'U'");
    entrada("LIV1", 2, "3.00", prp, 1);
    EXPECT_EQ(saldo("LIV1"), "0/2/0/0");
}

TEST_F(EstoqueTest, ProgramUsersWriteTheStockOnlyThroughItsFunctions)
{
    db::Connection& c = sessao(ger);
    for (const QString& s : {
             QStringLiteral("INSERT INTO TbMovEtq (Num_Mov, Cod_Prd, Cod_TipMov) VALUES (1, 'LIV1', 'E')"),
             QStringLiteral("INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldGer) VALUES ('LIV1', 100)"),
             QStringLiteral("INSERT INTO TbSaldoBCX (Cod_Prd, Num_BCX, Sgl_Uni, Qtd_Sld) VALUES ('LIV1', 900, 'CTR', 9)"),
             QStringLiteral("INSERT INTO TbConfEtq (Dat_Cnf, Cod_Usu, Tip_Loc) VALUES (now(), 1, 'G')"),
             QStringLiteral("SELECT SpUpdMovEtq('LIV1', 'E', 'G', NULL, 1, NULL, NULL, NULL, NULL, 1, NULL, 1, NULL, 'N')"),
             QStringLiteral("SELECT SpNFEstoque('CTR', NULL, 'LIV1', 1, 'D', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
             QStringLiteral("SELECT * FROM TbAutMovEtq"),
             QStringLiteral("UPDATE TbParametros SET Cod_UsuGer = 1"),
         })
        EXPECT_NE(falha(c, s), "") << qPrintable(s);
    EXPECT_EQ(movimentos(), "");
    EXPECT_EQ(um("SELECT Cod_UsuGer FROM TbParametros"), QString::number(codigo(ger)));
}

TEST_F(EstoqueTest, ResponsiblesAndStockChecks)
{
    const QString chefe = criaUsuario("chefe", "c1", {"PanRspEtq"});
    const QString args = QStringLiteral("%1, %2, %3").arg(codigo(sec)).arg(codigo(ger)).arg(codigo(prp));
    EXPECT_TRUE(falha(sessao(ger), "SELECT SpGravaRspEtq(" + args + ")")
                    .contains("Usuário sem permissão para definir os responsáveis pelos estoques."));
    sql("UPDATE TbUsuarios SET Flg_Sit = 'I' WHERE Nom_Usu = '" + prof + "'");
    EXPECT_TRUE(falha(sessao(chefe), QStringLiteral("SELECT SpGravaRspEtq(%1, NULL, NULL)").arg(codigo(prof)))
                    .contains("não é um usuário ativo"));
    EXPECT_EQ(falha(sessao(chefe), "SELECT SpGravaRspEtq(" + args + ")"), "");
    EXPECT_EQ(um("SELECT Cod_UsuGer || ' ' || Cod_UsuSec FROM TbParametros"),
              QStringLiteral("%1 %2").arg(codigo(sec)).arg(codigo(ger)));

    // Only the responsible checks a stock; the server's clock and the caller are recorded.
    EXPECT_TRUE(falha(sessao(ger), "SELECT SpConfereEstoque('G')").contains("Acesso permitido somente ao usuário responsável!"));
    EXPECT_EQ(falha(sessao(sec), "SELECT SpConfereEstoque('G')"), "");
    EXPECT_EQ(um("SELECT Tip_Loc || ' ' || (Cod_Usu = " + QString::number(codigo(sec)) +
                 ") || ' ' || (Dat_Cnf > localtimestamp - interval '1 minute') FROM TbConfEtq"),
              "G true true");
    sql("UPDATE TbParametros SET Flg_Etq = 'U'");
    EXPECT_TRUE(falha(sessao(sec), "SELECT SpConfereEstoque('G')").contains("Informe o estoque para conferência."));
}
