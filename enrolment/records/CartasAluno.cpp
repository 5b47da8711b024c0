/*
 * Forwards both letter pieces to the carta functions, passing the argument through unchanged.
 */
#include "enrolment/records/CartasAluno.h"

#include "core/kit/PecasCarta.h"

namespace CartasAluno {

QString Destinatario(const report::Context& c) { return carta::Destinatario(c); }

void RodapeDestinatario(report::Report& rpt) { carta::RodapeDestinatario(rpt); }

}  // namespace CartasAluno
