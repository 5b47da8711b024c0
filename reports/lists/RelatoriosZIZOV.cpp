/*
 * Reads and writes the ZIZOV report tables for the branch's own rows, which the queries pick with
 * FnFilialPropria(). The Gera functions have the database fill those tables for a period or a
 * year, and the Qry functions then read them back into plain structs. A LinhaZIZOV from the list
 * carries the class and student codes that the attendance read and the absence change need as
 * their key. Nothing is kept between calls, and no DbError is caught here, so failures reach the
 * caller.
 */
#include "reports/lists/RelatoriosZIZOV.h"

#include "platform/db/Query.h"

#include <QRegularExpression>

namespace listas {

namespace {

// QryRelZIZOV reads these columns by position, so a column added or moved here shifts its indexes.
// Cod_Alu follows the name in the order to keep namesakes' rows apart.
const char* const kSqlLista = R"(
SELECT R.Cod_Cur, R.Num_Niv, R.Num_Tur, R.Cod_Alu, R.Nom_Alu, N.Sgl_Niv || '.' || R.Num_Tur AS Turma, R.Dat_Mat,
       R.Num_Fal, R.Not_MPE, R.Not_MPO, R.Not_FE, R.Not_FO, R.Not_MF,
       CASE R.Flg_Apr WHEN 'A' THEN 'APROVADO' WHEN 'R' THEN 'REPROVADO' ELSE '' END AS Situacao
  FROM TbRelZIZOV R
  JOIN TbNiveis N ON N.Cod_Cur = R.Cod_Cur AND N.Num_Niv = R.Num_Niv
 WHERE R.Sgl_Uni = FnFilialPropria() AND R.Num_Per = :Num_Per AND R.Flg_Pgt = :Flg_Pgt
 ORDER BY R.Nom_Alu, R.Cod_Alu, R.Cod_Cur, N.Ord_Seq, R.Num_Tur
)";

// One row per lesson given, not per absence: a lesson with no matching absence row comes out as
// attended.
const char* const kSqlFaltas = R"(
SELECT D.Dat_Aul, NOT EXISTS (SELECT 1 FROM TbRelZIZOVFaltaAlu F
                               WHERE F.Sgl_Uni = D.Sgl_Uni AND F.Num_Per = D.Num_Per AND F.Cod_Cur = D.Cod_Cur
                                 AND F.Num_Niv = D.Num_Niv AND F.Num_Tur = D.Num_Tur AND F.Cod_Alu = :Cod_Alu
                                 AND F.Dat_Aul = D.Dat_Aul) AS Compareceu
  FROM TbRelZIZOVAulasDadas D
 WHERE D.Sgl_Uni = FnFilialPropria() AND D.Num_Per = :Num_Per AND D.Cod_Cur = :Cod_Cur AND D.Num_Niv = :Num_Niv
   AND D.Num_Tur = :Num_Tur
 ORDER BY D.Dat_Aul
)";

// The newest update comes first because QryConsRelZIZOVBal takes the date from the first row.
const char* const kSqlBalanco = R"(
SELECT B.Cod_Idi, B.Num_Per, B.Vlr_Tot, B.Dat_UltAtz
  FROM TbRelZIZOVBalanco B
 WHERE B.Sgl_Uni = FnFilialPropria() AND B.Num_Per IN (:Num_Per1, :Num_Per2, :Num_Per3)
 ORDER BY B.Dat_UltAtz DESC
)";

// Keeps a missing mark apart from a mark of 0.
std::optional<double> Nota(const db::Value& v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.asFloat());
}

}  // namespace

void GeraRelZIZOV(db::Connection& c, const QString& numPer)
{
    db::Query(c, QStringLiteral("SELECT SpGeraRelZIZOV(:Num_Per)")).bind("Num_Per", numPer).exec();
}

QList<LinhaZIZOV> QryRelZIZOV(db::Connection& c, const QString& numPer, const QString& flgPgt)
{
    db::Query q(c, QString::fromLatin1(kSqlLista));
    q.bind("Num_Per", numPer).bind("Flg_Pgt", flgPgt).exec();
    QList<LinhaZIZOV> linhas;
    while (q.next()) {
        LinhaZIZOV l;
        l.Cod_Cur = q.value(0).asInt();
        l.Num_Niv = q.value(1).asInt();
        l.Num_Tur = q.value(2).asInt();
        l.Cod_Alu = q.value(3).asInt();
        l.Nom_Alu = q.value(4).asString();
        l.Turma = q.value(5).asString();
        l.Dat_Mat = q.value(6).asDate();
        // A null count leaves Num_Fal empty, which differs from 0 absences.
        if (!q.value(7).isNull())
            l.Num_Fal = q.value(7).asInt();
        // Columns 8 to 12 fill notas in the order of the SELECT: i = 4 reads column 12, Not_MF.
        for (int i = 0; i < 5; ++i)
            l.notas[i] = Nota(q.value(8 + i));
        l.Situacao = q.value(13).asString();
        linhas << l;
    }
    return linhas;
}

QList<PresencaZIZOV> QryRelZIZOVFalt(db::Connection& c, const QString& numPer, const LinhaZIZOV& linha)
{
    db::Query q(c, QString::fromLatin1(kSqlFaltas));
    q.bind("Num_Per", numPer).bind("Cod_Cur", linha.Cod_Cur).bind("Num_Niv", linha.Num_Niv)
        .bind("Num_Tur", linha.Num_Tur).bind("Cod_Alu", linha.Cod_Alu).exec();
    QList<PresencaZIZOV> aulas;
    while (q.next())
        aulas << PresencaZIZOV{q.value(0).asDateTime(), q.value(1).asInt() != 0};
    return aulas;
}

// numFal goes to the database function as it is, the negative codes included.
void AltFaltasZIZOV(db::Connection& c, const QString& numPer, const LinhaZIZOV& linha, int numFal)
{
    db::Query(c, QStringLiteral("SELECT SpAltFaltasZIZOV(:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Cod_Alu, :Num_Fal)"))
        .bind("Num_Per", numPer).bind("Cod_Cur", linha.Cod_Cur).bind("Num_Niv", linha.Num_Niv)
        .bind("Num_Tur", linha.Num_Tur).bind("Cod_Alu", linha.Cod_Alu).bind("Num_Fal", numFal).exec();
}

std::optional<int> AnoBalanco(const QString& texto)
{
    // At most nine digits, so toInt cannot overflow. " 2024 " passes, while "-2024" and "20a4" do
    // not.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    if (!inteiro.match(texto).hasMatch())
        return std::nullopt;
    const int ano = texto.trimmed().toInt();
    // The lower bound is exclusive: 1000 gives none, 1001 is taken.
    return ano > 1000 && ano <= 9999 ? std::optional<int>(ano) : std::nullopt;
}

void GeraRelZIZOVBal(db::Connection& c, int ano)
{
    db::Query(c, QStringLiteral("SELECT SpGeraRelZIZOVBal(:Ano)")).bind("Ano", ano).exec();
}

BalancoZIZOV QryConsRelZIZOVBal(db::Connection& c, const QString& ano)
{
    const QString y = ano.trimmed();
    // "2024" gives "2024/1", "2024/2" and "2024/3", used both as the filter and as the column
    // order of totais.
    const QStringList periodos{y + QStringLiteral("/1"), y + QStringLiteral("/2"), y + QStringLiteral("/3")};
    db::Query q(c, QString::fromLatin1(kSqlBalanco));
    q.bind("Num_Per1", periodos.at(0)).bind("Num_Per2", periodos.at(1)).bind("Num_Per3", periodos.at(2)).exec();
    // The position of the letter is the row of totais: 'E' with period "2024/3" fills
    // totais[1][2].
    static const QString idiomas = QStringLiteral("IEP");
    BalancoZIZOV b;
    while (q.next()) {
        // vazio is still true only on the first row, so this test must come before it is set to
        // false.
        if (b.vazio)
            b.Dat_UltAtz = q.value(3).asDateTime();
        b.vazio = false;
        const qsizetype idioma = idiomas.indexOf(q.value(0).asString().trimmed());
        const qsizetype periodo = periodos.indexOf(q.value(1).asString().trimmed());
        if (idioma >= 0 && periodo >= 0)
            b.totais[idioma][periodo] = q.value(2).asMoney();
    }
    return b;
}

}  // namespace listas
