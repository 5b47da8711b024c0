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
