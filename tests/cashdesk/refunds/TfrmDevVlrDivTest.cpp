// The refund screen headless: its opening state, the person and the kind, ticking instalments from the last
// paid downwards, an earlier day's line without the right, a refund of monthly fees with its reason, fees of a
// person of another branch found by name, and the items' quantities under a comma locale.
#include "cashdesk/refunds/TfrmDevVlrDiv.h"
#include "core/data/ServicoEmissao.h"
#include "core/data/TdmCaixa.h"
#include "tests/cashdesk/DevolucaoFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

class TfrmDevVlrDivTest : public DevolucaoServidorTest {
protected:
    // Prepares bulletin 900 and replaces the two emission hooks and the dialog handler, so a
    // refund runs to its end without a printer or a user. The hooks live in a shared service and
    // capture this fixture, which is why the earlier ones are saved here and put back in TearDown.
    void SetUp() override
    {
        DevolucaoServidorTest::SetUp();
        App::instance().session().Num_PerAtu = "2026/3";
        App::instance().session().sNumPerLV = "9999/9";
        TdmCaixa::instance().CarregaBcx(900);
        emissaoAnterior = ServicoEmissao::instance();
        ServicoEmissao::instance().EscolheTipoDoc = [](QWidget*, const ServicoEmissao::Documento&) { return QStringLiteral("RC"); };
        // Keeps the document number, origin and type. The number comes from the database, so the
        // tests compare the end of the line and leave the number out.
        ServicoEmissao::instance().Emite = [this](QWidget*, int codNF, const QString& origem, const QString& tipo,
                                                  const QString&) { emitidos << QStringLiteral("%1 %2 %3").arg(codNF).arg(origem, tipo); };
        // Reads aoAbrir each time a dialog opens, so a test may change or clear it halfway. When
        // it is empty the dialog gets 0, the value of QDialog::Rejected.
        prompts.onDialog([this](QDialog& dlg) { return aoAbrir ? aoAbrir(dlg) : 0; });
    }
    void TearDown() override
    {
        ServicoEmissao::instance() = emissaoAnterior;
        DevolucaoServidorTest::TearDown();
    }

    // Student 10 chosen, monthly fees of 3/2026 listed.
    static void mensalidadesDaMaria(TfrmDevVlrDiv& t)
    {
        // The order follows the screen: the branch comes first, then the person, then the kind,
        // since the kinds on offer depend on the branch.
        t.rbDestaFilial->click();
        t.EdtCodAlu->setText("10");
        // A failed ASSERT leaves this helper, not the test that called it. It also requires the
        // helper to return void.
        ASSERT_TRUE(t.SaiCodigo());
        t.rbMens->click();
        // findText looks for the exact text, and the month is padded to two places: without the
        // leading blank it would find nothing and return -1.
        t.CbxPeriodo->setCurrentIndex(t.CbxPeriodo->findText(" 3/2026"));
        // activated is emitted for a user's choice, not for setCurrentIndex, so it is raised by
        // hand to have the lines listed.
        emit t.CbxPeriodo->activated(t.CbxPeriodo->currentIndex());
    }
    // The row of an instalment in the monthly-fee grid.
    static int linhaDaParcela(TfrmDevVlrDiv& t, int numPar)
    {
        // Finds the row by its text, so the tests do not depend on the order of the grid. The
        // slash is part of the prefix: "1/" matches instalment 1 but not "10/". The result is -1
        // when the instalment is not listed.
        QTableWidget* g = t.Grades[TfrmDevVlrDiv::Mensalidades];
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 3)->text().startsWith(QString::number(numPar) + "/"))
                return r;
        return -1;
    }
    // Lists the instalments in the order they were ticked, not in the order of the grid, so "4 3"
    // also checks the sequence.
    QString marcadas(TfrmDevVlrDiv& t)
    {
        QStringList s;
        for (const TDev& d : t.Lista.Itens())
            s << QString::number(d.Num_Par);
        return s.join(' ');
    }

    ServicoEmissao emissaoAnterior;
    QStringList emitidos;
    std::function<int(QDialog&)> aoAbrir;
};

TEST_F(TfrmDevVlrDivTest, OpensWithoutAPersonAndAnotherBranchHasNoMonthlyFees)
{
    TfrmDevVlrDiv t(nullptr);
    t.show();
    EXPECT_TRUE(t.LblIndique->isVisible());
    EXPECT_FALSE(t.BtnPesquisar->isVisible());
    EXPECT_FALSE(t.GrbCurso->isEnabled());
    // The periods are loaded but none is chosen beforehand: the index is -1 although the list has
    // entries.
    EXPECT_EQ(t.CbxPeriodo->currentIndex(), -1);
    EXPECT_GT(t.CbxPeriodo->count(), 0);
    EXPECT_FALSE(t.BtnConfirma->isEnabled());

    t.rbDestaFilial->click();
    t.rbMens->click();
    EXPECT_TRUE(t.GrbCurso->isEnabled());
    EXPECT_TRUE(t.LblPrimeiraVia->isVisible());
    t.rbOutraFilial->click();
    // The kind was ticked a moment ago, so changing the branch has to untick it as well as disable
    // it; otherwise a kind that is not allowed would stay chosen.
    EXPECT_FALSE(t.rbMens->isChecked());
    EXPECT_FALSE(t.rbMens->isEnabled());
    EXPECT_TRUE(t.rbLivr->isEnabled());
    EXPECT_TRUE(t.EdtNomAluOutFilial->isVisible());
    // Nobody chosen through the search sees no lines.
    recebe({}, R"([{"Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}])", "[]", "N", -1);
    t.rbTx->click();
    EXPECT_EQ(t.Grades[TfrmDevVlrDiv::Taxas]->rowCount(), 0);
}

TEST_F(TfrmDevVlrDivTest, InstalmentsAreTickedFromTheLastPaidDownwardsAndRefundedWithTheirReason)
{
    recebe({Linha{10, 1}, Linha{10, 2}, Linha{10, 3}, Linha{10, 4}});
    TfrmDevVlrDiv t(nullptr);
    mensalidadesDaMaria(t);
    ASSERT_EQ(t.Grades[TfrmDevVlrDiv::Mensalidades]->rowCount(), 4);
    EXPECT_EQ(t.Grades[TfrmDevVlrDiv::Mensalidades]->item(linhaDaParcela(t, 4), 6)->text(), "250,00");
    EXPECT_EQ(t.Grades[TfrmDevVlrDiv::Mensalidades]->item(0, 5)->text(), "ADU1.1");

    // Each pair is an instalment clicked and the ticks expected afterwards. 3 is refused while 4
    // is unticked, 4 is taken, 2 is refused because 3 is missing, and 3 is taken. Then 4 cannot be
    // unticked while 3 depends on it, whereas 3 can, and is ticked again at the end.
    for (const auto& [parcela, esperado] : std::initializer_list<std::pair<int, const char*>>{
             {3, ""}, {4, "4"}, {2, "4"}, {3, "4 3"}, {4, "4 3"}, {3, "4"}, {3, "4 3"}})
    {
        t.Marca(linhaDaParcela(t, parcela));
        // The instalment is added to the message so that a failure tells which step broke.
        EXPECT_EQ(marcadas(t), esperado) << parcela;
    }
    EXPECT_TRUE(t.BtnConfirma->isEnabled());

    aoAbrir = [](QDialog& d) {
        auto* m = dynamic_cast<TFrmDigMotDvl*>(&d);
        // The handler receives whatever dialog opens; one that is not the reason dialog is
        // answered with 0.
        if (!m)
            return 0;
        // Without a reason the refund cannot be confirmed: the button is enabled by the typed
        // text.
        EXPECT_FALSE(m->BtnConfirma->isEnabled());
        m->EdtMotDvl->setText("desistencia");
        m->BtnConfirma->click();
        return m->result();
    };
    // The answers are used in the order they are queued: Yes to the refund, No to deleting
    // cheques. The two closing texts are notices and need none.
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    t.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma devolução ?",
                                            "Atenção ! Se este recebimento foi feito em seu BCX através de cheque(s), o(s) "
                                            "mesmo(s) deve(m) ser excluído(s). Exclui Cheque(s) ?",
                                            "Operação de devolução finalizada.", "Verifique se esta matrícula deve ser trancada."}));
    ASSERT_EQ(emitidos.size(), 1);
    EXPECT_TRUE(emitidos.at(0).endsWith(" DevVlrDiv RC"));
    // A refunded instalment goes back to having no Cod_Bxa, so it is open again. 1 and 2 stay
    // settled, and the reason typed in small letters is stored in capitals.
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || Dsc_MotDvl, ' ' ORDER BY Num_Par) FROM TbFF WHERE Cod_Bxa IS NULL "
                 "AND Cod_Alu = 10"),
              "3:DESISTENCIA 4:DESISTENCIA");
    EXPECT_EQ(t.result(), QDialog::Accepted);
}

// A receipt paid by a cheque still in the drawer: the refund lists it for the user, whose "Não" writes nothing and
// whose "Sim" hands it back instead of cash.
TEST_F(TfrmDevVlrDivTest, ACheckStillHeldIsHandedBackOnlyWithTheUsersConsent)
{
    // The cheque C7 is worth 250,00, the same as the instalment it paid, and is still held with
    // status 'A'.
    recebe({Linha{10, 1}}, "[]",
           R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "555", "Num_Chq": "C7", "Vlr_Chq": 250.00,
                "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": 10}])");
    aoAbrir = [](QDialog& d) {
        auto* m = dynamic_cast<TFrmDigMotDvl*>(&d);
        if (!m)
            return 0;
        m->EdtMotDvl->setText("desistencia");
        m->BtnConfirma->click();
        return m->result();
    };
    const QString pergunta = "Este recebimento foi pago com cheque(s) que a filial ainda guarda:\nCheque nº C7: 250,00\n"
                             "Eles são devolvidos ao aluno no lugar do dinheiro. Confirma a devolução dos cheques ?";
    // "No" has to come first: it must leave the receipt and the cheque untouched, so that the
    // second round can refund the very same instalment.
    for (const ui::Answer resposta : {ui::Answer::No, ui::Answer::Yes}) {
        TfrmDevVlrDiv t(nullptr);
        mensalidadesDaMaria(t);
        t.Marca(linhaDaParcela(t, 1));
        prompts.answer(ui::Answer::Yes);
        prompts.answer(resposta);
        // Queued for the "Yes" round alone, where the refund goes on to a further question. After
        // "No" it would stay unused and answer the first question of the next round.
        if (resposta == ui::Answer::Yes)
            prompts.answer(ui::Answer::No);
        t.BtnConfirma->click();
        EXPECT_EQ(prompts.texts().mid(0, 2), (QStringList{"Confirma devolução ?", pergunta})) << prompts.texts().join(" | ").toStdString();
        // The cheque is still there and 7 instalments are open: 3 of student 10, whose first is
        // paid, and 4 of others. A reopened one would make 8.
        if (resposta == ui::Answer::No)
            EXPECT_EQ(um("SELECT count(*) || ' ' || (SELECT count(*) FROM TbFF WHERE Cod_Bxa IS NULL) FROM TbCheques"), "1 7");
        // The next round compares the first two messages, so those of this round must go.
        prompts.clear();
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques"), "0");
    // The refunded instalment joins the three that had not been paid: 3 + 1 = 4.
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 10 AND Cod_Bxa IS NULL"), "4");
}

TEST_F(TfrmDevVlrDivTest, AnEarlierDaysLineNeedsTheRightAndACancelledReasonWritesNothing)
{
    recebe({Linha{10, 1}});
    // Moves the receipt to yesterday, which makes the refund need the extra right.
    sql("UPDATE TbNFEmitida SET Dat_Emi = current_date - 1");
    const QString semDireito = criaUsuario("semdev", "sd1", {"MitOpeCxa"});
    App::instance().session().Cod_Grp = um("SELECT Cod_Grp FROM TbUsuarios WHERE Nom_Usu = '" + semDireito + "'").toInt();
    {
        TfrmDevVlrDiv t(nullptr);
        mensalidadesDaMaria(t);
        t.Marca(0);
        EXPECT_EQ(prompts.texts().last(),
                  "Você não tem permissão para efetuar devoluções de valores recebidos num dia anterior ao atual.");
        // The refusal comes at the tick, not at the confirmation, so the line does not enter the
        // list.
        EXPECT_TRUE(t.Lista.isEmpty());
    }
    // The same line is ticked again under group 1. The exact list of messages below shows that
    // this time no refusal came up.
    App::instance().session().Cod_Grp = 1;
    prompts.clear();
    aoAbrir = [](QDialog& d) {
        auto* m = dynamic_cast<TFrmDigMotDvl*>(&d);
        return m ? int(QDialog::Rejected) : 0;
    };
    TfrmDevVlrDiv t(nullptr);
    mensalidadesDaMaria(t);
    t.Marca(0);
    t.BtnConfirma->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma devolução ?"});
    // Cancelling the reason must not leave a transaction open behind the dialog.
    EXPECT_FALSE(App::instance().DtbRADEZE().inTransaction());
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Bxa IS NULL AND Dsc_MotDvl IS NOT NULL"), "0");
    // The ticks are kept, so the user can confirm again without choosing anew.
    EXPECT_FALSE(t.Lista.isEmpty());
}

TEST_F(TfrmDevVlrDivTest, AFeeOfAPersonOfAnotherBranchFoundByName)
{
    // Both people have Cod_Alu -1, so the name is all that tells them apart. The second name
    // carries a real underscore to test the search.
    const QString taxas = R"([{"Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "VISITANTE", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4},
                              {"Cod_Alu": -1, "Tip_Alu": "O", "Nom_Alu": "V_SITANTE", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}])";
    // A failed receipt comes back as a text starting with "erro"; the test stops there, as there
    // would be nothing to find.
    ASSERT_FALSE(recebe({}, taxas, "[]", "N", -1).startsWith("erro"));
    // Another branch's documents are not this branch's people.
    sql("INSERT INTO TbNFEmitida (Sgl_Uni, Cod_CFO, Nom_Dst, Flg_Sit, Flg_Rec, Vlr_Ser) "
        "VALUES ('OUT', '5.933', 'VISITANTE DE FORA', 'N', 'S', 8)");
    QStringList achados;
    aoAbrir = [&](QDialog& d) {
        auto* p = dynamic_cast<TFrmConAluOutFilial*>(&d);
        if (!p)
            return 0;
        // The typed text is matched as it stands: "_" is no wildcard.
        p->EdtNomAluno->setText("V_");
        p->Procura();
        // One name is expected, V_SITANTE. Read as a wildcard, "V_" would also match VISITANTE and
        // give 2.
        achados << QString::number(p->LstNomes->count());
        p->EdtNomAluno->setText("VIS");
        p->Procura();
        // Again one name: the document of branch OUT also starts with "VIS" and would make it 2 if
        // the branch were ignored.
        achados << QString::number(p->LstNomes->count());
        p->BtnSelecionar->click();
        return p->result();
    };
    TfrmDevVlrDiv t(nullptr);
    t.rbOutraFilial->click();
    t.BtnPesquisar->click();
    EXPECT_EQ(achados, (QStringList{"1", "1"}));
    EXPECT_EQ(t.EdtNomAluOutFilial->text(), "VISITANTE");
    t.rbTx->click();
    // Just the fee of VISITANTE is listed, although the other person's fee has the same code -1.
    ASSERT_EQ(t.Grades[TfrmDevVlrDiv::Taxas]->rowCount(), 1);
    t.Marca(0);
    // From here no dialog is expected; if one opened, it would be answered with 0.
    aoAbrir = nullptr;
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    t.BtnConfirma->click();
    ASSERT_EQ(emitidos.size(), 1);
    EXPECT_TRUE(emitidos.at(0).endsWith(" DevVlrDiv RC"));
    EXPECT_EQ(um("SELECT Nom_Dst || ':' || Vlr_Tot FROM TbNFEmitida WHERE Cod_CFO = '1.202'"), "VISITANTE:8.00");
}

TEST_F(TfrmDevVlrDivTest, AQuantityOfOneAndAHalfArrivesAsOnePointFiveHundredUnderACommaLocale)
{
    // A QLocale built without arguments copies the current default, which is put back as soon as
    // the text is made, so the rest of the run keeps its own locale.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TListDev lista;
    TDev d;
    d.Cod_NF = 501;
    d.Cod_Prd = "L1";
    d.Chave = "L1";
    d.Qtd = 1.5;
    lista.Adiciona(d);
    const QByteArray json = lista.Json("DL");
    QLocale::setDefault(antes);
    // The quantity must be a JSON number with a point: written as 1,5 it would break the object.
    // Chave is left out, as it serves the list and not the server.
    EXPECT_EQ(json, R"([{"Cod_NF":501,"Cod_Prd":"L1","Qtd_Prd":1.5}])");

    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('L1', 1, 1, 'LIVRO 1', 40, 'L', 'N', 'A')");
    sql("INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, "
        "Vlr_Prd, Vlr_Ser, Vlr_Tot) VALUES (501, 'CTR', 900, '5.102', 10, 'ANA DA SILVA', current_date, LOCALTIMESTAMP(0), "
        "'N', 'S', 60, 0, 60)");
    // Repeats the line of the JSON, document 501 with 1.5 of L1, so the server finds the sale and
    // refuses it for the fraction alone. The value is 1.5 x 40 = 60.
    sql("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot) VALUES (501, 'CTR', 'L1', 1.5, 40, 60)");
    // The server reads it as the line's 1,500 (and refuses a fraction the stock cannot take back).
    EXPECT_EQ(devolve("DL", QString::fromUtf8(json)), "erro: A quantidade 1,500 do produto L1 não é inteira e não pode voltar ao estoque.");
}

TEST_F(TfrmDevVlrDivTest, BooksOfAnOwnGroupBranchTakeTheKindTheBranchMayIssue)
{
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Cjt, Flg_Sit) VALUES "
        "('L1', 1, 1, 'LIVRO 1', 40, 'L', 'N', 'A')");
    // Starts with 5 in Qtd_SldSec and zero elsewhere, so the returned books can be followed in
    // that one balance.
    sql("INSERT INTO TbSaldoEtq (Cod_Prd, Qtd_SldGer, Qtd_SldSec, Qtd_SldPrp, Qtd_DvdSec) VALUES ('L1', 0, 5, 0, 0)");
    sql("INSERT INTO TbNFEmitida (Cod_NF, Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, "
        "Vlr_Prd, Vlr_Ser, Vlr_Tot) VALUES (500, 'CTR', 900, '5.102', 10, 'ANA DA SILVA', current_date, LOCALTIMESTAMP(0), "
        "'N', 'S', 80, 0, 80)");
    sql("INSERT INTO TbProdutosNFEmi (Cod_NF, Sgl_Uni, Cod_Prd, Qtd_Prd, Prc_Prd, Vlr_Tot) VALUES (500, 'CTR', 'L1', 2, 40, 80)");
    // An own-group branch without invoices nor printer: the emission service answers "RC" and is asked, not overruled.
    App::instance().session().Flg_GruFran = "G";
    QStringList perguntas;
    // Replaces the hook of SetUp to count the questions. It refers to a local list, which is fine
    // as TearDown puts the saved service back before another test can call it.
    ServicoEmissao::instance().EscolheTipoDoc = [&perguntas](QWidget*, const ServicoEmissao::Documento& d) {
        perguntas << d.EntSai;
        return QStringLiteral("RC");
    };
    TfrmDevVlrDiv t(nullptr);
    t.rbDestaFilial->click();
    t.EdtCodAlu->setText("10");
    ASSERT_TRUE(t.SaiCodigo());
    t.rbLivr->click();
    ASSERT_EQ(t.Grades[TfrmDevVlrDiv::Livros]->rowCount(), 1);
    EXPECT_EQ(t.Grades[TfrmDevVlrDiv::Livros]->item(0, 5)->text(), "2");
    EXPECT_FALSE(t.LblPrimeiraVia->isVisible());
    t.Marca(0);
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    t.BtnConfirma->click();
    // One question for the whole refund, and its "RC" is the type that reaches the emission below.
    EXPECT_EQ(perguntas.size(), 1);
    ASSERT_EQ(emitidos.size(), 1);
    EXPECT_TRUE(emitidos.at(0).endsWith(" DevVlrDiv RC"));
    EXPECT_EQ(prompts.texts().last(), "Operação de devolução finalizada.");
    // The two books sold on document 500 return to the stock: 5 + 2 = 7.
    EXPECT_EQ(um("SELECT Qtd_SldSec FROM TbSaldoEtq WHERE Cod_Prd = 'L1'"), "7");
}
