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
