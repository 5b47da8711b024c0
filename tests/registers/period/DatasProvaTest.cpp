/*
 * Drives the exam-date screens for the first call, the second call and the new chance against a
 * small seeded period, and checks the printed lists built from the same tables. SetUp seeds the
 * period and its classes, abre creates a screen and keeps it in the shared tela pointer, and the
 * other helpers look their widgets up through that pointer, so abre has to run before them.
 * Outcomes are read from the prompts raised, the widgets and the stored rows.
 */
#include "core/kit/CampoData.h"
#include "registers/period/TFrmImpPrv.h"
#include "registers/period/TFrmPrv1.h"
#include "registers/period/TFrmPrv2.h"
#include "tests/registers/RegistersFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// Period 2004/1 (lessons 02/02 to 30/06) with Mon/Wed classes ADU1.1 and ADU1.2 and a Tue/Thu class ADU1.3.
class DatasProvaTest : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        App::instance().session().Num_PerAtu = "2004/1";
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2004/1', '2004-02-02', '2004-06-30')");
        sql("INSERT INTO TbCursos (Cod_Cur, Sgl_Cur, Dsc_Cur, Tip_Cur, Cod_Idi, Flg_Sit) VALUES (1, 'ADU', 'ADULTOS', 'R', 'I', 'A')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Niv, Sgl_Liv, Flg_Sit) VALUES (1, 1, 1, 'ADU1', 'L', 'A')");
        // Flg_DiaAul holds one digit per class day, counted from Sunday as 1: '24' is Monday and
        // Wednesday, '35' Tuesday and Thursday.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul) VALUES "
            "('2004/1', 1, 1, 1, '24'), ('2004/1', 1, 1, 2, '24'), ('2004/1', 1, 1, 3, '35')");
    }
    void TearDown() override
    {
        // The screen is destroyed while the base fixture is still up. Deleting a null tela does
        // nothing, so a test may have cleared it already.
        delete tela;
        RegistersTest::TearDown();
    }

    // An earlier screen is not freed here: a test that opens a second one must delete the first,
    // or TearDown loses track of it.
    template <typename Tela, typename... Args> Tela& abre(Args... args)
    {
        auto* t = new Tela(args...);
        // With delete-on-close left on, a screen that closes itself would be freed again by
        // TearDown.
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        tela = t;
        t->show();
        return *t;
    }
    template <typename T> T* w(const char* nome) { return tela->findChild<T*>(nome); }
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand. A failed ASSERT_GE leaves this helper, not the calling test.
    void escolhe(const char* combo, const QString& texto)
    {
        auto* c = w<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    void grava()
    {
        // Cleared first, so that the texts read afterwards belong to this save alone.
        prompts.clear();
        clica(*tela, "BtnGravar");
    }

    QWidget* tela = nullptr;
};

TEST_F(DatasProvaTest, FirstCallDatesAreCheckedAgainstThePeriodAndWarnOffTheClassDays)
{
    abre<TFrmPrv1>();
    escolhe("CbxTipPrv", "Final Escrita");
    w<QCheckBox>("ChbSeg")->click();
    w<QCheckBox>("ChbQua")->click();
    // Two days after the last lesson of 30/06: one message and no stored row.
    w<QLineEdit>("wwDatPrv")->setText("02/07/2004");
    grava();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("Data fora do Início/Fim do Período : ")) << prompts.texts().first().toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbDatPrv1C"), "0");

    // A Friday for Monday and Wednesday classes is kept after the warning.
    w<QLineEdit>("wwDatPrv")->setText("25/06/2004");
    grava();
    EXPECT_EQ(prompts.texts(), QStringList{"ATENÇÃO! O dia da semana escolhido(sexta-feira) não faz parte dos dias de aula selecionados."});
    // The columns run together: 2004/1, FE, 24 and 2004-06-25.
    EXPECT_EQ(um("SELECT Num_Per || Tip_Prv || Flg_DiaAul || Dat_Prv FROM TbDatPrv1C"), "2004/1FE242004-06-25");
    EXPECT_EQ(barra(*tela), "001111");

    // Typing the key of a stored date shows it.
    clica(*tela, "BtnLimpar");
    escolhe("CbxTipPrv", "Final Escrita");
    w<QCheckBox>("ChbSeg")->click();
    // Monday alone gives the days '2', which no row has; the second tick completes the stored key
    // '24'.
    w<QCheckBox>("ChbQua")->click();
    EXPECT_EQ(w<QLineEdit>("wwDatPrv")->text(), "25/06/2004");
}

TEST_F(DatasProvaTest, ExceptionsOnlyForTheClassesOfTheDatesDaysAndPrinted)
{
    sql("INSERT INTO TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv) VALUES "
        "('2004/1', 'FE', '24', '2004-06-21'), ('2004/1', 'MPE', '35', '2004-04-13')");
    // The local name hides the member, but both refer to the same screen, so w() still works.
    auto& tela = abre<TFrmPrv1>();
    // Ordered by period, type and days: FE first.
    ASSERT_EQ(w<QLineEdit>("wwDatPrv")->text(), "21/06/2004");
    w<QTabWidget>("PgcProvas")->setCurrentIndex(1);
    EXPECT_FALSE(w<QWidget>("PanBarra")->isVisible());
    auto* turmas = w<QComboBox>("wCdTurma");
    // ADU1.1 and ADU1.2 meet on '24' like the FE date; ADU1.3 meets on '35' and is left out.
    ASSERT_EQ(turmas->count(), 2);
    EXPECT_EQ(turmas->itemText(1), "ADU1.2");

    prompts.clear();
    clica(tela, "BtnIncExc");
    EXPECT_EQ(prompts.texts(), QStringList{"Falta selecionar Turma!"});
    turmas->setCurrentIndex(1);
    prompts.clear();
    clica(tela, "BtnIncExc");
    EXPECT_EQ(prompts.texts(), QStringList{"Falta digitar Data da Prova!"});
    w<QLineEdit>("wCdData")->setText("23/06/2004");
    clica(tela, "BtnIncExc");
    EXPECT_EQ(w<QTableView>("DbgDatExc")->model()->rowCount(), 1);
    // Class 2 gets its exception, 23/06, while class 1 falls back to the date shared by its days,
    // 21/06.
    EXPECT_EQ(um("SELECT FnDatPrvTurma('2004/1', 1::smallint, 1::smallint, 2::smallint, 'FE') || ' ' || "
                 "FnDatPrvTurma('2004/1', 1::smallint, 1::smallint, 1::smallint, 'FE')"),
              "2004-06-23 2004-06-21");

    const QStringList t = TFrmImpPrv::Gera1("2004/1").pages.value(0).texts();
    for (const char* esperado : {"DATAS PROVAS 1ª CHAMADA", "1/2004", "FINAL ESCRITA", "SEG/QUA", "21/06/2004", "ADU1.2",
                                 "23/06/2004", "MEIO PERÍODO ESCRITA", "13/04/2004"})
        EXPECT_TRUE(t.contains(esperado)) << esperado;
    // Only the FE date has an exception, so the MPE date prints no such heading.
    EXPECT_EQ(t.count("Exceções"), 1);
    // The list prints MPE before FE, unlike the screen. indexOf gives -1 for a missing text, which
    // would pass here, but the loop above has already required both.
    EXPECT_LT(t.indexOf("MEIO PERÍODO ESCRITA"), t.indexOf("FINAL ESCRITA"));
    EXPECT_TRUE(TFrmImpPrv::Gera1("2005/1").pages.isEmpty());
}

TEST_F(DatasProvaTest, SecondCallAndNewChanceNeverShowEachOthersDates)
{
    // Both calls share one table and differ by Tip_Prv: FE and MPE belong to the second call, NFE
    // and NMPE to the new chance.
    sql("INSERT INTO TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES ('2004/1', 'FE', '2004-06-28'), "
        "('2004/1', 'MPE', '2004-04-20'), ('2004/1', 'NFE', '2004-06-29'), ('2004/1', 'NMPE', '2004-04-21')");
    auto& segunda = abre<TFrmPrv2>(QStringLiteral("2C"));
    EXPECT_EQ(segunda.windowTitle(), "CADASTRO DATAS PROVAS 2ª CHAMADA");
    EXPECT_EQ(w<QComboBox>("CbxTipPrv")->count(), 4);
    QStringList vistas{w<QLineEdit>("wwDatPrv")->text()};
    // Three steps over two rows: the second click onwards stays on 20/04 and does not run into the
    // new chance's dates.
    for (int i = 0; i < 3; ++i) {
        w<QToolButton>("nbNext")->click();
        vistas << w<QLineEdit>("wwDatPrv")->text();
    }
    EXPECT_EQ(vistas, (QStringList{"28/06/2004", "20/04/2004", "20/04/2004", "20/04/2004"}));

    // A date outside the period's lessons is kept after a Yes.
    escolhe("CbxTipPrv", "Final Oral");
    w<QLineEdit>("wwDatPrv")->setText("05/07/2004");
    prompts.answer(ui::Answer::Yes);
    grava();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(um("SELECT Dat_Prv FROM TbDatPrv2C WHERE Tip_Prv = 'FO'"), "2004-07-05");

    // From here on the reference segunda dangles and must not be used.
    delete tela;
    tela = nullptr;
    abre<TFrmPrv2>(QStringLiteral("NC"));
    EXPECT_EQ(w<QLineEdit>("wwDatPrv")->text(), "29/06/2004");
    w<QToolButton>("nbNext")->click();
    EXPECT_EQ(w<QLineEdit>("wwDatPrv")->text(), "21/04/2004");
    w<QToolButton>("nbPrior")->click();
    EXPECT_EQ(w<QLineEdit>("wwDatPrv")->text(), "29/06/2004");

    const QStringList nova = TFrmImpPrv::Gera2("2004/1", "NC").pages.value(0).texts();
    EXPECT_TRUE(nova.contains("DATAS PROVAS NOVA CHANCE") && nova.contains("NOVA CHANCE FINAL ESCRITA"));
    // contains compares whole texts, so "NOVA CHANCE FINAL ESCRITA" does not count as "FINAL
    // ESCRITA".
    EXPECT_FALSE(nova.contains("FINAL ESCRITA") || nova.contains("28/06/2004"));
}

// Both screens open on the current period, empty when it has no date yet, whatever older periods hold.
TEST_F(DatasProvaTest, BothCallsOpenOnTheCurrentPeriod)
{
    // The older period has a date in both tables and 2004/1 has none, so a screen opening on the
    // first stored row would show December 2003.
    sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2003/3', '2003-08-04', '2003-12-12')");
    sql("INSERT INTO TbDatPrv1C (Num_Per, Tip_Prv, Flg_DiaAul, Dat_Prv) VALUES ('2003/3', 'FE', '24', '2003-12-08')");
    sql("INSERT INTO TbDatPrv2C (Num_Per, Tip_Prv, Dat_Prv) VALUES ('2003/3', 'FE', '2003-12-10')");
    entraComo(criaUsuario("datprv", "dp1", {"MitDatPrv1Cha", "MitDatPrv2Cha"}));
    for (int chamada : {1, 2}) {
        if (chamada == 1)
            abre<TFrmPrv1>();
        else
            abre<TFrmPrv2>(QStringLiteral("2C"));
        EXPECT_EQ(w<QComboBox>("CbxNumPer")->currentText().trimmed(), "1/2004") << chamada;
        EXPECT_EQ(w<QComboBox>("CbxTipPrv")->currentIndex(), -1) << chamada;
        EXPECT_EQ(w<QLineEdit>("wwDatPrv")->text(), "") << chamada;
        EXPECT_FALSE(w<QPushButton>("BtnExcluir")->isEnabled()) << chamada;
        delete tela;
        tela = nullptr;
    }
}
