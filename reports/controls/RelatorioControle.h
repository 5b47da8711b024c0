#pragma once

#include <QString>

namespace report {
class Report;
}

namespace controles {

// The page header of a control's report: the register header with the title, then "Período : " (not for the
// course line) and "CURSOS REGULARES" or "CURSO LIRVANE". Reads the server's clock (throws db::DbError).
void CabecalhoControle(report::Report& rpt, const QString& titulo, const QString& periodo, bool lirvane);

}  // namespace controles
