#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/PrintQString.h"

#include <QCoreApplication>
#include <QDate>
#include <QSignalSpy>

using testsupport::DatabaseTest;

namespace {

// The values of one column walked with next() from the first record, or with prior() from the last.
QStringList walk(db::TableDataSet& t, int field, bool backwards = false)
{
    QStringList out;
    backwards ? t.last() : t.first();
    while (!t.isEmpty()) {
        out << t.text(field);
        backwards ? t.prior() : t.next();
        if (backwards ? t.bof() : t.eof())
            break;
    }
    return out;
}

QStringList column(db::Connection& c, const QString& sql)
{
    db::Query q(c, sql);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.value(0).asString();
    return out;
}

}  // namespace

class TableDataSetTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // More rows than one window, a two-column key, and a nullable, repeating column to order by.
        sql("CREATE TABLE dbo.TbProva (Cod_A integer NOT NULL, Cod_B varchar(5) NOT NULL, Grp integer, "
            "Nom char(10), Vlr numeric(9,4), Dat date, CONSTRAINT PkTbProva PRIMARY KEY (Cod_A, Cod_B))");
        sql("INSERT INTO TbProva SELECT g / 2, CASE WHEN g % 2 = 0 THEN 'X' ELSE 'Y' END, "
            "CASE WHEN g % 7 = 0 THEN NULL ELSE g % 5 END, 'N' || g, g * 1.5, DATE '2004-02-01' + g "
            "FROM generate_series(0, 99) g");
    }
};

TEST_F(TableDataSetTest, WalksTheWholeTableInKeyOrderAcrossWindows)
{
    db::TableDataSet t(*adminConnection, "TbProva");
    t.open();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.keyFields(), (QStringList{"cod_a", "cod_b"}));
    const QStringList expected = column(*adminConnection, "SELECT rtrim(Nom) FROM TbProva ORDER BY Cod_A, Cod_B");
    EXPECT_EQ(walk(t, 3), expected);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(walk(t, 3, true), reversed);

    // Navigation bounds: next at the end and prior at the start stay on the record and raise the flag.
    t.last();
    EXPECT_TRUE(t.eof());
    t.next();
    EXPECT_EQ(t.text(3), "N99");
    t.first();
    t.prior();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.text(3), "N0");
    t.next();
    EXPECT_FALSE(t.bof());
    EXPECT_EQ(t.text(3), "N1");
}

TEST_F(TableDataSetTest, IndexFieldsWithNullsAndRepeatsStillVisitEveryRowOnce)
{
    db::TableDataSet t(*adminConnection, "TbProva");
    t.setIndexFieldNames("Grp");
    t.open();
    const QStringList expected = column(*adminConnection, "SELECT rtrim(Nom) FROM TbProva ORDER BY Grp NULLS FIRST, Cod_A, Cod_B");
    EXPECT_EQ(walk(t, 3), expected);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(walk(t, 3, true), reversed);

    // Switching the order on an open table keeps the current record.
    t.first();
    t.next();
    const QString current = t.text(3);
    t.setIndexFieldNames("");
    EXPECT_EQ(t.text(3), current);
    EXPECT_THROW(t.setIndexFieldNames("Missing"), db::DbError);
}

TEST_F(TableDataSetTest, ExactAndNearestKeySearch)
{
    db::TableDataSet t(*adminConnection, "TbProva");
    t.open();

    EXPECT_TRUE(t.findKey({20, "Y"}));
    EXPECT_EQ(t.text(3), "N41");
    t.next();
    EXPECT_EQ(t.text(3), "N42");
    t.prior();
    t.prior();
    EXPECT_EQ(t.text(3), "N40");

    // A miss leaves the cursor where it was; a prefix compares only the fields given; a null matches null.
    EXPECT_FALSE(t.findKey({20, "Z"}));
    EXPECT_EQ(t.text(3), "N40");
    EXPECT_TRUE(t.findKey({30}));
    EXPECT_EQ(t.text(3), "N60");
    EXPECT_FALSE(t.findKey({30, QVariant()}));
    EXPECT_THROW(t.findKey({1, "X", 3}), db::DbError);

    // Nearest: at or after the key; a null ends the key; beyond the last record the end is reached there.
    t.findNearest({20, "XA"});
    EXPECT_EQ(t.text(3), "N41");
    EXPECT_FALSE(t.eof());
    t.findNearest({25, QVariant()});
    EXPECT_EQ(t.text(3), "N50");
    t.findNearest({99, "A"});
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.text(3), "N99");

    // Typed text of a number is taken by the server; text that is no number is refused with its message.
    EXPECT_TRUE(t.findKey({"7", "X"}));
    EXPECT_EQ(t.text(3), "N14");
    EXPECT_THROW(t.findKey({"A"}), db::DbError);

    db::TableDataSet byGroup(*adminConnection, "TbProva");
    byGroup.setIndexFieldNames("Grp;Cod_A");
    byGroup.open();
    EXPECT_TRUE(byGroup.findKey({QVariant()}));
    EXPECT_TRUE(byGroup.value(2).isNull());
    EXPECT_EQ(byGroup.text(3), "N0");
    byGroup.findNearest({3, 40});
    EXPECT_EQ(byGroup.text(3), "N83");
}

TEST_F(TableDataSetTest, EditInsertPostCancelAndDelete)
{
    db::TableDataSet t(*adminConnection, "TbProva");
    QSignalSpy rows(&t, &db::DataSet::rowsChanged);
    t.open();

    // Cancel throws the typed values away; nothing is written.
    ASSERT_TRUE(t.findKey({10, "X"}));
    t.edit();
    t.setText(3, "TROCADO");
    EXPECT_EQ(t.text(3), "TROCADO");
    t.cancel();
    EXPECT_EQ(t.text(3), "N20");
    EXPECT_EQ(column(*adminConnection, "SELECT Nom FROM TbProva WHERE Cod_A = 10 AND Cod_B = 'X'"), QStringList{"N20       "});

    // Post of an edit, the key included; the cursor stays on the record under its new key.
    t.edit();
    t.setText(1, "W");
    t.setText(4, "2.5");
    t.setText(5, "31/12/2004");
    t.post();
    EXPECT_EQ(t.state(), db::DataSet::State::Browse);
    EXPECT_EQ(t.text(1), "W");
    EXPECT_EQ(t.text(4), "2.5");
    EXPECT_EQ(t.value(5).toDate(), QDate(2004, 12, 31));
    t.next();
    EXPECT_EQ(t.text(3), "N21");

    // Insert: only the fields set are written; a failing post keeps the insert open for a cancel.
    t.insert();
    t.setValue(0, 500);
    t.setText(1, "A");
    t.post();
    EXPECT_EQ(t.value(0).toInt(), 500);
    EXPECT_TRUE(t.value(3).isNull());
    t.insert();
    t.setValue(0, 500);
    t.setText(1, "A");
    try {
        t.post();
        FAIL() << "duplicate key accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "23505");
    }
    EXPECT_EQ(t.state(), db::DataSet::State::Insert);
    t.cancel();
    EXPECT_EQ(t.value(0).toInt(), 500);
    EXPECT_THROW(t.setText(5, "31/02/2004"), db::DbError);

    // Delete goes to the next record, or to the previous one after the last; the last delete empties.
    ASSERT_TRUE(t.findKey({10, "Y"}));
    t.remove();
    EXPECT_EQ(t.text(3), "N22");
    t.last();
    t.remove();
    EXPECT_EQ(t.text(3), "N99");
    EXPECT_GE(rows.count(), 4);
    sql("DELETE FROM TbProva WHERE Cod_A <> 49 OR Cod_B <> 'Y'");
    t.refresh();
    t.remove();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.bof() && t.eof());
    t.insert();
    t.setValue(0, 1);
    t.setText(1, "B");
    t.post();
    EXPECT_FALSE(t.isEmpty());
}

TEST_F(TableDataSetTest, TwoDataSetsOnOneTableKeepTheirOwnCursor)
{
    db::TableDataSet a(*adminConnection, "TbProva");
    db::TableDataSet b(*adminConnection, "TbProva");
    a.open();
    b.open();
    ASSERT_TRUE(a.findKey({40}));
    b.last();
    b.prior();
    a.next();
    EXPECT_EQ(a.text(3), "N81");
    EXPECT_EQ(b.text(3), "N98");
    a.edit();
    a.setText(3, "A81");
    EXPECT_EQ(b.state(), db::DataSet::State::Browse);
    b.next();
    EXPECT_EQ(b.text(3), "N99");
    a.post();
    ASSERT_TRUE(b.findKey({40, "Y"}));
    EXPECT_EQ(b.text(3), "A81");
}

TEST_F(TableDataSetTest, FieldTextsAndTablesWithoutPrimaryKey)
{
    sql("CREATE TABLE dbo.TbSemChave (Sgl char(3), Qtd integer)");
    sql("INSERT INTO TbSemChave VALUES ('B', 2), ('A', 1), ('B', 3)");
    db::TableDataSet t(*adminConnection, "dbo.TbSemChave");
    t.setIndexFieldNames("Sgl");
    t.open();
    EXPECT_EQ(walk(t, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(t.fieldIndex("QTD"), 1);
    ASSERT_TRUE(t.findKey({"B"}));
    EXPECT_EQ(t.text("Sgl"), "B");
    t.edit();
    t.setValue(1, 20);
    t.post();
    EXPECT_EQ(column(*adminConnection, "SELECT Qtd FROM TbSemChave ORDER BY Qtd"), (QStringList{"1", "3", "20"}));

    db::TableDataSet p(*adminConnection, "TbProva");
    p.open();
    ASSERT_TRUE(p.findKey({3, "Y"}));
    EXPECT_EQ(p.text(3), "N7");
    EXPECT_EQ(p.text(4), "10.5");
    EXPECT_EQ(p.text(5), "08/02/2004");
    EXPECT_EQ(p.field(4).kind, db::FieldKind::Numeric);
    EXPECT_TRUE(p.field(0).notNull);

    db::TableDataSet missing(*adminConnection, "TbNaoExiste");
    EXPECT_THROW(missing.open(), db::DbError);
}

// Orders with nullable fields, first or later, give the server's order with nulls first both ways, and every
// row's neighbours read from its bookmark (before, after, around) are the rows beside it; an exact search of a row's index values finds
// the first row holding them.
TEST_F(TableDataSetTest, NullableOrdersReadTheSameRowsFromAnyPoint)
{
    sql("UPDATE TbProva SET Dat = NULL WHERE Cod_A % 3 = 0");
    sql("UPDATE TbProva SET Vlr = NULL WHERE Cod_A % 4 = 1");
    for (const QString index : {"Grp", "Dat;Grp", "Grp;Dat", "Vlr", "Grp;Cod_B;Vlr"}) {
        const QStringList fields = index.split(';');
        SCOPED_TRACE(index.toStdString());
        QStringList terms;
        for (const QString& f : fields)
            terms << f + " NULLS FIRST";
        const QStringList expected = column(*adminConnection, QStringLiteral("SELECT rtrim(Nom) FROM TbProva ORDER BY %1, Cod_A, Cod_B").arg(terms.join(", ")));
        db::TableDataSet t(*adminConnection, "TbProva");
        t.setIndexFieldNames(index);
        t.open();
        EXPECT_EQ(walk(t, 3), expected);
        QStringList reversed = expected;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(walk(t, 3, true), reversed);

        QList<QVariant> marks;
        QList<QVariantList> keys;
        for (t.first(); marks.size() < expected.size(); t.next()) {
            marks << t.bookmark();
            QVariantList key;
            for (const QString& f : fields)
                key << t.value(f);
            keys << key;
        }
        auto names = [](const QList<db::DataRow>& rows) {
            QStringList out;
            for (const db::DataRow& r : rows)
                out << r.values.at(3).toString().trimmed();
            return out;
        };
        for (int i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(names(t.readRowsBefore(marks.at(i), 4)), expected.mid(std::max(0, i - 4), std::min(i, 4)));
            EXPECT_EQ(names(t.readRows(marks.at(i), 4)), expected.mid(i + 1, 4));
            int before = -1;
            EXPECT_EQ(names(t.readRowsAround(marks.at(i), 3, 4, &before)), expected.mid(std::max(0, i - 3), std::min(i, 3) + 4));
            EXPECT_EQ(before, std::min(i, 3));
            ASSERT_TRUE(t.findKey(keys.at(i)));
            EXPECT_EQ(t.text(3), expected.at(static_cast<int>(keys.indexOf(keys.at(i)))));
        }
    }
}

// Key searches, moves and the grid on a large table ordered by a nullable field are served by its index: the
// server reads a few windows of rows (each part of a read up to a window), never the table up to the record.
TEST_F(TableDataSetTest, LargeTableIsReadByIndexNotUpToTheRecord)
{
    sql("CREATE TABLE dbo.TbGrande (Cod integer PRIMARY KEY, Grp integer, Nom text)");
    sql("INSERT INTO TbGrande SELECT g, CASE WHEN g % 11 = 0 THEN NULL ELSE g / 50 END, 'N' || g FROM generate_series(1, 30000) g");
    sql("CREATE INDEX IxTbGrandeGrp ON TbGrande (Grp, Cod)");
    sql("ANALYZE TbGrande");
    // The counters of this session's work not yet reported (the set-up's included), before and after.
    auto reads = [this] {
        db::Query q(*adminConnection, "SELECT COALESCE(seq_scan, 0), COALESCE(idx_tup_fetch, 0) "
                                      "FROM pg_stat_xact_user_tables WHERE relname = 'tbgrande'");
        q.exec();
        q.first();
        return std::pair{q.value(0).asInt(), q.value(1).asInt()};
    };
    const auto [scansBefore, fetchedBefore] = reads();
    db::TableDataSet t(*adminConnection, "TbGrande");
    t.setIndexFieldNames("Grp");
    t.open();
    EXPECT_TRUE(t.value(1).isNull());
    db::DataSetModel m(t, {{"Cod", "Código"}, {"Nom", "Nome"}});
    ASSERT_TRUE(t.findKey({599}));
    EXPECT_EQ(t.value(0).toInt(), 29950);
    const int row = m.currentRow();
    EXPECT_EQ(m.data(m.index(row, 0)).toString(), "29950");
    m.fetchBefore();
    EXPECT_EQ(m.data(m.index(row + db::DataSetModel::kFirstPage, 0)).toString(), "29950");
    t.findNearest({300});
    EXPECT_EQ(t.value(0).toInt(), 15000);
    for (int i = 0; i < 70; ++i)
        t.prior();
    EXPECT_EQ(m.data(m.index(m.currentRow(), 0)).toString(), t.text(0));
    t.last();
    for (int i = 0; i < 70; ++i)
        t.prior();
    t.first();
    for (int i = 0; i < 70; ++i)
        t.next();
    EXPECT_TRUE(t.value(1).isNull());
    EXPECT_EQ(m.data(m.index(m.currentRow(), 0)).toString(), t.text(0));
    const auto [scans, fetched] = reads();
    EXPECT_EQ(scans, scansBefore);
    EXPECT_LT(fetched - fetchedBefore, 4000);
}

TEST_F(TableDataSetTest, GridModelKeepsAWindowAroundTheCursor)
{
    sql("INSERT INTO TbProva SELECT 1000 + g, 'X', NULL, CASE WHEN g % 2 = 0 THEN 'S' ELSE 'N' END, 0, NULL "
        "FROM generate_series(1, 300) g");
    db::TableDataSet t(*adminConnection, "TbProva");
    t.open();
    db::DataSetModel m(t, {{"Cod_A", "Código", Qt::AlignCenter},
                           {"Nom", "Ativo", Qt::AlignCenter, true},
                           {"Vlr", "Valor", Qt::AlignRight, false, [](const QVariant& v) { return "R$ " + v.toString(); }}});
    EXPECT_EQ(m.rowCount(), db::DataSetModel::kFirstPage);
    EXPECT_FALSE(m.canFetchBefore());
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(m.data(m.index(1, 0)).toString(), "0");
    EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), "R$ 1.5000");

    // The cursor far down: the model reads a window around it, not the rows up to it; reading did not move
    // the cursor.
    ASSERT_TRUE(t.findKey({1200, "X"}));
    const int row = m.currentRow();
    EXPECT_EQ(row, db::DataSetModel::kRowsBefore);
    EXPECT_EQ(m.rowCount(), db::DataSetModel::kRowsBefore + db::DataSetModel::kFirstPage);
    EXPECT_EQ(m.data(m.index(row, 0)).toString(), "1200");
    EXPECT_EQ(m.data(m.index(row, 1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_TRUE(m.data(m.index(row, 1)).isNull());
    EXPECT_EQ(t.value(0).toInt(), 1200);

    // Showing one of the window's first rows reads the rows before it; scrolling down reads on. Together they
    // give the whole table in order.
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    m.data(m.index(0, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(m.data(m.index(row + db::DataSetModel::kFirstPage, 0)).toString(), "1200");
    while (m.canFetchBefore())
        m.fetchBefore();
    while (m.canFetchMore())
        m.fetchMore();
    QStringList shown;
    for (int r = 0; r < m.rowCount(); ++r)
        shown << m.data(m.index(r, 0)).toString();
    EXPECT_EQ(shown, column(*adminConnection, "SELECT Cod_A FROM TbProva ORDER BY Cod_A, Cod_B"));
    EXPECT_EQ(m.currentRow(), shown.indexOf("1200"));

    // A row of the grid puts the cursor on it; a post reloads the grid around the record.
    ASSERT_TRUE(m.moveTo(7));
    EXPECT_EQ(t.text(3), "N7");
    ASSERT_TRUE(t.findKey({1250}));
    t.edit();
    t.setText(3, "MUDOU");
    t.post();
    EXPECT_EQ(m.rowCount(), db::DataSetModel::kRowsBefore + 51);
    EXPECT_EQ(m.data(m.index(m.currentRow(), 0)).toString(), "1250");
}
