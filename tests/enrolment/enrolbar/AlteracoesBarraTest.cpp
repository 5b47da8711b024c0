// Changes to the bar's choices after the first write: class and level moves, plan change, cancellation of a
// pre-enrolment and its validity, driven through the bar's named controls; the database is read after each.
#include "core/kit/CampoData.h"
#include "core/kit/TFrmPesquisa.h"
#include "enrolment/enrolbar/TFrmAltValPreMat.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QAbstractItemModel>
#include <QRadioButton>

// The branch of MatriculaTest with two more levels of the course: ABC2 (the same integral value as ABC1) and
// ABC3 (another one), one class of five places each, and ABC4 without a price.
class AlteracoesBarraTest : public MatriculaTest {
protected:
    void SetUp() override
    {
        MatriculaTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 2, 2, 'L2', 'A', 'ABC2'), (1, 3, 3, 'L3', 'A', 'ABC3'), (1, 4, 4, 'L4', 'A', 'ABC4')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_UltAul) "
            "SELECT '2026/1', 1, n, 1, '24', 5, 'CTR', 'RJ', CURRENT_DATE + 60 FROM generate_series(2, 4) n");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 2, '2026-01-01', 1150), ('2026/1', 1, 1, 3, '2026-01-01', 1300)");
    }

    // TURMA on the selected line: the class dialog answers with the level's class (its text, e.g. "ABC2.1").
    void mudaPara(TFrmFM& b, const QString& sigla, const QString& turma)
    {
        ao<TFrmHorTur>([=](TFrmHorTur& d) {
            d.show();
            auto* niveis = d.findChild<TDkcNiveis*>("DkcNiveis");
            niveis->setCurrentIndex(niveis->findText(sigla));
            d.CarregaTurmas();
            auto* grade = d.findChild<QTableView*>("DbgHorTur");
            for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
                if (grade->model()->index(linha, 0).data().toString() == turma)
                    grade->selectRow(linha);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        botao(b, "BtnTurma")->click();
    }

    // Where a student's enrolments are, as "level.class status plan" joined by ";".
    QString ondeEsta(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Num_Niv || '.' || Num_Tur || ' ' || btrim(Flg_Mat) || ' ' || "
                                 "coalesce(Pla_Pgto::text, '-'), ';' ORDER BY Num_Niv), '') FROM TbMatricula "
                                 "WHERE Cod_Alu = %1").arg(codAlu));
    }
    // The classes a student's instalments are keyed by, with their count.
    QString parcelasPorTurma(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(k, ';' ORDER BY k), '') FROM (SELECT Num_Niv || '.' || Num_Tur "
                                 "|| ' x' || count(*) AS k FROM TbFF WHERE Cod_Alu = %1 GROUP BY Num_Niv, Num_Tur) t").arg(codAlu));
    }
    QString transferencias(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Num_NivOri || '.' || Num_TurOri || '>' || Num_NivDst || '.' || "
                                 "Num_TurDst, ',' ORDER BY Num_NivDst), '') FROM TbFTT WHERE Cod_Alu = %1").arg(codAlu));
    }
    QString vagasNivel(int numNiv, int numTur = 1)
    {
        return um(QStringLiteral("SELECT Num_VagDsp FROM TbTurmas WHERE Num_Per = '2026/1' AND Cod_Cur = 1 AND Num_Niv = %1 "
                                 "AND Num_Tur = %2").arg(numNiv).arg(numTur));
    }
    QString hoje(int dias = 0) { return um(QStringLiteral("SELECT to_char(current_date + %1, 'DD/MM/YYYY')").arg(dias)); }
};

TEST_F(AlteracoesBarraTest, AClassMoveCarriesTheEnrolmentAndOffersTheFeeAtTheCashDesk)
{
    matricula(1, 1, 1, "MP", 3);
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) "
        "VALUES ('2026/1', 1, 1, 1, 1, 1, 10)");
    abreBcx();
    QString bcxDoHub;
    ao<TfrmOCX>([&](TfrmOCX& hub) {
        bcxDoHub = hub.EdtBCX->text().trimmed();
        return static_cast<int>(QDialog::Rejected);
    });
    TFrmFM& b = barra(1);
    ASSERT_EQ(b.LbxOutCur->count(), 1);
    prompts.clear();
    mudaPara(b, "ABC1", "ABC1.2");

    // Another class of the same level: no question about the fee's value.
    EXPECT_EQ(prompts.texts(), (QStringList{"Atenção. Deseja realmente efetuar uma transferência de nível/turma ?",
                                            "ATENÇÃO ! Deseja Transferir o aluno da Turma ABC1.1 para a Turma ABC1.2 ?",
                                            "Haverá cobrança de taxa de transferência ?"}));
    EXPECT_EQ(ondeEsta(1), "1.2 MP 3");
    EXPECT_EQ(parcelasPorTurma(1), "1.2 x3");
    EXPECT_EQ(um("SELECT Num_Tur FROM TbFCB WHERE Cod_Alu = 1"), "2");
    EXPECT_EQ(vagasNivel(1, 1), "2");
    EXPECT_EQ(vagasNivel(1, 2), "9");
    EXPECT_EQ(transferencias(1), "1.1>1.2");
    // The fee goes through the real cash desk, on the user's open bulletin.
    EXPECT_EQ(bcxDoHub, "900");
    // The bar and its viewer show the enrolment where it now is.
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC1.2");
    EXPECT_EQ(b.Escolhas.at(0).NumTur, 2);
    EXPECT_EQ(b.FrmFM1->EdtTurma->text(), " ABC1.2");
    EXPECT_TRUE(b.FrmFM1->RbtMatPle->isChecked());
}

TEST_F(AlteracoesBarraTest, ALevelChangeAsksAboutTheFeeOnlyWhenTheValueDiffers)
{
    matricula(1, 1, 1, "PM", 2);
    TFrmFM& b = barra(1);
    const QString pergunta = "Atenção. Esta transferência acarretará a alteração no valor da mensalidade. Deseja realmente "
                             "efetuar a transferência de nível/turma ?";

    // Another value: asked, and "Não" moves nothing.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    mudaPara(b, "ABC3", "ABC3.1");
    EXPECT_EQ(prompts.texts().last(), pergunta);
    EXPECT_EQ(ondeEsta(1), "1.1 PM 2");
    EXPECT_EQ(transferencias(1), "");
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC1.1");

    // The same value: not asked; the level moves with its instalments.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    mudaPara(b, "ABC2", "ABC2.1");
    EXPECT_EQ(prompts.texts().last(), "Haverá cobrança de taxa de transferência ?");
    EXPECT_FALSE(prompts.texts().contains(pergunta));
    EXPECT_EQ(ondeEsta(1), "2.1 PM 2");
    EXPECT_EQ(parcelasPorTurma(1), "2.1 x2");
    EXPECT_EQ(vagasNivel(1), "2");
    EXPECT_EQ(vagasNivel(2), "4");
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC2.1");
    EXPECT_EQ(b.SiglaNivelAtual, "ABC2");

    // A level without a price says so and counts as a difference.
    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Ok);
    prompts.answer(ui::Answer::No);
    mudaPara(b, "ABC4", "ABC4.1");
    EXPECT_EQ(prompts.texts().mid(2), (QStringList{"Valor das mensalidades não encontrado para o nível ABC4.", pergunta}));
    EXPECT_EQ(ondeEsta(1), "2.1 PM 2");
}

TEST_F(AlteracoesBarraTest, RefusedMovesLeaveTheEnrolmentAndTheChoiceAsTheyWere)
{
    matricula(1, 1, 1, "PM", 2);
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_UltAul) "
        "VALUES ('2026/1', 1, 1, 3, '24', 0, 'CTR', 'RJ', CURRENT_DATE + 60)");
    TFrmFM& b = barra(1);
    const auto nadaMudou = [&] {
        EXPECT_EQ(ondeEsta(1), "1.1 PM 2");
        EXPECT_EQ(parcelasPorTurma(1), "1.1 x2");
        EXPECT_EQ(transferencias(1), "");
        EXPECT_EQ(vagasNivel(1, 1), "1");
        EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC1.1");
        EXPECT_EQ(b.Escolhas.at(0).NumNiv, 1);
        EXPECT_EQ(b.FrmFM1->EdtTurma->text(), " ABC1.1");
    };
    // A full class is refused on the screen.
    prompts.clear();
    mudaPara(b, "ABC1", "ABC1.3");
    EXPECT_EQ(prompts.texts().last(), "Turma não possui vaga disponível.");
    nadaMudou();
    // The last places taken by another workstation while the user answers: the server refuses.
    prompts.clear();
    prompts.onShow([this](const ui::Prompt& p) {
        if (p.text.contains("alteração no valor da mensalidade"))
            sql("UPDATE TbTurmas SET Num_VagDsp = 0 WHERE Num_Per = '2026/1' AND Num_Niv = 3");
    });
    mudaPara(b, "ABC3", "ABC3.1");
    prompts.onShow(nullptr);
    EXPECT_EQ(prompts.texts().last(), "Turma não possui mais vaga disponível.");
    EXPECT_FALSE(prompts.texts().contains("Haverá cobrança de taxa de transferência ?"));
    nadaMudou();
}

TEST_F(AlteracoesBarraTest, AChoiceNotWrittenChangesOnlyInMemory)
{
    TFrmFM& b = barra(2);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 3);
    ASSERT_EQ(b.Escolhas.at(0).PlaPgto, 3);
    const TEscolhaFM antes = b.Escolhas.at(0);
    prompts.clear();
    mudaPara(b, "ABC3", "ABC3.1");
    EXPECT_EQ(prompts.texts(), (QStringList{"Atenção. Deseja realmente efetuar uma mudança de nível/turma ?",
                                            "ATENÇÃO ! Deseja mudar o aluno da Turma ABC1.1 para a Turma ABC3.1 ?"}));
    const TEscolhaFM& e = b.Escolhas.at(0);
    EXPECT_EQ(e.Rotulo, "ABC3.1");
    EXPECT_EQ(e.NumNiv, 3);
    EXPECT_EQ(e.SglNiv, "ABC3");
    EXPECT_EQ(e.Status, "A");
    // The plan, its discounts and its due dates stay.
    EXPECT_EQ(e.PlaPgto, antes.PlaPgto);
    EXPECT_EQ(e.DscTPM, antes.DscTPM);
    EXPECT_EQ(e.Vencimentos, antes.Vencimentos);
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC3.1");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFTT"), "0");
    EXPECT_EQ(vagasNivel(1), "2");
    EXPECT_EQ(vagasNivel(3), "5");
}

TEST_F(AlteracoesBarraTest, APlanChangeRegeneratesTheInstalmentsUnlessOneIsPaid)
{
    matricula(1, 1, 1, "PM", 3);
    TFrmFM& b = barra(1);
    bool tabelaAberta = false;
    ao<TFrmConTPM>([&](TFrmConTPM&) {
        tabelaAberta = true;
        return static_cast<int>(QDialog::Rejected);
    });
    // "Não" to the question opens no table.
    prompts.answer(ui::Answer::No);
    painel(b, "PanTPM1")->click();
    EXPECT_FALSE(tabelaAberta);

    escolhePlano(b, 5);
    EXPECT_EQ(ondeEsta(1), "1.1 PM 5");
    EXPECT_EQ(parcelasPorTurma(1), "1.1 x5");
    EXPECT_EQ(parcelas(1), "1:-,2:12/03,3:11/04,4:11/05,5:10/06");
    const TEscolhaFM& e = b.Escolhas.at(0);
    EXPECT_EQ(e.PlaPgto, 5);
    // The TPM text the server computed.
    EXPECT_EQ(e.DscTPM, "5 x 230,00");
    EXPECT_EQ(b.EdtTPM->text(), "5 x 230,00");

    // One instalment paid: refused before the server is asked, everything as it was.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Par = 1");
    prompts.clear();
    escolhePlano(b, 2);
    ASSERT_EQ(prompts.shown().size(), 2);
    EXPECT_EQ(prompts.shown().last().icon, ui::Icon::Warning);
    EXPECT_TRUE(prompts.texts().last().startsWith("A alteração não foi efetuada, pois, há parcela(s) \rpaga(s) ou isenta(s)"));
    EXPECT_EQ(ondeEsta(1), "1.1 PM 5");
    EXPECT_EQ(parcelasPorTurma(1), "1.1 x5");
    EXPECT_EQ(b.Escolhas.at(0).PlaPgto, 5);

    // Locked meanwhile: no longer an enrolment whose plan may change.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 1");
    prompts.clear();
    escolhePlano(b, 2);
    EXPECT_EQ(prompts.texts().last(),
              "Não é possível alterar o plano de pagamento de um aluno que não esteja pré-matriculado ou matriculado.");
    EXPECT_EQ(ondeEsta(1), "1.1 MT 5");
}

TEST_F(AlteracoesBarraTest, ALirvanePlanChangeKeepsTheTablesDueDates)
{
    matricula(1, 7, 1, "PM", 1, "9999/9");
    TFrmFM& b = barra(1);
    ASSERT_EQ(b.LbxOutCur->item(0)->text(), "LV1");
    escolhePlano(b, 3);
    const TEscolhaFM& e = b.Escolhas.at(0);
    ASSERT_EQ(e.PlaPgto, 3);
    ASSERT_EQ(e.Vencimentos.size(), 2);
    EXPECT_EQ(um("SELECT string_agg(to_char(Dat_Ven, 'DD/MM/YYYY'), ',' ORDER BY Num_Par) FROM TbFF "
                 "WHERE Cod_Alu = 1 AND Num_Par > 1"),
              e.Vencimentos.join(','));
    EXPECT_EQ(ondeEsta(1), "1.1 PM 3");
}

TEST_F(AlteracoesBarraTest, CancellingAPreEnrolmentGivesThePlaceBackAndTakesItsPackage)
{
    matricula(1, 1, 1, "PM", 2);
    db::Query(*adminConnection, "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, "
                                "Flg_Mat, Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 2, 1, 1, 'F', 'CTR', 'PM', 2, 'PA')")
        .exec();
    sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto, Dat_Cri) "
        "VALUES (1, '2026/1', 1, 1, 1, 1, 1, '2026-01-01', 2, now()), (1, '2026/1', 1, 2, 1, 1, 1, '2026-01-01', 2, now())");
    ASSERT_EQ(vagasNivel(1), "1");
    TFrmFM& b = barra(1);
    ASSERT_EQ(b.LbxOutCur->count(), 2);
    b.SelecionaLinha(0);
    b.LbxOutCur->itemClicked(b.LbxOutCur->item(0));
    ASSERT_TRUE(painel(b, "PanCanMat1")->isEnabled());
    prompts.clear();
    painel(b, "PanCanMat1")->click();
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(prompts.texts().at(0), "Atenção: deseja cancelar a pré-matrícula na turma ABC1.1 ?");
    EXPECT_TRUE(prompts.texts().at(1).contains("o qual possui apenas duas matrículas. Se esta pré-matrícula for cancelada, "
                                               "todo o pacote também será cancelado"));
    EXPECT_EQ(ondeEsta(1), "2.1 PM 2");
    EXPECT_EQ(parcelasPorTurma(1), "2.1 x2");
    EXPECT_EQ(vagasNivel(1), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 1"), "1");
    ASSERT_EQ(b.LbxOutCur->count(), 1);
    EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC2.1");

    // Paid at another workstation after the bar loaded: the server refuses, nothing changes.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL WHERE Cod_Alu = 1");
    prompts.clear();
    painel(b, "PanCanMat1")->click();
    EXPECT_EQ(prompts.texts().last(), "Somente uma pré-matrícula pode ser cancelada.");
    EXPECT_EQ(ondeEsta(1), "2.1 MP 2");
    EXPECT_EQ(b.LbxOutCur->count(), 1);
}

TEST_F(AlteracoesBarraTest, TheValidityOfAPreEnrolmentChangesWhileItIsOne)
{
    matricula(1, 1, 1, "PM", 2);
    TFrmFM& b = barra(1);
    ASSERT_TRUE(painel(b, "PanAltValPM")->isEnabled());
    QStringList mensagensNoDialogo;
    bool ficouAberto = false;
    ao<TFrmAltValPreMat>([&](TFrmAltValPreMat& d) {
        d.show();
        EXPECT_FALSE(d.BtnGravar->isEnabled());
        d.wwDclDatVal->setText(hoje(-1));
        d.BtnGravar->click();
        d.wwDclDatVal->setText(hoje());
        d.BtnGravar->click();
        mensagensNoDialogo = prompts.texts();
        ficouAberto = d.result() != QDialog::Accepted;
        if (ficouAberto)
            d.reject();
        return d.result();
    });
    // A date before the server's is refused in the dialog; the server's date itself is accepted.
    prompts.clear();
    painel(b, "PanAltValPM")->click();
    EXPECT_EQ(mensagensNoDialogo, (QStringList{"Data Inferior à data atual!",
                                               "Confirma alteração de data de validade da pré-matrícula?"}));
    EXPECT_FALSE(ficouAberto);
    EXPECT_EQ(um("SELECT (Dat_ValPreMat::date = current_date)::text FROM TbMatricula WHERE Cod_Alu = 1"), "true");
    EXPECT_EQ(b.FrmFM1->EdtDatValPreMat->text(), " " + hoje());

    // No longer a pre-enrolment: the server says so and the dialog stays open.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP', Dat_ValPreMat = NULL WHERE Cod_Alu = 1");
    prompts.clear();
    painel(b, "PanAltValPM")->click();
    EXPECT_EQ(mensagensNoDialogo.last(), "Esta matrícula não é mais uma pré-matrícula; a validade não foi alterada.");
    EXPECT_TRUE(ficouAberto);
    EXPECT_EQ(ondeEsta(1), "1.1 MP 2");
}

// A level change prices the plan's text again, as it prices the open instalments: the stored text and the bar's
// say the new level's value, for the bar's own user.
TEST_F(AlteracoesBarraTest, ALevelChangePricesThePlanTextAgain)
{
    matricula(1, 1, 1, "PM", 3);
    sql("UPDATE TbMatricula SET Dsc_TPM = FnDscTPM(Num_Per, Cod_Cur, Num_Niv, Pla_Pgto, 0, 0, 0, 0) WHERE Cod_Alu = 1");
    const QString antes = um("SELECT Dsc_TPM FROM TbMatricula WHERE Cod_Alu = 1");
    const QString novo = um("SELECT FnDscTPM('2026/1', 1, 3, 3, 0, 0, 0, 0)");
    ASSERT_NE(antes, novo);
    entraComo(criaUsuario("barra", "b1", {"MitMatPreMat"}));
    TFrmFM& b = barra(1);
    for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes, ui::Answer::No})
        prompts.answer(a);
    mudaPara(b, "ABC3", "ABC3.1");
    ASSERT_EQ(ondeEsta(1), "3.1 PM 3");
    EXPECT_EQ(um("SELECT Dsc_TPM FROM TbMatricula WHERE Cod_Alu = 1"), novo);
    EXPECT_EQ(b.Escolhas.at(0).DscTPM, novo);
    EXPECT_EQ(b.EdtTPM->text(), novo);
    // A move within the level keeps the text.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_UltAul) "
        "VALUES ('2026/1', 1, 3, 2, '24', 5, 'CTR', 'RJ', CURRENT_DATE + 60)");
    sql("UPDATE TbMatricula SET Dsc_TPM = '3 x TEXTO' WHERE Cod_Alu = 1");
    for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Yes, ui::Answer::No})
        prompts.answer(a);
    mudaPara(b, "ABC3", "ABC3.2");
    ASSERT_EQ(ondeEsta(1), "3.2 PM 3");
    EXPECT_EQ(um("SELECT Dsc_TPM FROM TbMatricula WHERE Cod_Alu = 1"), "3 x TEXTO");
}
