/*
 * Exercises the debit and credit entry screen together with its balance viewer, its entry report
 * and the credit declaration. A typical test opens the screen, brings in a student with
 * digitaAluno(), fills the entry with preenche() and saves, then reads TbDebCrePer and the
 * captured prompts. The student comes before the level, since preenche() picks from a level list
 * that has to hold ADU1 by then. botoes() condenses the button states into a string, which lets
 * the tests follow the screen from untouched to edited to stored.
 */
#include "core/data/ServicoDebCre.h"
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmCadDebCre.h"
#include "registers/money/TFrmConDebCre.h"
#include "registers/money/TFrmImDclCre.h"
#include "registers/money/TFrmImDebCre.h"
#include "tests/registers/DebCreFixture.h"

#include <QComboBox>
#include <QDialog>
#include <QTableView>

class TFrmCadDebCreTest : public EntradaAlunoTest<TFrmCadDebCre> {
protected:
    // The field gets the focus first so that moving on to the justification counts as leaving it;
    // that is when the name, the levels and the stored entries of the student appear.
    void digitaAluno(const QString& codigo)
    {
        edit("EdtCodAlu")->setFocus();
        edit("EdtCodAlu")->setText(codigo);
        edit("EdtDscJus")->setFocus();
    }
    // GRAVAR, CANCELAR, navigator, IMPRIMIR, NOVO
    QString botoes()
    {
        // One digit per widget in the order above: 10010 means GRAVAR and IMPRIMIR are enabled
        // while the other three are not.
        QString out;
        for (const char* n : {"BtnGravar", "BtnCancelar", "DbgDebCre", "BtnImprimir", "BtnLimpar"})
            out += form->findChild<QWidget*>(n)->isEnabled() ? '1' : '0';
        return out;
    }
    // Expects ADU1 in the level list. If it is missing, findText() gives -1 and the combo is left
    // without a selection, with no failure reported here.
    void preenche(const char* radio, const QString& valor, const QString& justificativa)
    {
        auto* nivel = form->findChild<QComboBox*>("DkcNivel");
        nivel->setCurrentIndex(nivel->findText("ADU1"));
        form->findChild<QRadioButton*>(radio)->setChecked(true);
        edit("EdtVlrDebCre")->setText(valor);
        edit("EdtDscJus")->setText(justificativa);
    }
};

TEST_F(TFrmCadDebCreTest, ACreditTypedForAStudentIsStoredAndPaysAnInstalment)
{
    // Set before the screen opens, because a stored entry carries the user in Cod_Usu.
    App::instance().session().Cod_Usu = 1;
    abre();
    EXPECT_EQ(form->Periodo(), "2026/3");
    EXPECT_EQ(botoes(), "10010");
    digitaAluno("10");
    EXPECT_EQ(edit("EdtNomAlu")->text(), "MARIA DA SILVA");
    auto* nivel = form->findChild<QComboBox*>("DkcNivel");
    ASSERT_EQ(nivel->count(), 2);
    preenche("RdbCredito", "250", "PAGO A MAIS");
    clica(*form, "BtnGravar");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Value, flag and justification are joined without separators: 250.00, then C for credit, then
    // the text.
    EXPECT_EQ(um("SELECT Vlr_DebCre || Flg_DebCre || Dsc_Jus FROM TbDebCrePer"), "250.00CPAGO A MAIS");
    // Saving the credit also reaches TbFF, where the first instalment now carries a settlement
    // code.
    EXPECT_EQ(um("SELECT Cod_Bxa FROM TbFF WHERE Num_Par = 1"), "2");
    EXPECT_EQ(edit("EdtVlrDebCre")->text(), "250,00");
    // With the stored entry on display there is nothing to save or undo, but it can be browsed,
    // printed or left for a new one.
    EXPECT_EQ(botoes(), "00111");
    EXPECT_EQ(form->findChild<QTableView*>("DbgDebCre")->model()->rowCount(), 1);

    // The server's refusal is shown in its own words and nothing is stored.
    clica(*form, "BtnLimpar");
    digitaAluno("10");
    preenche("RdbDebito", "10", "X");
    // Has to follow preenche(), which always selects ADU1.
    nivel->setCurrentIndex(nivel->findText("ADU2"));
    clica(*form, "BtnGravar");
    // No clear() is needed before this exact comparison, as the list was checked to be empty after
    // the first save.
    EXPECT_EQ(prompts.texts(), QStringList{"Nível sem valor integral no período; lançamento não efetuado."});
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "1");
}

TEST_F(TFrmCadDebCreTest, CancelarIsEnabledOnlyWhenItHasSomethingToUndo)
{
    // Bound to a student without entries, the student is no choice to undo.
    abre(10, "2026/3");
    EXPECT_EQ(botoes(), "10010");
    edit("EdtDscJus")->setText("X");
    EXPECT_EQ(botoes(), "11010");

    abre();
    EXPECT_EQ(botoes(), "10010");
    // Emptying the value again takes CANCELAR back to disabled, so the button follows what the
    // fields hold now and not whether they were ever touched.
    edit("EdtVlrDebCre")->setText("2");
    EXPECT_EQ(botoes(), "11010");
    edit("EdtVlrDebCre")->clear();
    EXPECT_EQ(botoes(), "10010");
    // click() emits clicked() as a user's press does; setChecked() would emit only toggled().
    form->findChild<QRadioButton*>("RdbCredito")->click();
    clica(*form, "BtnCancelar");
    EXPECT_FALSE(form->findChild<QRadioButton*>("RdbCredito")->isChecked());
    EXPECT_EQ(botoes(), "10010");

    // A student without entries: CANCELAR lets him go, and the screen is untouched again.
    digitaAluno("10");
    EXPECT_EQ(botoes(), "11010");
    clica(*form, "BtnCancelar");
    EXPECT_EQ(edit("EdtNomAlu")->text(), "");
    EXPECT_EQ(botoes(), "10010");

    // A stored entry: NOVO leaves it to go back to.
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/3', 10, 1, 1, now(), 100, 'D', 'TAXA', 1)");
    // The row was inserted behind the open screen, so the student has to be entered again for it
    // to be read.
    digitaAluno("10");
    EXPECT_EQ(botoes(), "00111");
    clica(*form, "BtnLimpar");
    EXPECT_EQ(botoes(), "11010");
    clica(*form, "BtnCancelar");
    EXPECT_EQ(edit("EdtVlrDebCre")->text(), "100,00");
    EXPECT_EQ(botoes(), "00111");

}

TEST_F(TFrmCadDebCreTest, TheStudentSearchFillsTheStudentAndHisEntries)
{
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/3', 10, 1, 1, now(), 100, 'D', 'TAXA', 1)");
    // A second student whose name also begins with MARI but who has no enrolment, for the search
    // under the course line further down.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (11, 'MARIO SEM MATRICULA', 'M', 'CTR', 'A')");
    abre();
    EXPECT_TRUE(form->findChild<QWidget*>("BtnPesquisar")->isEnabled());
    EXPECT_EQ(pesquisaAluno("MARIA"), 1);
    EXPECT_EQ(edit("EdtCodAlu")->text(), "10");
    EXPECT_EQ(edit("EdtNomAlu")->text(), "MARIA DA SILVA");
    EXPECT_EQ(form->findChild<QComboBox*>("DkcNivel")->count(), 2);
    EXPECT_EQ(edit("EdtVlrDebCre")->text(), "100,00");
    // The same state as after a save: choosing the student in the search also loads his stored
    // entry.
    EXPECT_EQ(botoes(), "00111");

    // The course line lists only its own students: none here, and a cancelled search changes nothing.
    form->findChild<QRadioButton*>("RdbCurLV")->click();
    EXPECT_EQ(pesquisaAluno("MARIO"), 0);
    EXPECT_EQ(edit("EdtCodAlu")->text(), "10");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(TFrmCadDebCreTest, ChecksComeBeforeAnythingIsWritten)
{
    abre();
    struct Case {
        QString aluno, valor;
        const char* radio;
        QString justificativa, mensagem;
    };
    // Each case spoils one input and keeps the rest valid, so the message can be tied to a single
    // check. The value is tried both as zero and as text that is no number.
    const QList<Case> casos = {
        {"X", "10", "RdbDebito", "J", "Código do aluno inválido !"},
        {"10", "0", "RdbDebito", "J", "Valor inválido !"},
        {"10", "abc", "RdbDebito", "J", "Valor inválido !"},
        {"10", "10", nullptr, "J", "Campo obrigatório não preenchido:\nDébito ou Crédito"},
        {"10", "10", "RdbDebito", "", "Campo obrigatório não preenchido:\nJustificativa"},
    };
    for (const Case& c : casos) {
        edit("EdtCodAlu")->setText(c.aluno);
        // Only the valid code is entered through the focus change. X is just set as text, and its
        // refusal is expected from GRAVAR.
        if (c.aluno == "10")
            digitaAluno(c.aluno);
        // preenche() needs a radio name, so the case without one checks RdbDebito here and has it
        // unchecked just below.
        preenche(c.radio ? c.radio : "RdbDebito", c.valor, c.justificativa);
        if (!c.radio)
            for (auto* r : form->findChildren<QRadioButton*>())
                if (r->objectName().startsWith("RdbDeb") || r->objectName().startsWith("RdbCre")) {
                    // Qt does not let the checked button of an exclusive group be unchecked
                    // directly, so exclusivity is lifted for the moment. The name prefixes limit
                    // this to the debit and credit pair and leave the course radios alone.
                    r->setAutoExclusive(false);
                    r->setChecked(false);
                    r->setAutoExclusive(true);
                }
        // Drops whatever entering the student and the fields may have raised, so that the prompt
        // compared below comes from the save.
        prompts.clear();
        clica(*form, "BtnGravar");
        ASSERT_FALSE(prompts.texts().isEmpty()) << c.mensagem.toStdString();
        EXPECT_EQ(prompts.texts().last(), c.mensagem);
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "0");
}

TEST_F(TFrmCadDebCreTest, TheModalUseKeepsItsStudentAndPeriodAndTheMenuAndServiceOpenIt)
{
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/3', 10, 1, 1, now(), 100, 'D', 'TAXA', 1)");
    // Opened for a given student and period, the screen shows his entry at once and locks both the
    // code and the search. NOVO then clears the entry but keeps student 10.
    abre(10, "2026/3");
    EXPECT_FALSE(edit("EdtCodAlu")->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("BtnPesquisar")->isEnabled());
    EXPECT_EQ(edit("EdtVlrDebCre")->text(), "100,00");
    EXPECT_TRUE(form->findChild<QRadioButton*>("RdbDebito")->isChecked());
    clica(*form, "BtnLimpar");
    EXPECT_EQ(edit("EdtCodAlu")->text(), "10");

    EXPECT_TRUE(ScreenRegistry::instance().find("MitDebCrePer"));
    int aberturas = 0;
    // The handler must be in place before the service is called, since it answers the modal dialog
    // from inside that call. Its counter proves that it ran; otherwise the checks inside could be
    // skipped unnoticed.
    prompts.onDialog([&](QDialog& d) {
        ++aberturas;
        auto* tela = d.findChild<TFrmCadDebCre*>();
        // A fatal ASSERT cannot be used in a lambda that returns a value, so the pointer is
        // checked with EXPECT and then guarded by the if.
        EXPECT_TRUE(tela);
        if (tela) {
            EXPECT_EQ(tela->AlunoFixo, 10);
            EXPECT_EQ(tela->PeriodoChamador, "2026/3");
        }
        return QDialog::Accepted;
    });
    // AbreDebCre is a callable held by the service, so the test stops here if nothing has been
    // assigned to it.
    ASSERT_TRUE(ServicoDebCre::instance().AbreDebCre);
    ServicoDebCre::instance().AbreDebCre(nullptr, "2026/3", 10);
    EXPECT_EQ(aberturas, 1);

    const report::PageModel m = TFrmImDebCre::Gera("2026/3", 10);
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList textos = m.pages[0].texts(report::BandKind::Detail);
    EXPECT_TRUE(textos.contains("Valor : 100,00")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(" A DÉBITO"));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::ColumnHeader).contains("Aluno : 10 - MARIA DA SILVA"));
    // Student 11 has no entries, which gives an empty model and not a page with headings only.
    EXPECT_TRUE(TFrmImDebCre::Gera("2026/3", 11).isEmpty());
}

TEST_F(TFrmCadDebCreTest, TheViewerShowsEachBalanceAtTodaysPrice)
{
    sql("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu) "
        "VALUES ('2026/3', 10, 1, 1, now(), 125, 'D', 'X', 1)");
    // Prices rose: the balance of 12.5 % is now worth more.
    sql("UPDATE TbPrecos SET Vlr_Int = 1200");
    // 125 was 12.5 % of the former price of 1000. At 1200 the same share is 1200 x 0.125 = 150,
    // shown as a debit.
    prompts.onDialog([](QDialog& d) {
        auto* grade = d.findChild<QTableView*>("DbgSaldos");
        EXPECT_EQ(grade->model()->rowCount(), 1);
        EXPECT_EQ(grade->model()->index(0, 0).data().toString(), "3/2026");
        EXPECT_EQ(grade->model()->index(0, 1).data().toString(), "ADU1");
        EXPECT_EQ(grade->model()->index(0, 2).data().toString(), "150,00 DB");
        return QDialog::Accepted;
    });
    ServicoDebCre::instance().AbreSaldos(nullptr, 10, "MARIA DA SILVA");
    // A positive amount is labelled CR. The input uses a decimal point, the output a comma.
    EXPECT_EQ(TFrmConDebCre::ValorAcu(QVariant("20.50")), "20,50 CR");
}

TEST_F(TFrmCadDebCreTest, TheCreditDeclarationInBothForms)
{
    // One structure serves both forms: the first call fills what the period form needs, and the
    // second changes only what differs.
    ServicoDebCre::Declaracao d;
    d.codAlu = 10;
    d.periodo = "2026/3";
    d.turma = "ADU1.1";
    d.dataTrancamento = QDate(2026, 9, 15);
    d.credito = db::Money::parse("1234.5");
    d.percentual = 12.5;
    report::PageModel m = TFrmImDclCre::Gera(d);
    ASSERT_EQ(m.pages.size(), 1);
    QString texto = m.pages[0].texts(report::BandKind::Detail).join('|');
    EXPECT_TRUE(texto.contains("ANA DA SILVA")) << texto.toStdString();
    // The match is exact, doubled blanks included. The amount 1234.5 is printed as 1.234,50 and
    // the percentage 12.5 as 12,50.
    EXPECT_TRUE(texto.contains("durante o período 3/2026, trancou matrícula no dia 15/09/2026, ficando com crédito de $ 1.234,50, "
                               "correspondente a 12,50% do  valor  total  do período, referente  ao  nível ADU1.1"))
        << texto.toStdString();
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("DECLARAÇÃO DE CRÉDITO"));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageFooter).join('|').contains("CEP : 24000-000"));

    // With this period the wording changes: it cites the enrolment date, which is why
    // dataMatricula is set now, and the word for period must not appear at all.
    d.periodo = "9999/9";
    d.turma = "LV1";
    d.dataMatricula = QDate(2026, 3, 2);
    m = TFrmImDclCre::Gera(d);
    texto = m.pages[0].texts(report::BandKind::Detail).join('|');
    EXPECT_TRUE(texto.contains("neste estabelecimento de ensino em 02/03/2026, trancou")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("do  valor  total, referente  ao  nível LV1"));
    EXPECT_FALSE(texto.contains("período"));
    // A student who is not registered gives an empty model.
    d.codAlu = 99;
    EXPECT_TRUE(TFrmImDclCre::Gera(d).isEmpty());
}
