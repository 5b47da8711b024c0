#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The birthday lists: students of a period, teachers and staff born in a month.
namespace listas {

enum class TipoAniversariante { Alunos, AlunosLV, Professor, Administracao };

struct Aniversariante {
    int Dia = 0;
    QDate Dat_Nas;
    int Cod_Alu = 0;
    QString Nome, Turma;
};

// The people of the kind born in the month (1..12); students of the period (stored form) enrolled "MP" or "MD",
// once per class, or, for the course line, once each under the greatest level acronym.
QList<Aniversariante> QryAniversariantes(db::Connection& c, TipoAniversariante tipo, int mes, const QString& numPer);

}  // namespace listas
