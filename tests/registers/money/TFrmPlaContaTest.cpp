/*
 * Drives the chart-of-accounts screen, its two searches and its two reports, and checks both what
 * the screen shows and what PostgreSQL has stored. The fixture gives branch CTR the accounting
 * code 7, so the adopted account numbers start with "7.". A test either opens the screen on an
 * empty chart, to meet the offer of the standard plan, or adopts the plan by SQL first and then
 * works on the page of cash operations. Messages pile up in prompts, so tests clear that list
 * where a later step is checked on its own.
 */
#include "core/session/ScreenRegistry.h"
#include "registers/money/TFrmConPlaConta.h"
#include "registers/money/TFrmImPlaConta.h"
#include "registers/money/TFrmPlaConta.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QDialog>

class TFrmPlaContaTest : public RegisterScreenTest<TFrmPlaConta> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        // Cod_Cnt becomes the first part of the adopted account numbers: 7 gives 7.1.1.01. With it
        // NULL the adoption is refused, as the second test shows.
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF, Cod_Cnt) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ', '7')");
    }
    void abreComPlano()
    {
        // Filling the chart before the form opens keeps the offer of the standard plan from
        // appearing, so the tests that start here have no such message in prompts. Page 1 holds
        // the cash operations, page 0 the accounts.
        sql("SELECT SpAdotaPlanoPadrao('CTR')");
        abre();
        form->findChild<QTabWidget*>("PgcPlaConta")->setCurrentIndex(1);
    }
    void digitaOperacao(int codigo)
    {
        // The code field must hold the focus first and lose it afterwards: setText alone is not
        // the end of an edit for Qt, and the operation is looked up when the user leaves the
        // field.
        edit("EdtCodOpe")->setFocus();
        edit("EdtCodOpe")->setText(QString::number(codigo));
        edit("EdtDscOpe")->setFocus();
    }
    QString operacao(int codigo)
    {
        return um(QStringLiteral("SELECT concat_ws('|', Tip_Ope, Num_CntDeb, Num_CntCre, Flg_Per, Dsc_His) FROM TbOpeCaixa "
                                 "WHERE Cod_Ope = %1").arg(codigo));
    }
};

TEST_F(TFrmPlaContaTest, AnEmptyChartOffersTheStandardOneAdoptedWithTheBranchsCode)
{
    abre();
    // The offer comes up while the form opens and is accepted without an answer being queued here.
    // This is an ASSERT because at(1) below needs the second message to exist.
    ASSERT_GE(prompts.shown().size(), 2);
    EXPECT_TRUE(prompts.shown().first().text.contains("Gostaria de adotar o PLANO DE CONTAS PADRÃO"));
    EXPECT_EQ(prompts.texts().at(1), QString("O cadastramento do plano de contas padrão e as configurações do cadastro de "
                                             "operações de caixa foram realizadas com sucesso."));
    EXPECT_EQ(um("SELECT count(*) || ' ' || min(Num_Cnt) || ' ' || bool_and(Num_Cnt LIKE '7.%') FROM TbPlaConta WHERE Sgl_Uni = 'CTR'"),
              "13 7.1.1.01 true");
    EXPECT_EQ(edit("EdtNumCnt")->text(), "7.1.1.01");
    EXPECT_EQ(operacao(1), "RM|7.3.1.01");
    EXPECT_EQ(operacao(6), "DM|7.4.1.01");
    // The two ends of the range: operation 20 carries the same account as debit and as credit,
    // while 19 is left without accounts by the adoption.
    EXPECT_EQ(operacao(20), "TS|7.1.1.04|7.1.1.04");
    EXPECT_EQ(operacao(19), "TE");

    // Opened again, a filled chart offers nothing.
    form.reset();
    // The messages of the first opening are still in the list and would make the isEmpty check
    // below fail.
    prompts.clear();
    abre();
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(TFrmPlaContaTest, AdoptionNeedsTheBranchsAccountingCodeAndNoAccountsYet)
{
    sql("UPDATE TbUnidades SET Cod_Cnt = NULL");
    abre();
    EXPECT_EQ(prompts.texts().at(1), QString("Informe o código contábil da filial no cadastro de filiais."));
    EXPECT_EQ(um("SELECT count(*) FROM TbPlaConta"), "0");
    // A refused adoption leaves nothing half done: no accounts are created, and the cash
    // operations do not get account numbers either.
    EXPECT_EQ(um("SELECT count(*) FROM TbOpeCaixa WHERE Num_CntDeb IS NOT NULL OR Num_CntCre IS NOT NULL"), "0");

    form.reset();
    prompts.clear();
    // The answer has to be queued before abre, since the question is asked during the opening.
    // Index 0 is again the offer; index 1 is what follows the refusal.
    prompts.answer(ui::Answer::No);
    abre();
    EXPECT_TRUE(prompts.texts().at(1).startsWith("Cadastre seu plano de contas"));
}

TEST_F(TFrmPlaContaTest, TheEditingMatrixOfEveryOperationType)
{
    abreComPlano();
    // type: CFO, credit, debit, history, period, language
    const QList<QPair<int, QString>> matriz = {
        {1, "RM 110111"},  {2, "RL 111100"},  {3, "RP 110100"},  {4, "RT 110100"},  {5, "RU 010100"},
        {6, "DM 101100"},  {7, "DT 101100"},  {8, "DP 101100"},  {9, "DL 101100"},  {10, "DC 001100"},
        {11, "DD 001100"}, {12, "DE 100000"}, {13, "PD 001100"}, {14, "CD 010100"}, {15, "CI 001100"},
        {16, "CM 011100"}, {17, "TB 011100"}, {18, "TC 001100"}, {19, "TE 100000"}, {20, "TS 011100"},
        {21, "RF 110101"}, {22, "DF 101100"},
    };
    // Each expected string is the type, a space and six digits in the order of the widget names
    // below, 1 for enabled. For operation 1, "RM 110111" means that only the debit account is
    // locked; for 19, "TE 100000" leaves only the CFO open. A new widget must be added at the same
    // position in the names and in all 22 strings.
    for (const auto& [codigo, esperado] : matriz) {
        digitaOperacao(codigo);
        QString obtido = edit("EdtTipOpe")->text() + ' ';
        for (const char* nome : {"DkcCFO", "DkcContaCre", "DkcContaDeb", "EdtDscHis", "CbxPeriodo", "DkcIdioma"})
            obtido += form->findChild<QWidget*>(nome)->isEnabled() ? '1' : '0';
        EXPECT_EQ(obtido, esperado) << codigo;
        // The description is compared with the screen's own table of type texts, looked up by the
        // first two characters of the expected string.
        EXPECT_EQ(edit("EdtDscTipOpe")->text(), TFrmPlaConta::TextoDoTipo(esperado.left(2)));
    }
}

TEST_F(TFrmPlaContaTest, NewPaymentsTakeCodesFrom100AndOnlyTheyAreDeleted)
{
    // Code 99 lies just below the first code given to new operations, so it tests the upper edge
    // of the protected range; code 100 is deleted further down.
    sql("INSERT INTO TbOpeCaixa (Cod_Ope, Dsc_Ope, Tip_Ope, Flg_Mtz) VALUES (99, 'ANTIGA', 'PD', 'S')");
    abreComPlano();
    digitaOperacao(99);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), QString("Somente é possível excluir as operações de caixa que não são pré-cadastradas, "
                                              "ou seja, as que têm código superior a 100."));
    EXPECT_EQ(um("SELECT count(*) FROM TbOpeCaixa WHERE Cod_Ope = 99"), "1");

    // Whatever code is typed, a new operation is a miscellaneous payment with the next code.
    digitaOperacao(555);
    // The typed 555 is not kept. An unknown code starts a new operation, which gets the next free
    // number, the type PD and a ready-made history text.
    EXPECT_EQ(edit("EdtCodOpe")->text(), "100");
    EXPECT_EQ(edit("EdtTipOpe")->text(), "PD");
    EXPECT_EQ(edit("EdtDscHis")->text(), "PG VR <EMP> NF NO. <NF>");
    edit("EdtDscOpe")->setText("ALUGUEL");
    prompts.clear();
    // A disabled Qt button ignores clicks, and setText does not emit textEdited as typing would,
    // so the button is enabled by hand before saving.
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Informe a conta contábil para onde deverá ser feito o lançamento no caixa."});
    auto* debito = form->findChild<QComboBox*>("DkcContaDeb");
    // The account is found by the number kept as item data, not by the visible text. The refused
    // save above left the button enabled, so the next click needs no preparation.
    debito->setCurrentIndex(debito->findData("7.4.1.04"));
    clica(*form, "BtnGravar");
    EXPECT_EQ(operacao(100), "PD|7.4.1.04|PG VR <EMP> NF NO. <NF>");

    digitaOperacao(100);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(um("SELECT count(*) FROM TbOpeCaixa WHERE Cod_Ope = 100"), "0");
    // The counter never hands a code back.
    digitaOperacao(1);
    // Code 100 is free again after the deletion, yet clearing the screen offers 101: the number
    // comes from a counter and not from the highest code in the table.
    clica(*form, "BtnLimpar");
    EXPECT_EQ(edit("EdtCodOpe")->text(), "101");
}

TEST_F(TFrmPlaContaTest, TheCourseLineReceiptIsSavedWithTerm9AndATermOrNoneForRegularFees)
{
    abreComPlano();
    digitaOperacao(21);
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    // The operation is saved untouched, without a term being chosen, and still gets term 9 in
    // Flg_Per.
    EXPECT_EQ(operacao(21), "RF|7.3.1.01|9");

    digitaOperacao(1);
    auto* periodo = form->findChild<QComboBox*>("CbxPeriodo");
    periodo->setCurrentIndex(3);
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    EXPECT_EQ(operacao(1), "RM|7.3.1.01|3");
    // Index 0 stands for no term and is stored as NULL, so the term vanishes from the concatenated
    // result; index 3 above was stored as 3.
    periodo->setCurrentIndex(0);
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    EXPECT_EQ(operacao(1), "RM|7.3.1.01");

    // An operation typed with standard numbers (matrix flag "N") needs one of them.
    sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'N', Num_CntCre = NULL WHERE Cod_Ope = 3");
    prompts.clear();
    // The row was changed behind the screen's back, so a new form is opened to work from the
    // changed data.
    form.reset();
    abre();
    form->findChild<QTabWidget*>("PgcPlaConta")->setCurrentIndex(1);
    digitaOperacao(3);
    // isVisibleTo asks whether the field would show inside the form. It needs page 1 to be
    // current, because a tab widget hides its other pages.
    EXPECT_TRUE(edit("EdtContaCre")->isVisibleTo(form.get()));
    form->findChild<QWidget*>("BtnGravar")->setEnabled(true);
    clica(*form, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Informe a conta contábil para onde deverá ser feito o lançamento no caixa."});
    // The number is typed and stored without the branch's prefix: 3.1.02, not 7.3.1.02.
    edit("EdtContaCre")->setText("3.1.02");
    clica(*form, "BtnGravar");
    EXPECT_EQ(operacao(3), "RP|3.1.02");
}

TEST_F(TFrmPlaContaTest, BothReportsAndAnAccountInUse)
{
    abreComPlano();
    form->findChild<QTabWidget*>("PgcPlaConta")->setCurrentIndex(0);
    // Operations 1 and 21 book to this account after the adoption, which is why its deletion must
    // be refused.
    edit("EdtNumCnt")->setText("7.3.1.01");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts().last(), QString("Conta 7.3.1.01 associada a operações de caixa; não pode ser excluída."));

    report::PageModel m = TFrmImPlaConta::PlanoDeContas();
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains(QString("PLANO DE CONTAS")));
    // A report row yields its texts in column order, so the first three are the number, name and
    // description of the first account.
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail).mid(0, 3),
              (QStringList{"7.1.1.01", "CAIXA", "Dinheiro em poder da escola."}));
    m = TFrmImPlaConta::OperacoesDoCaixa();
    ASSERT_FALSE(m.pages.isEmpty());
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains(QString("OPERAÇÕES DO CAIXA")));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::Detail).contains(QString("7.3.1.01")));
    EXPECT_TRUE(ScreenRegistry::instance().find("MitPlaCnt"));

    // Names, descriptions and histories as long as their columns hold print whole in both reports.
    sql("UPDATE TbPlaConta SET Nom_Cnt = rpad('RECEITAS DE MENSALIDADES DOS CURSOS REGULARES', 60, ' X'), "
        "Dsc_Cnt = repeat('Valores recebidos. ', 12) WHERE Num_Cnt = '7.3.1.01'");
    // rpad fills the texts to 50 characters with short pieces and spaces, which leaves places to
    // break the line. The account description above reaches 12 x 19 = 228 characters.
    sql("UPDATE TbOpeCaixa SET Dsc_Ope = rpad('RECEBIMENTO DE MENSALIDADE', 50, ' X'), "
        "Dsc_His = rpad('RECEBIDO <NF> <REC> DE MENSALIDADE', 50, ' Y') WHERE Num_CntDeb = '7.3.1.01'");
    EXPECT_EQ(testsupport::textosIlegiveis(TFrmImPlaConta::PlanoDeContas()), QStringList());
    EXPECT_EQ(testsupport::textosIlegiveis(TFrmImPlaConta::OperacoesDoCaixa()), QStringList());
}

TEST_F(TFrmPlaContaTest, SearchesBindWhatIsTypedAndFindByPrefixOrExactKey)
{
    sql("SELECT SpAdotaPlanoPadrao('CTR')");
    // The CTR row brings the 13 adopted accounts to 14. The row of branch OUT repeats an existing
    // number and name, so a search that ignored the branch would count one too many.
    sql("INSERT INTO TbPlaConta VALUES ('CTR', '9.9', 'CONTA D''ÁGUA 100%', NULL), ('OUT', '7.1.1.01', 'CAIXA', NULL)");
    TFrmConPlaConta contas;
    struct Case {
        QString numero, nome;
        int linhas;
    };
    for (const Case& c : QList<Case>{{"", "caixa", 1},
                                     {"", "CONTA D'", 1},
                                     {"", "%", 0},
                                     {"", "CONTA D'ÁGUA 100%", 1},
                                     {"", "", 14},
                                     {"7.1.1.01", "RECEITA", 1},
                                     {"7.1.1", "", 0}}) {
        contas.findChild<QLineEdit*>("EdtChave")->setText(c.numero);
        contas.findChild<QLineEdit*>("EdtNome")->setText(c.nome);
        contas.BtnProcurarClick();
        EXPECT_EQ(contas.findChild<QTableView*>("DbgConsulta")->model()->rowCount(), c.linhas)
            << c.numero.toStdString() << " / " << c.nome.toStdString();
    }
    TFrmConOpeCaixa operacoes;
    // "1 OR 1=1" must stay a value that matches no code; were it pasted into the SQL text, it
    // would bring back all rows. "_" is likewise no wildcard here.
    for (const Case& c : QList<Case>{{"1", "", 1}, {"1 OR 1=1", "", 0}, {"", "recebimento de m", 2}, {"", "_", 0}}) {
        operacoes.findChild<QLineEdit*>("EdtChave")->setText(c.numero);
        operacoes.findChild<QLineEdit*>("EdtNome")->setText(c.nome);
        operacoes.BtnProcurarClick();
        EXPECT_EQ(operacoes.findChild<QTableView*>("DbgConsulta")->model()->rowCount(), c.linhas)
            << c.numero.toStdString() << " / " << c.nome.toStdString();
    }
    EXPECT_EQ(operacoes.findChild<QTableView*>("DbgConsulta")->model()->rowCount(), 0);
    // The name field still holds "_" from the last case, so the row found also shows that the code
    // takes precedence over the name.
    operacoes.findChild<QLineEdit*>("EdtChave")->setText("21");
    operacoes.BtnProcurarClick();
    EXPECT_EQ(operacoes.findChild<QTableView*>("DbgConsulta")->model()->index(0, 2).data().toString(),
              QString("RECEBIMENTO DE MENSALIDADES - CURSO LV"));

    // The screen shows the row chosen in its search.
    abre();
    form->findChild<QTabWidget*>("PgcPlaConta")->setCurrentIndex(1);
    // The handler must be registered before the click, because the search opens as a dialog and
    // the click returns only after it has closed.
    prompts.onDialog([](QDialog& d) {
        // static_cast makes no check at run time, so this holds only while the button on this page
        // opens a TFrmConCaixa.
        auto& pesquisa = static_cast<TFrmConCaixa&>(d);
        pesquisa.findChild<QLineEdit*>("EdtChave")->setText("21");
        pesquisa.BtnProcurarClick();
        pesquisa.findChild<QPushButton*>("BtnSelecionar")->click();
        return QDialog::Accepted;
    });
    clica(*form, "BtnPesquisar");
    EXPECT_EQ(edit("EdtCodOpe")->text(), "21");
    EXPECT_EQ(edit("EdtTipOpe")->text(), "RF");
}
