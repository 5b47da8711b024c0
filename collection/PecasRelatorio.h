#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace tolbrin {

// The page header of the collection's reports: " Tolbrin", the title, the branch's code and name, the date and the
// page, then the lines given, one below the other; the column titles go under them.
report::Band& CabecalhoCobranca(report::Report& rpt, const QString& titulo, const QStringList& linhas);
// Column titles in the page header, under its lines (as many as CabecalhoCobranca was given), laid in their columns
// by report::Table in the report's font ("~" breaks a title), the header as tall as they take; and, where a field
// is named, the detail's field. x holds the left edges and the right edge of the last column.
void ColunasCobranca(report::Band& cab, qsizetype linhasCabecalho, report::Band& det, const QList<double>& x,
                     const QList<std::pair<QString, QString>>& colunas, const QFont& fonte);
// A date field as "dd/MM/yyyy".
QString DataCampo(const report::Context& c, const QString& campo);
// Two fields as "a / b".
QString BarraDe(const report::Context& c, const QString& a, const QString& b);

}  // namespace tolbrin
