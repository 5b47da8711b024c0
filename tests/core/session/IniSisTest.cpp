#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmDicas.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/TFrmLogin.h"
#include "platform/db/Senha.h"
#include "platform/ui/Prompts.h"
#include "tests/core/CoreFixture.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// A register screen of another area as the registry gives it: a plain widget that counts its closings.
class TelaFalsa : public QWidget {
public:
    explicit TelaFalsa(QWidget* parent) : QWidget(parent) { setObjectName("TelaFalsa"); }
    static inline int fechamentos = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++fechamentos;
        QWidget::closeEvent(event);
    }
};

QPushButton* botao(QWidget& w, const char* nome) { return w.findChild<QPushButton*>(nome); }

QString memo(QDialog& dicas) { return dicas.findChild<QPlainTextEdit*>("MemDicas")->toPlainText(); }

}  // namespace

class IniSisTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
    }
};

TEST_F(IniSisTest, TipsWindowShowsTheFirstTipReadOnlyAndIsTheScreenOfItsMenuItem)
{
    TFrmDicas vazia;
    EXPECT_EQ(memo(vazia), "");
    EXPECT_TRUE(vazia.findChild<QPlainTextEdit*>("MemDicas")->isReadOnly());

    sql("INSERT INTO TbDicas (Txt_Dic) VALUES ('Use F12 no login.' || chr(10) || 'Segunda linha.')");
    const ScreenRegistry::Entry* item = ScreenRegistry::instance().find("MitDicas");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->mode, OpenMode::Modal);
    std::unique_ptr<QWidget> dicas(item->create(nullptr));
    ASSERT_TRUE(qobject_cast<TFrmDicas*>(dicas.get()));
    EXPECT_EQ(memo(*static_cast<TFrmDicas*>(dicas.get())), "Use F12 no login.\nSegunda linha.");
    EXPECT_TRUE(prompts.shown().isEmpty());
}

// With the parameter row saved, OK shows the tips and closes the dialog with OK.
TEST_F(IniSisTest, OkWithTheParameterRowShowsTheTips)
{
    TFrmLogin login;
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('CTR', 'UNIDADE CENTRO')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran) VALUES ('CTR', 'G')");
    sql("INSERT INTO TbDicas (Txt_Dic) VALUES ('Cadastre as turmas do período.')");
    QStringList mostradas;
    prompts.onDialog([&](QDialog& d) {
        mostradas << memo(d);
        return int(QDialog::Rejected);
    });
    TFrmIniSis iniSis;
    botao(iniSis, "BtnOk")->click();
    EXPECT_EQ(mostradas, QStringList{"Cadastre as turmas do período."});
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(iniSis.result(), QDialog::Accepted);
}

// The registers come from other areas through the registry: a button whose screen the program lacks stays
// unavailable, a plain screen is shown in a modal window of the dialog, and a dialog screen is shown as it is.
TEST_F(IniSisTest, ButtonsOpenTheScreensOfTheirMenuItemsModally)
{
    {
        TFrmIniSis semTelas;
        EXPECT_FALSE(botao(semTelas, "BtnCadFil")->isEnabled());
        EXPECT_FALSE(botao(semTelas, "BtnCadIni")->isEnabled());
        EXPECT_EQ(botao(semTelas, "BtnRestaurar")->isEnabled(), ScreenRegistry::instance().find("MitCompac") != nullptr);
    }
    ScreenRegistry::instance().add("MitFilGrp", OpenMode::Child, [](QWidget* p) { return new TelaFalsa(p); });
    ScreenRegistry::instance().add("MitCadIni", OpenMode::Child, [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName("DialogoFalso");
        return d;
    });
    TFrmIniSis iniSis;
    ASSERT_TRUE(botao(iniSis, "BtnCadFil")->isEnabled());

    // The screen closes itself: its window goes with it, and the screen is freed afterwards.
    QPointer<QWidget> tela;
    bool janelaFechada = false;
    prompts.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.parentWidget(), &iniSis);
        tela = d.findChild<TelaFalsa*>("TelaFalsa");
        EXPECT_TRUE(tela);
        QObject::connect(&d, &QDialog::finished, [&] { janelaFechada = true; });
        tela->close();
        return d.result();
    });
    botao(iniSis, "BtnCadFil")->click();
    EXPECT_TRUE(janelaFechada);
    EXPECT_EQ(TelaFalsa::fechamentos, 1);
    EXPECT_FALSE(tela);

    // The window is closed: the screen runs its own closing first.
    prompts.onDialog([&](QDialog& d) {
        d.reject();
        return d.result();
    });
    botao(iniSis, "BtnCadFil")->click();
    EXPECT_EQ(TelaFalsa::fechamentos, 2);

    QPointer<QDialog> dialogo;
    prompts.onDialog([&](QDialog& d) {
        dialogo = &d;
        EXPECT_EQ(d.objectName(), "DialogoFalso");
        EXPECT_EQ(d.parentWidget(), &iniSis);
        return int(QDialog::Accepted);
    });
    botao(iniSis, "BtnCadIni")->click();
    EXPECT_FALSE(dialogo);
    EXPECT_EQ(iniSis.result(), 0);  // the first-run dialog itself stays open
}

// The branch's new supervisor: a password outside 6 to 20 letters, digits or _ is refused with the rule, a
// confirmation that differs is refused, and the prompts come back until a pair agrees; cancelling stops the build.
TEST(SenhaSupervisorNovoTest, PromptsRefuseTheRuleAndAMismatchUntilAPairAgrees)
{
    ui::ScriptedPrompts prompts;
    for (const char* digitada : {"abc", "senha-longa", "Senha_1", "Senha_2", "Senha_1", "senha_1"})
        prompts.answerSecret(QString(digitada));
    EXPECT_EQ(PedeSenhaSupervisor(false), CodificaSenha("SENHA_1"));
    const QStringList avisos = [&] {
        QStringList t;
        for (const ui::Prompt& p : prompts.shown())
            if (p.icon == ui::Icon::Warning)
                t << p.text;
        return t;
    }();
    EXPECT_EQ(avisos, (QStringList{"A senha deve ter de 6 a 20 letras, números ou _.",
                                   "A senha deve ter de 6 a 20 letras, números ou _.",
                                   "As senhas digitadas não conferem."}));

    ui::ScriptedPrompts cancelada;
    cancelada.answerSecret(std::nullopt);
    EXPECT_THROW(PedeSenhaSupervisor(false), db::DbError);
}

// On a server that already holds the supervisor's login, its password of any length is asked for, unconfirmed.
TEST(SenhaSupervisorNovoTest, AnExistingLoginTakesItsOwnPasswordWhateverItsLength)
{
    ui::ScriptedPrompts prompts;
    prompts.answerSecret(QString("kebo"));
    EXPECT_EQ(PedeSenhaSupervisor(true), CodificaSenha("KEBO"));
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.shown()[0].text.contains("já existe neste servidor")) << prompts.texts().join('|').toStdString();
}
