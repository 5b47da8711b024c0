/*
 * Drives the teacher register screen through its named controls, then reads the tables and the
 * server's logins back to see what a save or a delete really did. Each test first inserts its
 * teachers and users as the administrator and only then opens the screen, which shows the rows
 * found at that moment. The rename tests also log in through the login form, so that the screen
 * works with the rights of a chosen user. The print test needs no screen: it builds the pages
 * directly and searches their texts.
 */
#include "core/Senha.h"
#include "core/TDmRelCadastros.h"
#include "registers/TFrmCadProf.h"
#include "registers/TFrmImCadPro.h"
#include "tests/registers/RegistersFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A teacher typed in full through the screen.
void preenche(QWidget& form, const QString& nomHor)
{
    auto edit = [&](const char* nome) { return form.findChild<QLineEdit*>(nome); };
    edit("EdtNomHor")->setText(nomHor);
    edit("EdtNomCop")->setText("NOME COMPLETO " + nomHor);
    auto* status = form.findChild<QComboBox*>("CbxStatus");
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is emitted by hand for the screen to react. The state combo below needs the same.
    status->setCurrentIndex(1);
    emit status->activated(1);
    form.findChild<QRadioButton*>("RbtFeminino")->click();
    edit("EdtEndPro")->setText("RUA DOIS");
    edit("EdtCidPro")->setText("RIO");
    auto* uf = form.findChild<QComboBox*>("DkcUF");
    // Looks for the item's data, not its visible text. A missing state would give -1 and leave the
    // combo without a choice.
    const int rj = uf->findData("RJ");
    uf->setCurrentIndex(rj);
    emit uf->activated(rj);
    edit("MskCEP")->setText("20000-000");
}

}  // namespace

// Adds to the screen fixture the rows of the branch, teachers and users made to order, and a login
// form that lives as long as the session it opened.
class TFrmCadProfTest : public RegisterScreenTest<TFrmCadProf> {
protected:
    // Does not open the screen: each test calls abre() itself, after inserting what the screen
    // must find.
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('CTR', 'UNIDADE CENTRO')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('CTR', 'G', 2.2)");
    }

    // The screen goes first, while the login form still exists, and App's pointer to that form is
    // cleared before the base class tears down the rest. The base resets form again, which does
    // nothing on an empty pointer.
    void TearDown() override
    {
        form.reset();
        login.reset();
        App::instance().FrmLogin = nullptr;
        RegisterScreenTest::TearDown();
    }

    // Inserts an active male teacher with only the basic fields, past the screen and its checks.
    // The name is bound once and used twice, so the full name is always "PROFESSOR " plus the
    // timetable name.
    void professor(int cod, const QString& nomHor)
    {
        db::Query q(*adminConnection, "INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, "
                                      "Cod_UF, CEP) VALUES (:c, 'PROFESSOR ' || :n, :n, 'A', 'M', 'RUA', 'RIO', 'RJ', '20000-000')");
        q.bind("c", cod).bind("n", nomHor).exec();
    }

    // A program user linked to a teacher (none with 0), in a group: its login and its row.
    QString usuario(const QString& base, int codPro, int grupo = 1)
    {
        const QString login = createUser(base, "SENHA12");
        // NULLIF turns the code 0 into null, so a user asked for without a teacher is linked to
        // none.
        db::Query q(*adminConnection, "UPDATE TbUsuarios SET Cod_Pro = NULLIF(:c, 0), Cod_Grp = :g WHERE Nom_Usu = :n");
        q.bind("c", codPro).bind("g", grupo).bind("n", login).exec();
        return login;
    }

    // Logs in through the login form; the program's connection is then the user's own.
    void entra(const QString& usuario, const QString& senha)
    {
        // The connection opened by the fixture is closed first, so that the login form opens it
        // again as the given user. Callers destroy the screen and the former login form before
        // they come here a second time.
        App::instance().DtbRADEZE().close();
        App::instance().FrmLogin = nullptr;
        login = entraPeloLogin(usuario, senha);
        // A fatal assertion in a helper ends only the helper: the test goes on after a failed
        // login, and its later errors follow from this one.
        ASSERT_TRUE(login->LoginOk) << prompts.texts().join('|').toStdString();
    }

    // Tries a login on a separate connection, leaving the program's own untouched. The server
    // receives the password as CodificaSenha gives it, not as typed. Any database error counts as
    // a refusal, so false alone does not tell a wrong password from a login that does not exist.
    bool conecta(const QString& usuario, const QString& senha)
    {
        db::Connection c("CONECTA_PROF");
        try {
            c.open(database->as(usuario, CodificaSenha(senha)));
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

    // Teachers, users and program logins as one text, to compare before and after a refused save.
    QString estado()
    {
        // The three lists are ordered, so equal data always gives equal text. In the LIKE pattern
        // the backslash makes the underscore literal: for process 1234 it becomes '%\_1234' and
        // keeps the logins that end in that process number.
        return um("SELECT string_agg(Cod_Pro || ':' || Nom_Hor, ',' ORDER BY Cod_Pro) FROM TbProfessor") + "|" +
               um("SELECT string_agg(Cod_Usu || ':' || Nom_Usu, ',' ORDER BY Cod_Usu) FROM TbUsuarios") + "|" +
               // Logins are the whole server's: only this test's count.
               um(QStringLiteral("SELECT string_agg(R.rolname, ',' ORDER BY R.rolname) FROM pg_roles R "
                                 "JOIN pg_auth_members M ON M.member = R.oid JOIN pg_roles G ON G.oid = M.roleid "
                                 "AND G.rolname = 'Usuarios' WHERE R.rolname LIKE '%\\_%1'")
                      .arg(QCoreApplication::applicationPid()));
    }

    // Changes the name of the teacher on the screen and saves. The prompts are cleared first, so
    // that what the caller reads afterwards comes from this save alone.
    void renomeia(const QString& novo)
    {
        edit("EdtNomHor")->setText(novo);
        prompts.clear();
        clica(*form, "BtnGravar");
    }

    // Owns the login form between entra() and the next reset; App holds only a plain pointer to
    // it.
    std::unique_ptr<TFrmLogin> login;
};

// The code comes from the sequence COD_PRO, which stands at 40, and not from the highest teacher:
// the new one is 41, not 8. In the name the outer blanks are dropped and each inner blank becomes
// an underscore, so two blanks give two. The emptied number of children is stored as 0.
TEST_F(TFrmCadProfTest, ANewTeacherTakesTheNextCodeAndHisNameWithUnderscores)
{
    professor(7, "ANTIGO");
    sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_PRO', 40)");
    abre();
    clica(*form, "BtnLimpar");
    preenche(*form, " ANA  MARIA ");
    edit("EdtNumFih")->clear();
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Cod_Pro || '|' || Nom_Hor || '|' || Flg_Sxo || '|' || Flg_Sta || '|' || Num_Fih || '|' || CEP "
                 "FROM TbProfessor WHERE Cod_Pro <> 7"),
              "41|ANA__MARIA|F|A|0|20000-000");
    // After the save GRAVAR and CANCELAR are disabled and the other four controls are enabled.
    EXPECT_EQ(barra(*form), "001111");
}

// Each case has one wrong field and expects exactly one message. BIA clashes with the identifier
// 'bia' of a student, so the comparison ignores case and looks beyond the teachers.
TEST_F(TFrmCadProfTest, FieldChecksStopTheSaveBeforeAnythingIsWritten)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, sIdnAso) VALUES (1, 'ALUNO', 'M', 'CTR', 'N', 'bia')");
    abre();
    const struct {
        const char* nomHor;
        const char* filhos;
        const char* toefl;
        const char* mensagem;
    } casos[] = {
        {"BIA", "", "", "Já existe este Nome no Horário. Informe outro Nome no Horário."},
        {"BI-A", "", "", "Nome no Horário inválido: use apenas letras, números e sublinhado."},
        {"BETA", "2,5", "", "Número de Filhos inválido!"},
        {"BETA", "2", "X", "Nota TOEFL inválida!"},
    };
    // The fields are filled again in each round, so that the wrong value of one case does not
    // reach the next.
    for (const auto& c : casos) {
        preenche(*form, "X");
        // A paste passes the key filter.
        edit("EdtNomHor")->setValidator(nullptr);
        edit("EdtNomHor")->setText(c.nomHor);
        edit("EdtNumFih")->setText(c.filhos);
        edit("EdtNotTOEFL")->setText(c.toefl);
        prompts.clear();
        clica(*form, "BtnGravar");
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.nomHor;
        // Counted inside the loop, so a row written by a refused save is blamed on its own case.
        EXPECT_EQ(um("SELECT count(*) FROM TbProfessor"), "0");
    }
}

// Literature is dispensed and has no grade, so the average is (7,5 + 8) / 2 = 7,75. Counted as a
// zero it would pull the result down to 5,17.
TEST_F(TFrmCadProfTest, TeachingAverageOfTheSubjectsNotDispensed)
{
    professor(3, "CARLA");
    abre();
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(1);
    form->findChild<QCheckBox*>("ChbDspLit")->click();
    edit("EdtNotLng")->setText("7,5");
    edit("EdtNotDid")->setText("8");
    edit("MskAnoMesClu")->setText("06/2004");
    // setText does not emit textEdited, which Qt keeps for typing, so the edit is announced by
    // hand.
    emit edit("MskAnoMesClu")->textEdited("06/2004");
    prompts.clear();
    // Leaving the tab saves what changed on it.
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("EdtMedQV2")->text(), "7,75");
    // The table holds the numbers with a point where the screen shows a comma. Flg_Dsp keeps the
    // positions of the dispensed subjects, here 0 for Literature, whose grade stays null.
    EXPECT_EQ(um("SELECT Flg_Dsp || '|' || Med_QV2 || '|' || Not_Lng || '|' || COALESCE(Not_Lit::text, '-') || '|' || Ano_MesClu "
                 "FROM TbProfessor"),
              "0|7.75|7.5|-|06/2004");

    // A subject neither dispensed nor graded keeps the user on the tab.
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(1);
    // This second click takes the dispensation back, and Literature is then left without a grade.
    form->findChild<QCheckBox*>("ChbDspLit")->click();
    prompts.clear();
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(0);
    EXPECT_EQ(prompts.texts(), QStringList{"Nota de Literatura inválida."});
    EXPECT_EQ(form->findChild<QTabWidget*>("PgcProfessor")->currentIndex(), 1);
}

// Each digit of a day's text is a checked slot: '017' on Monday checks ChbDspSeg0, ChbDspSeg1 and
// ChbDspSeg7. The test never presses GRAVAR, so the slots of 2004/2 are stored by the change to
// another period.
TEST_F(TFrmCadProfTest, AvailabilityIsKeptPerPeriod)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
        "('2004/1', '2004-02-01', '2004-06-30'), ('2004/2', '2004-08-01', '2004-12-15')");
    sql("INSERT INTO TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter) VALUES ('2004/1', 3, '017', '')");
    // Set before the screen opens, because the tab starts on the session's current period.
    App::instance().session().Num_PerAtu = "2004/1";
    professor(3, "CARLA");
    abre();
    auto* abas = form->findChild<QTabWidget*>("PgcProfessor");
    abas->setCurrentWidget(form->findChild<QWidget*>("TbsDisponibilidade"));
    EXPECT_TRUE(controle<QCheckBox>("ChbDspSeg7")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>("ChbDspSeg2")->isChecked());

    // Another period without slots clears the grid; what is then checked belongs to that period.
    auto* periodo = controle<QComboBox>("CbxPeriodo");
    // findText compares the whole text, so the blank before the month-like number is part of the
    // key; without it the result would be -1.
    periodo->setCurrentIndex(periodo->findText(" 2/2004"));
    emit periodo->activated(periodo->currentIndex());
    EXPECT_FALSE(controle<QCheckBox>("ChbDspSeg7")->isChecked());
    // Checked in the order 3, 0 but stored as "03": the text follows the slots, not the clicks.
    controle<QCheckBox>("ChbDspSex3")->click();
    controle<QCheckBox>("ChbDspSex0")->click();
    periodo->setCurrentIndex(periodo->findText(" 1/2004"));
    emit periodo->activated(periodo->currentIndex());
    EXPECT_TRUE(controle<QCheckBox>("ChbDspSeg1")->isChecked());
    // The Monday part is an empty text, not null; a null would have emptied the whole
    // concatenation.
    EXPECT_EQ(um("SELECT Flg_Seg || '|' || Flg_Sex FROM TbDspTurProf WHERE Num_Per = '2004/2' AND Cod_Pro = 3"), "|03");
}

// The teacher's program user takes the new name and keeps his password: he logs in under the new name only.
TEST_F(TFrmCadProfTest, RenamingATeacherRenamesHisLoginKeepingThePassword)
{
    // The user and teacher 5 share the same name, as the rename has to change both. Teacher 6 gets
    // a login-like name but no user, for the second half.
    const QString antigo = usuario("PROFA", 5);
    const QString novo = testLogin("PROFB");
    professor(5, antigo);
    professor(6, testLogin("SEMUSU"));
    entra("SUPERVISOR", "KEBO");
    abre();
    ASSERT_EQ(edit("EdtCodPro")->text(), "5");
    renomeia(novo);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Nom_Hor FROM TbProfessor WHERE Cod_Pro = 5"), novo);
    EXPECT_EQ(um("SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Pro = 5"), novo);
    // Asks the server itself: the role must accept the old password under the new name, and the
    // old name must be gone.
    EXPECT_TRUE(conecta(novo, "SENHA12"));
    EXPECT_FALSE(conecta(antigo, "SENHA12"));
    // The screen and the login form are dropped before the session changes hands, since entra()
    // closes the connection they work on.
    form.reset();
    login.reset();
    entra(novo, "SENHA12");

    // A teacher without a user changes his record only.
    const QString antes = um("SELECT string_agg(Nom_Usu, ',' ORDER BY Nom_Usu) FROM TbUsuarios");
    abre();
    controle<QToolButton>("nbNext")->click();
    ASSERT_EQ(edit("EdtCodPro")->text(), "6");
    const QString outro = testLogin("SEMUSUB");
    // Done by the renamed user himself, on his own connection. The list of users must stay the
    // same, which shows that a teacher without a user touches no login.
    renomeia(outro);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Nom_Hor FROM TbProfessor WHERE Cod_Pro = 6"), outro);
    EXPECT_EQ(um("SELECT string_agg(Nom_Usu, ',' ORDER BY Nom_Usu) FROM TbUsuarios"), antes);
}

// Each refused rename leaves teacher, user and login as they were.
TEST_F(TFrmCadProfTest, RefusedRenamesChangeNothing)
{
    // Group 2 is not an administrator group and receives a single function. The user COMUM is put
    // in it, while the other users fall in group 1 by default.
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (2, 'SECRETARIA', 'N')");
    sql("INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) SELECT 2, Cod_Fun FROM TbFuncoes WHERE Nom_Obj = 'MitQuaProAtv'");
    // Linked to no teacher, so the clash in the first case is with a login name and not with
    // another teacher's name.
    const QString ocupado = usuario("OCUPADO", 0);
    professor(1, "SUPERVISOR");
    sql("UPDATE TbUsuarios SET Cod_Pro = 1 WHERE Cod_Usu = 1");
    // Makes the server store the next password as an MD5 hash, and the reset below brings the
    // usual format back for the users created after it. PostgreSQL mixes the role's name into an
    // MD5 hash and clears it when the role is renamed, so that user would lose his password; the
    // last check of the test sees that the hash is still there.
    adminConnection->execute("SET password_encryption = 'md5'");
    const QString md5 = usuario("VELHA", 2);
    adminConnection->execute("RESET password_encryption");
    professor(2, md5);
    const QString criador = usuario("CRIADOR", 3);
    // The right to create databases is what sets this role apart from a plain program login.
    sql(QStringLiteral("ALTER ROLE \"%1\" CREATEDB").arg(criador));
    professor(3, criador);
    const QString admin = usuario("ADMIN", 4);
    professor(4, admin);
    const QString comum = usuario("COMUM", 5, 2);
    professor(5, comum);

    // Who is logged in, whose teacher is renamed, the new name and a piece of the expected
    // message. COMUM appears twice: on teacher 4, whose user belongs to group 1, and on teacher 5,
    // who is himself.
    const struct {
        const char* caso;
        QString quem;
        int codPro;
        QString novo;
        const char* mensagem;
    } casos[] = {
        {"name of another login", "SUPERVISOR", 4, ocupado, "Usuário já existe."},
        {"user 1", admin, 1, testLogin("SUPNOVO"), "não pode ser renomeado"},
        {"not a plain login", "SUPERVISOR", 3, testLogin("CRIANOVO"), "não pode ser renomeado"},
        {"administrator by a non-administrator", comum, 4, testLogin("ADMNOVO"), "Somente um grupo administrador"},
        {"own login", comum, 5, testLogin("COMNOVO"), "usuário conectado"},
        {"MD5 verifier", "SUPERVISOR", 2, testLogin("VELNOVO"), "formato antigo"},
    };
    // Every case starts from a new login and a new screen, because the rules depend on who is
    // connected. The old screen must go before the connection is closed.
    for (const auto& c : casos) {
        form.reset();
        login.reset();
        entra(c.quem, c.quem == "SUPERVISOR" ? "KEBO" : "SENHA12");
        abre();
        // Walks forward at most six records; if the teacher is not reached, the assertion below
        // stops the test before it renames someone else.
        for (int i = 0; i < 6 && edit("EdtCodPro")->text().toInt() != c.codPro; ++i)
            controle<QToolButton>("nbNext")->click();
        ASSERT_EQ(edit("EdtCodPro")->text().toInt(), c.codPro) << c.caso;
        // Taken after the login and just before the save, so that only the rename can make a
        // difference.
        const QString antes = estado();
        renomeia(c.novo);
        ASSERT_EQ(prompts.texts().size(), 1) << c.caso;
        EXPECT_TRUE(prompts.texts().first().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": "
                                                                                      << prompts.texts().first().toStdString();
        EXPECT_EQ(estado(), antes) << c.caso;
        // The refused edit stays open: the user can correct the name and save again.
        EXPECT_TRUE(controle<QPushButton>("BtnGravar")->isEnabled()) << c.caso;
    }
    // The MD5 user keeps his password.
    EXPECT_TRUE(um(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'").arg(md5)).startsWith("md5"));
}

// Classes and absences count as use, while diplomas, promotions and availability are the teacher's
// own lists and go with him. Teacher 1 has both kinds, so his delete must stop and his diploma
// must survive.
TEST_F(TFrmCadProfTest, ATeacherInUseIsNotDeletedAndAnUnusedOneGoesWithHisLists)
{
    professor(1, "ALVO");
    professor(2, "LIVRE");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Flg_DiaAul) VALUES ('2004/1', 1, 1, 1, 1, '24')");
    // Teacher 1 stands here as Cod_ProSbs, not as Cod_Pro, so the guard has to look at that column
    // as well.
    sql("INSERT INTO TbFaltProf (Cod_Pro, Cod_ProSbs) VALUES (9, 1)");
    sql("INSERT INTO TbDiplomas (Dsc_Dpl, Cod_Pro, Cod_Dpl) VALUES ('LETRAS', 1, 1), ('LETRAS', 2, 2)");
    sql("INSERT INTO TbPromoProf (Dat_Prm, Let, Cod_Pro) VALUES ('2004-01-01', 'A', 2)");
    sql("INSERT INTO TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg) VALUES ('2004/1', 2, '1')");
    abre();
    ASSERT_EQ(edit("EdtNomHor")->text(), "ALVO");
    prompts.answer(ui::Answer::Yes);
    clica(*form, "BtnExcluir");
    // The first prompt asks for confirmation and the second brings the refusal. For the free
    // teacher below only the confirmation appears.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().at(1), "O professor está em uso e não pode ser excluído. Tabelas que o utilizam: tbfaltprof, tbturmas.");
    EXPECT_EQ(um("SELECT count(*) FROM TbDiplomas WHERE Cod_Pro = 1"), "1");

    controle<QToolButton>("nbNext")->click();
    ASSERT_EQ(edit("EdtNomHor")->text(), "LIVRE");
    EXPECT_EQ(edit("EdtLetIni")->text(), "A");
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().size(), 1) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbProfessor WHERE Cod_Pro = 2"), "0");
    EXPECT_EQ(um("SELECT (SELECT count(*) FROM TbDiplomas WHERE Cod_Pro = 2) + (SELECT count(*) FROM TbPromoProf) "
                 "+ (SELECT count(*) FROM TbDspTurProf)"),
              "0");

    // A linked program user keeps the teacher; the server says so whoever deletes.
    sql("UPDATE TbUsuarios SET Cod_Pro = 1 WHERE Cod_Usu = 1");
    // Removes the two uses found before, so that the refusal that follows comes from the linked
    // user. The delete is sent as plain SQL, without the screen.
    sql("DELETE FROM TbTurmas; DELETE FROM TbFaltProf");
    EXPECT_THROW(sql("DELETE FROM TbProfessor WHERE Cod_Pro = 1"), db::DbError);
    EXPECT_EQ(um("SELECT count(*) FROM TbProfessor"), "1");
}

// Ana has rows in her lists and Beto has none, so a list title must appear once on her page and
// not at all on his, while the fixed sections appear on both.
TEST_F(TFrmCadProfTest, TheRecordPrintsAPagePerTeacherWithEachListTitleOnce)
{
    professor(1, "BETO");
    professor(2, "ANA");
    sql("INSERT INTO TbProfIdioma (Cod_Idi, Cod_Pro) VALUES ('I', 2), ('E', 2)");
    sql("INSERT INTO TbDiplomas (Dsc_Dpl, Cod_Pro, Cod_Dpl) VALUES ('LETRAS', 2, 1)");
    sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES (1, 'ING', 'INGLES', 'R', 'I', 'A')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES (1, 1, 1, 'BAS1', 'LIVRO', 'A')");
    // The period 9999/9 is printed as "LV" and 2004/1 as "1/2004".
    sql("INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 1, 1, 2), ('2004/1', 1, 1, 2)");
    sql("UPDATE TbProfessor SET Flg_Dsp = '0', Dat_IniLcnMtn = '2004-03-01' WHERE Cod_Pro = 2");

    const report::PageModel todos = TFrmImCadPro::Gera(TDmRelCadastros::kTodosProfessores, "2004/1");
    // One page for each teacher, ordered by name: Ana comes first although her code is 2.
    ASSERT_EQ(todos.pages.size(), 2);
    const QStringList ana = todos.pages.at(0).texts();
    EXPECT_EQ(ana.count("Idiomas"), 1);
    EXPECT_EQ(ana.count("Diplomas"), 1);
    EXPECT_TRUE(ana.contains("ESPANHOL") && ana.contains("INGLÊS") && ana.contains("LETRAS"));
    // Spanish was inserted after English but is printed before it.
    EXPECT_LT(ana.indexOf("ESPANHOL"), ana.indexOf("INGLÊS"));
    EXPECT_EQ(ana.count("NÍVEIS ENSINADOS"), 1);
    EXPECT_TRUE(ana.contains("LV") && ana.contains("1/2004"));
    EXPECT_EQ(ana.count("DISPONIBILIDADE - CURSOS REGULARES"), 1);
    EXPECT_TRUE(ana.contains("01/03/2004 / "));
    // The first subject is dispensed.
    EXPECT_TRUE(ana.contains("S"));
    const QStringList beto = todos.pages.at(1).texts();
    EXPECT_TRUE(beto.contains("BETO"));
    for (const char* titulo : {"Idiomas", "Diplomas", "NÍVEIS ENSINADOS", "DISPONIBILIDADE - CURSOS REGULARES"})
        EXPECT_FALSE(beto.contains(titulo)) << titulo;
    EXPECT_TRUE(beto.contains("DADOS PRINCIPAIS") && beto.contains("ENDEREÇO") && beto.contains("ENSINO"));

    // With a teacher's code in place of the constant for all, only his page is built.
    EXPECT_EQ(TFrmImCadPro::Gera(1, "2004/1").pages.size(), 1);
}
