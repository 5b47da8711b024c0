#pragma once

#include <QString>

namespace report {
class Context;
class Report;
}  // namespace report

// Pieces of the letters and declarations printed over a student's QryDadosAluno row.
namespace CartasAluno {

// The addressee by the responsible party (Flg_Res): father "P", mother "M", another responsible "O", else the
// student.
QString Destinatario(const report::Context& c);
// The page footer: the addressee, the address, district - city - state and "CEP : ".
void RodapeDestinatario(report::Report& rpt);

}  // namespace CartasAluno
