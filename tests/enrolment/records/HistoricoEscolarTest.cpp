// The school history: rows read by key, the save in one transaction with the MT/CR marks written only when their
// box was changed, the final-average check, the guarded server function and the printed history.
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TFrmHE.h"
#include "enrolment/records/TFrmImpHE.h"
#include "core/session/TelasRegistradas.h"
#include "platform/db/Senha.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Drives the history form through its widgets and checks the stored row as one line of text. The
// current period is 2026/1, which makes the 2025 rows past and open to change. Periods are stored
// as '2025/1' but typed and shown as "1/2025", so the two forms must not be mixed in a test.
class HistoricoEscolarTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        App::instance().criaModulos();
        App::instance().session().Sgl_Uni = "CTR";
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1'");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('NRT', 'NORTE', 'UNIDADE NORTE', 'RJ')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/1', '2025-02-01', '2025-06-30'), "
            "('2025/2', '2025-08-01', '2025-11-30')");
        // With this criterion the marks 7, 8, 7 and 8 average 7.5. It is given to level ABC1;
        // QVDD2, inserted below, gets none, so a final average typed there is not tied to a
        // formula.
        sql("INSERT INTO TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE + MPO + FE + FO) / 4')");
        sql("UPDATE TbNiveis SET Cod_CDM = 1 WHERE Sgl_Niv = 'ABC1'");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'Q1', 'A', 'QVDD2')");
        // The branch's own class in a past period. A row for class 1 in 2025/2 therefore counts as
        // a class of this branch, whereas classes 3 to 6 used elsewhere in these tests are not
        // held by it.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2025/2', 1, 1, 1, '24', 10, 'CTR', 'RJ')");
    }
    void TearDown() override
    {
        // The modules are released before the base fixture is taken down, the reverse of the order
        // in SetUp.
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    template <class W = QLineEdit>
    static W* w(QWidget& form, const char* name)
    {
        auto* c = form.findChild<W*>(name);
        // ASSERT_NE needs a function that returns void, so the helper uses EXPECT_NE and names the
        // widget in the message.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void digita(QWidget& he, const char* campo, const QString& texto)
    {
        // setText alone does not emit textEdited, which Qt sends for the user's typing. The signal
        // is emitted by hand, after the text is in place, so that handlers read the new value.
        w(he, campo)->setText(texto);
        emit w(he, campo)->textEdited(texto);
    }
    static bool ativo(QWidget& he, const char* botao) { return w<QPushButton>(he, botao)->isEnabled(); }
    // A typed key: period (shown form), level, class; the look-up runs as the fields are left.
    static void chave(TFrmHE& he, const QString& periodo, const QString& nivel, const QString& turma)
    {
        he.EdtPeriodo->setText(periodo);
        // The level is picked by its shown text; findText gives -1 for an unknown one, which would
        // clear the choice.
        he.CmbNivel->setCurrentIndex(he.CmbNivel->findText(nivel));
        he.EdtTurma->setText(turma);
        // Setting the text from code does not emit editingFinished either. It goes out last, when
        // all three parts of the key are filled in.
        emit he.EdtTurma->editingFinished();
    }
    QString linha(const QString& numPer, int codAlu = 1)
    {
        return um("SELECT Num_Tur || ' ' || coalesce(btrim(Flg_Mat), '-') || ' ' || coalesce(btrim(Flg_Fec), '-') || ' ' || "
                  "coalesce(Via_HE, '-') || ' ' || coalesce(Flg_Uni, '-') || ' ' || coalesce(btrim(Sgl_Uni), '-') || ' ' || "
                  "coalesce(Nom_Fra, '-') || ' ' || coalesce(Num_Fal::text, '-') || ' ' || coalesce(Not_MPE::text, '-') || ' ' || "
                  "coalesce(Not_MF::text, '-') || ' ' || coalesce(Not_Did::text, '-') "
                  "FROM TbMatricula WHERE Cod_Alu = " + QString::number(codAlu) + " AND Num_Per = '" + numPer + "'");
    }
    // A past row with the marks that give 7,50 under the level's criterion.
    void notasDeSeteEMeio(TFrmHE& he)
    {
        digita(he, "EdtNumFal", "2");
        digita(he, "EdtNotMPE", "7");
        digita(he, "EdtNotMPO", "8");
        digita(he, "EdtNotFE", "7");
        digita(he, "EdtNotFO", "8");
        // If this second-chance 5 replaced the 7, the average would fall to (5 + 8 + 7 + 8) / 4 =
        // 7.00. It is lower than the first mark, so 7.50 stands.
        digita(he, "EdtNotNovMPE", "5");
    }
    std::unique_ptr<TFrmHE> abre(int codAlu = 1)
    {
        auto he = std::make_unique<TFrmHE>();
        // The student is set before show(), and the callers then find that student's last row
        // already on the screen.
        he->CodAluno = QString::number(codAlu);
        he->show();
        return he;
    }
};

TEST_F(HistoricoEscolarTest, ANewFranchiseRowIsAHistoryRowAndTheFinalAverageIsCheckedAgainstTheCriterion)
{
    auto he = abre();
    EXPECT_FALSE(ativo(*he, "BtnGravar"));
    // A term outside 1 to 8 and a class outside 1 to 99 are refused as the key is typed.
    chave(*he, "9/2025", "ABC1", "3");
    EXPECT_EQ(prompts.texts().last(), "Período inválido.");
    EXPECT_EQ(he->EdtPeriodo->text(), "/");
    chave(*he, "1/2025", "ABC1", "0");
    EXPECT_EQ(prompts.texts().last(), "Turma inválida.");
    chave(*he, "1/2025", "ABC1", "3");
    he->RdbFranquia->click();
    digita(*he, "EdtFranquia", "OUTRA ESCOLA");
    notasDeSeteEMeio(*he);
    ASSERT_TRUE(ativo(*he, "BtnGravar"));
    // 7,49 and 7,51 stand within a cent of 7,50 (the lower second chance does not count); 7,48 asks.
    digita(*he, "EdtNotMF", "7,48");
    // The answer must be in place before Grava(), which asks its question during the call. 7,48 is
    // 0.02 away from 7,50; answering No stops the save and leaves no row behind.
    prompts.answer(ui::Answer::No);
    EXPECT_FALSE(he->Grava());
    EXPECT_EQ(prompts.texts().last(),
              QString("ATENÇÃO ! Média Final calculada :7,50\n\r A Média Final informada está incorreta . Deseja mantê-la ?"));
    EXPECT_EQ(linha("2025/1"), "<none>");
    for (const QString& mf : {"7,49", "7,51"}) {
        // Counting the prompts before and after proves that no question was asked. The second pass
        // saves over the row of the first, so 7.51 is the average that remains.
        const qsizetype perguntas = prompts.texts().size();
        digita(*he, "EdtNotMF", mf);
        EXPECT_TRUE(he->Grava()) << mf.toStdString();
        EXPECT_EQ(prompts.texts().size(), perguntas) << mf.toStdString();
    }
    // Reads as class 3, MP, blank Flg_Fec, Via_HE S, franchise Q without a branch, 2 absences,
    // first mark 7, final average 7.51 and no Not_Did.
    EXPECT_EQ(linha("2025/1"), "3 MP  S Q - OUTRA ESCOLA 2 7 7.51 -");
    // Stored rows show with the navigator; NOVO empties the screen.
    EXPECT_TRUE(ativo(*he, "BtnExcluir"));
    he->Novo();
    EXPECT_EQ(he->EdtPeriodo->text(), "/");
}

TEST_F(HistoricoEscolarTest, AMarksChangeOnAPastTransferKeepsItsSituationAndThePlaces)
{
    matricula(1, 1, 1, "TR", 1, "2025/2");
    // The stored Flg_Fec and Not_Did are values this save is not meant to touch; both must come
    // back unchanged in the final line.
    sql("UPDATE TbMatricula SET Flg_Fec = 'TROU', Not_Did = 3 WHERE Cod_Alu = 1");
    // Set after the enrolment so that 7 is the exact number of places the save has to leave alone.
    sql("UPDATE TbTurmas SET Num_VagDsp = 7 WHERE Num_Per = '2025/2'");
    auto he = abre();
    EXPECT_EQ(he->EdtPeriodo->text(), "2/2025");
    EXPECT_FALSE(he->ChkMT->isChecked());
    EXPECT_FALSE(he->PanStatus->isEnabled()) << "a class of the own branch keeps its situation";
    he->RdbFilial->click();
    he->CmbUni->setCurrentIndex(he->CmbUni->findText("CTR"));
    digita(*he, "EdtNotMPE", "9");
    digita(*he, "EdtNumFal", "1");
    digita(*he, "EdtNotMF", "");
    ASSERT_TRUE(he->Grava());
    // The cleared final average is stored as 0 in this row, not as null, while TR, TROU and the 3
    // in Not_Did survive.
    EXPECT_EQ(linha("2025/2"), "1 TR TROU N F CTR - 1 9 0 3");
    EXPECT_EQ(vagas(1, 1, "2025/2"), "7");
}

TEST_F(HistoricoEscolarTest, TheStatusBoxesWriteOnlyWhenChanged)
{
    // MD is neither of the values the MT box writes, so a save that always wrote the box's state
    // would show up as a lost MD.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Nom_Fra, Flg_Mat, Flg_Fec, Via_HE, Num_Fal, Cod_Coe) "
        "VALUES ('2025/1', 1, 2, 4, 1, 'Q', 'OUTRA', 'MD', 'MT', 'S', 0, '-')");
    auto he = abre();
    ASSERT_TRUE(he->PanStatus->isEnabled());
    digita(*he, "EdtNotMF", "8,5");
    ASSERT_TRUE(he->Grava());
    EXPECT_EQ(linha("2025/1"), "4 MD MT S Q - OUTRA 0 - 8.5 8.5") << "the QVDD level's Not_Did takes the final average";
    // Ticking the box writes MT to Flg_Mat and leaves Flg_Fec as it was.
    he->ChkMT->click();
    ASSERT_TRUE(he->Grava());
    EXPECT_EQ(linha("2025/1").left(10), "4 MT MT S ");
    // Unticking MT writes MP, not the earlier MD, and ticking CR replaces the MT in Flg_Fec. Both
    // changes go out in one save.
    he->ChkMT->click();
    he->ChkCR->click();
    ASSERT_TRUE(he->Grava());
    EXPECT_EQ(linha("2025/1").left(10), "4 MP CR S ");
}

// The bar and the transfer screen open it by its registry name with the student's code and name.
TEST_F(HistoricoEscolarTest, OpenedByNameItShowsTheStudentsLastRow)
{
    // Two rows with different classes, so the text read from the dialog shows which one was
    // opened: class 2 of 2025/2, the later period.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Nom_Fra, Flg_Mat, Via_HE) VALUES "
        "('2025/1', 1, 1, 7, 1, 'Q', 'OUTRA', 'MP', 'S'), ('2025/2', 1, 1, 2, 1, 'Q', 'OUTRA', 'MP', 'S')");
    QString visto;
    // The handler takes the place of the user at the dialog. It shows the form itself and copies
    // the fields while the dialog still exists, since the call below returns after it is closed.
    prompts.onDialog([&](QDialog& d) {
        d.show();
        visto = w(d, "EdtCodAlu")->text() + " " + w(d, "EdtNomAlu")->text() + " " + w(d, "EdtPeriodo")->text() + " " +
                w(d, "EdtTurma")->text();
        return int(QDialog::Rejected);
    });
    AbreTelaRegistrada("TFrmHE", nullptr, {{"CodAluno", 1}, {"NomAluno", "ALUNO 1"}, {"Modo", "FM"}});
    EXPECT_EQ(visto, "1 ALUNO 1 2/2025 2");
}

TEST_F(HistoricoEscolarTest, CurrentRowsAreReadOnlyAndRowsWithInstalmentsStay)
{
    matricula(1, 1, 1, "MP", 2);
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Nom_Fra, Flg_Mat, Via_HE) VALUES "
        "('2025/1', 1, 1, 5, 1, 'Q', 'OUTRA', 'MP', 'S')");
    auto he = abre();
    // It opens on the last row in key order; the navigator steps through the student's rows.
    EXPECT_EQ(he->EdtPeriodo->text(), "1/2026");
    // The current row's data cannot be typed over either; a past row's can.
    const auto protegida = [&he] {
        return he->EdtNumFal->isReadOnly() && he->EdtNotMPE->isReadOnly() && he->EdtNotMF->isReadOnly()
            && !he->RdbAprovado->isEnabled() && !he->CmbConceito->isEnabled() && !he->RdbFilial->isEnabled()
            && !he->ChkMT->isEnabled();
    };
    EXPECT_TRUE(protegida());
    he->Anterior();
    EXPECT_EQ(he->EdtPeriodo->text() + " " + he->EdtTurma->text(), "1/2025 5");
    EXPECT_FALSE(he->EdtNumFal->isReadOnly() || he->EdtNotMF->isReadOnly());
    EXPECT_TRUE(he->RdbAprovado->isEnabled() && he->CmbConceito->isEnabled() && he->RdbFranquia->isEnabled());
    EXPECT_TRUE(ativo(*he, "BtnExcluir"));
    // There is no row before the first one, so a second step back stays on class 5.
    he->Anterior();
    EXPECT_EQ(he->EdtTurma->text(), "5");
    he->Proximo();
    EXPECT_EQ(he->EdtPeriodo->text(), "1/2026");
    EXPECT_FALSE(ativo(*he, "BtnGravar"));
    EXPECT_FALSE(ativo(*he, "BtnExcluir"));
    EXPECT_TRUE(ativo(*he, "BtnImprimir"));
    EXPECT_TRUE(protegida());
    // A new row typed in the current period is as unchangeable as a stored one.
    he->Novo();
    EXPECT_FALSE(he->EdtNotMPE->isReadOnly());
    // Class 7 has no stored row here; the period alone is enough to lock the fields.
    chave(*he, "1/2026", "ABC1", "7");
    EXPECT_TRUE(protegida());

    // A past enrolment with instalments cannot be deleted.
    sql("UPDATE TbMatricula SET Num_Per = '2025/2' WHERE Num_Tur = 1");
    sql("UPDATE TbFF SET Num_Per = '2025/2'");
    // A second form is opened so that it reads the rows as they stand after the move.
    auto outra = abre();
    ASSERT_TRUE(ativo(*outra, "BtnExcluir"));
    outra->Exclui();
    EXPECT_EQ(prompts.texts().last(), "Aluno tem Ficha Financeira para esta matrícula, não pode ser excluído.");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '2025/2'"), "1");
}

TEST_F(HistoricoEscolarTest, ACourseLineRowIsStoredWithClassOneAndNoAbsences)
{
    auto he = abre(2);
    // No period or class is typed in this mode: the form supplies 9999/9 and class 1 itself.
    he->RdbCurLV->click();
    he->CmbNivel->setCurrentIndex(he->CmbNivel->findText("LV1"));
    // setCurrentIndex does not emit activated, which Qt sends when the user picks an entry, so the
    // test emits it.
    emit he->CmbNivel->activated(he->CmbNivel->currentIndex());
    he->RdbFranquia->click();
    digita(*he, "EdtFranquia", "FRANQUIA X");
    ASSERT_TRUE(he->Grava());
    EXPECT_EQ(linha("9999/9", 2), "1 MP  S Q - FRANQUIA X 0 - - -");
    EXPECT_TRUE(ativo(*he, "BtnExcluir")) << "a course-line history row stays editable";
    // Answers the confirmation that Exclui() asks for before it deletes.
    prompts.answer(ui::Answer::Yes);
    he->Exclui();
    EXPECT_EQ(linha("9999/9", 2), "<none>");
}

TEST_F(HistoricoEscolarTest, AFailedMarksUpdateLeavesTheRowUnsaved)
{
    // Makes the database itself refuse the mark of 11 typed below, so the failure comes in the
    // middle of the save and not from a check on the form.
    sql("ALTER TABLE TbMatricula ADD CONSTRAINT CkNotaTeste CHECK (Not_FE IS NULL OR Not_FE <= 10)");
    auto he = abre();
    chave(*he, "1/2025", "ABC1", "3");
    he->RdbFilial->click();
    he->CmbUni->setCurrentIndex(he->CmbUni->findText("NRT"));
    digita(*he, "EdtNumFal", "0");
    digita(*he, "EdtNotFE", "11");
    // With the other marks blank, 11 / 4 = 2.75 fits the criterion. The average check raises no
    // objection and the save gets as far as the database.
    digita(*he, "EdtNotMF", "2,75");
    EXPECT_FALSE(he->Grava());
    EXPECT_EQ(linha("2025/1"), "<none>");
    // The form stays ready to save, so the user can correct the mark and try again.
    EXPECT_TRUE(ativo(*he, "BtnGravar"));
}

TEST_F(HistoricoEscolarTest, TheServerFunctionIsGuarded)
{
    matricula(1, 1, 1, "MP", 1, "2025/2");
    const auto conecta = [this](const QString& login) {
        auto c = std::make_unique<db::Connection>(login);
        // Opens a separate connection under the new user's own login, so the server judges that
        // user's rights and not those of the fixture's connection.
        c->open(database->as(login, CodificaSenha("SENHA12")));
        return c;
    };
    // Gives back the server's message, or an empty text when the statement was accepted.
    const auto recusa = [](db::Connection& c, const QString& sqlText) {
        try {
            c.execute(sqlText);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QString();
    };
    const QString antes = linha("2025/2") + linha("2025/1") + linha("2026/1", 2);
    auto semDireito = conecta(criaUsuario("SEMHE", "SENHA12", {"MitOpeCxa"}));
    EXPECT_EQ(recusa(*semDireito, "SELECT SpGravaHE('2025/1', 1, 1, 2, 1, 'MT', 'CR')"),
              "Usuário sem direito de alterar o histórico escolar.");
    auto secretaria = conecta(criaUsuario("COMHE", "SENHA12", {"MitOpeFCA"}));
    // The arguments after the period are course, level, class and student, followed by Flg_Mat and
    // Flg_Fec.
    EXPECT_EQ(recusa(*secretaria, "SELECT SpGravaHE('2026/1', 1, 1, 1, 2, 'MT', NULL)"),
              "Matrícula do período atual ou posterior não pode ser alterada no histórico escolar.");
    EXPECT_EQ(recusa(*secretaria, "SELECT SpGravaHE('2025/2', 1, 1, 1, 1, 'MT', NULL)"),
              "A situação da matrícula em turma desta filial não pode ser alterada no histórico escolar.");
    EXPECT_EQ(recusa(*secretaria, "SELECT SpGravaHE('2025/2', 1, 1, 1, 1, 'TR', NULL)"), "Situação de histórico inválida.");
    // A period typed with a blank before it would pass for a later one than the current.
    EXPECT_EQ(recusa(*secretaria, "SELECT SpGravaHE(' 2027/1', 1, 1, 1, 1, 'MP', NULL)"),
              "Período inválido no histórico escolar:  2027/1.");
    // The guarded column is not the user's to write directly.
    EXPECT_NE(recusa(*secretaria, "UPDATE TbMatricula SET Flg_Mat = 'MD' WHERE Cod_Alu = 1"), "");
    EXPECT_EQ(linha("2025/2") + linha("2025/1") + linha("2026/1", 2), antes);
    EXPECT_EQ(recusa(*secretaria, "SELECT SpGravaHE('2025/1', 1, 1, 2, 1, 'MT', 'CR')"), "");
    // An accepted call creates the row with its key, the two marks and Via_HE S; the other columns
    // stay null until the form's own update fills them.
    EXPECT_EQ(linha("2025/1"), "2 MT CR S - - - - - - -");

    // The screen's whole save on an ordinary user's connection: the function, the row's columns, the marks.
    entraComo(criaUsuario("TELAHE", "SENHA12", {"MitMT"}));
    // The modules made in SetUp belong to the earlier session, so they are released and created
    // again after the new user has entered.
    App::instance().liberaModulos();
    App::instance().criaModulos();
    auto he = abre(2);
    chave(*he, "2/2025", "ABC1", "6");
    he->RdbFranquia->click();
    digita(*he, "EdtFranquia", "OUTRA");
    notasDeSeteEMeio(*he);
    digita(*he, "EdtNotMF", "7,5");
    ASSERT_TRUE(he->Grava()) << prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(linha("2025/2", 2), "6 MP  S Q - OUTRA 2 7 7.5 -");
}

// Where the attendance sheet is in use it keeps the counts of the branch's own classes: the history saves them
// as shown (an empty count typed as 0 is the same count) and refuses a change; a row of a class the branch does
// not hold keeps the count typed.
TEST_F(HistoricoEscolarTest, WithTheAttendanceSheetACountLeftAsShownSaves)
{
    sql("UPDATE TbParametros SET Flg_Fch = 'S'");
    matricula(1, 1, 1, "MP", 1, "2025/2");
    // A null count shows as an empty field. Typing 0 there must pass as no change, or the new mark
    // could not be saved.
    sql("UPDATE TbMatricula SET Num_Fal = NULL, Cod_Coe = '-' WHERE Cod_Alu = 1");
    entraComo(criaUsuario("FALHE", "SENHA12", {"MitMT"}));
    App::instance().liberaModulos();
    App::instance().criaModulos();
    auto he = abre();
    ASSERT_EQ(he->EdtNumFal->text(), "");
    digita(*he, "EdtNumFal", "0");
    digita(*he, "EdtNotMPE", "9");
    ASSERT_TRUE(he->Grava()) << prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(linha("2025/2"), "1 MP - N F CTR - 0 9 0 -");
    // The stored count is now 0, so 3 is a real change and is refused as a whole: the row keeps
    // its earlier values.
    digita(*he, "EdtNumFal", "3");
    EXPECT_FALSE(he->Grava());
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("As faltas são lançadas pela Ficha de Chamada."));
    EXPECT_EQ(linha("2025/2"), "1 MP - N F CTR - 0 9 0 -");

    he->Novo();
    // The branch holds no class 3 in 2025/1, so the sheet has no say and the typed count of 2 is
    // stored.
    chave(*he, "1/2025", "ABC1", "3");
    he->RdbFranquia->click();
    digita(*he, "EdtFranquia", "OUTRA");
    notasDeSeteEMeio(*he);
    digita(*he, "EdtNotMF", "7,5");
    ASSERT_TRUE(he->Grava()) << prompts.texts().join(" | ").toStdString();
    EXPECT_EQ(linha("2025/1"), "3 MP  S Q - OUTRA 2 7 7.5 -");
}

TEST_F(HistoricoEscolarTest, ThePrintedHistoryGroupsByPeriod)
{
    // Three kinds of row: another branch with MT and CR, a franchise that failed with MT, and a
    // course-line row without marks.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Nom_Fra, Flg_Mat, Flg_Fec, "
        "Flg_Apr, Not_MF, Not_MPE, Cod_Coe, Via_HE, Num_Fal) VALUES "
        "('2025/1', 1, 1, 2, 1, 'F', 'NRT', NULL, 'MT', 'CR', 'A', 8.5, 9, 'A', 'S', 1), "
        "('2025/2', 1, 2, 1, 1, 'Q', NULL, 'OUTRA', 'MP', 'MT', 'R', 4, 3, 'D', 'S', 5), "
        "('9999/9', 7, 1, 1, 1, 'F', 'CTR', NULL, 'MP', NULL, NULL, NULL, NULL, '-', 'S', 0)");
    const report::PageModel m = TFrmImpHE::Gera(1);
    ASSERT_EQ(m.pages.size(), 1);
    const QString t = m.pages[0].texts().join('|');
    EXPECT_TRUE(t.contains("Aluno : 1 - ALUNO 1")) << t.toStdString();
    // The later period comes first, and the 9999/9 row gets no period heading.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::GroupHeader), QStringList({"Período : 2/2025", "Período : 1/2025"}));
    // The course-line row prints its level alone, whereas the others print level and class
    // together, as in QVDD2.1.
    EXPECT_TRUE(t.contains("Nível :|LV1")) << t.toStdString();
    EXPECT_TRUE(t.contains("Turma :|QVDD2.1|Curso :|CURSO ABC|Unidade :|FRANQUIA OUTRA")) << t.toStdString();
    EXPECT_TRUE(t.contains("FILIAL NRT")) << t.toStdString();
    EXPECT_TRUE(t.contains("MT / CR|Média Final :|8,50|APROVADO|Conceito :|A")) << t.toStdString();
    EXPECT_TRUE(t.contains("MT|Média Final :|4,00|REPROVADO")) << t.toStdString();
    // Every caption and value of the rows is as wide as its text in its own font: drawn, none is cut, and none
    // touches its neighbour.
    for (const report::Item& i : m.pages[0].items)
        if (i.kind == report::ItemKind::Text && (i.band == report::BandKind::Detail || i.band == report::BandKind::Child))
            EXPECT_GE(i.rect.width() + 1e-6, report::textWidthMm(i.font, i.text)) << i.text.toStdString();
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
    // A Flg_Fec of TROU next to MP prints as an empty text, unlike the "MT / CR" of the row above.
    EXPECT_EQ(TFrmImpHE::Situacao("MP", "TROU"), "");
    // Student 3 has no enrolment rows, and the result is a model without content.
    EXPECT_TRUE(TFrmImpHE::Gera(3).isEmpty());
}
