#include "tests/core/CoreFixture.h"
#include "tests/enrolment/DemoFixture.h"

#include "platform/db/Query.h"

// The demo branch's cash desk, on a clone of the template with the demo scripts applied.
class DemoCaixaTest : public DemoTest {};

TEST_F(DemoCaixaTest, ACashierABulletinToIncorporateAndChequesOfEveryKind)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT count(*) FROM TbOpeCaixa o WHERE o.Cod_Ope < 100 AND NOT (EXISTS (SELECT 1 FROM TbPlaConta p "
                 "WHERE p.Sgl_Uni = 'CEN' AND p.Num_Cnt = o.Num_CntDeb) AND EXISTS (SELECT 1 FROM TbPlaConta p "
                 "WHERE p.Sgl_Uni = 'CEN' AND p.Num_Cnt = o.Num_CntCre))"),
              "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbUsuarios u JOIN TbPlaConta p ON p.Num_Cnt = u.Num_Cnt AND p.Sgl_Uni = 'CEN' "
                 "WHERE u.Nom_Usu = 'SUPERVISOR'"),
              "1");
    // Yesterday's bulletin waits to be incorporated; the enrolments' August one was carried long ago, as were the
    // two of the closed day before and those of the earlier days' receipts and refunds; today two cashiers worked and closed
    // their bulletins.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || Flg_Sta || Flg_Icp, ',' ORDER BY Num_BCX) FROM TbBCX"),
              "1FN,2FS,3FS,4FS,5FN,6FN,7FS,8FS,9FS,10FS");
    EXPECT_EQ(um("SELECT bool_and(certo) FROM (SELECT b.Vlr_SldIni + sum(m.Vlr_Cre - m.Vlr_Deb) = b.Vlr_SldTot AS certo "
                 "FROM TbBCX b JOIN TbMovBcx m ON m.Sgl_Uni = b.Sgl_Uni AND m.Num_BCX = b.Num_BCX "
                 "WHERE b.Flg_Sta = 'F' GROUP BY b.Num_BCX, b.Vlr_SldIni, b.Vlr_SldTot) t"),
              "true");
    // The pre-dated cheques of the closed bulletins, yesterday's too, left them at their close and wait for their
    // dates, one already sent to the bank.
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Flg_Tip || Flg_Sta, ',') FROM TbCheques"), "DE,NA,ND,PD");
    EXPECT_EQ(um("SELECT string_agg((Dat_ChqPreEnvBco IS NOT NULL)::text, ',' ORDER BY Num_Chq) FROM TbCheques "
                 "WHERE Flg_Tip = 'P' AND Flg_Sta = 'D'"),
              "false,true,false,false");
    // The closed days' figures are the close's: the balance the day before left plus the bulletins' totals, the
    // composition theirs.
    EXPECT_EQ(um("SELECT string_agg(Num_CCF || ':' || Certo, ',' ORDER BY Num_CCF) FROM (SELECT C.Num_CCF, "
                 "C.Vlr_Sld = C.Vlr_SldAnt + sum(B.Vlr_SldTot) AND C.Vlr_Din = sum(B.Vlr_SldDin) "
                 "AND C.Vlr_Chq = sum(B.Vlr_SldChqDep) AND C.Vlr_ChqDev = sum(B.Vlr_SldChqDev) AS Certo "
                 "FROM TbCCF C JOIN TbBCX B ON B.Num_CCF = C.Num_CCF WHERE C.Flg_Sta = 'F' "
                 "GROUP BY C.Num_CCF, C.Vlr_Sld, C.Vlr_SldAnt, C.Vlr_Din, C.Vlr_Chq, C.Vlr_ChqDev) T"),
              "1:true,2:true");
    EXPECT_EQ(um("SELECT (SELECT Vlr_SldAnt FROM TbCCF WHERE Num_CCF = 1) = (SELECT Vlr_Sld FROM TbCCF WHERE Num_CCF = 2)"),
              "true");
    EXPECT_EQ(um("SELECT sum(M.Vlr_Deb) || ' ' || sum(M.Vlr_Cre) || ' ' || (sum(M.Vlr_Cre) - sum(M.Vlr_Deb)) FROM TbMovBcx M "
                 "JOIN TbBCX B ON B.Sgl_Uni = M.Sgl_Uni AND B.Num_BCX = M.Num_BCX WHERE B.Num_CCF = 2"),
              "235.00 671.10 436.10");
    EXPECT_EQ(um("SELECT string_agg(Nom_Seq || '=' || Num_Seq, ',' ORDER BY Nom_Seq) FROM TbCtrSequencia "
                 "WHERE Nom_Seq IN ('NUM_BCX', 'NUM_CCF')"),
              "NUM_BCX=10,NUM_CCF=3");
}

TEST_F(DemoCaixaTest, RefundableLinesBalancesToSettleAndAnOperatorsHistory)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    // HELENA's last paid instalment and both fees may be refunded; the balances are worth something today.
    EXPECT_EQ(um("SELECT string_agg(L.Falha::text, ',') FROM TbNFEmitida N CROSS JOIN LATERAL "
                 "FnLinhasDevolucao('CEN', 'DM', 30, NULL, N.Cod_CFO, jsonb_build_array(jsonb_build_object('Cod_NF', N.Cod_NF, "
                 "'Cod_Cur', 1, 'Num_Niv', 1, 'Num_Tur', 1, 'Pla_Pgto', 5, 'Num_Par', 3))) L "
                 "WHERE N.Cod_Alu = 30 AND EXISTS (SELECT 1 FROM TbServicosNFEmi S WHERE S.Cod_NF = N.Cod_NF AND S.Num_Par = 3)"),
              "0");
    // HELENA's, the visitor's and the three sold at the counter.
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida N JOIN TbServicosNFEmi S ON S.Cod_NF = N.Cod_NF WHERE S.Cod_Tax IS NOT NULL "
                 "AND N.Num_BCX = 5"),
              "5");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || Flg_DebCre || ':' || (FnValorSaldoDebCre(Num_Per, Cod_Alu, Cod_Cur, Num_Niv, "
                 "Per_DebCreAcu) > 0), ' ' ORDER BY Cod_Alu) FROM TbSaldoDebCre WHERE Cod_Alu IN (30, 31)"),
              "30D:true 31C:true");
    EXPECT_EQ(um("SELECT count(DISTINCT B.Cod_Usu) FROM TbHistDifCaixa H JOIN TbBCX B ON B.Sgl_Uni = H.Sgl_Uni "
                 "AND B.Num_BCX = H.Num_BCX"),
              "2");
    // CARLA's open bulletin holds the money of those documents, numbered on.
    EXPECT_EQ(um("SELECT count(*) = max(Num_Aut) FROM TbMovBcx WHERE Sgl_Uni = 'CEN' AND Num_BCX = 5"), "true");
}

// The demo's receipts and refunds are booked as real work books them: every bulletin's counter stands at its last
// movement; every instalment paid lies in a bulletin of the day it was written off, with a movement of its student
// there, and one paid at the desk is an item of a document of that bulletin whose movement the bulletin holds; every
// instalment returned is an item of a refund document of a bulletin of its day, paid out by that bulletin.
TEST_F(DemoCaixaTest, ReceiptsKeepTheirCountersAndDocuments)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT coalesce(string_agg(b.Num_BCX || ':' || b.Num_AutUlt || '/' || m.Ultimo, ','), '') FROM TbBCX b "
                 "JOIN (SELECT Sgl_Uni, Num_BCX, max(Num_Aut) AS Ultimo FROM TbMovBcx GROUP BY 1, 2) m "
                 "ON m.Sgl_Uni = b.Sgl_Uni AND m.Num_BCX = b.Num_BCX WHERE b.Num_AutUlt IS DISTINCT FROM m.Ultimo"),
              "");
    EXPECT_EQ(um("SELECT coalesce(string_agg(F.Cod_Alu || '/' || F.Num_Par, ',' ORDER BY F.Cod_Alu, F.Num_Par), '') "
                 "FROM TbFF F WHERE F.Cod_Bxa IS NOT NULL "
                 "AND F.Cod_Bxa IS DISTINCT FROM (SELECT Cod_BxaIse FROM TbParametros LIMIT 1) AND NOT EXISTS ("
                 "SELECT 1 FROM TbBCX B JOIN TbMovBcx M ON M.Sgl_Uni = B.Sgl_Uni AND M.Num_BCX = B.Num_BCX "
                 "WHERE B.Num_BCX = F.Num_BCX AND B.Dat_BCX::date = F.Dat_HorPgt::date AND M.Cod_Alu = F.Cod_Alu)"),
              "");
    EXPECT_EQ(um("SELECT coalesce(string_agg(F.Cod_Alu || '/' || F.Num_Par, ',' ORDER BY F.Cod_Alu, F.Num_Par), '') "
                 "FROM TbFF F WHERE F.Cod_Bxa = 1 AND NOT EXISTS ("
                 "SELECT 1 FROM TbServicosNFEmi S JOIN TbNFEmitida N ON N.Cod_NF = S.Cod_NF AND N.Num_BCX = F.Num_BCX "
                 "JOIN TbMovBcx M ON M.Sgl_Uni = N.Sgl_Uni AND M.Num_BCX = N.Num_BCX AND M.Cod_NF = N.Cod_NF "
                 "WHERE S.Num_Per = F.Num_Per AND S.Cod_Alu = F.Cod_Alu AND S.Cod_Cur = F.Cod_Cur AND S.Num_Niv = F.Num_Niv "
                 "AND S.Num_Tur = F.Num_Tur AND S.Pla_Pgto = F.Pla_Pgto AND S.Num_Par = F.Num_Par)"),
              "");
    EXPECT_GE(um("SELECT count(*) FROM TbServicosNFEmi S JOIN TbNFEmitida N ON N.Cod_NF = S.Cod_NF "
                 "WHERE N.Num_BCX = 2 AND S.Num_Par IS NOT NULL").toInt(),
              14);
    EXPECT_EQ(um("SELECT count(*) || ':' || coalesce(string_agg(F.Cod_Alu || '/' || F.Num_Par, ',') FILTER (WHERE NOT EXISTS ("
                 "SELECT 1 FROM TbServicosNFEmi S JOIN TbNFEmitida N ON N.Cod_NF = S.Cod_NF AND N.Num_BCX = F.Num_BCX "
                 "JOIN TbBCX B ON B.Sgl_Uni = N.Sgl_Uni AND B.Num_BCX = N.Num_BCX AND B.Dat_BCX::date = F.Dat_Dvl "
                 "JOIN TbMovBcx M ON M.Sgl_Uni = N.Sgl_Uni AND M.Num_BCX = N.Num_BCX AND M.Cod_NF = N.Cod_NF "
                 "AND M.Vlr_Deb = N.Vlr_Tot AND M.Vlr_Deb > 0 "
                 "WHERE S.Num_Per = F.Num_Per AND S.Cod_Alu = F.Cod_Alu AND S.Cod_Cur = F.Cod_Cur AND S.Num_Niv = F.Num_Niv "
                 "AND S.Num_Tur = F.Num_Tur AND S.Pla_Pgto = F.Pla_Pgto AND S.Num_Par = F.Num_Par)), '') "
                 "FROM TbFF F WHERE F.Dat_Dvl IS NOT NULL"),
              "2:");
}

// What the demo's desks sold comes from documents, as a receipt writes it: no sale of books, products or fees is
// booked without its document, a movement's document is of its bulletin and worth the movement, a history that
// names a document's number names the number it was given, and every document stands in a bulletin. The closed
// days' documents were printed as receipts numbered in the order they were made, the counter past them.
TEST_F(DemoCaixaTest, SalesOfTheCashDaysComeFromTheirDocuments)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT coalesce(string_agg(M.Num_BCX || '/' || M.Num_Aut, ','), '') FROM TbMovBcx M "
                 "WHERE M.Cod_NF IS NULL AND M.Num_Cnt IN (SELECT C.Num_Cnt FROM unnest(ARRAY['RL', 'RP', 'RT']) T "
                 "CROSS JOIN LATERAL FnContaOperacao(M.Sgl_Uni, T, 'C') C)"),
              "");
    EXPECT_EQ(um("SELECT coalesce(string_agg(M.Num_BCX || '/' || M.Num_Aut, ','), '') FROM TbMovBcx M "
                 "JOIN TbNFEmitida N ON N.Cod_NF = M.Cod_NF "
                 "WHERE N.Num_BCX IS DISTINCT FROM M.Num_BCX OR N.Vlr_Tot <> M.Vlr_Cre + M.Vlr_Deb"),
              "");
    EXPECT_EQ(um("SELECT coalesce(string_agg(M.Num_BCX || '/' || M.Num_Aut, ','), '') FROM TbMovBcx M "
                 "JOIN TbBCX B ON B.Sgl_Uni = M.Sgl_Uni AND B.Num_BCX = M.Num_BCX AND B.Num_CCF IS NOT NULL "
                 "WHERE substring(M.Dsc_His FROM 'NF No\\. *([0-9]+)') IS DISTINCT FROM "
                 "(SELECT N.Num_NF::text FROM TbNFEmitida N WHERE N.Cod_NF = M.Cod_NF) "
                 "AND M.Dsc_His ~ 'NF No\\. *[0-9]'"),
              "");
    EXPECT_EQ(um("SELECT count(*) FROM TbNFEmitida WHERE Num_BCX IS NULL"), "0");
    EXPECT_EQ(um("SELECT string_agg(N.Num_NF || ':' || N.Flg_Sit, ',' ORDER BY N.Dat_Cri, N.Cod_NF) FROM TbNFEmitida N "
                 "JOIN TbBCX B ON B.Num_BCX = N.Num_BCX WHERE B.Num_CCF IN (1, 2)"),
              "101:GR,102:GR,103:GR,104:GR,105:GR,106:GR,107:GR");
    EXPECT_EQ(um("SELECT Num_Seq FROM TbCtrSequencia WHERE Nom_Seq = 'NUM_REC'"), "107");
}

// A newcomer walks the demo's whole day: the other cashiers' bulletins were closed by the demo as the desk closes
// one, so his own bulletin opened and closed, the day's CCF closes.
class DemoDiaCaixaTest : public CoreTest {};

TEST_F(DemoDiaCaixaTest, ANewcomerClosesHisBulletinAndTheDay)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(valor("SELECT string_agg(Num_BCX || ':' || (Vlr_SldIni + (SELECT sum(M.Vlr_Cre - M.Vlr_Deb) FROM TbMovBcx M "
                    "WHERE M.Num_BCX = B.Num_BCX) = Vlr_SldTot) || ' ' || Vlr_SldChqDep || '/' || Vlr_SldChqDev, ',' "
                    "ORDER BY Num_BCX) FROM TbBCX B WHERE Num_BCX IN (5, 6)"),
              "5:true 50.00/45.00,6:true 0.00/0.00");
    EXPECT_EQ(valor("SELECT count(*) FROM TbCheques WHERE Num_BCX = 5 AND Flg_Tip = 'P' AND Flg_Sta = 'D'"), "1");

    const QString novato = criaUsuario("novato", "abc123", {"MitOpeCxa", "MitGerCCF"});
    sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CEN', '1.1.1.90', 'ADIANTAMENTO - NOVATO')");
    sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.1.90' WHERE Nom_Usu = '%1'").arg(novato));
    db::Connection& c = sessao(novato);
    abreBCX(c, 11, 3);
    c.execParams("SELECT SpFechaBCX('CEN', 11)", {});
    c.execParams("SELECT * FROM SpGeraCCF('CEN', 3, current_date, current_date, 'F')", {});
    EXPECT_EQ(valor("SELECT Flg_Sta FROM TbCCF WHERE Num_CCF = 3"), "F");
}
