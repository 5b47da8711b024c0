#pragma once

#include <QString>
#include <functional>

class QWidget;

// How other screens open the list of interested people for one person (mode "BI"): modally, on a period (shown
// form; the Lirvane line's for its entries) positioned on the name. The enrolment area fills it in at start-up;
// while it is empty the callers' buttons stay disabled.
struct ServicoLIEV {
    std::function<void(QWidget* parent, const QString& periodo, const QString& nome)> AbreBI;

    static ServicoLIEV& instance()
    {
        static ServicoLIEV servico;
        return servico;
    }
};
