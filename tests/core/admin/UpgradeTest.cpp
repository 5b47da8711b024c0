/*
 * Drives AtualizaBancoDados through complete, failed, refused and declined upgrades, then checks
 * ServidorLocal by itself. SetUp gives each upgrade test a branch session at version 2.1, held
 * both in TbParametros and in the session object. A test then changes whatever its case needs,
 * runs the upgrade, and compares the returned result with the prompts shown, the stored version
 * and the state of the branch connection. In the cases that check it, Encerra leaves that
 * connection closed and Prossegue leaves it open.
 */
#include "core/admin/AtualizaBanco.h"
#include "core/admin/TFrmBkpBanco.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/settings/AdminSecret.h"
#include "tests/core/CoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {
// Shared opening of two different prompts: the question that offers the upgrade and the refusal of
// a 1.x database. A match on this text alone doesn't tell them apart.
const QString kNovaVersao =
    "Está sendo executada uma nova versão do Marvesta que requer uma atualização automática de banco de dados.";
const QString kErro = "Houve um erro na atualização automática de banco de dados.";

QString passo(const QString& v)
{
    return "Atualização automática do banco de dados para a versão " + v + ".\n\n"
           "Neste momento, não deve haver nenhum outro usuário utilizando o Marvesta.";
}
}  // namespace

class UpgradeTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
        abreSessaoFilial();
        sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('CTR')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('CTR', 'F', 2.1)");
        // The session keeps its own copy of the version, so a test that starts from another one
        // sets it here as well as, or instead of, in the table.
        App::instance().session().nNumVrs = 2.1;
    }

    // The stored version as the database holds it.
    QString versao()
    {
        // The cast to text keeps the column's two decimals: 2.1 is read back as "2.10", and a
        // finished upgrade as "2.20".
        db::Query q(*adminConnection, "SELECT nNumVrs::text FROM TbParametros");
        q.exec().first();
        return q.value(0).asString();
    }

    // How many of the version 2.2 columns and indexes the database has.
    int objetosDaVersao22()
    {
        // Five columns plus two indexes, so 7 means all present and 0 none. The names are in lower
        // case because PostgreSQL folds unquoted identifiers that way in its catalogs.
        db::Query q(*adminConnection, R"(
SELECT (SELECT count(*) FROM information_schema.columns
         WHERE table_schema = 'dbo' AND (table_name, column_name) IN (('tbdatven', 'dat_alt1'), ('tbdatven', 'dat_alt2'),
               ('tbdatven', 'dat_alt3'), ('tbdatven', 'dat_alt4'), ('tbmatricula', 'flg_datven')))
     + (SELECT count(*) FROM pg_indexes
         WHERE schemaname = 'dbo' AND indexname IN ('aktbmovetq_prc_cmp', 'aktbmovetq_vlr_cstmed')))");
        q.exec().first();
        return q.value(0).asInt();
    }
};

TEST_F(UpgradeTest, FromVersion2_0BothStepsRunAndTheDatabaseEndsAt2_20)
{
    // The test database already has the version 2.2 objects, so they are dropped to give the
    // scripts something to create.
    sql("ALTER TABLE TbDatVen DROP COLUMN Dat_Alt1, DROP COLUMN Dat_Alt2, DROP COLUMN Dat_Alt3, DROP COLUMN Dat_Alt4");
    sql("ALTER TABLE TbMatricula DROP COLUMN Flg_DatVen");
    sql("DROP INDEX akTbMovEtq_Prc_Cmp, akTbMovEtq_Vlr_CstMed");
    sql("UPDATE TbParametros SET nNumVrs = 2.0");
    // This row exists before Flg_DatVen is added back, so it shows which value the upgrade gives
    // to existing enrolments.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) VALUES ('2026/1', 1, 1, 1, 7)");
    App::instance().session().nNumVrs = 2.0;
    // Without this check, a final count of 7 could come from objects that were never dropped.
    ASSERT_EQ(objetosDaVersao22(), 0);

    EXPECT_EQ(AtualizaBancoDados(), ResultadoAtualizacao::Encerra);

    const QStringList t = prompts.texts();
    // One question, then an announcement and a conclusion for each of the two steps: 1 + 2 + 2 =
    // 5. It must be an ASSERT, as the indexing below would otherwise run past the end of a shorter
    // list.
    ASSERT_EQ(t.size(), 5) << t.join('|').toStdString();
    EXPECT_TRUE(t[0].startsWith(kNovaVersao + "\n\nPor precaução")) << t[0].toStdString();
    EXPECT_EQ(t[1], passo("2.1"));
    EXPECT_TRUE(t[2].startsWith("Concluída a atualização automática do banco de dados para a versão 2.1."));
    EXPECT_EQ(t[3], passo("2.2"));
    EXPECT_TRUE(t[4].startsWith("Concluída a atualização automática do banco de dados para a versão 2.2."));
    EXPECT_EQ(versao(), "2.20");
    EXPECT_EQ(objetosDaVersao22(), 7);
    db::Query conjunto(*adminConnection, "SELECT Flg_DatVen FROM TbMatricula");
    conjunto.exec().first();
    EXPECT_EQ(conjunto.value(0).asString(), "PA");
    EXPECT_TRUE(QFile::exists(QDir(PastaLogsAtualizacao()).filePath("LogBDvs2_1.txt")));
    EXPECT_TRUE(QFile::exists(QDir(PastaLogsAtualizacao()).filePath("LogBDvs2_2.txt")));
    EXPECT_TRUE(QFile::exists(TFrmBkpBanco::LeCopia(PastaBackupAutomatico()).banco));
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());
}

TEST_F(UpgradeTest, FromVersion2_1OnlyTheSecondStepRunsAndItsScriptCanRunAgain)
{
    // Nothing was dropped here, so the 2.2 script meets its columns and indexes already in place
    // and must still succeed.
    EXPECT_EQ(AtualizaBancoDados(), ResultadoAtualizacao::Encerra);
    const QStringList t = prompts.texts();
    ASSERT_EQ(t.size(), 3) << t.join('|').toStdString();
    EXPECT_EQ(t[1], passo("2.2"));
    EXPECT_EQ(versao(), "2.20");
    EXPECT_EQ(objetosDaVersao22(), 7);
}

TEST_F(UpgradeTest, AFailingScriptLeavesTheVersionAsItWasAndSaysSo)
{
    QTemporaryDir scripts;
    QFile script(scripts.filePath("BDvs2_2.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The first statement succeeds and the second fails, so the table would survive if the script
    // were not undone as a whole.
    script.write("CREATE TABLE dbo.TbMarcaAtualizacao (x integer);\nSELECT 1 / 0;\n");
    script.close();
    qputenv("RADEZE_UPGRADE_DIR", scripts.path().toLocal8Bit());

    EXPECT_EQ(AtualizaBancoDados(), ResultadoAtualizacao::Prossegue);
    // Cleared before any ASSERT can leave the test early, so later tests don't look for scripts in
    // a deleted folder.
    qunsetenv("RADEZE_UPGRADE_DIR");
    const QStringList t = prompts.texts();
    ASSERT_EQ(t.size(), 3) << t.join('|').toStdString();
    EXPECT_EQ(prompts.shown()[2].icon, ui::Icon::Error);
    const QString log = QDir(PastaLogsAtualizacao()).filePath("LogBDvs2_2.txt");
    EXPECT_EQ(t[2], kErro + "\n\nA atualização para a versão 2.2 não foi feita: o banco de dados continua na versão 2.1.\n"
                    "Os detalhes do erro estão no arquivo " + log + ".");
    EXPECT_EQ(versao(), "2.10");
    // The script runs whole or not at all.
    db::Query marca(*adminConnection, "SELECT to_regclass('dbo.TbMarcaAtualizacao') IS NULL");
    marca.exec().first();
    // to_regclass gives NULL for a table that doesn't exist, so true means the CREATE TABLE was
    // rolled back.
    EXPECT_TRUE(marca.value(0).variant().toBool());
    QFile registro(log);
    ASSERT_TRUE(registro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registro.readAll().contains("division by zero"));
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
}

TEST_F(UpgradeTest, ASecondWorkstationIsRefusedWhileOneUpgrades)
{
    // Advisory locks belong to a database session and count within one database, so the other
    // workstation needs its own connection to this same database. The lock lasts until that
    // connection closes at the end of the test.
    db::Connection primeira("primeira-estacao");
    primeira.open(database->admin());
    db::Query trava(primeira, "SELECT pg_advisory_lock(:chave)");
    trava.bind("chave", kTravaAtualizacao).exec();

    EXPECT_EQ(AtualizaBancoDados(), ResultadoAtualizacao::Encerra);
    const QStringList t = prompts.texts();
    // The question comes first and the refusal second, so the user has already accepted when the
    // lock is found taken.
    ASSERT_EQ(t.size(), 2) << t.join('|').toStdString();
    EXPECT_EQ(t[1], "Outra estação está atualizando o banco de dados neste momento.\n\n"
                    "Aguarde o fim da atualização e abra o Marvesta novamente.");
    EXPECT_EQ(versao(), "2.10");
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());
}

TEST_F(UpgradeTest, CasesThatEndOrGoOnWithoutUpgrading)
{
    const struct {
        const char* caso;
        double sessao;
        QString servidor;
        QList<ui::Answer> respostas;
        bool semEspacoParaBackup;
        ResultadoAtualizacao resultado;
        QString ultima;
    } casos[] = {
        {"1.x", 1.5, "127.0.0.1", {}, false, ResultadoAtualizacao::Encerra,
         kNovaVersao + "\n\nMas, primeiro, é necessário que você atualize o Marvesta da versão 1.x para a versão 2.0.\n"
                       "Para fazer isto, utilize o programa INSTALADOR que consta no CD do Marvesta 2.0 e clique na "
                       "opção \"ATUALIZAR VERSÃO 1.x\"."},
        {"No", 2.1, "127.0.0.1", {ui::Answer::No}, false, ResultadoAtualizacao::Encerra, {}},
        {"not the server", 2.1, "192.0.2.1", {}, false, ResultadoAtualizacao::Encerra,
         "Você não está executando o Marvesta no SERVIDOR.\n\nFeche o Marvesta e reabra-o no servidor para poder "
         "executar o processo de atualização automática."},
        {"backup failed", 2.1, "127.0.0.1", {ui::Answer::Yes, ui::Answer::No}, true, ResultadoAtualizacao::Prossegue,
         "Houve um erro na cópia de segurança automática do banco de dados."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        prompts.clear();
        // An earlier case that ended in Encerra left the branch connection closed, so each case
        // opens a new session.
        abreSessaoFilial();
        // Only the session's copy changes. The 1.x case runs with 1.5 here while the table stays
        // at 2.10, which is why one check of the stored version fits all cases.
        App::instance().session().nNumVrs = c.sessao;
        db::ConnectParams servidor = database->admin();
        servidor.host = c.servidor;
        App::instance().setBranchParams(servidor);
        if (c.semEspacoParaBackup) {
            // A plain file where the backup folder should be makes the backup fail. It stays on
            // disk after the handle closes.
            QFile ocupado(PastaBackupAutomatico());
            ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
        }
        // Answers are used in the order queued: in the backup case, Yes accepts the upgrade and No
        // answers the backup error.
        for (ui::Answer a : c.respostas)
            prompts.answer(a);

        EXPECT_EQ(AtualizaBancoDados(), c.resultado);
        if (!c.ultima.isEmpty()) {
            EXPECT_TRUE(prompts.texts().last().startsWith(c.ultima)) << prompts.texts().last().toStdString();
        }
        EXPECT_EQ(versao(), "2.10");
        EXPECT_EQ(App::instance().DtbRADEZE().isOpen(), c.resultado == ResultadoAtualizacao::Prossegue);
        QFile::remove(PastaBackupAutomatico());
    }
}

TEST(ServidorLocal, TheServerIsLocalWhenItsAddressIsOneOfThisMachine)
{
    // The array is zeroed and its last byte held back, so the name stays terminated even if
    // gethostname truncates it.
    char proprio[256] = {};
    ASSERT_EQ(gethostname(proprio, sizeof proprio - 1), 0);
    const struct {
        QString host;
        bool local;
    } casos[] = {
        {"127.0.0.1", true}, {"localhost", true}, {"::1", true}, {"", true}, {"/var/run/postgresql", true},
        {QString::fromLocal8Bit(proprio), true}, {"192.0.2.1", false}, {"servidor.invalid", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ServidorLocal(c.host), c.local) << c.host.toStdString();
}
