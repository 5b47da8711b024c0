#pragma once

#include "platform/db/Query.h"

#include <QDate>
#include <memory>

// The data sets of the printed reports, on the user's connection: each call opens a query with the report's
// parameters and hands it to the report; the caller closes it by letting it go.
namespace TDmRelCadastros {

// The branch block of receipts, letters, contracts and printouts: Tel, Raz_Soc, CGC, Ins_Est, Ins_Mun, End_Uni,
// Bai, Cid, UF, CEP and Resto_End (district - city - state) of one branch.
std::unique_ptr<db::Query> QryInfUnid(const QString& unidade);
// The addressee block of letters and declarations: a student's name, address, responsible party and contacts.
std::unique_ptr<db::Query> QryDadosAluno(int codAlu);
// The school history report: a student's TbMatricula rows with Nom_Alu, the class text Turma (level "." class,
// the level alone in the course line's pseudo-period :NumPerLV), Periodo (term/year), Dsc_Cur, the branch name
// Nom_Ope, Unidade ("FILIAL" or "FRANQUIA"), AprovRepr ("APROVADO", "REPROVADO" or empty) and the marks;
// newest period first, then level order.
std::unique_ptr<db::Query> QryHE(int codAlu, const QString& numPerLV);
// A student's enrolments of the own branch (Via_HE "N", the parameter row's branch) in "PM", "MP" or "MD" whose
// class exists: Num_Per, Sgl_Tur (level "." class), Hor_Ini, Hor_Fim, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur,
// Sgl_Niv, Dsc_Cur, Dsc_Idi and Periodo (term/year, "LV" in the course line's pseudo-period :NumPerLV); by period
// and level order. History rows of other units are no enrolments here.
std::unique_ptr<db::Query> QryMatriculasAlu(int codAlu, const QString& numPerLV);
// The sale parameters of the branch's parameter row.
std::unique_ptr<db::Query> QryParametros(const QString& unidade);

// Register reports.
// Every classroom in room order.
std::unique_ptr<db::Query> TbSalas();
// Every branch in code order.
std::unique_ptr<db::Query> QryUnidades();

// --- Classes, price groups, monthly fees and payment plans (period set-up reports) ---
// The classes of a period and course type ("R", "V", "E") with level acronym and class ("turma"), room, places,
// hours, days, lesson dates, cancellation, salaries, teacher and, outer-joined, each extra lesson's date, teacher
// and payment flag; by type, level order and class number.
std::unique_ptr<db::Query> QryCadTur(const QString& numPeriodo, const QString& opcoes);
// Every branch of every price group per term number, with the group's description, by group and branch.
std::unique_ptr<db::Query> QryGrpUnid();
// The validity dates of a period's prices (group 99: every group), latest first.
std::unique_ptr<db::Query> QryPrecos1(const QString& numPer, int codGrp);
// The prices of a period and validity (group 99: every group) with each plan of the period, prices without
// plans kept, by group, level order and plan.
std::unique_ptr<db::Query> QryPrecos(const QString& numPer, int codGrp, const QDate& vigencia);
// The due-date rows of a period's plans with the plans' surcharge and course-line due day, by plan and instalment.
std::unique_ptr<db::Query> QryPlaPagto(const QString& numPeriodo);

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
// The exam-payment conditions of a period: Num_Per, Pla_Pgto, PlaPar (plan " / " instalment), TipoProva,
// OrdVenc (1 to 5 for "PA", "A1" .. "A4") and Vencimento; by exam type, due-date set and plan.
std::unique_ptr<db::Query> QryCoPrvPgto(const QString& numPer);
// The accounts of a branch by number: Sgl_Uni, Num_Cnt, Nom_Cnt, Dsc_Cnt.
std::unique_ptr<db::Query> QryPlanoContas(const QString& unidade);
// Every cash operation by code, with its language name (Dsc_Idi) and fiscal code's nature (Dsc_CFO).
std::unique_ptr<db::Query> QryCadOpeCaixa();
// Books and sets of a level acronym ("ZZZZZZZZZZ" for every level) and situation ("T" for both), by level
// order, set flag and description, with the report's prices of SpCalculaLivro (VlrPrcVisCjt, nVlrCjtPla1).
std::unique_ptr<db::Query> QryPrcLiv(const QString& sglNiv, const QString& situacao);
// Other products of a situation ("T" for both) by code.
std::unique_ptr<db::Query> QryPrcPrdOut(const QString& situacao);

// --- Teachers ---
// The teacher record report: for one teacher (or every one with kTodosProfessores) a first row with the
// teacher alone (Lista 1), then one row per entry of each of his lists, told apart by Lista: 2 languages,
// 3 diplomas, 4 stays abroad, 5 levels taught, 6 experience, 7 methodology courses, 8 availability of the
// period, 9 branches of interest, 10 course-line availability, 11 classes of the period. Every row carries the
// teacher's fields (Status as text, NomeMae, the latest promotion letter Let); D1..D9 hold the list's values as
// texts. Ordered by Nom_Hor, teacher, list and the list's own order.
constexpr int kTodosProfessores = -9999;
std::unique_ptr<db::Query> QryProfessores(int codPro, const QString& numPer);

// --- Exam dates ---
// The first-call dates of a period (Tip_Prv, Flg_DiaAul, Dat_Prv), each with its exceptions (Turma as level
// acronym "." class, Nov_DatPrv; null without any), by type descending, days, date, level order and new date.
std::unique_ptr<db::Query> QryPrv1(const QString& numPer);
// The second-call ("2C") or new-chance ("NC") dates of a period (Tip_Prv, Dat_Prv), by type descending and date.
std::unique_ptr<db::Query> QryPrv2(const QString& numPer, const QString& tipoProva);

// --- Schools ---
// Every school by name, with its district's description sDscBai.
std::unique_ptr<db::Query> QryEscolas();
// Every district by name.
std::unique_ptr<db::Query> QryBairros();
// Every school grade by code.
std::unique_ptr<db::Query> QrySeries();

}  // namespace TDmRelCadastros
