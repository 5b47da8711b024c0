/*
 * Exercises the instalment exemption screen and its report, following each exemption into the
 * settlement codes of TbFF. Choosing a class with escolheTurma() offers the lowest open
 * instalment; saving settles it, and deleting the exemption opens it again. Exemptions also arise
 * from credits inserted straight into the database, and those the screen may show but not delete.
 * The tests therefore compare both sides, the rows of TbIsePar and the string from baixas().
 */
#include "core/data/ServicoDebCre.h"
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmCadIsePar.h"
#include "registers/money/TFrmImIsePar.h"
#include "tests/registers/DebCreFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>

class TFrmCadIseParTest : public EntradaAlunoTest<TFrmCadIsePar> {
protected:
    QComboBox* combo(const char* nome) { return form->findChild<QComboBox*>(nome); }
    // setCurrentIndex() does not emit activated(), the signal of a choice made by the user, so it
    // is emitted by hand. A failed ASSERT here leaves only this helper; the calling test carries
    // on.
    void escolheTurma(const QString& turma)
    {
        const int i = combo("DkcTurma")->findText(turma);
        ASSERT_GE(i, 0) << turma.toStdString();
        combo("DkcTurma")->setCurrentIndex(i);
        emit combo("DkcTurma")->activated(i);
    }
    // Lists each instalment with its settlement code, a dash meaning open. "1:2 2:- 3:- 4:-" says
    // that the first is settled with code 2 and three are open. The cast to text is needed because
    // the dash cannot stand in for an integer.
    QString baixas()
    {
        return um("SELECT string_agg(Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ' ' ORDER BY Num_Par) FROM TbFF");
    }
};

TEST_F(TFrmCadIseParTest, OnlyTheLowestOpenInstalmentIsOfferedAndTheNextFollows)
{
    App::instance().session().Cod_Usu = 1;
    abre(10, "2026/3");
    EXPECT_FALSE(form->findChild<QLineEdit*>("EdtCodAlu")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("BtnPesquisar")->isEnabled());
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtNomAlu")->text(), "MARIA DA SILVA");
    // CANCELAR only with something to undo: untouched, nothing; a class chosen, it; a stored exemption shown,
    // nothing; beside it after NOVO, the exemption to go back to.
    auto* cancelar = form->findChild<QWidget*>("BtnCancelar");
    EXPECT_FALSE(cancelar->isEnabled());
    escolheTurma("ADU1.1");
    EXPECT_TRUE(cancelar->isEnabled());
    // The plan has four instalments, yet the list holds one entry: 1/4, the lowest still open.
    ASSERT_EQ(combo("DkcParcela")->count(), 1);
    EXPECT_EQ(combo("DkcParcela")->currentText(), "1/4");
    form->findChild<QLineEdit*>("EdtDscJus")->setText("BOLSA INTEGRAL");
    // setText() does not emit textEdited(), so the signal of real typing is sent separately.
    emit form->findChild<QLineEdit*>("EdtDscJus")->textEdited("BOLSA INTEGRAL");
    // The date as digits typed in one go, saved without leaving the field.
    form->findChild<QLineEdit*>("EdtDatIse")->setText("150326");
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(baixas(), "1:2 2:- 3:- 4:-");
    // The digits 150326 are read as day, month and two-digit year: 15 March 2026.
    EXPECT_EQ(um("SELECT Dat_Ise::date FROM TbIsePar"), "2026-03-15");
    EXPECT_FALSE(cancelar->isEnabled());

    clica(*form, "BtnLimpar");
    EXPECT_TRUE(cancelar->isEnabled());
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtCodAlu")->text(), "10");
    escolheTurma("ADU1.1");
    EXPECT_EQ(combo("DkcParcela")->currentText(), "2/4");

    // Deleting the exemption reopens its instalment.
    clica(*form, "BtnCancelar");
    // CANCELAR had to come first: after NOVO it brings the stored exemption back, and that is the
    // record deleted here.
    clica(*form, "BtnExcluir");
    EXPECT_EQ(baixas(), "1:- 2:- 3:- 4:-");
    EXPECT_EQ(um("SELECT count(*) FROM TbIsePar"), "0");
}

TEST_F(TFrmCadIseParTest, ARefusalOfTheServerIsShownAndTheCreditsExemptionStays)
{
    // Only the credit is inserted. The exemption shown below comes from the database itself, with
    // no screen involved.
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/3', 10, 1, 1, now(), 250, 'C', 'CRÉDITO', 1)");
    abre();
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtDscJus")->text(), QString("ZEV: ISENÇÃO POR CRÉDITO MAIOR OU IGUAL A PARCELA"));
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), "Isenção gerada por crédito; lance um débito para corrigir.");
    EXPECT_EQ(um("SELECT count(*) FROM TbIsePar"), "1");

    // A settled instalment offered by a stale list is refused by the server.
    clica(*form, "BtnLimpar");
    form->findChild<QLineEdit*>("EdtCodAlu")->setText("10");
    form->findChild<QLineEdit*>("EdtCodAlu")->setFocus();
    form->findChild<QLineEdit*>("EdtDscJus")->setFocus();
    escolheTurma("ADU1.1");
    // Done after the class was chosen, so the list on the screen still offers instalment 2 while
    // the table already has it settled.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par = 2");
    form->findChild<QLineEdit*>("EdtDscJus")->setText("X");
    prompts.clear();
    // A disabled button ignores clicks. Enabling it by force lets the save reach the server, whose
    // refusal is what is tested.
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Parcela já baixada; não pode ser isenta."});

    prompts.clear();
    form->findChild<QLineEdit*>("EdtCodAlu")->clear();
    clica(*form, "BtnImprimir");
    EXPECT_EQ(prompts.texts(), QStringList{"Informe um aluno."});
}

TEST_F(TFrmCadIseParTest, TheCourseLineReadsLevelAndTheReportPrintsByClass)
{
    // Plan 4, instalment 1: the report prints this as " 1/ 4", padded with blanks.
    sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
        "VALUES ('2026/3', 10, 1, 1, 1, 4, 1, 'BOLSA')");
    abre();
    EXPECT_EQ(pesquisaAluno("MARIA"), 1);
    EXPECT_EQ(edit("EdtNomAlu")->text(), "MARIA DA SILVA");
    EXPECT_EQ(combo("DkcTurma")->count(), 2);
    form->findChild<QRadioButton*>("RdbCurLV")->click();
    // The course line holds no exemption: its untouched screen has nothing to cancel.
    EXPECT_FALSE(form->findChild<QWidget*>("BtnCancelar")->isEnabled());
    EXPECT_EQ(pesquisaAluno("MARIA"), 0);
    EXPECT_EQ(form->findChild<QLabel*>("LblTurma")->text(), "Nível");
    EXPECT_FALSE(combo("CbxPeriodo")->isEnabled());

    const report::PageModel m = TFrmImIsePar::Gera("2026/3", 10);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("RELATÓRIO DE ISENÇÃO DE PARCELA"));
    // Group headers and details are joined because the class and the instalment are looked for
    // without regard to which of the two bands carries them.
    const QString texto = m.pages[0].texts(report::BandKind::GroupHeader).join('|') + '|' +
                          m.pages[0].texts(report::BandKind::Detail).join('|');
    EXPECT_TRUE(texto.contains("Turma : ADU1.1")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Parcela/Plano :  1/ 4"));
    EXPECT_TRUE(texto.contains("Motivo: BOLSA"));
    EXPECT_TRUE(TFrmImIsePar::Gera("9999/9", 10).isEmpty());

    EXPECT_TRUE(ScreenRegistry::instance().find("MitIseParPer"));
    int aberturas = 0;
    prompts.onDialog([&](QDialog& d) {
        // Counts only dialogs that contain the exemption screen, so another dialog would leave the
        // counter at zero.
        aberturas += d.findChild<TFrmCadIsePar*>() ? 1 : 0;
        return QDialog::Accepted;
    });
    ServicoDebCre::instance().AbreIsePar(nullptr, "2026/3", 10);
    EXPECT_EQ(aberturas, 1);
}
