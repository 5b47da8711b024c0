#pragma once

#include "platform/db/Query.h"

#include <QDate>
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
