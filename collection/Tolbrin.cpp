/*
 * Runs the program from start to end: checks the environment, finds the database, logs the user
 * in, shows the main window and enters the event loop. The Tolbrin singleton holds the login form,
 * the main window and the collection parameters that the screens read. During login a callback
 * loads those parameters and offers a setup dialog when they are missing. Ending is tied to a
 * local object, so each exit passes through the same cleanup.
 */
#include "collection/Tolbrin.h"

#include "collection/TDMTolbrin.h"
#include "collection/TFrmIniSis.h"
#include "collection/TFrmMain.h"
#include "core/session/App.h"
#include "core/session/InicioPrograma.h"
#include "core/session/TFrmLoginSatelite.h"
#include "core/session/VerificacoesAmbiente.h"
#include "platform/ui/Prompts.h"

#include <QApplication>

namespace tolbrin {

namespace {

// QryParam: the parameter row and its branch (the administrator's password column is not read).
const char* const kQryParam = R"(
SELECT P.Sgl_Uni, Flg_ExeEsc, Flg_Etq, Flg_OpcCurAdu, Flg_Fch, Flg_BolPar, Flg_DesPar, Num_PerAtu, Cst_Frt, Luc,
       Des_Cjt, Acr_VndPrz, Des_Par, Num_ParVndPrz, Cod_BxaIse, Cod_UsuGer, Cod_UsuSec, Cod_UsuPrp,
       U.Nom_Ope, U.Cod_Cnt, U.Cod_Emp, Flg_SoFI, Flg_EtqCxa, Num_MaxIteSerSai, Num_MaxItePrdSai,
       U.CodEmpBco, U.AgCobBco, U.CntCobBco, U.DigCobBco, U.CartCobBco, P.PathArqCobRem, P.PathArqCobRet,
       U.Raz_Soc
  FROM TbParametros P
  JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni)";

// Ends the run, with Tolbrin's own windows, on every return of the body.
struct FimDoTolbrin {
    ~FimDoTolbrin() { Tolbrin::instance().encerra(); }
};

// Tells the login how to go on: parameters loaded, try again after the setup dialog was accepted,
// or end the program when it was dismissed. Accepting does not load anything here; the retry has
// to do that.
RegrasLogin::Parametros parametrosDoLogin(TFrmLoginSatelite& login)
{
    if (CarregaParametrosCobranca(login))
        return RegrasLogin::Parametros::Carregados;
    TFrmIniSis iniSis(&login);
    return ui::runModal(iniSis) == QDialog::Accepted ? RegrasLogin::Parametros::Repetir : RegrasLogin::Parametros::Encerra;
}

}  // namespace

// Created on the first call and kept until the process ends, so the pointers in it must be cleared
// through encerra and not left to its destructor.
Tolbrin& Tolbrin::instance()
{
    static Tolbrin tolbrin;
    return tolbrin;
}

// The main window goes before the login form, whose data it uses, and the application session ends
// last. Deleting a null pointer has no effect, so this also works when the start stopped before
// either window was created.
void Tolbrin::encerra()
{
    delete FrmMain;
    FrmMain = nullptr;
    delete FrmLogin;
    FrmLogin = nullptr;
    App::instance().encerra();
}

// The rules are plain data except for parametros, a function that the login calls back. The user
// needs the right "FrmMain" under "Tolbrin"; lacking it does not by itself end the program, as
// semDireitoEncerra is false.
RegrasLogin RegrasLoginTolbrin()
{
    RegrasLogin r;
    r.titulo = "Tolbrin ACESSO - Vs. " + kVersao;
    r.bancoInvalido = "Usuário e Senha, no Banco de Dados, Inválidos !";
    r.sistemaInvalido = "Usuário e Senha, no Sistema, Inválidos !";
    r.inativo = " Usuário Inativo !";
    r.direito = "FrmMain";
    r.funcaoDireito = "Tolbrin";
    r.semDireito = "Usuário não possui acesso ao sistema !";
    r.semDireitoEncerra = false;
    r.tentativas = 3;
    r.contagem = RegrasLogin::Contagem::Confirmacoes;
    r.parametros = parametrosDoLogin;
    return r;
}

// Copies the parameter row into the login form and the singleton. With no row, or with a
// remittance folder that is empty or only blanks, it returns false before changing either of them.
// The return folder is not tested, so it can be blank after a true result.
bool CarregaParametrosCobranca(TFrmLoginSatelite& s)
{
    db::Query q = ExecutaSQL(App::instance().DtbRADEZE(), kQryParam);
    if (!q.first() || q.value("PathArqCobRem").asString().trimmed().isEmpty())
        return false;
    s.Sgl_Uni = q.value("Sgl_Uni").asString();
    s.Nom_Ope = q.value("Nom_Ope").asString();
    s.Num_PerAtu = q.value("Num_PerAtu").asString();
    // Flags read with left(1) keep just their first character, so padding from the column, as in
    // "S  ", does not upset a comparison with one letter.
    s.Flg_ExeEsc = q.value("Flg_ExeEsc").asString().left(1);
    s.Flg_Etq = q.value("Flg_Etq").asString().left(1);
    s.Flg_OpcCurAdu = q.value("Flg_OpcCurAdu").asString();
    s.Flg_Fch = q.value("Flg_Fch").asString().left(1);
    s.Flg_DesPar = q.value("Flg_DesPar").asString().left(1);
    s.Des_Cjt = q.value("Des_Cjt").asFloat();
    s.Acr_VndPrz = q.value("Acr_VndPrz").asFloat();
    s.Des_Par = q.value("Des_Par").asFloat();
    s.Num_ParVndPrz = q.value("Num_ParVndPrz").asInt();
    s.Cod_BxaIse = q.value("Cod_BxaIse").asInt();
    s.Cod_UsuGer = q.value("Cod_UsuGer").asInt();
    s.Cod_UsuSec = q.value("Cod_UsuSec").asInt();
    s.Cod_UsuPrp = q.value("Cod_UsuPrp").asInt();
    s.Cod_Cnt = q.value("Cod_Cnt").asString().left(3);
    s.Cod_Emp = q.value("Cod_Emp").asString();
    s.Flg_SoFI = q.value("Flg_SoFI").asString().left(1);
    s.Flg_EtqCxa = q.value("Flg_EtqCxa").asString().left(1);
    s.Num_MaxIteSerSai = q.value("Num_MaxIteSerSai").asInt();
    s.Num_MaxItePrdSai = q.value("Num_MaxItePrdSai").asInt();

    ParametrosCobranca& p = Tolbrin::instance().parametros;
    p.Raz_Soc = q.value("Raz_Soc").asString();
    // Filled by position, so the order must match the members of the account structure. It reuses
    // Sgl_Uni and Raz_Soc, which therefore have to be assigned first.
    p.conta = {s.Sgl_Uni,
               p.Raz_Soc,
               q.value("CodEmpBco").asString(),
               q.value("AgCobBco").asString(),
               q.value("CntCobBco").asString(),
               q.value("DigCobBco").asString(),
               q.value("CartCobBco").asString()};
    p.PathArqCobRem = q.value("PathArqCobRem").asString();
    p.PathArqCobRet = q.value("PathArqCobRet").asString();
    return true;
}

// Returns 1 when the database cannot be located, 0 when the number symbols check or the login
// fails, and otherwise the event loop's exit code.
int ExecutaTolbrin()
{
    PreparaPrograma("Tolbrin");
    // Placed before the first check so that every return below runs its destructor. The return
    // value is computed first, so the windows still exist while exec runs.
    FimDoTolbrin fim;

    if (!VerificaSimbolosNumericos())
        return 0;
    if (!LocalizaBanco())
        return 1;

    Tolbrin& tolbrin = Tolbrin::instance();
    // Stays allocated after the login closes: the main window and the report headings read branch,
    // user and group from it.
    tolbrin.FrmLogin = new TFrmLoginSatelite(RegrasLoginTolbrin());
    tolbrin.FrmLogin->LoginOk = false;
    tolbrin.FrmLogin->QtdTentativas = 0;
    ui::runModal(*tolbrin.FrmLogin);
    if (!tolbrin.FrmLogin->LoginOk)
        return 0;

    // Must follow the login, because the constructor already reads the user's group to set the
    // menu rights.
    tolbrin.FrmMain = new TFrmMain;
    MostraMaximizada(*tolbrin.FrmMain);
    return QApplication::exec();
}

}  // namespace tolbrin
