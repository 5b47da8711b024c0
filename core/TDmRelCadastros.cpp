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

}  // namespace TDmRelCadastros
