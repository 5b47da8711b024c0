#pragma once

#include "registers/teachers/ListaProfessor.h"

class QComboBox;

// The lists of a teacher that his register edits, each named after its data set: the table, the rows shown,
// the fields with their checks and the choices still open to the teacher.
namespace ListasProfessor {

// The course line's pseudo-period of the session.
QString PeriodoLV();

ListaProfessor::Definicao wwTbProfIdiomas();
ListaProfessor::Definicao wwTbDiplomas();
ListaProfessor::Definicao wwTbCurExtProf();
ListaProfessor::Definicao wwTbProfNiv();
ListaProfessor::Definicao wwTbProfNivLV();
ListaProfessor::Definicao wwTbExpeProf();
ListaProfessor::Definicao wwTbCurMetProf();
ListaProfessor::Definicao wwTbProfUni();
ListaProfessor::Definicao wwTbPromoProf();
ListaProfessor::Definicao wwTbAvalProf();
// One-hour slots of the weekday chosen in the combo (its index + 1: 1 Monday .. 7 Sunday). A slot stored
// on that day blocks a new start inside it, end excluded, and a start one hour before its end; the row
// being changed is not compared with itself.
ListaProfessor::Definicao wwTbDspProfLV(const QComboBox* diaSemana);

}  // namespace ListasProfessor
