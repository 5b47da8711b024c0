#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The class-operation statements the oral-exam minutes use: the minutes of a class, type and date, their
// students with the stored marks, and the save, which replaces the stored minutes in one transaction.
class TdmOpePeriodo2 {
public:
    using Nota = std::optional<double>;

    struct ChaveAta {
        QString numPer;  // stored form
        int codCur = 0;
        int numNiv = 0;
        int numTur = 0;
        QString tipo;  // "1", "2" or "3"
        QDate data;
    };
    struct LinhaAta {
        int codAlu = 0;
        Nota leitura;
        Nota media;
        QList<Nota> perguntas;  // in column order; an empty cell is null
    };
    struct AlunoAta {
        int codAlu = 0;
        QString nome;
        QString conceito;
        Nota leitura;
        Nota media;
        QList<Nota> perguntas;
    };

    explicit TdmOpePeriodo2(db::Connection& c) : c_(c) {}

    // wwQryPrvOral: whether the minutes exist, and their examiner.
    bool PrvOral(const ChaveAta& k, QString* examinador);
    // wwQryAluAtaPO with wwQryNotPegPO: the class's "MP"/"MD" enrolments of the branch by name, with their
    // stored marks (questions up to the count given).
    QList<AlunoAta> AlunosAta(const ChaveAta& k, const QString& sglUni, int perguntas);
    // SpDelPrvOral, SpInsPrvOral and SpInsAtaPrvOral of every row, in one transaction: a failure leaves the
    // stored minutes as they were and throws db::DbError.
    void GravaAta(const ChaveAta& k, const QString& examinador, const QList<LinhaAta>& linhas);
    void ExcluiAta(const ChaveAta& k);
    // wwQryAtualizaExamPrvOral.
    void AtualizaExaminador(const ChaveAta& k, const QString& examinador);

private:
    db::Connection& c_;
};
