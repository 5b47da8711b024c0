/*
 * Runs the fixed queries behind the printed reports and gives each result to its caller. Every
 * function passes its SQL and named values to abre, which binds them and executes on the
 * connection held by App. Codes are turned into printable words and joined texts inside the SQL,
 * so the reports receive them ready to print. No state is kept between calls.
 */
#include "core/TDmRelCadastros.h"

#include "core/App.h"

namespace TDmRelCadastros {

namespace {

// The query has already been executed when it is returned, so the caller only reads rows. Each
// call makes its own query object, and the returned pointer is its sole owner. Without params the
// loop binds nothing, as in the plain listings.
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
    // Joining with || gives null if any part is null, so a branch without a district has no
    // Resto_End at all, not a shortened one.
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

// With SELECT * the columns follow the table, so renaming one there changes what the report
// receives; the same holds for QryUnidades and QryTaxas.
std::unique_ptr<db::Query> TbSalas() { return abre("SELECT * FROM TbSalas ORDER BY Num_Sal"); }

std::unique_ptr<db::Query> QryUnidades() { return abre("SELECT * FROM TbUnidades ORDER BY Sgl_Uni"); }

}  // namespace TDmRelCadastros

// Money registers: fees, fiscal codes, chart of accounts, cash operations, books and products,
// debits/credits, exemptions, scholarship types and exam-payment conditions.
namespace TDmRelCadastros {

// Cod_Tax settles the order of fees that share a description.
std::unique_ptr<db::Query> QryTaxas() { return abre("SELECT * FROM TbTaxas ORDER BY Dsc_Tax, Cod_Tax"); }

std::unique_ptr<db::Query> QryCFO()
{
    // The CASEs have no ELSE: a flag outside the listed letters, or a null one, comes out null.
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
    // The amount is given as stored and the direction only in DebCre, whose leading blank lets it
    // follow the number directly. The user is an outer join, so an entry whose user is gone still
    // prints, with Nom_Usu null; a missing level or student would drop the row.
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
    // lpad fills with blanks to two places, so instalment 3 of plan 12 gives " 3/12"; it would
    // also cut a longer number down to two digits. In the period held in sNumPerLV turma is the
    // level alone, otherwise level "B1" and class 3 give "B1.3". A null sNumPerLV makes the
    // comparison unknown and takes the ELSE form.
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

}  // namespace TDmRelCadastros
