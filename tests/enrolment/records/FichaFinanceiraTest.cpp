#include "core/data/ServicoCaixa.h"
#include "core/data/UtilitCx.h"
#include "enrolment/enrolbar/PainelOperacao.h"
#include "enrolment/records/TFrmFF.h"
#include "enrolment/changes/TFrmListaMatriculas.h"
#include "platform/db/DataSetModel.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

// A period with two levels of one course (ABC1 at 300, ABC2 at 200, plans of 5) and a fine of 2 %; every due
// date is past. Student 1 has instalments 1 and 2 of ABC1 paid and ABC2 all open.
class FichaFinanceiraTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        App::instance().criaModulos();
        App::instance().session().Cod_BxaIse = 7;
        App::instance().session().TaxBcoCob = 2.5;
        sql("UPDATE TbParametros SET TaxBcoCob = 2.50");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 300), ('2026/1', 1, 1, 2, '2026-01-01', 200)");
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Flg_Fxo = 'F' WHERE Num_Per = '2026/1'");
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2001-01-01' + Num_Par");
        matricula(1, 1, 2, "MP", 5);
        matriculaNivel2(1, "MP", 5);
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Par = 60, Vlr_Pgt = 60, Dat_Pgt = '2026-02-01' "
            "WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Par <= 2");
    }
    void TearDown() override
    {
        ServicoCaixa::instance().Cesta = nullptr;
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    void matriculaNivel2(int codAlu, const QString& flgMat, int plano)
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                           "Pla_Pgto, Flg_DatVen) VALUES ('2026/1', 1, 2, 1, %1, 'F', 'CTR', '%2', %3, 'PA')")
                .arg(codAlu)
                .arg(flgMat)
                .arg(plano));
    }

    // The record shown for a student.
    std::unique_ptr<TFrmFF> abre(TListFF& lista, int codAlu, const QString& modo = {})
    {
        auto ff = std::make_unique<TFrmFF>(nullptr, lista);
        ff->Modo = modo;
        ff->EdtCodAluno->setText(QString::number(codAlu));
        ff->show();
        return ff;
    }

    // A press and a release on the mark cell of a grid row.
    static void clica(TFrmFF& ff, int linha)
    {
        QTableView* g = ff.wwDbgFF;
        const QPoint p = g->visualRect(g->model()->index(linha, 0)).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }

    // The mark column, "S" or "N" per row.
    static QString marcas(TFrmFF& ff)
    {
        QString out;
        QAbstractItemModel* m = ff.wwDbgFF->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out += m->data(m->index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked ? 'S' : 'N';
        return out;
    }

    static QString celula(TFrmFF& ff, int linha, int coluna)
    {
        return ff.wwDbgFF->model()->index(linha, coluna).data().toString();
    }

    static TOpeRcbMens* mensal(int codAlu, const QString& nome, int codNiv, int parcela, const char* valor)
    {
        TOpeRcbMens::Dados d;
        d.Num_Per = "2026/1";
        d.Cod_Cur = 1;
        d.Num_Niv = codNiv;
        d.Num_Tur = codNiv == 1 ? 2 : 1;
        d.Plano = 5;
        d.Parcela = parcela;
        d.Vlr_Pgr = db::Money::parse(valor);
        return new TOpeRcbMens(codAlu, nome, 0, 1, d.Vlr_Pgr, {}, d);
    }

    // The basket's monthly items as "level.instalment=amount".
    static QString itens(const TListOpeBcx& cesta)
    {
        QStringList out;
        for (int i = 0; i < cesta.Count(); ++i)
            if (const auto* m = dynamic_cast<const TOpeRcbMens*>(cesta.Item(i)))
                out << QStringLiteral("%1.%2=%3").arg(m->D.Num_Niv).arg(m->D.Parcela).arg(m->Pco_Unit.toString());
        return out.join(',');
    }
};

TEST_F(FichaFinanceiraTest, LoadingRepairsDiscountsPreEnrolmentsAndExcessDiscounts)
{
    // Student 3: no proof or chain, a paid first instalment; student 4: a scholarship proof; student 5: a chain
    // entry with his instalments marked. Their stored discounts are then spoilt behind the functions' back.
    for (int a = 3; a <= 5; ++a)
        matricula(a, 1, 2, "PM", 3);
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) "
        "VALUES ('2026/1', 1, 1, 2, 4, 1, 20)");
    sql("UPDATE TbFF SET Flg_DesCPB = 'S' WHERE Cod_Alu = 5");
    sql("INSERT INTO TbCPB (Num_Per, Num_CPB, Cod_Alu, Nom_Alu, Sgl_Uni, Per_Des) VALUES ('2026/1', 1, 5, 'ALUNO 5', 'CTR', 20)");
    sql("UPDATE TbFF SET Per_Des = 20 WHERE Cod_Alu IN (3, 4, 5) AND Num_Par <= 2");
    sql("UPDATE TbFF SET Per_Des = 150 WHERE Cod_Alu IN (3, 4, 5) AND Num_Par = 3");
    sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Par = 100, Vlr_Pgt = 80 WHERE Cod_Alu = 3 AND Num_Par = 1");

    const auto estado = [this](int a) {
        return um(QStringLiteral("SELECT string_agg(Per_Des::numeric(9,2)::text, '|' ORDER BY Num_Par) || ' ' || "
                                 "(SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = %1) FROM TbFF WHERE Cod_Alu = %1").arg(a));
    };
    struct Caso {
        int aluno;
        QString esperado;
        QString grade;
    } casos[] = {
        // The paid instalment keeps its discount; the open ones lose theirs; the paid instalment enrols.
        {3, "20.00|0.00|0.00 MP", "20,00|0,00|0,00"},
        // A proof, or the chain share on marked instalments, gives each open one its discount again.
        {4, "20.00|20.00|20.00 PM", "20,00|20,00|20,00"},
        {5, "20.00|20.00|20.00 PM", "20,00|20,00|20,00"},
    };
    for (const Caso& c : casos) {
        TListFF lista;
        auto ff = abre(lista, c.aluno);
        EXPECT_EQ(estado(c.aluno), c.esperado) << c.aluno;
        QStringList grade;
        for (int r = 0; r < 3; ++r)
            grade << celula(*ff, r, 5);
        EXPECT_EQ(grade.join('|'), c.grade) << c.aluno;
        QApplication::processEvents();
        EXPECT_EQ(testsupport::colunasEstreitas(*ff->wwDbgFF), QStringList()) << c.aluno;
    }
}

TEST_F(FichaFinanceiraTest, InstalmentsTickUpwardsAndUntickFromTheTopEachLevelOnItsOwn)
{
    TListFF lista;
    auto ff = abre(lista, 1);
    ASSERT_EQ(marcas(*ff), "NNNNNNNNNN");
    // ABC1 rows 0-4 (1 and 2 paid), ABC2 rows 5-9.
    const struct {
        int linha;
        const char* depois;
    } passos[] = {
        {0, "NNNNNNNNNN"},  // paid
        {3, "NNNNNNNNNN"},  // 4 before 3
        {2, "NNSNNNNNNN"},  // the first open one
        {4, "NNSNNNNNNN"},  // 5 before 4
        {3, "NNSSNNNNNN"},
        {2, "NNSSNNNNNN"},  // 3 is not the highest ticked
        {6, "NNSSNNNNNN"},  // ABC2 starts at its own first open instalment
        {5, "NNSSNSNNNN"},
        {6, "NNSSNSSNNN"},  // ABC2's order does not follow ABC1's
        {3, "NNSNNSSNNN"},  // unticks the highest of ABC1
        {3, "NNSSNSSNNN"},  // and ticks it again
    };
    for (const auto& p : passos) {
        clica(*ff, p.linha);
        EXPECT_EQ(marcas(*ff), p.depois) << "row " << p.linha;
    }
    // 300 / 5 plus 2 % of the overdue amount for each ABC1 instalment; 200 / 5 with 0.80 for ABC2's second.
    EXPECT_EQ(ff->EdtTotPagar->text(), ff->EdtTotPagarTodas->text());
    EXPECT_EQ(ff->EdtTotPagar->text().replace(',', '.'), "203.20");
    // Outside the cash desk "CONFIRMAR" stays hidden, ticks or not.
    EXPECT_FALSE(ff->btnConfirma->isVisibleTo(ff.get()));
}

TEST_F(FichaFinanceiraTest, ExemptAndPaidRowsNeverTick)
{
    sql("UPDATE TbFF SET Cod_Bxa = 7 WHERE Cod_Alu = 1 AND Num_Niv = 2 AND Num_Par = 1");
    TListFF lista;
    auto ff = abre(lista, 1);
    EXPECT_EQ(celula(*ff, 5, 9), "ISENTO");
    clica(*ff, 5);
    clica(*ff, 1);
    EXPECT_EQ(marcas(*ff), "NNNNNNNNNN");
    EXPECT_EQ(lista.Count(), 0);
    // After an exemption the next instalment is the first open one.
    clica(*ff, 6);
    EXPECT_EQ(marcas(*ff), "NNNNNNSNNN");
}

TEST_F(FichaFinanceiraTest, TheCashDeskBasketIsRestoredUnlessConfirmed)
{
    for (const bool confirma : {false, true}) {
        SCOPED_TRACE(confirma ? "CONFIRMAR" : "fechar");
        TListOpeBcx cesta;
        ServicoCaixa::instance().Cesta = &cesta;
        // Put in the basket before the fine applied.
        cesta.Adiciona(mensal(1, "ALUNO 1", 1, 3, "60.00"));
        cesta.Adiciona(mensal(1, "ALUNO 1", 1, 4, "60.00"));
        auto* taxa = new TOpeRcbTaxa(2, "ALUNO 2", 0, 1, db::Money::parse("10"), {}, 1);
        cesta.Adiciona(taxa);
        {
            TListFF lista(&cesta);
            auto ff = abre(lista, 1, "OCX");
            // The student's instalments came from the basket and show ticked; the other student's fee stayed.
            EXPECT_EQ(marcas(*ff), "NNSSNNNNNN");
            EXPECT_EQ(cesta.Count(), 1);
            EXPECT_TRUE(ff->btnConfirma->isVisible());
            EXPECT_TRUE(ff->btnConfirma->isEnabled());
            clica(*ff, 3);
            clica(*ff, 3);
            clica(*ff, 3);
            EXPECT_EQ(marcas(*ff), "NNSNNNNNNN");
            if (confirma)
                ff->btnConfirma->click();
            else
                ff->reject();
            EXPECT_FALSE(ff->isVisible());
        }
        // The amounts are those computed on opening; a screen-made operation never reaches the basket unconfirmed.
        EXPECT_EQ(itens(cesta), confirma ? "1.3=61.20" : "1.3=61.20,1.4=61.20");
        EXPECT_EQ(cesta.Item(0), taxa);
    }
}

TEST_F(FichaFinanceiraTest, AnInstalmentReceivedElsewhereLeavesTheBasketOnConfirming)
{
    TListOpeBcx cesta;
    ServicoCaixa::instance().Cesta = &cesta;
    cesta.Adiciona(mensal(1, "ALUNO 1", 1, 3, "61.20"));
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Par = 3");
    {
        TListFF lista(&cesta);
        auto ff = abre(lista, 1, "OCX");
        EXPECT_EQ(marcas(*ff), "NNNNNNNNNN");
        EXPECT_EQ(ff->EdtTotPagar->text().replace(',', '.'), "0.00");
        ff->btnConfirma->click();
    }
    EXPECT_EQ(itens(cesta), "");
}

TEST_F(FichaFinanceiraTest, FineAndBankFeeTogglesAlternateAndWaitForUntickedRows)
{
    sql("UPDATE TbFF SET Flg_Mul = 'S' WHERE Cod_Alu = 1");
    TListFF lista;
    auto ff = abre(lista, 1);
    ff->wwDbgFF->selectRow(3);
    ff->PanMulta1->click();
    EXPECT_EQ(celula(*ff, 3, 7), "LIBERADA");
    EXPECT_EQ(um("SELECT Flg_Mul FROM TbFF WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Par = 4"), "N");
    ff->wwDbgFF->selectRow(3);
    ff->PanMulta1->click();
    EXPECT_EQ(celula(*ff, 3, 7), "1,20");

    ff->wwDbgFF->selectRow(2);
    ff->PanTaxaCobranca1->click();
    EXPECT_EQ(celula(*ff, 2, 11), "2,50");
    EXPECT_EQ(celula(*ff, 2, 9), "63,70");

    // With an instalment ticked, neither acts.
    clica(*ff, 2);
    ff->wwDbgFF->selectRow(2);
    prompts.clear();
    ff->PanTaxaCobranca1->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Desmarque as parcelas selecionadas antes de operar esta função."});
    EXPECT_EQ(um("SELECT Flg_TarCob FROM TbFF WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Par = 3"), "S");
}

// Closing with conversion turns what is due into one debit per level; reopening keeps them. A paid row's fine
// stays as it was paid.
TEST_F(FichaFinanceiraTest, ClosingConvertsAndReopeningKeepsTheDebits)
{
    sql("UPDATE TbDatVen SET Dat_Ven = current_date + 30");
    sql("UPDATE TbFF SET Dat_Ven = current_date + 30 WHERE Num_Par > 1");
    TListFF lista;
    auto ff = abre(lista, 1);
    ff->wwDbgFF->selectRow(0);
    ff->PanMulta1->click();
    EXPECT_EQ(um("SELECT Flg_Mul FROM TbFF WHERE Cod_Alu = 1 AND Num_Niv = 1 AND Num_Par = 1"), "S");

    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::Yes);
    ff->PanExcluir1->click();
    EXPECT_EQ(um("SELECT string_agg(Num_Niv || ':' || to_char(Vlr_DebCre, 'FM9990.00'), ' ' ORDER BY Num_Niv) FROM TbDebCrePer"),
              "1:180.00 2:200.00");
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Flg_FF, ',') FROM TbMatricula WHERE Cod_Alu = 1"), "F");
    EXPECT_EQ(ff->PanExcluir1->Rotulo()->text(), "REABRIR FF FECHADA");

    prompts.answer(ui::Answer::Yes);
    ff->PanExcluir1->click();
    EXPECT_TRUE(prompts.texts().contains("A FF foi reaberta."));
    EXPECT_EQ(um("SELECT string_agg(DISTINCT Flg_FF, ',') FROM TbMatricula WHERE Cod_Alu = 1"), "A");
    EXPECT_EQ(um("SELECT count(*) FROM TbDebCrePer"), "2");
    EXPECT_EQ(ff->PanExcluir1->Rotulo()->text(), "FECHAR ESTA FF");
}

TEST_F(FichaFinanceiraTest, EnablingFollowsRowsTargetsAndLockedOrTransferredEnrolments)
{
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
        "Flg_DatVen) VALUES ('2026/1', 1, 1, 1, 2, 'F', 'CTR', 'MT', 3, 'PA')");
    sql("INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra) VALUES ('2026/1', 1, 1, 1, 2, '2026-03-05')");
    {
        // No open record: every operation disabled but the reopening, and the locked enrolment's list opens.
        TListFF lista;
        sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 2");
        auto ff = abre(lista, 2);
        EXPECT_EQ(ff->wwDbgFF->model()->rowCount(), 0);
        for (PainelOperacao* p : {ff->PanFCB1, ff->PanCPB1, ff->PanDebCre1, ff->PanMulta1, ff->PanIsePar1, ff->PanPlaPgto1})
            EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
        EXPECT_EQ(ff->PanExcluir1->Rotulo()->text(), "REABRIR FF FECHADA");
        EXPECT_TRUE(ff->PanExcluir1->isEnabled());
        ASSERT_TRUE(ff->BtnAlunoMT->isEnabled());
        EXPECT_FALSE(ff->BtnAlunoTROU->isEnabled());
        QString lido;
        prompts.onDialog([&](QDialog& d) {
            auto* g = d.findChild<QTableView*>("DbgMatriculas");
            lido = d.windowTitle() + " " + g->model()->index(0, 0).data().toString() + " " +
                   g->model()->index(0, 1).data().toString();
            return int(QDialog::Accepted);
        });
        ff->BtnAlunoMT->click();
        EXPECT_EQ(lido, "MATRÍCULAS TRANCADAS ABC1.1 05/03/2026");
    }
    TListFF lista;
    auto ff = abre(lista, 1);
    // Rows: the operations by their rights.
    EXPECT_TRUE(ff->PanMulta1->isEnabled());
    EXPECT_TRUE(ff->PanPlaPgto1->isEnabled());
    EXPECT_TRUE(ff->PanTaxaCobranca1->isEnabled());
    EXPECT_TRUE(ff->PanFCB1->isEnabled());
    EXPECT_TRUE(ff->PanCPB1->isEnabled());
    EXPECT_TRUE(ff->PanExcluir1->isEnabled());
    EXPECT_EQ(ff->PanExcluir1->Rotulo()->text(), "FECHAR ESTA FF");
    EXPECT_FALSE(ff->btnConfirma->isEnabled());
}

TEST_F(FichaFinanceiraTest, AnotherOpenRecordLeadsToTheLirvaneLevelAndBack)
{
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('9999/9', 1, 7, 1, '2000-01-01', 600)");
    matricula(1, 7, 1, "MP", 3, "9999/9");
    sql("INSERT INTO TbLicMatLV (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, iNumLic) VALUES ('9999/9', 7, 1, 1, 1, 1)");
    TListFF lista;
    auto ff = abre(lista, 1);
    ASSERT_TRUE(ff->PanFFAbe1->isEnabled());
    EXPECT_FALSE(ff->DkcPeriodo->isVisible());
    ff->PanFFAbe1->click();
    ASSERT_TRUE(ff->DkcPeriodo->isVisible());
    ASSERT_EQ(ff->DkcPeriodo->count(), 1);
    EXPECT_EQ(ff->DkcPeriodo->itemText(0), "LV");
    ff->DkcPeriodo->setCurrentIndex(0);
    emit ff->DkcPeriodo->activated(0);
    EXPECT_FALSE(ff->DkcPeriodo->isVisible());
    EXPECT_TRUE(ff->RdbCurLV->isChecked());
    EXPECT_EQ(ff->DkcNiveis->currentText(), "LV1");
    EXPECT_EQ(ff->wwDbgFF->model()->rowCount(), 3);
    EXPECT_EQ(celula(*ff, 0, 2), "LV1");
    // From the Lirvane level the regular period is the other open record.
    EXPECT_EQ(ff->DkcPeriodo->itemText(0), "1/2026");

    ff->RdbCurReg->click();
    EXPECT_EQ(ff->wwDbgFF->model()->rowCount(), 10);
    EXPECT_FALSE(ff->DkcNiveis->isEnabled());
}
