// The enrolment bar around the step: loading, handing over, clearing and deleting, the viewer, the same-name
// dialog and the receipt's page model.
#include "core/data/ServicoBarraMatricula.h"
#include "core/kit/CampoData.h"
#include "enrolment/records/TFrmFI.h"
#include "enrolment/enrolbar/TFrmFM1.h"
#include "enrolment/records/TFrmHomFI.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "tests/enrolment/MatriculaFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

class BarraTest : public MatriculaTest {
protected:
    void SetUp() override
    {
        MatriculaTest::SetUp();
        sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_ALU', 40) "
            "ON CONFLICT (Nom_Seq) DO UPDATE SET Num_Seq = 40");
    }

    // FI answers with a new student of that name, saved.
    void fiCriaAluno(const QString& nome)
    {
        ao<TFrmFI>([=](TFrmFI& fi) {
            fi.show();
            fi.findChild<QLineEdit*>("EdtNomAlu")->setText(nome);
            fi.findChild<QComboBox*>("CmbSxo")->setCurrentIndex(1);
            fi.findChild<CampoData*>("EdtDatNas")->setText("01/02/2012");
            fi.findChild<QRadioButton*>("RbtProprio")->click();
            fi.findChild<QPushButton*>("BtnGravar")->click();
            return fi.result();
        });
    }
    QString alunos() { return um("SELECT string_agg(Cod_Alu::text, ',' ORDER BY Cod_Alu) FROM TbAlunos"); }
};

TEST_F(BarraTest, AStudentCreatedInTheVisitGoesWhenLeftWithoutEnrolment)
{
    // LIMPAR: the student FI created now, with nothing referring to him, is deleted.
    {
        TFrmFM& b = barra(0);
        fiCriaAluno("NOVO ALUNO");
        botao(b, "BtnFI")->click();
        ASSERT_EQ(b.CodAluno(), 41);
        EXPECT_EQ(b.EdtNomAlu->text().trimmed(), "NOVO ALUNO");
        EXPECT_TRUE(botao(b, "BtnTurma")->isEnabled());
        botao(b, "BtnLimpar")->click();
        EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 41"), "0");
        EXPECT_TRUE(b.EdtCodAlu->text().isEmpty());
    }
    // Closing: the same; a student with an amount paid stays, and so does the amount.
    {
        TFrmFM& b = barra(0);
        fiCriaAluno("OUTRO ALUNO");
        botao(b, "BtnFI")->click();
        ASSERT_EQ(b.CodAluno(), 42);
        sql("INSERT INTO TbValorAcuPago (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu) VALUES ('2026/1', 42, 1, 50)");
        EXPECT_TRUE(b.close());
        EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 42"), "1");
        EXPECT_EQ(um("SELECT Vlr_Acu FROM TbValorAcuPago WHERE Cod_Alu = 42"), "50.00");
    }
    {
        TFrmFM& b = barra(0);
        fiCriaAluno("TERCEIRO ALUNO");
        botao(b, "BtnFI")->click();
        ASSERT_EQ(b.CodAluno(), 43);
        EXPECT_TRUE(b.close());
        EXPECT_EQ(um("SELECT count(*) FROM TbAlunos WHERE Cod_Alu = 43"), "0");
    }
    // A student found by the search is never deleted, nor one whose branch does not offer FI's delete.
    barra(2);
    botao(*TFrmFM::Aberta(), "BtnLimpar")->click();
    sql("UPDATE TbParametros SET Flg_SoFI = 'N'");
    App::instance().session().Flg_SoFI = "N";
    TFrmFM& b = barra(0);
    fiCriaAluno("QUARTO ALUNO");
    botao(b, "BtnFI")->click();
    botao(b, "BtnLimpar")->click();
    EXPECT_EQ(alunos(), "1,2,3,4,5,42,44");
}

TEST_F(BarraTest, LoadsEveryEnrolmentAsALineAndTheViewerStepsThroughThem)
{
    // 22 levels of the student, written in the period: no limit of 21 lines.
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) "
        "SELECT 1, n, n, 'L' || n, 'A', 'ABC' || n FROM generate_series(2, 22) n");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) "
        "SELECT '2026/1', 1, n, 1, '24', 5, 'CTR', 'RJ' FROM generate_series(2, 22) n");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM) "
        "SELECT '2026/1', 1, n, 1, 1, 'CTR', CASE WHEN n = 1 THEN 'PM' WHEN n = 2 THEN 'MD' ELSE 'MP' END, 0, 'TPM ' || n "
        "FROM generate_series(1, 22) n");
    sql("UPDATE TbMatricula SET Dat_ValPreMat = DATE '2026-12-20' WHERE Num_Niv = 1");
    TFrmFM& b = barra(1);
    ASSERT_EQ(b.LbxOutCur->count(), 22);
    EXPECT_EQ(b.LbxOutCur->item(21)->text(), "ABC22.1");
    TFrmFM1& v = *b.FrmFM1;
    ASSERT_TRUE(v.isVisible());
    // The first: a pre-enrolment, and the bar's buttons for it.
    EXPECT_TRUE(v.RbtPreMat->isChecked());
    EXPECT_EQ(v.EdtDatValPreMat->text(), " 20/12/2026");
    EXPECT_EQ(v.EdtTurma->text(), " ABC1.1");
    EXPECT_FALSE(v.BtnAnterior->isEnabled());
    EXPECT_TRUE(v.BtnProximo->isEnabled());
    EXPECT_TRUE(botao(b, "BtnMat")->isEnabled());
    EXPECT_FALSE(botao(b, "BtnPreMat")->isEnabled());
    EXPECT_EQ(b.EdtTPM->text(), "TPM 1");
    // The next: "MD" on the MP radio, which allows what "MP" allows.
    v.BtnProximo->click();
    EXPECT_TRUE(v.RbtMatPle->isChecked());
    EXPECT_EQ(v.RbtMatPle->text(), "MD - MATRICULADO DEPENDENTE");
    EXPECT_FALSE(botao(b, "BtnMat")->isEnabled());
    EXPECT_TRUE(botao(b, "BtnTurma")->isEnabled());
    EXPECT_EQ(b.LinhaSelecionada(), 1);
    // Clicking a line shows its enrolment; the last has no "next".
    b.SelecionaLinha(21);
    b.LbxOutCur->itemClicked(b.LbxOutCur->item(21));
    EXPECT_EQ(v.EdtTurma->text(), " ABC22.1");
    EXPECT_EQ(v.RbtMatPle->text(), "MP - MATRICULADO PLENO");
    EXPECT_FALSE(v.BtnProximo->isEnabled());
    EXPECT_TRUE(v.BtnAnterior->isEnabled());
    // Closing the viewer clears the bar.
    v.close();
    EXPECT_EQ(b.LbxOutCur->count(), 0);
    EXPECT_TRUE(b.EdtCodAlu->text().isEmpty());
}

TEST_F(BarraTest, AHandedOverChoiceStartsOnTheUsualDueDates)
{
    ServicoBarraMatricula::Entrega entrega;
    entrega.Modo = "BI";
    entrega.NomAlu = "INTERESSADO";
    entrega.PeriodoInicial = "2026/1";
    ServicoBarraMatricula::Escolha e;
    e.Rotulo = "ABC1.2";
    e.SglNiv = "ABC1";
    e.CodCur = 1;
    e.NumNiv = 1;
    e.NumTur = 2;
    e.FlgDatVen = "A2";
    entrega.escolha = e;
    ServicoBarraMatricula::instance().Cria(entrega);
    std::unique_ptr<TFrmFM> b(TFrmFM::Aberta());
    ASSERT_NE(b, nullptr);
    b->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(ServicoBarraMatricula::instance().Existe());
    EXPECT_EQ(b->Escolhas.at(0).FlgDatVen, "PA");
    EXPECT_EQ(b->EdtFlgDatVen->text(), "Vencimento: PA");
    EXPECT_EQ(b->LinhaSelecionada(), 0);
    // Without a student the choices wait for one: only the search, FI and LIMPAR.
    EXPECT_TRUE(botao(*b, "BtnFI")->isEnabled());
    EXPECT_FALSE(botao(*b, "BtnMat")->isEnabled());
}

TEST_F(BarraTest, SameNameDialogOffersTheStudentsWhoseNameEndsWithIt)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES "
        "(10, 'JOAO SILVA', 'M', 'CTR', 'A'), (11, 'SILVANA X', 'F', 'CTR', 'A'), (12, 'ANA_SILVA', 'F', 'CTR', 'A')");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 2, 10, 'CTR', 'MP', 'S')");
    TFrmFM& b = barra(3);
    const struct {
        const char* nome;
        const char* alunos;
    } casos[] = {{"silva", "ANA_SILVA,JOAO SILVA"}, {"_SILVA", "ANA_SILVA"}, {"O_SILVA", ""}, {"%X", ""}, {"SILVANA", ""}};
    for (const auto& c : casos) {
        TFrmHomFI d;
        d.NomePesquisa = c.nome;
        const bool achou = d.PesquisaHomonimos();
        QStringList nomes;
        for (int r = 0; achou && r < d.DbgAlunos->model()->rowCount(); ++r)
            nomes << d.DbgAlunos->model()->index(r, 1).data().toString().trimmed();
        EXPECT_EQ(nomes.join(','), QLatin1String(c.alunos)) << c.nome;
        EXPECT_EQ(achou, !QString(c.alunos).isEmpty()) << c.nome;
        EXPECT_EQ(d.BtnOK->isEnabled(), achou) << c.nome;
    }
    // Cancelling leaves the bar as it was; choosing shows the student's enrolments and hands him to the bar.
    {
        TFrmHomFI d;
        d.NomePesquisa = "SILVA";
        ASSERT_TRUE(d.PesquisaHomonimos());
        d.show();
        d.BtnCancelar->click();
        EXPECT_EQ(b.CodAluno(), 3);
    }
    TFrmHomFI d;
    d.NomePesquisa = "SILVA";
    ASSERT_TRUE(d.PesquisaHomonimos());
    d.show();
    d.DbgAlunos->selectRow(1);
    EXPECT_EQ(d.DbgTurmas->model()->index(0, 1).data().toString(), "ABC1.2");
    d.BtnOK->click();
    EXPECT_TRUE(d.Selecionou);
    EXPECT_EQ(d.AlunoSelecionado, 10);
    EXPECT_EQ(b.CodAluno(), 10);
    EXPECT_EQ(b.EdtNomAlu->text().trimmed(), "JOAO SILVA");
}

TEST_F(BarraTest, ReceiptBlocksDueDatesAndLateFeeText)
{
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 12, 0, 'R')");
    sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-02-10' + (Num_Par - 1) * 30 WHERE Num_Per = '2026/1'");
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM, "
        "Per_Des, Per_DesAdc1, Flg_DatVen, Dat_ValPreMat) VALUES "
        "('2026/1', 1, 1, 1, 1, 'CTR', 'MP', 12, '12 x 95,83', 0, 0, 'PA', NULL), "
        "('2026/1', 2, 1, 1, 1, 'CTR', 'PM', 2, '2 x 10,00 c/ Desc.', 10, 5, 'PA', DATE '2026-12-24'), "
        "('9999/9', 7, 1, 1, 1, 'CTR', 'PM', 1, '1 x 900,00', 0, 0, 'PA', DATE '2026-12-24')");
    sql("INSERT INTO TbTipBolsa (Num_Per, Cod_TipBol, Nom_Cam) VALUES ('2026/1', 1, 'CONVENIO EMPRESA')");
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB, Dat_Cri) VALUES "
        "('2026/1', 2, 1, 1, 1, 1, 10, now())");

    TFrmImCmpPre fm(TFrmImCmpPre::Modo::FM);
    ASSERT_TRUE(fm.CarregaFM("2026/1", 1));
    QStringList textos;
    for (const report::Page& p : fm.Renderiza().pages)
        textos << p.texts();
    const QString tudo = textos.join('|');
    // Two status groups of the period with their own titles, and the Lirvane line apart.
    EXPECT_EQ(textos.count(" PELX - FICHA DE PRÉ-MATRÍCULA"), 2);
    EXPECT_EQ(textos.count(" PELX - FICHA DE MATRÍCULA"), 1);
    EXPECT_EQ(textos.count("Curso Lirvane"), 1);
    EXPECT_EQ(textos.count("Período : 1/2026"), 2);
    // Twelve instalments: 1 to 6 and 7 to 12, no third row.
    EXPECT_TRUE(textos.contains("12º-" + QDate(2026, 2, 10).addDays(330).toString("dd/MM/yyyy")));
    EXPECT_TRUE(textos.contains("7º-" + QDate(2026, 2, 10).addDays(180).toString("dd/MM/yyyy")));
    EXPECT_EQ(textos.count("Venctos. : "), 3);
    // The enrolled block names the plan; the pre-enrolled one its validity, discounts and the late fee.
    EXPECT_TRUE(textos.contains("PLANO DE PAGAMENTO"));
    EXPECT_TRUE(textos.contains("Desconto : 10,00% + 5,00%"));
    EXPECT_TRUE(tudo.contains("DESCONTO PROMOCIONAL NA TURMA EXT1.1: \n  10,00% - CONVENIO EMPRESA"));
    EXPECT_TRUE(textos.contains("Dia reservado para matrícula : 24/12/2026"));
    EXPECT_EQ(textos.count("Após o vencimento, há incidência de multa de 2,00%."), 2);
    // The Lirvane block: no days, hours nor first lesson.
    EXPECT_EQ(textos.count("Procure a secretaria em caso de mudança de turma."), 2);
    EXPECT_EQ(textos.filter("Data de início das aulas").size(), 2);

    const struct {
        double multa, juros;
        int dias;
        const char* texto;
    } casos[] = {{2, 0, 30, "Após o vencimento, há incidência de multa de 2,00%."},
                 {2, 0.33, 1, "Após o vencimento, há incidência de multa de 2,00% e mora de 0,33% a cada 1 dia(s) de atraso."},
                 {0, 1, 30, "Após o vencimento, há incidência de mora de 1,00% a cada 30 dia(s) de atraso."},
                 {0, 0, 30, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(TFrmImCmpPre::TextoMulta(c.multa, c.juros, c.dias), QString::fromUtf8(c.texto));

    // Nothing to print for a student without enrolment.
    TFrmImCmpPre vazio(TFrmImCmpPre::Modo::FM);
    EXPECT_FALSE(vazio.CarregaFM("2026/1", 2));
}

TEST_F(BarraTest, ANewStudentFromFIIsEnrolledAndThenKept)
{
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES "
        "(10, 'JOAO SILVA', 'M', 'CTR', 'A'), (11, 'SILVANA X', 'F', 'CTR', 'A')");
    TFrmFM& b = barra(0);
    // Leaving the name "SILVA" of a new record offers the students whose name ends with it; none is taken.
    QStringList oferecidos;
    ao<TFrmHomFI>([&](TFrmHomFI& d) {
        d.show();
        for (int r = 0; r < d.DbgAlunos->model()->rowCount(); ++r)
            oferecidos << d.DbgAlunos->model()->index(r, 1).data().toString().trimmed();
        d.BtnCancelar->click();
        return d.result();
    });
    ao<TFrmFI>([](TFrmFI& fi) {
        fi.show();
        auto* nome = fi.findChild<QLineEdit*>("EdtNomAlu");
        nome->setText("SILVA");
        emit nome->editingFinished();
        nome->setText("MARIA NOVA SILVA");
        fi.findChild<QComboBox*>("CmbSxo")->setCurrentIndex(1);
        fi.findChild<CampoData*>("EdtDatNas")->setText("01/02/2012");
        fi.findChild<QRadioButton*>("RbtProprio")->click();
        fi.findChild<QPushButton*>("BtnGravar")->click();
        return fi.result();
    });
    botao(b, "BtnFI")->click();
    EXPECT_EQ(oferecidos, QStringList{"JOAO SILVA"});
    ASSERT_EQ(b.CodAluno(), 41);
    EXPECT_EQ(b.EdtNomAlu->text().trimmed(), "MARIA NOVA SILVA");
    escolheTurma(b, "ABC1", 1, 1);
    escolhePlano(b, 3);
    ao<TFrmPreMat>([this](TFrmPreMat& d) {
        d.wwDclDatVal->setText(QDate::currentDate().toString("dd/MM/yyyy"));
        prompts.answer(ui::Answer::No);
        d.BtnGravar->click();
        return d.result();
    });
    ao<TFrmMat>([](TFrmMat& m) {
        m.BtnPreMat->click();
        return m.result();
    });
    botao(b, "BtnPreMat")->click();
    EXPECT_EQ(matriculas(), "41:2026/1:1.2:PM:-:0");
    // Enrolled, the student created in this visit stays when the bar closes.
    EXPECT_TRUE(b.close());
    EXPECT_EQ(um("SELECT Nom_Alu FROM TbAlunos WHERE Cod_Alu = 41"), "MARIA NOVA SILVA");
}

TEST_F(BarraTest, ASameNameStudentKeepsTheHandedOverLineUnlessAlreadyInItsLevel)
{
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto) VALUES "
        "('2026/1', 2, 1, 1, 4, 'CTR', 'MP', 0), ('2026/1', 1, 1, 2, 5, 'CTR', 'MP', 0)");
    for (int aluno : {4, 5}) {
        prompts.clear();
        TFrmFM& b = barra(0);
        TEscolhaFM e;
        e.Rotulo = "ABC1.1";
        e.CodCur = 1;
        e.NumNiv = 1;
        e.NumTur = 1;
        e.PlaPgto = 5;
        e.DscTPM = "5 x 230,00";
        e.Status = "A";
        e.TipCur = "R";
        b.Escolhas.push_back(e);
        b.LbxOutCur->addItem(e.Rotulo);
        b.SelecionaLinha(0);
        b.EdtCodAlu->setText(QString::number(aluno));
        b.HomonimoEscolhido = true;
        b.CarregaMatriculas();
        if (aluno == 4) {
            // Kept first and selected; the load's state leaves it without a plan.
            ASSERT_EQ(b.LbxOutCur->count(), 2);
            EXPECT_EQ(b.LbxOutCur->item(0)->text(), "ABC1.1");
            EXPECT_EQ(b.Escolhas.at(0).Status, "A");
            EXPECT_EQ(b.Escolhas.at(0).PlaPgto, 0);
            EXPECT_EQ(b.LinhaSelecionada(), 0);
        } else {
            EXPECT_EQ(prompts.texts().value(0), "O aluno já está matriculado no nível selecionado no atendimento. Os dados do "
                                                "atendimento na barra de matrícula serão apagados.");
            ASSERT_EQ(b.LbxOutCur->count(), 1);
            EXPECT_EQ(b.Escolhas.at(0).Status, "F");
        }
    }
}

TEST_F(BarraTest, TheCourseTypeSelectsItsFirstLineAndKeepsTheChoices)
{
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Pla_Pgto, Dsc_TPM) VALUES "
        "('2026/1', 1, 1, 2, 1, 'CTR', 'MP', 0, 'REGULAR'), ('9999/9', 7, 1, 1, 1, 'CTR', 'MP', 0, 'LIRVANE')");
    TFrmFM& b = barra(1);
    ASSERT_EQ(b.LbxOutCur->count(), 2);
    EXPECT_TRUE(b.RdbCurReg->isChecked());
    EXPECT_TRUE(b.CbxPeriodo->isEnabled());
    b.RdbCurLV->click();
    EXPECT_EQ(b.LinhaSelecionada(), 1);
    EXPECT_EQ(botao(b, "BtnTurma")->text(), "NÍVEL");
    EXPECT_FALSE(b.CbxPeriodo->isEnabled());
    EXPECT_EQ(b.FrmFM1->LblTurNiv->text(), "NÍVEL");
    EXPECT_EQ(b.EdtTPM->text(), "LIRVANE");
    // A regular level chosen stays when the course type changes back and forth.
    b.RdbCurReg->click();
    EXPECT_EQ(b.LinhaSelecionada(), 0);
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_UltAul) "
        "VALUES ('2026/1', 1, 2, 1, '24', 5, 'CTR', 'RJ', CURRENT_DATE + 30)");
    escolheTurma(b, "ABC2", 1, 0, 2);
    ASSERT_EQ(b.LbxOutCur->count(), 3);
    b.RdbCurLV->click();
    b.RdbCurReg->click();
    EXPECT_EQ(b.LbxOutCur->count(), 3);
    EXPECT_EQ(b.Escolhas.at(2).Status, "A");
    // The reload after a step keeps the chosen line after the written ones, whose lines the viewer selects.
    b.CarregaMatriculas(true);
    ASSERT_EQ(b.LbxOutCur->count(), 3);
    EXPECT_EQ(b.LbxOutCur->item(2)->text(), "ABC2.1");
    EXPECT_EQ(b.Escolhas.at(2).Status, "A");
    b.FrmFM1->BtnProximo->click();
    EXPECT_EQ(b.LinhaSelecionada(), 1);
    EXPECT_EQ(b.Escolhas.at(1).DscTPM, "LIRVANE");
}
