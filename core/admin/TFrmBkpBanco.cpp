#include "core/admin/TFrmBkpBanco.h"

#include "core/admin/TDmFerram.h"
#include "core/admin/TFrmManut.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/server/EmbeddedServer.h"
#include "platform/settings/AdminSecret.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmBkpBanco.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// The login the computer-lab program connects with; its password is the installation's own, kept with the
// administrator's login.
const char* const kLoginLaboratorio = "LABORATORIO";

// Each pair's folder inside the chosen one: the prefix and six letters or digits drawn when it is made.
const char* const kPrefixoPar = "BkpRadEzePrd-";
const char* const kSufixoPar = "XXXXXX";

// Where the output of a client program that failed is kept for whoever looks into it.
QString logDasFerramentas() { return QDir(settings::dataDir()).filePath("LogCopiaSeguranca.txt"); }

// Runs a statement whose identifiers (%I) and literals (%L) the server quotes.
void executaFormatado(db::Connection& c, const QString& modelo, const QStringList& valores)
{
    QString sql = "SELECT format(:modelo";
    for (qsizetype i = 0; i < valores.size(); ++i)
        sql += QStringLiteral(", :v%1::text").arg(i);
    db::Query q(c, sql + ")");
    q.bind("modelo", modelo);
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.bind(QStringLiteral("v%1").arg(i), valores[i]);
    q.exec();
    q.first();
    c.execute(q.value(0).asString());
}

bool existeBanco(db::Connection& c, const QString& nome)
{
    db::Query q(c, "SELECT 1 FROM pg_database WHERE datname = :nome");
    return q.bind("nome", nome).exec().hasRow();
}

// Drops a database of the restore's own (never the branch's): sessions a killed tool left behind go with it.
void apagaBanco(db::Connection& c, const QString& nome)
{
    if (existeBanco(c, nome))
        executaFormatado(c, "DROP DATABASE %I WITH (FORCE)", {nome});
}

bool existePapel(db::Connection& c, const QString& nome, bool* superusuario = nullptr)
{
    db::Query q(c, "SELECT rolsuper FROM pg_roles WHERE rolname = :nome");
    q.bind("nome", nome).exec();
    const bool existe = q.first();
    if (superusuario)
        *superusuario = existe && q.value(0).variant().toBool();
    return existe;
}

// Program users act through the group role "Usuarios".
void incluiEmUsuarios(db::Connection& c, const QString& nome)
{
    db::Query q(c, "SELECT pg_has_role(:nome, 'Usuarios', 'MEMBER')");
    q.bind("nome", nome).exec();
    q.first();
    if (!q.value(0).variant().toBool())
        executaFormatado(c, "GRANT \"Usuarios\" TO %I", {nome});
}

// The database must have no session but ours (`exceto`); otherwise the user is told whose they are.
bool semOutrosUsuarios(db::Connection& master, const QString& banco, int exceto)
{
    db::Query q(master, R"(
SELECT usename, COALESCE(host(client_addr), 'local') AS origem
  FROM pg_stat_activity
 WHERE datname = :banco AND pid <> :exceto AND backend_type = 'client backend'
 ORDER BY usename, origem)");
    q.bind("banco", banco).bind("exceto", exceto).exec();
    QStringList sessoes;
    while (q.next())
        sessoes << q.value("usename").asString() + " (" + q.value("origem").asString() + ")";
    if (sessoes.isEmpty())
        return true;
    ui::Prompts::warning("A cópia de segurança não pode ser restaurada enquanto houver outros usuários conectados ao "
                         "banco de dados:\n" + sessoes.join("\n") + "\n\nPeça a eles que saiam do sistema e tente novamente.");
    return false;
}

// The password verifiers of the logins saved with a backup (the file's contents), by login name.
QHash<QString, QString> senhasDosLogins(const QByteArray& logins)
{
    static const QRegularExpression alteraPapel(R"(^ALTER ROLE ("(?:[^"]|"")+"|\S+) WITH .* PASSWORD '((?:[^']|'')*)';$)");
    QHash<QString, QString> senhas;
    for (const QByteArray& linha : logins.split('\n')) {
        const QRegularExpressionMatch m = alteraPapel.match(QString::fromUtf8(linha).trimmed());
        if (!m.hasMatch())
            continue;
        QString nome = m.captured(1);
        if (nome.startsWith('"'))
            nome = nome.mid(1, nome.size() - 2).replace("\"\"", "\"");
        senhas.insert(nome, m.captured(2).replace("''", "'"));
    }
    return senhas;
}

// Every user of the restored database gets its login back with the password it had when the backup was
// made, which is the one its restored user row expects, able to connect unless the row says inactive. The
// server's administrators are never touched. Returns the users that have no login here and none in the
// backup.
QStringList recriaLogins(db::Connection& master, const db::ConnectParams& admin, const QString& banco,
                         const QHash<QString, QString>& senhas)
{
    QHash<QString, QString> usuarios;  // name -> LOGIN or NOLOGIN
    {
        db::ConnectParams p = admin;
        p.database = banco;
        db::Connection restaurado("restauracao-usuarios");
        restaurado.open(p);
        db::Query q(restaurado, "SELECT rtrim(Nom_Usu), bool_or(btrim(COALESCE(Flg_Sit, '')) <> 'I') FROM TbUsuarios GROUP BY 1");
        q.exec();
        while (q.next())
            usuarios.insert(q.value(0).asString(), q.value(1).variant().toBool() ? "LOGIN" : "NOLOGIN");
    }
    QStringList semLogin;
    for (auto usuario = usuarios.cbegin(); usuario != usuarios.cend(); ++usuario) {
        const QString& nome = usuario.key();
        bool superusuario = false;
        const bool existe = existePapel(master, nome, &superusuario);
        if (superusuario)
            continue;
        const auto senha = senhas.constFind(nome);
        if (senha == senhas.cend()) {
            if (existe)
                executaFormatado(master, "ALTER ROLE %I %s", {nome, usuario.value()});
            else
                semLogin << nome;
            continue;
        }
        if (!existe)
            executaFormatado(master, "CREATE ROLE %I NOLOGIN", {nome});
        executaFormatado(master, "ALTER ROLE %I %s PASSWORD %L", {nome, usuario.value(), *senha});
        incluiEmUsuarios(master, nome);
    }
    semLogin.sort();
    return semLogin;
}

// The laboratory login takes the installation's password; the server gets only its verifier.
void recriaLoginLaboratorio(db::Connection& master, const QString& senha)
{
    if (!existePapel(master, kLoginLaboratorio))
        executaFormatado(master, "CREATE ROLE %I LOGIN", {kLoginLaboratorio});
    executaFormatado(master, "ALTER ROLE %I LOGIN PASSWORD %L",
                     {kLoginLaboratorio, db::verificadorSenha(master, kLoginLaboratorio, senha)});
    incluiEmUsuarios(master, kLoginLaboratorio);
}

// The SHA-256 of a file in hexadecimal; empty when it cannot be read.
QByteArray somaDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    QCryptographicHash soma(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !soma.addData(&f))
        return {};
    return soma.result().toHex();
}

// The whole of a small file; empty when it cannot be read.
QByteArray conteudoDoArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names the pair in `par` (a folder inside `dir`) as the backup: the manifest is written under another name
// and renamed over the previous one. False when it could not be written; the previous manifest then stays.
bool gravaManifesto(const QDir& dir, const QString& par)
{
    QByteArray linhas;
    for (const char* arquivo : {TFrmBkpBanco::kArquivoBanco, TFrmBkpBanco::kArquivoLogins}) {
        const QString caminho = par + "/" + arquivo;
        const QByteArray soma = somaDoArquivo(dir.filePath(caminho));
        if (soma.isEmpty())
            return false;
        linhas += soma + "  " + caminho.toUtf8() + "\n";
    }
    QSaveFile manifesto(dir.filePath(TFrmBkpBanco::kManifesto));
    return manifesto.open(QIODevice::WriteOnly) && manifesto.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
           && manifesto.write(linhas) == linhas.size() && manifesto.commit();
}

// The folders of earlier pairs, and of backups that stopped before naming theirs; `atual` is kept. Only names
// of the form a backup draws: a copy the user keeps beside them under a longer name is not ours to remove, nor
// a link, whose removal would empty the folder it points to.
void apagaParesAntigos(const QDir& dir, const QString& atual)
{
    static const QRegularExpression nomeDePar(
        QStringLiteral("^%1[A-Za-z0-9]{%2}$").arg(QRegularExpression::escape(kPrefixoPar)).arg(qstrlen(kSufixoPar)));
    for (const QString& par : dir.entryList({QString(kPrefixoPar) + "*"}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (par != atual && nomeDePar.match(par).hasMatch())
            QDir(dir.filePath(par)).removeRecursively();
    }
}

// The branch's functions are restored without their bodies checked; they are checked here, in the restored
// database, as the server checks them when they are created.
void confereCorpoDasFuncoes(db::Connection& restaurado)
{
    restaurado.execute("SET check_function_bodies = on");
    db::Query q(restaurado, R"(
SELECT p.oid::regprocedure::text, l.lanvalidator::regproc::text, p.oid::integer
  FROM pg_proc p
  JOIN pg_namespace n ON n.oid = p.pronamespace
  JOIN pg_language l ON l.oid = p.prolang
 WHERE n.nspname = 'dbo' AND l.lanvalidator <> 0
 ORDER BY 1)");
    q.exec();
    while (q.next()) {
        try {
            restaurado.execParams(QStringLiteral("SELECT %1($1::oid)").arg(q.value(1).asString()), {q.value(2).variant()});
        } catch (const db::DbError& e) {
            throw db::DbError("A função " + q.value(0).asString() + " da cópia de segurança não é válida:\n" + e.message());
        }
    }
}

// The tables, functions and grants of schema dbo, as the archive's list names them.
QStringList catalogoDoArquivo(const QString& lista)
{
    static const QRegularExpression entrada(R"(^\d+; \d+ \d+ (TABLE|FUNCTION|PROCEDURE|ACL) dbo (.+) \S+$)");
    QStringList itens;
    for (const QString& linha : lista.split('\n')) {
        const QRegularExpressionMatch m = entrada.match(linha.trimmed());
        if (!m.hasMatch())
            continue;
        const QString tipo = m.captured(1) == "PROCEDURE" ? QStringLiteral("FUNCTION") : m.captured(1);
        const QString nome = m.captured(2);
        itens << tipo + " " + nome.left(nome.indexOf('('));
    }
    itens.sort();
    return itens;
}

QStringList catalogoDoBanco(db::Connection& c)
{
    db::Query q(c, R"(
SELECT 'TABLE ' || c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = 'dbo' AND c.relkind IN ('r', 'p')
UNION ALL
SELECT 'FUNCTION ' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = 'dbo' AND p.prokind IN ('f', 'p')
UNION ALL
SELECT 'ACL ' || CASE WHEN c.relkind = 'S' THEN 'SEQUENCE ' ELSE 'TABLE ' END || c.relname
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = 'dbo' AND c.relacl IS NOT NULL
UNION ALL
SELECT 'ACL COLUMN ' || c.relname || '.' || a.attname
  FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = 'dbo' AND a.attacl IS NOT NULL AND NOT a.attisdropped
UNION ALL
SELECT 'ACL FUNCTION ' || p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = 'dbo' AND p.proacl IS NOT NULL)");
    q.exec();
    QStringList itens;
    while (q.next())
        itens << q.value(0).asString();
    itens.sort();
    return itens;
}

// An archive of a branch database lists the tables a restore and a login read.
bool ehBancoDaFilial(const QString& lista)
{
    const QStringList itens = catalogoDoArquivo(lista);
    for (const char* tabela : {"tbusuarios", "tbgrpusu", "tbparametros", "tbunidades"})
        if (!itens.contains(QStringLiteral("TABLE ") + tabela))
            return false;
    return true;
}

// The restored database must hold what the archive lists: the same tables, functions and grants.
void confereCatalogo(db::Connection& restaurado, const QString& lista)
{
    const QStringList esperado = catalogoDoArquivo(lista), restaurou = catalogoDoBanco(restaurado);
    if (esperado != restaurou) {
        QStringList faltam = esperado, sobram = restaurou;
        for (const QString& item : restaurou)
            faltam.removeOne(item);
        for (const QString& item : esperado)
            sobram.removeOne(item);
        throw db::DbError("O banco de dados restaurado não confere com a lista da cópia de segurança.\n\nFaltam: "
                          + faltam.mid(0, 10).join(", ") + "\nSobram: " + sobram.mid(0, 10).join(", "));
    }
}

}  // namespace

TFrmBkpBanco::TFrmBkpBanco(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmBkpBanco>())
{
    ui->setupUi(this);
    pastas_ = new QFileSystemModel(this);
    pastas_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    pastas_->setRootPath(QDir::rootPath());
    // A folder removed from the disk leaves the list, and the list then makes a neighbour current: that is no
    // choice of the user's, so the choice stays the vanished folder, which the button refuses. Connected before
    // the view's own handlers, so that these run first.
    connect(pastas_, &QFileSystemModel::rowsAboutToBeRemoved, this, [this] { removendoPastas_ = true; });
    connect(pastas_, &QFileSystemModel::rowsRemoved, this, [this] { removendoPastas_ = false; });
    ui->DirPasta->setModel(pastas_);
    connect(ui->DirPasta->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        if (!removendoPastas_)
            pastaEscolhida_ = pastas_->filePath(atual);
    });
    for (int coluna = 1; coluna < pastas_->columnCount(); ++coluna)
        ui->DirPasta->hideColumn(coluna);
    ui->DirPasta->setCurrentIndex(pastas_->index(QDir::homePath()));
    connect(ui->RbtCopia, &QRadioButton::toggled, this, [this] { atualizaOperacao(); });
    connect(ui->BtnExecutar, &QPushButton::clicked, this, [this] { BtnExecutarClick(); });
    atualizaOperacao();
}

TFrmBkpBanco::~TFrmBkpBanco() = default;

QString TFrmBkpBanco::pasta() const { return pastaEscolhida_; }

TFrmBkpBanco::Operacao TFrmBkpBanco::operacao() const
{
    return ui->RbtCopia->isChecked() ? Operacao::Backup : Operacao::Restauracao;
}

void TFrmBkpBanco::atualizaOperacao()
{
    if (operacao() == Operacao::Backup) {
        ui->BtnExecutar->setText("Fazer cópia de segurança");
        ui->LblPasta->setText("Indique a pasta no SERVIDOR onde SERÁ GRAVADA a cópia de segurança:");
    } else {
        ui->BtnExecutar->setText("Restaurar cópia de segurança");
        ui->LblPasta->setText("Indique a pasta no SERVIDOR onde SE ENCONTRA a cópia de segurança:");
    }
}

void TFrmBkpBanco::BtnExecutarClick()
{
    if (!ui::Prompts::confirm("Neste momento, não pode haver nenhum outro usuário acessando o sistema. \n"
                              "Prossegue com a operação?"))
        return;
    try {
        Executa(operacao(), pasta(), true);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

bool TFrmBkpBanco::Executa(Operacao operacao, const QString& pasta, bool mostraResultados)
{
    if (!QFileInfo(pasta).isDir())
        throw db::DbError("A pasta " + pasta + " não existe. Escolha uma pasta existente e tente novamente.");
    ui::WaitCursor espera;
    TDmFerram dm;
    return operacao == Operacao::Backup ? fazBackup(dm, pasta, mostraResultados) : restaura(dm, pasta);
}

TFrmBkpBanco::Copia TFrmBkpBanco::LeCopia(const QString& pasta)
{
    Copia copia;
    QFile manifesto(QDir(pasta).filePath(kManifesto));
    if (!manifesto.open(QIODevice::ReadOnly | QIODevice::Text))
        return copia;
    // Only the two files of a pair folder: the manifest never leads outside the chosen folder.
    static const QRegularExpression linha(QStringLiteral(R"(^([0-9a-f]{64})  (%1[A-Za-z0-9]+/(%2|%3))$)")
                                              .arg(QRegularExpression::escape(kPrefixoPar),
                                                   QRegularExpression::escape(kArquivoBanco),
                                                   QRegularExpression::escape(kArquivoLogins)));
    while (!manifesto.atEnd()) {
        const QRegularExpressionMatch m = linha.match(QString::fromUtf8(manifesto.readLine()).trimmed());
        if (!m.hasMatch())
            continue;
        const bool banco = m.captured(3) == kArquivoBanco;
        (banco ? copia.banco : copia.logins) = QDir(pasta).filePath(m.captured(2));
        (banco ? copia.somaBanco : copia.somaLogins) = m.captured(1).toLatin1();
    }
    return copia;
}

bool TFrmBkpBanco::fazBackup(TDmFerram& dm, const QString& pasta, bool mostraResultados)
{
    const QDir dir(pasta);
    // The pair is written into a new folder of its own (private to its owner, as the files the tools write),
    // beside the previous pair, which the manifest names until the new one is complete and verified.
    QTemporaryDir novo(dir.filePath(QString(kPrefixoPar) + kSufixoPar));
    if (!novo.isValid())
        throw db::DbError("Houve um erro na cópia de segurança.\n\nNão foi possível criar uma pasta em " + pasta
                          + ". Verifique se há permissão para gravar nela e espaço livre no disco, e tente novamente.");
    const QString par = QFileInfo(novo.path()).fileName();
    const QString banco = novo.filePath(kArquivoBanco);
    const db::ConnectParams& admin = dm.admin();
    QString saida;
    auto falhou = [&](const QString& programa) {
        return db::DbError("Houve um erro na cópia de segurança.\n\n"
                           + MotivoFalhaFerramenta(programa, saida, admin, pasta, GravaEm::Pasta, logDasFerramentas()));
    };
    if (ExecutaFerramenta("pg_dump", ArgumentosConexao(admin) + QStringList{"-Fc", "-f", banco, "-d", admin.database},
                          admin, &saida) != 0)
        throw falhou("pg_dump");
    if (ExecutaFerramenta("pg_dumpall", ArgumentosConexao(admin) + QStringList{"--globals-only", "-f", novo.filePath(kArquivoLogins)},
                          admin, &saida) != 0)
        throw falhou("pg_dumpall");
    // The archive must read back; then the manifest's rename makes the pair the backup.
    if (ExecutaFerramenta("pg_restore", {"--list", banco}, admin, &saida) != 0)
        throw falhou("pg_restore");
    if (!gravaManifesto(dir, par))
        throw db::DbError(QStringLiteral("Houve um erro na cópia de segurança.\n\nNão foi possível gravar o arquivo %1 na "
                                         "pasta %2. Verifique se há espaço livre no disco e permissão para gravar na "
                                         "pasta, e tente novamente.")
                              .arg(kManifesto, pasta));
    novo.setAutoRemove(false);
    apagaParesAntigos(dir, par);
    if (mostraResultados)
        ui::Prompts::message("Cópia de segurança realizada com sucesso na pasta " + pasta + ".");
    return true;
}

bool TFrmBkpBanco::restaura(TDmFerram& dm, const QString& pasta)
{
    const Copia copia = LeCopia(pasta);
    if (!QFileInfo(copia.banco).isFile()) {
        ui::Prompts::message("O arquivo de cópia de segurança do banco de dados (BkpRadEzePrd.BAK) não foi localizado na pasta indicada.");
        return false;
    }
    if (!QFileInfo(copia.logins).isFile()) {
        ui::Prompts::message("O arquivo de cópia de segurança dos usuários (BkpLogins.sql) não foi localizado na pasta indicada.");
        return false;
    }
    // A backup that is not exactly what was written is refused before anything is touched. The logins are read
    // here once and used from memory after the swap, whatever becomes of their file meanwhile.
    const QByteArray logins = conteudoDoArquivo(copia.logins);
    for (const auto& [arquivo, confere] :
         {std::pair{copia.banco, somaDoArquivo(copia.banco) == copia.somaBanco},
          std::pair{copia.logins, QCryptographicHash::hash(logins, QCryptographicHash::Sha256).toHex() == copia.somaLogins}}) {
        if (!confere) {
            ui::Prompts::error("A cópia de segurança não pode ser restaurada: o arquivo " + QFileInfo(arquivo).fileName()
                               + " não confere com a sua soma de verificação (" + kManifesto
                               + "). Ele está danificado ou foi alterado.\n\nNada foi alterado no banco de dados.");
            return false;
        }
    }
    // Only an archive of a branch database is restored: its list is read before anything is touched, and the
    // restored database is checked against it.
    const db::ConnectParams& admin = dm.admin();
    QString lista;
    if (ExecutaFerramenta("pg_restore", {"--list", copia.banco}, admin, &lista) != 0 || !ehBancoDaFilial(lista)) {
        ui::Prompts::error(QStringLiteral("A cópia de segurança não pode ser restaurada: o arquivo %1 não é uma cópia de "
                                          "segurança do banco de dados do Marvesta ou está danificado.\n\n"
                                          "Nada foi alterado no banco de dados.")
                               .arg(kArquivoBanco));
        return false;
    }
    App& app = App::instance();
    const QString senhaLaboratorio = settings::AdminSecret::laboratoryPassword(
        app.embedded() ? server::EmbeddedServer::secretFile() : settings::AdminSecret::path());

    db::Connection& master = dm.DbMasterTmp();
    const QString banco = admin.database;
    int propria = 0;
    if (app.DtbRADEZE().isOpen()) {
        db::Query q(app.DtbRADEZE(), "SELECT pg_backend_pid()");
        q.exec();
        q.first();
        propria = q.value(0).asInt();
    }
    if (!semOutrosUsuarios(master, banco, propria))
        return false;
    // Closed while the database is replaced; a restore that does not happen gives it back to the user.
    const db::ConnectParams usuario = app.DtbRADEZE().params();
    const bool usuarioConectado = app.DtbRADEZE().isOpen();
    app.DtbRADEZE().close();
    auto reabreUsuario = [&] {
        if (usuarioConectado)
            app.DtbRADEZE().open(usuario);
    };

    // The backup is restored into a database of its own and checked there. It takes the branch database's
    // name in one transaction that renames the current one aside, which goes last: whenever the work stops,
    // the branch has a database.
    const QString restaurado = banco.left(48) + "_restauracao";
    const QString anterior = banco.left(48) + "_anterior";
    apagaBanco(master, restaurado);
    if (existeBanco(master, banco))
        apagaBanco(master, anterior);
    executaFormatado(master, "CREATE DATABASE %I ENCODING 'UTF8' TEMPLATE template0", {restaurado});
    QStringList semLogin;
    try {
        if (!existePapel(master, "Usuarios"))
            master.execute("CREATE ROLE \"Usuarios\" NOLOGIN");
        QString saida;
        if (ExecutaFerramenta("pg_restore",
                              ArgumentosConexao(admin) + QStringList{"-d", restaurado, "--exit-on-error", "--single-transaction", copia.banco},
                              admin, &saida) != 0)
            throw db::DbError("Houve um erro na restauração da cópia de segurança.\n\n"
                              + MotivoFalhaFerramenta("pg_restore", saida, admin, pasta, GravaEm::Servidor,
                                                      logDasFerramentas()));
        {
            db::ConnectParams p = admin;
            p.database = restaurado;
            db::Connection conferencia("restauracao-conferencia");
            conferencia.open(p);
            confereCorpoDasFuncoes(conferencia);
            confereCatalogo(conferencia, lista);
        }
        if (!semOutrosUsuarios(master, banco, 0)) {
            apagaBanco(master, restaurado);
            reabreUsuario();
            return false;
        }
        db::Transaction troca(master);
        executaFormatado(master, "ALTER DATABASE %I RENAME TO %I", {banco, anterior});
        executaFormatado(master, "ALTER DATABASE %I RENAME TO %I", {restaurado, banco});
        troca.commit();
    } catch (const db::DbError& e) {
        // The first error is the one the user must see, with what it means for the branch: the swap did not
        // happen, so its database is as it was.
        try {
            apagaBanco(master, restaurado);
        } catch (const db::DbError&) {
        }
        try {
            reabreUsuario();
        } catch (const db::DbError&) {
        }
        throw db::DbError(e.message() + "\n\nNada foi alterado no banco de dados.", e.sqlState());
    }

    // The database is in place: what fails from here on is reported, and the restore still ends the program.
    try {
        {
            // Logins belong to the server, shared by every database on it, and two restores writing one login at
            // once fail: one restore at a time writes them (a second waits on a lock of the maintenance database),
            // all of them or none.
            db::Transaction transacao(master);
            master.execute("SELECT pg_advisory_xact_lock(hashtext('radeze-logins'))");
            semLogin = recriaLogins(master, admin, banco, senhasDosLogins(logins));
            recriaLoginLaboratorio(master, senhaLaboratorio);
            transacao.commit();
        }
        app.openAdmin();
        TFrmManut::Executa(app.DtbVLSUPER(), false);
        app.DtbVLSUPER().close();
        apagaBanco(master, anterior);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    app.DtbVLSUPER().close();
    if (!semLogin.isEmpty())
        ui::Prompts::warning("Os usuários abaixo não têm login neste servidor nem na cópia de segurança, e não poderão "
                             "entrar no sistema:\n" + semLogin.join("\n"));
    ui::Prompts::message("Restauração realizada com sucesso. \n\nO sistema deverá ser fechado e aberto novamente\n"
                         "para que todas as mudanças proveninetes da\nrestauração sejam efetivadas.\n\n"
                         "Clique em OK para fechar o sistema.");
    app.DtbRADEZE().close();
    done(QDialog::Accepted);
    QCoreApplication::exit(0);
    return true;
}

REGISTER_SCREEN("MitCompac", OpenMode::Modal, TFrmBkpBanco)
