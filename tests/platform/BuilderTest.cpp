#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/server/LocalCluster.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

using testsupport::DatabaseTest;

namespace {
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

TEST(DatabaseBuilder, AppliesAreasInSuiteOrderThenFileNamesThenDemo)
{
    QTemporaryDir root;
    write(root.filePath("registers/010_b.sql"), "");
    write(root.filePath("core/020_b.sql"), "");
    write(root.filePath("core/010_a.sql"), "");
    write(root.filePath("core/demo/010_demo.sql"), "");
    write(root.filePath("core/notes.txt"), "");
    const server::DatabaseBuilder builder(root.path());
    QStringList names;
    for (const QString& f : builder.scripts(true))
        names << QDir(root.path()).relativeFilePath(f);
    EXPECT_EQ(names, (QStringList{"core/010_a.sql", "core/020_b.sql", "registers/010_b.sql", "core/demo/010_demo.sql"}));
    EXPECT_EQ(builder.scripts(false).size(), 3);
}

class BuilderOnServer : public DatabaseTest {};

TEST_F(BuilderOnServer, AFailingScriptIsNamedAndLeavesNothingOfItself)
{
    QTemporaryDir root;
    write(root.filePath("core/010_ok.sql"), "CREATE TABLE dbo.TbUm (A integer);");
    write(root.filePath("core/020_bad.sql"), "CREATE TABLE dbo.TbDois (A integer); SELECT * FROM TbNaoExiste;");
    try {
        server::DatabaseBuilder(root.path()).apply(*adminConnection, false);
        FAIL() << "no error";
    } catch (const server::ServerError& e) {
        EXPECT_TRUE(e.message().startsWith("core/020_bad.sql: ")) << e.message().toStdString();
    }
    db::Query q(*adminConnection, "SELECT to_regclass('dbo.tbum') IS NOT NULL, to_regclass('dbo.tbdois') IS NOT NULL");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_TRUE(q.value(0).variant().toBool());
    EXPECT_FALSE(q.value(1).variant().toBool());
}
