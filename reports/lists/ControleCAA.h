#pragma once

#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QWidget;

// The follow-up control CAA: the period's enrolments flagged for follow-up with the contact result and the
// teacher's opinion.
namespace listas {

struct LinhaCAA {
    controles::ChaveMatricula chave;
    QString SGL_TUR, Nom_Alu, Tel_Rsd, Resp, Tel_RsdRes, Origem, Rst_Con, RespContato, Nom_Hor, Pac_Pro;
    QDate Dat_Con;
};

// The flagged enrolments of the period; with a year, only those whose enrolment date falls in it (wwQryMatCAA).
// By class and name, or by teacher first (classes without a teacher first).
QList<LinhaCAA> QryMatCAA(db::Connection& c, const QString& numPer, std::optional<int> ano, bool porProfessor);
// Records the teacher's opinion of the enrolment (QryUpdPacPro).
void GravaPacPro(db::Connection& c, const controles::ChaveMatricula& chave, const QString& texto);
// The memo "PARECER DO PROFESSOR" with the row's opinion; on OK it is recorded and the list re-read. An error is
// shown with its message; Cancel writes nothing. True when recorded.
bool RegistraParecer(QWidget* parent, db::Connection& c, const controles::ChaveMatricula& chave,
                     const QString& textoAtual, const std::function<void()>& releLista);

}  // namespace listas
