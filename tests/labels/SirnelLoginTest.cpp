#include "labels/Sirnel.h"
#include "tests/labels/SirnelFixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kInvalidos = "Usuário ou senha inválidos.";

// Types the user and password and presses OK.
void entra(QDialog& login, const QString& usuario, const QString& senha)
{
    login.findChild<QLineEdit*>("EdtNom_Usu")->setText(usuario);
    login.findChild<QLineEdit*>("EdtDsc_Snh")->setText(senha);
    login.findChild<QPushButton*>("BtnOk")->click();
}

}  // namespace

// A user holding MitSirnel logs in and the branch's parameters become the session's.
TEST_F(SirnelTest, LoginComODireito)
{
    const QString nome = criaUsuario("ETQ", "SENHA12", {"MitSirnel"});
    TFrmLoginSatelite login(RegrasSirnel());
    login.show();
    EXPECT_EQ(login.windowTitle(), "Sirnel  Versão 2.1");
    entra(login, nome, "SENHA12");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(login.LoginOk);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(login.Sgl_Uni, "CTR");
    EXPECT_EQ(login.Nom_Ope, "UNIDADE CENTRO");
    EXPECT_EQ(login.Num_PerAtu, "2004/2");
}

// The login's failures: a wrong password, an inactive user, a user without the right (the program ends), and a
// branch without its parameter row (the login ends without a word).
TEST_F(SirnelTest, FalhasDoLogin)
{
    const QString comDireito = criaUsuario("ETQ", "SENHA12", {"MitSirnel"});
    const QString semDireito = criaUsuario("SEMETQ", "SENHA12", {"MitQuenor"});
    const QString inativo = createUser("INATIVO", "SENHA12", "I");
    struct Caso {
        QString usuario, senha, mensagem;
        bool fecha;
    };
    const Caso casos[] = {
        {comDireito, "ERRADA1", kInvalidos, false},
        {inativo, "SENHA12", "Usuário inativo.", true},
        {semDireito, "SENHA12", "Este usuário não tem permissão para abrir o Sirnel.", true},
    };
    for (const Caso& c : casos) {
        prompts.clear();
        TFrmLoginSatelite login(RegrasSirnel());
        login.show();
        entra(login, c.usuario, c.senha);
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.usuario.toStdString();
        EXPECT_FALSE(login.LoginOk);
        EXPECT_EQ(!login.isVisible(), c.fecha) << c.usuario.toStdString();
    }

    prompts.clear();
    sql("DELETE FROM TbParametros");
    TFrmLoginSatelite login(RegrasSirnel());
    login.show();
    entra(login, comDireito, "SENHA12");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(login.LoginOk);
    EXPECT_FALSE(login.isVisible());
}

// Every way out of the program ends with status 0: the login cancelled, the login refused.
TEST_F(SirnelTest, SaidasTerminamComZero)
{
    const QString semDireito = criaUsuario("SEMETQ", "SENHA12", {"MitQuenor"});
    prompts.onDialog([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(ExecutaSirnel(), 0);
    prompts.onDialog([&](QDialog& d) {
        entra(d, semDireito, "SENHA12");
        return d.result();
    });
    EXPECT_EQ(ExecutaSirnel(), 0);
    EXPECT_EQ(prompts.texts(), QStringList{"Este usuário não tem permissão para abrir o Sirnel."});
}
