/*
 * Runs one login for several programs, with their differences supplied by RegrasLogin and the
 * result kept in the dialog's own SessionState base. Autentica goes through verificaUsuario, then
 * the right and the parameter row in the order the rules choose, and fecha turns LoginOk into
 * accept or reject. A false from verificaUsuario or carregaParametros means that the attempt has
 * been dealt with, so Autentica just returns. Once connected, a failure that leaves the dialog
 * open closes DtbRADEZE, so the next attempt connects as whoever is typed then.
 */
#include "core/session/TFrmLoginSatelite.h"

#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/CamposLogin.h"
#include "core/session/ConexaoUsuario.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/server/DatabaseBuilder.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmLogin.h"

#include <QScreen>
#include <optional>

TFrmLoginSatelite::TFrmLoginSatelite(RegrasLogin regras, QWidget* parent)
    : QDialog(parent), regras_(std::move(regras)), ui(std::make_unique<Ui::TFrmLogin>())
{
    ui->setupUi(this);
    setObjectName("TFrmLogin");
    setWindowTitle(regras_.titulo);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    LigaCamposLogin(this, ui->EdtNom_Usu, ui->EdtDsc_Snh, ui->BtnOk, ui->BtnCancelar, [this] { Autentica(); });
}

TFrmLoginSatelite::~TFrmLoginSatelite() = default;

void TFrmLoginSatelite::showEvent(QShowEvent* event)
{
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFrmLoginSatelite::Autentica()
{
    ui->EdtNom_Usu->setText(TrocaEspacos(ui->EdtNom_Usu->text()));
    std::optional<ui::WaitCursor> wait(std::in_place);
    ++QtdTentativas;
    const QString usuario = ui->EdtNom_Usu->text();
    // LoginOk is already true on a repeat asked for by carregaParametros, and the user is then not
    // checked again.
    if (!LoginOk && !verificaUsuario(usuario, CodificaSenha(ui->EdtDsc_Snh->text())))
        return;

    // Take a limit of 3, two refusals by the server and then a login without a user row.
    // Confirmacoes counts 3 and ends the program; FalhasDeUsuario counts 1 and the dialog stays.
    const int contadas = regras_.contagem == RegrasLogin::Contagem::Confirmacoes ? QtdTentativas : falhasDeUsuario_;
    if (!LoginOk) {
        ui::Prompts::error(regras_.sistemaInvalido);
        // A refusal by the server raises the count but returns before this test, so the count can
        // already be past the limit here; hence the comparison is not an equality.
        if (contadas >= regras_.tentativas)
            fecha();
        return;
    }
    try {
        if (regras_.parametrosAntesDoDireito) {
            // The program's function may open a dialog of its own, which is worked with the normal
            // cursor.
            wait.reset();
            if (!carregaParametros())
                return;
        }
        if (!temDireito()) {
            ui::Prompts::error(regras_.semDireito);
            LoginOk = false;
            if (regras_.semDireitoEncerra)
                fecha();
            else
                App::instance().DtbRADEZE().close();
            return;
        }
        if (!regras_.parametrosAntesDoDireito) {
            wait.reset();
            if (!carregaParametros())
                return;
        }
    } catch (const db::DbError& e) {
        // Clears the success set by verificaUsuario; otherwise the next attempt would skip the
        // user check on a closed connection.
        LoginOk = false;
        App::instance().DtbRADEZE().close();
        ui::Prompts::error(e.message());
        return;
    }
    Nom_Usu = usuario;
    fecha();
}

// Connects as the user and reads his row. False when the attempt ends there; otherwise LoginOk tells whether the
// user was found.
bool TFrmLoginSatelite::verificaUsuario(const QString& usuario, const QString& senha)
{
    db::Connection& radeze = App::instance().DtbRADEZE();
    const db::ConnectParams filial = App::instance().branchParams();
    const ResultadoConexao conexao = ConectaUsuario(radeze, filial, usuario, senha);
    // Inativo is not stopped here. It goes on with an unfilled u, and the inactive test below ends
    // the login with the program's own message.
    if (conexao == ResultadoConexao::Recusada || conexao == ResultadoConexao::SemServidor) {
        ui::Prompts::error(conexao == ResultadoConexao::SemServidor ? MensagemSemServidor(filial) : regras_.bancoInvalido);
        ui->EdtNom_Usu->setFocus();
        return false;
    }
    UsuarioConectado u;
    if (conexao == ResultadoConexao::Aberta) {
        try {
            u = LeUsuarioConectado(radeze);
            // Only Marvesta updates the database: an older one knows nothing of what this login uses next.
            if (u.encontrado && !u.inativo() && !server::DatabaseBuilder().upToDate(radeze, false)) {
                ui::Prompts::error(kBancoDesatualizado);
                LoginOk = false;
                fecha();
                return false;
            }
            if (u.encontrado && !u.inativo() && !SenhaDoLoginConfere(radeze, senha)) {
                ui::Prompts::error(kSenhaAlteradaForaDoSistema);
                LoginOk = false;
                fecha();
                return false;
            }
        } catch (const db::DbError& e) {
            radeze.close();
            ui::Prompts::error(e.message());
            return false;
        }
    }
    Cod_Usu = u.Cod_Usu;
    Cod_Grp = u.Cod_Grp;
    Flg_Sit = u.Flg_Sit;
    Flg_GrpAdm = u.Flg_GrpAdm;
    if (conexao == ResultadoConexao::Inativo || u.inativo()) {
        ui::Prompts::error(regras_.inativo);
        LoginOk = false;
        fecha();
        return false;
    }
    // Returning true with LoginOk false leaves the message and the attempt limit to Autentica.
    LoginOk = Cod_Usu > 0;
    if (!LoginOk) {
        // Counts just the logins without a user row, for the rule FalhasDeUsuario.
        ++falhasDeUsuario_;
        radeze.close();
    }
    return true;
}

bool TFrmLoginSatelite::temDireito()
{
    // The group holds the right when TbAcessos links it to a function with the required Nom_Obj;
    // one matching row is enough.
    QString sql = "SELECT 1\n"
                  "FROM   TbAcessos A, TbFuncoes F\n"
                  "WHERE  A.Cod_Grp = :Cod_Grp\n"
                  "AND    A.Cod_Fun = F.Cod_Fun\n"
                  "AND    F.Nom_Obj = :Nom_Obj";
    // The placeholder is added under the same test as its bind below, and the two must change
    // together.
    if (!regras_.funcaoDireito.isEmpty())
        sql += "\nAND    F.Dsc_Fun = :Dsc_Fun";
    db::Query q(App::instance().DtbRADEZE(), sql);
    q.bind("Cod_Grp", Cod_Grp).bind("Nom_Obj", regras_.direito);
    if (!regras_.funcaoDireito.isEmpty())
        q.bind("Dsc_Fun", regras_.funcaoDireito);
    q.exec();
    return q.first();
}

bool TFrmLoginSatelite::carregaParametros()
{
    // A program that gives no function has nothing to read, and its login goes on.
    if (!regras_.parametros)
        return true;
    switch (regras_.parametros(*this)) {
    case RegrasLogin::Parametros::Carregados:
        return true;
    case RegrasLogin::Parametros::Repetir:
        // LoginOk stays true so that the new attempt skips verificaUsuario. That attempt settles
        // the outcome, so the caller is told to stop.
        LoginOk = true;
        Autentica();
        return false;
    case RegrasLogin::Parametros::Encerra:
        break;
    }
    // Encerra arrives here: the user had passed, so the success is withdrawn before fecha, which
    // then rejects.
    LoginOk = false;
    fecha();
    return false;
}

void TFrmLoginSatelite::fecha()
{
    if (LoginOk) {
        accept();
    } else {
        // No connection outlives an attempt that did not authenticate.
        App::instance().DtbRADEZE().close();
        reject();
    }
}
