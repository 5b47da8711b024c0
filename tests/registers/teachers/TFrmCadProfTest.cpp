/*
 * Tests the teacher register from the screen down to the tables and the database logins behind it.
 * The fixture inserts teachers by SQL, opens the form, acts through its widgets and reads the
 * result back over the administrator's connection. Tests about rights first create a program user
 * and go through the login form, so the screen then works with that user's own connection. The
 * smaller lists on the tabs share one set of helpers, which find editors and buttons by object
 * name and run tables of cases. The printed record is checked as a page model, without a printer.
 */
#include "core/data/TDmRelCadastros.h"
#include "platform/db/Senha.h"
#include "registers/teachers/ListaProfessor.h"
#include "registers/teachers/TFrmCadProf.h"
#include "registers/teachers/TFrmImCadPro.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// A teacher typed in full through the screen.
void preenche(QWidget& form, const QString& nomHor)
{
    auto edit = [&](const char* nome) { return form.findChild<QLineEdit*>(nome); };
    edit("EdtNomHor")->setText(nomHor);
    edit("EdtNomCop")->setText("NOME COMPLETO " + nomHor);
    auto* status = form.findChild<QComboBox*>("CbxStatus");
    status->setCurrentIndex(1);
    // A combo set from code does not emit activated(), so the choice is announced by hand, as for
    // the state further down.
    emit status->activated(1);
    form.findChild<QRadioButton*>("RbtFeminino")->click();
    edit("EdtEndPro")->setText("RUA DOIS");
    edit("EdtCidPro")->setText("RIO");
    auto* uf = form.findChild<QComboBox*>("DkcUF");
    const int rj = uf->findData("RJ");
    uf->setCurrentIndex(rj);
    emit uf->activated(rj);
    edit("MskCEP")->setText("20000-000");
}

}  // namespace

class TFrmCadProfTest : public RegisterScreenTest<TFrmCadProf> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('CTR', 'UNIDADE CENTRO')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('CTR', 'G', 2.2)");
    }

    // The form goes before the login, and both go before the base class tears down. Left to
    // themselves, members are destroyed only with the fixture object, after TearDown() has run.
    void TearDown() override
    {
        form.reset();
        login.reset();
        RegisterScreenTest::TearDown();
    }

    void professor(int cod, const QString& nomHor)
    {
        // Fills the columns a teacher's record needs with fixed values, so a test names only the
        // code and the timetable name. The one bound :n serves both names.
        db::Query q(*adminConnection, "INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, "
                                      "Cod_UF, CEP) VALUES (:c, 'PROFESSOR ' || :n, :n, 'A', 'M', 'RUA', 'RIO', 'RJ', '20000-000')");
        q.bind("c", cod).bind("n", nomHor).exec();
    }

    // A program user linked to a teacher (none with 0): of group 1, or of an ordinary group holding only the
    // rights named.
    QString usuario(const QString& base, int codPro, const QStringList& direitos = {})
    {
        // Returns the login actually created, which need not equal the base name, so callers must
        // use the result. An empty list of rights means an administrator, not a user without
        // rights.
        const QString login = direitos.isEmpty() ? createUser(base, "SENHA12") : criaUsuario(base, "SENHA12", direitos);
        // NULLIF turns code 0 into NULL, which leaves the user linked to no teacher.
        db::Query q(*adminConnection, "UPDATE TbUsuarios SET Cod_Pro = NULLIF(:c, 0) WHERE Nom_Usu = :n");
        q.bind("c", codPro).bind("n", login).exec();
        return login;
    }

    // Logs in through the login form; the program's connection is then the user's own.
    void entra(const QString& usuario, const QString& senha)
    {
        // The connection opened so far is closed, so that the login form opens a new one under the
        // user's name. Without this the rights of the user under test would not be what is
        // exercised.
        App::instance().DtbRADEZE().close();
        login = entraPeloLogin(usuario, senha);
        // An ASSERT in a helper leaves only the helper. The calling test goes on, so later
        // failures may merely follow from this one.
        ASSERT_TRUE(App::instance().session().LoginOk) << prompts.texts().join('|').toStdString();
    }

    bool conecta(const QString& usuario, const QString& senha)
    {
        // A separate connection, so the trial does not disturb the program's own. The password is
        // encoded first, as the database knows it only in that form. False stands for any database
        // error on opening, not just for a wrong password.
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
        // Each part is sorted, so two calls give equal texts when nothing changed. The roles are
        // members of 'Usuarios' whose names end in an underscore and this process's number, which
        // keeps out logins of tests running at the same time on the server.
        return um("SELECT string_agg(Cod_Pro || ':' || Nom_Hor, ',' ORDER BY Cod_Pro) FROM TbProfessor") + "|" +
               um("SELECT string_agg(Cod_Usu || ':' || Nom_Usu, ',' ORDER BY Cod_Usu) FROM TbUsuarios") + "|" +
               // Logins are the whole server's: only this test's count.
               um(QStringLiteral("SELECT string_agg(R.rolname, ',' ORDER BY R.rolname) FROM pg_roles R "
                                 "JOIN pg_auth_members M ON M.member = R.oid JOIN pg_roles G ON G.oid = M.roleid "
                                 "AND G.rolname = 'Usuarios' WHERE R.rolname LIKE '%\\_%1'")
                      .arg(QCoreApplication::applicationPid()));
    }

    void renomeia(const QString& novo)
    {
        edit("EdtNomHor")->setText(novo);
        // Cleared after typing and before the save, so the prompts read afterwards are those of
        // the save alone.
        prompts.clear();
        clica(*form, "BtnGravar");
    }

    // Courses with two regular levels and a course-line level, the period 2004/1 and a second branch.
    void cadastrosDasListas()
    {
        // Course type 'R' is regular and 'F' is the course line. The level lists are split by it:
        // BAS1 and BAS2 are offered in one, LV1 in the other.
        sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES "
            "(1, 'ING', 'INGLES', 'R', 'I', 'A'), (3, 'LV', 'LIRVANE', 'F', 'I', 'A')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES "
            "(1, 1, 1, 'BAS1', 'L', 'A'), (1, 2, 2, 'BAS2', 'L', 'A'), (3, 1, 3, 'LV1', 'L', 'A')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/1', '2004-02-01', '2004-06-30')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('NOR', 'UNIDADE NORTE')");
    }

    // The list on its tab, the tab shown.
    ListaProfessor* lista(const char* aba, const char* nome)
    {
        // Showing the tab is a real tab change, so whatever was altered on the tab being left is
        // saved at this point.
        form->findChild<QTabWidget*>("PgcProfessor")->setCurrentWidget(form->findChild<QWidget*>(aba));
        return form->findChild<ListaProfessor*>(nome);
    }

    // Types into the list's editors by object name; a combo takes the item with the text.
    static void digita(ListaProfessor* l, const QList<QPair<const char*, QString>>& valores)
    {
        // Values go in the order given. A text the combo does not hold gives index -1, which
        // clears the choice and then fails the assertion, so a misspelt item is not taken for an
        // empty field.
        for (const auto& [objeto, valor] : valores) {
            if (auto* combo = l->findChild<QComboBox*>(objeto)) {
                combo->setCurrentIndex(combo->findText(valor));
                ASSERT_GE(combo->currentIndex(), 0) << objeto << " " << valor.toStdString();
            } else {
                auto* e = l->findChild<QLineEdit*>(objeto);
                ASSERT_TRUE(e) << objeto;
                e->setText(valor);
            }
        }
    }

    // Buttons are named by action plus list, for instance BtnNovo and wwTbDiplomas make
    // BtnNovowwTbDiplomas. The temporary byte array lives until the whole call ends, so the
    // pointer stays valid for clica().
    void acao(ListaProfessor* l, const char* botao) { clica(*l, QByteArray(botao + l->objectName().toLatin1()).constData()); }

    // Every row of the teacher's lists, counted.
    QString linhasDasListas()
    {
        // Adds up ten tables for all teachers together. TbDspTurProf, the slots per period, is not
        // among them and has to be counted apart.
        return um("SELECT (SELECT count(*) FROM TbProfIdioma) + (SELECT count(*) FROM TbDiplomas) + "
                  "(SELECT count(*) FROM TbCurExtProf) + (SELECT count(*) FROM TbProfNiv) + (SELECT count(*) FROM TbExpeProf) + "
                  "(SELECT count(*) FROM TbCurMetProf) + (SELECT count(*) FROM TbProfUni) + (SELECT count(*) FROM TbPromoProf) + "
                  "(SELECT count(*) FROM TbAvalProf) + (SELECT count(*) FROM TbDspProfLV)");
    }

    // Holds the login form for the whole test. When a test logs in again, it releases the form
    // first and then this one.
    std::unique_ptr<TFrmLogin> login;
};

TEST_F(TFrmCadProfTest, ANewTeacherTakesTheNextCodeAndHisNameWithUnderscores)
{
    professor(7, "ANTIGO");
    // The next code comes from the sequence, not from the highest code in use: 40 gives 41,
    // although the only teacher has 7.
    sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_PRO', 40)");
    abre();
    clica(*form, "BtnLimpar");
    // Outer blanks are trimmed and each inner one becomes an underscore, so the two between the
    // names give ANA__MARIA.
    preenche(*form, " ANA  MARIA ");
    // An empty number of children is valid and is stored as 0.
    edit("EdtNumFih")->clear();
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Cod_Pro || '|' || Nom_Hor || '|' || Flg_Sxo || '|' || Flg_Sta || '|' || Num_Fih || '|' || CEP "
                 "FROM TbProfessor WHERE Cod_Pro <> 7"),
              "41|ANA__MARIA|F|A|0|20000-000");
    EXPECT_EQ(barra(*form), "001111");
}

TEST_F(TFrmCadProfTest, FieldChecksStopTheSaveBeforeAnythingIsWritten)
{
    // There is no teacher called BIA. The name is refused because a student has the identifier
    // 'bia', so the check looks beyond teachers and ignores letter case.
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
    for (const auto& c : casos) {
        // Refills every field before each case, so that only the value the case sets can be the
        // reason for the refusal.
        preenche(*form, "X");
        // A paste passes the key filter.
        edit("EdtNomHor")->setValidator(nullptr);
        edit("EdtNomHor")->setText(c.nomHor);
        edit("EdtNumFih")->setText(c.filhos);
        edit("EdtNotTOEFL")->setText(c.toefl);
        prompts.clear();
        clica(*form, "BtnGravar");
        // Exactly one message is expected: the save stops at the first check that fails.
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.nomHor;
        EXPECT_EQ(um("SELECT count(*) FROM TbProfessor"), "0");
    }
}

TEST_F(TFrmCadProfTest, TeachingAverageOfTheSubjectsNotDispensed)
{
    professor(3, "CARLA");
    abre();
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(1);
    // Literature is dispensed and leaves the average, which then has two marks: (7,5 + 8) / 2 =
    // 7,75. Its own mark is stored as NULL, shown as '-' in the query below, and Flg_Dsp holds its
    // index, 0.
    form->findChild<QCheckBox*>("ChbDspLit")->click();
    edit("EdtNotLng")->setText("7,5");
    edit("EdtNotDid")->setText("8");
    edit("MskAnoMesClu")->setText("06/2004");
    // setText() does not emit textEdited(), so the typing is announced by hand.
    emit edit("MskAnoMesClu")->textEdited("06/2004");
    prompts.clear();
    // Leaving the tab saves what changed on it.
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("EdtMedQV2")->text(), "7,75");
    EXPECT_EQ(um("SELECT Flg_Dsp || '|' || Med_QV2 || '|' || Not_Lng || '|' || COALESCE(Not_Lit::text, '-') || '|' || Ano_MesClu "
                 "FROM TbProfessor"),
              "0|7.75|7.5|-|06/2004");

    // A subject neither dispensed nor graded keeps the user on the tab.
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(1);
    // The second click takes the dispensation back. Literature now has neither mark nor
    // dispensation, so the save on leaving fails and the tab index returns to 1.
    form->findChild<QCheckBox*>("ChbDspLit")->click();
    prompts.clear();
    form->findChild<QTabWidget*>("PgcProfessor")->setCurrentIndex(0);
    EXPECT_EQ(prompts.texts(), QStringList{"Nota de Literatura inválida."});
    EXPECT_EQ(form->findChild<QTabWidget*>("PgcProfessor")->currentIndex(), 1);
}

TEST_F(TFrmCadProfTest, AvailabilityIsKeptPerPeriod)
{
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
        "('2004/1', '2004-02-01', '2004-06-30'), ('2004/2', '2004-08-01', '2004-12-15')");
    // A day's text lists its checked slots by digit: '017' checks slots 0, 1 and 7 of Monday, so
    // slot 2 must stay clear.
    sql("INSERT INTO TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter) VALUES ('2004/1', 3, '017', '')");
    App::instance().session().Num_PerAtu = "2004/1";
    professor(3, "CARLA");
    abre();
    auto* abas = form->findChild<QTabWidget*>("PgcProfessor");
    abas->setCurrentWidget(form->findChild<QWidget*>("TbsDisponibilidade"));
    EXPECT_TRUE(controle<QCheckBox>("ChbDspSeg7")->isChecked());
    EXPECT_FALSE(controle<QCheckBox>("ChbDspSeg2")->isChecked());

    // Another period without slots clears the grid; what is then checked belongs to that period.
    auto* periodo = controle<QComboBox>("CbxPeriodo");
    // The items have a leading blank before a one-digit period number, and findText() needs the
    // exact text.
    periodo->setCurrentIndex(periodo->findText(" 2/2004"));
    emit periodo->activated(periodo->currentIndex());
    EXPECT_FALSE(controle<QCheckBox>("ChbDspSeg7")->isChecked());
    controle<QCheckBox>("ChbDspSex3")->click();
    controle<QCheckBox>("ChbDspSex0")->click();
    periodo->setCurrentIndex(periodo->findText(" 1/2004"));
    emit periodo->activated(periodo->currentIndex());
    EXPECT_TRUE(controle<QCheckBox>("ChbDspSeg1")->isChecked());
    // No save button was pressed: the slots of 2/2004 were stored by the time 1/2004 was shown.
    // Clicked as 3 and then 0, they are stored in ascending order, "03", and Monday stays empty.
    EXPECT_EQ(um("SELECT Flg_Seg || '|' || Flg_Sex FROM TbDspTurProf WHERE Num_Per = '2004/2' AND Cod_Pro = 3"), "|03");
}

// The teacher's program user takes the new name and keeps his password: he logs in under the new name only.
TEST_F(TFrmCadProfTest, RenamingATeacherRenamesHisLoginKeepingThePassword)
{
    // The user is linked to the teacher by code 5, and the teacher gets the same name below, so
    // record and login start out in agreement.
    const QString antigo = usuario("PROFA", 5);
    const QString novo = testLogin("PROFB");
    professor(5, antigo);
    professor(6, testLogin("SEMUSU"));
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abre();
    ASSERT_EQ(edit("EdtCodPro")->text(), "5");
    renomeia(novo);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Nom_Hor FROM TbProfessor WHERE Cod_Pro = 5"), novo);
    EXPECT_EQ(um("SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Pro = 5"), novo);
    EXPECT_TRUE(conecta(novo, "SENHA12"));
    // The old name must fail. If it still opened, the rename would have added a second login
    // instead of changing the first.
    EXPECT_FALSE(conecta(antigo, "SENHA12"));
    // The form is released before the login changes, because entra() closes the connection the
    // form works with.
    form.reset();
    login.reset();
    // Goes through the login form itself, which needs the program's user record and the database
    // login to agree on the new name.
    entra(novo, "SENHA12");

    // A teacher without a user changes his record only.
    const QString antes = um("SELECT string_agg(Nom_Usu, ',' ORDER BY Nom_Usu) FROM TbUsuarios");
    abre();
    controle<QToolButton>("nbNext")->click();
    ASSERT_EQ(edit("EdtCodPro")->text(), "6");
    const QString outro = testLogin("SEMUSUB");
    renomeia(outro);
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT Nom_Hor FROM TbProfessor WHERE Cod_Pro = 6"), outro);
    // Teacher 6 has no user, so the list of user names must be exactly the one read before his
    // rename.
    EXPECT_EQ(um("SELECT string_agg(Nom_Usu, ',' ORDER BY Nom_Usu) FROM TbUsuarios"), antes);
}

// Each refused rename leaves teacher, user and login as they were.
TEST_F(TFrmCadProfTest, RefusedRenamesChangeNothing)
{
    // Linked to no teacher: its only purpose is to occupy a name.
    const QString ocupado = usuario("OCUPADO", 0);
    professor(1, "SUPERVISOR");
    sql("UPDATE TbUsuarios SET Cod_Pro = 1 WHERE Cod_Usu = 1");
    // A login whose password an earlier build left as an MD5 hash, as an upgraded database keeps it.
    const QString md5 = usuario("VELHA", 2);
    // ALTER ROLE takes no bound parameters, so a SELECT builds the statement and format() quotes
    // name and password. PostgreSQL salts an MD5 hash with the role name, so a hash cannot survive
    // a rename, which is why such a user is refused.
    db::Query hash(*adminConnection, "SELECT format('ALTER ROLE %I PASSWORD %L', :n::text, 'md5' || md5(:s || :n))");
    hash.bind("n", md5).bind("s", CodificaSenha("SENHA12")).exec();
    hash.first();
    adminConnection->execute(hash.value(0).asString());
    professor(2, md5);
    const QString criador = usuario("CRIADOR", 3);
    // An extra role attribute makes this more than a plain program login, which the case for
    // teacher 3 relies on.
    sql(QStringLiteral("ALTER ROLE \"%1\" CREATEDB").arg(criador));
    professor(3, criador);
    const QString admin = usuario("ADMIN", 4);
    professor(4, admin);
    // The only ordinary user here. He holds one right, so he can open the screen but may not
    // rename an administrator.
    const QString comum = usuario("COMUM", 5, {"MitQuaProAtv"});
    professor(5, comum);

    // Each case says who logs in, which teacher he renames and to what. The message is only a
    // fragment, looked for inside the text shown. "USUARIOS" differs only in letter case from the
    // group role 'Usuarios', which is enough to refuse it.
    const struct {
        const char* caso;
        QString quem;
        int codPro;
        QString novo;
        const char* mensagem;
    } casos[] = {
        {"name of another login", "SUPERVISOR", 4, ocupado, "Usuário já existe."},
        {"another login's name in lower case", "SUPERVISOR", 4, "supervisor", "Usuário já existe."},
        {"a name no login may have", "SUPERVISOR", 4, "JOÃO", "letras maiúsculas"},
        {"a role in another letter case", "SUPERVISOR", 4, "USUARIOS", "Usuário já existe."},
        {"user 1", admin, 1, testLogin("SUPNOVO"), "não pode ser renomeado"},
        {"not a plain login", "SUPERVISOR", 3, testLogin("CRIANOVO"), "não pode ser renomeado"},
        {"administrator by a non-administrator", comum, 4, testLogin("ADMNOVO"), "Somente um grupo administrador"},
        {"own login", comum, 5, testLogin("COMNOVO"), "usuário conectado"},
        {"MD5 verifier", "SUPERVISOR", 2, testLogin("VELNOVO"), "formato antigo"},
    };
    for (const auto& c : casos) {
        // Every case logs in afresh, even for the same user, so that no edited field or message is
        // carried over from the previous refusal.
        form.reset();
        login.reset();
        entra(c.quem, c.quem == "SUPERVISOR" ? testsupport::TestServer::senhaSupervisor() : "SENHA12");
        abre();
        // Steps forward to the wanted teacher. The limit of 6 exceeds the five teachers, so a
        // missing one ends in the assertion below and not in an endless loop.
        for (int i = 0; i < 6 && edit("EdtCodPro")->text().toInt() != c.codPro; ++i)
            controle<QToolButton>("nbNext")->click();
        ASSERT_EQ(edit("EdtCodPro")->text().toInt(), c.codPro) << c.caso;
        const QString antes = estado();
        renomeia(c.novo);
        ASSERT_EQ(prompts.texts().size(), 1) << c.caso;
        EXPECT_TRUE(prompts.texts().first().contains(QString::fromUtf8(c.mensagem))) << c.caso << ": "
                                                                                      << prompts.texts().first().toStdString();
        // Teacher, user and role are compared together, because a rename that failed half way
        // could leave one of the three with the new name.
        EXPECT_EQ(estado(), antes) << c.caso;
        // The save button stays enabled: the edit is still pending and the user can correct the
        // name.
        EXPECT_TRUE(controle<QPushButton>("BtnGravar")->isEnabled()) << c.caso;
    }
    // The MD5 user keeps his password.
    EXPECT_TRUE(um(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = '%1'").arg(md5)).startsWith("md5"));
}

TEST_F(TFrmCadProfTest, ATeacherInUseIsNotDeletedAndAnUnusedOneGoesWithHisLists)
{
    professor(1, "ALVO");
    professor(2, "LIVRE");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Flg_DiaAul) VALUES ('2004/1', 1, 1, 1, 1, '24')");
    // The absence belongs to teacher 9. Teacher 1 appears in it only as the substitute, and that
    // must count as use as well.
    sql("INSERT INTO TbFaltProf (Cod_Pro, Qde_Min, Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs) VALUES (9, 0, 'I', 'D', 1, 'CB')");
    sql("INSERT INTO TbDiplomas (Dsc_Dpl, Cod_Pro, Cod_Dpl) VALUES ('LETRAS', 1, 1), ('LETRAS', 2, 2)");
    sql("INSERT INTO TbPromoProf (Dat_Prm, Let, Cod_Pro) VALUES ('2004-01-01', 'A', 2)");
    sql("INSERT INTO TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg) VALUES ('2004/1', 2, '1')");
    // A row in every other list of the unused teacher.
    sql("INSERT INTO TbProfIdioma (Cod_Idi, Cod_Pro) VALUES ('I', 2)");
    sql("INSERT INTO TbCurExtProf (Dsc_Pais, Dur, Ano, Dsc_Cet, Cod_CurExt, Cod_Pro) VALUES ('PAIS', '1', 2000, 'C', 1, 2)");
    sql("INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('2004/1', 1, 1, 2)");
    sql("INSERT INTO TbExpeProf (Nom_Emp, Dsc_Fun, Dat_Ini, Cod_ExpPro, Cod_Pro) VALUES ('E', 'F', '2000-01-01', 1, 2)");
    sql("INSERT INTO TbCurMetProf (Nom_Cur, Dsc_Niv, Dat_Cur, Cod_CurMet, Cod_Pro) VALUES ('C', 'N', '2000-01-01', 1, 2)");
    sql("INSERT INTO TbProfUni (Cod_Pro, Sgl_Uni) VALUES (2, 'CTR')");
    sql("INSERT INTO TbAvalProf (Nom_Avl, Dat_Avl, Dsc_Met, Dsc_CtrCla, Cod_CurAss, Num_NivAss, Cod_CurMax, Num_NivMax, "
        "Cod_Avl, Cod_Pro) VALUES ('A', '2000-01-01', 'M', 'C', 1, 1, 1, 1, 1, 2)");
    sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES (2, 1, '10:00', '11:00')");
    abre();
    ASSERT_EQ(edit("EdtNomHor")->text(), "ALVO");
    prompts.answer(ui::Answer::Yes);
    clica(*form, "BtnExcluir");
    // The first prompt asks for confirmation and the second is the refusal. A deletion that
    // succeeds gives the first one only.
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
    // The row left is ALVO's diploma. LIVRE had one row in each of the ten lists, so a list
    // forgotten by the deletion would raise this number.
    EXPECT_EQ(linhasDasListas(), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbDspTurProf"), "0");

    // A linked program user keeps the teacher; the server says so whoever deletes.
    sql("UPDATE TbUsuarios SET Cod_Pro = 1 WHERE Cod_Usu = 1");
    // Removes both earlier uses, so that the linked user is the only thing left to keep the
    // teacher. The deletion is then tried by SQL, without the screen, to show that the server
    // itself enforces the rule.
    sql("DELETE FROM TbTurmas; DELETE FROM TbFaltProf");
    EXPECT_EQ(testsupport::recusa([this] { sql("DELETE FROM TbProfessor WHERE Cod_Pro = 1"); }),
              "23503 O professor tem um usuário do sistema vinculado. Um administrador deve excluir o usuário ou "
              "desvinculá-lo do professor antes.");
    EXPECT_EQ(um("SELECT count(*) FROM TbProfessor"), "1");
}

// An ordinary user holding the teachers' right deletes an unused teacher; a payroll line that names one of a
// teacher's employee numbers, as his own or as the substituted teacher's, keeps him.
TEST_F(TFrmCadProfTest, AnOrdinaryUserDeletesAnUnusedTeacherButNotOneOnThePayroll)
{
    // The prefixes A to D follow the codes, so nbNext visits the teachers in this order whether it
    // goes by name or by code.
    professor(1, "A_PAGO");
    professor(2, "B_DESCONTADO");
    professor(3, "C_SUBSTITUIDO");
    professor(4, "D_LIVRE");
    sql("UPDATE TbProfessor SET Num_Rem = '1001' WHERE Cod_Pro = 1");
    sql("UPDATE TbProfessor SET Num_Rem = '1002', Num_RemQUIB = '2002' WHERE Cod_Pro = 2");
    sql("UPDATE TbProfessor SET Num_RemQUIB = '2003' WHERE Cod_Pro = 3");
    sql("UPDATE TbProfessor SET Num_Rem = '1004', Num_RemQUIB = '2004' WHERE Cod_Pro = 4");
    // The first line finds teacher 1 by his own number. The second has no own number and names
    // teacher 3 only as the substituted one, by his Num_RemQUIB.
    sql("INSERT INTO TbIFOPProfPag (Num_Per, Cod_Cnt, Ano, Mes, Num_REM, Num_REMSbs) VALUES "
        "('2004/1', '001', 2004, 3, '1001', NULL), ('2004/1', '001', 2004, 3, '', '2003')");
    // Uses the second employee number of teacher 2. A check of Num_Rem alone would find 1002
    // unused and let him be deleted.
    sql("INSERT INTO TbIFOPProfDes (Num_Per, Cod_Cnt, Ano, Mes, Num_REM) VALUES ('2004/1', '001', 2004, 2, '2002')");
    // A failed password confirmation is no use of the teacher.
    sql("INSERT INTO TbFalhaConfAula (Cod_Pro, Nom_Usu) VALUES (4, 'SECRETARIA')");
    const QString usuario = criaUsuario("EXCPROF", "SENHA56", {"MitQuaProAtv"});
    entra(usuario, "SENHA56");
    abre();

    const struct {
        const char* nomHor;
        const char* tabela;
    } usados[] = {{"A_PAGO", "tbifopprofpag"}, {"B_DESCONTADO", "tbifopprofdes"}, {"C_SUBSTITUIDO", "tbifopprofpag"}};
    for (const auto& u : usados) {
        ASSERT_EQ(edit("EdtNomHor")->text(), u.nomHor);
        prompts.clear();
        prompts.answer(ui::Answer::Yes);
        clica(*form, "BtnExcluir");
        ASSERT_EQ(prompts.texts().size(), 2) << u.nomHor;
        EXPECT_EQ(prompts.texts().at(1),
                  QStringLiteral("O professor está em uso e não pode ser excluído. Tabelas que o utilizam: %1.").arg(u.tabela));
        // A refused deletion leaves the same teacher on screen, so one step reaches the next case
        // and, after the last, D_LIVRE.
        controle<QToolButton>("nbNext")->click();
    }
    ASSERT_EQ(edit("EdtNomHor")->text(), "D_LIVRE");
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().size(), 1) << prompts.texts().join('|').toStdString();
    // Only teacher 4 is gone. He had both numbers, but no payroll line names either of them.
    EXPECT_EQ(um("SELECT string_agg(Cod_Pro::text, ',' ORDER BY Cod_Pro) FROM TbProfessor"), "1,2,3");
}

TEST_F(TFrmCadProfTest, TheRecordPrintsAPagePerTeacherWithEachListTitleOnce)
{
    professor(1, "BETO");
    professor(2, "ANA");
    sql("INSERT INTO TbProfIdioma (Cod_Idi, Cod_Pro) VALUES ('I', 2), ('E', 2)");
    sql("INSERT INTO TbDiplomas (Dsc_Dpl, Cod_Pro, Cod_Dpl) VALUES ('LETRAS', 2, 1)");
    sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES (1, 'ING', 'INGLES', 'R', 'I', 'A')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES (1, 1, 1, 'BAS1', 'LIVRO', 'A')");
    // The course-line level is stored under the pseudo-period 9999/9 and prints as "LV", while
    // 2004/1 prints as "1/2004".
    sql("INSERT INTO TbProfNiv (Num_Per, Cod_Cur, Num_Niv, Cod_Pro) VALUES ('9999/9', 1, 1, 2), ('2004/1', 1, 1, 2)");
    sql("UPDATE TbProfessor SET Flg_Dsp = '0', Dat_IniLcnMtn = '2004-03-01' WHERE Cod_Pro = 2");

    // Without a WHERE this reaches both teachers. The long address and district put real widths
    // into the layout for the legibility check below.
    sql("UPDATE TbProfessor SET End_Pro = 'RUA DAS LARANJEIRAS, 550 - APTO 301', Bai_Pro = 'LARANJEIRAS', "
        "Tel = '(21) 2222-3333'");
    const report::PageModel todos = TFrmImCadPro::Gera(TDmRelCadastros::kTodosProfessores, "2004/1");
    ASSERT_EQ(todos.pages.size(), 2);
    EXPECT_EQ(testsupport::textosIlegiveis(todos), QStringList());
    // ANA has the higher code but the first page, so the record is ordered by name.
    const QStringList ana = todos.pages.at(0).texts();
    EXPECT_EQ(ana.count("Idiomas"), 1);
    EXPECT_EQ(ana.count("Diplomas"), 1);
    EXPECT_TRUE(ana.contains("ESPANHOL") && ana.contains("INGLÊS") && ana.contains("LETRAS"));
    // The languages are printed in alphabetical order, although INGLÊS was inserted first.
    EXPECT_LT(ana.indexOf("ESPANHOL"), ana.indexOf("INGLÊS"));
    EXPECT_EQ(ana.count("NÍVEIS ENSINADOS"), 1);
    EXPECT_TRUE(ana.contains("LV") && ana.contains("1/2004"));
    EXPECT_EQ(ana.count("DISPONIBILIDADE - CURSOS REGULARES"), 1);
    // A leave that has begun but has no end prints its start, the slash and nothing after it.
    EXPECT_TRUE(ana.contains("01/03/2004 / "));
    // The first subject is dispensed.
    EXPECT_TRUE(ana.contains("S"));
    const QStringList beto = todos.pages.at(1).texts();
    EXPECT_TRUE(beto.contains("BETO"));
    // The title of an empty list is left out altogether, while the main sections are printed even
    // for a teacher without lists.
    for (const char* titulo : {"Idiomas", "Diplomas", "NÍVEIS ENSINADOS", "DISPONIBILIDADE - CURSOS REGULARES"})
        EXPECT_FALSE(beto.contains(titulo)) << titulo;
    EXPECT_TRUE(beto.contains("DADOS PRINCIPAIS") && beto.contains("ENDEREÇO") && beto.contains("ENSINO"));
    EXPECT_EQ(TFrmImCadPro::Gera(1, "2004/1").pages.size(), 1);

    // The other lists, each title once; branches without availability come under the availability title.
    sql("INSERT INTO TbCurExtProf (Dsc_Pais, Dur, Ano, Dsc_Cet, Cod_CurExt, Cod_Pro) VALUES "
        "('CANADA', '1 MES', 2001, 'C1', 1, 1), ('CHILE', '2 MESES', 2002, 'C2', 2, 1)");
    sql("INSERT INTO TbExpeProf (Nom_Emp, Dsc_Fun, Dat_Ini, Cod_ExpPro, Cod_Pro) VALUES ('ESCOLA', 'PROFESSOR', '2000-01-01', 1, 1)");
    sql("INSERT INTO TbCurMetProf (Nom_Cur, Dsc_Niv, Dat_Cur, Cod_CurMet, Cod_Pro) VALUES ('METODO', 'BASICO', '2000-01-01', 1, 1)");
    sql("INSERT INTO TbProfUni (Cod_Pro, Sgl_Uni) VALUES (1, 'CTR'), (2, 'CTR')");
    sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES (1, 1, '10:00', '11:00'), (1, 1, '11:00', '12:00')");
    QStringList listas;
    // The texts of all pages are joined, so a title repeated after a page break would be counted
    // twice and fail.
    for (const auto& pagina : TFrmImCadPro::Gera(1, "2004/1").pages)
        listas += pagina.texts();
    for (const char* titulo : {"PERMANÊNCIA / CURSOS NO EXTERIOR POR MAIS DE 40 DIAS", "EXPERIÊNCIA PROFISSIONAL",
                               "CURSOS DE METODOLOGIA", "Filiais de Interesse", "DISPONIBILIDADE - CURSOS REGULARES",
                               "DISPONIBILIDADE - CURSOS LIRVANE"})
        EXPECT_EQ(listas.count(titulo), 1) << titulo;
    EXPECT_TRUE(listas.contains("CHILE") && listas.contains("ESCOLA") && listas.contains("METODO") && listas.contains("11:00"));
    // ANA's branch comes under the availability title her maternity leave printed.
    EXPECT_EQ(TFrmImCadPro::Gera(2, "2004/1").pages.at(0).texts().count("DISPONIBILIDADE - CURSOS REGULARES"), 1);
}

// Dates are typed in every form a masked field took: with separators, or digits in one go with a four- or a
// two-digit year.
TEST_F(TFrmCadProfTest, EachListAddsChangesAndDeletesTheTeachersRows)
{
    cadastrosDasListas();
    professor(1, "ANA");
    // The codes are drawn from these sequences: the diploma gets 41 and the assessment 8. A later
    // change must keep that code.
    sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_DPL', 40), ('COD_AVL', 7)");
    abre();
    // Each case names the tab, the list, the values of a new row and one change, then a query with
    // its result after the insertion and after the change. Lower-case input checks the conversion:
    // 'letras' is stored as LETRAS and 'b' as B. The digits 311212 become 2012-12-31. For
    // wwTbProfNivLV the change repeats LV1, the only level offered, so it checks that saving again
    // adds no row.
    const struct {
        const char* aba;
        const char* lista;
        QList<QPair<const char*, QString>> novo;
        QPair<const char*, QString> alteracao;
        const char* consulta;
        const char* incluido;
        const char* alterado;
    } casos[] = {
        {"TbsEnsino", "wwTbProfIdiomas", {{"wwDlcIdiomas", "INGLÊS"}}, {"wwDlcIdiomas", "ESPANHOL"},
         "SELECT string_agg(Cod_Idi, ',') FROM TbProfIdioma WHERE Cod_Pro = 1", "I", "E"},
        {"TbsEnsino", "wwTbDiplomas", {{"wwDlcDiplomas", "letras"}}, {"wwDlcDiplomas", "PEDAGOGIA"},
         "SELECT string_agg(Cod_Dpl || ':' || Dsc_Dpl, ',') FROM TbDiplomas WHERE Cod_Pro = 1", "41:LETRAS", "41:PEDAGOGIA"},
        {"TbsCurExt", "wwTbCurExtProf",
         {{"EdtDscPais", "CANADA"}, {"EdtDur", "3 MESES"}, {"EdtAno", "2010"}, {"EdtDscCet", "CAE"}}, {"EdtAno", "2011"},
         "SELECT string_agg(Dsc_Pais || '|' || Dur || '|' || Ano || '|' || Dsc_Cet, ',') FROM TbCurExtProf WHERE Cod_Pro = 1",
         "CANADA|3 MESES|2010|CAE", "CANADA|3 MESES|2011|CAE"},
        {"TbsNiveis", "wwTbProfNiv", {{"wwDlcPeriodo", "1/2004"}, {"wwDlcNivel", "BAS1"}}, {"wwDlcNivel", "BAS2"},
         "SELECT string_agg(Num_Per || '|' || Cod_Cur || '|' || Num_Niv, ',') FROM TbProfNiv WHERE Cod_Pro = 1", "2004/1|1|1",
         "2004/1|1|2"},
        {"TbsNiveis", "wwTbProfNivLV", {{"wwDlcNivelLV", "LV1"}}, {"wwDlcNivelLV", "LV1"},
         "SELECT string_agg(Num_Per || '|' || Cod_Cur || '|' || Num_Niv, ',') FROM TbProfNiv WHERE Cod_Pro = 1", "9999/9|3|1",
         "9999/9|3|1"},
        {"TbsExperiencia", "wwTbExpeProf",
         {{"wwDlcEmpresa", "ESCOLA X"}, {"wwDlcFuncao", "COORDENADOR"}, {"wwDlcDatIni", "01/02/2010"}}, {"wwDlcDatFim", "311212"},
         "SELECT string_agg(Nom_Emp || '|' || Dsc_Fun || '|' || Dat_Ini || '|' || COALESCE(Dat_Fim::text, '-'), ',') "
         "FROM TbExpeProf WHERE Cod_Pro = 1",
         "ESCOLA X|COORDENADOR|2010-02-01|-", "ESCOLA X|COORDENADOR|2010-02-01|2012-12-31"},
        {"TbsMetodologia", "wwTbCurMetProf", {{"EdtNomCur", "METODO"}, {"EdtDscNiv", "AVANCADO"}, {"wwDlcDatCur", "10102010"}},
         {"EdtDscNiv", "BASICO"},
         "SELECT string_agg(Nom_Cur || '|' || Dsc_Niv || '|' || Dat_Cur, ',') FROM TbCurMetProf WHERE Cod_Pro = 1",
         "METODO|AVANCADO|2010-10-10", "METODO|BASICO|2010-10-10"},
        {"TbsDisponibilidade", "wwTbProfUni", {{"wwDkcUnidades", "CTR"}}, {"wwDkcUnidades", "NOR"},
         "SELECT string_agg(Sgl_Uni, ',') FROM TbProfUni WHERE Cod_Pro = 1", "CTR", "NOR"},
        {"TbsDisponibilidade", "wwTbDspProfLV", {{"EdtHorIniLV", "10:00"}, {"EdtHorFimLV", "11:00"}}, {"EdtHorIniLV", "08:00"},
         "SELECT string_agg(iDiaSem || '|' || dHorIni || '|' || dHorFim, ',') FROM TbDspProfLV WHERE Cod_Pro = 1",
         "1|10:00:00|11:00:00", "1|08:00:00|11:00:00"},
        {"TbsPromocoes", "wwTbPromoProf", {{"wwDlcDatPrm", "01/03/2020"}, {"EdtLet", "b"}}, {"wwDlcDatPrm", "010420"},
         "SELECT string_agg(Dat_Prm || '|' || Let, ',') FROM TbPromoProf WHERE Cod_Pro = 1", "2020-03-01|B", "2020-04-01|B"},
        {"TbsAvaliacoes", "wwTbAvalProf",
         {{"EdtNomAvl", "DIRETORA"}, {"wwDlcNivAss", "BAS1"}, {"wwDlcDatAvl", "05/05/2020"}, {"EdtDscMet", "BOA"},
          {"EdtDscCtrCla", "OTIMO"}, {"wwDlcNivMax", "LV1"}},
         {"wwDlcNivMax", "BAS2"},
         "SELECT string_agg(Cod_Avl || '|' || Nom_Avl || '|' || Cod_CurAss || '.' || Num_NivAss || '|' || Dat_Avl || '|' || "
         "Cod_CurMax || '.' || Num_NivMax, ',') FROM TbAvalProf WHERE Cod_Pro = 1",
         "8|DIRETORA|1.1|2020-05-05|3.1", "8|DIRETORA|1.1|2020-05-05|1.2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        // Both level lists write to TbProfNiv, so each case must end with its row deleted or the
        // next query would find two.
        ListaProfessor* l = lista(c.aba, c.lista);
        ASSERT_TRUE(l);
        prompts.clear();
        acao(l, "BtnNovo");
        digita(l, c.novo);
        acao(l, "BtnGravar");
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(um(c.consulta), c.incluido);
        // The row just written stays chosen: a change names the stored row, it adds none.
        digita(l, {c.alteracao});
        acao(l, "BtnGravar");
        EXPECT_EQ(um(c.consulta), c.alterado);
        prompts.answer(ui::Answer::Yes);
        acao(l, "BtnExcluir");
        // string_agg() over no rows is NULL, which um() returns as an empty text.
        EXPECT_EQ(um(c.consulta), "");
    }
    // The latest promotion's letter is the teacher's.
    ListaProfessor* promocoes = lista("TbsPromocoes", "wwTbPromoProf");
    // 2021 is the only promotion left, since the loop deleted its own. Saving it must also refresh
    // the letter on the main tab.
    acao(promocoes, "BtnNovo");
    digita(promocoes, {{"wwDlcDatPrm", "01/03/2021"}, {"EdtLet", "D"}});
    acao(promocoes, "BtnGravar");
    EXPECT_EQ(edit("EdtLetIni")->text(), "D");
}

TEST_F(TFrmCadProfTest, ARowThatFailsItsCheckWritesNothing)
{
    cadastrosDasListas();
    professor(1, "ANA");
    abre();
    // Each case leaves out or spoils one value and has valid ones for the checks before it. Blanks
    // alone count as an empty diploma, and 31/02/2010 has the shape of a date but is refused.
    const struct {
        const char* aba;
        const char* lista;
        QList<QPair<const char*, QString>> valores;
        const char* mensagem;
    } casos[] = {
        {"TbsEnsino", "wwTbProfIdiomas", {}, "Falta selecionar Idioma!"},
        {"TbsEnsino", "wwTbDiplomas", {{"wwDlcDiplomas", "  "}}, "Falta digitar Diploma!"},
        {"TbsCurExt", "wwTbCurExtProf", {{"EdtDscPais", "CANADA"}, {"EdtDur", "1"}, {"EdtAno", "20A0"}, {"EdtDscCet", "C"}}, "Ano inválido!"},
        {"TbsNiveis", "wwTbProfNiv", {{"wwDlcNivel", "BAS1"}}, "Falta digitar o período."},
        {"TbsNiveis", "wwTbProfNiv", {{"wwDlcPeriodo", "1/2004"}}, "Falta selecionar o nível."},
        {"TbsNiveis", "wwTbProfNivLV", {}, "Falta selecionar Nível"},
        {"TbsExperiencia", "wwTbExpeProf", {{"wwDlcFuncao", "PROFESSOR"}, {"wwDlcDatIni", "01/01/2010"}}, "Falta digitar Empresa!"},
        {"TbsMetodologia", "wwTbCurMetProf", {{"EdtNomCur", "A"}, {"EdtDscNiv", "B"}, {"wwDlcDatCur", "31/02/2010"}},
         "Data do Curso de Metodologia inválida."},
        {"TbsDisponibilidade", "wwTbProfUni", {}, "Falta Selecionar Filial!"},
        {"TbsDisponibilidade", "wwTbDspProfLV", {}, "Informe a Hora Inicial."},
        {"TbsDisponibilidade", "wwTbDspProfLV", {{"EdtHorIniLV", "25:00"}}, "Hora Inicial incorreta."},
        {"TbsPromocoes", "wwTbPromoProf", {{"EdtLet", "A"}}, "Data da Promoção inválida."},
        {"TbsAvaliacoes", "wwTbAvalProf",
         {{"EdtNomAvl", "X"}, {"wwDlcNivAss", "BAS1"}, {"wwDlcDatAvl", "01/01/2010"}, {"EdtDscMet", "M"}, {"EdtDscCtrCla", "C"}},
         "Falta digitar Nível Máximo a ensinar!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ListaProfessor* l = lista(c.aba, c.lista);
        // Starting a new row clears the editors. The second wwTbProfNiv case depends on it: it
        // expects a missing level, although the case before had chosen BAS1 in the same list.
        acao(l, "BtnNovo");
        digita(l, c.valores);
        prompts.clear();
        acao(l, "BtnGravar");
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem});
        // Counts all ten lists, so a row written to any other table would show as well.
        EXPECT_EQ(linhasDasListas(), "0");
    }
}

TEST_F(TFrmCadProfTest, CourseLineSlotsMayNotOverlapOnADay)
{
    professor(1, "ANA");
    sql("INSERT INTO TbDspProfLV (Cod_Pro, iDiaSem, dHorIni, dHorFim) VALUES (1, 1, '10:00', '11:00')");
    abre();
    ListaProfessor* l = lista("TbsDisponibilidade", "wwTbDspProfLV");
    auto* dia = controle<QComboBox>("CbxDispDiaSemLV");
    auto* inicio = l->findChild<QLineEdit*>("EdtHorIniLV");
    // The combo index starts at 0 and the stored day at 1, so index 0 is the day of the seeded
    // slot 10:00 to 11:00. 10:30 falls inside it, and 09:00 is refused for its end. 11:00 only
    // touches the end of the slot and passes. 10:00 on the next day does not conflict.
    const struct {
        int dia;
        const char* inicio;
        const char* mensagem;
    } casos[] = {
        {0, "10:30", "Horário inicial já cadastrado."},
        {0, "09:00", "Horário final já cadastrado. Informe outro horário inicial."},
        {0, "11:00", nullptr},
        {1, "10:00", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.inicio);
        dia->setCurrentIndex(c.dia);
        emit dia->activated(c.dia);
        acao(l, "BtnNovo");
        inicio->setFocus();
        inicio->setCursorPosition(0);
        // Real key strokes are used because the end is filled in from a start that is typed. The
        // colon is left out, so 10:30 is typed as 1030, from the first position of the field.
        QTest::keyClicks(inicio, QString(c.inicio).remove(':'));
        prompts.clear();
        acao(l, "BtnGravar");
        EXPECT_EQ(prompts.texts(), c.mensagem ? QStringList{c.mensagem} : QStringList());
    }
    // The end follows the start typed; a slot changed is not compared with its own stored row.
    EXPECT_EQ(l->findChild<QLineEdit*>("EdtHorFimLV")->text(), "11:00");
    // The slot saved last, 10:00 on day 2, is still chosen. 10:30 lies within its stored hours, so
    // it would be refused if the row were compared with itself.
    digita(l, {{"EdtHorIniLV", "10:30"}});
    prompts.clear();
    acao(l, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT string_agg(iDiaSem || '|' || dHorIni, ',' ORDER BY iDiaSem, dHorIni) FROM TbDspProfLV"),
              "1|10:00:00,1|11:00:00,2|10:30:00");
}

TEST_F(TFrmCadProfTest, ALevelTakenLeavesTheTeachersChoicesUntilDeleted)
{
    cadastrosDasListas();
    professor(1, "ANA");
    abre();
    ListaProfessor* l = lista("TbsNiveis", "wwTbProfNiv");
    // Fetched once and used to the end, so the list must refill this combo and not replace it.
    auto* niveis = l->findChild<QComboBox*>("wwDlcNivel");
    EXPECT_GE(niveis->findText("BAS1"), 0);
    // A course-line level is not offered in the list of regular levels.
    EXPECT_LT(niveis->findText("LV1"), 0);
    acao(l, "BtnNovo");
    digita(l, {{"wwDlcPeriodo", "1/2004"}, {"wwDlcNivel", "BAS1"}});
    acao(l, "BtnGravar");
    acao(l, "BtnNovo");
    // After the save BAS1 is no longer offered for a new row, so the same level cannot be chosen
    // twice.
    EXPECT_LT(niveis->findText("BAS1"), 0);
    // Leaves the new row before the stored one is selected, so that the deletion acts on the
    // stored row.
    acao(l, "BtnCancelar");
    l->findChild<QTableView*>("wwDbgProfNiv")->selectRow(0);
    prompts.answer(ui::Answer::Yes);
    acao(l, "BtnExcluir");
    acao(l, "BtnNovo");
    EXPECT_GE(niveis->findText("BAS1"), 0);
}

TEST_F(TFrmCadProfTest, SearchShowsTheChosenTeacher)
{
    professor(1, "ANA");
    professor(2, "BETO");
    sql("INSERT INTO TbPromoProf (Dat_Prm, Let, Cod_Pro) VALUES ('2004-01-01', 'C', 2)");
    abre();
    ASSERT_EQ(edit("EdtNomHor")->text(), "ANA");
    // The handler is set before the click that opens the search. It types only the start of the
    // name, runs the query and accepts without selecting a row, so the single match is the one
    // taken.
    prompts.onDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("EdtNomHor")->setText("BE");
        d.findChild<QPushButton*>("BtnExeQry")->click();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    clica(*form, "BtnPesquisar");
    EXPECT_EQ(edit("EdtNomHor")->text(), "BETO");
    EXPECT_EQ(edit("EdtCodPro")->text(), "2");
    // The letter comes from the teacher's promotions, so the search must load his lists and not
    // just his main record.
    EXPECT_EQ(edit("EdtLetIni")->text(), "C");
    EXPECT_EQ(barra(*form), "001111");
}
