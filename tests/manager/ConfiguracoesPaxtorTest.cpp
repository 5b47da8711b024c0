/*
 * Checks Paxtor's password and server settings by filling in the real forms and pressing their
 * buttons. Each test shares one ConfiguracaoPaxtor with the forms it opens, then compares three
 * things: the messages collected in prompts, the answers of that object, and the raw text of
 * paxtor.ini. Forms built by a test are shown without a modal loop, while those the main window
 * opens are answered by the handler given to prompts.onDialog. Several tests rewrite the file
 * after Abre and expect the object to follow it.
 */
#include "manager/SenhaConfiguracao.h"
#include "manager/Tfrm_conf.h"
#include "manager/Tfrm_conf_alt_snh.h"
#include "manager/Tfrm_conf_senha.h"
#include "platform/ui/AjustesTela.h"
#include "tests/manager/PaxtorTestBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Compared word for word with what the forms show, so a changed text must be changed here too.
const QString kNaoConferem = "A senha digitada como nova e a sua confirmação não são iguais, ou estão em branco! "
                             "Verifique a digitação e tente novamente.";
const QString kServidorVazio = "Não foi digitado um endereço para o servidor do Marvesta!";
const QString kServidorInvalido =
    "O endereço digitado para o servidor do Marvesta não é válido! Use somente letras, números, pontos, hífens e "
    "dois-pontos.";

// The names are the forms' object names and must be kept in step with them, as findChild gives
// null for an unknown one.
QLineEdit* campo(QWidget& w, const char* nome) { return w.findChild<QLineEdit*>(nome); }
void clica(QWidget& w, const char* nome) { w.findChild<QPushButton*>(nome)->click(); }

// Fills the password form and presses "Gravar".
void alteraSenha(Tfrm_conf_alt_snh& f, const QString& atual, const QString& nova, const QString& confirmacao)
{
    // setText also fills a disabled field, so the same steps serve to define a password, with
    // atual empty, and to change it.
    campo(f, "edt_snh_atu")->setText(atual);
    campo(f, "edt_snh_nova")->setText(nova);
    campo(f, "edt_snh_conf")->setText(confirmacao);
    clica(f, "BitBtn2");
}

}  // namespace

class SenhaPaxtorTest : public PaxtorTest {
protected:
    void SetUp() override
    {
        // The base class removes the paxtor.ini of the previous test, so it runs before Abre and
        // each test starts without a password.
        PaxtorTest::SetUp();
        ASSERT_TRUE(configuracao.Abre());
    }
    // The file holds neither the password nor its Base64.
    void semSegredo(const QString& senha)
    {
        const QString ini = leIni();
        EXPECT_FALSE(ini.contains(senha)) << ini.toStdString();
        // Searches the whole file, not one key: for "ab cd" the text "YWIgY2Q=" must not appear
        // anywhere.
        EXPECT_FALSE(ini.contains(QString::fromLatin1(senha.toUtf8().toBase64()))) << ini.toStdString();
    }
    ConfiguracaoPaxtor configuracao;
};

// The password form: the rules and messages of each refusal, then a password stored as a salted hash.
TEST_F(SenhaPaxtorTest, DefineEAlteraASenha)
{
    Tfrm_conf_alt_snh definir(configuracao, nullptr);
    definir.show();
    EXPECT_FALSE(campo(definir, "edt_snh_atu")->isEnabled());

    struct Caso {
        QString nova, confirmacao, mensagem;
    };
    // "abcd" and "abce" are both long enough, so only the comparison refuses them. Two empty texts
    // are equal, yet get the mismatch message rather than the length one. Four blanks do not meet
    // the minimum of 4.
    const Caso recusas[] = {
        {"abcd", "abce", kNaoConferem},
        {"", "", kNaoConferem},
        {"    ", "    ", "A senha deve ter no mínimo 4 caracteres."},
        {"abc", "abc", "A senha deve ter no mínimo 4 caracteres."},
    };
    for (const Caso& c : recusas) {
        prompts.clear();
        alteraSenha(definir, {}, c.nova, c.confirmacao);
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.nova.toStdString();
        EXPECT_FALSE(configuracao.TemSenha());
    }
    prompts.clear();
    alteraSenha(definir, {}, "ab cd", "ab cd");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(definir.result(), QDialog::Accepted);
    EXPECT_TRUE(configuracao.ConfereSenha("ab cd"));
    // The inner blank is part of the password.
    EXPECT_FALSE(configuracao.ConfereSenha("abcd"));
    // The algorithm and its round count are stored ahead of the salt and hash, so a new count
    // changes this text.
    EXPECT_TRUE(leIni().contains("pbkdf2-sha256$120000$")) << leIni().toStdString();
    semSegredo("ab cd");

    // A new form, because now there is a password to ask for and the current one becomes editable.
    Tfrm_conf_alt_snh trocar(configuracao, nullptr);
    trocar.show();
    EXPECT_TRUE(campo(trocar, "edt_snh_atu")->isEnabled());
    alteraSenha(trocar, "errada", "nova senha", "nova senha");
    EXPECT_EQ(prompts.texts(), QStringList{"A senha digitada como atual não é válida! Verifique a digitação e tente "
                                           "novamente."});
    EXPECT_TRUE(campo(trocar, "edt_snh_atu")->text().isEmpty());
    alteraSenha(trocar, "ab cd", "nova senha", "nova senha");
    EXPECT_EQ(trocar.result(), QDialog::Accepted);
    EXPECT_TRUE(configuracao.ConfereSenha("nova senha"));
    EXPECT_FALSE(configuracao.ConfereSenha("ab cd"));
    semSegredo("nova senha");
}

// Letters typed into a password field become lower case.
TEST_F(SenhaPaxtorTest, SenhaEmMinusculas)
{
    Tfrm_conf_senha acesso(configuracao, nullptr);
    // Real key events, unlike the setText used elsewhere; the digit passes unchanged.
    QTest::keyClicks(campo(acesso, "edt_snh"), "SeNHA1");
    EXPECT_EQ(campo(acesso, "edt_snh")->text(), "senha1");
    EXPECT_EQ(campo(acesso, "edt_snh")->maxLength(), 16);
}

// With a password, the settings open only through the access form; a wrong password keeps them closed.
TEST_F(SenhaPaxtorTest, AcessoAsConfiguracoes)
{
    ASSERT_TRUE(configuracao.GravaSenha("chave"));
    // Added to the present text, since escreveIni truncates the file and would lose the password.
    // Without a server, the activation below would open a prompt of its own.
    escreveIni(leIni() + "[zev]\nservidor=srv\n");
    auto w = janela();
    w->FormActivate();
    QStringList abertos;
    QString digitada = "errada";
    // digitada is captured by reference, so the second click answers with the right password
    // through the same handler.
    prompts.onDialog([&](QDialog& d) {
        abertos << d.objectName();
        if (d.objectName() == "frm_conf_senha") {
            campo(d, "edt_snh")->setText(digitada);
            clica(d, "BitBtn1");
            return d.result() == QDialog::Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        return int(QDialog::Rejected);
    });
    w->btn_confClick();
    EXPECT_EQ(abertos, QStringList{"frm_conf_senha"});
    EXPECT_EQ(prompts.texts(),
              QStringList{"A senha digitada está incorreta! Verifique a digitação e tente novamente"});
    abertos.clear();
    digitada = "chave";
    w->btn_confClick();
    EXPECT_EQ(abertos, (QStringList{"frm_conf_senha", "frm_conf"}));
}

// An earlier installation's Base64 password is accepted once and rewritten as a hash; a malformed one counts as
// none, so the settings open and "Gravar" asks for a password first.
TEST_F(SenhaPaxtorTest, SenhaDeInstalacaoAnteriorEMalformada)
{
    escreveIni("[geral]\nac=" + QString::fromLatin1(QByteArray("antiga").toBase64()) + "\n");
    EXPECT_TRUE(configuracao.TemSenha());
    // The wrong password is tried while the old entry still stands; the right one then replaces
    // it, and the last check runs against the new hash.
    EXPECT_FALSE(configuracao.ConfereSenha("outra"));
    EXPECT_TRUE(configuracao.ConfereSenha("antiga"));
    semSegredo("antiga");
    EXPECT_TRUE(configuracao.ConfereSenha("antiga"));

    // The samples fail in different ways: an incomplete Base64 group, a stray "$", 10 rounds
    // instead of 120000, and a hash of 3 bytes where SHA-256 gives 32.
    for (const QString& malformada : {QString("abc"), QString("YWJj$"), QString("pbkdf2-sha256$10$AAAA$AAAA"),
                                      QString("pbkdf2-sha256$120000$AAAAAAAAAAAAAAAAAAAAAA==$AAAA")}) {
        escreveIni("[geral]\nac=" + malformada + "\n");
        EXPECT_FALSE(configuracao.TemSenha()) << malformada.toStdString();
        // An unreadable entry must not match an empty password.
        EXPECT_FALSE(configuracao.ConfereSenha("")) << malformada.toStdString();
    }
    auto w = janela();
    QStringList abertos;
    prompts.onDialog([&](QDialog& d) {
        abertos << d.objectName();
        return int(QDialog::Rejected);
    });
    w->btn_confClick();
    EXPECT_EQ(abertos, QStringList{"frm_conf"});
}

// The server is a host name or an address: blanks, quotes or control characters are refused at "Gravar" and,
// edited into the file, count as no server.
TEST_F(SenhaPaxtorTest, EnderecoDoServidor)
{
    // Without a password "Gravar" would ask for one instead of judging the address.
    ASSERT_TRUE(configuracao.GravaSenha("chave"));
    Tfrm_conf conf(configuracao, nullptr);
    conf.show();
    // libpq would take "/tmp" as a socket folder and "a,b" as two hosts.
    for (const QString& invalido : {QString(""), QString("   "), QString("srv filial"), QString("\"srv\""),
                                    QString("srv'"), QString("srv\t1"), QString("/tmp"), QString("a,b")}) {
        prompts.clear();
        campo(conf, "edt_srv")->setText(invalido);
        clica(conf, "btn_gravar");
        // A typed address is not told that nothing was typed.
        EXPECT_EQ(prompts.texts(), QStringList{invalido.trimmed().isEmpty() ? kServidorVazio : kServidorInvalido})
            << invalido.toStdString();
        EXPECT_NE(conf.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(configuracao.Servidor().isEmpty());
    prompts.clear();
    campo(conf, "edt_srv")->setText("fe80::1");
    conf.findChild<QCheckBox*>("op_dat_form")->setChecked(true);
    clica(conf, "btn_gravar");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(configuracao.Servidor(), "fe80::1");
    EXPECT_TRUE(configuracao.FormataData());
    EXPECT_FALSE(configuracao.VerificaBibliotecas());

    // Puts into the file a value the form refuses, so the check on reading is tested by itself.
    escreveIni(leIni().replace("servidor=fe80::1", "servidor=\"srv filial\""));
    EXPECT_TRUE(configuracao.Servidor().isEmpty());
}

// Enter on a focused button of the set-up presses that button, never "Gravar", the dialog's default.
TEST_F(SenhaPaxtorTest, EnterPressesTheFocusedButton)
{
    ui::instalaAjustesDeTela(*qApp);
    ASSERT_TRUE(configuracao.GravaSenha("chave"));
    Tfrm_conf conf(configuracao, nullptr);
    conf.show();
    QApplication::processEvents();
    // With a valid server typed and a password stored, a wrongly pressed "Gravar" would save, and
    // the last check would see it.
    campo(conf, "edt_srv")->setText("srvnovo");
    auto* dica = conf.findChild<QPushButton*>("btn_dica");
    dica->setFocus();
    QTest::keyClick(dica, Qt::Key_Return);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().at(0).startsWith("Preencha este campo com o nome NetBIOS"));
    EXPECT_TRUE(configuracao.Servidor().isEmpty());
}
