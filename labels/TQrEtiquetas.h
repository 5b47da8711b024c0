#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/PageModel.h"

// Address labels on A4 sheets of two columns of seven (PIMACO 6082/6182/6282), filled across then down: the
// person the letters go to (the student when none is named), address, district, city, state, postcode and code.
namespace TQrEtiquetas {
report::PageModel Gera(report::DataSource& alunos);
}
