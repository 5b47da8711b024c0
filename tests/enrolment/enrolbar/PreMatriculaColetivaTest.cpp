/*
 * Operates the collective pre-enrolment screen and its message dialog through their widgets and
 * compares the grid, the prompts and the tables. The helper prepara() picks the origin class, the
 * period and the new class in the order the screen needs, with the answer to each search dialog
 * registered before the click that opens it. Confirming then writes the marked students to their
 * destinations, and grade() and destinos() summarise the screen and the database for comparison.
 * Further tests let another workstation change the data between marking and confirming, read the
 * text of the printed receipts, and run the class search itself.
 */
#include "core/kit/TFrmConTurma.h"
#include "enrolment/enrolbar/TFrmImCmpPre.h"
#include "enrolment/enrolbar/TFrmMsgProm.h"
#include "enrolment/enrolbar/TFrmPMC.h"
#include "platform/db/Connection.h"
#include "tests/enrolment/EnrolmentFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

// Origin class ABC1.2 of 2026/1 with students 1 to 5 ("MP"); destinations ABC2.1 (three places) and ABC2.2
// (five places) of 2026/2.
class PreMatriculaColetivaTest : public EnrolmentTest {
protected:
    // The five enrolments exceed the three places of ABC2.1 and just fit the five of ABC2.2. The
    // tests use this difference to see marking stop at the limit or cover the whole class.
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/2', '2026-08-01', '2099-12-10')");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/2', 1, 2, 1, '24', 3, 'CTR', 'RJ'), ('2026/2', 1, 2, 2, '35', 5, 'CTR', 'RJ')");
        for (int a = 1; a <= 5; ++a)
            matricula(a, 1, 2, "MP", 1);
    }

    // Answers the next class search with a class.
    void turmaPesquisada(const QString& periodo, int numNiv, int numTur)
    {
        // The handler runs later, inside the click that opens the search, so it captures copies;
        // references to the parameters would be dangling by then. The cast to a reference throws
        // if some other dialog opens, instead of filling in the wrong one.
        prompts.onDialog([=](QDialog& d) {
            auto& pesquisa = dynamic_cast<TFrmConTurma&>(d);
            pesquisa.Periodo = periodo;
            pesquisa.CodCur = 1;
            pesquisa.NumNiv = numNiv;
            pesquisa.NumTur = numTur;
            pesquisa.SglTur = QStringLiteral("ABC%1.%2").arg(numNiv).arg(numTur);
            pesquisa.Selecionou = true;
            return int(QDialog::Accepted);
        });
    }
    // Opens the class, the period 2/2026 and the new class ABC2.numTur, through the screen's buttons.
    void prepara(TFrmPMC& f, int numTur = 1)
    {
        turmaPesquisada("2026/1", 1, 2);
        f.findChild<QPushButton*>("BtnTurAtual")->click();
        auto* periodos = f.findChild<QComboBox*>("CbxPeriodo");
        periodos->setCurrentIndex(periodos->findText(" 2/2026"));
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user, so the signal is sent by hand for the screen to react. The blank in " 2/2026"
        // belongs to the text of the list.
        emit periodos->activated(periodos->currentIndex());
        turmaPesquisada("2026/2", 2, numTur);
        f.findChild<QPushButton*>("BtnTurNova")->click();
        f.findChild<QLineEdit*>("wwDlcDatValPMC")->setText(QDate::currentDate().addDays(30).toString("dd/MM/yyyy"));
    }
    // The grid as "code:mark:class:status" (a red status as "!status").
    QString grade(TFrmPMC& f)
    {
        auto* g = f.findChild<QTableWidget*>("wwDbgAlunos");
        QStringList linhas;
        for (int r = 0; r < g->rowCount(); ++r) {
            const bool vermelho = g->item(r, 4)->foreground().color() == Qt::red;
            // Column 0 holds the check box, 1 the student's code, 3 the class and 4 the status.
            // "1:-:ABC2.1:!PM" is student 1, unmarked, with a red PM for ABC2.1; an enrolment
            // without a status ends in the colon.
            linhas << QStringLiteral("%1:%2:%3:%4%5")
                          .arg(g->item(r, 1)->text(), g->item(r, 0)->checkState() == Qt::Checked ? "X" : "-",
                               g->item(r, 3)->text(), vermelho ? "!" : "", g->item(r, 4)->text());
        }
        return linhas.join(' ');
    }
    // Puts a student into a class of 2026/2 behind the screen's back, as another workstation
    // would.
    void naTurmaNova(int codAlu, int numTur, const QString& flgMat)
    {
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                           "Pla_Pgto, Flg_DatVen) VALUES ('2026/2', 1, 2, %1, %2, 'F', 'CTR', '%3', 1, 'PA')")
                .arg(numTur).arg(codAlu).arg(flgMat));
    }
    QPushButton* confirma(TFrmPMC& f) { return f.findChild<QPushButton*>("BtnConfPMC"); }
    QString destinos()
    {
        // Gives "student>level.class status instalments records", so "1>2.1 PM 0 1" is a
        // pre-enrolment in ABC2.1 with no instalments and one row in TbPMC.
        return um("SELECT coalesce(string_agg(M.Cod_Alu || '>' || M.Num_Niv || '.' || M.Num_Tur || ' ' || btrim(M.Flg_Mat) "
                  "|| ' ' || (SELECT count(*) FROM TbFF F WHERE F.Cod_Alu = M.Cod_Alu AND F.Num_Per = M.Num_Per) || ' ' "
                  "|| (SELECT count(*) FROM TbPMC P WHERE P.Cod_Alu = M.Cod_Alu AND P.Num_PerNov = M.Num_Per "
                  "AND P.Num_TurNov = M.Num_Tur), ',' ORDER BY M.Cod_Alu), '') FROM TbMatricula M WHERE Num_Per = '2026/2'");
    }
};

TEST_F(PreMatriculaColetivaTest, MarksWithinThePlacesAndConfirmsThem)
{
    TFrmPMC f;
    f.show();
    EXPECT_EQ(f.findChild<QTableWidget*>("wwDbgAlunos")->rowCount(), 0);
    EXPECT_FALSE(confirma(f)->isEnabled());
    EXPECT_FALSE(f.findChild<QPushButton*>("BtnImprimir")->isEnabled());
    bool pesquisou = false;
    // No origin class or period has been chosen yet, so the button must not open the search. The
    // handler would set the flag if it did.
    prompts.onDialog([&](QDialog&) {
        pesquisou = true;
        return int(QDialog::Rejected);
    });
    f.findChild<QPushButton*>("BtnTurNova")->click();
    EXPECT_FALSE(pesquisou);

    prepara(f);
    EXPECT_EQ(grade(f), "1:X:ABC2.1: 2:X:ABC2.1: 3:X:ABC2.1: 4:-:ABC2.1: 5:-:ABC2.1:");
    EXPECT_EQ(prompts.texts(), QStringList({"Nº de alunos não pode ser maior que \r\no nº de vagas disponíveis na turma "
                                            "nova.\r\nVerifique se todos os alunos serão pre-matriculados."}));
    // A fourth mark is refused; an unmark needs no check.
    prompts.clear();
    // MarcaAluno() takes the grid row, counted from 0, so 3 is student 4. The two calls with row 2
    // unmark student 3 and mark him again, which leaves the same three marks for the confirmation.
    f.MarcaAluno(3);
    EXPECT_EQ(prompts.texts(), QStringList({"Nº de alunos não pode ser maior\r\nque nº de vagas disponíveis da Turma "}));
    f.MarcaAluno(2);
    f.MarcaAluno(2);
    ASSERT_TRUE(confirma(f)->isEnabled());
    confirma(f)->click();
    EXPECT_EQ(destinos(), "1>2.1 PM 0 1,2>2.1 PM 0 1,3>2.1 PM 0 1");
    EXPECT_EQ(vagas(1, 1, "2026/2"), "0");
    EXPECT_EQ(grade(f), "1:-:ABC2.1:!PM 2:-:ABC2.1:!PM 3:-:ABC2.1:!PM 4:-:ABC2.1: 5:-:ABC2.1:");
    EXPECT_FALSE(confirma(f)->isEnabled());

    // Another opening: the stored destinations stay, red, and cannot be marked nor moved.
    TFrmPMC outra;
    outra.show();
    prepara(outra, 2);
    EXPECT_EQ(grade(outra), "1:-:ABC2.1:!PM 2:-:ABC2.1:!PM 3:-:ABC2.1:!PM 4:X:ABC2.2: 5:X:ABC2.2:");
    outra.MarcaAluno(0);
    turmaPesquisada("2026/2", 2, 2);
    outra.findChild<QTableWidget*>("wwDbgAlunos")->selectRow(0);
    outra.findChild<QPushButton*>("wwDlcNovTurAlu")->click();
    // Twelve characters cover the code, the mark, the class and the red sign, enough to see that
    // neither the mark nor the change of class took effect on student 1.
    EXPECT_EQ(grade(outra).left(12), "1:-:ABC2.1:!");
}

TEST_F(PreMatriculaColetivaTest, DestinationsAreIndependentAndAPlaceTakenMeanwhileLeavesOneUntouched)
{
    // Student 5 already holds a paid place in ABC2.2. The grid first shows him without a status,
    // since it looks at ABC2.1; MP appears once ABC2.2 is chosen for him.
    naTurmaNova(5, 2, "MP");
    // Marking against a class counts the marked lines of every destination: ABC2.2 gets room for them all.
    sql("UPDATE TbTurmas SET Num_MaxVag = 10, Num_VagDsp = 9 WHERE Num_Per = '2026/2' AND Num_Tur = 2");
    TFrmPMC f;
    f.show();
    prepara(f);
    EXPECT_EQ(grade(f), "1:X:ABC2.1: 2:X:ABC2.1: 3:X:ABC2.1: 4:-:ABC2.1: 5:-:ABC2.1:");
    // Student 4 to ABC2.2; student 5 already enrolled there is refused by name.
    turmaPesquisada("2026/2", 2, 2);
    f.EscolheDestinoAluno(3, {"2026/2", 1, 2, 2, "ABC2.2"});
    prompts.clear();
    f.EscolheDestinoAluno(4, {"2026/2", 1, 2, 2, "ABC2.2"});
    EXPECT_EQ(prompts.texts(), QStringList({"Aluno 5 matriculado pleno na turma destino."}));
    EXPECT_EQ(grade(f), "1:X:ABC2.1: 2:X:ABC2.1: 3:X:ABC2.1: 4:X:ABC2.2: 5:-:ABC2.2:MP");

    // Another workstation takes one of ABC2.1's places.
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (9, 'OUTRO', 'M', 'CTR', 'S')");
    // Student 9 is not one of the origin class, so his row takes a place without touching the
    // grid. ABC2.1 then has two places for three marked students.
    naTurmaNova(9, 1, "PM");
    prompts.clear();
    confirma(f)->click();
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().value(0).startsWith("Nº de alunos não pode ser maior\r\nque nº de vagas diponíveis\r\nda "
                                                    "Turma ABC2.1,Período 2/2026."))
        << prompts.texts().value(0).toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '2026/2' AND Num_Tur = 1 AND Cod_Alu < 9"), "0");
    EXPECT_EQ(um("SELECT btrim(Flg_Mat) FROM TbMatricula WHERE Num_Per = '2026/2' AND Num_Tur = 2 AND Cod_Alu = 4"), "PM");
    // The two destinations end differently in one confirmation. The lines of ABC2.1 keep their
    // marks, so they can be confirmed again, while student 4 is written to ABC2.2 and loses his.
    EXPECT_EQ(grade(f), "1:X:ABC2.1: 2:X:ABC2.1: 3:X:ABC2.1: 4:-:ABC2.2:!PM 5:-:ABC2.2:MP");
}

TEST_F(PreMatriculaColetivaTest, PromotionalMessage)
{
    sql("UPDATE TbParametros SET Msg_PrmPMC = 'ANTIGA'");
    {
        TFrmMsgProm d;
        d.show();
        auto* memo = d.findChild<QPlainTextEdit*>("MemMsgPrmPMC");
        EXPECT_EQ(memo->toPlainText(), "ANTIGA");
        EXPECT_FALSE(d.findChild<QPushButton*>("BtnGravar")->isEnabled());
        memo->setPlainText("NOVA");
        d.findChild<QPushButton*>("BtnCancelar")->click();
    }
    EXPECT_EQ(um("SELECT Msg_PrmPMC FROM TbParametros"), "ANTIGA");
    TFrmMsgProm d;
    d.show();
    d.findChild<QPlainTextEdit*>("MemMsgPrmPMC")->clear();
    d.findChild<QPushButton*>("BtnGravar")->click();
    // The coalesce turns a null into visible text, so a message that became null cannot pass for
    // one that was cleared.
    EXPECT_EQ(um("SELECT coalesce(Msg_PrmPMC, '<null>') FROM TbParametros"), "");
}

TEST_F(PreMatriculaColetivaTest, ServerRefusalLeavesTheDestinationUntouchedAndMarked)
{
    TFrmPMC f;
    f.show();
    prepara(f);
    // Meanwhile another workstation locks student 2's enrolment in the origin class.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 2 AND Num_Per = '2026/1'");
    prompts.clear();
    confirma(f)->click();
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().value(0).contains("Turma ABC2.1, Período 2/2026")) << prompts.texts().value(0).toStdString();
    EXPECT_EQ(destinos(), "");
    EXPECT_EQ(vagas(1, 1, "2026/2"), "3");
    EXPECT_EQ(grade(f), "1:X:ABC2.1: 2:X:ABC2.1: 3:X:ABC2.1: 4:-:ABC2.1: 5:-:ABC2.1:");
    EXPECT_TRUE(confirma(f)->isEnabled());
}

TEST_F(PreMatriculaColetivaTest, ReceiptsOfTheConfirmedStudentsShowTheNewClassWithItsPlans)
{
    // 2026/2: plans 1, 3 and 7 of regular courses (3 with a surcharge), a course-line plan; ABC2 costs 900.00 in
    // the branch's group of term 2, 990.00 in another group.
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/2', 1, 0, 'R'), "
        "('2026/2', 3, 10, 'RE'), ('2026/2', 7, 0, 'R'), ('2026/2', 2, 0, 'F')");
    sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-08-10' + (Num_Par - 1) * 30, "
        "Dat_Alt1 = DATE '2026-08-20' + (Num_Par - 1) * 30 WHERE Num_Per = '2026/2'");
    // Two groups have a price for ABC2, and the receipts must use the one that the branch belongs
    // to in term 2. A mix-up would show in plan 1, which would read 990,00 instead of 900,00.
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (4, 2, 'CTR'), (5, 2, 'OUT')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/2', 4, 1, 2, '2026-01-01', 900), ('2026/2', 5, 1, 2, '2026-01-01', 990)");
    sql("UPDATE TbParametros SET Msg_PrmPMC = 'MATRICULE-SE JÁ!'");
    // With five places the screen marks all five students. Unmarking student 5 further down leaves
    // four to confirm, and the counts of 4 below follow from that.
    sql("UPDATE TbTurmas SET Num_MaxVag = 5, Num_VagDsp = 5 WHERE Num_Per = '2026/2'");

    TFrmPMC f;
    f.show();
    prepara(f);
    auto* imprimir = f.findChild<QPushButton*>("BtnImprimir");
    EXPECT_FALSE(imprimir->isEnabled());
    f.MarcaAluno(4);
    confirma(f)->click();
    ASSERT_EQ(destinos(), "1>2.1 PM 0 1,2>2.1 PM 0 1,3>2.1 PM 0 1,4>2.1 PM 0 1");
    ASSERT_TRUE(imprimir->isEnabled());

    TFrmImCmpPre recibo(TFrmImCmpPre::Modo::PMC);
    // The receipts are filled from the screen and rendered to a page model, so their text can be
    // checked without a printer. count() looks for whole strings and filter() for parts of them.
    ASSERT_TRUE(f.MontaFichas(recibo));
    const report::PageModel modelo = recibo.Renderiza();
    QStringList textos;
    for (const report::Page& p : modelo.pages)
        textos << p.texts();
    // One receipt per confirmed student, with the class he comes from and the one he goes to.
    EXPECT_EQ(textos.count(" PELX - FICHA DE PRÉ-MATRÍCULA"), 4);
    EXPECT_EQ(textos.count("Turma Atual : ABC1.2"), 4);
    EXPECT_EQ(textos.count("Turma Nova :"), 4);
    EXPECT_EQ(textos.count("Período : 2/2026"), 4);
    EXPECT_EQ(textos.filter("Aluno : ").size(), 4);
    EXPECT_TRUE(textos.contains("Aluno : 4 - ALUNO 4"));
    EXPECT_EQ(textos.count("Pré-matriculado"), 4);
    EXPECT_EQ(textos.count("MODALIDADES DE PAGAMENTO"), 4);
    EXPECT_EQ(textos.count("Dia reservado para matrícula : " + QDate::currentDate().addDays(30).toString("dd/MM/yyyy")), 4);
    EXPECT_TRUE(textos.filter("Procure a secretaria").isEmpty());
    // The regular plans at the branch's price, the surcharge included; the course-line plan is not offered.
    EXPECT_EQ(textos.count("1 parcela(s) de: 900,00"), 4);
    // Plan 3 adds 10 per cent: 900 * 1.10 = 990, in three instalments of 330,00. Plan 7 has no
    // surcharge, and 900 / 7 is rounded to 128,57.
    EXPECT_EQ(textos.count("3 parcela(s) de: 330,00"), 4);
    EXPECT_EQ(textos.count("7 parcela(s) de: 128,57"), 4);
    EXPECT_TRUE(textos.filter("2 parcela(s)").isEmpty());
    // Plan 1 prints its instalment only; plan 7 all five schemes, instalment 1 only in the first.
    EXPECT_EQ(textos.count("1º.Na Matrícula"), 12);
    EXPECT_EQ(textos.count("Venctos.:"), 12);
    // Four receipts with three plans give the 12 lines above. The first alternative appears for
    // plans 3 and 7 but not for plan 1, hence 4 * 2 = 8.
    EXPECT_EQ(textos.count("Alternat.1:"), 8);
    // Instalment 7 lies (7 - 1) * 30 = 180 days after the first: 06/02/2027 on the main scheme and
    // 16/02/2027 on the first alternative, whose dates are printed without the instalment number.
    EXPECT_EQ(textos.count("7º." + QDate(2026, 8, 10).addDays(180).toString("dd/MM/yyyy")), 4);
    EXPECT_EQ(textos.count(QDate(2026, 8, 20).addDays(180).toString("dd/MM/yyyy")), 4);
    EXPECT_EQ(textos.count("MATRICULE-SE JÁ!"), 4);

    // The button offers the printer set-up once for all the receipts.
    int dialogos = 0;
    prompts.onDialog([&](QDialog& d) {
        // The cast gives null for any other kind of dialog, so the sum counts printer dialogs
        // alone. Rejecting it must end the printing without a message.
        dialogos += qobject_cast<QPrintDialog*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    prompts.clear();
    imprimir->click();
    EXPECT_EQ(dialogos, 1);
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// The screen's own class search, run by PROCURAR as the collective pre-enrolment's user: it lists the period's
// classes that have lessons, and the class chosen there fills the screen.
TEST_F(PreMatriculaColetivaTest, TheClassSearchListsTheClassesOfThePeriod)
{
    sql("UPDATE TbTurmas SET Dat_PriAul = '2026-02-02', Dat_UltAul = '2026-06-30' WHERE Num_Per = '2026/1'");
    sql("UPDATE TbTurmas SET Dat_PriAul = '2026-08-03', Dat_UltAul = '2026-12-10' WHERE Num_Per = '2026/2'");
    // The user has to be logged in before the screen is created, so that the searches run under
    // his right and not the administrator's.
    entraComo(criaUsuario("pmc", "pm1", {"MitPreMatCol"}));
    TFrmPMC f;
    f.show();
    // PROCURAR, the classes listed, then the one of that name chosen.
    auto pesquisa = [this](const QString& sigla, QString& listadas) {
        // The name is captured by copy, because the string made from the literal is gone when the
        // click runs the handler. The list is captured by reference and reaches the caller's
        // variable, which outlives both clicks.
        prompts.onDialog([sigla, &listadas](QDialog& d) {
            d.show();
            d.findChild<QPushButton*>("BtnExeQry")->click();
            auto* g = d.findChild<QTableView*>("DbgConTurma");
            QStringList nomes;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                nomes << g->model()->index(r, 0).data().toString();
            // The list is stored before the name is looked up, so even a class that is not found,
            // which closes the dialog as rejected, leaves the names for the comparison outside.
            listadas = nomes.join(',');
            const int linha = static_cast<int>(nomes.indexOf(sigla));
            if (linha < 0)
                return int(QDialog::Rejected);
            g->selectRow(linha);
            d.findChild<QPushButton*>("BtnOK")->click();
            return d.result();
        });
    };
    QString atuais, novas;
    pesquisa("ABC1.2", atuais);
    f.findChild<QPushButton*>("BtnTurAtual")->click();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(atuais, "ABC1.1,ABC1.2");
    auto* periodos = f.findChild<QComboBox*>("CbxPeriodo");
    periodos->setCurrentIndex(periodos->findText(" 2/2026"));
    emit periodos->activated(periodos->currentIndex());
    pesquisa("ABC2.2", novas);
    f.findChild<QPushButton*>("BtnTurNova")->click();
    EXPECT_EQ(novas, "ABC2.1,ABC2.2");
    // ABC2.2 has five places for the five students, so here the whole class is marked.
    EXPECT_EQ(grade(f), "1:X:ABC2.2: 2:X:ABC2.2: 3:X:ABC2.2: 4:X:ABC2.2: 5:X:ABC2.2:");
}
