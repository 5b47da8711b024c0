#include "core/admin/TFrmBkpBanco.h"

#include "core/admin/TDmFerram.h"
#include "core/admin/TFrmManut.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/settings/Defaults.h"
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
#include <QRegularExpression>

namespace {

// The login the computer-lab program connects with; its password is a setting of the installation.
const char* const kLoginLaboratorio = "LABORATORIO";
const char* const kSenhaLaboratorio = "Login/LaboratoryPassword";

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

// The password verifiers of the logins saved with a backup, by login name.
QHash<QString, QString> senhasDosLogins(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::DbError("Não foi possível ler o arquivo " + arquivo + ".");
    static const QRegularExpression alteraPapel(R"(^ALTER ROLE ("(?:[^"]|"")+"|\S+) WITH .* PASSWORD '((?:[^']|'')*)';$)");
    QHash<QString, QString> senhas;
    while (!f.atEnd()) {
        const QRegularExpressionMatch m = alteraPapel.match(QString::fromUtf8(f.readLine()).trimmed());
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
                         const QString& arquivoLogins)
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
    const QHash<QString, QString> senhas = senhasDosLogins(arquivoLogins);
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

// The laboratory login's password is a setting; the server gets only its verifier.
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

QString arquivoDaSoma(const QString& arquivo) { return arquivo + ".sha256"; }

// Writes the checksum of `arquivo` into `destino`, in the form of sha256sum naming the file as `nome`.
bool gravaSoma(const QString& arquivo, const QString& destino, const QString& nome)
{
    const QByteArray soma = somaDoArquivo(arquivo);
    QFile f(destino);
    return !soma.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && f.write(soma + "  " + nome.toUtf8() + "\n") > 0 && f.flush()
           && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Whether the file is exactly the one its checksum file describes.
bool somaConfere(const QString& arquivo, const QString& arquivoSoma)
{
    QFile f(arquivoSoma);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray esperada = f.readLine().trimmed().split(' ').value(0).toLower();
    return esperada.size() == 64 && esperada == somaDoArquivo(arquivo);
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

// The restored database must hold what the archive lists: the same tables, functions and grants.
void confereCatalogo(db::Connection& restaurado, const QString& lista)
{
    const QStringList esperado = catalogoDoArquivo(lista), restaurou = catalogoDoBanco(restaurado);
    if (esperado.isEmpty() || esperado != restaurou) {
        QStringList faltam = esperado, sobram = restaurou;
        for (const QString& item : restaurou)
            faltam.removeOne(item);
        for (const QString& item : esperado)
            sobram.removeOne(item);
        throw db::DbError("O banco de dados restaurado não confere com a lista da cópia de segurança.\n\nFaltam: "
                          + faltam.mid(0, 10).join(", ") + "\nSobram: " + sobram.mid(0, 10).join(", "));
    }
}

// Puts a finished file in the place of the previous one.
bool substitui(const QString& novo, const QString& destino)
{
    QFile::remove(destino);
    return QFile::rename(novo, destino);
}

}  // namespace

TFrmBkpBanco::TFrmBkpBanco(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmBkpBanco>())
{
    ui->setupUi(this);
    pastas_ = new QFileSystemModel(this);
    pastas_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    pastas_->setRootPath(QDir::rootPath());
    ui->DirPasta->setModel(pastas_);
    for (int coluna = 1; coluna < pastas_->columnCount(); ++coluna)
        ui->DirPasta->hideColumn(coluna);
    ui->DirPasta->setCurrentIndex(pastas_->index(QDir::homePath()));
    connect(ui->RbtCopia, &QRadioButton::toggled, this, [this] { atualizaOperacao(); });
    connect(ui->BtnExecutar, &QPushButton::clicked, this, [this] { BtnExecutarClick(); });
    atualizaOperacao();
}

TFrmBkpBanco::~TFrmBkpBanco() = default;

QString TFrmBkpBanco::pasta() const { return pastas_->filePath(ui->DirPasta->currentIndex()); }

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
    ui::WaitCursor espera;
    TDmFerram dm;
    return operacao == Operacao::Backup ? fazBackup(dm, pasta, mostraResultados) : restaura(dm, pasta);
}

bool TFrmBkpBanco::fazBackup(TDmFerram& dm, const QString& pasta, bool mostraResultados)
{
    const QDir dir(pasta);
    const QString banco = dir.filePath(kArquivoBanco);
    const QString logins = dir.filePath(kArquivoLogins);
    // Written beside the previous backup and put in its place only when complete and verified, so that a
    // failed backup never destroys the last good one. The tools write the files private to their owner.
    const QString bancoParcial = banco + ".parcial";
    const QString loginsParcial = logins + ".parcial";
    const QString somaBancoParcial = arquivoDaSoma(banco) + ".parcial";
    const QString somaLoginsParcial = arquivoDaSoma(logins) + ".parcial";
    auto limpa = [&] {
        for (const QString& parcial : {bancoParcial, loginsParcial, somaBancoParcial, somaLoginsParcial})
            QFile::remove(parcial);
    };
    const db::ConnectParams& admin = dm.admin();
    QString saida;
    try {
        if (ExecutaFerramenta("pg_dump", ArgumentosConexao(admin) + QStringList{"-Fc", "-f", bancoParcial, "-d", admin.database},
                              admin, &saida) != 0
            || ExecutaFerramenta("pg_dumpall", ArgumentosConexao(admin) + QStringList{"--globals-only", "-f", loginsParcial},
                                 admin, &saida) != 0)
            throw db::DbError("Houve um erro na cópia de segurança.\n\n" + saida);
    } catch (const db::DbError&) {
        limpa();
        throw;
    }
    // The archive must read back and each file match the checksum written beside it; the pair replaces the
    // previous one only then.
    const bool ok = ExecutaFerramenta("pg_restore", {"--list", bancoParcial}, admin, &saida) == 0
                    && gravaSoma(bancoParcial, somaBancoParcial, kArquivoBanco)
                    && gravaSoma(loginsParcial, somaLoginsParcial, kArquivoLogins)
                    && somaConfere(bancoParcial, somaBancoParcial) && somaConfere(loginsParcial, somaLoginsParcial)
                    && substitui(bancoParcial, banco) && substitui(somaBancoParcial, arquivoDaSoma(banco))
                    && substitui(loginsParcial, logins) && substitui(somaLoginsParcial, arquivoDaSoma(logins));
    limpa();
    if (mostraResultados)
        ui::Prompts::message(ok ? "Cópia de segurança realizada com sucesso." : "Houve um erro na cópia de segurança.");
    return ok;
}

bool TFrmBkpBanco::restaura(TDmFerram& dm, const QString& pasta)
{
    const QDir dir(pasta);
    const QString arquivoBanco = dir.filePath(kArquivoBanco);
    if (!QFileInfo(arquivoBanco).isFile()) {
        ui::Prompts::message("O arquivo de cópia de segurança do banco de dados (BkpRadEzePrd.BAK) não foi localizado na pasta indicada.");
        return false;
    }
    const QString arquivoLogins = dir.filePath(kArquivoLogins);
    if (!QFileInfo(arquivoLogins).isFile()) {
        ui::Prompts::message("O arquivo de cópia de segurança dos usuários (BkpLogins.sql) não foi localizado na pasta indicada.");
        return false;
    }
    // A backup that is not exactly what was written is refused before anything is touched.
    for (const QString& arquivo : {arquivoBanco, arquivoLogins}) {
        if (!somaConfere(arquivo, arquivoDaSoma(arquivo))) {
            ui::Prompts::error("A cópia de segurança não pode ser restaurada: o arquivo " + QFileInfo(arquivo).fileName()
                               + " não confere com a sua soma de verificação (" + QFileInfo(arquivoDaSoma(arquivo)).fileName()
                               + "). Ele está danificado ou foi alterado.\n\nNada foi alterado no banco de dados.");
            return false;
        }
    }
    const QString senhaLaboratorio = settings::Defaults::value(kSenhaLaboratorio);
    if (senhaLaboratorio.isEmpty())
        throw db::DbError(QStringLiteral("A senha do login %1 não está configurada (%2).").arg(kLoginLaboratorio, kSenhaLaboratorio));

    App& app = App::instance();
    db::Connection& master = dm.DbMasterTmp();
    const db::ConnectParams& admin = dm.admin();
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
                              ArgumentosConexao(admin) + QStringList{"-d", restaurado, "--exit-on-error", "--single-transaction", arquivoBanco},
                              admin, &saida) != 0)
            throw db::DbError("Houve um erro na restauração da cópia de segurança.\n\n" + saida);
        QString lista;
        if (ExecutaFerramenta("pg_restore", {"--list", arquivoBanco}, admin, &lista) != 0)
            throw db::DbError("Houve um erro na restauração da cópia de segurança.\n\n" + lista);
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
        // The first error is the one the user must see.
        try {
            apagaBanco(master, restaurado);
        } catch (const db::DbError&) {
        }
        try {
            reabreUsuario();
        } catch (const db::DbError&) {
        }
        throw;
    }

    // The database is in place: what fails from here on is reported, and the restore still ends the program.
    try {
        semLogin = recriaLogins(master, admin, banco, arquivoLogins);
        recriaLoginLaboratorio(master, senhaLaboratorio);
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
