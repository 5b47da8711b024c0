#pragma once

#include "platform/report/PageModel.h"

#include <QDate>
#include <QString>
#include <QVariant>

// "Relatório dos Planos de Pagamento": the plans of a period with their surcharge and due dates; for the course
// line, whose dates are set per student, an example date per instalment from the plan's due day.
namespace TFrmImPlaPgt {

// Instalment n of a course-line plan printed on `hoje`: the due day in the month n - 1 months after today's,
// carried into the following years, written day/month/year without leading zeros (a day past the month's end
// falls on its last day).
QString DataExemploLV(int diaVencimento, int parcela, const QDate& hoje);

// A plan's surcharge as the program shows numbers: its decimal separator, no trailing zeros ("2,5", "0").
QString Percentual(const QVariant& valor);

// Empty when the period has no plan with due-date rows.
report::PageModel Gera(const QString& numPer, bool cursoLinha);

}  // namespace TFrmImPlaPgt
