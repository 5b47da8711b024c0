// A receipt the cash desk takes from the financial record: instalments ticked on the record with a discount, a
// fine, the bank fee and the level's carried credit, received through the payment entry, are booked at the
// amounts the record showed, to the cent.
#include "cashdesk/TfrmOpeRcb.h"
#include "core/data/TdmCaixa.h"
#include "enrolment/enrolbar/PainelOperacao.h"
#include "enrolment/records/TFrmFF.h"
#include "tests/cashdesk/GradePagamento.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QLabel>
#include <QTest>

class RecebimentoFichaTest : public MatriculaTest {};

TEST_F(RecebimentoFichaTest, WhatTheRecordShowsBooksToTheCent)
{
    // Level ABC1 at 1150.00 on plan 5 (230.00), 10 % off through the relatives' chain; instalment 2 forty days
    // late (2 % of the net value) with the bank fee of 2.50; a carried credit of 1.5 % of the level (17.25).
    matricula(1, 1, 2, "MP", 5);
    sql("UPDATE TbFF SET Flg_DesCPB = 'S' WHERE Cod_Alu = 1");
    sql("INSERT INTO TbCPB (Num_Per, Num_CPB, Cod_Alu, Sgl_Uni, Per_Des) VALUES ('2026/1', 1, 1, 'CTR', 10)");
    sql("UPDATE TbFF SET Dat_Ven = current_date - 40, Flg_TarCob = 'S' WHERE Cod_Alu = 1 AND Num_Par = 2");
    sql("INSERT INTO TbSaldoDebCre VALUES ('2026/1', 1, 1, 1, 'C', 1.5)");
    sql("UPDATE TbParametros SET TaxBcoCob = 2.50");
    App::instance().session().TaxBcoCob = 2.5;
    // The cashier's book, opened through the cash-book functions.
    TdmCaixa::instance().IncBCX("CTR", 0, QString(), -1, TdmCaixa::instance().NovoCCF("CTR"), codCaixa, QDate::currentDate());

    QStringList mostrado;
    ao<TFrmFF>([&mostrado](TFrmFF& ff) {
        ff.EdtCodAluno->setText("1");
        ff.show();
        QTableView* g = ff.wwDbgFF;
        for (int linha : {0, 1}) {
            const QPoint p = g->visualRect(g->model()->index(linha, 0)).center();
            QTest::mousePress(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            QTest::mouseRelease(g->viewport(), Qt::LeftButton, Qt::NoModifier, p);
            mostrado << g->model()->index(linha, 9).data().toString();
        }
        ff.btnConfirma->click();
        return ff.result();
    });
    ao<TfrmOpeRcb>([](TfrmOpeRcb& d) {
        d.show();
        escolhe(d, 0, "DINHEIRO");
        digita(d, 0, 1, "403,39");
        d.sg1->setCurrentCell(1, 0);
        d.BtnOK->click();
        return d.result();
    });
    AbreCaixa(nullptr, ChamadorCaixa::Menu);
    auto* hub = qobject_cast<TfrmOCX*>(ServicoCaixa::instance().Hub.data());
    ASSERT_NE(hub, nullptr);
    hub->findChild<QPushButton*>("PanRcbMens")->click();
    EXPECT_EQ(mostrado, QStringList({"189,75", "213,64"})) << prompts.texts().join("\n").toStdString();
    ASSERT_EQ(hub->lblTotalReceber->text(), "403,39");
    EXPECT_EQ(hub->lblTotalReceber->text(), "403,39");
    hub->SpbReceber->click();

    EXPECT_EQ(prompts.texts().last(), "Operação de recebimento finalizada.") << prompts.texts().join('\n').toStdString();
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ' ' || Vlr_Par || ' ' || Vlr_Mul || ' ' || VlrTarCob || ' ' || "
                 "coalesce(Vlr_DebCre || Flg_DebCre, '-') || ' ' || Vlr_Pgt, ', ' ORDER BY Num_Par) FROM TbFF "
                 "WHERE Cod_Alu = 1 AND Cod_Bxa = 1"),
              "1 230.00 0.00 0.00 17.25C 189.75, 2 230.00 4.14 2.50 - 213.64");
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || Vlr_Des || ':' || Vlr_Tot, ' ' ORDER BY Num_Ite) FROM TbServicosNFEmi"),
              "1:23.00:189.75 2:23.00:213.64");
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) FROM TbMovBcx"), "403.39");
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "0");
}
