#pragma once

#include <QString>

namespace report {
class Context;
class Report;
}  // namespace report

// Pieces of the letters and declarations printed over a student's QryDadosAluno row.
namespace CartasAluno {

// The addressee by the responsible party (core's letter pieces, carta::Destinatario).
QString Destinatario(const report::Context& c);
// The page footer: the addressee, the address, district - city - state and "CEP : " (carta::RodapeDestinatario).
void RodapeDestinatario(report::Report& rpt);

}  // namespace CartasAluno
