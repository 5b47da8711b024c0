#pragma once

#include "platform/report/PageModel.h"

#include <QString>

class QWidget;

// The printed text of a register of texts: the standard header with the report's title, then the row's
// Titulo and its Texto wrapped over the page.
namespace TFrmImTexto {

// The query (fixed by the caller) takes the row's code as :Codigo.
report::PageModel Gera(const QString& titulo, const QString& sql, int codigo);
// Prints after the printer set-up dialog; says so when there is nothing to print.
void Imprime(QWidget* tela, const QString& titulo, const QString& sql, int codigo);

}  // namespace TFrmImTexto
