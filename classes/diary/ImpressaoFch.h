#pragma once

#include "classes/diary/FichaChamada.h"
#include "platform/report/PageModel.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The paper attendance sheet of a class for one month (TFrmImpFCH): a row per student and up to 23 day columns
// from the chosen date to the month's end: with the computerised sheet the lessons given (marked "*" and "F"),
// then the class days still to come left blank.
namespace impfch {

constexpr int kMaxColunas = 23;

struct Coluna {
    int dia = 0;
    int hora = -1;  // the lesson's hour; -1 for a class day still to come
};

struct Cabecalho {
    QString periodo;
    QString turma;
    QString professor;
    QString dias;
    QString horario;
    QString sala;
    QString flgDiaAul;
};

// The day columns from the date to its month's end.
QList<Coluna> Colunas(db::Connection& c, const fch::Turma& t, const QString& flgDiaAul, const QDate& data,
                      const QString& flgFch);
// The printout; nothing when the class has no student to list.
std::optional<report::PageModel> Gera(db::Connection& c, const fch::Turma& t, const Cabecalho& cab, const QDate& data,
                                      const QString& flgFch);

}  // namespace impfch
