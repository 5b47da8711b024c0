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

// --- Teachers ---

std::unique_ptr<db::Query> QryProfessores(int codPro, const QString& numPer)
{
    // A period in its shown form, "LV" for the course line's pseudo-period.
    const QString mostrado = QStringLiteral("CASE WHEN %1 = '9999/9' THEN 'LV' ELSE split_part(%1, '/', 2) || '/' || split_part(%1, '/', 1) END");
    const QString data = QStringLiteral("to_char(%1, 'DD/MM/YYYY')");
    const QString hora = QStringLiteral("to_char(%1, 'HH24:MI')");
    const QString sql =
        "WITH pro AS ("
        " SELECT P.Cod_Pro, P.Nom_Cop, P.Num_Rem, P.Nom_Hor, P.CTPS, P.Ser_CTPS, "
        "  CASE P.Flg_Sta WHEN 'P' THEN 'PRETENDENTE' WHEN 'A' THEN 'ATIVO' WHEN 'L' THEN 'LICENCIADO' "
        "   WHEN 'D' THEN 'DEMITIDO' WHEN 'E' THEN 'PEDIU DEMISSÃO' WHEN 'F' THEN 'FALECIDO' END AS Status, "
        "  P.Sgl_UniMae, U.Nom_Ope AS NomeMae, P.Flg_Sxo, P.Dat_Nas, P.End_Pro, P.Bai_Pro, P.Cid_Pro, P.Cod_UF, P.CEP, "
        "  P.Tel, P.Dsc_MeiTrp, P.Dsc_Nat, P.Dsc_Nac, P.Est_Civ, P.Num_Fih, P.Esc_Cop, P.Num_RegMEC, P.Not_TOEFL, "
        "  P.Ano_TOEFL, P.Not_Lit, P.Not_Did, P.Not_Lng, P.Flg_Dsp, P.Med_QV2, P.Ano_MesClu, P.Dat_IniLcnMtn, "
        "  P.Dat_FimLcnMtn, "
        "  (SELECT PR.Let FROM TbPromoProf PR WHERE PR.Cod_Pro = P.Cod_Pro ORDER BY PR.Dat_Prm DESC LIMIT 1) AS Let "
        " FROM TbProfessor P LEFT JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_UniMae "
        " WHERE (:Cod_Pro = -9999 OR P.Cod_Pro = :Cod_Pro)), "
        "listas (Cod_Pro, Lista, Ordem, D1, D2, D3, D4, D5, D6, D7, D8, D9) AS ("
        " SELECT Cod_Pro, 1, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM pro"
        " UNION ALL SELECT PI.Cod_Pro, 2, I.Dsc_Idi, I.Dsc_Idi, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
        "  FROM TbProfIdioma PI JOIN TbIdiomas I ON I.Cod_Idi = PI.Cod_Idi"
        " UNION ALL SELECT Cod_Pro, 3, Dsc_Dpl, Dsc_Dpl, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM TbDiplomas"
        " UNION ALL SELECT Cod_Pro, 4, lpad(Cod_CurExt::text, 10, '0'), Dsc_Pais, Dur, Ano::text, Dsc_Cet,"
        "  NULL, NULL, NULL, NULL, NULL FROM TbCurExtProf"
        " UNION ALL SELECT PN.Cod_Pro, 5, PN.Num_Per || to_char(N.Ord_Seq, 'FM000000.0000'), " + mostrado.arg("PN.Num_Per") +
        ", N.Sgl_Niv, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
        "  FROM TbProfNiv PN JOIN TbNiveis N ON N.Cod_Cur = PN.Cod_Cur AND N.Num_Niv = PN.Num_Niv"
        " UNION ALL SELECT Cod_Pro, 6, lpad(Cod_ExpPro::text, 10, '0'), Nom_Emp, Dsc_Fun, " + data.arg("Dat_Ini") + ", " +
        data.arg("Dat_Fim") + ", NULL, NULL, NULL, NULL, NULL FROM TbExpeProf"
        " UNION ALL SELECT Cod_Pro, 7, lpad(Cod_CurMet::text, 10, '0'), Nom_Cur, Dsc_Niv, " + data.arg("Dat_Cur") +
        ", NULL, NULL, NULL, NULL, NULL, NULL FROM TbCurMetProf"
        // Availability is printed when the period has slots or the teacher a maternity leave.
        " UNION ALL SELECT pro.Cod_Pro, 8, '', " + mostrado.arg("D.Num_Per") +
        ", D.Flg_Seg, D.Flg_Ter, D.Flg_Qua, D.Flg_Qui, D.Flg_Sex, D.Flg_Sab, " + data.arg("pro.Dat_IniLcnMtn") + ", " +
        data.arg("pro.Dat_FimLcnMtn") +
        "  FROM pro LEFT JOIN TbDspTurProf D ON D.Cod_Pro = pro.Cod_Pro AND D.Num_Per = :Num_Per"
        "  WHERE COALESCE(D.Flg_Seg, '') || COALESCE(D.Flg_Ter, '') || COALESCE(D.Flg_Qua, '') || COALESCE(D.Flg_Qui, '')"
        "   || COALESCE(D.Flg_Sex, '') || COALESCE(D.Flg_Sab, '') <> ''"
        "   OR pro.Dat_IniLcnMtn IS NOT NULL OR pro.Dat_FimLcnMtn IS NOT NULL"
        " UNION ALL SELECT PU.Cod_Pro, 9, PU.Sgl_Uni, PU.Sgl_Uni, U.Nom_Ope, NULL, NULL, NULL, NULL, NULL, NULL, NULL"
        "  FROM TbProfUni PU LEFT JOIN TbUnidades U ON U.Sgl_Uni = PU.Sgl_Uni"
        " UNION ALL SELECT Cod_Pro, 10, iDiaSem || " + hora.arg("dHorIni") +
        ", (ARRAY['2ªFEIRA', '3ªFEIRA', '4ªFEIRA', '5ªFEIRA', '6ªFEIRA', 'SÁBADO', 'DOMINGO'])[iDiaSem], " +
        hora.arg("dHorIni") + ", " + hora.arg("dHorFim") + ", NULL, NULL, NULL, NULL, NULL, NULL FROM TbDspProfLV"
        " UNION ALL SELECT T.Cod_Pro, 11, to_char(N.Ord_Seq, 'FM000000.0000') || lpad(T.Num_Tur::text, 5, '0'),"
        "  N.Sgl_Niv || '.' || T.Num_Tur, " + mostrado.arg("T.Num_Per") + ", " + hora.arg("T.Hor_Ini") + ", " +
        hora.arg("T.Hor_Fim") + ", T.Num_Sal::text, NULL, NULL, NULL, NULL"
        "  FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv"
        "  WHERE T.Num_Per = :Num_Per) "
        "SELECT pro.*, L.Lista, L.D1, L.D2, L.D3, L.D4, L.D5, L.D6, L.D7, L.D8, L.D9 "
        "FROM pro JOIN listas L ON L.Cod_Pro = pro.Cod_Pro "
        "ORDER BY pro.Nom_Hor, pro.Cod_Pro, L.Lista, L.Ordem";
    return abre(sql, {{"Cod_Pro", codPro}, {"Num_Per", numPer}});
}

// --- Exam dates ---

std::unique_ptr<db::Query> QryPrv1(const QString& numPer)
{
    return abre("SELECT D.Tip_Prv, D.Flg_DiaAul, D.Dat_Prv, N.Sgl_Niv || '.' || E.Num_Tur AS Turma, E.Nov_DatPrv "
                "FROM TbDatPrv1C D "
                "LEFT JOIN TbExcDatPrv E ON E.Num_Per = D.Num_Per AND E.Tip_Prv = D.Tip_Prv AND E.Flg_DiaAul = D.Flg_DiaAul "
                "LEFT JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
                "WHERE D.Num_Per = :NumPer "
                "ORDER BY D.Tip_Prv DESC, D.Flg_DiaAul, D.Dat_Prv, N.Ord_Seq, E.Nov_DatPrv",
                {{"NumPer", numPer}});
}

std::unique_ptr<db::Query> QryPrv2(const QString& numPer, const QString& tipoProva)
{
    return abre("SELECT Tip_Prv, Dat_Prv FROM TbDatPrv2C "
                "WHERE Num_Per = :NumPer AND (Tip_Prv IN ('NMPE', 'NMPO', 'NFE', 'NFO')) = (:Modo = 'NC') "
                "ORDER BY Tip_Prv DESC, Dat_Prv",
                {{"NumPer", numPer}, {"Modo", tipoProva}});
}

// --- Schools ---

std::unique_ptr<db::Query> QryEscolas()
{
    return abre("SELECT E.*, B.sDscBai FROM TbEscolas E LEFT JOIN TbBairros B ON B.iCodBai = E.iCodBai "
                "ORDER BY E.sNomEsc, E.iCodEsc");
}

std::unique_ptr<db::Query> QryBairros() { return abre("SELECT iCodBai, sDscBai FROM TbBairros ORDER BY sDscBai, iCodBai"); }

std::unique_ptr<db::Query> QrySeries() { return abre("SELECT sCodSer, sDscSer FROM TbSeries ORDER BY sCodSer"); }

}  // namespace TDmRelCadastros
