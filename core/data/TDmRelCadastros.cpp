/*
 * Runs the SELECTs behind the registration and set-up reports, from students, classes and prices
 * to teachers, exam dates and schools. Each function passes its SQL and named values to abre,
 * which executes them on the program's connection and gives the caller a query ready to be read.
 * Much of the printed wording is made in the SQL, where flags become Portuguese labels. Joined
 * rows repeat their parent's columns and are kept together by the ORDER BY, so a report that
 * groups them depends on that order. Arguments such as 99, 'T' or -9999 switch a filter off.
 */
#include "core/data/TDmRelCadastros.h"

#include "core/session/App.h"

namespace TDmRelCadastros {

namespace {

// Common path of the queries below. The caller owns the result and must keep it alive while
// reading rows; should exec throw, the unique_ptr releases the query. The SQL arrives as a narrow
// literal that QString decodes as UTF-8, so this source has to stay in UTF-8 for labels such as
// 'SAÍDA' to come out right.
std::unique_ptr<db::Query> abre(const QString& sql, const QList<QPair<QString, QVariant>>& params = {})
{
    auto q = std::make_unique<db::Query>(App::instance().DtbRADEZE(), sql);
    // Values are bound by name, so their order in the list is free and a name used several times
    // in the SQL, such as :Cod_Grp, is listed once.
    for (const auto& p : params)
        q->bind(p.first, p.second);
    q->exec();
    return q;
}

}  // namespace

std::unique_ptr<db::Query> QryInfUnid(const QString& unidade)
{
    // Resto_End joins district, city and state as "Bai - Cid - UF". In SQL a null part makes the
    // whole concatenation null, not a shorter text.
    return abre("SELECT Tel, Raz_Soc, CGC, Ins_Est, Ins_Mun, End_Uni, Bai, Cid, UF, CEP, "
                "       Bai || ' - ' || Cid || ' - ' || UF AS Resto_End "
                "FROM TbUnidades WHERE Sgl_Uni = :Unidade",
                {{"Unidade", unidade}});
}

std::unique_ptr<db::Query> QryDadosAluno(int codAlu)
{
    // Selects by code alone, whatever the student's status; an unknown code gives no row.
    return abre("SELECT Nom_Alu, Cod_Alu, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Flg_Sxo, Flg_Res, Flg_SxoRes, "
                "       Nom_Pai, Nom_Mae, Nom_Res, Num_CPFRes, Tel_RsdRes, Tel_TraRes, Email_Res, Dat_Nas, Email_Alu, "
                "       Tel_Rsd, Tel_Tra "
                "FROM TbAlunos WHERE Cod_Alu = :Cod_Alu",
                {{"Cod_Alu", codAlu}});
}

// The student's whole history, with no filter on status or branch, newest period first. numPerLV
// is the stored form of the Lirvane period; its rows show the bare level, while the others show
// level and class, for instance level B2 and class 3 as "B2.3".
std::unique_ptr<db::Query> QryHE(int codAlu, const QString& numPerLV)
{
    // Periods are stored year first, which makes Num_Per sort by time as text; split_part swaps
    // the halves for display, so 2003/1 becomes 1/2003. Sorting on the shown Periodo instead would
    // put the term before the year. The branch is outer-joined, so an enrolment whose branch is
    // not registered stays, with Nom_Ope null.
    return abre("SELECT M.*, A.Nom_Alu, C.Dsc_Cur, U.Nom_Ope, "
                "       CASE WHEN M.Num_Per = :PerLV THEN N.Sgl_Niv ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Turma, "
                "       split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) AS Periodo, "
                "       CASE M.Flg_Uni WHEN 'F' THEN 'FILIAL' WHEN 'Q' THEN 'FRANQUIA' ELSE '' END AS Unidade, "
                "       CASE M.Flg_Apr WHEN 'A' THEN 'APROVADO' WHEN 'R' THEN 'REPROVADO' ELSE '' END AS AprovRepr "
                "FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                "JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                "JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur LEFT JOIN TbUnidades U ON U.Sgl_Uni = M.Sgl_Uni "
                "WHERE M.Cod_Alu = :Cod_Alu ORDER BY M.Num_Per DESC, N.Ord_Seq",
                {{"Cod_Alu", codAlu}, {"PerLV", numPerLV}});
}

// Unlike QryHE, this keeps just the enrolments with status PM, MP or MD, with Via_HE 'N' and of
// the registered branch. The class must exist too, because its times and days come from an inner
// join.
std::unique_ptr<db::Query> QryMatriculasAlu(int codAlu, const QString& numPerLV)
{
    // Here the Lirvane period changes Periodo to 'LV', but Sgl_Tur keeps the class number in both
    // cases. Status and branch are trimmed before comparing, so blank padding does not exclude a
    // row. The branch is taken from one TbParametros row with no ordering, which relies on that
    // table holding a single branch.
    return abre("SELECT M.Num_Per, N.Sgl_Niv || '.' || M.Num_Tur AS Sgl_Tur, T.Hor_Ini, T.Hor_Fim, T.Flg_DiaAul, "
                "       M.Cod_Cur, M.Num_Niv, M.Num_Tur, N.Sgl_Niv, C.Dsc_Cur, I.Dsc_Idi, "
                "       CASE WHEN M.Num_Per = :PerLV THEN 'LV' "
                "            ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END AS Periodo "
                "FROM TbMatricula M "
                "JOIN TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv "
                "     AND T.Num_Tur = M.Num_Tur "
                "JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                "JOIN TbCursos C ON C.Cod_Cur = M.Cod_Cur LEFT JOIN TbIdiomas I ON I.Cod_Idi = C.Cod_Idi "
                "WHERE M.Cod_Alu = :Cod_Alu AND btrim(M.Flg_Mat) IN ('PM', 'MP', 'MD') AND M.Via_HE = 'N' "
                "  AND btrim(M.Sgl_Uni) = (SELECT btrim(P.Sgl_Uni) FROM TbParametros P LIMIT 1) "
                "ORDER BY M.Num_Per, N.Ord_Seq",
                {{"Cod_Alu", codAlu}, {"PerLV", numPerLV}});
}

std::unique_ptr<db::Query> QryParametros(const QString& unidade)
{
    // Gives no row when the branch has no parameters, so the caller has to test for a row before
    // using the values.
    return abre("SELECT Cst_Frt, Luc, Des_Cjt, Num_ParVndPrz, Acr_VndPrz, Msg_PrmPMC, Dia_BasIFOP "
                "FROM TbParametros WHERE Sgl_Uni = :Unidade",
                {{"Unidade", unidade}});
}

// The star returns the table's columns as they stand, so renaming or dropping a column shows up in
// the report that reads it and not here.
std::unique_ptr<db::Query> TbSalas() { return abre("SELECT * FROM TbSalas ORDER BY Num_Sal"); }

std::unique_ptr<db::Query> QryUnidades() { return abre("SELECT * FROM TbUnidades ORDER BY Sgl_Uni"); }

// --- Classes, price groups, monthly fees and payment plans (period set-up reports) ---

std::unique_ptr<db::Query> QryCadTur(const QString& numPeriodo, const QString& opcoes)
{
    // A class appears once for each of its extra lessons: two lessons give two rows with the same
    // class columns, and a class without any gives one row with Dat_Aul, Nom_HorAul and Flg_Pgt
    // null. TbProfessor is joined twice, P for the class's teacher and PA for the teacher of the
    // extra lesson. The outer joins keep classes that have no teacher yet. opcoes is compared with
    // the course type, so one call covers one type.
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
    // Flg_Per is returned both raw, for sorting and grouping, and as a label: a value of 1 reads
    // "1º Período". A branch can therefore appear once per value of Flg_Per within a group.
    return abre("SELECT gun.Cod_Grp, gun.Flg_Per, gun.Flg_Per || 'º Período' AS Periodo, gun.Sgl_Uni, grp.Dsc_Grp "
                "FROM TbGrpUni gun JOIN TbGrpPrc grp ON grp.Cod_Grp = gun.Cod_Grp "
                "ORDER BY gun.Cod_Grp, gun.Sgl_Uni, gun.Flg_Per");
}

// Lists the start dates that QryPrecos accepts as vigencia, newest first. Group 99 means all
// groups.
std::unique_ptr<db::Query> QryPrecos1(const QString& numPer, int codGrp)
{
    // Many levels and groups share a start date; DISTINCT reduces them to one line per date.
    return abre("SELECT DISTINCT prc.Dat_VigIni FROM TbPrecos prc WHERE prc.Num_Per = :Num_Per "
                "AND (:Cod_Grp = 99 OR prc.Cod_Grp = :Cod_Grp) ORDER BY prc.Dat_VigIni DESC",
                {{"Num_Per", numPer}, {"Cod_Grp", codGrp}});
}

// Prices of a period for one start date, each repeated for the period's payment plans. The date is
// matched exactly, not as "in force on", so a day between two start dates gives no rows; take it
// from QryPrecos1. Group 99 means all groups, as there.
std::unique_ptr<db::Query> QryPrecos(const QString& numPer, int codGrp, const QDate& vigencia)
{
    // The plans are joined on the period alone: one price in a period with three plans gives three
    // rows, and with no plan one row with the plan columns null. The course type of the plan
    // (Flg_TipCur) and that of the course (Tip_Cur) are returned side by side without being
    // compared, so pairs of different types are in the result as well. Cod_Cur and Num_Niv follow
    // Ord_Seq in the order so that levels with an equal Ord_Seq do not mix their plans.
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
    // One row per instalment, with its standard due date and four alternatives; the plan's own
    // columns repeat on each. The join starts at the due dates, so a plan without dates is absent.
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

// The code breaks ties between fees with the same description, which keeps the order stable from
// one run to the next.
std::unique_ptr<db::Query> QryTaxas() { return abre("SELECT * FROM TbTaxas ORDER BY Dsc_Tax, Cod_Tax"); }

std::unique_ptr<db::Query> QryCFO()
{
    // The CASE expressions have no ELSE, so a flag outside the listed values gives a null label
    // and the row still appears.
    return abre("SELECT Cod_CFO, Dsc_CFO, "
                "       CASE Flg_EntSai WHEN 'E' THEN 'ENTRADA' WHEN 'S' THEN 'SAÍDA' END AS Tipo, "
                "       CASE Flg_ICMS WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS ICMS, "
                "       CASE Flg_IPI WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS IPI, "
                "       CASE Flg_ISS WHEN 'S' THEN 'COM CÁLCULO' WHEN 'N' THEN 'ISENTO' END AS ISS "
                "FROM TbCFO ORDER BY Cod_CFO");
}

std::unique_ptr<db::Query> QryTipBolsa(const QString& numPer)
{
    // Scholarship types are registered per period, so the same code may carry another name in
    // another period.
    return abre("SELECT Num_Per, Cod_TipBol, Nom_Cam, Nom_Org FROM TbTipBolsa WHERE Num_Per = :Num_Per ORDER BY Cod_TipBol",
                {{"Num_Per", numPer}});
}

std::unique_ptr<db::Query> QryDebCre(const QString& numPer, int codAlu)
{
    // The DebCre labels begin with a blank, so they can follow the amount directly: 50.00 and 'D'
    // read "50.00 A DÉBITO". Vlr_DebCre itself is returned as stored, and the direction has to be
    // taken from the label. The user is outer-joined, so an entry whose user no longer exists is
    // kept with Nom_Usu null.
    return abre("SELECT dcp.Num_Per, dcp.Cod_Alu, alu.Nom_Alu, niv.Sgl_Niv, dcp.Vlr_DebCre, "
                "       CASE dcp.Flg_DebCre WHEN 'D' THEN ' A DÉBITO' WHEN 'C' THEN ' A CRÉDITO' END AS DebCre, "
                "       dcp.Dat_DebCre, dcp.Dsc_Jus, usu.Nom_Usu "
                "FROM TbDebCrePer dcp JOIN TbNiveis niv ON niv.Cod_Cur = dcp.Cod_Cur AND niv.Num_Niv = dcp.Num_Niv "
                "JOIN TbAlunos alu ON alu.Cod_Alu = dcp.Cod_Alu LEFT JOIN TbUsuarios usu ON usu.Cod_Usu = dcp.Cod_Usu "
                "WHERE dcp.Num_Per = :Num_Per AND dcp.Cod_Alu = :Cod_Alu ORDER BY niv.Ord_Seq, dcp.Dat_DebCre",
                {{"Num_Per", numPer}, {"Cod_Alu", codAlu}});
}

// Takes the Lirvane period from TbParametros itself, where QryHE receives it from the caller; the
// effect on the class text is the same.
std::unique_ptr<db::Query> QryIsePar(const QString& numPer, int codAlu)
{
    // ParcPlano puts the instalment before the plan, each padded with blanks to two characters:
    // instalment 3 of plan 10 reads " 3/10". lpad also cuts, so a number of three digits would
    // lose its last one. The sort uses the numeric columns and not this text.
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

// PlaPar puts the plan before the instalment, the reverse of ParcPlano in QryIsePar: plan 10,
// instalment 3 reads "10 /  3".
std::unique_ptr<db::Query> QryCoPrvPgto(const QString& numPer)
{
    // OrdVenc exists for sorting: by its label alone, PADRÃO would come after the ALTERNATIVO
    // lines, while the numbers 1 to 5 put it first. TipoProva sorts by its text, so the FINAL
    // exams precede the MEIO PERÍODO ones. A new code in Flg_DatVen needs a branch in both CASE
    // expressions; otherwise its number and label are null and PostgreSQL sorts it last within its
    // exam.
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
    // The chart of accounts is kept per branch, and Num_Cnt sorts according to its column type.
    return abre("SELECT Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Unidade ORDER BY Num_Cnt",
                {{"Unidade", unidade}});
}

std::unique_ptr<db::Query> QryCadOpeCaixa()
{
    // Flg_Idi holds a language code despite its prefix, and is joined to TbIdiomas as such. Both
    // joins are outer, so an operation without language or fiscal code is still listed with the
    // description null.
    return abre("SELECT o.Cod_CFO, o.Cod_Ope, o.Dsc_Ope, o.Dsc_His, o.Num_CntDeb, o.Num_CntCre, o.Flg_Per, i.Dsc_Idi, "
                "       c.Dsc_CFO "
                "FROM TbOpeCaixa o LEFT JOIN TbIdiomas i ON i.Cod_Idi = o.Flg_Idi LEFT JOIN TbCFO c ON c.Cod_CFO = o.Cod_CFO "
                "ORDER BY o.Cod_Ope");
}

// Books and sets with their level. 'ZZZZZZZZZZ' as sglNiv means all levels and 'T' as situacao
// means both active and inactive products; other values are compared as they are.
std::unique_ptr<db::Query> QryPrcLiv(const QString& sglNiv, const QString& situacao)
{
    // The lateral join calls SpCalculaLivro once per product with that row's set flag and cash
    // price, and adds the calculated prices to the row. The level is inner-joined, so a product
    // without one does not appear here.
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

// The products of kind 'O', which QryPrcLiv leaves out. They are read without a level, and 'T'
// again means any status.
std::unique_ptr<db::Query> QryPrcPrdOut(const QString& situacao)
{
    return abre("SELECT Dsc_NF, Prc_Vis, Cod_Prd, CASE Flg_Sit WHEN 'A' THEN 'Ativo' WHEN 'I' THEN 'Inativo' END AS Situacao "
                "FROM TbProdutos WHERE Flg_TipPrd = 'O' AND (:Situacao = 'T' OR Flg_Sit = :Situacao) ORDER BY Cod_Prd",
                {{"Situacao", situacao}});
}

// --- Teachers ---

std::unique_ptr<db::Query> QryProfessores(int codPro, const QString& numPer)
{
    // A period in its shown form, "LV" for the course line's pseudo-period.
    const QString mostrado = QStringLiteral("CASE WHEN %1 = '9999/9' THEN 'LV' ELSE split_part(%1, '/', 2) || '/' || split_part(%1, '/', 1) END");
    // Templates for SQL expressions, filled by arg() with a column name and not with a value. One
    // arg() replaces all the places marked %1, which is how the period template above takes its
    // column five times from a single call. Dates and times become text because the D columns of
    // the lists below are shared by different kinds of data.
    const QString data = QStringLiteral("to_char(%1, 'DD/MM/YYYY')");
    const QString hora = QStringLiteral("to_char(%1, 'HH24:MI')");
    // Reads teachers and their lists in one statement. "pro" holds one row per teacher, with the
    // letter of the latest promotion; "listas" stacks eleven lists, told apart by Lista, whose D1
    // to D9 mean something else in each. List 1 is an empty line per teacher, without which the
    // inner join would lose a teacher who has no list. A new branch must give twelve columns, with
    // text in D1 to D9. Ordem is text, so numbers are zero-padded: unpadded, 12 would sort before
    // 3.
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
    // A codPro of -9999 selects all teachers. The period restricts just the availability (list 8)
    // and the classes (list 11); the other lists ignore it. In list 10 the weekday indexes an
    // array that starts at 1, so 1 is 2ªFEIRA, 7 is DOMINGO and a number outside that range gives
    // null. Rows come by teacher name, then code, which keeps teachers of the same name apart,
    // then list and Ordem.
    return abre(sql, {{"Cod_Pro", codPro}, {"Num_Per", numPer}});
}

// --- Exam dates ---

std::unique_ptr<db::Query> QryPrv1(const QString& numPer)
{
    // Each standard date is repeated for the classes that have an exception to it, matched by
    // period, exam type and class days. Without exceptions there is one row, with Turma and
    // Nov_DatPrv null. Descending Tip_Prv puts codes beginning with M before those beginning with
    // F.
    return abre("SELECT D.Tip_Prv, D.Flg_DiaAul, D.Dat_Prv, N.Sgl_Niv || '.' || E.Num_Tur AS Turma, E.Nov_DatPrv "
                "FROM TbDatPrv1C D "
                "LEFT JOIN TbExcDatPrv E ON E.Num_Per = D.Num_Per AND E.Tip_Prv = D.Tip_Prv AND E.Flg_DiaAul = D.Flg_DiaAul "
                "LEFT JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
                "WHERE D.Num_Per = :NumPer "
                "ORDER BY D.Tip_Prv DESC, D.Flg_DiaAul, D.Dat_Prv, N.Ord_Seq, E.Nov_DatPrv",
                {{"NumPer", numPer}});
}

// tipoProva chooses one of two groups and is not an exam code: 'NC' gives NMPE, NMPO, NFE and NFO,
// and any other text gives the remaining types.
std::unique_ptr<db::Query> QryPrv2(const QString& numPer, const QString& tipoProva)
{
    // Both sides of the equals sign are booleans. For 'NC' the right side is true, so the listed
    // types pass; for another mode it is false, so an NFE row (true) is dropped and a type outside
    // the list (false) passes.
    return abre("SELECT Tip_Prv, Dat_Prv FROM TbDatPrv2C "
                "WHERE Num_Per = :NumPer AND (Tip_Prv IN ('NMPE', 'NMPO', 'NFE', 'NFO')) = (:Modo = 'NC') "
                "ORDER BY Tip_Prv DESC, Dat_Prv",
                {{"NumPer", numPer}, {"Modo", tipoProva}});
}

// --- Schools ---

std::unique_ptr<db::Query> QryEscolas()
{
    // The outer join keeps schools without a registered district, with sDscBai null. The code
    // separates schools of the same name.
    return abre("SELECT E.*, B.sDscBai FROM TbEscolas E LEFT JOIN TbBairros B ON B.iCodBai = E.iCodBai "
                "ORDER BY E.sNomEsc, E.iCodEsc");
}

// Sorted by description for display, with the code as tie-break, so districts of the same name
// keep a fixed order.
std::unique_ptr<db::Query> QryBairros() { return abre("SELECT iCodBai, sDscBai FROM TbBairros ORDER BY sDscBai, iCodBai"); }

// Sorted by code, not description, so the sequence of the grades follows how their codes are
// assigned.
std::unique_ptr<db::Query> QrySeries() { return abre("SELECT sCodSer, sDscSer FROM TbSeries ORDER BY sCodSer"); }

}  // namespace TDmRelCadastros
