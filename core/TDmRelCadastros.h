#pragma once

#include "platform/db/Query.h"

#include <memory>

// The data sets of the printed reports, on the user's connection: each call opens a query with the report's
// parameters and hands it to the report; the caller closes it by letting it go.
namespace TDmRelCadastros {

// The branch block of receipts, letters and printouts: Tel, Raz_Soc, CGC, Ins_Est, Ins_Mun, End_Uni and
// Resto_End (district - city - state) of one branch.
std::unique_ptr<db::Query> QryInfUnid(const QString& unidade);
// The addressee block of letters and declarations: a student's name, address, responsible party and contacts.
std::unique_ptr<db::Query> QryDadosAluno(int codAlu);
// The sale parameters of the branch's parameter row.
std::unique_ptr<db::Query> QryParametros(const QString& unidade);

// Register reports.
// Every classroom in room order.
std::unique_ptr<db::Query> TbSalas();
// Every branch in code order.
std::unique_ptr<db::Query> QryUnidades();

}  // namespace TDmRelCadastros

// Money registers: fees, fiscal codes, chart of accounts, cash operations, books and products,
// debits/credits, exemptions, scholarship types and exam-payment conditions.
namespace TDmRelCadastros {
// Every fee in description order.
std::unique_ptr<db::Query> QryTaxas();
// Every fiscal code in code order: Cod_CFO, Dsc_CFO, Tipo ("ENTRADA"/"SAÍDA") and ICMS, IPI, ISS ("COM
// CÁLCULO"/"ISENTO").
std::unique_ptr<db::Query> QryCFO();
// The scholarship types of a period by code: Num_Per, Cod_TipBol, Nom_Cam, Nom_Org.
std::unique_ptr<db::Query> QryTipBolsa(const QString& numPer);
// A student's debits and credits of a period by level order and moment: Num_Per, Cod_Alu, Nom_Alu, Sgl_Niv,
// Vlr_DebCre, DebCre (" A DÉBITO" / " A CRÉDITO"), Dat_DebCre, Dsc_Jus, Nom_Usu.
std::unique_ptr<db::Query> QryDebCre(const QString& numPer, int codAlu);
// A student's exemptions of a period by level order and instalment: Num_Per, Cod_Alu, Nom_Alu, turma (the
// level acronym alone for the course line), ParcPlano (instalment "/" plan), Dat_Ise, Dsc_Jus, Nom_Usu.
std::unique_ptr<db::Query> QryIsePar(const QString& numPer, int codAlu);
}  // namespace TDmRelCadastros
