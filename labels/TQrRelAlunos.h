#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/PageModel.h"

#include <QDateTime>

// "RELATÓRIO DE ALUNOS DA PESQUISA": one line per student of the search, on Letter landscape.
namespace TQrRelAlunos {
report::PageModel Gera(report::DataSource& alunos, const QDateTime& impressoEm = {});
}
