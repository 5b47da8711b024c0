#include "core/admin/TDmFerram.h"
#include "core/admin/TFrmBkpBanco.h"
#include "core/admin/TFrmManut.h"
#include "core/session/ConexaoUsuario.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/TFrmLogin.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/Settings.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/ServerClock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kConfirmacao = "Neste momento, não pode haver nenhum outro usuário acessando o sistema. \nProssegue com a operação?";

// Every file below the folder, by its path inside it, in order.
QStringList arquivos(const QString& pasta)
{
    QStringList lista;
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        lista << QDir(pasta).relativeFilePath(it.next());
    lista.sort();
    return lista;
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

QByteArray soma(const QByteArray& dados) { return QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex(); }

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
        testsupport::TestServer::gravaSegredoAdministrador();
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
        ASSERT_EQ(prompts.texts(), (QStringList{kConfirmacao, "Cópia de segurança realizada com sucesso na pasta " + pasta + "."}));
        prompts.clear();
    }

    bool existeBanco(const QString& nome) { return server::databaseExists(testsupport::TestServer::admin(), nome); }

    // Runs the child test BackupProcessoFilho.`nome` on `pasta` and the clone, and kills it, with the tools it
    // started, after `limite` ms, as a crash would. Returns how long it took when it ended by itself first.
    std::optional<qint64> rodaFilho(const QString& nome, const QString& pasta, qint64 limite)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("RADEZE_FILHO_PASTA", pasta);
        ambiente.insert("RADEZE_FILHO_BANCO", database->name());
        ambiente.insert("TMPDIR", temporarios_.path());  // the killed children's own folders
        // The child's connections, and those of the tools it starts, carry this name: a killed child's statements
        // are ended before the next child starts, as a server ends a dead client's work.
        ambiente.insert("PGAPPNAME", appFilho());
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.setChildProcessModifier([] { ::setpgid(0, 0); });
        QElapsedTimer relogio;
        relogio.start();
        filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BackupProcessoFilho." + nome});
        if (!filho.waitForStarted()) {
            ADD_FAILURE() << "the child did not start";
            return std::nullopt;
        }
        if (filho.waitForFinished(int(limite))) {
            // Judged by its report: how the child process ends after its test is not what is tested here.
            const QByteArray relato = filho.readAll();
            if (!relato.contains("[  PASSED  ] 1 test."))
                ADD_FAILURE() << relato.toStdString();
            return relogio.elapsed();
        }
        ::kill(-pid_t(filho.processId()), SIGKILL);
        filho.waitForFinished(-1);
        encerraSessoesDoFilho();
        return std::nullopt;
    }

    // Runs the child to its end to learn how long its work takes, lets `prepara` set the state the interrupted
    // runs start from, then runs it again killed at each tenth of that time (a run that ends first is let be) and
    // has `confere` judge what each run left. Returns how many runs were killed.
    int interrompeEmCadaDecimo(const QString& nome, const QString& pasta, const std::function<void()>& prepara,
                               const std::function<void(int decimo)>& confere)
    {
        const std::optional<qint64> duracao = rodaFilho(nome, pasta, 120000);
        if (!duracao) {
            ADD_FAILURE() << "the child did not end in two minutes";
            return 0;
        }
        prepara();
        int mortos = 0;
        for (int decimo = 1; decimo < 10; ++decimo) {
            mortos += rodaFilho(nome, pasta, *duracao * decimo / 10) ? 0 : 1;
            confere(decimo);
        }
        return mortos;
    }

    // Named after this test's process: tests that kill children run side by side.
    static QString appFilho() { return QStringLiteral("radeze-filho-%1").arg(QCoreApplication::applicationPid()); }
    void encerraSessoesDoFilho()
    {
        db::Connection master("master-filho");
        master.open(testsupport::TestServer::admin());
        for (int i = 0; i < 600; ++i) {
            db::Query q(master, "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = :app");
            q.bind(":app", appFilho());
            if (q.exec().first() && q.value(0).asInt() == 0)
                return;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "the killed child's sessions did not end";
    }

    QString alvo;

private:
    QTemporaryDir temporarios_;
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
    // The manifest names the pair, in a folder of its own, with each file's checksum.
    const TFrmBkpBanco::Copia copia = TFrmBkpBanco::LeCopia(pasta.path());
    const QString par = QFileInfo(copia.banco).dir().dirName();
    EXPECT_TRUE(par.startsWith("BkpRadEzePrd-")) << par.toStdString();
    EXPECT_EQ(arquivos(pasta.path()), (QStringList{par + "/BkpLogins.sql", par + "/BkpRadEzePrd.BAK", "BkpRadEzePrd.sha256"}));
    EXPECT_EQ(conteudo(pasta.filePath("BkpRadEzePrd.sha256")),
              soma(conteudo(copia.banco)) + "  " + par.toUtf8() + "/BkpRadEzePrd.BAK\n" + soma(conteudo(copia.logins)) + "  "
                  + par.toUtf8() + "/BkpLogins.sql\n");
    const QStringList privados = arquivos(pasta.path()) << par;
    for (const QString& arquivo : privados)
        EXPECT_FALSE(QFile::permissions(pasta.filePath(arquivo)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            << arquivo.toStdString();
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
    EXPECT_TRUE(App::instance().session().LoginOk) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(App::instance().session().Sgl_Uni, "ABC");
    App::instance().DtbRADEZE().close();

    // The inactive user's login came back unable to connect.
    db::Query papel(*adminConnection, "SELECT rolcanlogin FROM pg_roles WHERE rolname = :n");
    ASSERT_TRUE(papel.bind("n", inativo).exec().first());
    EXPECT_FALSE(papel.value(0).variant().toBool());

    // The laboratory login has the installation's own password, kept with the administrator's login.
    db::ConnectParams laboratorio = testsupport::TestServer::admin(alvo);
    laboratorio.user = "LABORATORIO";
    laboratorio.password = testsupport::TestServer::senhaLaboratorio();
    db::Connection lab("laboratorio");
    EXPECT_NO_THROW(lab.open(laboratorio));
}

// No two installations share the laboratory login's password: each generates its own the first time a restore
// needs it and keeps it, owner-only, with the administrator's login.
TEST(SenhaLaboratorio, EachInstallationGeneratesItsOwnAndKeepsItWithTheAdministratorsLogin)
{
    QTemporaryDir uma, outra;
    const QString arquivo = uma.filePath("admin.ini");
    settings::AdminSecret::write({"sa", "SENHA_DO_SA"}, arquivo);
    const QString senha = settings::AdminSecret::laboratoryPassword(arquivo);
    EXPECT_EQ(senha.size(), 24);
    EXPECT_EQ(settings::AdminSecret::laboratoryPassword(arquivo), senha);
    EXPECT_NE(settings::AdminSecret::laboratoryPassword(outra.filePath("admin.ini")), senha);
    EXPECT_EQ(settings::AdminSecret::read(arquivo)->password, "SENHA_DO_SA");
    EXPECT_EQ(QFile::permissions(arquivo) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    const QStringList anteriores = arquivos(pasta.path());
    const TFrmBkpBanco::Copia copia = TFrmBkpBanco::LeCopia(pasta.path());
    const QByteArray anterior = conteudo(copia.banco);
    ASSERT_FALSE(anterior.isEmpty());

    // A folder where nothing can be created: told, and the last good backup is still there.
    grava(pasta.filePath("um-arquivo"), "x");
    try {
        form.Executa(TFrmBkpBanco::Operacao::Backup, pasta.filePath("um-arquivo"), true);
        ADD_FAILURE() << "the backup did not fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "A pasta " + pasta.filePath("um-arquivo")
                                   + " não existe. Escolha uma pasta existente e tente novamente.");
    }
    EXPECT_TRUE(prompts.shown().isEmpty());
    QFile::remove(pasta.filePath("um-arquivo"));
    EXPECT_EQ(arquivos(pasta.path()), anteriores);

    // No backup in the folder.
    QTemporaryDir vazia;
    EXPECT_FALSE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true));
    EXPECT_EQ(prompts.texts(),
              QStringList{"O arquivo de cópia de segurança do banco de dados (BkpRadEzePrd.BAK) não foi localizado na pasta indicada."});

    // A copy whose archive was altered by one byte after the backup: refused before anything is touched.
    ASSERT_EQ(QProcess::execute("cp", {"-a", pasta.path() + "/.", vazia.path()}), 0);
    const TFrmBkpBanco::Copia copiada = TFrmBkpBanco::LeCopia(vazia.path());
    QByteArray alterado = anterior;
    alterado[alterado.size() / 2] = char(alterado.at(alterado.size() / 2) ^ 1);
    grava(copiada.banco, alterado);
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    prompts.clear();
    EXPECT_FALSE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts()[0].startsWith("A cópia de segurança não pode ser restaurada: o arquivo BkpRadEzePrd.BAK não "
                                              "confere com a sua soma de verificação (BkpRadEzePrd.sha256)"))
        << prompts.texts()[0].toStdString();
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));

    // An archive damaged as it was written, whose checksum matches, cut in its data: the restore fails and the
    // branch database stays, with the user's connection.
    const QByteArray metade = anterior.left(anterior.size() - 16);
    grava(copiada.banco, metade);
    const QString manifesto = vazia.filePath(TFrmBkpBanco::kManifesto);
    grava(manifesto, conteudo(manifesto).replace(copiada.somaBanco, soma(metade)));
    try {
        form.Executa(TFrmBkpBanco::Operacao::Restauracao, vazia.path(), true);
        ADD_FAILURE() << "a damaged archive was restored";
    } catch (const db::DbError& e) {
        const QString log = QDir(settings::dataDir()).filePath("LogCopiaSeguranca.txt");
        EXPECT_TRUE(e.message().startsWith("Houve um erro na restauração da cópia de segurança.\n\nO programa pg_restore do "
                                           "servidor de banco de dados terminou com erro (os detalhes estão no arquivo "
                                           + log + ")."))
            << e.message().toStdString();
        EXPECT_TRUE(conteudo(log).startsWith("pg_restore: ")) << conteudo(log).toStdString();
        EXPECT_TRUE(e.message().endsWith("\n\nNada foi alterado no banco de dados.")) << e.message().toStdString();
    }
    EXPECT_TRUE(App::instance().DtbRADEZE().isOpen());
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());

    // A manifest that names a file outside its folder is no backup.
    grava(manifesto, soma(anterior) + "  ../" + QFileInfo(copia.banco).dir().dirName().toUtf8() + "/BkpRadEzePrd.BAK\n");
    EXPECT_TRUE(TFrmBkpBanco::LeCopia(vazia.path()).banco.isEmpty());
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
    const QStringList anteriores = arquivos(pasta.path());
    const QString anterior = QFileInfo(TFrmBkpBanco::LeCopia(pasta.path()).banco).dir().dirName();
    std::unique_ptr<QSettings>(settings::machineSettings())->setValue("Tools/TimeLimitSeconds", 3);

    db::Transaction trava(*adminConnection);
    sql("LOCK TABLE TbUnidades IN ACCESS EXCLUSIVE MODE");
    std::atomic<bool> fim{false};
    std::atomic<int> modo{-1};
    std::thread vigia([&] {
        while (!fim) {
            for (const QString& par : QDir(pasta.path()).entryList({"BkpRadEzePrd-*"}, QDir::Dirs)) {
                struct stat st {};
                if (par != anterior && ::stat(pasta.filePath(par + "/BkpRadEzePrd.BAK").toLocal8Bit().constData(), &st) == 0)
                    modo = int(st.st_mode & 0777);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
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
    EXPECT_EQ(arquivos(pasta.path()), anteriores);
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
        EXPECT_TRUE(e.message().endsWith("\n\nNada foi alterado no banco de dados.")) << e.message().toStdString();
    }
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
}

// A demo branch on a server the workstation updates before the login (the program asks for no demo there): the
// update applies the demo's functions again with the schema's, so the backup an ordinary user with the backup
// screen's right makes of it restores through the screen.
TEST_F(BackupTest, ADemoBranchUpdatedBeforeTheLoginRestoresFromItsOwnBackup)
{
    const server::DatabaseBuilder builder;
    builder.update(*adminConnection, true);
    sql("UPDATE TbImpressaoScripts SET Cod_Imp = 'versao anterior'");  // the scripts of a new release
    ASSERT_TRUE(App::instance().atualizaEstrutura(false, PedeSenhaSupervisor));
    EXPECT_TRUE(builder.upToDate(*adminConnection, false));
    EXPECT_EQ(valor("SELECT count(*) FROM pg_proc WHERE proname IN ('fndemorecebeparcelas', 'fndemorecebeaopreco')"), "2");

    entraComo(criaUsuario("BKP", "SENHA1", {"MitCompac"}));
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    adminConnection->close();
    {
        TFrmBkpBanco form;
        executa(form, true, pasta.path());
    }
    ASSERT_EQ(prompts.texts().size(), 2) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.texts()[1].startsWith("Restauração realizada com sucesso.")) << prompts.texts()[1].toStdString();
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
}

// A folder chosen in the list and removed from the disk before the button is pressed leaves the list, which then
// shows the next folder as current: the backup is refused naming the chosen folder, and nothing is written in the
// other.
TEST_F(BackupTest, AChosenFolderThatVanishedIsRefusedAndNothingGoesIntoTheNext)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkdir("a") && QDir(raiz.path()).mkdir("b"));
    const QString escolhida = raiz.filePath("a");
    TFrmBkpBanco form;
    form.show();
    auto* arvore = form.findChild<QTreeView*>("DirPasta");
    auto* modelo = static_cast<QFileSystemModel*>(arvore->model());
    arvore->setCurrentIndex(modelo->index(escolhida));
    QTRY_COMPARE_WITH_TIMEOUT(modelo->rowCount(modelo->index(raiz.path())), 2, 10000);
    const QPersistentModelIndex linha(arvore->currentIndex());
    ASSERT_TRUE(QDir(escolhida).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!linha.isValid(), 10000);
    EXPECT_EQ(modelo->filePath(arvore->currentIndex()), raiz.filePath("b"));
    EXPECT_EQ(form.pasta(), escolhida);

    form.findChild<QPushButton*>("BtnExecutar")->click();
    EXPECT_EQ(prompts.texts(),
              (QStringList{kConfirmacao, "A pasta " + escolhida + " não existe. Escolha uma pasta existente e tente novamente."}));
    EXPECT_TRUE(arquivos(raiz.path()).isEmpty()) << arquivos(raiz.path()).join('|').toStdString();
}

// With no server at the branch's address, the backup, the restore and the update before the login say so in
// Portuguese, naming the address, as the login does.
TEST_F(BackupTest, WithoutTheServerEveryToolSaysWhatToCheck)
{
    QTemporaryDir pasta;
    db::ConnectParams semServidor = database->admin();
    semServidor.port = testsupport::freePort();
    App::instance().setBranchParams(semServidor);
    const QString esperada = MensagemSemServidor(semServidor);
    TFrmBkpBanco form;
    for (auto operacao : {TFrmBkpBanco::Operacao::Backup, TFrmBkpBanco::Operacao::Restauracao}) {
        try {
            form.Executa(operacao, pasta.path(), true);
            ADD_FAILURE() << "ran without a server";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), esperada);
        }
    }
    sql("UPDATE TbImpressaoScripts SET Cod_Imp = 'versao anterior'");
    try {
        App::instance().atualizaEstrutura(false, PedeSenhaSupervisor);
        ADD_FAILURE() << "updated without a server";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), esperada);
    }
    EXPECT_TRUE(arquivos(pasta.path()).isEmpty());
}

// What the tools write when they fail becomes what to check; anything else names the file that keeps it.
TEST_F(BackupTest, AToolsFailureIsToldInPortugueseNamingWhatToCheck)
{
    const db::ConnectParams admin = database->admin();
    const QString log = QDir(settings::dataDir()).filePath("LogTeste.txt");
    const struct {
        const char* saida;
        GravaEm destino;
        QString mensagem;
    } casos[] = {
        {"pg_dump: error: could not write to file: No space left on device", GravaEm::Pasta,
         "Não há espaço livre no disco da pasta /copias. Libere espaço nesse disco ou escolha outra pasta e tente novamente."},
        {"pg_restore: error: could not execute query: ERROR:  could not extend file \"base/1/2\": No space left on device",
         GravaEm::Servidor,
         "Não há espaço livre no disco do servidor do banco de dados (" + admin.host + "). Libere espaço nesse disco e tente novamente."},
        {"pg_dump: error: could not open output file \"/copias/x\": Permission denied", GravaEm::Pasta,
         "Não há permissão para usar a pasta /copias ou os seus arquivos. Verifique as permissões da pasta ou escolha outra e tente novamente."},
        {"pg_dump: error: query failed: ERROR:  permission denied for table tbx", GravaEm::Pasta,
         "O programa pg_dump do servidor de banco de dados terminou com erro (os detalhes estão no arquivo " + log
             + "). Verifique se o servidor está ligado e acessível e se há espaço livre em disco, e tente novamente."},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(MotivoFalhaFerramenta("pg_dump", caso.saida, admin, "/copias", caso.destino, log), caso.mensagem) << caso.saida;
    }
    EXPECT_EQ(conteudo(log), "pg_dump: error: query failed: ERROR:  permission denied for table tbx");
}

// Run by the tests below in a child process, which they kill at some moment: a backup into, or a restore from,
// the folder RADEZE_FILHO_PASTA, of the database RADEZE_FILHO_BANCO. Skipped when run on their own.
class BackupProcessoFilho : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta = qEnvironmentVariable("RADEZE_FILHO_PASTA");
        if (pasta.isEmpty())
            GTEST_SKIP() << "started by the BackupTest tests that kill it";
        testsupport::TestServer::gravaSegredoAdministrador();
        App::instance().setBranchParams(testsupport::TestServer::admin(qEnvironmentVariable("RADEZE_FILHO_BANCO")));
    }
    ui::ScriptedPrompts prompts;
    QString pasta;
};

TEST_F(BackupProcessoFilho, FazBackup)
{
    TFrmBkpBanco form;
    EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Backup, pasta, false)) << prompts.texts().join('|').toStdString();
}

TEST_F(BackupProcessoFilho, Restaura)
{
    TFrmBkpBanco form;
    EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta, false)) << prompts.texts().join('|').toStdString();
}

// A backup killed at moments all along its work: the manifest always names one whole pair, the previous one or
// the new one, both files of one folder, each as its checksum says, the archive readable. The next backup takes
// away what the killed ones left.
TEST_F(BackupTest, ABackupKilledAtAnyMomentLeavesAWholePairNamed)
{
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    const db::ConnectParams admin = database->admin();
    const int mortos = interrompeEmCadaDecimo("FazBackup", pasta.path(), [] {}, [&](int decimo) {
        const TFrmBkpBanco::Copia copia = TFrmBkpBanco::LeCopia(pasta.path());
        ASSERT_FALSE(copia.banco.isEmpty()) << "killed at " << decimo << "/10";
        EXPECT_EQ(QFileInfo(copia.banco).dir(), QFileInfo(copia.logins).dir());
        EXPECT_EQ(soma(conteudo(copia.banco)), copia.somaBanco);
        EXPECT_EQ(soma(conteudo(copia.logins)), copia.somaLogins);
        QString saida;
        EXPECT_EQ(ExecutaFerramenta("pg_restore", {"--list", copia.banco}, admin, &saida), 0) << saida.toStdString();
    });
    EXPECT_GE(mortos, 3);

    fazBackup(pasta.path());
    EXPECT_EQ(QDir(pasta.path()).entryList({"BkpRadEzePrd-*"}, QDir::Dirs).size(), 1);
}

// The restore killed at moments all along its work: after every kill the branch has a whole database, the one
// before the restore or the restored one; a run to the end restores it and leaves nothing of its own.
TEST_F(BackupTest, KillingTheRestoreAtAnyMomentLeavesTheBranchItsDatabase)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ANT')");
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    adminConnection->close();
    App::instance().DtbRADEZE().close();
    auto ramo = [&](const QString& sql) {
        db::Connection c("ramo");
        c.open(database->admin());
        db::Query q(c, sql);
        q.exec();
        return q.first() ? q.value(0).asInt() : -1;
    };
    const int mortos = interrompeEmCadaDecimo(
        "Restaura", pasta.path(), [&] { ramo("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV') RETURNING 1"); },
        [&](int decimo) {
            ASSERT_TRUE(existeBanco(database->name())) << "killed at " << decimo << "/10";
            EXPECT_EQ(ramo("SELECT count(*) FROM TbUnidades WHERE Sgl_Uni = 'ANT'"), 1) << "killed at " << decimo << "/10";
        });
    EXPECT_GE(mortos, 3);
    ASSERT_TRUE(rodaFilho("Restaura", pasta.path(), 120000));
    EXPECT_EQ(ramo("SELECT count(*) FROM TbUnidades WHERE Sgl_Uni = 'NOV'"), 0);
    EXPECT_FALSE(existeBanco(database->name() + "_restauracao"));
    EXPECT_FALSE(existeBanco(database->name() + "_anterior"));
}

namespace {

// A pair in `pasta` holding the given archive and logins, named by a manifest with their true checksums, as
// sha256sum writes it: what a foreign file looks like once someone wrote its manifest.
void gravaPar(const QString& pasta, const QByteArray& banco, const QByteArray& logins)
{
    const QDir dir(pasta);
    ASSERT_TRUE(dir.mkpath("BkpRadEzePrd-outro"));
    grava(dir.filePath("BkpRadEzePrd-outro/BkpRadEzePrd.BAK"), banco);
    grava(dir.filePath("BkpRadEzePrd-outro/BkpLogins.sql"), logins);
    grava(dir.filePath(TFrmBkpBanco::kManifesto), soma(banco) + "  BkpRadEzePrd-outro/BkpRadEzePrd.BAK\n" + soma(logins)
                                                      + "  BkpRadEzePrd-outro/BkpLogins.sql\n");
}

// The archive of a database that is no branch's, though it has a schema dbo of its own.
QByteArray arquivoDeOutroBanco(const QString& nome)
{
    const db::ConnectParams admin = testsupport::TestServer::admin();
    db::Connection master("outro-banco");
    master.open(admin);
    master.execute("CREATE DATABASE " + nome);
    {
        db::Connection outro("outro-banco-tabelas");
        outro.open(testsupport::TestServer::admin(nome));
        outro.execute("CREATE SCHEMA dbo; CREATE TABLE dbo.TbNotas (Id integer PRIMARY KEY, Txt text); "
                      "INSERT INTO dbo.TbNotas VALUES (1, 'NOTA')");
    }
    QTemporaryDir pasta;
    QString saida;
    const int rc = ExecutaFerramenta("pg_dump", ArgumentosConexao(admin) + QStringList{"-Fc", "-f", pasta.filePath("a"), "-d", nome},
                                     admin, &saida);
    server::dropDatabase(admin, nome);
    EXPECT_EQ(rc, 0) << saida.toStdString();
    return conteudo(pasta.filePath("a"));
}

}  // namespace

// Files that are no archive of a branch database, whose manifest matches them: refused before the user's
// connection is closed or the server touched, in Portuguese, and the branch database stays as it was.
TEST_F(BackupTest, AnArchiveThatIsNoBranchBackupIsRefusedBeforeAnythingIsTouched)
{
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    const TFrmBkpBanco::Copia copia = TFrmBkpBanco::LeCopia(pasta.path());
    const QByteArray logins = conteudo(copia.logins), bom = conteudo(copia.banco);
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489");
    const QList<std::pair<const char*, QByteArray>> casos{{"empty", {}},
                                                         {"text", "Lista de presença\nTurma 1\n"},
                                                         {"image", png},
                                                         {"cut in its list", bom.left(bom.size() / 2)},
                                                         {"another database", arquivoDeOutroBanco(database->name() + "_outro")}};
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    TFrmBkpBanco form;
    for (const auto& [caso, arquivo] : casos) {
        QTemporaryDir outra;
        gravaPar(outra.path(), arquivo, logins);
        prompts.clear();
        EXPECT_FALSE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, outra.path(), true)) << caso;
        EXPECT_EQ(prompts.texts(), QStringList{"A cópia de segurança não pode ser restaurada: o arquivo BkpRadEzePrd.BAK não "
                                               "é uma cópia de segurança do banco de dados do Marvesta ou está danificado."
                                               "\n\nNada foi alterado no banco de dados."})
            << caso;
        EXPECT_TRUE(App::instance().DtbRADEZE().isOpen()) << caso;
        EXPECT_FALSE(existeBanco(database->name() + "_restauracao")) << caso;
    }
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_TRUE(marca.exec().hasRow());
}

// The logins file taken away while the database is being restored: the users still get their logins back, as
// the file was when its checksum was checked.
TEST_F(BackupTest, ALoginsFileThatDisappearsDuringTheRestoreStillGivesTheUsersTheirLogins)
{
    const QString usuario = createUser("BKP", "SENHA1");
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    sql(QStringLiteral("DROP ROLE \"%1\"").arg(usuario));
    adminConnection->close();
    const QString logins = TFrmBkpBanco::LeCopia(pasta.path()).logins;
    std::atomic<bool> fim{false}, removido{false};
    std::thread vigia([&] {
        db::Connection master("vigia");
        master.open(testsupport::TestServer::admin());
        while (!fim && !removido) {
            db::Query q(master, "SELECT 1 FROM pg_database WHERE datname = :nome");
            if (q.bind("nome", database->name() + "_restauracao").exec().hasRow())
                removido = QFile::remove(logins);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    TFrmBkpBanco form;
    EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta.path(), true));
    fim = true;
    vigia.join();
    ASSERT_TRUE(removido);
    ASSERT_EQ(prompts.texts().size(), 1) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.texts()[0].startsWith("Restauração realizada com sucesso."));

    db::Connection conexao("usuario-restaurado");
    EXPECT_NO_THROW(conexao.open(database->as(usuario, CodificaSenha("SENHA1"))));
}

// A folder whose name a shell would split or read as an option or a command: the backup and the restore go
// through it as any other, and no tool they start carries the administrator's password on its command line.
TEST_F(BackupTest, OddFolderNamesAreOnlyPathsAndNoCommandLineCarriesThePassword)
{
    QTemporaryDir base;
    const QString pasta = base.filePath("-d c\u00f3pia 'a' \"b\" $(id); `id`");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QByteArray senha = testsupport::TestServer::admin().password.toUtf8();
    ASSERT_FALSE(senha.isEmpty());
    std::atomic<bool> fim{false};
    std::atomic<int> ferramentas{0};
    QByteArrayList comSenha;
    std::thread vigia([&] {
        while (!fim) {
            for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile f("/proc/" + pid + "/cmdline");
                if (!pid.front().isDigit() || !f.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray linha = f.readAll();
                if (linha.contains("pg_dump") || linha.contains("pg_restore"))
                    ++ferramentas;
                if (linha.contains(senha))
                    comSenha << linha;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    fazBackup(pasta);
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('NOV')");
    adminConnection->close();
    {
        TFrmBkpBanco form;
        EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, pasta, true)) << prompts.texts().join('|').toStdString();
    }
    fim = true;
    vigia.join();
    EXPECT_GT(ferramentas, 0);
    EXPECT_TRUE(comSenha.isEmpty()) << comSenha.join('\n').toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{TFrmBkpBanco::kManifesto});
    adminConnection->open(database->admin());
    db::Query marca(*adminConnection, "SELECT 1 FROM TbUnidades WHERE Sgl_Uni = 'NOV'");
    EXPECT_FALSE(marca.exec().hasRow());
}

// A new backup takes away the earlier pairs it wrote, and only those: copies the user keeps beside them, under
// names that merely start like a pair's, stay.
TEST_F(BackupTest, ANewBackupRemovesOnlyThePairsItWrote)
{
    QTemporaryDir pasta;
    fazBackup(pasta.path());
    const QString anterior = QFileInfo(TFrmBkpBanco::LeCopia(pasta.path()).banco).dir().dirName();
    const QStringList guardadas{anterior + " (cópia)", "BkpRadEzePrd-dezembro"};
    for (const QString& guardada : guardadas)
        ASSERT_EQ(QProcess::execute("cp", {"-a", pasta.filePath(anterior), pasta.filePath(guardada)}), 0);
    // A link named as a pair, to a folder elsewhere (an external disk): neither it nor what it points to goes.
    QTemporaryDir externa;
    QFile guardado(externa.filePath("guardado.txt"));
    ASSERT_TRUE(guardado.open(QIODevice::WriteOnly));
    guardado.close();
    const QString link = QStringLiteral("BkpRadEzePrd-Extern");
    ASSERT_TRUE(QFile::link(externa.path(), pasta.filePath(link)));
    fazBackup(pasta.path());
    const QString nova = QFileInfo(TFrmBkpBanco::LeCopia(pasta.path()).banco).dir().dirName();
    EXPECT_NE(nova, anterior);
    EXPECT_EQ(arquivos(externa.path()), QStringList{"guardado.txt"});
    QStringList esperadas = guardadas;
    esperadas << nova << link;
    esperadas.sort();
    QStringList pastas = QDir(pasta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    pastas.sort();
    EXPECT_EQ(pastas, esperadas);
    for (const QString& guardada : guardadas)
        EXPECT_EQ(arquivos(pasta.filePath(guardada)), (QStringList{"BkpLogins.sql", "BkpRadEzePrd.BAK"})) << guardada.toStdString();
}
