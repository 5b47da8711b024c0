/*
 * Checks the helpers that the collection's database work rests on: the statement log, the array
 * literal that carries many records at once, zero padding, and the lookups of cash book and batch
 * number. The log and array tests compare exact text, so a change in spacing or escaping shows up
 * here. All but the padding test need the database of CobrancaTest.
 */
#include "collection/LiteralRegistros.h"
#include "collection/TDMTolbrin.h"
#include "platform/settings/Settings.h"
#include "tests/collection/CobrancaFixture.h"

#include <QFile>
#include <QFileInfo>

// The copy of the last statement is a debug log: absent unless the setting turns it on, then owner-only and
// holding the statement's placeholders, never its values.
TEST_F(CobrancaTest, TheSqlLogIsOffByDefaultAndWhenOnKeepsTheStatementWithoutItsValues)
{
    db::Connection& c = comoGerador();
    const QString arquivo = tolbrin::ArquivoLogSQL(c);
    // A log left by an earlier run would make the first check fail, whatever the setting says.
    QFile::remove(arquivo);
    tolbrin::ExecutaSQL(c, "SELECT count(*) FROM TbAlunos WHERE Nom_Alu = :Nome", {{"Nome", "SEGREDO"}});
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    settings::machineSettings()->setValue("Tolbrin/LogSQL", "true");
    settings::machineSettings()->sync();
    tolbrin::ExecutaSQL(c, "SELECT count(*) FROM TbAlunos WHERE Nom_Alu = :Nome", {{"Nome", "SEGREDO"}});
    // Removed before the first assertion that can leave the test, or a failure would keep the log
    // turned on for later tests.
    settings::machineSettings()->remove("Tolbrin/LogSQL");
    QFile log(arquivo);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    EXPECT_EQ(texto, "SELECT count(*) FROM TbAlunos WHERE Nom_Alu = :Nome\n");
    EXPECT_FALSE(texto.contains("SEGREDO"));
    // Masks out the owner's bits; what remains must be empty, so neither group nor others may read
    // or write.
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(arquivo.contains(gerador()));
}

// Many rows go to the server as one array of records: awkward texts, a null date and amounts of either sign come
// back as they were written.
TEST_F(CobrancaTest, RecordsTravelAsOneArrayWhateverTheirTexts)
{
    // Blanks, commas, brackets, quotes, backslashes and the word NULL all have a meaning in array
    // or record syntax, so each must be escaped to survive as text.
    const QStringList textos{"", " a ", "x,y", "(p)", "{c}", "a\"b", "b\\c", "\\\"", "NULL", QString::fromUtf8("ção€\t")};
    tolbrin::LiteralRegistros literal;
    QStringList esperado;
    for (int i = 0; i < textos.size(); ++i) {
        // Odd rows are negative and even ones are not: row 1 is -101 cents, -1.01, and row 2 is
        // 2002 cents, 20.02.
        const db::Money valor = db::Money::fromCents(i % 2 ? -i * 101 : i * 1001);
        literal << textos[i] << i << QDate(2030, 1, i + 1) << QDate() << valor;
        literal.fecha();
        esperado << QStringLiteral("%1|%2|2030-01-%3|-|%4").arg(textos[i]).arg(i).arg(i + 1, 2, 10, QChar('0'))
                        .arg(valor.toString());
    }
    // The fields must stand in the order in which the loop streams them. The type is temporary and
    // belongs to this session, so the query has to run on the same connection.
    adminConnection->execute("CREATE TYPE pg_temp.TpTeste AS (t text, n integer, d date, sem date, v numeric)");
    // concat_ws skips nulls, so the empty date is turned into "-" to keep its place. An empty text
    // that came back as null would drop its field and break the comparison.
    db::Query q(*adminConnection, "SELECT concat_ws('|', x.t, x.n, x.d, coalesce(x.sem::text, '-'), x.v) "
                                  "FROM unnest(CAST(:l AS pg_temp.TpTeste[])) x");
    q.bind("l", literal.texto()).exec();
    QStringList lidos;
    while (q.next())
        lidos << q.value(0).asString();
    EXPECT_EQ(lidos, esperado);
    EXPECT_EQ(tolbrin::LiteralRegistros().texto(), "{}");
}

TEST(TDMTolbrin, ZerosEsquerdaKeepsTheRightmostDigits)
{
    // Short texts are padded, long ones lose their leading digits, and outer blanks are trimmed
    // before the padding: " 7 " becomes 007.
    EXPECT_EQ(tolbrin::ZerosEsquerda("123", 6), "000123");
    EXPECT_EQ(tolbrin::ZerosEsquerda("1234567", 6), "234567");
    EXPECT_EQ(tolbrin::ZerosEsquerda("", 2), "00");
    EXPECT_EQ(tolbrin::ZerosEsquerda(" 7 ", 3), "007");
}

TEST_F(CobrancaTest, TheOpenCashBookIsMinusOneWithoutOneAndTheBatchNumbersFollowEachOther)
{
    tolbrin::TDMTolbrin dm(comoGerador());
    EXPECT_EQ(dm.ObtemBcxAberto(1, "CTR"), -1);
    // Only the step between two draws is checked, so the test does not depend on where the counter
    // stands.
    const int primeiro = dm.ObtemSequenciaCobranca("CodSeqRem");
    EXPECT_EQ(dm.ObtemSequenciaCobranca("CodSeqRem"), primeiro + 1);
    EXPECT_THROW(dm.ObtemSequenciaCobranca("NNumDoc"), db::DbError);  // drawn by the generation only
}
