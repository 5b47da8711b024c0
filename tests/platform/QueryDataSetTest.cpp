#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

using testsupport::DatabaseTest;

namespace {

int openCursors(db::Connection& c)
{
    db::Query q(c, "SELECT count(*) FROM pg_cursors WHERE name LIKE 'radeze_qds_%'");
    q.exec();
    q.first();
    return q.value(0).asInt();
}

}  // namespace

class QueryDataSetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY, Nom text, Vlr numeric(9,2), Dat date)");
        sql("INSERT INTO TbProva SELECT g, 'N' || g, g * 0.25, DATE '2004-01-01' + g FROM generate_series(1, 1000) g");
    }
};

// Parameters by name, repeated and in any case, beside text that only looks like one; the first page is read on
// open and the rest as the cursor or a grid reaches it; the server cursor goes once the last row is read.
TEST_F(QueryDataSetTest, ReadsInPagesWithNamedParameters)
{
    db::QueryDataSet q(*adminConnection,
                       "SELECT Cod, Nom, Vlr, Dat, ':Falso' AS \"Texto:Nao\" /* :nada */ FROM TbProva -- :outro\n"
                       "WHERE Cod >= :Min AND (Cod::text <> :min::text OR Nom = :NOM) ORDER BY Cod");
    q.bind("Min", 3).bind("nom", "N3");
    q.open();
    EXPECT_EQ(q.fieldCount(), 5);
    EXPECT_EQ(q.field(2).kind, db::FieldKind::Numeric);
    EXPECT_EQ(q.field(3).kind, db::FieldKind::Date);
    EXPECT_EQ(q.text(0), "3");
    EXPECT_EQ(q.text(2), "0.75");
    EXPECT_EQ(q.text(3), "04/01/2004");
    EXPECT_EQ(q.text(4), ":Falso");
    EXPECT_EQ(openCursors(*adminConnection), 1);

    for (int i = 0; i < db::QueryDataSet::kPage + 5; ++i)
        q.next();
    EXPECT_EQ(q.value(0).toInt(), 3 + db::QueryDataSet::kPage + 5);
    const QVariant mark = q.bookmark();
    const QList<db::DataRow> before = q.readRowsBefore(mark, 3);
    ASSERT_EQ(before.size(), 3);
    EXPECT_EQ(before.last().values.at(0).toInt(), q.value(0).toInt() - 1);
    const QList<db::DataRow> after = q.readRows(mark, 500);
    ASSERT_EQ(after.size(), 500);
    EXPECT_EQ(after.last().values.at(0).toInt(), q.value(0).toInt() + 500);
    EXPECT_EQ(openCursors(*adminConnection), 1);

    EXPECT_EQ(q.recordCount(), 998);
    EXPECT_EQ(openCursors(*adminConnection), 0);
    q.last();
    EXPECT_EQ(q.text(1), "N1000");
    EXPECT_TRUE(q.eof());
    ASSERT_TRUE(q.gotoBookmark(mark));
    EXPECT_EQ(q.value(0).toInt(), 3 + db::QueryDataSet::kPage + 5);
    EXPECT_FALSE(q.gotoBookmark(5000));

    // Parameters stay bound across reopenings; a closed data set leaves no cursor behind; an empty result.
    q.bind("MIN", 998);
    q.reopen();
    EXPECT_EQ(q.text(0), "999");
    q.close();
    q.bind("Min", 2000);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldCount(), 5);
    EXPECT_EQ(openCursors(*adminConnection), 0);

    q.setSql("SELECT * FROM TbProva ORDER BY Cod");
    q.open();
    q.close();
    EXPECT_EQ(openCursors(*adminConnection), 0);
    q.open();
    EXPECT_EQ(openCursors(*adminConnection), 1);
}

// A data set opened inside a transaction that is rolled back reads on from where it was.
TEST_F(QueryDataSetTest, ReadsOnAfterTheTransactionThatOpenedItRollsBack)
{
    db::QueryDataSet q(*adminConnection, "SELECT Cod FROM TbProva ORDER BY Cod");
    {
        db::Transaction t(*adminConnection);
        q.open();
    }
    db::DataSetModel m(q, {{"Cod", "Código"}});
    while (m.canFetchMore())
        m.fetchMore();
    ASSERT_EQ(m.rowCount(), 1000);
    EXPECT_EQ(m.data(m.index(999, 0)).toString(), "1000");
    EXPECT_EQ(m.data(m.index(64, 0)).toString(), "65");

    db::QueryDataSet bad(*adminConnection, "SELECT Cod FROM TbNaoExiste");
    EXPECT_THROW(bad.open(), db::DbError);
    EXPECT_FALSE(bad.isOpen());
}

// A column title's "~" is the break between its lines.
TEST_F(QueryDataSetTest, ATitlesTildeBreaksItsLine)
{
    db::QueryDataSet q(*adminConnection, "SELECT Cod FROM TbProva ORDER BY Cod");
    db::DataSetModel m(q, {{"Cod", "Código do~aluno"}});
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Código do\naluno");
}

// A number column shows its digits with the program's separators, the thousands grouped, unless the screen gives
// it a form; the field's value stays the EditRole.
TEST_F(QueryDataSetTest, NumbersShowWithTheProgramsSeparators)
{
    db::QueryDataSet q(*adminConnection, "SELECT Vlr * 4081 AS Vlr, Vlr::float8 AS Real, Cod::numeric AS Inteiro, "
                                         "Cod * 1000.5 AS Grande FROM TbProva WHERE Cod IN (1, 2) ORDER BY Cod");
    q.open();
    db::DataSetModel m(q, {{"Vlr", "Valor"}, {"Real", "Real"}, {"Inteiro", "Inteiro"}, {"Grande", "Grande"}});
    const auto linha = [&m](int r) {
        QStringList celulas;
        for (int c = 0; c < m.columnCount(); ++c)
            celulas << m.index(r, c).data().toString();
        return celulas.join('|');
    };
    EXPECT_EQ(linha(0), "1.020,25|0,25|1|1.000,50");
    EXPECT_EQ(linha(1), "2.040,50|0,50|2|2.001,00");
    EXPECT_EQ(m.index(0, 0).data(Qt::EditRole).toString(), "1020.25");
}

// Read by key: each page is the rows after the last one read, so every row comes once and in order across pages
// whose last row has nulls in any key term; no server cursor is held, and rows far down are read when reached.
TEST_F(QueryDataSetTest, ReadsByKeyEveryRowOnceInOrderAcrossNulls)
{
    sql("CREATE TABLE dbo.TbChave (A integer, B text, C integer NOT NULL PRIMARY KEY)");
    sql("INSERT INTO TbChave SELECT CASE WHEN g % 7 = 0 THEN NULL ELSE g % 5 END, "
        "CASE WHEN g % 3 = 0 THEN NULL ELSE 'x' || (g % 4) END, g FROM generate_series(1, 1000) g");
    const QString filtro = "SELECT C, A, B FROM TbChave WHERE C >= :Min AND C <> :min + 1";
    const auto esperado = [&] {
        db::Query q(*adminConnection, "SELECT C FROM TbChave WHERE C >= 3 AND C <> 4 ORDER BY A, B, C");
        q.exec();
        QList<int> c;
        while (q.next())
            c << q.value(0).asInt();
        return c;
    };
    db::QueryDataSet q(*adminConnection, filtro + " ORDER BY C DESC");
    q.setKey({{"A", true}, {"b", true}, {"C"}});
    q.bind("Min", 3);
    q.open();
    EXPECT_EQ(openCursors(*adminConnection), 0);
    QList<int> lidos{q.value(0).toInt()};
    for (q.next(); !q.eof(); q.next())
        lidos << q.value(0).toInt();
    EXPECT_EQ(lidos, esperado());
    EXPECT_EQ(q.recordCount(), 997);

    // Opened again: a row far down deleted and one added after the opening are seen as the grid reaches them.
    q.reopen();
    sql("DELETE FROM TbChave WHERE C = 999");
    sql("INSERT INTO TbChave VALUES (NULL, NULL, 5000)");
    db::DataSetModel m(q, {{"C", "C"}});
    while (m.canFetchMore())
        m.fetchMore();
    QList<int> grade;
    for (int r = 0; r < m.rowCount(); ++r)
        grade << m.data(m.index(r, 0)).toInt();
    EXPECT_EQ(grade, esperado());
    EXPECT_EQ(grade.last(), 5000);

    db::QueryDataSet semColuna(*adminConnection, "SELECT C FROM TbChave");
    semColuna.setKey({{"D"}});
    EXPECT_THROW(semColuna.open(), db::DbError);
    EXPECT_FALSE(semColuna.isOpen());
}
