#pragma once

#include <QString>
#include <functional>

class QWidget;

// How the attendance sheet and the second-call control open the exam control sheet on a class (period in
// stored form). The classes area fills it in at start-up; while it is empty the callers' buttons stay disabled.
struct ServicoFCE {
    std::function<void(QWidget* owner, const QString& numPer, int codCur, int numNiv, int numTur)> AbreTurma;

    static ServicoFCE& instance()
    {
        static ServicoFCE servico;
        return servico;
    }
};
