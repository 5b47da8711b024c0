#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QSet>

using testsupport::TestDatabase;

namespace {

// What the programs rely on in the catalogue of schema dbo, one line per fact: columns in their order with
// types, defaults and nullability; constraints; indexes; functions with their bodies, security and rights;
// triggers; views; rights on the schema, tables and sequences (a dump leaves an owner-only table with no
// rights list, which means the same); default rights.
const char* const kCatalogue[] = {
    R"(SELECT c.relname || '.' || a.attname || ' #' || row_number() OVER (PARTITION BY c.oid ORDER BY a.attnum)
              || ' ' || format_type(a.atttypid, a.atttypmod) || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END
              || COALESCE(' default ' || pg_get_expr(d.adbin, d.adrelid), '')
       FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
       JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
       LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum
       WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'v', 'p'))",
    R"(SELECT 'constraint ' || conrelid::regclass || ' ' || conname || ' ' || pg_get_constraintdef(oid)
       FROM pg_constraint WHERE connamespace = 'dbo'::regnamespace)",
    R"(SELECT 'index ' || indexdef FROM pg_indexes WHERE schemaname = 'dbo')",
    R"(SELECT 'function ' || p.oid::regprocedure || ' ' || md5(pg_get_functiondef(p.oid)) || ' definer=' || p.prosecdef
              || ' config=' || COALESCE(array_to_string(p.proconfig, ','), '') || ' acl=' || COALESCE(p.proacl, acldefault('f', p.proowner))::text
       FROM pg_proc p WHERE p.pronamespace = 'dbo'::regnamespace)",
    R"(SELECT 'trigger ' || pg_get_triggerdef(oid) FROM pg_trigger
       WHERE NOT tgisinternal AND tgrelid IN (SELECT oid FROM pg_class WHERE relnamespace = 'dbo'::regnamespace))",
    R"(SELECT 'view ' || viewname || ' ' || md5(definition) FROM pg_views WHERE schemaname = 'dbo')",
    R"(SELECT 'rights ' || relname || ' ' || relkind::text || ' '
              || COALESCE(relacl, acldefault(CASE relkind WHEN 'S' THEN 's' ELSE 'r' END::"char", relowner))::text
       FROM pg_class WHERE relnamespace = 'dbo'::regnamespace AND relkind IN ('r', 'v', 'S', 'p'))",
    R"(SELECT 'schema ' || COALESCE(nspacl, acldefault('n', nspowner))::text FROM pg_namespace WHERE nspname = 'dbo')",
    R"(SELECT 'default rights ' || defaclobjtype::text || ' ' || COALESCE(defaclacl::text, '') FROM pg_default_acl)",
};

QStringList catalogue(db::Connection& c)
{
    QStringList lines;
    for (const char* sql : kCatalogue) {
        db::Query q(c, sql);
        q.exec();
        while (q.next())
            lines << q.value(0).asString();
    }
    lines.sort();
    return lines;
}

QString missingFrom(const QStringList& a, const QStringList& b)
{
    QStringList missing;
    const QSet<QString> other(b.begin(), b.end());
    for (const QString& line : a)
        if (!other.contains(line))
            missing << line;
    return missing.join('\n');
}

}  // namespace

TEST(PreviousRelease, ItsDatabaseIsBroughtToWhatAFreshBuildGives)
{
    QFile dump(RADEZE_TEST_FIXTURES "/previous_release_schema.sql");
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    TestDatabase previous(TestDatabase::Contents::Empty);
    {
        db::Connection restore("restore");
        restore.open(previous.admin());
        restore.execute(QString::fromUtf8(dump.readAll()));
    }
    db::Connection updated("updated");
    updated.open(previous.admin());
    const server::DatabaseBuilder builder;
    ASSERT_FALSE(builder.upToDate(updated, false));
    builder.update(updated, false);
    EXPECT_TRUE(builder.upToDate(updated, false));

    TestDatabase fresh;  // the template: a fresh build of the same scripts
    db::Connection built("fresh");
    built.open(fresh.admin());
    const QStringList got = catalogue(updated);
    const QStringList want = catalogue(built);
    EXPECT_EQ(missingFrom(want, got).toStdString(), "") << "missing after the update";
    EXPECT_EQ(missingFrom(got, want).toStdString(), "") << "left over by the update";
    EXPECT_GT(want.size(), 1000);
}

// The guards know the owner by the CREATE privilege on dbo: an update stops while another role holds it, and goes
// through once it is taken back.
TEST(PreviousRelease, AnUpdateStopsWhileAnotherRoleMayCreateInTheSchema)
{
    TestDatabase database;
    db::Connection c("update");
    c.open(database.admin());
    c.execute("UPDATE dbo.TbImpressaoScripts SET Cod_Imp = 'versao anterior'");
    c.execute("GRANT CREATE ON SCHEMA dbo TO \"Usuarios\"");
    const server::DatabaseBuilder builder;
    try {
        builder.update(c, false);
        ADD_FAILURE() << "the update ran with CREATE granted to Usuarios";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.message().contains("Somente o dono do esquema dbo pode criar objetos nele"))
            << e.message().toStdString();
    }
    c.execute("REVOKE CREATE ON SCHEMA dbo FROM \"Usuarios\"");
    builder.update(c, false);
    EXPECT_TRUE(builder.upToDate(c, false));
}
