// The front desk's hand-over to the real enrolment bar, and what the bar does after it keeps an enrolment.
#include "core/kit/CampoData.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmCCT.h"
#include "enrolment/frontdesk/TFrmCadCCT.h"
#include "enrolment/frontdesk/TFrmCriEnq.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/frontdesk/TFrmHomLIEV.h"
#include "tests/enrolment/Balcao.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QComboBox>

using namespace balcao;

// The enrolment road with a level "TN 1" of one class, priced.
class BarraMatriculaBalcaoTest : public MatriculaTest {
protected:
    void SetUp() override
    {
        MatriculaTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'TN 1')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_PriAul, "
            "Dat_UltAul, Hor_Ini, Hor_Fim) VALUES ('2026/1', 1, 2, 1, '24', 10, 'CTR', 'RJ', '2026-03-02', CURRENT_DATE + 60, "
            "'19:00', '21:00')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 2, '2026-01-01', 1150)");
    }

    // A placement of the named student through the 16+ table on "TN 1", by request or by the criterion.
    void enquadra(TFrmAtdInf& atd, const QString& nome, bool porSolicitacao)
    {
        ao<TFrmEnquadra>([=](TFrmEnquadra& d) {
            enquadra16(d, nome, "TN 1");
            return d.result();
        });
        ao<TFrmCriEnq>([=](TFrmCriEnq& d) {
            d.show();
            clica(d, porSolicitacao ? "RbtEnqSol" : "RbtEnqPELX");
            clica(d, "BtnRetBI");
            return d.result();
        });
        clica(atd, "LblEnqCur");
    }

    // The level's class, then FAZER PRÉ-M/M: the bar the front desk opened.
    TFrmFM& entregaABarra(TFrmAtdInf& atd)
    {
        ao<TFrmHorTur>([](TFrmHorTur& d) {
            d.show();
            d.findChild<QTableView*>("DbgHorTur")->selectRow(0);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
        clica(atd, "LblHorTur");
        clica(atd, "LblPreMat");
        TFrmFM* barra = TFrmFM::Aberta();
        EXPECT_NE(barra, nullptr);
        return *barra;
    }

    // On the bar: FI picks the registered student of that name, TPM the plan, PRÉ-MATRICULAR writes the row.
    void preMatricula(TFrmFM& b, int codAlu)
    {
        ao<TFrmFI>([=](TFrmFI& fi) {
            fi.CodAluno = codAlu;
            fi.HomonimoEscolhido = true;
            return int(QDialog::Accepted);
        });
        clica(b, "BtnFI");
        ASSERT_EQ(b.LbxOutCur->count(), 1);
        b.SelecionaLinha(0);
        escolhePlano(b, 5);
        ao<TFrmPreMat>([](TFrmPreMat& d) {
            d.wwDclDatVal->setText(QDate::currentDate().addDays(7).toString("dd/MM/yyyy"));
            d.BtnGravar->click();
            return d.result();
        });
        ao<TFrmMat>([](TFrmMat& m) {
            m.BtnPreMat->click();
            return m.result();
        });
        prompts.answer(ui::Answer::No);  // "Imprimir comprovante ?"
        clica(b, "BtnPreMat");
    }

    QString origem(int codAlu)
    {
        return um(QStringLiteral("SELECT Flg_Mat || '|' || Num_Tur || '|' || Flg_CAA || '|' || coalesce(Flg_OriCAA, '') "
                                 "FROM TbMatricula WHERE Cod_Alu = %1").arg(codAlu));
    }
};

TEST_F(BarraMatriculaBalcaoTest, PlacementToPreEnrolmentRecordsItsOrigin)
{
    sql("UPDATE TbAlunos SET Nom_Alu = 'ANA' WHERE Cod_Alu = 1");
    sql("UPDATE TbAlunos SET Nom_Alu = 'BETO' WHERE Cod_Alu = 2");
    sql("UPDATE TbAlunos SET Nom_Alu = 'CAIO' WHERE Cod_Alu = 3");
    {
        TFrmAtdInf atd;
        atd.show();
        enquadra(atd, "ANA", true);
        EXPECT_EQ(um("SELECT count(*) || Nom_Int || Cod_Cur || Num_Niv FROM TbLogAtd GROUP BY Nom_Int, Cod_Cur, Num_Niv"),
                  "1ANA12");
        TFrmFM& b = entregaABarra(atd);
        EXPECT_EQ(b.EdtNomAlu->text().trimmed(), "ANA");
        preMatricula(b, 1);
        EXPECT_EQ(origem(1), "PM|1|S|E") << prompts.texts().join('|').toStdString();
        delete &b;

        // A later placement by the franchise's criterion drops the request.
        clica(atd, "BtnLimpar");
        enquadra(atd, "BETO", true);
        enquadra(atd, "BETO", false);
        preMatricula(entregaABarra(atd), 2);
        EXPECT_EQ(origem(2), "PM|1|N|") << prompts.texts().join('|').toStdString();
        delete TFrmFM::Aberta();
    }

    // A candidate placed by a classification test.
    TFrmAtdInf atd;
    atd.show();
    ao<TFrmCadCCT>([this](TFrmCadCCT& d) {
        d.show();
        d.findChild<QLineEdit*>("wwDclDatTeste")->setText("10/02/2026");
        d.findChild<QLineEdit*>("MskHorTeste")->setText("14:30");
        d.findChild<QLineEdit*>("EdtNomAluno")->setText("CAIO");
        auto* niveis = d.findChild<QComboBox*>("DkcNiveis");
        niveis->setCurrentIndex(niveis->findText("TN 1"));
        clica(d, "BtnOK");
        return d.result();
    });
    cctDoEnquadramento(atd, [](TFrmCCT& cct) { clica(cct, "BtnNovo"); });
    preMatricula(entregaABarra(atd), 3);
    EXPECT_EQ(origem(3), "PM|1|S|C") << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbLogAtd"), "3");
    delete TFrmFM::Aberta();
}

TEST_F(BarraMatriculaBalcaoTest, KeptEnrolmentListsTheSameNameEntriesOfTheList)
{
    sql("UPDATE TbAlunos SET Nom_Alu = 'MARIA SOUZA' WHERE Cod_Alu = 1");
    for (const char* nome : {"ANA MARIA SOUZA", "MARIA SOUZA LIMA"})
        sql(QStringLiteral("INSERT INTO TbLIEV (Num_Per, Dat, Flg_LIEV, Nom_Alu, Cod_Cur, Num_Niv) "
                           "VALUES ('2026/1', LOCALTIMESTAMP, 'I', '%1', 1, 1)").arg(nome));
    QStringList listados;
    ao<TFrmHomLIEV>([&](TFrmHomLIEV& d) {
        auto* g = d.findChild<QTableWidget*>("wwDbgHomLIEV");
        for (int r = 0; r < g->rowCount(); ++r)
            listados << g->item(r, 3)->text();
        d.Marca(0);
        prompts.answer(ui::Answer::Yes);
        clica(d, "BtnExcluir");
        return int(QDialog::Rejected);
    });
    TFrmFM& b = barra(1);
    escolheTurma(b, "ABC1", 1, 0);
    escolhePlano(b, 5);
    ao<TFrmMat>([](TFrmMat& m) {
        m.BtnPreMat->click();
        return m.result();
    });
    ao<TFrmPreMat>([](TFrmPreMat& d) {
        d.wwDclDatVal->setText(QDate::currentDate().addDays(7).toString("dd/MM/yyyy"));
        d.BtnGravar->click();
        return d.result();
    });
    prompts.answer(ui::Answer::No);  // "Imprimir comprovante ?"
    botao(b, "BtnPreMat")->click();
    EXPECT_EQ(matriculas(), "1:2026/1:1.1:PM:-:7");
    EXPECT_EQ(listados, QStringList{"ANA MARIA SOUZA"});
    EXPECT_EQ(um("SELECT string_agg(Nom_Alu, ',') FROM TbLIEV"), "MARIA SOUZA LIMA");
}
