// Monthly-fee price tables: typed values and their rounding, the generation page, the rights of the pages and
// the price report.
#include "registers/money/TFrmImPrecos.h"
#include "registers/money/TFrmPIPrecos.h"
#include "registers/money/TFrmPrecos.h"
#include "tests/registers/PeriodosFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

class TFrmPrecosTest : public PeriodosScreenTest<TFrmPrecos> {
protected:
    void SetUp() override
    {
        PeriodosScreenTest::SetUp();
        // Courses 1 and 2 are regular ones (R) in two languages and course 3 belongs to the course
        // line (F). This lets the tests tell apart filters by language, by course and by page.
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R'), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R'), (3, 'I', 'LV', 'LV', 'A', 'F')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES "
            "(1, 1, 'ADU1', 'L', 'A', 1), (1, 2, 'ADU2', 'L', 'A', 2), (2, 1, 'ESP1', 'L', 'A', 3), "
            "(3, 1, 'LV1', 'L', 'A', 4)");
        sql("INSERT INTO TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (1, 'CAPITAL'), (2, 'INTERIOR')");
    }
    void abrePrecos()
    {
        form = std::make_unique<TFrmPrecos>();
        // The unique_ptr owns the form. Were the form also to delete itself on closing, it would
        // be destroyed twice.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // The rights are applied before the form is shown and belong to the user logged in at that
        // moment, so entraComo has to be called before this helper.
        form->AplicaAcessos();
        form->show();
    }
    // ASSERT_GE needs a function returning void and leaves only this helper, not the calling test:
    // after a missing text the test goes on with nothing selected.
    void escolhe(const char* combo, const QString& texto)
    {
        auto* c = form->findChild<QComboBox*>(combo);
        c->setCurrentIndex(c->findText(texto));
        ASSERT_GE(c->currentIndex(), 0) << combo << ' ' << texto.toStdString();
        emit c->activated(c->currentIndex());
    }
    void chave(const char* nivel, const char* grupo, const char* vigencia)
    {
        // Level, group and validity together form the key of a price. editingFinished is sent
        // last, when all three are in place, so that the screen looks up the complete key.
        escolhe("DkcNiveis", nivel);
        escolhe("DkcGrupos", grupo);
        edit("EdtVigencia")->setText(vigencia);
        emit edit("EdtVigencia")->editingFinished();
    }
    QTabWidget* abas() { return form->findChild<QTabWidget*>("PgcPrecos"); }
};

TEST_F(TFrmPrecosTest, TypedValuesAreRoundedOrRefused)
{
    abrePrecos();
    struct Caso {
        const char* digitado;
        const char* gravado;  // or the message
    };
    // An amount that has to be raised goes to the next multiple of 1,20: 99,99 and 100 become 84 x
    // 1,20 = 100,80, and 101 becomes 85 x 1,20 = 102,00. The amount 100,20 is kept although it is
    // 83,5 times 1,20. A third decimal place is refused, not rounded.
    const Caso casos[] = {
        {"100,20", "100.20"}, {"120", "120.00"},  {"100", "100.80"},
        {"99,99", "100.80"},  {"101", "102.00"},  {"100,005", "Valor Integral inválido !"},
        {"abc", "Valor Integral inválido !"},     {"0", "Valor integral deve ser maior que zero."},
        {"-5", "Valor integral deve ser maior que zero."},
    };
    int nivel = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // The key is the same in each round. Without the deletion, the price of an earlier case
        // would be loaded and would also answer the query below.
        sql("DELETE FROM TbPrecos");
        chave("ADU1", "CAPITAL", "01/08/2026");
        edit("EdtValor")->setText(c.digitado);
        // setText does not emit textEdited, so the test sends the signal that typing would produce
        // before it saves.
        emit edit("EdtValor")->textEdited(c.digitado);
        prompts.clear();
        clica(*form, "BtnGravar");
        const QString gravado = um("SELECT coalesce(max(Vlr_Int)::text, '-') FROM TbPrecos");
        // The column "gravado" serves two purposes: a text with a space is an expected message,
        // one without is the stored amount.
        if (QString(c.gravado).contains(' ')) {
            EXPECT_EQ(prompts.texts(), QStringList{c.gravado});
            // The "-" comes from coalesce and means that the table is still empty after the
            // refusal.
            EXPECT_EQ(gravado, "-");
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
            EXPECT_EQ(gravado, c.gravado);
            // The stored value is shown back.
            EXPECT_EQ(edit("EdtValor")->text(), QString(c.gravado).replace('.', ','));
        }
        ++nivel;
    }
}

TEST_F(TFrmPrecosTest, CancelShowsTheStoredPriceWithItsKeyAndAFutureValidityIsKeptApart)
{
    // Both rows agree in period, group, course and level and differ only in the validity date, so
    // the date alone must decide between 720 and 840.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/3', 2, 1, 2, '2026-08-01', 720.00), ('2026/3', 2, 1, 2, '2027-01-01', 840.00)");
    abrePrecos();
    chave("ADU2", "INTERIOR", "01/01/2027");
    EXPECT_EQ(edit("EdtValor")->text(), "840,00");
    chave("ADU2", "INTERIOR", "01/08/2026");
    EXPECT_EQ(edit("EdtValor")->text(), "720,00");
    edit("EdtValor")->setText("999");
    emit edit("EdtValor")->textEdited("999");
    // The level is changed while 999 is still unsaved. Cancelling must therefore bring back the
    // whole key of the price last shown, not just reload the amount for ESP1.
    escolhe("DkcNiveis", "ESP1");
    clica(*form, "BtnCancelar");
    EXPECT_EQ(form->findChild<QComboBox*>("DkcNiveis")->currentText(), "ADU2");
    EXPECT_EQ(form->findChild<QComboBox*>("DkcGrupos")->currentText(), "INTERIOR");
    EXPECT_EQ(edit("EdtVigencia")->text(), "01/08/2026");
    EXPECT_EQ(edit("EdtValor")->text(), "720,00");
}

// A price page opens on its period's first price, in the table's order, with its key in the choices.
TEST_F(TFrmPrecosTest, APricePageOpensOnThePeriodsFirstPrice)
{
    // In period 2026/3 the group 2 row is inserted before the group 1 row, so the ADU2 price
    // expected below shows that the group number decides and not the order of insertion.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int, sFlgMatAntLV) VALUES "
        "('2026/2', 1, 1, 1, '2026-02-01', 400.20, NULL), ('2026/3', 2, 1, 1, '2026-08-01', 600.00, NULL), "
        "('2026/3', 1, 1, 2, '2026-08-01', 500.40, NULL), ('9999/9', 2, 3, 1, '2026-01-05', 300.00, 'S')");
    abrePrecos();
    const auto mostrado = [this] {
        return form->findChild<QComboBox*>("CbxNumPer")->currentText().trimmed() + '|' +
               form->findChild<QComboBox*>("DkcNiveis")->currentText() + '|' +
               form->findChild<QComboBox*>("DkcGrupos")->currentText() + '|' + edit("EdtVigencia")->text() + '|' +
               edit("EdtValor")->text();
    };
    EXPECT_EQ(mostrado(), "3/2026|ADU2|CAPITAL|01/08/2026|500,40");
    EXPECT_EQ(barra(*form), "001111");
    abas()->setCurrentIndex(TFrmPrecos::PrecosLV);
    // The price comes from period 9999/9, while the period box keeps the 3/2026 chosen for the
    // regular page.
    EXPECT_EQ(mostrado(), "3/2026|LV1|INTERIOR|05/01/2026|300,00");
    EXPECT_TRUE(form->findChild<QCheckBox*>("ChbMatAntLV")->isChecked());
}

TEST_F(TFrmPrecosTest, CourseLinePricesCarryTheOpenFeesFlag)
{
    abrePrecos();
    abas()->setCurrentIndex(TFrmPrecos::PrecosLV);
    EXPECT_FALSE(form->findChild<QComboBox*>("CbxNumPer")->isVisible());
    chave("LV1", "CAPITAL", "01/09/2026");
    edit("EdtValor")->setText("2500");
    emit edit("EdtValor")->textEdited("2500");
    // click toggles the box and emits clicked as a user would; setChecked would not emit that
    // signal.
    form->findChild<QCheckBox*>("ChbMatAntLV")->click();
    clica(*form, "BtnGravar");
    // 2500 is raised to 2084 x 1,20 = 2500,80.
    EXPECT_EQ(um("SELECT Num_Per || ' ' || Vlr_Int || ' ' || sFlgMatAntLV FROM TbPrecos"), "9999/9 2500.80 S");
    auto* grade = form->findChild<QTableWidget*>("DbgPrecosLV");
    // The row must exist before its cell is read, since item returns a null pointer for a missing
    // one.
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 4)->text(), "SIM");
}

TEST_F(TFrmPrecosTest, GenerationAndDeletionOfAWholeValidity)
{
    // These prices of an earlier period are the base for the generation. They must survive
    // unchanged, and the count of 2 at the end of the test refers to them.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/2', 1, 1, 1, '2026-02-01', 1000.20), ('2026/2', 1, 2, 1, '2026-02-01', 600.00)");
    abrePrecos();
    abas()->setCurrentIndex(TFrmPrecos::Geracao);
    EXPECT_FALSE(form->findChild<QWidget*>("PanBarra")->isVisible());

    // Checked in order, each stopping the generation.
    prompts.clear();
    clica(*form, "BtnGerar");
    EXPECT_EQ(prompts.texts().last(), "Data de Vigência não preenchida !");
    edit("EdtVigGer")->setText("01/08/2026");
    prompts.clear();
    clica(*form, "BtnGerar");
    EXPECT_EQ(prompts.texts().last(), "Tipo da Geração não escolhido !");

    controle("RbtPercentual")->click();
    edit("EdtPerAju")->setText("10");
    controle("RbtAumento")->click();
    escolhe("CbxPerBase", "2/2026");
    escolhe("CbxVigBase", "01/02/2026");
    escolhe("CbxGrupo", "CAPITAL");
    escolhe("CbxIdioma", "<TODOS>");
    prompts.clear();
    clica(*form, "BtnGerar");
    EXPECT_EQ(prompts.texts().last(), "Operação de geração da tabela de preços finalizada.");
    // 1000,20 plus 10 percent is 1100,22, raised to 917 x 1,20 = 1100,40. 600,00 plus 10 percent
    // is 660,00, already a multiple of 1,20 and left as it is.
    EXPECT_EQ(um("SELECT string_agg(Cod_Cur || ':' || Vlr_Int, ' ' ORDER BY Cod_Cur) FROM TbPrecos "
                 "WHERE Num_Per = '2026/3'"),
              "1:1100.40 2:660.00");

    // A fixed value for English only, in a validity that exists: the warning, then its deletion.
    edit("EdtVigGer")->setText("01/08/2026");
    prompts.clear();
    // Leaving the date field is what triggers the warning, so the signal is sent by hand. It is
    // only a notice: the generation further down still runs.
    emit edit("EdtVigGer")->editingFinished();
    EXPECT_EQ(prompts.texts(), QStringList{"Atenção !Tabela de Precos Já Gerada para esta Vigência !"});
    controle("RbtValorFixo")->click();
    edit("EdtVlrFxo")->setText("500");
    escolhe("CbxGrupo", "<TODOS>");
    escolhe("CbxIdioma", "INGLÊS");
    controle("RbtPorCurso")->click();
    escolhe("CbxCurso", "ADU");
    clica(*form, "BtnGerar");
    // Two groups times the two levels of ADU give four rows at 500,40, raised from 500. The
    // earlier 1:1:1 price of 1100,40 is replaced, while the Spanish course keeps its 660,00
    // because neither the language nor the course matches.
    EXPECT_EQ(um("SELECT string_agg(Cod_Grp || ':' || Cod_Cur || ':' || Num_Niv || ':' || Vlr_Int, ' ' "
                 "ORDER BY Cod_Grp, Cod_Cur, Num_Niv) FROM TbPrecos WHERE Num_Per = '2026/3'"),
              "1:1:1:500.40 1:1:2:500.40 1:2:1:660.00 2:1:1:500.40 2:1:2:500.40");

    edit("EdtVigGer")->setText("01/08/2026");
    emit edit("EdtVigGer")->editingFinished();
    prompts.clear();
    clica(*form, "BtnExcluirTabela");
    EXPECT_EQ(prompts.texts(), QStringList{"Atenção ! Deseja Excluir TODA Tabela com vigência 01/08/2026 ?"});
    EXPECT_EQ(um("SELECT count(*) FROM TbPrecos WHERE Num_Per = '2026/3'"), "0");
    // The deletion is limited to the chosen period and validity, so the two base prices of 2026/2
    // remain.
    EXPECT_EQ(um("SELECT count(*) FROM TbPrecos"), "2");
}

TEST_F(TFrmPrecosTest, GenerationRefusesAnAdjustmentThatGivesNoPrice)
{
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/2', 1, 1, 1, '2026-02-01', 1000.20)");
    abrePrecos();
    abas()->setCurrentIndex(TFrmPrecos::Geracao);
    // Qt's number parsing accepts "nan" and "inf", so a check for successful conversion alone
    // would let them pass. A reduction of 100 percent or more would leave nothing or a negative
    // price. The last row, 99,5 percent, is the one that must go through.
    const struct {
        const char* tipo;
        const char* valor;
        const char* sentido;
        const char* mensagem;
    } casos[] = {
        {"RbtPercentual", "nan", "RbtAumento", "Percentual de Ajuste inválido !"},
        {"RbtPercentual", "inf", "RbtAumento", "Percentual de Ajuste inválido !"},
        {"RbtPercentual", "0", "RbtAumento", "Percentual de Ajuste inválido !"},
        {"RbtPercentual", "-5", "RbtAumento", "Percentual de Ajuste inválido !"},
        {"RbtPercentual", "100", "RbtReducao", "Percentual de Ajuste inválido !"},
        {"RbtPercentual", "150", "RbtReducao", "Percentual de Ajuste inválido !"},
        {"RbtValorFixo", "nan", nullptr, "Valor Fixo inválido !"},
        {"RbtValorFixo", "0", nullptr, "Valor Fixo inválido !"},
        {"RbtValorFixo", "-1", nullptr, "Valor Fixo inválido !"},
        {"RbtPercentual", "99,5", "RbtReducao", "Operação de geração da tabela de preços finalizada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + ' ' + c.valor);
        edit("EdtVigGer")->setText("01/08/2026");
        controle(c.tipo)->click();
        // A null "sentido" marks the rows with a fixed value, which need neither a direction nor a
        // base period and validity.
        if (c.sentido) {
            edit("EdtPerAju")->setText(c.valor);
            controle(c.sentido)->click();
            escolhe("CbxPerBase", "2/2026");
            escolhe("CbxVigBase", "01/02/2026");
        } else {
            edit("EdtVlrFxo")->setText(c.valor);
        }
        escolhe("CbxGrupo", "<TODOS>");
        escolhe("CbxIdioma", "<TODOS>");
        prompts.clear();
        clica(*form, "BtnGerar");
        EXPECT_EQ(prompts.texts().last(), c.mensagem);
    }
    // 1000,20 less 99,5 percent is 5,001, raised to 5 x 1,20 = 6,00. The single value also proves
    // that none of the refused cases stored a price.
    EXPECT_EQ(um("SELECT string_agg(Vlr_Int::text, ' ') FROM TbPrecos WHERE Num_Per = '2026/3'"), "6.00");
}

TEST_F(TFrmPrecosTest, PagesFollowTheGroupsRights)
{
    entraComo(criaUsuario("secretaria", "sc1"));
    abrePrecos();
    // A user without rights to any of the pages gets this message as soon as the rights are
    // applied.
    EXPECT_EQ(prompts.texts(),
              QStringList{"Este usuário não tem acesso a nenhuma função de Mensalidades de Grupos de Filiais."});

    entraComo(criaUsuario("geracao", "ge1", {"TbsGeracao"}));
    prompts.clear();
    abrePrecos();
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_FALSE(abas()->isTabVisible(TFrmPrecos::PrecosRegulares));
    EXPECT_FALSE(abas()->isTabVisible(TFrmPrecos::PrecosLV));
    EXPECT_TRUE(abas()->isTabVisible(TFrmPrecos::Geracao));
    // With the two price pages hidden, the form has to move to the one page that is left.
    EXPECT_EQ(abas()->currentIndex(), TFrmPrecos::Geracao);
}


// Reuses the courses, levels and groups of the price tests; the report and its selection dialog
// are called directly, without opening the price form.
class TFrmImPrecosTest : public TFrmPrecosTest {};

TEST_F(TFrmImPrecosTest, PairsOnlyForPlansAboveOneThatApplyToTheCourseType)
{
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 3, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/3', 1, 1, 1, '2026-08-01', 1200.00), ('2026/3', 1, 2, 1, '2026-08-01', 600.00)");
    // Plan 1 covers types R, V and E but never gives a pair, being a single payment. Plan 3 covers
    // only R and plan 5 only V, so each of the two courses can have just one pair once course 2 is
    // changed to V below.
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 1, 0, 'RVE'), "
        "('2026/3', 3, 5, 'R'), ('2026/3', 5, 0, 'V')");
    sql("UPDATE TbCursos SET Tip_Cur = 'V' WHERE Cod_Cur = 2");
    const QList<TFrmImPrecos::Linha> linhas = TFrmImPrecos::Linhas("2026/3", 99, QDate(2026, 8, 1));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).sglNiv, "ADU1");
    EXPECT_EQ(linhas.at(0).vlrInt, "1.200,00");
    // 1200,00 plus the plan's 5 percent is 1260,00, divided by 3 gives 420,00. Plan 5 has no
    // surcharge, so 600,00 divided by 5 gives 120,00.
    EXPECT_EQ(linhas.at(0).pares, QStringList{"3 x 420,00"});
    EXPECT_EQ(linhas.at(1).pares, QStringList{"5 x 120,00"});

    const report::PageModel pm = TFrmImPrecos::Gera("2026/3", 99, QDate(2026, 8, 1), false);
    ASSERT_FALSE(pm.isEmpty());
    const QStringList textos = pm.pages.at(0).texts();
    EXPECT_TRUE(textos.contains("Grupo : CAPITAL"));
    EXPECT_TRUE(textos.contains("3 x 420,00"));
    // Group 2 has no price at this point, so its report has no pages. The row for that group is
    // inserted only further down, and moving it up would break this check.
    EXPECT_TRUE(TFrmImPrecos::Gera("2026/3", 2, QDate(2026, 8, 1), false).isEmpty());
    // The course line's column of its own ("*Ap.Mens.Ab.") stands clear of the plans' heading.
    for (const bool cursoLinha : {false, true})
        EXPECT_EQ(testsupport::textosIlegiveis(TFrmImPrecos::Gera("2026/3", 99, QDate(2026, 8, 1), cursoLinha)), QStringList())
            << cursoLinha;

    // The selection offers the validity dates of the chosen group, or of every group, latest first.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/3', 2, 1, 1, '2026-10-01', 1200.00)");
    // The dialog starts on the group passed in, so it offers only the August date of group 1 and
    // not the October date just added for group 2.
    TFrmPIPrecos selecao("2026/3", 1, "CAPITAL", false);
    auto* vigencias = selecao.findChild<QComboBox*>("CbxVigencia");
    EXPECT_EQ(vigencias->count(), 1);
    EXPECT_EQ(selecao.Grupo(), 1);
    selecao.findChild<QRadioButton*>("RbtTodos")->click();
    // 99 is the number that stands for all groups, the same value passed to Linhas and Gera above.
    EXPECT_EQ(selecao.Grupo(), 99);
    EXPECT_EQ(vigencias->currentText(), "01/10/2026");
    EXPECT_EQ(vigencias->count(), 2);
}

}  // namespace
