#pragma once

#include "enrolment/changes/TFrmDigFilial.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/changes/TFrmTROU.h"
#include "platform/ui/AjustesTela.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

// The enrolment road's branch CTR with a second branch NOR, a next period 2026/2 (after the term) and ANA (student 1) paid
// ("MP") in ABC1.2 of 2026/1, with a history row of 2025/2. Transfers go through the transfer screen.
class TransferenciaTest : public MatriculaTest {
protected:
    void SetUp() override
    {
        MatriculaTest::SetUp();
        // The windows open as the programs open them: as wide as their titles.
        ui::instalaAjustesDeTela(*qApp);
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('NOR', 'OUTRA', 'UNIDADE NORTE', 'RJ')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/2', CURRENT_DATE + 170, CURRENT_DATE + 300)");
        sql("UPDATE TbAlunos SET Nom_Alu = 'ANA' WHERE Cod_Alu = 1");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, "
            "Flg_DatVen, Not_MF, Via_HE) VALUES ('2025/2', 1, 1, 1, 1, 'CTR', 'MP', 1, 'PA', 8.5, 'S')");
        matricula(1, 1, 2, "MP", 2);
        sql("UPDATE TbMatricula SET Num_Fal = 3, Not_MPE = 7.25 WHERE Num_Per = '2026/1' AND Cod_Alu = 1");
    }

    // The transfer screen on a student, shown as the menu opens it.
    TFrmTROU& tela(int codAlu)
    {
        tela_.reset(new TFrmTROU);
        tela_->setAttribute(Qt::WA_DeleteOnClose, false);
        tela_->show();
        tela_->CarregaAluno(codAlu, um(QStringLiteral("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = %1").arg(codAlu)));
        return *tela_;
    }

    // The destination dialog's answer: a branch code or "FRQ:<name as typed>", the destination period in
    // display form (empty: none chosen) and the folder of the file (empty: no file).
    void destino(const QString& onde, const QString& periodo = "2/2026", const QString& pasta = {})
    {
        ao<TFrmDigFilial>([=, this](TFrmDigFilial& d) {
            d.show();
            larguraDestino = d.width();
            unidades = QStringList();
            for (int i = 0; i < d.DkcUnidade->count(); ++i)
                unidades << d.DkcUnidade->itemText(i);
            if (onde.startsWith("FRQ:")) {
                d.RbtFranquia->click();
                d.EdtNomFrq->setText(onde.mid(4));
            } else {
                d.DkcUnidade->setCurrentIndex(d.DkcUnidade->findText(onde));
            }
            for (int i = 0; i < d.CbxNumPer->count(); ++i)
                if (!periodo.isEmpty() && d.CbxNumPer->itemText(i).trimmed() == periodo)
                    d.CbxNumPer->setCurrentIndex(i);
            if (!pasta.isEmpty()) {
                d.ChbMidElet->click();
                d.DilMidia->setText(pasta);
            }
            EXPECT_TRUE(d.BtnOK->isEnabled());
            d.BtnOK->click();
            return d.result();
        });
    }

    // Transfers the enrolment the viewer shows.
    void transfere(TFrmTROU& t) { painel(t, "PanTROU")->click(); }

    QStringList unidades;
    int larguraDestino = 0;

    void TearDown() override
    {
        tela_.reset();
        MatriculaTest::TearDown();
    }

private:
    std::unique_ptr<TFrmTROU> tela_;
};
