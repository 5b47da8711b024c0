#include "core/TDmRelCadastros.h"

#include "core/App.h"

namespace TDmRelCadastros {

namespace {

std::unique_ptr<db::Query> abre(const QString& sql, const QList<QPair<QString, QVariant>>& params = {})
{
    auto q = std::make_unique<db::Query>(App::instance().DtbRADEZE(), sql);
    for (const auto& p : params)
        q->bind(p.first, p.second);
    q->exec();
    return q;
}

}  // namespace

std::unique_ptr<db::Query> QryInfUnid(const QString& unidade)
{
    return abre("SELECT Tel, Raz_Soc, CGC, Ins_Est, Ins_Mun, End_Uni, "
                "       Bai || ' - ' || Cid || ' - ' || UF AS Resto_End "
                "FROM TbUnidades WHERE Sgl_Uni = :Unidade",
                {{"Unidade", unidade}});
}

std::unique_ptr<db::Query> QryDadosAluno(int codAlu)
{
    return abre("SELECT Nom_Alu, Cod_Alu, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Flg_Sxo, Flg_Res, Flg_SxoRes, "
                "       Nom_Pai, Nom_Mae, Nom_Res, Num_CPFRes, Tel_RsdRes, Tel_TraRes, Email_Res, Dat_Nas, Email_Alu, "
                "       Tel_Rsd, Tel_Tra "
                "FROM TbAlunos WHERE Cod_Alu = :Cod_Alu",
                {{"Cod_Alu", codAlu}});
}

std::unique_ptr<db::Query> QryParametros(const QString& unidade)
{
    return abre("SELECT Cst_Frt, Luc, Des_Cjt, Num_ParVndPrz, Acr_VndPrz, Msg_PrmPMC, Dia_BasIFOP "
                "FROM TbParametros WHERE Sgl_Uni = :Unidade",
                {{"Unidade", unidade}});
}

std::unique_ptr<db::Query> TbSalas() { return abre("SELECT * FROM TbSalas ORDER BY Num_Sal"); }

std::unique_ptr<db::Query> QryUnidades() { return abre("SELECT * FROM TbUnidades ORDER BY Sgl_Uni"); }

// --- Classes, price groups, monthly fees and payment plans (period set-up reports) ---

std::unique_ptr<db::Query> QryCadTur(const QString& numPeriodo, const QString& opcoes)
{
    return abre("SELECT T.Num_Per, C.Tip_Cur, N.Ord_Seq, T.Num_Tur, N.Sgl_Niv || '.' || T.Num_Tur AS Turma, T.Num_Sal, "
                "       T.Num_MaxVag, T.Num_VagDsp, to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini, "
                "       to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Flg_DiaAul, T.Dat_PriAul, T.Dat_UltAul, T.Dat_Can, "
                "       T.Sal_MesInt, T.Sal_PriAul, P.Nom_Hor, A.Dat_Aul, PA.Nom_Hor AS Nom_HorAul, A.Flg_Pgt "
                "FROM TbTurmas T "
                "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur "
                "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
                "LEFT JOIN TbAulaExtra A ON A.Num_Per = T.Num_Per AND A.Cod_Cur = T.Cod_Cur AND A.Num_Niv = T.Num_Niv "
                "      AND A.Num_Tur = T.Num_Tur "
                "LEFT JOIN TbProfessor PA ON PA.Cod_Pro = A.Cod_Pro "
                "WHERE T.Num_Per = :Num_Periodo AND C.Tip_Cur = :Opcoes "
                "ORDER BY T.Num_Per, C.Tip_Cur, N.Ord_Seq, T.Num_Tur, A.Dat_Aul",
                {{"Num_Periodo", numPeriodo}, {"Opcoes", opcoes}});
}

std::unique_ptr<db::Query> QryGrpUnid()
{
    return abre("SELECT gun.Cod_Grp, gun.Flg_Per, gun.Flg_Per || 'º Período' AS Periodo, gun.Sgl_Uni, grp.Dsc_Grp "
                "FROM TbGrpUni gun JOIN TbGrpPrc grp ON grp.Cod_Grp = gun.Cod_Grp "
                "ORDER BY gun.Cod_Grp, gun.Sgl_Uni, gun.Flg_Per");
}

std::unique_ptr<db::Query> QryPrecos1(const QString& numPer, int codGrp)
{
    return abre("SELECT DISTINCT prc.Dat_VigIni FROM TbPrecos prc WHERE prc.Num_Per = :Num_Per "
                "AND (:Cod_Grp = 99 OR prc.Cod_Grp = :Cod_Grp) ORDER BY prc.Dat_VigIni DESC",
                {{"Num_Per", numPer}, {"Cod_Grp", codGrp}});
}

std::unique_ptr<db::Query> QryPrecos(const QString& numPer, int codGrp, const QDate& vigencia)
{
    return abre("SELECT prc.Num_Per, prc.Cod_Grp, niv.Sgl_Niv, prc.Dat_VigIni, prc.Vlr_Int, prc.sFlgMatAntLV, "
                "       grp.Dsc_Grp, niv.Ord_Seq, pla.Pla_Pgto, pla.Per_Acr, cur.Tip_Cur, pla.Flg_TipCur, prc.Cod_Cur, "
                "       prc.Num_Niv "
                "FROM TbPrecos prc JOIN TbGrpPrc grp ON grp.Cod_Grp = prc.Cod_Grp "
                "JOIN TbNiveis niv ON niv.Cod_Cur = prc.Cod_Cur AND niv.Num_Niv = prc.Num_Niv "
                "JOIN TbCursos cur ON cur.Cod_Cur = prc.Cod_Cur "
                "LEFT JOIN TbPlanoPgto pla ON pla.Num_Per = prc.Num_Per "
                "WHERE prc.Num_Per = :Num_Per AND (:Cod_Grp = 99 OR prc.Cod_Grp = :Cod_Grp) "
                "  AND prc.Dat_VigIni = :Dat_Vig "
                "ORDER BY prc.Cod_Grp, niv.Ord_Seq, prc.Cod_Cur, prc.Num_Niv, pla.Pla_Pgto",
                {{"Num_Per", numPer}, {"Cod_Grp", codGrp}, {"Dat_Vig", vigencia}});
}

std::unique_ptr<db::Query> QryPlaPagto(const QString& numPeriodo)
{
    return abre("SELECT pla.Num_Per, pla.Pla_Pgto, pla.iDiaVntLV, pla.Per_Acr, dat.Num_Par, dat.Dat_Ven, dat.Dat_Alt1, "
                "       dat.Dat_Alt2, dat.Dat_Alt3, dat.Dat_Alt4 "
                "FROM TbDatVen dat JOIN TbPlanoPgto pla ON pla.Num_Per = dat.Num_Per AND pla.Pla_Pgto = dat.Pla_Pgto "
                "WHERE dat.Num_Per = :Num_Periodo ORDER BY pla.Pla_Pgto, dat.Num_Par",
                {{"Num_Periodo", numPeriodo}});
}

}  // namespace TDmRelCadastros

// Money registers: fees, fiscal codes, chart of accounts, cash operations, books and products,
// debits/credits, exemptions, scholarship types and exam-payment conditions.
namespace TDmRelCadastros {

std::unique_ptr<db::Query> QryTaxas() { return abre("SELECT * FROM TbTaxas ORDER BY Dsc_Tax, Cod_Tax"); }

std::unique_ptr<db::Query> QryCFO()
{
    return abre("SELECT Cod_CFO, Dsc_CFO, "
                "       CASE Flg_EntSai WHEN 'E' THEN 'ENTRADA' WHEN 'S' THEN 'SAÍDA' END AS Tipo, "
                "       CASE Flg_ICMS WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS ICMS, "
                "       CASE Flg_IPI WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS IPI, "
                "       CASE Flg_ISS WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS ISS "
                "FROM TbCFO ORDER BY Cod_CFO");
}

std::unique_ptr<db::Query> QryTipBolsa(const QString& numPer)
{
    return abre("SELECT Num_Per, Cod_TipBol, Nom_Cam, Nom_Org FROM TbTipBolsa WHERE Num_Per = :Num_Per ORDER BY Cod_TipBol",
                {{"Num_Per", numPer}});
}

std::unique_ptr<db::Query> QryDebCre(const QString& numPer, int codAlu)
{
    return abre("SELECT dcp.Num_Per, dcp.Cod_Alu, alu.Nom_Alu, niv.Sgl_Niv, dcp.Vlr_DebCre, "
                "       CASE dcp.Flg_DebCre WHEN 'D' THEN ' A DÉBITO' WHEN 'C' THEN ' A CRÉDITO' END AS DebCre, "
                "       dcp.Dat_DebCre, dcp.Dsc_Jus, usu.Nom_Usu "
                "FROM TbDebCrePer dcp JOIN TbNiveis niv ON niv.Cod_Cur = dcp.Cod_Cur AND niv.Num_Niv = dcp.Num_Niv "
                "JOIN TbAlunos alu ON alu.Cod_Alu = dcp.Cod_Alu LEFT JOIN TbUsuarios usu ON usu.Cod_Usu = dcp.Cod_Usu "
                "WHERE dcp.Num_Per = :Num_Per AND dcp.Cod_Alu = :Cod_Alu ORDER BY niv.Ord_Seq, dcp.Dat_DebCre",
                {{"Num_Per", numPer}, {"Cod_Alu", codAlu}});
}

std::unique_ptr<db::Query> QryIsePar(const QString& numPer, int codAlu)
{
    return abre("SELECT ise.Num_Per, ise.Cod_Alu, alu.Nom_Alu, "
                "       CASE WHEN ise.Num_Per = (SELECT sNumPerLV FROM TbParametros LIMIT 1) THEN niv.Sgl_Niv "
                "            ELSE niv.Sgl_Niv || '.' || ise.Num_Tur END AS turma, "
                "       lpad(ise.Num_Par::text, 2) || '/' || lpad(ise.Pla_Pgto::text, 2) AS ParcPlano, "
                "       ise.Dat_Ise, ise.Dsc_Jus, usu.Nom_Usu "
                "FROM TbIsePar ise JOIN TbNiveis niv ON niv.Cod_Cur = ise.Cod_Cur AND niv.Num_Niv = ise.Num_Niv "
                "JOIN TbAlunos alu ON alu.Cod_Alu = ise.Cod_Alu LEFT JOIN TbUsuarios usu ON usu.Cod_Usu = ise.Cod_Usu "
                "WHERE ise.Num_Per = :Num_Per AND ise.Cod_Alu = :Cod_Alu ORDER BY niv.Ord_Seq, ise.Num_Par, ise.Pla_Pgto",
                {{"Num_Per", numPer}, {"Cod_Alu", codAlu}});
}

std::unique_ptr<db::Query> QryCoPrvPgto(const QString& numPer)
{
    return abre("SELECT Num_Per, Pla_Pgto, lpad(Pla_Pgto::text, 2) || ' / ' || lpad(Num_Par::text, 2) AS PlaPar, "
                "       CASE Tip_Prv WHEN 'MPE' THEN 'MEIO PERÍODO ESCRITA' WHEN 'MPO' THEN 'MEIO PERÍODO ORAL' "
                "                    WHEN 'FE' THEN 'FINAL ESCRITA' WHEN 'FO' THEN 'FINAL ORAL' END AS TipoProva, "
                "       CASE Flg_DatVen WHEN 'PA' THEN 1 WHEN 'A1' THEN 2 WHEN 'A2' THEN 3 WHEN 'A3' THEN 4 "
                "                       WHEN 'A4' THEN 5 END AS OrdVenc, "
                "       CASE Flg_DatVen WHEN 'PA' THEN 'PADRÃO' WHEN 'A1' THEN 'ALTERNATIVO 1' "
                "                       WHEN 'A2' THEN 'ALTERNATIVO 2' WHEN 'A3' THEN 'ALTERNATIVO 3' "
                "                       WHEN 'A4' THEN 'ALTERNATIVO 4' END AS Vencimento "
                "FROM TbCoPrvPgt WHERE Num_Per = :Num_Per ORDER BY TipoProva, OrdVenc, Pla_Pgto",
                {{"Num_Per", numPer}});
}

std::unique_ptr<db::Query> QryPlanoContas(const QString& unidade)
{
    return abre("SELECT Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Unidade ORDER BY Num_Cnt",
                {{"Unidade", unidade}});
}

std::unique_ptr<db::Query> QryCadOpeCaixa()
{
    return abre("SELECT o.Cod_CFO, o.Cod_Ope, o.Dsc_Ope, o.Dsc_His, o.Num_CntDeb, o.Num_CntCre, o.Flg_Per, i.Dsc_Idi, "
                "       c.Dsc_CFO "
                "FROM TbOpeCaixa o LEFT JOIN TbIdiomas i ON i.Cod_Idi = o.Flg_Idi LEFT JOIN TbCFO c ON c.Cod_CFO = o.Cod_CFO "
                "ORDER BY o.Cod_Ope");
}

std::unique_ptr<db::Query> QryPrcLiv(const QString& sglNiv, const QString& situacao)
{
    return abre("SELECT prd.Dsc_NF, prd.Prc_Vis, prd.Flg_Cjt, prd.Cod_Prd, prd.Cod_Liv7d, prd.Sgl_Tip, "
                "       CASE prd.Flg_Sit WHEN 'A' THEN 'Ativo' WHEN 'I' THEN 'Inativo' END AS Situacao, "
                "       niv.Sgl_Niv, niv.Ord_Seq, c.VlrPrcVisCjt, c.nVlrCjtPla1 "
                "FROM TbProdutos prd JOIN TbNiveis niv ON niv.Cod_Cur = prd.Cod_Cur AND niv.Num_Niv = prd.Num_Niv "
                "CROSS JOIN LATERAL SpCalculaLivro(prd.Flg_Cjt, prd.Prc_Vis) c "
                "WHERE (:Num_Nivel = 'ZZZZZZZZZZ' OR niv.Sgl_Niv = :Num_Nivel) AND prd.Flg_TipPrd IN ('L', 'C') "
                "  AND (:Situacao = 'T' OR prd.Flg_Sit = :Situacao) "
                "ORDER BY niv.Ord_Seq, prd.Flg_Cjt, prd.Dsc_NF",
                {{"Num_Nivel", sglNiv}, {"Situacao", situacao}});
}

std::unique_ptr<db::Query> QryPrcPrdOut(const QString& situacao)
{
    return abre("SELECT Dsc_NF, Prc_Vis, Cod_Prd, CASE Flg_Sit WHEN 'A' THEN 'Ativo' WHEN 'I' THEN 'Inativo' END AS Situacao "
                "FROM TbProdutos WHERE Flg_TipPrd = 'O' AND (:Situacao = 'T' OR Flg_Sit = :Situacao) ORDER BY Cod_Prd",
                {{"Situacao", situacao}});
}

}  // namespace TDmRelCadastros
