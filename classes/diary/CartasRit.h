#pragma once

#include "classes/diary/Irregularidades.h"
#include "platform/report/PageModel.h"

#include <QString>
#include <optional>

// The warning letters of the secretary's irregularity report to the student of a row, or to his responsible.
namespace cartarit {

enum class Carta { Escrita, Auditiva, Apoio, Consecutivas, Periodo };

// QryCrtRitSec: the enrolment's stored counts and, for the exercise letters, the irregularity's lessons behind.
struct Dados {
    int codAlu = 0;
    QString turma;
    QString numLicAtr;
    int numFal = 0;
    int numFalCos = 0;
    bool responsavel = false;  // Flg_Res other than "A"
};

// The data of the row's letter; nothing when the enrolment (or, for the exercise letters, the irregularity) is
// gone.
std::optional<Dados> Le(db::Connection& c, const rit::Irregularidade& r, Carta carta);
// Why the letter is not printed (empty when it is).
QString Recusa(Carta carta, const std::optional<Dados>& d);
// The letter in its variant: to the responsible when there is one.
report::PageModel Gera(Carta carta, const Dados& d);

}  // namespace cartarit
