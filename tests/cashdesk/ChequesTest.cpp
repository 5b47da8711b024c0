/*
 * Works the cheque query form and the deletion dialog as a user would, setting fields and clicking
 * buttons, then compares the grid, the recorded prompts and the table. Both windows read the
 * cheques that SetUp inserts, and grid columns are addressed by position, so moving a column
 * breaks these tests. The grid loads its rows in pages, which the tests on long lists must fetch
 * to the end before comparing. The last test leaves the windows aside and checks how the database
 * keeps each cheque's CCF in step with its bulletin.
 */
#include "cashdesk/CabecalhoAgrupado.h"
#include "cashdesk/TFrmConsCheques.h"
#include "cashdesk/TFrmDelCheques.h"
#include "core/kit/CampoData.h"
#include "core/session/ScreenRegistry.h"
#include "tests/cashdesk/CaixaFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

class ChequesTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (1, 'ALUNO UM', 'M', 'CTR', 'S')");
        ccf(900, "current_date", "A");
        bcx(900, 900, "F", "N", "0", "1");
        // CCF 900 is moved to yesterday before 901 is created for today, so the two do not share a
        // date.
        sql("UPDATE TbCCF SET Dat_CCF = current_date - 1, Flg_Sta = 'F' WHERE Num_CCF = 900");  // yesterday's, closed
        ccf(901, "current_date", "A");
        bcx(901, 901, "A", "N");
        // The rows are picked for their edge cases: a quote and a percent sign in one number, an
        // underscore in another, a stored name that differs from the student's, a student code of
        // 0 beside NULL ones, and a cheque of branch OUT that must stay out of the lists.
        sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, "
            "Dat_Dep, Cod_Alu, Nom_Alu) VALUES "
            "('CTR', 900, '001', '0001', '11', '12''3%', 10, 'A', 'N', NULL, 1, 'QUALQUER'), "
            "('CTR', 900, '001', '0001', '11', '1234', 20, 'D', 'N', NULL, NULL, 'PAGADOR'), "
            "('CTR', 901, '237', '0002', '22', '555', 30, 'A', 'P', '2026-03-10', NULL, 'PRE'), "
            "('CTR', 901, '341', '0003', '33', '777', 40, 'E', 'D', NULL, 0, 'DEVOLVIDO SA'), "
            "('CTR', 901, '341', '0003', '33', '12_3', 50, 'A', 'N', NULL, NULL, 'CURINGA'), "
            "('OUT', 901, '341', '0003', '33', '999', 60, 'A', 'N', NULL, NULL, 'OUTRA FILIAL')");
    }

    // The cheque numbers of the grid, in its order.
    static QString numeros(QTableView* grade, int coluna = 5)
    {
        // Only rows already loaded are joined, so a list longer than one page has to be fetched to
        // the end first.
        QStringList n;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            n << grade->model()->index(r, coluna).data().toString();
        return n.join(',');
    }
    static void seleciona(TFrmConsCheques& t, const QString& numChq)
    {
        // Column 5 holds the cheque number. If no loaded row matches, the current row stays as it
        // was and a following click acts on that one.
        for (int r = 0; r < t.DbgCheques->model()->rowCount(); ++r)
            if (t.DbgCheques->model()->index(r, 5).data().toString() == numChq)
                t.DbgCheques->setCurrentIndex(t.DbgCheques->model()->index(r, 0));
    }
};

TEST_F(ChequesTest, EveryFilterBoundAndCombined)
{
    ASSERT_NE(ScreenRegistry::instance().find("MitConChq"), nullptr);
    struct Caso {
        const char* cheque;
        const char* bcx;
        const char* ccf;
        const char* aluno;
        const char* dia;
        bool devolvidos;
        const char* esperado;
    };
    // Numbers are trimmed and compared literally: 12% finds nothing, though as a pattern it would
    // match 12'3%, 1234 and 12_3. The date 10/03/2026 finds 555 by its deposit date. The field
    // order must follow Caso, since the rows are filled by position.
    const Caso casos[] = {
        {"", "", "", "", "", false, "12'3%,1234,555,12_3,777"},
        {" 12'3% ", "", "", "", "", false, "12'3%"},
        {"12%", "", "", "", "", false, ""},
        {"12_3", "", "", "", "", false, "12_3"},
        {"", "901", "", "", "", false, "555,12_3,777"},
        {"", "", "900", "", "", false, "12'3%,1234"},
        {"", "", "", "1", "", false, "12'3%"},
        {"", "", "", "", "10/03/2026", false, "555"},
        {"", "", "", "", "", true, "777"},
        {"", "901", "901", "", "", true, "777"},
    };
    // One form serves all the cases, so each pass sets every filter, the empty ones too; a value
    // left over would narrow the next result.
    TFrmConsCheques t;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        t.EdtNumChq->setText(QString::fromUtf8(c.cheque));
        t.EdtNumBCX->setText(c.bcx);
        t.EdtNumCCF->setText(c.ccf);
        t.wwDlcCodAlu->setText(c.aluno);
        t.wwDlcDiaUnico->setText(c.dia);
        t.ChbChqDev->setChecked(c.devolvidos);
        t.BtnExeQry->click();
        EXPECT_EQ(numeros(t.DbgCheques).toStdString(), c.esperado);
    }
    EXPECT_TRUE(prompts.texts().isEmpty());

    // The payer's name without a student code; the student's with one; kinds and states as texts.
    t.ChbChqDev->setChecked(false);
    t.EdtNumCCF->clear();
    t.EdtNumBCX->clear();
    t.BtnExeQry->click();
    // The first cheque has student 1, so the name comes from the student's record and not from the
    // stored QUALQUER.
    EXPECT_EQ(numeros(t.DbgCheques, 12), "ALUNO UM,PAGADOR,PRE,CURINGA,DEVOLVIDO SA");
    // Cheque 777 carries student code 0, which is shown blank just like a missing code.
    EXPECT_EQ(numeros(t.DbgCheques, 11), "1,,,,");
    EXPECT_EQ(numeros(t.DbgCheques, 8), "A DEPOSITAR,DEPOSITADO,A DEPOSITAR,A DEPOSITAR,AGUARDANDO SOLUÇÃO");
    EXPECT_EQ(numeros(t.DbgCheques, 10), "NORMAL,NORMAL,PRÉ-DATADO,NORMAL,DEVOLVIDO");
    // The amounts have decimal commas themselves, so this reads as five values, 10,00 then 20,00
    // and so on.
    EXPECT_EQ(numeros(t.DbgCheques, 7), "10,00,20,00,30,00,50,00,40,00");

    // A filter that is not a number runs nothing.
    t.EdtNumBCX->setText("9O1");
    t.BtnExeQry->click();
    // The bulletin is cleared first so that the CCF is the only bad filter in the second run.
    t.EdtNumBCX->clear();
    t.EdtNumCCF->setText("x");
    t.BtnExeQry->click();
    EXPECT_EQ(prompts.texts(), QStringList({"Nº BCX inválido.", "CCF inválido."}));
    // The five rows of the last valid query are still there, since neither refused run touched the
    // grid.
    EXPECT_EQ(t.DbgCheques->model()->rowCount(), 5);
}

// The grid's titles stand on two lines: "Cheque" once over the cheque's columns and "Aluno" over the student's,
// each column under it with its own title, sized for that title alone.
TEST_F(ChequesTest, TheGridTitlesStandOnTwoLines)
{
    TFrmConsCheques t;
    t.show();
    auto* cabecalho = qobject_cast<CabecalhoAgrupado*>(t.DbgCheques->horizontalHeader());
    ASSERT_NE(cabecalho, nullptr);
    EXPECT_EQ(cabecalho->Grupo(0) + '/' + cabecalho->Titulo(0), "Cheque/Nº CCF");
    EXPECT_EQ(cabecalho->Grupo(12) + '/' + cabecalho->Titulo(12), "Aluno/Nome");
    // Faixa gives the first and last column of the band a column belongs to: column 3 lies in 0 to
    // 10, column 11 in 11 to 12.
    EXPECT_EQ(cabecalho->Faixa(3), std::make_pair(0, 10));
    EXPECT_EQ(cabecalho->Faixa(11), std::make_pair(11, 12));
    EXPECT_GE(cabecalho->height(), 2 * cabecalho->fontMetrics().height());
    // The hint must be narrower than group and title written side by side, which shows that the
    // group's text does not widen the column.
    EXPECT_LT(cabecalho->sectionSizeHint(0), cabecalho->fontMetrics().horizontalAdvance("Cheque|Nº CCF"));
    // Scrolled sideways the band is still drawn over the columns it spans.
    t.DbgCheques->horizontalScrollBar()->setValue(t.DbgCheques->horizontalScrollBar()->maximum());
    EXPECT_FALSE(cabecalho->grab().isNull());
}

TEST_F(ChequesTest, DeletesOnlyChequesToDepositAndOnlyWithTheRight)
{
    {
        TFrmConsCheques t;
        EXPECT_TRUE(t.BbtExcCheque->isEnabled());
        t.BtnExeQry->click();
        // 1234 is already deposited and 777 is returned. The question comes before the state is
        // checked, so each attempt leaves two prompts.
        seleciona(t, "1234");
        t.BbtExcCheque->click();
        seleciona(t, "777");
        t.BbtExcCheque->click();
        EXPECT_EQ(prompts.texts(), QStringList({"Deseja excluir o cheque selcionado (No. 1234)?",
                                                "Somente é permitido excluir cheque A DEPOSITAR.",
                                                "Deseja excluir o cheque selcionado (No. 777)?",
                                                "Somente é permitido excluir cheque A DEPOSITAR."}));
        prompts.clear();
        seleciona(t, "555");
        // This answer serves one question only: the next click on the same cheque is confirmed by
        // default and deletes it.
        prompts.answer(ui::Answer::No);
        t.BbtExcCheque->click();
        // Six counts the whole table, including the cheque of branch OUT.
        EXPECT_EQ(um("SELECT count(*) FROM TbCheques"), "6");
        seleciona(t, "555");
        t.BbtExcCheque->click();
        EXPECT_EQ(prompts.texts().last(), "O cheque foi excluído.");
        EXPECT_EQ(numeros(t.DbgCheques), "12'3%,1234,12_3,777");

        // Deposited meanwhile on another workstation: it stays, and the user is told.
        seleciona(t, "12_3");
        // The grid still shows the cheque as A DEPOSITAR, so only a check against the table at
        // deletion time can stop it; the message differs from the one given for the state on
        // screen.
        sql("UPDATE TbCheques SET Flg_Sta = 'D' WHERE Num_Chq = '12_3'");
        t.BbtExcCheque->click();
        EXPECT_EQ(prompts.texts().last(), "O cheque não foi excluído: ele já não está A DEPOSITAR.");
        EXPECT_EQ(um("SELECT string_agg(Num_Chq, ',' ORDER BY Num_Chq) FROM TbCheques WHERE Sgl_Uni = 'CTR'"),
                  "12'3%,1234,12_3,777");

        // A closed bulletin is history: its cheques stay, the right notwithstanding.
        seleciona(t, "12'3%");
        // This cheque is still in state A, so the closed bulletin 900 is the only reason to
        // refuse.
        t.BbtExcCheque->click();
        EXPECT_EQ(prompts.texts().last(), "O cheque pertence a um BCX fechado e não pode ser excluído.");
        EXPECT_EQ(um("SELECT count(*) FROM TbCheques WHERE Num_Chq = '12''3%'"), "1");
    }
    // The first form is gone by now, and the next one is built after the login so that it reflects
    // the new user's rights.
    entraComo(criaUsuario("semdireito", "sd1"));
    TFrmConsCheques semDireito;
    EXPECT_FALSE(semDireito.BbtExcCheque->isEnabled());
    EXPECT_FALSE(semDireito.PanCCP->isEnabled());
}

TEST_F(ChequesTest, DeletionDialogOfABulletin)
{
    TFrmDelCheques vazio;
    // The bulletin has to be set before show(), after which the grid is expected to be filled.
    // Bulletin 905 has no cheques, so the button stays disabled.
    vazio.NumBcx = 905;
    vazio.show();
    EXPECT_EQ(vazio.DbgCheques->model()->rowCount(), 0);
    EXPECT_FALSE(vazio.BtnExcCheque->isEnabled());

    TFrmDelCheques d;
    d.NumBcx = 901;
    d.show();
    // To deposit, of any type, of this branch and bulletin only.
    EXPECT_EQ(numeros(d.DbgCheques, 3), "555,12_3");
    EXPECT_EQ(numeros(d.DbgCheques, 6), "PRE,CURINGA");
    EXPECT_TRUE(d.BtnExcCheque->isEnabled());
    // No row is selected by the test, so the dialog itself must have made the first one, 555,
    // current.
    d.BtnExcCheque->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma exclusão do cheque ?"});
    EXPECT_EQ(numeros(d.DbgCheques, 3), "12_3");
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques WHERE Num_Chq = '555'"), "0");
}

TEST_F(ChequesTest, LongListsArePagedAndARowFarDownIsDeleted)
{
    // Bank 900 sorts after 237 and 341, so the 300 new cheques follow the three that bulletin 901
    // already lists, 303 in all. Padding with zeros makes the text order equal the numeric one.
    sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Nom_Alu) "
        "SELECT 'CTR', 901, '900', '0001', '1', lpad(g::text, 6, '0'), g, 'A', 'N', 'LOTE' FROM generate_series(1, 300) g");
    TFrmConsCheques t;
    t.EdtNumBCX->setText("901");
    t.BtnExeQry->click();
    auto* modelo = t.DbgCheques->model();
    // Only the first page is read on opening; the rest as the grid scrolls.
    EXPECT_LT(modelo->rowCount(), 303);
    while (modelo->canFetchMore({}))
        modelo->fetchMore({});
    ASSERT_EQ(modelo->rowCount(), 303);
    EXPECT_EQ(modelo->index(0, 5).data().toString(), "555");
    EXPECT_EQ(modelo->index(302, 5).data().toString(), "000300");
    // With three cheques ahead of the series, 000250 stands at row 252 and is found only because
    // the loop above loaded every page.
    seleciona(t, "000250");
    t.BbtExcCheque->click();
    EXPECT_EQ(prompts.texts().last(), "O cheque foi excluído.");
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques WHERE Num_Chq = '000250'"), "0");
}

// Pages end inside each CCF and among the cheques without one (last in the order): the grid still holds every
// cheque once, in the order of CCF, bulletin and bank data.
TEST_F(ChequesTest, ChequesWithAndWithoutCCFArePagedInOrder)
{
    // g / 2 and g % 2 together give back g, so no two new cheques of a bulletin share their bank
    // data: g = 7 becomes bank 001, account 1, cheque 000003. Bulletin 77 does not exist in TbBCX,
    // which leaves its cheques without a CCF.
    sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Nom_Alu) "
        "SELECT 'CTR', b, lpad((g % 3)::text, 3, '0'), '0001', (g % 2)::text, lpad((g / 2)::text, 6, '0'), g, 'A', 'N', "
        "'LOTE' FROM generate_series(1, 150) g, unnest(ARRAY[900, 901, 77]) b");
    TFrmConsCheques t;
    t.BtnExeQry->click();
    auto* modelo = t.DbgCheques->model();
    while (modelo->canFetchMore({}))
        modelo->fetchMore({});
    QStringList grade;
    for (int r = 0; r < modelo->rowCount(); ++r)
        grade << modelo->index(r, 1).data().toString() + '/' + modelo->index(r, 2).data().toString() + '/'
                     + modelo->index(r, 4).data().toString() + '/' + modelo->index(r, 5).data().toString();
    // The expected text is sorted by the database in the order the grid must follow, so a row
    // skipped, repeated or misplaced where two pages meet makes the strings differ.
    EXPECT_EQ(grade.join(' '),
              um("SELECT string_agg(Num_BCX || '/' || Num_Banco || '/' || Num_Cnt || '/' || Num_Chq, ' ' "
                 "ORDER BY Num_CCF, Num_BCX, Num_Banco, Num_Agc, Num_Chq, Num_Cnt) FROM TbCheques WHERE Sgl_Uni = 'CTR'"));
    // 150 cheques in each of three bulletins plus the five of this branch from SetUp.
    EXPECT_EQ(grade.size(), 455);
    // PostgreSQL puts NULL last in ascending order, so bulletin 77 ends the list although its
    // number is the lowest.
    EXPECT_TRUE(grade.last().startsWith("77/"));
}

// The CCF the query orders and filters by is always the one of the cheque's bulletin.
TEST_F(ChequesTest, ChequeCarriesTheCCFOfItsBulletin)
{
    // Branch number 0001 limits the result to the two cheques of bulletin 900 and the one inserted
    // at the end; a dash stands for no CCF.
    const auto ccfs = [this] {
        return um("SELECT string_agg(Num_Chq || ':' || coalesce(Num_CCF::text, '-'), ' ' ORDER BY Num_Chq) FROM TbCheques "
                  "WHERE Sgl_Uni = 'CTR' AND Num_Agc = '0001'");
    };
    EXPECT_EQ(ccfs(), QString("12'3%:900 1234:900"));
    sql("UPDATE TbCheques SET Num_BCX = 901 WHERE Num_Chq = '1234'");   // a returned cheque moved to another bulletin
    sql("UPDATE TbCheques SET Num_CCF = 5 WHERE Num_Chq = '12''3%'");   // never written by hand
    EXPECT_EQ(ccfs(), QString("12'3%:900 1234:901"));
    // Moving the bulletin to another CCF must carry its cheques along, so 12'3% goes from 900 to
    // 901.
    sql("UPDATE TbBCX SET Num_CCF = 901 WHERE Num_BCX = 900");
    EXPECT_EQ(ccfs(), QString("12'3%:901 1234:901"));
    // A cheque may name a bulletin that does not exist; it is stored with no CCF instead of being
    // refused.
    sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq) VALUES ('CTR', 77, '1', '0001', '1', '0')");
    EXPECT_EQ(ccfs(), QString("0:- 12'3%:901 1234:901"));
}
