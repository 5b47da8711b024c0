/*
 * Drives the price screens for books and for other products through their widgets, then checks the
 * rows left in TbProdutos, the messages shown and the pages of the reports. Text is put into the
 * form's fields, a click on BtnGravar stores it, and the table is read back as one string, so an
 * extra or a lost product shows up as well as a wrong price. Dialogs opened by a button are
 * answered by a handler that must be given to prompts.onDialog before the click. Messages add up
 * in prompts, so a test clears them before the step whose messages it compares whole.
 */
#include "core/kit/TFrmConProd.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmImPrcLiv.h"
#include "registers/money/TFrmPIPrcLiv.h"
#include "registers/money/TFrmProdLiv.h"
#include "registers/money/TFrmReajLivro.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintDialog>
#include <QTableView>

class TFrmProdLivTest : public RegisterScreenTest<TFrmProdLiv> {
protected:
    // Gives the tests one course with one level, ADU1, and a parameter row whose Des_Cjt of 10 is
    // the set discount that the report test works out its price from. The level has to exist
    // before a form is opened, because digitaLivro picks it by its text in the form's combo.
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Acr_VndPrz, Des_Cjt) VALUES ('CTR', '2026/3', 6, 10)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L', 'A', 'ADU1', 'S')");
    }
    // Enters one book of level ADU1 as part of the set and saves it. The same code serves as
    // product code and as EdtSglTip, and the price is typed with a decimal comma.
    void digitaLivro(const QString& codigo, const QString& preco)
    {
        clica(*form, "BtnLimpar");
        edit("EdtCodPrd")->setText(codigo);
        auto* nivel = form->findChild<QComboBox*>("DkcNivel");
        nivel->setCurrentIndex(nivel->findText("ADU1"));
        edit("EdtSglTip")->setText(codigo);
        edit("EdtDscNF")->setText("LIVRO " + codigo);
        edit("EdtPrcVis")->setText(preco);
        form->findChild<QCheckBox*>("ChbFlgCjt")->setChecked(true);
        // QLineEdit::setText does not emit textEdited, so the button is enabled by hand and the
        // click does not hang on the form having noticed an edit.
        form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
        clica(*form, "BtnGravar");
    }
    // Returns the table as "code type price" entries in code order, for example "CW1 L 89.90". In
    // SQL, joining with a null gives null and string_agg leaves nulls out, so a product without a
    // type or a price would be missing from the string.
    QString produtos()
    {
        return um("SELECT string_agg(Cod_Prd || ' ' || Flg_TipPrd || ' ' || Prc_Vis, ', ' ORDER BY Cod_Prd) FROM TbProdutos");
    }
};

TEST_F(TFrmProdLivTest, BooksSavedFormTheirLevelsSetAndTheReportShowsItsPrice)
{
    // X1 has no course or level, so its price of 1.00 must stay out of the set that the two typed
    // books form.
    sql("INSERT INTO TbProdutos (Cod_Prd, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES ('X1', 'PRIMEIRO', 1, 'L', 'A')");
    abre();
    digitaLivro("CW1", "89,90");
    digitaLivro("TB1", "64,5");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // The row 1-1C of type C was not typed: saving the books of course 1, level 1 made it. Its
    // price is their sum, 89.90 + 64.50 = 154.40.
    EXPECT_EQ(produtos(), "1-1C C 154.40, CW1 L 89.90, TB1 L 64.50, X1 L 1.00");
    // The typed "64,5" comes back with two decimals after the save.
    EXPECT_EQ(edit("EdtPrcVis")->text(), "64,50");

    // A publisher bundle costs nothing and leaves the set.
    edit("EdtCodPrd")->setFocus();
    form->findChild<QRadioButton*>("RdbConjunto")->click();
    EXPECT_EQ(edit("EdtPrcVis")->text(), "0,00");
    EXPECT_FALSE(form->findChild<QCheckBox*>("ChbFlgCjt")->isChecked());
    clica(*form, "BtnGravar");
    // With TB1 turned into type E only CW1 is left in the set, and the row 1-1C is gone from the
    // table.
    EXPECT_EQ(produtos(), "CW1 L 89.90, TB1 E 0.00, X1 L 1.00");

    // The set's code is not a book's to overwrite.
    digitaLivro("TB2", "10");
    // Saving TB2 at 10 has just brought the set back at 89.90 + 10.00 = 99.90, so the code 1-1C is
    // taken again. Without that book there would be no set row for this entry to collide with.
    digitaLivro("1-1C", "5");
    EXPECT_EQ(prompts.texts().last(), QString("O código 1-1C já é de outro tipo de produto."));

    const report::PageModel m = TFrmImPrcLiv::Livros({}, "T", true);
    ASSERT_EQ(m.pages.size(), 1);
    const QStringList linhas = m.pages[0].texts(report::BandKind::Detail);
    // CW1's own price, one cent below the discounted set price checked next, so neither text can
    // stand in for the other.
    EXPECT_TRUE(linhas.contains("89,90"));
    EXPECT_TRUE(linhas.contains("89,91")) << linhas.join('|').toStdString();  // set of 99.90 less 10 %
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::Title).contains(QString("Desconto Conjunto: 10,00%")));
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
}

TEST_F(TFrmProdLivTest, AReadjustmentRefusedChangesNoPriceAndAnAcceptedOneEveryBook)
{
    // Both books have Flg_Cjt 'N', so no set row joins them in the strings compared below.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('A', 1, 1, 'A', 10, 'L', 'N', 'A'), ('B', 1, 1, 'B', 20, 'L', 'N', 'A')");
    TFrmReajLivro dialogo;
    // Zero, a text that is no number and a reduction of 100 %, which would bring the prices down
    // to nothing, are refused with the same message. The messages are cleared in each round so
    // that one refusal cannot pass for the next.
    for (const QString texto : {"0", "abc", "100"}) {
        prompts.clear();
        dialogo.findChild<QLineEdit*>("EdtPerReaj")->setText(texto);
        dialogo.findChild<QRadioButton*>("RdbReducao")->setChecked(true);
        EXPECT_FALSE(dialogo.Reajusta());
        EXPECT_EQ(prompts.texts(), QStringList{"Percentual de Reajuste Inválido !"}) << texto.toStdString();
    }
    EXPECT_EQ(produtos(), "A L 10.00, B L 20.00");
    dialogo.findChild<QLineEdit*>("EdtPerReaj")->setText("5,5");
    dialogo.findChild<QRadioButton*>("RdbAumento")->setChecked(true);
    // Drops the message of the last refusal; otherwise it would stand before the success message.
    prompts.clear();
    EXPECT_TRUE(dialogo.Reajusta());
    EXPECT_EQ(prompts.texts(), QStringList{"Operação efetuada com sucesso."});
    // An increase of 5,5 % multiplies by 1.055: 10.00 becomes 10.55 and 20.00 becomes 21.10.
    EXPECT_EQ(produtos(), "A L 10.55, B L 21.10");
}

TEST_F(TFrmProdLivTest, OtherProductsHaveTheirOwnScreenAndReport)
{
    TFrmPrdOut outros;
    // The form lives on the stack, so Qt must not delete it when it closes; the same goes for the
    // second one further down.
    outros.setAttribute(Qt::WA_DeleteOnClose, false);
    outros.show();
    EXPECT_EQ(outros.windowTitle(), "CADASTRO DE PREÇOS DE OUTROS PRODUTOS");
    // A child of a hidden window also counts as not visible, so this check means something only
    // after show().
    EXPECT_FALSE(outros.findChild<QWidget*>("DkcNivel")->isVisible());
    outros.findChild<QLineEdit*>("EdtCodPrd")->setText("MOCHILA");
    outros.findChild<QLineEdit*>("EdtDscNF")->setText("MOCHILA DA ESCOLA");
    outros.findChild<QLineEdit*>("EdtPrcVis")->setText("45");
    outros.findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(outros, "BtnGravar");
    EXPECT_EQ(produtos(), "MOCHILA O 45.00");
    const report::PageModel m = TFrmImPrcLiv::OutrosProdutos("A");
    ASSERT_EQ(m.pages.size(), 1);
    // The test chose no situation, so "Ativo" is what the form gave the new product. That is also
    // why the report for "I" is empty.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail), (QStringList{"MOCHILA", "MOCHILA DA ESCOLA", "45,00", "Ativo"}));
    EXPECT_TRUE(TFrmImPrcLiv::OutrosProdutos("I").isEmpty());
    EXPECT_TRUE(ScreenRegistry::instance().find("MitPrcLiv"));
    EXPECT_TRUE(ScreenRegistry::instance().find("MitPrcOutPrd"));
}

TEST_F(TFrmProdLivTest, ThePrintChoiceNeedsASituationAndPrintsTheLevelAndSituationChosen)
{
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
        "(1, 2, 2, 'L', 'A', 'ADU2', 'S')");
    // The rows differ in situation, level and type, so each expected list below shows which choice
    // let a book in or kept it out.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('A1', 1, 1, 'ATIVO UM', 10, 'L', 'N', 'A'), ('I1', 1, 1, 'INATIVO UM', 20, 'L', 'N', 'I'), "
        "('A2', 1, 2, 'ATIVO DOIS', 30, 'L', 'N', 'A'), ('E1', 1, 1, 'PACOTE', 0, 'E', 'N', 'A')");
    // Joins the descriptions of a report in printing order. It knows them by their space, so codes
    // and prices drop out, and a product added here needs a description of two words to be seen.
    auto descricoes = [](const report::PageModel& m) {
        QStringList out;
        for (const auto& pagina : m.pages)
            for (const QString& t : pagina.texts(report::BandKind::Detail))
                if (t.contains(' '))
                    out << t;
        return out.join(',');
    };
    TFrmPIPrcLiv selecao("ADU1");
    EXPECT_TRUE(selecao.findChild<QRadioButton*>("RbtNivel")->isChecked());
    EXPECT_TRUE(selecao.findChild<QRadioButton*>("RbtNao")->isChecked());
    // Opened with a level, the dialog starts on that level and with both situations, so I1 is
    // printed and A2 of level 2 is not.
    EXPECT_EQ(descricoes(selecao.Relatorio()), "ATIVO UM,INATIVO UM");

    // Neither situation: refused and the dialog stays.
    selecao.findChild<QCheckBox*>("ChbAtivos")->setChecked(false);
    selecao.findChild<QCheckBox*>("ChbInativos")->setChecked(false);
    // The dialog has to be on the screen before the click, or the later isVisible() could not tell
    // that the refusal kept it open.
    selecao.show();
    clica(selecao, "BtnOk");
    EXPECT_EQ(prompts.texts(), QStringList{"Pelo menos uma das opções \"Livros Ativos / Inativos\" deve ser escolhida !"});
    EXPECT_TRUE(selecao.isVisible());
    EXPECT_NE(selecao.result(), QDialog::Accepted);

    selecao.findChild<QCheckBox*>("ChbAtivos")->setChecked(true);
    selecao.findChild<QRadioButton*>("RbtTodos")->setChecked(true);
    selecao.findChild<QRadioButton*>("RbtSim")->setChecked(true);
    const report::PageModel m = selecao.Relatorio();
    // Every level but only active books: A2 comes in and I1 goes out.
    EXPECT_EQ(descricoes(m), "ATIVO UM,ATIVO DOIS");
    // Stops the test here if there is no page, since the next line reads the first one.
    ASSERT_FALSE(m.pages.isEmpty());
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::Title).contains("Variáveis de Cálculo"));

    // Without a level on the screen only every level can be chosen.
    TFrmPIPrcLiv semNivel({});
    EXPECT_FALSE(semNivel.findChild<QRadioButton*>("RbtNivel")->isEnabled());
    EXPECT_EQ(semNivel.SglNiv(), QString());

    // The screen hands its level to the choice and previews the book report.
    abre();
    QStringList dialogos;
    // The handler's return value is taken as the dialog's answer. The choice must be accepted for
    // the preview to follow, and the preview is then rejected so that the click can return. The
    // names are kept in order, which proves that the choice comes first.
    prompts.onDialog([&](QDialog& d) {
        if (auto* pi = qobject_cast<TFrmPIPrcLiv*>(&d)) {
            dialogos << pi->findChild<QLineEdit*>("EdtNivel")->text();
            return int(QDialog::Accepted);
        }
        dialogos << (qobject_cast<QPrintPreviewDialog*>(&d) ? "preview" : "other");
        return int(QDialog::Rejected);
    });
    clica(*form, "BtnImprimir");
    EXPECT_EQ(dialogos, (QStringList{"ADU1", "preview"}));

    // Other products: their own choice and message.
    TFrmPrdOut outros;
    outros.setAttribute(Qt::WA_DeleteOnClose, false);
    outros.show();
    prompts.clear();
    dialogos.clear();
    // The choice is accepted, yet no preview is recorded: none of the stored products is of type
    // O, so the message takes its place.
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.metaObject()->className();
        return int(qobject_cast<TFrmPIPrcOut*>(&d) ? QDialog::Accepted : QDialog::Rejected);
    });
    clica(outros, "BtnImprimir");
    EXPECT_EQ(dialogos, QStringList{"TFrmPIPrcOut"});
    EXPECT_EQ(prompts.texts(), QStringList{"Não há Outros Produtos para Imprimir !"});
}

TEST_F(TFrmProdLivTest, TheProductSearchShowsTheChosenProduct)
{
    // MOCHILA, of type O, is there to be left out: the search opened from the book screen must
    // list only the two books.
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('A1', 1, 1, 'PRIMEIRO', 10, 'L', 'N', 'A'), ('B2', 1, 1, 'SEGUNDO', 20, 'L', 'N', 'A'), "
        "('MOCHILA', NULL, NULL, 'MOCHILA', 45, 'O', NULL, 'A')");
    abre();
    EXPECT_EQ(edit("EdtCodPrd")->text(), "A1");
    QString chamador;
    QStringList listados;
    // Works the search in place of the user: reads the codes from column 1, picks row 1, the
    // second one counting from zero, and returns the result that BtnOK left in the dialog. Another
    // kind of dialog is rejected, which leaves chamador empty and fails the check after it.
    prompts.onDialog([&](QDialog& d) {
        auto* pesquisa = qobject_cast<TFrmConProd*>(&d);
        if (!pesquisa)
            return int(QDialog::Rejected);
        chamador = pesquisa->FormChamador;
        pesquisa->show();
        auto* grade = pesquisa->findChild<QTableView*>("wwDbgConProd");
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            listados << grade->model()->index(r, 1).data().toString();
        grade->selectRow(1);
        clica(*pesquisa, "BtnOK");
        return pesquisa->result();
    });
    clica(*form, "BtnPesquisar");
    EXPECT_EQ(chamador, "FrmProdLiv");
    EXPECT_EQ(listados, (QStringList{"A1", "B2"}));
    EXPECT_EQ(edit("EdtCodPrd")->text(), "B2");
    EXPECT_EQ(edit("EdtDscNF")->text(), "SEGUNDO");
    EXPECT_TRUE(form->findChild<QWidget*>("BtnExcluir")->isEnabled());
    // Typing a change leaves no search until it is saved or cancelled.
    edit("EdtDscNF")->setText("X");
    // setText alone emits textChanged but not textEdited, so the signal of a user's typing is sent
    // by hand.
    emit edit("EdtDscNF")->textEdited("X");
    EXPECT_FALSE(form->findChild<QWidget*>("BtnPesquisar")->isEnabled());
}
