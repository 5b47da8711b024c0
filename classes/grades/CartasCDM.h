#pragma once

#include "platform/report/PageModel.h"

#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The letters of the grade-average screen to one student of a regular class, over his QryDadosAluno row.
struct DadosCarta {
    int codAlu = 0;
    QString turma;
    // The four exams' marks, each the larger of the first mark and its retake (null when neither was given).
    QList<std::optional<double>> provas;
    std::optional<int> faltas;
};

// "CONVITE PARA AULA DE APOIO APÓS PROVA DE MEIO PERÍODO", to the responsible party.
struct TFrmImCrt14R {
    static report::PageModel Gera(const DadosCarta& d);
};
// "CARTA PARA DEPENDENTE DE CURSO DE REVISÃO", to the student.
struct TFrmImCrt12A {
    static report::PageModel Gera(const DadosCarta& d);
};
// "CARTA PARA REPROVADO", to the student.
struct TFrmImCrt13A {
    static report::PageModel Gera(const DadosCarta& d);
};

// A mark as the letters write it: up to two decimals without trailing zeros ("7,5"), "0" when null or zero.
QString NotaCarta(std::optional<double> nota);
