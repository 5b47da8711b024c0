#include "core/admin/TFrmBkpBanco.h"
#include "core/admin/TFrmManut.h"
#include "core/session/Senha.h"
#include "core/session/TFrmLogin.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/Settings.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Bloqueio.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <atomic>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

const QString kConfirmacao = "Neste momento, não pode haver nenhum outro usuário acessando o sistema. \nProssegue com a operação?";
const QString kSenhaLaboratorio = "w5Tq!8Hd";

// Row count and the sum of every numeric column of each table: what a faithful restore must give back.
QMap<QString, QString> resumo(db::Connection& c)
{
    db::Query consultas(c, R"(
SELECT t.table_name,
       'SELECT count(*)::text'
       || COALESCE(string_agg(format(' || '';'' || COALESCE(sum(%I), 0)::text', k.column_name), '' ORDER BY k.ordinal_position)
                       FILTER (WHERE k.column_name IS NOT NULL), '')
       || format(' FROM dbo.%I', t.table_name)
  FROM information_schema.tables t
  LEFT JOIN information_schema.columns k
         ON k.table_schema = t.table_schema AND k.table_name = t.table_name AND k.data_type = 'numeric'
 WHERE t.table_schema = 'dbo' AND t.table_type = 'BASE TABLE'
 GROUP BY t.table_name)");
    consultas.exec();
    QMap<QString, QString> r;
    while (consultas.next()) {
        db::Query q(c, consultas.value(1).asString());
        q.exec();
        q.first();
        r.insert(consultas.value(0).asString(), q.value(0).asString());
    }
    return r;
}

}  // namespace

class BackupTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
        std::unique_ptr<QSettings>(settings::machineSettings())->setValue("Login/LaboratoryPassword", kSenhaLaboratorio);
        abreSessaoFilial();
    }

    void TearDown() override
    {
        if (!alvo.isEmpty())
            server::dropDatabase(testsupport::TestServer::admin(), alvo);
        CoreTest::TearDown();
    }

    // Chooses the operation and the folder on the form and presses its button.
    static void executa(TFrmBkpBanco& form, bool restaurar, const QString& pasta)
    {
        form.findChild<QRadioButton*>(restaurar ? "RbtRestaurar" : "RbtCopia")->setChecked(true);
        auto* arvore = form.findChild<QTreeView*>("DirPasta");
        arvore->setCurrentIndex(static_cast<QFileSystemModel*>(arvore->model())->index(pasta));
        ASSERT_EQ(form.pasta(), pasta);
        form.findChild<QPushButton*>("BtnExecutar")->click();
    }

    void fazBackup(const QString& pasta)
    {
        TFrmBkpBanco form;
        executa(form, false, pasta);
        ASSERT_EQ(prompts.texts(), (QStringList{kConfirmacao, "Cópia de segurança realizada com sucesso."}));
        prompts.clear();
    }

    bool existeBanco(const QString& nome) { return server::databaseExists(testsupport::TestServer::admin(), nome); }

    static constexpr const char* kAppFilho = "radeze-restaura-filho";
    // Ends the killed child's sessions, and those of the tools it started, waiting until each has ended.
    void encerraSessoesDoFilho()
    {
        db::Connection master("master-filho");
        master.open(testsupport::TestServer::admin());
        db::Query q(master, "SELECT count(*) FILTER (WHERE NOT pg_terminate_backend(pid, 60000)) FROM pg_stat_activity "
                            "WHERE application_name = :app");
        q.bind(":app", QString::fromLatin1(kAppFilho));
        q.exec().first();
        EXPECT_EQ(q.value(0).asInt(), 0) << "the killed child's sessions did not end";
    }

    QString alvo;
};

TEST_F(BackupTest, RestoredBranchHasTheSameDataAndItsUsersLogInAgain)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF) VALUES ('ABC', 'FILIAL ABC', 'RJ')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, nNumVrs) VALUES ('ABC', '2026/3', 'F', 2.2)");
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) "
        "SELECT g, 'ALUNO ' || g, 'F', 'ABC', 'N' FROM generate_series(1, 300) g");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par, Per_Des, Vlr_Pgt) "
        "SELECT '2026/3', g, 1, 1, 1, 5, p, 123.45 + g * 0.07, 2.5, CASE WHEN p = 1 THEN 100.01 END "
        "FROM generate_series(1, 300) g, generate_series(1, 5) p");
    sql("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Vlr_SldIni, Vlr_SldTot) SELECT 'ABC', g, g * 10.01, g * 3.33 FROM generate_series(1, 20) g");
    const QString usuario = createUser("BKP", "SENHA1");
    const QString inativo = createUser("BKPI", "SENHA1", "I");  // a row made inactive while its login still connects

    QTemporaryDir pasta;
    fazBackup(pasta.path());
    EXPECT_TRUE(QFile::exists(pasta.filePath(TFrmBkpBanco::kArquivoBanco)));
    EXPECT_TRUE(QFile::exists(pasta.filePath(TFrmBkpBanco::kArquivoLogins)));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 4);
    for (const QString& arquivo : QDir(pasta.path()).entryList(QDir::Files))
        EXPECT_FALSE(QFile::permissions(pasta.filePath(arquivo)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            << arquivo.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files),
              (QStringList{"BkpLogins.sql", "BkpLogins.sql.sha256", "BkpRadEzePrd.BAK", "BkpRadEzePrd.BAK.sha256"}));
    const QMap<QString, QString> origem = resumo(*adminConnection);
    ASSERT_TRUE(origem.value("tbff").startsWith("1500;")) << origem.value("tbff").toStdString();

    // Another server: the user's login is missing and the branch database is still empty.
    sql(QStringLiteral("DROP ROLE \"%1\"").arg(usuario));
    sql(QStringLiteral("DROP ROLE \"%1\"").arg(inativo));
    alvo = database->name() + "_r";
    {
        db::Connection m("criacao");
        m.open(testsupport::TestServer::admin());
        m.execute("CREATE DATABASE " + alvo);
    }
    App::instance().setBranchParams(testsupport::TestServer::admin(alvo));
    {
        TFrmBkpBanco form;
        executa(form, true, pasta.path());
    }
    ASSERT_EQ(prompts.texts().size(), 2) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.texts()[1].startsWith("Restauração realizada com sucesso. \n\nO sistema deverá ser fechado"));
    EXPECT_FALSE(App::instance().DtbRADEZE().isOpen());
    EXPECT_FALSE(existeBanco(alvo + "_restauracao"));
    {
        db::Connection restaurado("restaurado");
        restaurado.open(testsupport::TestServer::admin(alvo));
        EXPECT_EQ(resumo(restaurado), origem);
    }

    prompts.clear();
    const auto login = entraPeloLogin(usuario, "SENHA1");
    App::instance().FrmLogin = nullptr;
    EXPECT_TRUE(login->LoginOk) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(login->Sgl_Uni, "ABC");
    App::instance().DtbRADEZE().close();

    // The inactive user's login came back unable to connect.
    db::Query papel(*adminConnection, "SELECT rolcanlogin FROM pg_roles WHERE rolname = :n");
    ASSERT_TRUE(papel.bind("n", inativo).exec().first());
    EXPECT_FALSE(papel.value(0).variant().toBool());

    db::ConnectParams laboratorio = testsupport::TestServer::admin(alvo);
    laboratorio.user = "LABORATORIO";
    laboratorio.password = kSenhaLaboratorio;
    db::Connection lab("laboratorio");
    EXPECT_NO_THROW(lab.open(laboratorio));
}

TEST_F(BackupTest, RestoreRefusesWhileAnotherUserIsConnectedAndNamesHim)
{
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    const QString outro = createUser("OUTRO", "SENHA2");
    db::Connection conexao("outro-usuario");
    conexao.open(database->as(outro, CodificaSenha("SENHA2")));

    TFrmBkpBanco form;
    executa(form, true, pasta.path());
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown()[1].icon, ui::Icon::Warning);
    EXPECT_TRUE(prompts.texts()[1].contains("\n" + outro + " (127.0.0.1)\n")) << prompts.texts()[1].toStdString();
    // Nothing was touched: the user's own connection and the data are as they were.
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
}

TEST_F(BackupTest, FailedOperationsLeaveTheDatabaseAndThePreviousBackupAsTheyWere)
{
    QTemporaryDir pasta;
    TFrmBkpBanco form;
    ASSERT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Backup, pasta.path(), false));
    auto conteudo = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray anterior = conteudo(pasta.filePath(TFrmBkpBanco::kArquivoBanco));
    ASSERT_FALSE(anterior.isEmpty());

    // A dump that cannot be written: the tool's own error, and the last good backup is still there.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QString(TFrmBkpBanco::kArquivoBanco) + ".parcial"));
    try {
        form.Executa(TFrmBkpBanco::Operacao::Backup, pasta.path(), true);
        ADD_FAILURE() << "the backup did not fail";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Houve um erro na cópia de segurança.\n\npg_dump: ")) << e.message().toStdString();
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(conteudo(pasta.filePath(TFrmBkpBanco::kArquivoBanco)), anterior);

    // No backup in the folder.
    QTemporaryDir vazia;
    EXPECT_FALSE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true));
    EXPECT_EQ(prompts.texts(),
              QStringList{"O arquivo de cópia de segurança do banco de dados (BkpRadEzePrd.BAK) não foi localizado na pasta indicada."});

    // An archive altered by one byte after the backup: refused before anything is touched.
    for (const QString& arquivo : QDir(pasta.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(pasta.filePath(arquivo), vazia.filePath(arquivo)));
    QByteArray alterado = anterior;
    alterado[alterado.size() / 2] = char(alterado.at(alterado.size() / 2) ^ 1);
    auto grava = [](const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dados);
    };
    grava(vazia.filePath(TFrmBkpBanco::kArquivoBanco), alterado);
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    prompts.clear();
    EXPECT_FALSE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith("A cópia de segurança não pode ser restaurada: o arquivo BkpRadEzePrd.BAK não "
                                              "confere com a sua soma de verificação"))
        << prompts.texts()[0].toStdString();
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));

    // An archive damaged as it was written, whose checksum matches: the restore fails and the branch
    // database stays, with the user's connection.
    const QByteArray metade = anterior.left(anterior.size() / 2);
    grava(vazia.filePath(TFrmBkpBanco::kArquivoBanco), metade);
    grava(vazia.filePath(QString(TFrmBkpBanco::kArquivoBanco) + ".sha256"),
          QCryptographicHash::hash(metade, QCryptographicHash::Sha256).toHex() + "  BkpRadEzePrd.BAK\n");
    try {
        form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true);
        ADD_FAILURE() << "a damaged archive was restored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Houve um erro na restauração da cópia de segurança.\n\npg_restore: ")) << e.message().toStdString();
    }
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
}

TEST_F(BackupTest, MaintenanceDeletesOnlyStudentsNothingRefersToAndRefreshesIndexesAndStatistics)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'SO FI', 'F', 'ABC', 'N'), "
        "(2, 'MATRICULADO', 'M', 'ABC', 'N'), (3, 'PAGOU COM CHEQUE', 'M', 'ABC', 'N')");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu) VALUES ('2026/3', 1, 1, 1, 2)");
    sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Cod_Alu) "
        "VALUES ('ABC', 1, '001', '1234', '55555', '000123', 3)");
    auto arquivoIndice = [&] {
        db::Query q(*adminConnection, "SELECT relfilenode FROM pg_class WHERE relname = 'pktbalunos'");
        q.exec().first();
        return q.value(0).asInt64();
    };
    const qint64 antes = arquivoIndice();

    QPointer<TFrmManut> form = new TFrmManut;
    form->show();
    form->findChild<QCheckBox*>("ChkApagaFI")->setChecked(true);
    form->findChild<QPushButton*>("BtnIniciar")->click();
    EXPECT_EQ(prompts.texts(), (QStringList{kConfirmacao, "Manutenção finalizada com sucesso. O sistema pode voltar a ser operado."}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());

    db::Query alunos(*adminConnection, "SELECT string_agg(Cod_Alu::text, ',' ORDER BY Cod_Alu) FROM TbAlunos");
    alunos.exec().first();
    EXPECT_EQ(alunos.value(0).asString(), "2,3");
    EXPECT_NE(arquivoIndice(), antes);
    db::Query estatistica(*adminConnection, "SELECT reltuples FROM pg_class WHERE relname = 'tbalunos'");
    estatistica.exec().first();
    EXPECT_EQ(estatistica.value(0).asInt(), 2);
}

// A dump kept waiting by a table another session locked: its file is private while it is being written, and
// at the time limit the tool is killed, the user told, and the last good backup kept.
TEST_F(BackupTest, ADumpThatNeverEndsIsKilledAtItsLimitAndItsFileIsPrivateAllAlong)
{
    QTemporaryDir pasta;
    TFrmBkpBanco form;
    ASSERT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Backup, pasta.path(), false));
    const QStringList anteriores = QDir(pasta.path()).entryList(QDir::Files);
    const QByteArray parcial = pasta.filePath(QString(TFrmBkpBanco::kArquivoBanco) + ".parcial").toLocal8Bit();
    std::unique_ptr<QSettings>(settings::machineSettings())->setValue("Tools/TimeLimitSeconds", 3);

    db::Transaction trava(*adminConnection);
    sql("LOCK TABLE TbUnidades IN ACCESS EXCLUSIVE MODE");
    std::atomic<bool> fim{false};
    int modo = -1;
    // While the dump waits on the lock, its file is there, being written.
    std::thread vigia([&] {
        if (!testsupport::comandoRetido(database->admin(), [&] { return fim.load(); }).isEmpty()) {
            struct stat st {};
            if (::stat(parcial.constData(), &st) == 0)
                modo = int(st.st_mode & 0777);
        }
    });
    try {
        form.Executa(TFrmBkpBanco::Operacao::Backup, pasta.path(), true);
        ADD_FAILURE() << "the dump was not stopped";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("O programa pg_dump não terminou em 3 segundos e foi interrompido.")) << e.message().toStdString();
    }
    fim = true;
    vigia.join();
    EXPECT_EQ(modo, 0600);
    EXPECT_TRUE(prompts.shown().isEmpty());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), anteriores);
}

// A restore whose tool waits for ever (here on a login another session is dropping) is killed at the limit;
// the branch database and the user's connection stay, and the side database goes.
TEST_F(BackupTest, ARestoreThatNeverEndsIsKilledAtItsLimitAndTheBranchStays)
{
    const QString papel = QStringLiteral("TRAVA_%1").arg(QCoreApplication::applicationPid());
    sql(QStringLiteral("CREATE ROLE \"%1\" NOLOGIN").arg(papel));
    sql(QStringLiteral("GRANT SELECT ON TbUnidades TO \"%1\"").arg(papel));
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    sql(QStringLiteral("REVOKE SELECT ON TbUnidades FROM \"%1\"").arg(papel));
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    std::unique_ptr<QSettings>(settings::machineSettings())->setValue("Tools/TimeLimitSeconds", 3);

    db::Connection trava("trava");
    trava.open(testsupport::TestServer::admin());
    trava.begin();
    trava.execute(QStringLiteral("DROP ROLE \"%1\"").arg(papel));  // holds the login's lock until rolled back
    adminConnection->close();
    TFrmBkpBanco form;
    try {
        form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta.path(), true);
        ADD_FAILURE() << "the restore was not stopped";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("O programa pg_restore não terminou em 3 segundos e foi interrompido.")) << e.message().toStdString();
    }
    trava.rollback();
    trava.execute(QStringLiteral("DROP ROLE \"%1\"").arg(papel));
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
}

// Function bodies are restored unchecked by the tool; the restore checks them before the swap.
TEST_F(BackupTest, ABackupWithAnInvalidFunctionIsNotSwappedIn)
{
    sql("SET check_function_bodies = off; "
        "CREATE FUNCTION dbo.FnQuebrada() RETURNS integer LANGUAGE sql AS 'SELECT count(*) FROM dbo.TbQueNaoExiste'");
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    TFrmBkpBanco form;
    try {
        form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta.path(), true);
        ADD_FAILURE() << "an invalid function was restored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().startsWith("A função fnquebrada() da cópia de segurança não é válida:\nrelation \"dbo.tbquenaoexiste\" does not exist")) << e.message().toStdString();
    }
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
}

// Run by the test below in a child process, which it kills at some moment: the restore of the backup in
// RADEZE_RESTAURA_PASTA into the database RADEZE_RESTAURA_BANCO. Skipped when run on its own.
TEST(BackupProcessoFilho, Restaura)
{
    const QString pasta = qEnvironmentVariable("RADEZE_RESTAURA_PASTA");
    if (pasta.isEmpty())
        GTEST_SKIP() << "started by BackupTest.KillingTheRestoreAtAnyMomentLeavesTheBranchItsDatabase";
    ui::ScriptedPrompts prompts;
    settings::AdminSecret::write({"sa", testsupport::TestServer::admin().password});
    std::unique_ptr<QSettings>(settings::machineSettings())->setValue("Login/LaboratoryPassword", kSenhaLaboratorio);
    App::instance().setBranchParams(testsupport::TestServer::admin(qEnvironmentVariable("RADEZE_RESTAURA_BANCO")));
    TFrmBkpBanco form;
    EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta, false)) << prompts.texts().join('|').toStdString();
}

// The restore killed at each moment the test holds it at with a lock, and then run to its end: after every kill
// the branch has a whole database, the one before the restore or the restored one.
TEST_F(BackupTest, KillingTheRestoreAtAnyMomentLeavesTheBranchItsDatabase)
{
    // A login the backup grants to and a user whose login the restore synchronises: the restore waits on them.
    const QString papel = testLogin("TRAVAK");
    sql(QStringLiteral("CREATE ROLE \"%1\" NOLOGIN").arg(papel));
    sql(QStringLiteral("GRANT SELECT ON TbUnidades TO \"%1\"").arg(papel));
    const QString usuario = createUser("BKPK", "SENHA1");
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ANT')");
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    sql(QStringLiteral("REVOKE SELECT ON TbUnidades FROM \"%1\"").arg(papel));
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    App::instance().DtbRADEZE().close();
    QTemporaryDir temporarios;  // the killed children's own folders
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("RADEZE_RESTAURA_PASTA", pasta.path());
    ambiente.insert("RADEZE_RESTAURA_BANCO", database->name());
    ambiente.insert("TMPDIR", temporarios.path());
    // The child's connections, and those of the tools it starts, carry this name: a killed child's statements
    // and an orphaned pg_restore are ended before the next child starts, as a server ends a dead client's work.
    ambiente.insert("PGAPPNAME", kAppFilho);
    const auto inicia = [&](QProcess& filho) {
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackupProcessoFilho.Restaura"});
        return filho.waitForStarted();
    };

    // Each moment: what the test holds in its transaction, and the statement of the restore it holds back.
    const QString banco = database->name();
    const struct {
        QString trava;
        const char* retido;
    } momentos[] = {
        {QStringLiteral("DROP ROLE \"%1\"").arg(papel), "GRANT SELECT"},                  // the tool restores
        {QStringLiteral("COMMENT ON DATABASE \"%1\" IS 'X'").arg(banco), "RENAME TO"},      // the swap
        {QStringLiteral("ALTER ROLE \"%1\" VALID UNTIL 'infinity'").arg(usuario), "ALTER ROLE"},  // the logins
        {QStringLiteral("COMMENT ON DATABASE \"%1_anterior\" IS 'X'").arg(banco), "DROP DATABASE"},  // the next restore
    };
    db::Connection trava("trava-momento");
    trava.open(testsupport::TestServer::admin());
    for (const auto& m : momentos) {
        trava.begin();
        trava.execute(m.trava);
        QProcess filho;
        ASSERT_TRUE(inicia(filho));
        const auto terminou = [&] { return filho.state() == QProcess::NotRunning || filho.waitForFinished(0); };
        const QString retido = testsupport::comandoRetido(testsupport::TestServer::admin(), terminou, kAppFilho);
        EXPECT_TRUE(retido.contains(m.retido)) << m.retido << " held: " << retido.toStdString() << "\n"
                                               << filho.readAll().toStdString();
        filho.kill();
        filho.waitForFinished(-1);
        encerraSessoesDoFilho();
        trava.rollback();
        ASSERT_TRUE(existeBanco(banco)) << "killed at " << m.retido;
        {
            db::Connection ramo("ramo");
            ramo.open(database->admin());
            db::Query anterior(ramo, "SELECT count(*) FROM TbUnidades WHERE Sgl_Uni = 'ANT'");
            anterior.exec().first();
            EXPECT_EQ(anterior.value(0).asInt(), 1) << "killed at " << m.retido;
        }
        // Its session gone, the next restore finds no other user on the branch.
        EXPECT_TRUE(testsupport::aguarda([&] {
            db::Query sessoes(trava, "SELECT count(*) FROM pg_stat_activity WHERE datname = :b");
            sessoes.bind("b", banco).exec().first();
            return sessoes.value(0).asInt() == 0;
        }));
    }

    // Run to its end, the restore puts the backup in place and leaves no other database behind.
    QProcess filho;
    ASSERT_TRUE(inicia(filho));
    ASSERT_TRUE(filho.waitForFinished(120000));
    // Judged by its report: how the child process ends after its test is not what is tested here.
    const QByteArray relato = filho.readAll();
    EXPECT_TRUE(relato.contains("[  PASSED  ] 1 test.")) << relato.toStdString();
    adminConnection->open(database->admin());
    db::Query novo(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_FALSE(novo.exec().hasRow());
    EXPECT_FALSE(existeBanco(banco + "_restauracao"));
    EXPECT_FALSE(existeBanco(banco + "_anterior"));
    sql(QStringLiteral("REVOKE SELECT ON TbUnidades FROM \"%1\"").arg(papel));  // so that the login can go
}
