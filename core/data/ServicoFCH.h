#pragma once

#include <QString>
#include <functional>

class QWidget;

// How the transfer and lock screens and the debtor control open the attendance sheet for one student: modal, on
// the caller's period (stored form), only the classes the student is enrolled in. The classes area fills it in
// at start-up; while it is empty the callers' buttons stay disabled.
struct ServicoFCH {
    std::function<void(QWidget* owner, const QString& numPer, int codAlu)> AbreAluno;

    static ServicoFCH& instance()
    {
        static ServicoFCH servico;
        return servico;
    }
};
