/*
 * Checks the teachers available for substitution, first in the server function that copies a
 * period's list and then in the screen that edits it. The server tests call the function by SQL
 * and compare rows and refusals. The screen tests answer the entry dialog through a handler in
 * which the teacher search opens as a second dialog. Each test reads the table afterwards, so both
 * the dialog's behaviour and the stored shifts are covered.
 */
#include "tests/registers/RegistersFixture.h"
#include "tests/support/Recusa.h"

class SubstitutosTest : public RegistersTest {};

TEST_F(SubstitutosTest, APeriodsListIsCopiedWholeToALaterEmptyPeriod)
{
    sql("INSERT INTO TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Sab, Flg_PX, Flg_QB) VALUES "
        "('2004/1', 1, 'MN', '', 'S', 'N'), ('2004/1', 2, 'T', 'M', 'N', 'S'), ('2004/3', 3, 'N', NULL, 'N', 'N')");
    // The function returns the number of rows copied: two for 2004/1, while the row of 2004/3
    // stays out.
    EXPECT_EQ(um("SELECT SpTransfDspProf('2004/1', '2004/2')"), "2");
    EXPECT_EQ(um("SELECT string_agg(Cod_Pro || Flg_Seg || COALESCE(Flg_Sab, '-') || Flg_PX || Flg_QB, ',' ORDER BY Cod_Pro) "
                 "FROM TbDspProf WHERE Num_Per = '2004/2'"),
              "1MNSN,2TMNS");
    // Each expected text starts with the SQLSTATE, so the kind of error is checked together with
    // its message.
    const QString kPosterior = "23514 O período de destino deve ser posterior ao de origem.";
    const struct {
        const char* chamada;
        QString recusa;
    } recusas[] = {
        {"SELECT SpTransfDspProf('2004/1', '2004/3')", "23505 O período de destino já tem professores para substituição."},
        {"SELECT SpTransfDspProf('2004/2', '2004/1')", kPosterior},
        {"SELECT SpTransfDspProf('2004/1', '2004/1')", kPosterior},
        {"SELECT SpTransfDspProf('2004/1', '9999/9')", kPosterior},  // the course line's pseudo-period
        {"SELECT SpTransfDspProf('2005/1', '2005/2')", "P0002 Não há professores para substituição no período de origem."},
    };
    for (const auto& r : recusas)
        EXPECT_EQ(testsupport::recusa([&] { sql(r.chamada); }), r.recusa) << r.chamada;
    // Three seeded rows and two copies make five, so none of the refused calls left a row behind.
    EXPECT_EQ(um("SELECT count(*) FROM TbDspProf"), "5");
}

#include "core/kit/TFrmConPro.h"
#include "registers/teachers/TFrmDspProf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>

class TFrmDspProfTest : public RegisterScreenTest<TFrmDspProf> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        App::instance().session().Num_PerAtu = "2004/1";
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
            "('2004/1', '2004-02-02', '2004-06-30'), ('2004/2', '2004-08-02', '2004-12-10')");
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, 'ANA', 'ANA', 'A', 'F', 'R', 'C', 'RJ', '1'), (2, 'BETO', 'BETO', 'A', 'M', 'R', 'C', 'RJ', '1')");
    }
    // The entry dialog, answered by the function given; the teacher search finds professorProcurado.
    void edita(const char* botao, std::function<void(QDialog&)> preenche)
    {
        // Counted afresh for each call, so that 0 afterwards means the button opened no entry
        // dialog.
        dialogos = 0;
        prompts.onDialog([this, preenche](QDialog& d) {
            // One handler serves both dialogs, because the search opens while preenche is still
            // running inside the entry dialog. The search is answered here and is not counted in
            // dialogos.
            if (auto* pesquisa = qobject_cast<TFrmConPro*>(&d))
                return escolheProfessor(*pesquisa, professorProcurado);
            ++dialogos;
            preenche(d);
            d.findChild<QPushButton*>("BtnOk")->click();
            return d.result();
        });
        clica(*form, botao);
    }
    static void pesquisaProfessor(QDialog& d) { d.findChild<QLineEdit*>("wwDlcProfessor")->findChild<QAction*>("ActEscolhe")->trigger(); }
    QString professorProcurado;
    int dialogos = 0;
};

TEST_F(TFrmDspProfTest, EntriesKeepTheShiftsInOrderAndOneEntryPerTeacher)
{
    abre();
    // An empty period: only NOVO and IMPRIMIR, and nothing to print.
    EXPECT_FALSE(controle<QPushButton>("BtnAlterar")->isEnabled());
    EXPECT_FALSE(controle<QPushButton>("BtnExcluir")->isEnabled());
    clica(*form, "BtnImprimir");
    EXPECT_EQ(prompts.texts(), QStringList{"Não há Professor para imprimir !"});

    professorProcurado = "BETO";
    edita("BtnNovo", [](QDialog& d) {
        // OK waits for a teacher.
        d.findChild<QCheckBox*>("ChbSegN")->click();
        EXPECT_FALSE(d.findChild<QPushButton*>("BtnOk")->isEnabled());
        pesquisaProfessor(d);
        EXPECT_EQ(d.findChild<QLineEdit*>("wwDlcProfessor")->text(), "BETO");
        d.findChild<QCheckBox*>("ChbSegM")->click();
    });
    // The text is period 2004/1, teacher 2, shifts MN, an empty Tuesday and N, joined without
    // spaces.
    EXPECT_EQ(um("SELECT Num_Per || Cod_Pro || Flg_Seg || '|' || Flg_Ter || '|' || Flg_PX FROM TbDspProf"), "2004/12MN||N");
    EXPECT_TRUE(controle<QPushButton>("BtnAlterar")->isEnabled());

    // A new entry for a teacher of the list updates his entry.
    edita("BtnNovo", [](QDialog& d) {
        pesquisaProfessor(d);
        d.findChild<QCheckBox*>("ChbSabT")->click();
    });
    // The new entry replaces the old one whole: Saturday has T and Monday's MN is gone, because
    // the dialog sent Monday empty.
    EXPECT_EQ(um("SELECT count(*) || Flg_Seg || '|' || Flg_Sab FROM TbDspProf GROUP BY Flg_Seg, Flg_Sab"), "1|T");

    // Copied to the next period through the copy dialog.
    prompts.onDialog([](QDialog& d) {
        // Periods are shown number first, so stored 2004/2 appears as 2/2004.
        EXPECT_EQ(d.findChild<QComboBox*>("CbxDestino")->currentText(), "2/2004");
        d.findChild<QPushButton*>("BtnOk")->click();
        return d.result();
    });
    clica(*form, "PanTransf");
    EXPECT_EQ(um("SELECT count(*) FROM TbDspProf WHERE Num_Per = '2004/2'"), "1");
}

// An entry another workstation deleted is not written back: ALTERAR says so and opens nothing, and an OK after
// the delete writes nothing. The teacher of an entry to alter stays.
TEST_F(TFrmDspProfTest, AnEntryDeletedElsewhereIsNotWrittenBack)
{
    sql("INSERT INTO TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_PX, Flg_QB) VALUES ('2004/1', 1, 'M', 'N', 'N'), "
        "('2004/1', 2, 'T', 'N', 'N')");
    abre();
    form->findChild<QTableView*>("wwDbgDspProf")->selectRow(0);
    // Deleted behind the screen's back: the list still shows the row, and only a fresh read on
    // BtnAlterar can notice that it is gone.
    sql("DELETE FROM TbDspProf WHERE Cod_Pro = 1");
    prompts.clear();
    edita("BtnAlterar", [](QDialog&) {});
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(prompts.texts(), QStringList{"Registro não encontrado !"});
    EXPECT_EQ(um("SELECT string_agg(Cod_Pro::text, ',') FROM TbDspProf"), "2");

    form->findChild<QTableView*>("wwDbgDspProf")->selectRow(0);
    prompts.clear();
    edita("BtnAlterar", [this](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("wwDlcProfessor")->text(), "BETO");
        EXPECT_FALSE(d.findChild<QLineEdit*>("wwDlcProfessor")->isEnabled());
        EXPECT_TRUE(d.findChild<QCheckBox*>("ChbSegT")->isChecked());
        d.findChild<QCheckBox*>("ChbSegN")->click();
        // Runs while the dialog is open. edita() clicks OK only after this function returns, so
        // the save meets a row that no longer exists.
        sql("DELETE FROM TbDspProf WHERE Cod_Pro = 2");
    });
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(prompts.texts(), QStringList{"Registro não encontrado !"});
    EXPECT_EQ(um("SELECT count(*) FROM TbDspProf"), "0");
    // With no rows left the button is disabled, so the list was read again after the failed save.
    EXPECT_FALSE(controle<QPushButton>("BtnAlterar")->isEnabled());
}
