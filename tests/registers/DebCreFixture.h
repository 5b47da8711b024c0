#pragma once

#include "core/kit/TFrmConAlu.h"
#include "core/session/App.h"
#include "tests/registers/RegistersFixture.h"

// Student 10 enrolled in level 1.1 of 2026/3 (class 1, plan 4 of 250.00 each: integral value 1000.00) with
// four open instalments; level 1.2 has an enrolment but no price. Fine: 2 % once a payment is late.
class DebCreBase : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV) VALUES ('CTR', '2026/3', '9999/9')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul, Per_Mul, Flg_Fxo, Num_DiaAtr) VALUES "
            "('2026/3', current_date - 60, current_date + 120, 2, 'N', 30)");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ADU1', 'S'), (1, 2, 2, 'L2', 'A', 'ADU2', 'S')");
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 3, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
            "('2026/3', 1, 1, 1, current_date - 30, 1000.00)");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/3', 4, 0, 'R')");
        sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Flg_Mat, Flg_FF) VALUES "
            "('2026/3', 1, 1, 1, 10, 4, 'MP', 'A'), ('2026/3', 1, 2, 1, 10, 4, 'MP', 'A')");
        sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Per_Des, Flg_Mul) "
            "SELECT '2026/3', 10, 1, 1, 1, 4, g, CASE WHEN g > 1 THEN current_date + 30 * (g - 1) END, 0, 'S' "
            "FROM generate_series(1, 4) g");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Nom_Mae, Flg_Res, End_Res, Bai_Res, Cid_Res, UF_Res, "
            "CEP_Res) VALUES (10, 'MARIA DA SILVA', 'F', 'CTR', 'ANA DA SILVA', 'M', 'RUA A, 1', 'CENTRO', 'NITERÓI', "
            "'RJ', '24000-000')");
        SessionState& s = App::instance().session();
        s.Num_PerAtu = "2026/3";
        s.sNumPerLV = "9999/9";
    }
};

// An entry screen of a student's period (TFrmCadDebCre, TFrmCadIsePar) opened over the fixture's data.
template <typename Tela>
class EntradaAlunoTest : public DebCreBase {
protected:
    void TearDown() override
    {
        form.reset();
        DebCreBase::TearDown();
    }
    void abre(int alunoFixo = 0, const QString& periodo = {})
    {
        form = std::make_unique<Tela>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->AlunoFixo = alunoFixo;
        form->PeriodoChamador = periodo;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit* edit(const char* nome) { return form->template findChild<QLineEdit*>(nome); }
    // Presses "&PESQUISAR ALUNO" and, in the search, looks the name up and chooses its first row (none: the
    // search is cancelled). Gives the kind of search the screen asked for, -1 when none opened.
    int pesquisaAluno(const QString& nome)
    {
        int tipo = -1;
        prompts.onDialog([&](QDialog& d) {
            auto* pesquisa = qobject_cast<TFrmConAlu*>(&d);
            if (!pesquisa)
                return int(QDialog::Rejected);
            tipo = pesquisa->TipoPesquisa;
            pesquisa->show();
            pesquisa->findChild<QLineEdit*>("EdtNomAlu")->setText(nome);
            pesquisa->Procura();
            auto* ok = pesquisa->findChild<QPushButton*>("BtnOK");
            if (!ok->isEnabled()) {
                pesquisa->reject();
                return pesquisa->result();
            }
            ok->click();
            return pesquisa->result();
        });
        clica(*form, "BtnPesquisar");
        prompts.onDialog({});
        return tipo;
    }
    std::unique_ptr<Tela> form;
};
