/*
 * Runs the course line's SQL and turns rows into plain structs. Functions that work on one
 * enrolment share a single key condition, kChave, put into the text by comChave or arg and bound
 * by ligaChave, so the placeholders and the bindings have to change together. Rows of the lesson
 * table pass through leLicao, which expects the columns of kColunasLicao. Null marks travel as
 * nullopt in both directions, through nota when reading and valor when writing. No state is held
 * between calls: the connection and the key come in as arguments each time.
 */
#include "classes/courseline/TDmLirvane.h"

#include "core/kit/Valores.h"
#include "platform/db/Query.h"

#include <QLocale>

namespace lirvane {

namespace {

// The column names carry no table alias, so this condition may only stand where a single table
// with these columns is in scope; in the queries with a subselect it sits in the outer WHERE for
// that reason. The class is fixed at 1 and is therefore not part of ChaveLV.
const char* const kChave = "Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = 1 "
                           "AND Cod_Alu = :Cod_Alu";

// Binds the four placeholders of kChave and returns the query, so a caller can chain its own
// bindings before exec.
db::Query& ligaChave(db::Query& q, const ChaveLV& chave)
{
    return q.bind("Num_Per", chave.Num_Per)
        .bind("Cod_Cur", chave.Cod_Cur)
        .bind("Num_Niv", chave.Num_Niv)
        .bind("Cod_Alu", chave.Cod_Alu);
}

QString comChave(const QString& texto) { return texto.arg(QLatin1String(kChave)); }

// Keeps a null mark apart from a mark of zero: intocada takes 0 as a mark given, null as none.
std::optional<double> nota(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.asFloat());
}

// The empty case is a null that still carries the Double type, so an absent mark is written as
// null and not as 0.
QVariant valor(const std::optional<double>& n) { return n ? QVariant(*n) : QVariant(QMetaType(QMetaType::Double)); }

const char* const kColunasLicao = "iNumLic, dDatIni, dDatFim, sFlgSit, nNotBP, nNotRT, nNotAO, nNotAD, sFlgEX, "
                                  "nNotEX, sFlgLC, nNotFin";

// Leaves SitLicAnt and Fazendo empty, since they depend on neighbouring rows or on rules that
// QryConsCadPerfLV applies.
LicaoLV leLicao(const db::Query& q)
{
    LicaoLV l;
    l.iNumLic = q.value("iNumLic").asInt();
    l.dDatIni = q.value("dDatIni").asDateTime();
    l.dDatFim = q.value("dDatFim").asDateTime();
    l.sFlgSit = q.value("sFlgSit").asString().trimmed();
    // The values are matched to NotasLV by position: the six marks first, then the two flags. That
    // is the struct's order, not the order of kColunasLicao, so a field added to the struct has to
    // be added here at the same place.
    l.notas = {nota(q.value("nNotBP")), nota(q.value("nNotRT")), nota(q.value("nNotAO")), nota(q.value("nNotAD")),
               nota(q.value("nNotEX")), nota(q.value("nNotFin")), q.value("sFlgEX").asString().trimmed(),
               q.value("sFlgLC").asString().trimmed()};
    return l;
}

// A lesson counts as untouched when the five partial marks are null and neither flag is "S". The
// final mark is not looked at.
bool intocada(const LicaoLV& l)
{
    const NotasLV& n = l.notas;
    return !n.nNotBP && !n.nNotRT && !n.nNotAO && !n.nNotAD && !n.nNotEX && n.sFlgEX != QLatin1String("S")
           && n.sFlgLC != QLatin1String("S");
}

}  // namespace

// Any other code, and an empty one, gives an empty text.
QString LicaoLV::Situacao() const
{
    if (sFlgSit == QLatin1String("A"))
        return QStringLiteral("Aprovado");
    if (sFlgSit == QLatin1String("R"))
        return QStringLiteral("Reprovado");
    if (sFlgSit == QLatin1String("L"))
        return QStringLiteral("Liberado");
    return {};
}

// The flag wins over the mark: with "S" the cell shows OK even if nNotEX has a value.
QString LicaoLV::ExercEscr() const
{
    return notas.sFlgEX == QLatin1String("S") ? QStringLiteral("OK") : FormataNota(notas.nNotEX);
}

QString LicaoLV::NotaLC() const { return notas.sFlgLC == QLatin1String("S") ? QStringLiteral("OK") : QString(); }

// The order is tied to the grid's headers in TFrmCadPerfLV, which also aligns columns 7 and 8 by
// number.
QStringList LicaoLV::Textos() const
{
    return {QString::number(iNumLic), FormataData(dDatIni), FormataData(dDatFim), FormataNota(notas.nNotBP),
            FormataNota(notas.nNotRT), FormataNota(notas.nNotAO), FormataNota(notas.nNotAD), ExercEscr(), NotaLC(),
            FormataNota(notas.nNotFin), Situacao()};
}

int ListaLicoesLV::indice(int iNumLic) const
{
    for (int i = 0; i < licoes.size(); ++i)
        if (licoes.at(i).iNumLic == iNumLic)
            return i;
    return -1;
}

QString FormataNota(const std::optional<double>& nota)
{
    return nota ? FormataNumero(*nota) : QString();
}

QString FormataData(const QDateTime& data)
{
    return data.isValid() ? data.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// "7,5" and "7.5" both give 7.5. "1.234,5" becomes "1.234.5" and is refused, as is an empty text.
// The range is not checked here.
std::optional<double> LeNota(const QString& texto)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(texto.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

ListaLicoesLV QryConsCadPerfLV(db::Connection& c, const ChaveLV& chave)
{
    // lag runs over the rows the WHERE leaves, so it looks at the previous row of this same
    // enrolment. Lesson 1 has no predecessor and gets '1', which lets the screen treat it as a
    // lesson whose turn has come.
    db::Query q(c, QStringLiteral("SELECT %1, CASE WHEN iNumLic = 1 THEN '1' ELSE lag(sFlgSit) OVER "
                                  "(ORDER BY iNumLic) END AS SitLicAnt FROM TbLicMatLV WHERE %2 ORDER BY iNumLic")
                       .arg(QLatin1String(kColunasLicao), QLatin1String(kChave)));
    ligaChave(q, chave).exec();
    ListaLicoesLV lista;
    while (q.next()) {
        LicaoLV l = leLicao(q);
        l.SitLicAnt = q.value("SitLicAnt").asString().trimmed();
        if (l.sFlgSit.isEmpty()) {
            l.Fazendo = intocada(l) ? QStringLiteral("N") : QStringLiteral("S");
            // Lessons come in ascending order, so a later one under way replaces the current
            // choice, while an untouched one is taken only if nothing was chosen yet. With 1
            // approved, 2 untouched, 3 with marks and 4 untouched, the value goes 0, 2, 3 and
            // stays 3.
            if (l.Fazendo == QLatin1String("S") || lista.LicaoAtual == 0)
                lista.LicaoAtual = l.iNumLic;
        }
        lista.licoes << l;
    }
    return lista;
}

std::optional<DadosAluLV> QryDadosAluLV(db::Connection& c, int codAlu)
{
    // A home phone or first e-mail that is null or only blanks gives way to the second column.
    db::Query q(c, QStringLiteral("SELECT Nom_Alu, coalesce(nullif(btrim(Tel_Rsd), ''), Tel_Tra) AS Telefone, "
                                  "coalesce(nullif(btrim(Email_Res), ''), Email_Alu) AS Email "
                                  "FROM TbAlunos WHERE Cod_Alu = :Cod_Alu"));
    q.bind("Cod_Alu", codAlu).exec();
    if (!q.next())
        return std::nullopt;
    return DadosAluLV{q.value(0).asString(), q.value(1).asString(), q.value(2).asString()};
}

QList<NivelAluLV> QryNivAluLV(db::Connection& c, int codAlu)
{
    // EXISTS gives each level once, however many lessons the student has in it; a join would
    // repeat it per lesson.
    db::Query q(c, QStringLiteral("SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N WHERE EXISTS (SELECT 1 "
                                  "FROM TbLicMatLV L WHERE L.Cod_Alu = :Cod_Alu AND L.Cod_Cur = N.Cod_Cur "
                                  "AND L.Num_Niv = N.Num_Niv) ORDER BY N.Ord_Seq, N.Cod_Cur, N.Num_Niv"));
    q.bind("Cod_Alu", codAlu).exec();
    QList<NivelAluLV> niveis;
    while (q.next())
        niveis << NivelAluLV{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asString().trimmed()};
    return niveis;
}

std::optional<DadosMatAlu> QryDadosMatAlu(db::Connection& c, const ChaveLV& chave)
{
    // A null enrolment date is replaced by 1900-01-01, so DatMat is filled whenever the row
    // exists. The deadline has no such substitute and may be null.
    db::Query q(c, comChave(QStringLiteral("SELECT coalesce(SpObtemDataMat(M.Num_Per, M.Cod_Alu, M.Cod_Cur, M.Num_Niv, "
                                           "M.Num_Tur), '1900-01-01') AS DatMat, M.sFlgAvlLV, "
                                           "M.dDatMaxLV FROM TbMatricula M WHERE %1")));
    ligaChave(q, chave).exec();
    if (!q.next())
        return std::nullopt;
    return DadosMatAlu{q.value(0).asDateTime(), q.value(1).asString().trimmed(), q.value(2).asDateTime()};
}

void QryUpdSitLicMatLV(db::Connection& c, const ChaveLV& chave, int iNumLic, bool liberar)
{
    // The expected present situation is part of each WHERE. If the lesson has meanwhile been given
    // another situation, the update touches no row and raises no error, so the caller has to read
    // the list again to see the outcome.
    db::Query q(c, comChave(liberar ? QStringLiteral("UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE %1 "
                                                     "AND iNumLic = :iNumLic AND sFlgSit IS NULL")
                                    : QStringLiteral("UPDATE TbLicMatLV SET sFlgSit = NULL WHERE %1 "
                                                     "AND iNumLic = :iNumLic AND sFlgSit = 'L'")));
    ligaChave(q, chave).bind("iNumLic", iNumLic).exec();
}

void QryUpdMatLV(db::Connection& c, const ChaveLV& chave, const QString& sFlgAvlLV, const QDate& dDatMaxLV)
{
    db::Query q(c, comChave(QStringLiteral("UPDATE TbMatricula SET sFlgAvlLV = :sFlgAvlLV, dDatMaxLV = :dDatMaxLV "
                                           "WHERE %1")));
    // An invalid date clears the deadline with a typed null; a valid one is stored as the start of
    // that day.
    ligaChave(q, chave)
        .bind("sFlgAvlLV", sFlgAvlLV)
        .bind("dDatMaxLV", dDatMaxLV.isValid() ? QVariant(dDatMaxLV.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)))
        .exec();
}

// Overwrites all eight mark columns, so the caller must pass the complete set: a field left at
// nullopt erases the stored mark. The situation is not written here.
void QryUpdNotasLicMatLV(db::Connection& c, const ChaveLV& chave, int iNumLic, const NotasLV& n)
{
    db::Query q(c, comChave(QStringLiteral("UPDATE TbLicMatLV SET nNotBP = :nNotBP, nNotRT = :nNotRT, "
                                           "nNotAO = :nNotAO, nNotAD = :nNotAD, sFlgEX = :sFlgEX, nNotEX = :nNotEX, "
                                           "sFlgLC = :sFlgLC, nNotFin = :nNotFin WHERE %1 AND iNumLic = :iNumLic")));
    ligaChave(q, chave)
        .bind("iNumLic", iNumLic)
        .bind("nNotBP", valor(n.nNotBP))
        .bind("nNotRT", valor(n.nNotRT))
        .bind("nNotAO", valor(n.nNotAO))
        .bind("nNotAD", valor(n.nNotAD))
        .bind("sFlgEX", n.sFlgEX)
        .bind("nNotEX", valor(n.nNotEX))
        .bind("sFlgLC", n.sFlgLC)
        .bind("nNotFin", valor(n.nNotFin))
        .exec();
}

DadosNivLV QryDadosNivLV(db::Connection& c, int codCur, int numNiv)
{
    db::Query q(c, QStringLiteral("SELECT Not_Apr, iQtdLicLV FROM TbNiveis WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv"));
    q.bind("Cod_Cur", codCur).bind("Num_Niv", numNiv).exec();
    if (!q.next())
        return {};
    return DadosNivLV{q.value(0).asFloat(), q.value(1).asInt()};
}

MediaFinalLV QryMediaFinalNivLV(db::Connection& c, const ChaveLV& chave)
{
    // The EXISTS holds the average back until at least one lesson is approved or failed; before
    // that the result is the empty struct, the same as for an enrolment not found.
    db::Query q(c, comChave(QStringLiteral("SELECT M.Not_MF, CASE M.Flg_Apr WHEN 'A' THEN 'Aprovado' WHEN 'R' "
                                           "THEN 'Reprovado' END FROM TbMatricula M WHERE %1 AND EXISTS (SELECT 1 "
                                           "FROM TbLicMatLV L WHERE L.Num_Per = M.Num_Per AND L.Cod_Cur = M.Cod_Cur "
                                           "AND L.Num_Niv = M.Num_Niv AND L.Num_Tur = M.Num_Tur "
                                           "AND L.Cod_Alu = M.Cod_Alu AND L.sFlgSit IN ('A', 'R'))")));
    ligaChave(q, chave).exec();
    if (!q.next())
        return {};
    return MediaFinalLV{nota(q.value(0)), q.value(1).asString()};
}

std::optional<int> QryVerifLicReprPostApr(db::Connection& c, const ChaveLV& chave, int iNumLic)
{
    // The outer row exists only if the lesson itself is failed, which separates "not failed" from
    // "none later". Lesson 3 failed with 4 and 5 approved gives 2; with no later approval it gives
    // 0; lesson 3 approved gives nullopt.
    db::Query q(c, comChave(QStringLiteral("SELECT (SELECT count(*) FROM TbLicMatLV P WHERE P.Num_Per = L.Num_Per "
                                           "AND P.Cod_Cur = L.Cod_Cur AND P.Num_Niv = L.Num_Niv AND P.Num_Tur = L.Num_Tur "
                                           "AND P.Cod_Alu = L.Cod_Alu AND P.iNumLic > L.iNumLic AND P.sFlgSit = 'A') "
                                           "AS LicPosteriorApr FROM TbLicMatLV L WHERE %1 AND iNumLic = :iNumLic "
                                           "AND sFlgSit = 'R'")));
    ligaChave(q, chave).bind("iNumLic", iNumLic).exec();
    if (!q.next())
        return std::nullopt;
    return q.value(0).asInt();
}

QList<LicaoLV> QryCPLV(db::Connection& c, const ChaveLV& chave)
{
    db::Query q(c, QStringLiteral("SELECT %1 FROM TbLicMatLV WHERE %2 ORDER BY iNumLic")
                       .arg(QLatin1String(kColunasLicao), QLatin1String(kChave)));
    ligaChave(q, chave).exec();
    QList<LicaoLV> licoes;
    while (q.next())
        licoes << leLicao(q);
    return licoes;
}

}  // namespace lirvane
