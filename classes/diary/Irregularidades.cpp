/*
 * Lists, creates, updates and deletes irregularity records. Both full lists, DaTurma and
 * DoPeriodo, are built from the same column and join texts and pass through le, which runs the
 * query and fills the records by column position. DoPeriodo takes its filter and order from the
 * chosen mode and must bind the placeholders that filter names. Blank optional texts are stored as
 * null, and the filters treat null and empty alike.
 */
#include "classes/diary/Irregularidades.h"

#include "platform/db/Query.h"

namespace rit {

namespace {

// The columns every list reads, in Irregularidade's order from codRit to nomHor.
const char* kColunas =
    "R.Cod_RIT, R.Num_Per, R.Cod_Cur, R.Num_Niv, R.Num_Tur, R.Cod_Alu, A.Nom_Alu, R.Dat_Irg, R.Dsc_Irg, R.Num_LicAtr, "
    "R.Dsc_PrvSug, R.Dat_PrvSug, R.Dsc_Prv, R.Dat_Prv, M.Flg_Mat, N.Sgl_Niv || '.' || T.Num_Tur AS Sgl_Tur, "
    "T.Flg_DiaAul, (SELECT count(*) FROM TbFaltaAlu F WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur "
    "AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu) AS Num_Fal, P.Nom_Hor";
// The enrolment is an inner join, so an irregularity whose student has no enrolment in the class
// is not listed. The teacher is a left join, so a class without one still appears, with an empty
// name.
const char* kJuncoes =
    "FROM TbRit R JOIN TbAlunos A ON A.Cod_Alu = R.Cod_Alu "
    "JOIN TbMatricula M ON M.Num_Per = R.Num_Per AND M.Cod_Cur = R.Cod_Cur AND M.Num_Niv = R.Num_Niv "
    "AND M.Num_Tur = R.Num_Tur AND M.Cod_Alu = R.Cod_Alu "
    "JOIN TbTurmas T ON T.Num_Per = R.Num_Per AND T.Cod_Cur = R.Cod_Cur AND T.Num_Niv = R.Num_Niv AND T.Num_Tur = R.Num_Tur "
    "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
    "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro";

QList<Irregularidade> le(db::Query& q)
{
    // Execution happens here, so callers must have bound all their values before the call.
    q.exec();
    QList<Irregularidade> lista;
    while (q.next()) {
        Irregularidade r;
        r.codRit = q.value(0).asInt();
        // Columns 1 to 4 make up the class key: period, course, level and class number.
        r.turma = {q.value(1).asString(), q.value(2).asInt(), q.value(3).asInt(), q.value(4).asInt()};
        r.codAlu = q.value(5).asInt();
        r.nomAlu = q.value(6).asString();
        r.datIrg = q.value(7).asDate();
        r.dscIrg = q.value(8).asString();
        r.numLicAtr = q.value(9).asString();
        r.prvSug = q.value(10).asString();
        r.datPrvSug = q.value(11).asDateTime();
        r.prv = q.value(12).asString();
        r.datPrv = q.value(13).asDateTime();
        r.flgMat = q.value(14).asString().trimmed();
        r.sglTur = q.value(15).asString();
        r.flgDiaAul = q.value(16).asString();
        r.numFal = q.value(17).asInt();
        r.nomHor = q.value(18).asString().trimmed();
        lista << r;
    }
    return lista;
}

// Both pointers refer to string literals, so the structure can be returned and copied freely.
struct Lista {
    const char* filtro;
    const char* ordem;
};

// The placeholders in the filter set what DoPeriodo must bind: :Codigo for Aluno and Professor,
// :Data for Data, nothing for the other two. A new mode has to be handled in both places.
Lista lista(Modo modo)
{
    switch (modo) {
    case Modo::Aluno:
        return {"AND R.Cod_Alu = :Codigo", "ORDER BY R.Dat_Irg, Sgl_Tur, R.Cod_RIT"};
    case Modo::Data:
        return {"AND R.Dat_Irg = :Data", "ORDER BY A.Nom_Alu, R.Cod_RIT"};
    case Modo::Professor:
        return {"AND T.Cod_Pro = :Codigo", "ORDER BY Sgl_Tur, A.Nom_Alu, R.Cod_RIT"};
    case Modo::SemSugestao:
        return {"AND coalesce(R.Dsc_PrvSug, '') = ''", "ORDER BY R.Dat_Irg, A.Nom_Alu, R.Cod_RIT"};
    case Modo::SemProvidencia:
        break;
    }
    // SemProvidencia leaves the switch to arrive here: rows that have a suggestion but no measure
    // taken yet. A row without a suggestion belongs to SemSugestao instead, so the two lists never
    // overlap.
    return {"AND coalesce(R.Dsc_PrvSug, '') <> '' AND coalesce(R.Dsc_Prv, '') = ''",
            "ORDER BY R.Dat_Irg, A.Nom_Alu, R.Cod_RIT"};
}

// Both helpers return nulls that keep their type, so the parameter is still a timestamp or a text.
QVariant nula(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime)); }
// "  x " is stored as "x", and a text of spaces alone becomes null.
QVariant nulo(const QString& s) { return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s.trimmed()); }

}  // namespace

QList<TurmaProfessor> TurmasDoProfessor(db::Connection& c, const QString& numPer, int codPro)
{
    // The fourth column is the class name, level and number joined by a dot, so level B1 with
    // class 2 reads "B1.2". Sorting by it compares text, not numbers.
    db::Query q(c, QStringLiteral("SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, N.Sgl_Niv || '.' || T.Num_Tur FROM TbTurmas T "
                                  "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                                  "WHERE T.Num_Per = :Num_Per AND T.Cod_Pro = :Cod_Pro ORDER BY 4"));
    q.bind("Num_Per", numPer).bind("Cod_Pro", codPro).exec();
    QList<TurmaProfessor> turmas;
    while (q.next())
        turmas << TurmaProfessor{{numPer, q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()}, q.value(3).asString()};
    return turmas;
}

QList<Irregularidade> DaTurma(db::Connection& c, const fch::Turma& t, bool comTrancados)
{
    db::Query q(c, QStringLiteral("SELECT %1 %2 WHERE R.Num_Per = :Num_Per AND R.Cod_Cur = :Cod_Cur AND R.Num_Niv = :Num_Niv "
                                  "AND R.Num_Tur = :Num_Tur AND M.Flg_Mat = ANY (CAST(:Situacoes AS varchar[])) "
                                  "ORDER BY A.Nom_Alu, R.Dat_Irg, R.Cod_RIT")
                       .arg(kColunas, kJuncoes));
    // Locked and transferred enrolments join the list on request; otherwise just MP and MD are
    // accepted.
    fch::BindTurma(q, t).bind("Situacoes", comTrancados ? "{MP,MD,MT,TR}" : "{MP,MD}");
    return le(q);
}

QList<QPair<int, QString>> AlunosDaTurma(db::Connection& c, const fch::Turma& t)
{
    db::Query q(c, QStringLiteral("SELECT A.Cod_Alu, A.Nom_Alu FROM TbAlunos A JOIN TbMatricula M ON M.Cod_Alu = A.Cod_Alu "
                                  "WHERE M.Num_Per = :Num_Per AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv "
                                  "AND M.Num_Tur = :Num_Tur AND M.Flg_Mat IN ('MP', 'MD') ORDER BY A.Nom_Alu"));
    fch::BindTurma(q, t).exec();
    QList<QPair<int, QString>> alunos;
    while (q.next())
        alunos << qMakePair(q.value(0).asInt(), q.value(1).asString());
    return alunos;
}

int InsereDoProfessor(db::Connection& c, const fch::Turma& t, int codAlu, const QString& dscIrg, const QString& numLicAtr)
{
    // numLicAtr goes as null when blank, while the description is passed exactly as given. The
    // first column of the function's answer is returned as a number.
    return c.execParams(QStringLiteral("SELECT SpInsRitPro($1, $2, $3, $4, $5, $6, $7)"),
                        {t.numPer, t.codCur, t.numNiv, t.numTur, codAlu, dscIrg, nulo(numLicAtr)})
        .value(0)
        .toInt();
}

bool Exclui(db::Connection& c, int codRit)
{
    // The condition is part of the DELETE itself, so testing and removing are one statement. False
    // means that the row is gone or already has a suggestion or a measure.
    db::Query q(c, QStringLiteral("DELETE FROM TbRit WHERE Cod_RIT = :Cod_RIT AND coalesce(Dsc_PrvSug, '') = '' "
                                  "AND coalesce(Dsc_Prv, '') = ''"));
    q.bind("Cod_RIT", codRit).exec();
    return q.rowsAffected() > 0;
}

QList<Irregularidade> DoPeriodo(db::Connection& c, const QString& numPer, Modo modo, int codigo, const QDate& data)
{
    // Modo::Aluno with code 57, for example, adds "AND R.Cod_Alu = :Codigo", binds 57 and orders
    // by date. The code and date arguments are ignored by modes that do not use them.
    const Lista l = lista(modo);
    db::Query q(c, QStringLiteral("SELECT %1 %2 WHERE R.Num_Per = :Num_Per AND M.Flg_Mat IN ('MP', 'MD') %3 %4")
                       .arg(kColunas, kJuncoes, l.filtro, l.ordem));
    q.bind("Num_Per", numPer);
    // Bound just for the modes whose filter contains the placeholder.
    if (modo == Modo::Aluno || modo == Modo::Professor)
        q.bind("Codigo", codigo);
    if (modo == Modo::Data)
        q.bind("Data", data.isValid() ? data : QDate(1900, 1, 1));
    return le(q);
}

int Gera(db::Connection& c, const QString& numPer, int numFalPer, int numFalCos)
{
    // Both limits are plain integers, so swapping them would go unnoticed by the compiler;
    // numFalPer comes first.
    return c.execParams(QStringLiteral("SELECT SpGeraRITSec($1, $2, $3, true)"), {numPer, numFalPer, numFalCos})
        .value(0)
        .toInt();
}

bool GravaProvidencias(db::Connection& c, const Irregularidade& r)
{
    // All five fields are overwritten together, so the record must carry the current values of
    // those the user did not change. A blank suggestion or measure, or an invalid date, clears
    // what was stored.
    db::Query q(c, QStringLiteral("UPDATE TbRit SET Dsc_Irg = :Dsc_Irg, Dsc_PrvSug = :Dsc_PrvSug, Dat_PrvSug = :Dat_PrvSug, "
                                  "Dsc_Prv = :Dsc_Prv, Dat_Prv = :Dat_Prv WHERE Cod_RIT = :Cod_RIT"));
    q.bind("Dsc_Irg", r.dscIrg)
        .bind("Dsc_PrvSug", nulo(r.prvSug))
        .bind("Dat_PrvSug", nula(r.datPrvSug))
        .bind("Dsc_Prv", nulo(r.prv))
        .bind("Dat_Prv", nula(r.datPrv))
        .bind("Cod_RIT", r.codRit)
        .exec();
    // No row affected means that the irregularity no longer exists.
    return q.rowsAffected() > 0;
}

}  // namespace rit
