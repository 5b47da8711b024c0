/*
 * Authenticates the user against the branch database and fills the session that App shares with
 * the program. Autentica connects, reads the user, brings the database structure up to date,
 * checks the password and then loads the parameter row; the later steps rely on what the update
 * may bring. sessao_ is a reference to App's session, so a change is seen outside the dialog at
 * once, and its LoginOk decides whether fecha accepts or rejects. A missing parameter row leads to
 * the first-run dialog, whose OK calls Autentica again with LoginOk already true.
 */
#include "core/session/TFrmLogin.h"

#include "core/admin/TDmAtualBD.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/Utilit.h"
#include "core/session/CamposLogin.h"
#include "core/session/ConexaoUsuario.h"
#include "core/session/App.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/InicioPrograma.h"
#include "core/session/VerificacoesAmbiente.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmLogin.h"

#include <QScreen>
#include <QSqlField>
#include <optional>

namespace {

const char* const kInvalido = "Usuário ou senha inválidos.";

// The inner join makes a parameter row whose Sgl_Uni is not in TbUnidades yield nothing, and
// abreQryParam then reports it as missing. COALESCE turns a null Flg_ImpNF or Flg_ECF into N and a
// null nNumVrs into 0.
const char* const kQryParam = R"(
SELECT P.Sgl_Uni, Flg_ExeEsc, Flg_Etq, Flg_OpcCurAdu, Flg_Fch, Flg_BolPar, Flg_DesPar, Num_PerAtu, Cst_Frt, Luc,
       Des_Cjt, Acr_VndPrz, Des_Par, Num_ParVndPrz, Cod_BxaIse, Cod_UsuGer, Cod_UsuSec, Cod_UsuPrp, Snh_SA,
       U.Nom_Ope, U.Cod_Cnt, U.Cod_Emp, Flg_SoFI, Flg_EtqCxa, Num_MaxIteSerSai, Num_MaxItePrdSai, RegEspecial,
       COALESCE(Flg_ImpNF, 'N') AS Flg_ImpNF,
       COALESCE(Flg_ECF, 'N') AS Flg_ECF,
       Flg_GruFran, TaxBcoCob,
       COALESCE(CAST(nNumVrs AS numeric(4,2)), 0) AS nNumVrs,
       Cod_IcmsECf, Cod_IssECf, Msg_ECf, Alq_Iss, Flg_ImpNomECF
  FROM TbParametros P
 INNER JOIN TbUnidades U ON P.Sgl_Uni = U.Sgl_Uni)";

QString text(const QSqlRecord& r, const char* field) { return r.value(field).isNull() ? QString() : r.value(field).toString(); }
// A string[n] field of the session keeps at most n characters.
QString text(const QSqlRecord& r, const char* field, int width) { return text(r, field).left(width); }
int integer(const QSqlRecord& r, const char* field) { return r.value(field).toInt(); }
double real(const QSqlRecord& r, const char* field) { return r.value(field).toDouble(); }

// An older database knows nothing of what this program's scripts bring (the password check, the parameters it
// reads): it is brought up to them, once the user agrees, before the login uses any of it. False when the user
// declined or the update failed (said so).
bool bancoSegueOPrograma()
{
    // The lambda returns true whether or not the structure was updated; that answer comes out
    // through this variable, so the result needs both.
    bool atualizado = false;
    return semErro("Houve um erro na atualização do banco de dados.", [&] {
               atualizado = App::instance().atualizaEstrutura(true, PedeSenhaSupervisor);
               return true;
           })
           && atualizado;
}

}  // namespace

TFrmLogin::TFrmLogin(QWidget* parent)
    : QDialog(parent), sessao_(App::instance().session()), ui(std::make_unique<Ui::TFrmLogin>())
{
    // Resets App's own session through the reference, so nothing of an earlier login, its attempt
    // count included, carries over.
    sessao_ = {};
    App::instance().defineLeituraParametros(this, [this] { return RecarregaParametros(); });
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    LigaCamposLogin(this, ui->EdtNom_Usu, ui->EdtDsc_Snh, ui->BtnOk, ui->BtnCancelar, [this] { Autentica(); });
}

TFrmLogin::~TFrmLogin() = default;

void TFrmLogin::showEvent(QShowEvent* event)
{
    sessao_.LoginOk = false;
    // Subtracting the dialog's own centre gives its top-left corner. On an available area of 1920
    // by 1040 the centre is (959, 519); a dialog of 400 by 200 has its centre at (199, 99) and
    // moves to (760, 420).
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TFrmLogin::Autentica()
{
    ui->EdtNom_Usu->setText(TrocaEspacos(ui->EdtNom_Usu->text()));
    // Held in an optional so that the hourglass can be dropped before a dialog and put back
    // afterwards; a return from the method drops it too.
    std::optional<ui::WaitCursor> wait(std::in_place);
    ++sessao_.QtdTentativas;
    const QString usuario = ui->EdtNom_Usu->text();
    const QString senha = CodificaSenha(ui->EdtDsc_Snh->text());
    db::Connection& radeze = App::instance().DtbRADEZE();

    // LoginOk is already true when the first-run branch below calls this method again. The
    // connection and the user's data are then kept and just the parameters are read anew.
    if (!sessao_.LoginOk) {
        const db::ConnectParams filial = App::instance().branchParams();
        const ResultadoConexao conexao = ConectaUsuario(radeze, filial, usuario, senha);
        if (conexao != ResultadoConexao::Aberta) {
            ui::Prompts::error(conexao == ResultadoConexao::Inativo      ? QStringLiteral("Usuário inativo.")
                               : conexao == ResultadoConexao::SemServidor ? MensagemSemServidor(filial)
                                                                          : QString(kInvalido));
            ui->EdtNom_Usu->setFocus();
            return;
        }
        try {
            const UsuarioConectado u = LeUsuarioConectado(radeze);
            sessao_.Cod_Usu = u.Cod_Usu;
            sessao_.Cod_Grp = u.Cod_Grp;
            sessao_.Flg_Sit = u.Flg_Sit;
            sessao_.Flg_GrpAdm = u.Flg_GrpAdm;
            // An unknown or inactive user starts neither the update nor the password check; the
            // tests further down turn him away.
            if (u.encontrado && !u.inativo()) {
                wait.reset();  // the update's question and password are answered with the normal cursor
                const bool atualizado = bancoSegueOPrograma();
                wait.emplace();
                if (!atualizado) {
                    sessao_.LoginOk = false;
                    fecha();
                    return;
                }
            }
            if (u.encontrado && !u.inativo() && !SenhaDoLoginConfere(radeze, senha)) {
                ui::Prompts::error(kSenhaAlteradaForaDoSistema);
                sessao_.LoginOk = false;
                fecha();
                return;
            }
        } catch (const db::DbError& e) {
            // The dialog stays open after a failed read, so the connection is closed and the next
            // attempt connects afresh.
            radeze.close();
            ui::Prompts::error(e.message());
            return;
        }
        // Ends the login at once, whatever the attempt count.
        if (sessao_.Flg_Sit.trimmed() == "I") {
            ui::Prompts::error("Usuário inativo.");
            sessao_.LoginOk = false;
            fecha();
            return;
        }
        // A connection can succeed for a login that has no user here; a Cod_Usu above zero is what
        // counts as found.
        sessao_.LoginOk = sessao_.Cod_Usu > 0;
        sessao_.Nom_Usu = usuario;
        if (!sessao_.LoginOk)
            radeze.close();
    }

    // Attempts 1 and 2 that find no user fall through to the message at the end, and the dialog
    // stays. The third shows that message here and goes on to fecha, which rejects.
    if (sessao_.QtdTentativas == 3 || sessao_.LoginOk) {
        if (sessao_.QtdTentativas == 3 && !sessao_.LoginOk)
            ui::Prompts::error(kInvalido);
        if (sessao_.LoginOk) {
            try {
                // Must come before abreQryParam: kQryParam selects nNumVrs and would fail on a
                // table without that column.
                CriaColunaVersao();
                QSqlRecord row;
                if (abreQryParam(&row)) {
                    CarregaParametros(row);
                    if (sessao_.Flg_GruFran != "G" && sessao_.Flg_GruFran != "F") {
                        ui::Prompts::error("Erro: ambiente do sistema (PELX Rio ou Franquia) não identificado.");
                        sessao_.LoginOk = false;
                        fecha();
                        return;
                    }
                } else {
                    // First run: the branch has no parameter row yet. The dialog's OK reads the row again
                    // through a new attempt (the connection stays as it is), and brings the dialog back while
                    // the row is still missing; anything else ends the login.
                    sessao_.LoginOk = false;
                    wait.reset();  // the dialog is worked with the normal cursor
                    bool iniciar = false;
                    {
                        // The inner block destroys this dialog before the nested attempt, which
                        // may open a new one.
                        TFrmIniSis iniSis(this);
                        iniciar = ui::runModal(iniSis) == QDialog::Accepted;
                    }
                    if (iniciar) {
                        // Set back so that the nested call skips connecting. That call settles the
                        // outcome, so this one just returns.
                        sessao_.LoginOk = true;
                        Autentica();
                        return;
                    }
                }
            } catch (const db::DbError& e) {
                // Left to the default error display; the form stays open for a new attempt.
                sessao_.LoginOk = false;
                radeze.close();
                ui::Prompts::error(e.message());
                return;
            }
        }
        // Reached on success, on the third failure and when the first-run dialog was not accepted;
        // LoginOk tells fecha which of these ends it is.
        VerificaFormatoData();
        fecha();
        return;
    }
    ui::Prompts::error(kInvalido);
}

void TFrmLogin::fecha()
{
    // Accepting leaves DtbRADEZE open for the work that follows the login.
    if (sessao_.LoginOk) {
        accept();
    } else {
        // No connection outlives an attempt that did not authenticate.
        App::instance().DtbRADEZE().close();
        reject();
    }
}

bool TFrmLogin::abreQryParam(QSqlRecord* row)
{
    db::Query q(App::instance().DtbRADEZE(), kQryParam);
    q.exec();
    if (!q.first())
        return false;
    *row = q.record();
    return true;
}

bool TFrmLogin::RecarregaParametros()
{
    QSqlRecord row;
    // With no row the session keeps the values it had.
    if (!abreQryParam(&row))
        return false;
    CarregaParametros(row);
    return true;
}

void TFrmLogin::CarregaParametros(const QSqlRecord& r)
{
    // Fields with a width are cut to it: a Msg_ECf of 55 characters keeps its first 40. A null
    // text becomes empty and a null number becomes 0.
    SessionState& s = sessao_;
    s.Sgl_Uni = text(r, "Sgl_Uni");
    s.Flg_ExeEsc = text(r, "Flg_ExeEsc", 1);
    s.Flg_Etq = text(r, "Flg_Etq", 1);
    s.Flg_OpcCurAdu = text(r, "Flg_OpcCurAdu");
    s.Flg_Fch = text(r, "Flg_Fch", 1);
    s.Flg_DesPar = text(r, "Flg_DesPar", 1);
    s.Num_PerAtu = text(r, "Num_PerAtu");
    s.Des_Cjt = real(r, "Des_Cjt");
    s.Acr_VndPrz = real(r, "Acr_VndPrz");
    s.Des_Par = real(r, "Des_Par");
    s.Num_ParVndPrz = integer(r, "Num_ParVndPrz");
    s.Cod_BxaIse = integer(r, "Cod_BxaIse");
    s.Cod_UsuGer = integer(r, "Cod_UsuGer");
    s.Cod_UsuSec = integer(r, "Cod_UsuSec");
    s.Cod_UsuPrp = integer(r, "Cod_UsuPrp");
    s.Snh_SA = text(r, "Snh_SA");
    s.Nom_Ope = text(r, "Nom_Ope");
    s.Cod_Cnt = text(r, "Cod_Cnt", 3);
    s.Cod_Emp = text(r, "Cod_Emp");
    s.Flg_SoFI = text(r, "Flg_SoFI", 1);
    s.Flg_EtqCxa = text(r, "Flg_EtqCxa", 1);
    s.Num_MaxIteSerSai = integer(r, "Num_MaxIteSerSai");
    s.Num_MaxItePrdSai = integer(r, "Num_MaxItePrdSai");
    s.RegEspecial = text(r, "RegEspecial");
    s.Flg_ImpNF = text(r, "Flg_ImpNF", 1);
    s.Flg_ECF = text(r, "Flg_ECF", 2);
    s.Flg_GruFran = text(r, "Flg_GruFran", 1);
    s.TaxBcoCob = real(r, "TaxBcoCob");
    s.nNumVrs = real(r, "nNumVrs");
    s.Cod_IcmsECf = text(r, "Cod_IcmsECf", 3);
    s.Cod_IssECf = text(r, "Cod_IssECf", 3);
    s.Msg_ECf = text(r, "Msg_ECf", 40);
    s.Flg_ImpNomECF = text(r, "Flg_ImpNomECF", 1);
    // The query's COALESCE settles nulls, and these tests settle empty columns. Flg_ImpNomECF has
    // no COALESCE, so its null is settled here as well.
    if (s.Flg_ECF.isEmpty())
        s.Flg_ECF = "N";
    if (s.Flg_ImpNF.isEmpty())
        s.Flg_ImpNF = "N";
    if (s.Flg_ImpNomECF.isEmpty())
        s.Flg_ImpNomECF = "N";
    s.Alq_Iss = real(r, "Alq_Iss");

    // The rate is not part of the row, so it is fetched again with each load of the parameters.
    s.Alq_ICMSCtb = TDmCaixa2::instance().BuscaICMS();
}

void TFrmLogin::CriaColunaVersao()
{
    // The check runs on the user's connection; the change below runs on DtbVLSUPER, opened just
    // for it.
    TDmAtualBD dm(App::instance().DtbRADEZE());
    if (dm.TemColunaVersao())
        return;
    App& app = App::instance();
    try {
        // The column and its first value come together: a half-done change would pass for done next time.
        app.openAdmin();
        db::Transaction transacao(app.DtbVLSUPER());
        app.DtbVLSUPER().execute("ALTER TABLE TbParametros ADD nNumVrs numeric(5,2) NULL");
        // There is no WHERE, so every parameter row starts at nNumVrs 1 with Num_Vrs 0.
        app.DtbVLSUPER().execute("UPDATE TbParametros SET nNumVrs = 1, Num_Vrs = 0");
        transacao.commit();
    } catch (const db::DbError&) {
        // The error is shown and not passed on, so Autentica continues with the reading of the
        // parameters.
        ui::Prompts::error("Houve um erro na atualização automática de banco de dados.");
    }
    // Runs after success and after a database error alike. The transaction object is already gone,
    // since its scope ended with the try block.
    app.DtbVLSUPER().close();
}

void TFrmLogin::LePeriodoLV()
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT sNumPerLV FROM TbParametros");
    q.exec();
    // Without a row the session gets an empty text instead of keeping an older period.
    sessao_.sNumPerLV = q.first() ? q.value(0).asString() : QString();
}
