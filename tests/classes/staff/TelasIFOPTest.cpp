/*
 * Exercises the IFOP hub, the generation screen, the print and the time sheets, all on the month
 * loaded by SetUp. Generation writes the staff and teacher tables that the grids and the print
 * then read, so a test generates before it looks at either. Answers and dialog handlers are given
 * to prompts before the call that needs them, because that call does not return until the dialogs
 * are closed. Printed results are checked as page models, through the texts on their pages.
 */
#include "classes/staff/TFrmConsIFOP.h"
#include "classes/staff/TFrmIFOP.h"
#include "classes/staff/TFrmImpIFOP.h"
#include "classes/staff/TFrmPIIFOPPA.h"
#include "classes/staff/TFrmPIIFOPPP.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/StaffFixture.h"
#include "tests/classes/staff/MesIFOP.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The payroll hub and the IFOP screens on the fixture month, as a user of the branch.
class TelasIFOPTest : public StaffTest {
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        sql(kMesIFOP);
        entra({"MitOpeIFOP", "BvlIFOPOper", "BvlIFOPImpPnt"});
    }
    void entra(const QStringList& direitos)
    {
        // The counter gives each call a new user name, so a test can sign in a second time with
        // other rights. The session values are set after every sign-in, which keeps them present
        // for the new user too.
        entraComo(criaUsuario(QStringLiteral("TELAIFOP%1").arg(++usuarios_), "SENHA12", direitos));
        App::instance().session().Cod_Cnt = "123";
        App::instance().session().Num_PerAtu = "2005/1";
    }
    static int linhasDa(QWidget& tela, const char* grade)
    {
        return tela.findChild<QTableView*>(grade)->model()->rowCount();
    }
    static QString textos(const report::PageModel& m)
    {
        // Neighbouring texts end up separated by a bar, so a search for "ANA|3|B" checks that the
        // cells follow one another, not just that they occur.
        QStringList t;
        for (const report::Page& p : m.pages)
            t << p.texts();
        return t.join('|');
    }

    int usuarios_ = 0;
};

TEST_F(TelasIFOPTest, HubPanelsFollowTheirRights)
{
    {
        // The inner scope destroys this hub before the next user signs in; the second hub is built
        // under the new rights.
        TFrmIFOP hub;
        EXPECT_TRUE(hub.findChild<QGroupBox*>("BvlIFOPOper")->isEnabled());
        EXPECT_TRUE(hub.findChild<QGroupBox*>("BvlIFOPImpPnt")->isEnabled());
    }
    entra({"MitOpeIFOP", "BvlIFOPOper"});
    TFrmIFOP hub;
    EXPECT_TRUE(hub.findChild<QGroupBox*>("BvlIFOPOper")->isEnabled());
    EXPECT_FALSE(hub.findChild<QGroupBox*>("BvlIFOPImpPnt")->isEnabled());
}

TEST_F(TelasIFOPTest, GeneratingShowsTheMonthAndListsTheClassesLeftOut)
{
    TFrmConsIFOP tela;
    tela.findChild<QLineEdit*>("EdtMesAno")->setText("03/2005");
    ASSERT_TRUE(tela.CalculaDatas());
    EXPECT_EQ(tela.findChild<QLabel*>("LblPerBas")->text(),
              "Período base para apuração de AFA, AFP e Atividades Extras: 21/02/2005 a 20/03/2005.");
    QStringList listadas;
    // The handler is set before the click because the list of classes opens while click() is still
    // running. It copies the items out, as the dialog may be gone afterwards, and its result
    // closes the dialog.
    prompts.onDialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "TURMAS SEM ALUNOS");
        auto* lista = d.findChild<QListWidget*>("LbxTurmas");
        for (int i = 0; i < lista->count(); ++i)
            listadas << lista->item(i)->text();
        return int(QDialog::Accepted);
    });
    // Queued in advance for the confirmation question, which also appears inside click().
    prompts.answer(ui::Answer::Yes);
    tela.findChild<QPushButton*>("BtnGerar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a geração do IFOP?"});
    EXPECT_EQ(listadas, QStringList{"1/2005-B1.4"});
    EXPECT_EQ(linhasDa(tela, "DbgFunc"), 2);
    EXPECT_EQ(linhasDa(tela, "DbgFuncDat"), 1);
    EXPECT_EQ(linhasDa(tela, "DbgProfPag"), 7);
    EXPECT_EQ(linhasDa(tela, "DbgProfDes"), 2);
    // A month typed anew empties the grids until it is consulted.
    tela.findChild<QLineEdit*>("EdtMesAno")->setText("04/2005");
    ASSERT_TRUE(tela.CalculaDatas());
    EXPECT_EQ(linhasDa(tela, "DbgProfPag"), 0);
}

// The staff part fails (a fault of the server's, staged by a trigger); answered "Não", the teacher part does not
// run and the teachers' rows of an earlier generation stay as they were.
TEST_F(TelasIFOPTest, AFailedStaffPartAnsweredNoLeavesTheTeachersRows)
{
    TFrmConsIFOP tela;
    tela.findChild<QLineEdit*>("EdtMesAno")->setText("03/2005");
    ASSERT_TRUE(tela.CalculaDatas());
    // The list of classes without students opens during generation here too and is simply
    // accepted.
    prompts.onDialog([](QDialog&) { return int(QDialog::Accepted); });
    tela.GeraIFOP();
    // Taken after a complete generation, so there are teacher rows that a faulty second run could
    // disturb.
    const QString antes = linhas("SELECT Num_REM, Num_Tur, Tip_Rmn, Dur_Tot FROM TbIFOPProfPag WHERE Mes = 3 ORDER BY 1, 2, 3");
    // With the lateness raised to 20 minutes, a teacher part that ran by mistake would show in
    // Tot_Atr; otherwise regenerated rows could look just like the old ones.
    sql("UPDATE TbFaltProf SET Qde_Min = 20 WHERE Flg_TipFal IS NULL");
    // The trigger fails the first insert into the staff table. It hits nothing of the teacher
    // part, so the two parts can be told apart.
    sql("CREATE FUNCTION dbo.TgFalha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Falha de teste.'; END $$;"
        "CREATE TRIGGER TgFalha BEFORE INSERT ON TbIFOPFunc FOR EACH ROW EXECUTE FUNCTION dbo.TgFalha()");
    // Clearing first leaves only the texts of the second run. The answers are used in the order
    // given: Ok for the error message, then No for the question whether to go on.
    prompts.clear();
    prompts.answer(ui::Answer::Ok);
    prompts.answer(ui::Answer::No);
    tela.GeraIFOP();
    EXPECT_EQ(prompts.texts(), (QStringList{"Falha de teste.",
                                            "Erro na Geração IFOP Administração\nContinua Geração de IFOP Professor?"}));
    EXPECT_EQ(linhas("SELECT Num_REM, Num_Tur, Tip_Rmn, Dur_Tot FROM TbIFOPProfPag WHERE Mes = 3 ORDER BY 1, 2, 3"), antes);
    // Still the 15 of the first generation, not the 20 now in TbFaltProf.
    EXPECT_EQ(um("SELECT Tot_Atr FROM TbIFOPProfDes WHERE Num_Tur = 1"), "15");
    // Answered "Sim", the teacher part runs.
    prompts.answer(ui::Answer::Ok);
    // The trigger is still in place, so the staff part fails again and the same two prompts come
    // up; only the second answer differs.
    prompts.answer(ui::Answer::Yes);
    tela.GeraIFOP();
    EXPECT_EQ(um("SELECT Tot_Atr FROM TbIFOPProfDes WHERE Num_Tur = 1"), "20");
}

TEST_F(TelasIFOPTest, ThePrintHasItsSectionsInOrderEachHeadingOnce)
{
    // Both parts are generated by calling the server functions directly, so the print is tested
    // without the generation screen.
    sql("SELECT SpGeraIFOPFunc(2005, 3); SELECT * FROM SpGeraIFOPProf(2005, 3)");
    db::Connection& c = App::instance().DtbRADEZE();
    const DatasIFOP datas = DatasIFOP::Le(c, QDate(2005, 3, 1));
    // The two flags choose the staff and the teacher sections, and the title changes with them, as
    // the calls further down show.
    const report::PageModel m = TFrmImpIFOP::Gera(c, datas, "03/2005", true, true);
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    const QString tudo = textos(m);
    const QStringList titulos{"ADMINISTRAÇÃO - FALTAS E ATRASOS", "ADMINISTRAÇÃO - DIAS AFASTADOS",
                              "PROFESSORES - A PAGAR", "PROFESSORES - A DESCONTAR"};
    // Starting at -1 lets the first heading stand at position 0, while a missing heading gives
    // indexOf -1 and fails the comparison.
    int depois = -1;
    for (const QString& t : titulos) {
        EXPECT_EQ(tudo.count(t), 1) << t.toStdString();
        EXPECT_GT(tudo.indexOf(t), depois) << t.toStdString();
        depois = tudo.indexOf(t);
    }
    EXPECT_TRUE(tudo.contains("IFOP - ADMINISTRAÇÃO / PROFESSORES"));
    EXPECT_TRUE(tudo.contains("Mês/Ano : 03/2005"));
    // Teachers by their REM: name and latest letter; a line without REM.
    EXPECT_TRUE(tudo.contains("ANA|3|B")) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains("(Professor sem REM)||-")) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains("Parcial(Mês Corrente)"));

    const QString so = textos(TFrmImpIFOP::Gera(c, datas, "03/2005", false, true));
    EXPECT_TRUE(so.contains("IFOP - PROFESSORES"));
    EXPECT_FALSE(so.contains("ADMINISTRAÇÃO - FALTAS E ATRASOS"));
    // The bar ends the title text, so the combined title, which goes on with " / PROFESSORES",
    // would not match.
    EXPECT_TRUE(textos(TFrmImpIFOP::Gera(c, datas, "03/2005", true, false)).contains("IFOP - ADMINISTRAÇÃO|"));
}

TEST_F(TelasIFOPTest, TimeSheetsOfTeachersAndStaff)
{
    // Linking a user to teacher 10 is what gives this teacher the extra-activity sheet, the one
    // page before the four class sheets.
    sql("INSERT INTO TbUsuarios (Cod_Usu, Nom_Usu, Cod_Grp, Flg_Sit, Cod_Pro) "
        "SELECT max(Cod_Usu) + 1, 'ANAPROF', 1, 'A', 10 FROM TbUsuarios");
    TFrmPIIFOPPP fpp;
    fpp.findChild<QLineEdit*>("EdtMesAno")->setText("03/2005");
    fpp.findChild<QRadioButton*>("RbtTodos")->setChecked(true);
    // The extra-activity sheet of the teacher who is a user of the system, then the four classes not
    // cancelled, one sheet each, by teacher and class.
    report::PageModel m = fpp.Gera();
    // ASSERT and not EXPECT, because the next lines index the pages.
    ASSERT_EQ(m.pages.size(), 5);
    EXPECT_TRUE(m.pages[0].texts().contains("ATIVIDADE EXTRA"));
    EXPECT_FALSE(m.pages[0].texts().join('|').contains("HORÁRIOS"));
    EXPECT_TRUE(m.pages[1].texts().contains("Nº REM : R10"));
    EXPECT_TRUE(m.pages[1].texts().contains("HORÁRIOS   Turma : B1.1   08:00 às 09:30"))
        << m.pages[1].texts().join('|').toStdString();
    // Without the class sheets only the extra-activity sheet is left.
    fpp.findChild<QCheckBox*>("ChkReg")->setChecked(false);
    EXPECT_EQ(fpp.Gera().pages.size(), 1);
    // The selected teacher, none chosen: nothing to print.
    fpp.findChild<QRadioButton*>("RbtSel")->setChecked(true);
    EXPECT_TRUE(fpp.Gera().isEmpty());
    // The company code of the unit changes which REM is printed: the same teacher has R10 before
    // this update and Q10 after it.
    sql("UPDATE TbUnidades SET Cod_Emp = '003'");
    fpp.EscolheProfessor(10, "ANA");
    fpp.findChild<QCheckBox*>("ChkReg")->setChecked(true);
    EXPECT_TRUE(fpp.Gera().pages[1].texts().contains("Nº REM : Q10"));

    TFrmPIIFOPPA fpm;
    // February 2005 has 28 days, so a sheet with a fixed number of day lines would be caught by a
    // "29". The list is searched for whole texts, so a 29 inside a longer one would not count.
    fpm.findChild<QLineEdit*>("EdtMesAno")->setText("02/2005");
    m = fpm.Gera();
    ASSERT_EQ(m.pages.size(), 2);
    const QStringList primeira = m.pages[0].texts();
    EXPECT_TRUE(primeira.contains("Nome do Funcionário : FABIO"));
    EXPECT_TRUE(primeira.contains("Início 2º Expediente : 13:00"));
    EXPECT_TRUE(primeira.contains("28"));
    EXPECT_FALSE(primeira.contains("29"));
    auto* combo = fpm.findChild<QComboBox*>("DkcFunc");
    // Choosing the selected employee with none chosen goes back to all.
    fpm.findChild<QRadioButton*>("RbtSel")->setChecked(true);
    EXPECT_TRUE(fpm.findChild<QRadioButton*>("RbtTodos")->isChecked());
    // The employee has to be chosen before the radio button, which would otherwise jump back to
    // all as it did above.
    combo->setCurrentIndex(combo->findData("F2"));
    fpm.findChild<QRadioButton*>("RbtSel")->setChecked(true);
    EXPECT_EQ(fpm.Gera().pages.size(), 1);
}
