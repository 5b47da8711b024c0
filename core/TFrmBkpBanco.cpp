#include "core/TFrmBkpBanco.h"

#include "core/App.h"
#include "core/ScreenRegistry.h"
#include "core/TDmFerram.h"
#include "core/TFrmManut.h"
#include "platform/db/Query.h"
#include "platform/settings/Defaults.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmBkpBanco.h"

#include <QCoreApplication>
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

void apagaBanco(db::Connection& c, const QString& nome)
{
    if (existeBanco(c, nome))
        executaFormatado(c, "DROP DATABASE %I", {nome});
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
// made, which is the one its restored user row expects. The server's administrators are never touched.
// Returns the users that have no login here and none in the backup.
QStringList recriaLogins(db::Connection& master, const db::ConnectParams& admin, const QString& banco,
                         const QString& arquivoLogins)
{
    QStringList usuarios;
    {
        db::ConnectParams p = admin;
        p.database = banco;
        db::Connection restaurado("restauracao-usuarios");
        restaurado.open(p);
        db::Query q(restaurado, "SELECT DISTINCT rtrim(Nom_Usu) FROM TbUsuarios ORDER BY 1");
        q.exec();
        while (q.next())
            usuarios << q.value(0).asString();
    }
    const QHash<QString, QString> senhas = senhasDosLogins(arquivoLogins);
    QStringList semLogin;
    for (const QString& nome : usuarios) {
        bool superusuario = false;
        const bool existe = existePapel(master, nome, &superusuario);
        if (superusuario)
            continue;
        const auto senha = senhas.constFind(nome);
        if (senha == senhas.cend()) {
            if (!existe)
                semLogin << nome;
            continue;
        }
        if (!existe)
            executaFormatado(master, "CREATE ROLE %I LOGIN", {nome});
        executaFormatado(master, "ALTER ROLE %I LOGIN PASSWORD %L", {nome, *senha});
        incluiEmUsuarios(master, nome);
    }
    return semLogin;
}

void recriaLoginLaboratorio(db::Connection& master, const QString& senha)
{
    if (!existePapel(master, kLoginLaboratorio))
        executaFormatado(master, "CREATE ROLE %I LOGIN", {kLoginLaboratorio});
    executaFormatado(master, "ALTER ROLE %I LOGIN PASSWORD %L", {kLoginLaboratorio, senha});
    incluiEmUsuarios(master, kLoginLaboratorio);
}

// Puts a finished file in the place of the previous one. Only its owner may read it: it holds every row of
// the branch and the logins' password verifiers.
bool substitui(const QString& novo, const QString& destino)
{
    QFile::remove(destino);
    return QFile::rename(novo, destino) && QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    // Written beside the previous backup and put in its place only when complete, so that a failed backup
    // never destroys the last good one.
    const QString bancoParcial = banco + ".parcial";
    const QString loginsParcial = logins + ".parcial";
    auto limpa = [&] {
        QFile::remove(bancoParcial);
        QFile::remove(loginsParcial);
    };
    const db::ConnectParams& admin = dm.admin();
    QString saida;
    if (ExecutaFerramenta("pg_dump", ArgumentosConexao(admin) + QStringList{"-Fc", "-f", bancoParcial, "-d", admin.database},
                          admin, &saida) != 0
        || ExecutaFerramenta("pg_dumpall", ArgumentosConexao(admin) + QStringList{"--globals-only", "-f", loginsParcial},
                             admin, &saida) != 0) {
        limpa();
        throw db::DbError("Houve um erro na cópia de segurança.\n\n" + saida);
    }
    // The archive must read back; files that merely exist prove nothing.
    const bool ok = ExecutaFerramenta("pg_restore", {"--list", bancoParcial}, admin, &saida) == 0
                    && substitui(bancoParcial, banco) && substitui(loginsParcial, logins);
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

    // The backup is restored into a database of its own, which takes the branch database's place only once
    // it is complete: a damaged backup leaves the current database as it was.
    const QString restaurado = banco.left(48) + "_restauracao";
    apagaBanco(master, restaurado);
    executaFormatado(master, "CREATE DATABASE %I ENCODING 'UTF8' TEMPLATE template0", {restaurado});
    QStringList semLogin;
    bool substituido = false;
    try {
        if (!existePapel(master, "Usuarios"))
            master.execute("CREATE ROLE \"Usuarios\" NOLOGIN");
        QString saida;
        if (ExecutaFerramenta("pg_restore",
                              ArgumentosConexao(admin) + QStringList{"-d", restaurado, "--exit-on-error", "--single-transaction", arquivoBanco},
                              admin, &saida) != 0)
            throw db::DbError("Houve um erro na restauração da cópia de segurança.\n\n" + saida);
        if (!semOutrosUsuarios(master, banco, 0)) {
            apagaBanco(master, restaurado);
            reabreUsuario();
            return false;
        }
        apagaBanco(master, banco);
        substituido = true;
        executaFormatado(master, "ALTER DATABASE %I RENAME TO %I", {restaurado, banco});
    } catch (const db::DbError& e) {
        if (substituido)
            throw db::DbError(e.message() + "\n\nO banco de dados restaurado está com o nome " + restaurado + ".");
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
