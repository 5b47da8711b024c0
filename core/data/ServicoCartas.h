#pragma once

#include <functional>

class QWidget;

// The letters of the enrolment area that other areas print: the enrolment area fills it in at start-up; while it
// is empty the callers' commands stay disabled.
struct ServicoCartas {
    // "CONVITE PARA REUNIÃO DE PAIS" for the student's responsible party, after the printer set-up.
    std::function<void(QWidget* pai, int codAlu)> ImprimeCartaReuniaoPais;

    static ServicoCartas& instance()
    {
        static ServicoCartas servico;
        return servico;
    }
};
