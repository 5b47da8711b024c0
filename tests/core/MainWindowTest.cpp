/*
 * Logs in through a real login form, then checks what the main window shows of that session: the
 * caption, the three status bar panels and the question asked on closing.
 */
#include "core/TFrmLogin.h"
#include "core/TFrmMain.h"
#include "platform/db/Query.h"
#include "tests/core/CoreFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class MainWindowTest : public CoreTest {};

TEST_F(MainWindowTest, CaptionStatusBarAndTheExitQuestion)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni) VALUES ('ABC')");
    sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('ABC', 'F', 2.2)");
    TFrmLogin login;
    App::instance().FrmLogin = &login;
    login.show();
    login.findChild<QLineEdit*>("EdtNom_Usu")->setText("SUPERVISOR");
    login.findChild<QLineEdit*>("EdtDsc_Snh")->setText("KEBO");
    login.findChild<QPushButton*>("BtnOk")->click();
    ASSERT_TRUE(login.LoginOk);

    TFrmMain main;
    main.show();
    EXPECT_EQ(main.windowTitle(), " Marvesta  - Versão 2.2");
    // The expected date comes from the server, so the panel is compared with the database's day,
    // not the client's clock.
    db::Query today(*adminConnection, "SELECT to_char(CURRENT_DATE, 'DD/MM/YYYY')");
    today.exec();
    today.first();
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel1")->text(), today.value(0).asString());
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel2")->text(), "ABC");
    EXPECT_EQ(main.findChild<QLabel*>("StBarMainPanel3")->text(), "SUPERVISOR");

    // Answering No must leave the window open and visible, so that the second close asks again and
    // can then succeed.
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(prompts.texts().last(), "Deseja sair do Marvesta ?");
    prompts.answer(ui::Answer::Yes);
    EXPECT_TRUE(main.close());
    App::instance().FrmLogin = nullptr;
}
