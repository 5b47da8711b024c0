/*
 * Drives the returned-cheque screens against the test database: the search that receives cheques
 * from earlier bulletins, the list that writes them off, the swap, the register and the printed
 * letter. The screens are operated through their own fields and buttons, the questions they ask
 * are collected in prompts, and the outcome is read back from the cheque and movement tables. They
 * work on the bulletin that TdmCaixa has loaded, so SetUp loads 900 before a screen is created.
 */
#include "cashdesk/ChequesDevolvidos.h"
#include "cashdesk/GradeCheques.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/CampoData.h"
#include "tests/cashdesk/FimDoDiaFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Provides two closed bulletins with three returned cheques between them and, as the current one,
// bulletin 900 with one movement. That movement is number 1, so those booked by the screens start
// at 2.
class ChequesDevolvidosTest : public FimDoDiaTest {
protected:
    void SetUp() override
    {
        FimDoDiaTest::SetUp();
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res, End_Res, Cid_Res) "
            "VALUES (1, 'ALUNO UM', 'M', 'CTR', 'S', 'RUA A, 10', 'RIO')");
        abreDia();
        bcx(898, 1, "F", "N", "0", "1");
        bcx(899, 1, "F", "N", "0", "1");
        cheque(898, "A1", "10", "N", "D");
        // B1 is the only cheque with a student, which is what later allows it to be written off.
        cheque(899, "B1", "20", "N", "D", "NULL", "1");
        cheque(899, "B2", "30", "P", "D", "current_date");
        movimento(900, "0", "100");
        TdmCaixa::instance().CarregaBcx(900);
    }
    // Finds the row in the search grid by the cheque number, which is in column 4; -1 when it is
    // not shown.
    static int linha(GradeCheques* g, const QString& numero)
    {
        for (int l = 0; l < g->rowCount(); ++l)
            if (g->item(l, 4)->text() == numero)
                return l;
        return -1;
    }
    // The write-off list has the cheque number in column 3, not 4. Without a match the selection
    // stays where it was.
    static void seleciona(TfrmOpeChqDev& t, const QString& numero)
    {
        for (int r = 0; r < t.DbgChqDev->model()->rowCount(); ++r)
            if (t.DbgChqDev->model()->index(r, 3).data().toString() == numero)
                t.DbgChqDev->setCurrentIndex(t.DbgChqDev->model()->index(r, 0));
    }
};

TEST_F(ChequesDevolvidosTest, ReceivedFromTheSearchOnlyOfTheBulletinShown)
{
    TfrmConChqDevBcx busca;
    // In turn: not a number, a bulletin still open, and one that does not exist. Each gives one
    // message and leaves nothing to confirm.
    for (const char* numero : {"x1", "900", "5"}) {
        busca.EdtNumBCX->setText(numero);
        busca.BtnMostrar->click();
    }
    EXPECT_EQ(prompts.texts(), QStringList({"Número do BCX inválido !", "Este BCX ainda está aberto", "Este BCX não existe !"}));
    EXPECT_FALSE(busca.BtnConfirma->isEnabled());
    busca.EdtNumBCX->setText("898");
    busca.BtnMostrar->click();
    // A1 is marked while 898 is shown, but showing 899 drops that mark, so A1 must not be received
    // with the others.
    busca.DbgCheques->Alterna(linha(busca.DbgCheques, "A1"));
    busca.EdtNumBCX->setText("899");
    busca.BtnMostrar->click();
    busca.DbgCheques->Alterna(linha(busca.DbgCheques, "B1"));
    busca.DbgCheques->Alterna(linha(busca.DbgCheques, "B2"));
    EXPECT_TRUE(busca.BtnConfirma->isEnabled());
    prompts.clear();
    busca.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma recebimento dos cheques selecionados ?"});
    EXPECT_EQ(busca.result(), QDialog::Accepted);
    // B1 and B2 move to bulletin 900 with type D and status E, whatever their type was before; A1
    // stays in 898 untouched.
    EXPECT_EQ(um("SELECT string_agg(Num_BCX || ':' || Num_Chq || Flg_Tip || Flg_Sta, ',' ORDER BY Num_Chq) FROM TbCheques"),
              "898:A1ND,900:B1DE,900:B2DE");
    // Both cheques share one movement, 20 + 30 = 50.00, whose history lists their numbers. The
    // section skips the movement made by SetUp.
    EXPECT_EQ(movimentos(900).section(" | ", 1), "2 0.00/50.00 3.CD CHEQUE DEVOLVIDO No. B1, B2 ");

    TfrmOpeChqDev t;
    EXPECT_EQ(t.DbgChqDev->model()->rowCount(), 2);
    // Without a student the cheque cannot be written off.
    sql("UPDATE TbCheques SET Cod_Alu = NULL WHERE Num_Chq = 'B2'");
    // The list was read before the student was removed from B2, so it has to be read again.
    t.Lista();
    seleciona(t, "B2");
    prompts.clear();
    t.PanBaixa->click();
    seleciona(t, "B1");
    t.PanBaixa->click();
    // The first message is the whole outcome for B2, which is refused without a question. The
    // other three belong to B1: the confirmation and two instructions for the operator.
    EXPECT_EQ(prompts.texts(), QStringList({"Não poderá ser lançado o débito, pois este cheque pertence a um aluno de outra filial.",
                                            "Confirma baixa do cheque incobrável ?", "Lance o débito para o aluno.",
                                            "Remeter cheque incobrável à Divisão Financeira."}));
    EXPECT_EQ(t.DbgChqDev->model()->rowCount(), 1);
    // The write-off of B1 is booked as a debit of its 20.00 and names the cheque in the history;
    // B2 is the one left in the list.
    EXPECT_EQ(movimentos(900).section(" | ", 2), "3 20.00/0.00 4.CI INCOBRAVEL  B1  BCO  001  AG  0001 ");
}

TEST_F(ChequesDevolvidosTest, SwapsRegisterAndLetter)
{
    // Puts a returned cheque of 45 into the current bulletin, to be swapped below.
    valor("SELECT SpCadChqDev('CTR', 900, '341', '2', '3', 'C1', NULL, 'FULANO', 45)");
    // A pre-dated cheque is not confirmed before its date; another value is refused by the screen too.
    TFrmTrocaChq troca(nullptr, QJsonObject{{"banco", "341"}, {"agencia", "2"}, {"conta", "3"}, {"cheque", "C1"}},
                       db::Money::parse("45"));
    for (QLineEdit* e : {troca.EdtBanco, troca.EdtAgencia, troca.EdtConta, troca.EdtCheque})
        e->setText("9");
    troca.CbxTipChq->setCurrentIndex(1);
    // All four cheque fields are filled, so the missing deposit date is what keeps the button
    // disabled.
    EXPECT_FALSE(troca.BtnConfirma->isEnabled());
    troca.EdtDatDep->setText("01/05/2027");
    EXPECT_TRUE(troca.BtnConfirma->isEnabled());
    troca.EdtValor->setText("50,00");
    troca.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"O valor do novo cheque deve ser igual ao do cheque devolvido."});
    troca.EdtValor->setText("45,00");
    troca.BtnConfirma->click();
    // Read from left to right: bank 9, cheque 9, type P, status A, 45.00 and the deposit date,
    // typed as day/month/year and stored as 1 May 2027.
    EXPECT_EQ(um("SELECT Num_Banco || Num_Chq || Flg_Tip || Flg_Sta || Vlr_Chq || Dat_Dep FROM TbCheques WHERE Num_BCX = 900"),
              "99PA45.002027-05-01");

    // Registering from the search: "&CANCELAR" in the register still closes the search.
    TfrmConChqDevBcx busca;
    prompts.onDialog([](QDialog& d) { return qobject_cast<TFrmCadChqDev*>(&d) ? int(QDialog::Rejected) : 0; });
    busca.BtnIncluir->click();
    EXPECT_EQ(busca.result(), QDialog::Accepted);

    TFrmCadChqDev cadastro;
    cadastro.EdtBanco->setText("1");
    prompts.clear();
    cadastro.BtnGravar->click();
    // The question comes before the check of the fields, and the check names the first empty one,
    // the branch of the bank.
    EXPECT_EQ(prompts.texts(), QStringList({"Confirma inclusão do cheque devolvido neste BCX ?",
                                            "Campo obrigatório não preenchido : \n\rAgência"}));
    for (QLineEdit* e : {cadastro.EdtAgencia, cadastro.EdtConta, cadastro.EdtCheque})
        e->setText("7");
    cadastro.EdtCodAlu->setText("1");
    cadastro.EdtValor->setText("12,50");
    cadastro.BtnGravar->click();
    EXPECT_EQ(cadastro.result(), QDialog::Accepted);
    // A cheque typed in by hand gets the same type D and status E as one received from the search,
    // here with student 1 and 12.50.
    EXPECT_EQ(um("SELECT Cod_Alu || Flg_Tip || Flg_Sta || Vlr_Chq FROM TbCheques WHERE Num_Chq = '7'"), "1DE12.50");

    // The letter: the student's address, or the cheque's own name alone.
    const QStringList aluno = TFrmImCrt9AR::Monta(1, "ALUNO UM", "7", "1", db::Money::parse("12.5")).pages[0].texts();
    // The text is compared to the letter, including the missing space before "no valor"; the
    // amount 12.5 is printed with two decimals and a comma.
    EXPECT_TRUE(aluno.contains(QStringLiteral("Informamos que o cheque nº7, emitido contra o banco nº1no valor de $12,50")));
    EXPECT_TRUE(aluno.contains(QStringLiteral("RUA A, 10  - RIO -   CEP : ")));
    // Code 0 stands for a cheque without a student, so the letter takes only the name passed in.
    const QStringList semAluno = TFrmImCrt9AR::Monta(0, "FULANO", "C1", "341", db::Money::parse("45")).pages[0].texts();
    EXPECT_TRUE(semAluno.contains("FULANO"));
    EXPECT_FALSE(semAluno.contains("ALUNO UM"));
}
