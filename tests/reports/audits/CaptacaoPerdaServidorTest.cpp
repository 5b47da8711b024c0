// The capture and loss counts on the server: who was enrolled by when.
#include "core/kit/CampoData.h"
#include "reports/audits/CaptacaoPerda.h"
#include "reports/audits/TFrmPICapAlu.h"
#include "reports/audits/TFrmPIPdaAluPer.h"
#include "tests/cashdesk/CaixaFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Branch "CTR" with regular courses 1 ADU (English), 2 ESP (Spanish) and 3 KID (English, a special course), a
// class 1 of each in 2025/1, 2026/3 and 2027/1, and students 1 to 7.
class CaptacaoPerdaTest : public CaixaTest {
protected:
    void SetUp() override
    {
        // The base runs first because codCaixa, used later as the user of each payment, comes from
        // the cash desk fixture.
        CaixaTest::SetUp();
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 2), "
            "(3, 'I', 'KID', 'INFANTIL', 'A', 'R', 3)");
        // The row in TbCurEsp is what sets course 3 apart: it has the type 'R' and the language
        // 'I' of course 1, and the counts for types 'G' and 'E' differ by it.
        sql("INSERT INTO TbCurEsp (Cod_Cur) VALUES (3)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1'), (2, 1, 2, 'L2', 'A', 'ESP1'), (3, 1, 3, 'L3', 'A', 'KID1')");
        // The two unnests are crossed, so three periods by three courses give nine classes. With
        // 99 places each, no enrolment here runs out of room.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Num_VagDsp, Sgl_Uni) "
            "SELECT p, c, 1, 1, '24', 99, 99, 'CTR' FROM unnest(ARRAY['2025/1', '2026/3', '2027/1']) p, "
            "unnest(ARRAY[1, 2, 3]) c");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) SELECT g, 'ALUNO ' || g, 'F', 'CTR', 'A' "
            "FROM generate_series(1, 7) g");
    }

    // An enrolment of the branch with no plan; made at `pago` (instalment 1 written off) when given.
    void matricula(const QString& periodo, int curso, int aluno, const QString& pago = {})
    {
        // TbMatricula takes the course before the student, TbFF below the student before the
        // course. That is why the same arguments appear there as %3, %2: keep the placeholders,
        // not the order of the arg calls, in step with the columns.
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                           "Via_HE, Flg_FF) VALUES ('%1', %2, 1, 1, %3, 'CTR', 'MP', 'N', 'A')")
                .arg(periodo).arg(curso).arg(aluno));
        // With no `pago` there is no TbFF row at all, not an unpaid one. A test that wants such a
        // student counted has to give another ground, as the scholarship of student 7 does.
        if (!pago.isEmpty())
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, "
                               "Vlr_Pgt, Dat_Pgt, Dat_HorPgt, Cod_Usu) VALUES ('%1', %3, %2, 1, 1, 1, 1, 1, 100, "
                               "TIMESTAMP '%4', TIMESTAMP '%4', %5)")
                    .arg(periodo).arg(curso).arg(aluno).arg(pago).arg(codCaixa));
    }

    QString captacao(const QString& idioma, const QString& tipo, const QString& per1)
    {
        // One entry per student, "Seq:code+type", so "2:1N" is position 2, student 1, new. `tipo`
        // goes in unquoted and must bring its own quotes, which lets a test pass a real NULL; an
        // empty result reads "-" instead of a null text.
        return um(QStringLiteral("SELECT coalesce(string_agg(Seq || ':' || Cod_Alu || Tipo, ' ' ORDER BY Seq, Cod_Alu), '-') "
                                 "FROM SpCaptacaoAluno('%1', '2027/1', '2026/3', %2, DATE '2027-02-05', '%3')")
                      .arg(idioma, tipo, per1));
    }
};

TEST_F(CaptacaoPerdaTest, CaptureTypesTiesAndFilters)
{
    matricula("2027/1", 1, 1, "2027-02-01 10:00");  // new
    matricula("2025/1", 1, 2, "2025-02-01 10:00");
    matricula("2027/1", 1, 2, "2027-02-01 10:00");  // former student, tied with 1
    matricula("2026/3", 1, 3, "2026-08-01 10:00");
    matricula("2027/1", 1, 3, "2027-02-03 09:00");  // old: only in first-term mode
    matricula("2027/1", 3, 4, "2027-02-04 09:00");  // special course
    matricula("2027/1", 2, 5, "2027-02-02 09:00");  // Spanish
    matricula("2027/1", 1, 6, "2027-02-06 08:00");  // after the base day
    matricula("2027/1", 1, 7);                      // a full scholarship on the base day's evening
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_Cri) VALUES "
        "('2027/1', 1, 1, 1, 7, 1, 100, TIMESTAMP '2027-02-05 23:30')");
    // Tied students share the last position of the tie: 1 and 2 entered at the same minute, so
    // both get 2 and the next one gets 3. Student 7 counts at 23:30, so the base day runs to its
    // end; 6, on the next morning, is out, and 5 is out by language.
    EXPECT_EQ(captacao("I", "'T'", "S"), "2:1N 2:2X 3:3A 4:4N 5:7N");
    // Outside first-term mode the old student 3 drops out and the positions close up: 4 moves from
    // 4 to 3 and 7 from 5 to 4.
    EXPECT_EQ(captacao("I", "'T'", "N"), "2:1N 2:2X 3:4N 4:7N");
    // Type 'G' leaves out the special course and 'E' keeps it alone, so student 4 is missing here
    // and is number 1 in the next check. A NULL type matches neither and gives no rows.
    EXPECT_EQ(captacao("I", "'G'", "S"), "2:1N 2:2X 3:3A 4:7N");
    EXPECT_EQ(captacao("I", "'E'", "S"), "1:4N");
    EXPECT_EQ(captacao("I", "NULL", "S"), "-");
    // The languages are a set of letters. Adding 'E' brings in student 5, whose payment on the 2nd
    // falls between the tie and student 3, so 3 moves from position 3 to 4.
    EXPECT_EQ(captacao("IE", "'G'", "S"), "2:1N 2:2X 3:5N 4:3A 5:7N");
    // The class reads as level abbreviation, dot, class number, and the time of the payment is
    // kept to the second. The user's name is tested just for being there, so the fixture may
    // rename its cashier.
    EXPECT_EQ(um("SELECT Turma || ' ' || Dat_Pgt || ' ' || (Nom_Usu IS NOT NULL) FROM SpCaptacaoAluno('I', '2027/1', "
                 "'2026/3', 'T', DATE '2027-02-05', 'S') WHERE Cod_Alu = 1"),
              "ADU1.1 2027-02-01 10:00:00 true");
}

// Deadlines: 05/02/2027 for 2027/1, 10/09/2026 for 2026/3. Student 1 came back; 2 was locked on the previous
// deadline's day; 3 was locked the day after it and came back in another language; 4 was transferred out before
// it; 5 never paid.
TEST_F(CaptacaoPerdaTest, LossCountsEachEnrolmentByItsDeadlineDay)
{
    // All four start from the same paid enrolment in 2026/3, so what separates them afterwards is
    // the lock, the transfer or the language of the return.
    for (int aluno : {1, 2, 3, 4})
        matricula("2026/3", 1, aluno, "2026-08-01 10:00");
    matricula("2027/1", 1, 1, "2027-02-01 10:00");
    matricula("2027/1", 1, 2, "2027-02-05 18:00");
    matricula("2027/1", 2, 3, "2027-02-01 10:00");
    matricula("2027/1", 1, 4, "2027-02-01 10:00");
    matricula("2027/1", 1, 5);
    sql("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra) VALUES "
        "('2026/3', 1, 1, 1, 2, TIMESTAMP '2026-09-10 14:00'), ('2026/3', 1, 1, 1, 3, TIMESTAMP '2026-09-11 08:00')");
    sql("INSERT INTO TbTROU (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Trf) VALUES "
        "('2026/3', 1, 1, 1, 4, TIMESTAMP '2026-09-01 10:00')");
    // Now: 1 to 4 paid by 05/02, student 2 as late as 18:00 on the day itself, so 4. Before: 1 and
    // 3, whose lock came a day too late to matter, so 2. In both: student 1 alone, because 3
    // returned in another language, so 1.
    EXPECT_EQ(um("SELECT TotAlu || ' ' || TotAluAtu || ' ' || TotAluAnt FROM FnPerdaAlunos('2027/1', '2026/3', "
                 "DATE '2027-02-05', DATE '2026-09-10')"),
              "1 4 2");
    // Without a previous period only the current one counts.
    EXPECT_EQ(um("SELECT TotAlu || ' ' || TotAluAtu || ' ' || TotAluAnt FROM FnPerdaAlunos('2027/1', '', "
                 "DATE '2027-02-05', NULL)"),
              "0 4 0");
}

TEST(CaptacaoRegras, PreviousPeriodsLanguagesAndTypes)
{
    // The items carry a leading space as in the screens' period lists, while the chosen period and
    // the answer are without it.
    const QStringList itens = {" 1/2026", " 2/2026", " 3/2026", " 1/2027", " 2/2027"};
    struct Caso {
        const char *escolhido, *per1, *semPer1;
    };
    for (const Caso& c : std::initializer_list<Caso>{{"2/2027", "3/2026", "1/2027"},
                                                     {"1/2027", "3/2026", "3/2026"},
                                                     {"2/2026", "1/2026", "1/2026"},  // every earlier one skipped
                                                     {"1/2026", "", ""}}) {
        // In first-term mode the periods of the chosen year are passed over: 2/2027 goes back to
        // 3/2026, not to 1/2027. When that leaves nothing, as for 2/2026, the answer falls back to
        // the period just before; the first item has no predecessor and gives an empty text.
        EXPECT_EQ(captacao::PeriodoAnterior(itens, c.escolhido, true), c.per1) << c.escolhido;
        EXPECT_EQ(captacao::PeriodoAnterior(itens, c.escolhido, false), c.semPer1) << c.escolhido;
    }
    // All three languages collapse into the single letter "T" instead of being listed, while two
    // are joined as "IE". The flags come in the order English, Spanish, Portuguese.
    EXPECT_EQ(captacao::Idiomas(true, true, true), "T");
    EXPECT_EQ(captacao::Idiomas(true, true, false), "IE");
    EXPECT_EQ(captacao::Idiomas(false, false, true), "P");
    EXPECT_EQ(captacao::Tipo(true, true), "T");
    // The second flag stands for the special courses. With neither flag set the type is empty,
    // which selects nobody.
    EXPECT_EQ(captacao::Tipo(false, true), "E");
    EXPECT_EQ(captacao::Tipo(false, false), "");
    // This rule works from the text alone, with no list of periods. The first two terms of a year
    // both compare with term 3 of the year before, term 3 with term 2, and a term above 3 has no
    // previous one.
    for (const auto& [periodo, anterior] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1/2027", "3/2026"}, {"2/2027", "3/2026"}, {"3/2027", "2/2027"}, {"4/2027", ""}})
        EXPECT_EQ(captacao::PeriodoAnteriorPerda(periodo), anterior) << periodo;
}

// The screens, as an ordinary user of the capture controls.
class CaptacaoPerdaTelasTest : public CaptacaoPerdaTest {
protected:
    void SetUp() override
    {
        CaptacaoPerdaTest::SetUp();
        // The lesson dates are needed by the loss screen, which checks its deadlines against them.
        // There is no row for 2026/2, so a previous period "2/2026" on the screen cannot have come
        // from this table.
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/1', '2025-02-01', '2025-06-30'), "
            "('2026/3', '2026-08-01', '2026-12-10'), ('2027/1', '2027-02-01', '2027-06-30')");
        // One student of each kind for 2027/1: 1 is new, 2 was last here in 2025/1, and 3 comes
        // straight from 2026/3.
        matricula("2027/1", 1, 1, "2027-02-01 10:00");
        matricula("2025/1", 1, 2, "2025-02-01 10:00");
        matricula("2027/1", 1, 2, "2027-02-01 10:00");
        matricula("2026/3", 1, 3, "2026-08-01 10:00");
        matricula("2027/1", 1, 3, "2027-02-03 09:00");
    }

    void entra(const QStringList& direitos)
    {
        // Call this before building a screen: the tests find the mode and the previous period
        // already filled in right after construction, and those follow from the session's period.
        entraComo(criaUsuario("SECRET", "SENHA12", direitos));
        App::instance().session().Num_PerAtu = "2027/1";
    }
};

TEST_F(CaptacaoPerdaTelasTest, TheCaptureScreen)
{
    entra({"MitCapAlu", "ImpCCA"});
    TFrmPICapAlu tela;
    EXPECT_TRUE(tela.PrimeiroPeriodo());
    EXPECT_TRUE(tela.ChbEspanhol->isChecked());  // a first period takes every language
    // The user holds ImpCCA, so it is the lack of a result that keeps the button off here.
    EXPECT_FALSE(tela.BtnImprimir->isEnabled());
    tela.wwDclDatBas->setText("05/02/2027");
    // The answer is queued beforehand because Atualizar asks its question and waits for it inside
    // the call.
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(tela.Atualizar());
    EXPECT_EQ(prompts.texts(), QStringList{"Esta operação pode demorar alguns minutos. Prossegue?"});
    EXPECT_EQ(tela.CbxNumPerAnt->currentText(), "3/2026");
    EXPECT_EQ(tela.LblTotQtdAlu->text(), "3");
    // Students 1 and 2 tie, so the first row already shows position 2, as the server numbers them.
    EXPECT_EQ(tela.GrdCapAlu->item(0, 0)->text(), "2");  // tied with the second row
    EXPECT_EQ(tela.GrdCapAlu->item(1, 3)->text(), "EX-ALUNO");
    EXPECT_EQ(tela.GrdCapAlu->item(2, 3)->text(), "ANTIGO");
    EXPECT_TRUE(tela.BtnImprimir->isEnabled());
    const report::PageModel relatorio = tela.Relatorio();
    const QStringList textos = relatorio.pages.first().texts();
    // The helper returns the texts of the page that cannot be read; an empty list is the pass.
    EXPECT_EQ(testsupport::textosIlegiveis(relatorio), QStringList());
    EXPECT_TRUE(textos.contains("RELATÓRIO DE CAPTAÇÃO DE ALUNOS"));
    EXPECT_TRUE(textos.contains("Idiomas : INGLÊS - ESPANHOL - PORTUGUÊS"));
    EXPECT_TRUE(textos.contains("Tipo : GERAL"));
    // Outside first-term mode one language at a time, and any change clears the result.
    tela.ChbPer1->setChecked(false);
    EXPECT_EQ(tela.LblTotQtdAlu->text(), "");
    EXPECT_TRUE(tela.ChbIngles->isChecked());
    EXPECT_FALSE(tela.ChbEspanhol->isChecked());
    // Ticking one language unticks the other, but unticking the last one is allowed and leaves
    // none, which Atualizar then refuses before asking to proceed.
    tela.ChbPortugues->setChecked(true);
    EXPECT_FALSE(tela.ChbIngles->isChecked());
    tela.ChbPortugues->setChecked(false);
    // The recorded texts pile up over the test, so they are cleared before a check on the whole
    // list.
    prompts.clear();
    EXPECT_FALSE(tela.Atualizar());
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione o idioma."});
    tela.ChbIngles->setChecked(true);
    // A wrong base date gets one message, typed and left or not.
    tela.wwDclDatBas->setText("");
    prompts.clear();
    QTest::keyClicks(tela.wwDclDatBas, "31/02/2027");
    QTest::keyClick(tela.wwDclDatBas, Qt::Key_Return);
    // Return has already reported the bad date; Atualizar refuses it again without a second
    // message.
    EXPECT_FALSE(tela.Atualizar());
    EXPECT_EQ(prompts.texts(), QStringList{"Data inválida."});
}

TEST_F(CaptacaoPerdaTelasTest, WithoutTheRightTheCaptureIsNotPrinted)
{
    entra({"MitCapAlu"});
    TFrmPICapAlu tela;
    tela.wwDclDatBas->setText("05/02/2027");
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(tela.Atualizar());
    // The result is there, as the ASSERT above shows, so the missing ImpCCA alone keeps printing
    // off.
    EXPECT_FALSE(tela.BtnImprimir->isEnabled());
}

TEST_F(CaptacaoPerdaTelasTest, TheLossScreen)
{
    sql("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra) VALUES "
        "('2026/3', 1, 1, 1, 3, TIMESTAMP '2026-09-10 14:00')");
    entra({"MitPdaAluPer"});
    TFrmPIPdaAluPer tela;
    EXPECT_EQ(tela.EdtPeriodoAnt->text(), "3/2026");
    prompts.clear();
    // Missing dates are refused before the confirmation, so no answer is queued for this call.
    EXPECT_FALSE(tela.Calcular());
    EXPECT_EQ(prompts.texts(), QStringList{"Informe as datas limite da matrícula."});
    tela.wwDclDatAtual->setText("05/02/2027");
    tela.wwDclDatAnterior->setText("10/09/2026");
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(tela.Calcular());
    // A zero count is shown as an empty field, not as "0".
    EXPECT_EQ(tela.EdtTotAlu->text(), "");  // 3 was locked on the deadline day: nobody came back
    EXPECT_EQ(tela.EdtTotAluAtu->text(), "3");
    EXPECT_EQ(tela.EdtTotAluAnt->text(), "");
    EXPECT_FALSE(tela.BtnImprimir->isEnabled());
    // One day earlier and the lock of 10/09 falls after the deadline: student 3 counts in 2026/3
    // and, being back in 2027/1, in both. With those counts filled, printing turns on.
    tela.wwDclDatAnterior->setText("09/09/2026");
    prompts.answer(ui::Answer::Yes);
    ASSERT_TRUE(tela.Calcular());
    EXPECT_EQ(tela.EdtTotAlu->text(), "1");
    EXPECT_EQ(tela.EdtTotAluAnt->text(), "1");
    EXPECT_TRUE(tela.BtnImprimir->isEnabled());
    const QStringList textos = tela.Relatorio().pages.first().texts();
    EXPECT_TRUE(textos.contains(" RAD-EZE "));
    EXPECT_FALSE(textos.contains("Marvesta"));
    EXPECT_TRUE(textos.contains("Período anterior : 3/2026"));
    // A deadline outside its period's lessons is reported when the period changes.
    prompts.clear();
    // The current deadline is still 05/02/2027, outside the lessons of 3/2026, which run from
    // 01/08 to 10/12/2026.
    tela.CbxPeriodo->setCurrentIndex(tela.CbxPeriodo->findText("3/2026", Qt::MatchContains));
    EXPECT_EQ(tela.EdtPeriodoAnt->text(), "2/2026");
    ASSERT_EQ(prompts.shown().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("Data fora do Início/Fim do Período : "));
}
