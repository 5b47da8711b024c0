/*
 * Adds to the branch of EnrolmentTest one enrolment whose student, class, price and school details
 * are filled in. SetUp creates the program's modules, then seeds the rows with the enrolment last;
 * TearDown releases the modules before the base cleans up. A test that meets dialogs calls
 * escolhePrimeiraMatricula beforehand, since it only installs the handler that answers them.
 */
#pragma once

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

// The complete record's branch: student 1 (female, father responsible) enrolled "MP" on plan 3 in class ABC1.1 of the
// current period, which meets on Mondays and Wednesdays from 08:00 to 09:30, at 300,00 a period.
class FichaCompletaTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        App::instance().criaModulos();
        App::instance().session().Sgl_Uni = "CTR";
        App::instance().session().Nom_Ope = "UNIDADE CENTRO";
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/1'");
        sql("UPDATE TbUnidades SET Raz_Soc = 'ESCOLA CENTRO LTDA', CGC = '11.222.333/0001-44', Cid = 'NITEROI', "
            "Tel = '2222-1111' WHERE Sgl_Uni = 'CTR'");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('NRT', 'NORTE', 'UNIDADE NORTE', 'RJ')");
        // Both classes of course 1 get these hours; the days stay as EnrolmentTest wrote them,
        // '24' for class 1.
        sql("UPDATE TbTurmas SET Hor_Ini = '08:00', Hor_Fim = '09:30' WHERE Num_Per = '2026/1' AND Cod_Cur = 1");
        sql("UPDATE TbPeriodos SET Per_Mul = 2, Per_JurMor = 0 WHERE Num_Per = '2026/1'");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        // The price belongs to group 1, to which CTR was just tied; 300 on plan 3 makes
        // instalments of 100,00.
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/1', 1, 1, 1, '2026-01-01', 300)");
        sql("UPDATE TbAlunos SET Nom_Alu = 'ANA LIMA', Flg_Sxo = 'F', Flg_Res = 'P', Nom_Pai = 'JOSE LIMA', "
            "Nom_Mae = 'MARIA LIMA', End_Res = 'RUA A, 1', Bai_Res = 'CENTRO', Cid_Res = 'NITEROI', UF_Res = 'RJ', "
            "CEP_Res = '24000-000', Num_CPFRes = '123.456.789-09', Dat_Nas = '2012-05-03' WHERE Cod_Alu = 1");
        matricula(1, 1, 1, "MP", 3);
    }
    void TearDown() override
    {
        App::instance().liberaModulos();
        EnrolmentTest::TearDown();
    }

    // Chooses the first enrolment of the selection dialog; any other dialog goes to `outro`.
    void escolhePrimeiraMatricula(std::function<int(QDialog&)> outro = {})
    {
        // The handler keeps its own copy of `outro`, because it runs after this call has returned.
        prompts.onDialog([outro](QDialog& d) {
            if (auto* grade = d.findChild<QTableWidget*>("DbgMatriculas")) {
                if (grade->rowCount() == 0)
                    return int(QDialog::Rejected);
                grade->setCurrentCell(0, 0);
                // setCurrentCell does not emit cellClicked, so a slot waiting for the user's click
                // needs the signal sent by hand.
                emit grade->cellClicked(0, 0);
                d.findChild<QPushButton*>("BtnOK")->click();
                return d.result();
            }
            return outro ? outro(d) : int(QDialog::Rejected);
        });
    }
};
