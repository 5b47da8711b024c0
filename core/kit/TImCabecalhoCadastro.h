#pragma once

#include "platform/report/Report.h"

#include <QString>

// The page header every register report prints: the brand line, the product name, the page number, the
// printing date and time from the server's clock, the report's title, and the code and operating name of the
// session's branch.
//
//     report::Report rpt;
//     TImCabecalhoCadastro{"SALAS DE AULA"}.adiciona(rpt);
struct TImCabecalhoCadastro {
    QString titulo;
    QString marca = QStringLiteral(" PELX ");
    // A rule under the header, for the reports that draw one.
    bool linha = false;
    // The product after the brand; the loss report prints " RAD-EZE ".
    QString produto = QStringLiteral("Marvesta");

    // Reads the server's clock (throws db::DbError when it cannot); the branch is read when the report renders.
    report::Band& adiciona(report::Report& rpt) const;
};
