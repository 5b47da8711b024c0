#pragma once

#include "platform/report/PageModel.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>

namespace estatisticas {

// What a statistics report prints besides its table: its title (the form's caption), the period as shown
// (N/YYYY), the lines under the period, the paper and the orientation.
struct Relatorio {
    QString titulo;
    QString periodo;
    QStringList linhas;
    QPageSize::PageSizeId papel = QPageSize::Letter;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
};

// A column of a report's table: its title ("~" breaks it into lines), its share of the width left once every
// column holds its widest text, and where its texts stand.
struct ColunaRelatorio {
    QString titulo;
    double peso = 1;
    Qt::Alignment alinhamento = Qt::AlignRight;
};

// A heading over the columns primeira..ultima.
struct Agrupamento {
    int primeira;
    int ultima;
    QString titulo;
};

// One printed row: its texts by column; a total prints in bold; a separated row has a rule above it.
struct LinhaRelatorio {
    QStringList textos;
    bool total = false;
    bool separada = false;
};

// The table a statistics report prints as its layout gives it, and the note printed under it.
struct Tabela {
    QList<ColunaRelatorio> colunas;
    QList<Agrupamento> agrupamentos;
    QList<LinhaRelatorio> linhas;
    QString nota;
};

// The table's rows under the common header (the register header, "PERÍODO: " and the report's lines) and the
// table's grouped headings. Every column is at least as wide as its widest text and its title, and the columns
// under a heading as the heading, so no label is cut and no title runs into another; a text of a column of texts
// runs on over the next column where its row leaves that empty (a subtotal's label over the level's), and a table
// too wide for its paper prints in a smaller font (down to 6 points) rather than run its figures together. Reads
// the server's clock for the printing time.
report::PageModel GeraRelatorio(const Relatorio& r, const Tabela& t);

}  // namespace estatisticas
