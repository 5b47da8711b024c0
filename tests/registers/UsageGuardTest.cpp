/*
 * Checks that the server itself keeps rows in use from being deleted, whichever program sends the
 * delete. TbVinculos lists which table refers to which and through which columns; the first test
 * checks that list against the database catalogue, and the next one tries it on real rows. For
 * each row the answer of the lookup function and the outcome of the delete must agree. The last
 * tests cover a use that is not committed yet and the single parameter row of a branch.
 */
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"

// The delete guard of the registers on the server: TbVinculos, FnTabelasQueUsam and the trigger on every
// register's table.
class UsageGuardTest : public RegistersTest {
protected:
    // The server's refusal of a delete, or "" when it deleted.
    QString exclui(const QString& sql)
    {
        // Gives the SQLSTATE and not the message, so the tests do not depend on its wording. The
        // administrator runs the delete, so a refusal cannot come from missing rights.
        try {
            adminConnection->execute(sql);
            return {};
        } catch (const db::DbError& e) {
            return e.sqlState();
        }
    }
    // The record is a JSON object with the key columns in lower case. The tables that use it come
    // back joined by commas, and an empty text means that the row is free.
    QString usos(const QString& tabela, const QString& registro)
    {
        return erros::TabelasQueUsam(*adminConnection, tabela, registro).join(',');
    }
};

// The catalogue queries collect offenders: with none, string_agg gives null and coalesce turns it
// into 'ok'; otherwise the failure shows the names.
TEST_F(UsageGuardTest, EveryRelationNamesRealColumnsAScreenAndAGuardedTable)
{
    // Each listed column exists in its table (a misspelt relation would guard nothing) ...
    EXPECT_EQ(um("SELECT coalesce(string_agg(v.Tab_Mae || '.' || c.col, ', '), 'ok') "
                 "FROM TbVinculos v, LATERAL unnest(string_to_array(v.Col_Mae, ',')) AS c(col) "
                 "WHERE NOT EXISTS (SELECT 1 FROM information_schema.columns i WHERE i.table_schema = 'dbo' "
                 "AND i.table_name = lower(v.Tab_Mae) AND i.column_name = lower(trim(c.col)))"),
              "ok");
    // The same check for the columns of the table that refers.
    EXPECT_EQ(um("SELECT coalesce(string_agg(v.Tab_Fil || '.' || c.col, ', '), 'ok') "
                 "FROM TbVinculos v, LATERAL unnest(string_to_array(v.Col_Fil, ',')) AS c(col) "
                 "WHERE NOT EXISTS (SELECT 1 FROM information_schema.columns i WHERE i.table_schema = 'dbo' "
                 "AND i.table_name = lower(v.Tab_Fil) AND i.column_name = lower(trim(c.col)))"),
              "ok");
    // A key of two columns needs two on the other side: Cod_Cur,Num_Niv against a single column
    // would be reported here.
    EXPECT_EQ(um("SELECT coalesce(string_agg(Tab_Mae || '/' || Tab_Fil, ', '), 'ok') FROM TbVinculos "
                 "WHERE array_length(string_to_array(Col_Mae, ','), 1) <> array_length(string_to_array(Col_Fil, ','), 1)"),
              "ok");
    // ... every register's table carries the guard ...
    EXPECT_EQ(um("SELECT coalesce(string_agg(DISTINCT v.Tab_Mae, ', '), 'ok') FROM TbVinculos v WHERE NOT EXISTS "
                 "(SELECT 1 FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                 "WHERE c.relname = lower(v.Tab_Mae) AND t.tgname = 'trgexclusaoemuso')"),
              "ok");
    // ... and every table that refers to one is named to the user by a screen.
    db::Query q(*adminConnection, "SELECT DISTINCT Tab_Fil FROM TbVinculos ORDER BY 1");
    q.exec();
    // An empty table name gives the general text used when no screen is known, so a table that
    // gets the same text has no screen of its own.
    QStringList semTela;
    while (q.next())
        if (erros::TelaDaTabela(q.value(0).asString()) == erros::TelaDaTabela({}))
            semTela << q.value(0).asString();
    EXPECT_TRUE(semTela.isEmpty()) << semTela.join(", ").toStdString();
    // Users read the relations; only the administrator changes them.
    EXPECT_EQ(um("SELECT has_table_privilege('Usuarios', 'dbo.tbvinculos', 'SELECT')::text || "
                 "has_table_privilege('Usuarios', 'dbo.tbvinculos', 'INSERT')::text"),
              "truefalse");
}

TEST_F(UsageGuardTest, TheServerRefusesToDeleteARowInUseAndDeletesAFreeOne)
{
    sql("INSERT INTO TbSalas (Num_Sal) VALUES (10), (11)");
    sql("INSERT INTO TbUnidades (Sgl_Uni, UF) VALUES ('AB', 'SP')");
    sql("INSERT INTO TbProfUni (Cod_Pro, Sgl_Uni) VALUES (1, 'AB')");
    sql("INSERT INTO TbUnidades (Sgl_Uni, UF) VALUES ('LIV', 'RJ')");
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
        "(1, 'I', 'ABC', 'ABC', 'A', 'R'), (2, 'I', 'DEF', 'DEF', 'A', 'R'), (3, 'I', 'GHI', 'GHI', 'A', 'R')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
        "(1, 1, 1, 'L', 'A', 'ABC1'), (1, 2, 2, 'L', 'A', 'ABC2'), (2, 1, 3, 'L', 'A', 'DEF1')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Flg_DiaAul) VALUES ('2026/1', 1, 2, 1, 10, '2')");
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/1', '2026-01-05', '2026-01-30'), "
        "('2026/2', '2026-02-02', '2026-06-30'), ('2026/3', '2026-08-03', '2026-12-04')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV) VALUES ('LIV', '2026/3', '9999/9')");
    // The record to look up, the tables expected to use it and the delete of that same row. An
    // empty usos also means that the delete must succeed.
    const struct {
        const char* tabela;
        const char* registro;
        const char* usos;
        const char* exclusao;
    } casos[] = {
        {"TbSalas", R"({"num_sal": 10})", "TbTurmas", "DELETE FROM TbSalas WHERE Num_Sal = 10"},
        {"TbSalas", R"({"num_sal": 11})", "", "DELETE FROM TbSalas WHERE Num_Sal = 11"},
        {"TbUF", R"({"cod_uf": "SP"})", "TbUnidades", "DELETE FROM TbUF WHERE Cod_UF = 'SP'"},
        // A code padded by its char column still matches.
        {"TbUnidades", R"({"sgl_uni": "AB "})", "TbProfUni", "DELETE FROM TbUnidades WHERE Sgl_Uni = 'AB'"},
        {"TbUnidades", R"({"sgl_uni": "LIV"})", "TbParametros", "DELETE FROM TbUnidades WHERE Sgl_Uni = 'LIV'"},
        // Both parts of a level's key must match: course 2 level 1 is free though a class uses course 1 level 2.
        {"TbNiveis", R"({"cod_cur": 1, "num_niv": 2})", "TbTurmas", "DELETE FROM TbNiveis WHERE Cod_Cur = 1 AND Num_Niv = 2"},
        {"TbNiveis", R"({"cod_cur": 2, "num_niv": 1})", "", "DELETE FROM TbNiveis WHERE Cod_Cur = 2 AND Num_Niv = 1"},
        {"TbCursos", R"({"cod_cur": 1})", "TbNiveis,TbTurmas", "DELETE FROM TbCursos WHERE Cod_Cur = 1"},
        {"TbCursos", R"({"cod_cur": 3})", "", "DELETE FROM TbCursos WHERE Cod_Cur = 3"},
        {"TbPeriodos", R"({"num_per": "2026/1"})", "TbTurmas", "DELETE FROM TbPeriodos WHERE Num_Per = '2026/1'"},
        {"TbPeriodos", R"({"num_per": "2026/3"})", "TbParametros", "DELETE FROM TbPeriodos WHERE Num_Per = '2026/3'"},
        {"TbPeriodos", R"({"num_per": "2026/2"})", "", "DELETE FROM TbPeriodos WHERE Num_Per = '2026/2'"},
        // A key with a null part refers to nothing.
        {"TbNiveis", R"({"cod_cur": 1})", "", "SELECT 1"},
    };
    // The deletes are real, so the order counts: refused rows stay and keep their references for
    // later cases, and only free rows disappear.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exclusao);
        EXPECT_EQ(usos(c.tabela, c.registro), c.usos);
        // The first character of usos is zero when the text is empty. A row in use must fail with
        // 23503, the standard code of a foreign key violation; the SELECT 1 of the last case
        // deletes nothing and so gives "".
        EXPECT_EQ(exclui(c.exclusao), *c.usos ? "23503" : "");
    }
    // Room 11 and period 2026/2 were free and are gone; the refused rows are still there.
    EXPECT_EQ(um("SELECT string_agg(Num_Sal::text, ',') FROM TbSalas"), "10");
    EXPECT_EQ(um("SELECT string_agg(Num_Per, ',' ORDER BY Num_Per) FROM TbPeriodos"), "2026/1,2026/3");
}

// The delete has to fall between the other side's insert and its commit, when the new class is not
// yet visible to the user's connection and only a lock can give it away.
TEST_F(UsageGuardTest, ARowAnotherWorkstationIsStartingToUseIsNotDeleted)
{
    sql("INSERT INTO TbSalas (Num_Sal) VALUES (10)");
    // The user's connection, as a program user deleting the room, while another workstation adds a class in
    // it and has not committed yet.
    db::Connection& usuario = App::instance().DtbRADEZE();
    // Both connections are driven by this one thread, so the commit cannot come while the delete
    // waits. Without the time limit the test would hang.
    usuario.execute("SET lock_timeout = '300ms'");
    adminConnection->begin();
    adminConnection->execute("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Num_Sal, Flg_DiaAul) "
                             "VALUES ('2026/1', 1, 1, 1, 10, '2')");
    QString estado;
    try {
        usuario.execute("DELETE FROM TbSalas WHERE Num_Sal = 10");
    } catch (const db::DbError& e) {
        estado = e.sqlState();
    }
    adminConnection->commit();
    // 55P03 is PostgreSQL's code for a lock not obtained: the delete waited for the open
    // transaction and gave up after 300 ms.
    EXPECT_EQ(estado, "55P03");
    // The join finds the pair only if both the room and its class exist after the commit.
    EXPECT_EQ(um("SELECT count(*) FROM TbSalas s JOIN TbTurmas t ON t.Num_Sal = s.Num_Sal"), "1");
}

TEST_F(UsageGuardTest, TheBranchKeepsOneParameterRow)
{
    sql("INSERT INTO TbParametros (Sgl_Uni) VALUES ('CTR')");
    // 23505 is the standard code of a unique violation. The blank after it closes the code, so the
    // check does not depend on the message that follows.
    EXPECT_TRUE(testsupport::recusa([this] { sql("INSERT INTO TbParametros (Sgl_Uni) VALUES ('CTR')"); })
                    .startsWith("23505 "));
    EXPECT_EQ(um("SELECT count(*) FROM TbParametros"), "1");
}
