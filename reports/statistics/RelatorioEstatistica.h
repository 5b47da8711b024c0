#pragma once

#include "platform/report/PageModel.h"

#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

class QTableWidget;

namespace estatisticas {

// What a statistics report prints besides the grid: its title (the form's caption), the period as shown
// (N/YYYY), the lines under the period, the paper and the orientation.
struct Relatorio {
    QString titulo;
    QString periodo;
    QStringList linhas;
    QPageSize::PageSizeId papel = QPageSize::Letter;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
};

// The grid's rows as shown, under the common header (the register header, "PERÍODO: " and the report's
// lines) and the grid's column titles. Reads the server's clock for the printing time.
report::PageModel GeraRelatorio(const QTableWidget& grade, const Relatorio& r);

}  // namespace estatisticas
