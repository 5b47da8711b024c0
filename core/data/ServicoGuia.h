#pragma once

#include "platform/report/PageModel.h"

#include <QString>
#include <functional>

// The transfer guide's reports that live in other areas: the period registers fill in the debit/credit and the
// exemption reports, the classes area the course line's performance report, at start-up. Each gives an empty
// page model when it has nothing to print; a member left empty is skipped.
struct ServicoGuia {
    // A student's reports of a period (stored form; the course line's pseudo-period for the course line).
    std::function<report::PageModel(const QString& periodo, int codAlu)> RelatorioDebCre;
    std::function<report::PageModel(const QString& periodo, int codAlu)> RelatorioIsePar;
    // The performance report of one course-line enrolment, its level printed as the guide shows it.
    std::function<report::PageModel(const QString& periodo, int codCur, int numNiv, int codAlu, const QString& nivel)>
        RelatorioPerfLV;

    static ServicoGuia& instance()
    {
        static ServicoGuia servico;
        return servico;
    }
};
