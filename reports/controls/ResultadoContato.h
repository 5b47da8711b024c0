#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace db {
class Connection;
class Query;
}

// The result of the last contact with a student, one per enrolment and follow-up control ("CPV", "CGR", "CAD",
// "CAA", "CLV"), and the pieces of SQL the control lists share.
namespace controles {

struct ChaveMatricula {
    QString Num_Per;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Num_Tur = 0;
    int Cod_Alu = 0;

    bool operator==(const ChaveMatricula&) const = default;
};

// Binds the enrolment's key as :Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur and :Cod_Alu.
db::Query& LigaChave(db::Query& q, const ChaveMatricula& chave);

// The text recorded for the enrolment and control; empty when none (QryRstControles).
QString LeResultado(db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr);
// Records the text: the server stamps the connected user and its own date (QryUpdRstControles).
void GravaResultado(db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr, const QString& texto);
// Removes every control's result of the enrolment, a pre-enrolment undone (QryCancCPV); the rows removed.
int CancelaResultados(db::Connection& c, const ChaveMatricula& chave);

// A contact recorded from a control list: the memo "RESULTADO DO CONTATO" with the row's text; on OK the text
// is recorded and the list re-read by `releLista`, which returns to the row it remembered. An error is shown
// with its message; Cancel writes nothing. True when a result was recorded.
bool RegistraContato(QWidget* parent, db::Connection& c, const ChaveMatricula& chave, const QString& tipCtr,
                     const QString& textoAtual, const std::function<void()>& releLista);

// The person to contact "Resp" of the student aliased `a`: by Flg_Res the responsible, "O PRÓPRIO", the mother
// or the father.
QString SqlResponsavel(const QString& a);
// The class text SGL_TUR of enrolment `m` at level `n`: the acronym alone in the course-line pseudo-period.
QString SqlSiglaTurma(const QString& m, const QString& n);
// The status text of enrolment `m` ("Pré-Matriculado", ...); `transferido` is the text of "TR".
QString SqlStatusMatricula(const QString& m, const QString& transferido = QStringLiteral("Transferido para Outra Unidade"));
// The enrolment `m`'s result of the control bound as :Tip_Ctr (alias R) and its recorder (alias U), one row
// per enrolment: NULL columns when there is none.
QString SqlJuntaResultado(const QString& m);

}  // namespace controles
