/*
 * Builds the SQL text and named parameters of a student search without running it. PesquisaAlunos
 * joins constant fragments in a fixed order: columns, WHERE, enrolment test, age limit and
 * sorting, with an extra join for ex-students. kMatricula opens an EXISTS that consultas narrows
 * and that kMatriculados or kAntesDoAnterior closes, so these pieces only work together. Values
 * travel as parameters and never enter the text.
 */
#include "labels/PesquisaAlunos.h"

#include "core/data/Periodos.h"

namespace {

// Flg_Res selects whose name is returned as Responsavel; a blank name or another flag gives NULL.
const QString kColunas =
    "SELECT Alu.Cod_Alu, Alu.Nom_Alu, Alu.End_Res, Alu.Bai_Res, Alu.Cid_Res, Alu.UF_Res, Alu.CEP_Res, Alu.Flg_Res,\n"
    "       NULLIF(BTRIM(CASE Alu.Flg_Res WHEN 'A' THEN Alu.Nom_Alu\n"
    "                                     WHEN 'P' THEN Alu.Nom_Pai\n"
    "                                     WHEN 'M' THEN Alu.Nom_Mae\n"
    "                                     WHEN 'O' THEN Alu.Nom_Res END), '') AS Responsavel\n"
    "FROM   TbAlunos Alu\n";
// Ex-students: each one's latest period before the previous one, found for all students at once.
const QString kUltimoPeriodo =
    "JOIN   (SELECT M.Cod_Alu, max(M.Num_Per) AS Ultimo\n"
    "        FROM   TbMatricula M\n"
    "        WHERE  M.Num_Per < :Anterior\n"
    "        GROUP BY M.Cod_Alu) Ult ON Ult.Cod_Alu = Alu.Cod_Alu\n";
// Always true, so every later condition can begin with AND.
const QString kOnde = "WHERE  TRUE\n";
// The enrolment test that the look-ups narrow.
const QString kMatricula =
    "AND    EXISTS (SELECT 1\n"
    "               FROM   TbMatricula Matr\n";
const QString kCursoDaMatricula = "               JOIN   TbCursos Cur ON Cur.Cod_Cur = Matr.Cod_Cur\n";
const QString kDoAluno = "               WHERE  Matr.Cod_Alu = Alu.Cod_Alu\n";
const QString kIdioma = "               AND    Cur.Cod_Idi = :Cod_Idi\n";
const QString kCurso = "               AND    Matr.Cod_Cur = :Cod_Cur\n";
const QString kNivel = "               AND    Matr.Cod_Cur = :NivCod_Cur AND Matr.Num_Niv = :NivNum_Niv\n";
const QString kTurma =
    "               AND    Matr.Cod_Cur = :TurCod_Cur AND Matr.Num_Niv = :TurNum_Niv AND Matr.Num_Tur = :TurNum_Tur\n";
const QString kMatriculados =
    "               AND    Matr.Sgl_Uni = :Sgl_Uni\n"
    "               AND    Matr.Via_HE = 'N'\n"
    "               AND    Matr.Num_Per = :Num_Per\n"
    "               AND    Matr.Flg_Mat = ANY (CAST(:Situacoes AS varchar[])))\n";
const QString kAntesDoAnterior = "               AND    Matr.Num_Per < :Anterior)\n";
// Ex-students: in neither the previous nor the chosen period, and not transferred out in their latest period
// before the previous one.
const QString kExAlunos =
    "AND    NOT EXISTS (SELECT 1\n"
    "                   FROM   TbMatricula M\n"
    "                   WHERE  M.Cod_Alu = Alu.Cod_Alu\n"
    "                   AND    M.Num_Per IN (:Anterior, :Num_Per))\n"
    "AND    EXISTS (SELECT 1\n"
    "               FROM   TbMatricula M\n"
    "               WHERE  M.Cod_Alu = Alu.Cod_Alu\n"
    "               AND    M.Num_Per = Ult.Ultimo\n"
    "               AND    M.Flg_Mat <> 'TR')\n";
// Completed years on the server's date; a student without a birth date passes.
const QString kIdade =
    "AND    (Alu.Dat_Nas IS NULL OR date_part('year', age(current_date, Alu.Dat_Nas)) <= :IdadeMaxima)\n";
const QString kPorNome = "ORDER BY Alu.Nom_Alu, Alu.Cod_Alu";
const QString kPorCodigo = "ORDER BY Alu.Cod_Alu";

// The look-ups chosen, as conditions on the enrolment test.
void consultas(const CriteriosPesquisa& c, Consulta& q)
{
    // Leaves the EXISTS parenthesis open for the caller's next fragment to close.
    q.sql += kMatricula;
    // Only the language test needs the course table, and its JOIN has to precede the WHERE added
    // next.
    if (c.idioma)
        q.sql += kCursoDaMatricula;
    q.sql += kDoAluno;
    if (c.idioma) {
        q.sql += kIdioma;
        q.parametros.append({"Cod_Idi", *c.idioma});
    }
    if (c.curso) {
        q.sql += kCurso;
        q.parametros.append({"Cod_Cur", *c.curso});
    }
    // The Niv and Tur prefixes keep the parameters apart from Cod_Cur, so course, level and class
    // can be combined in one search.
    if (c.nivel) {
        q.sql += kNivel;
        q.parametros.append({"NivCod_Cur", c.nivel->Cod_Cur});
        q.parametros.append({"NivNum_Niv", c.nivel->Num_Niv});
    }
    if (c.turma) {
        q.sql += kTurma;
        q.parametros.append({"TurCod_Cur", c.turma->Cod_Cur});
        q.parametros.append({"TurNum_Niv", c.turma->Num_Niv});
        q.parametros.append({"TurNum_Tur", c.turma->Num_Tur});
    }
}

}  // namespace

// A search for MP also finds MD; any other situation stands for itself.
QStringList SituacoesDaPesquisa(const QString& situacao)
{
    if (situacao == "MP")
        return {"MP", "MD"};
    return {situacao};
}

// Gives PostgreSQL's array text, such as {MP,MD}. Nothing is quoted, so the values must not
// contain commas or braces.
QString ListaParaArray(const QStringList& valores) { return '{' + valores.join(',') + '}'; }

// Both 1/2020 and 2/2020 give 3/2019, while 3/2020 gives 2/2020. Text without a slash, with a
// non-numeric year or with another term gives an empty string.
QString PeriodoAnterior(const QString& periodo)
{
    const QString p = periodo.trimmed();
    const qsizetype barra = p.indexOf('/');
    if (barra < 0)
        return {};
    bool ok = false;
    const int ano = p.mid(barra + 1).toInt(&ok);
    if (!ok)
        return {};
    const QString termo = p.left(barra);
    if (termo == "1" || termo == "2")
        return "3/" + QString::number(ano - 1);
    if (termo == "3")
        return "2/" + QString::number(ano);
    return {};
}

Consulta PesquisaAlunos(const CriteriosPesquisa& c, OrdemAlunos ordem)
{
    Consulta q;
    q.sql = kColunas;
    if (c.situacao == "EX") {
        q.sql += kUltimoPeriodo + kOnde;
        // Without a look-up the latest period found already says the student studied before the previous one.
        if (c.idioma || c.curso || c.nivel || c.turma) {
            consultas(c, q);
            q.sql += kAntesDoAnterior;
        }
        q.sql += kExAlunos;
        // PeriodoAnterior needs the term/year form, so the period is converted before the call and
        // the result converted back. The one parameter serves every fragment that names :Anterior.
        q.parametros.append({"Anterior", ConvertePeriodo(PeriodoAnterior(ConvertePeriodo(c.periodo, 1)), 0)});
    } else {
        q.sql += kOnde;
        consultas(c, q);
        q.sql += kMatriculados;
        q.parametros.append({"Sgl_Uni", c.Sgl_Uni});
        q.parametros.append({"Situacoes", ListaParaArray(SituacoesDaPesquisa(c.situacao))});
    }
    // Shared by both branches: ex-students must have no enrolment in this period, the others must
    // have one.
    q.parametros.append({"Num_Per", c.periodo});
    if (c.idadeMaxima) {
        q.sql += kIdade;
        q.parametros.append({"IdadeMaxima", *c.idadeMaxima});
    }
    // Sorting by name falls back on the code, which keeps students of the same name in a stable
    // order.
    q.sql += ordem == OrdemAlunos::Nome ? kPorNome : kPorCodigo;
    return q;
}
