/*
 * Checks how far each student of the course line should be by now, and the list that shows it.
 * matricula sets up an enrolment as days since the start, days allowed and lessons approved;
 * wwQryMatCLV turns these into pace, ideal lesson count and verdict, and figuras packs them into
 * one string to compare. The dates come from the server's current_date, so the expected figures
 * hold on any day. The last two tests build the screen on such rows, with the session's period set
 * beforehand.
 */
#include "classes/courseline/TFrmCadPerfLV.h"
#include "core/kit/TFrmDigMemo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/ProgressoCLV.h"
#include "reports/controls/TFrmCLV.h"
#include "tests/classes/courseline/LirvaneFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

// The progress figures against the server's clock: level LV3 has 20 lessons; each student's enrolment date is
// the payment of his instalment 1, some days before today.
class ProgressoCLVTest : public LirvaneTest {
protected:
    void SetUp() override
    {
        LirvaneTest::SetUp();
        // The 20 lessons are the divisor behind the paces below: 100 days allowed give 100 / 20 =
        // 5 days a lesson.
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Not_Apr, iQtdLicLV) "
            "VALUES (50, 3, 3, 'V3', 'A', 'LV3', 70, 20)");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni) "
            "VALUES ('9999/9', 50, 3, 1, '7', 'CTR')");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) SELECT n, 'ALUNO ' || n, 'M', 'CTR', 'A' "
            "FROM generate_series(3, 9) n");
    }

    // Student enrolled in LV3 `dias` days ago (paid instalment 1; none when negative), with a deadline `prazo`
    // days after that date (none when null) and `concluidas` lessons approved.
    void matricula(int codAlu, int dias, std::optional<int> prazo, int concluidas = 0)
    {
        // Must come first: the updates below change rows this creates, and would otherwise match
        // none.
        matriculaLV(codAlu, 3);
        if (dias >= 0)
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par, "
                               "Dat_Pgt) VALUES ('9999/9', %1, 50, 3, 1, 1, 1, 100, current_date - %2)")
                    .arg(codAlu)
                    .arg(dias));
        // With dias 42 and prazo 100 the deadline is today + 58; with 300 and 100 it passed 200
        // days ago.
        if (prazo)
            sql(QStringLiteral("UPDATE TbMatricula SET dDatMaxLV = current_date - %1 + %2 WHERE Cod_Alu = %3 AND Num_Niv = 3")
                    .arg(dias)
                    .arg(*prazo)
                    .arg(codAlu));
        // Lessons are numbered from 1, so the default 0 approves none.
        sql(QStringLiteral("UPDATE TbLicMatLV SET nNotFin = 80 WHERE Cod_Alu = %1 AND Num_Niv = 3 AND iNumLic <= %2")
                .arg(codAlu)
                .arg(concluidas));
    }

    // "pace ideal concluded verdict" of the student's row; "ausente" when not listed.
    static QString figuras(const QList<controles::LinhaCLV>& linhas, int codAlu)
    {
        const int i = controles::LocalizaCLV(linhas, "LV3", codAlu);
        if (i < 0)
            return QStringLiteral("ausente");
        const controles::LinhaCLV& l = linhas.at(i);
        // An empty pace or ideal count prints as a dash, which keeps it apart from a real 0.
        const auto n = [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        return QStringList{n(l.Ritmo), n(l.Desejavel), QString::number(l.QtdLicCon), l.Andamento}.join(' ');
    }
};

TEST_F(ProgressoCLVTest, TheFiguresOfEachEnrolment)
{
    matricula(1, 42, 100, 7);   // pace 5; 42 days and some hours: 8 lessons
    matricula(2, 42, 100, 8);
    matricula(3, 10, 50);       // 2.5 days a lesson: 2
    matricula(4, 10, 70);       // 3.5: 4
    matricula(5, 300, 100, 3);  // deadline long past: all 20
    matricula(6, 10, std::nullopt);  // left open
    matricula(7, 10, 100);
    sql("DELETE FROM TbLicMatLV WHERE Cod_Alu = 7");  // no lessons
    matricula(8, -1, 100);      // no enrolment date
    matricula(9, 42, 100, 20);  // concluded: a final average
    sql("UPDATE TbLicMatLV SET sFlgSit = 'L' WHERE Cod_Alu = 3 AND iNumLic > 10");  // released lessons do not count
    db::Connection& c = usuario("CLVFIG", {"MitCLV"});
    const QList<controles::LinhaCLV> ativas = controles::wwQryMatCLV(c, "A");
    // 42 days at 5 days a lesson make 8.4, so 8 lessons are due: 7 done is behind, 8 is on time.
    EXPECT_EQ(figuras(ativas, 1), "5 8 7 ATRASADO");
    EXPECT_EQ(figuras(ativas, 2), "5 8 8 EM DIA");
    // The ten released lessons leave the divisor and enter the concluded figure: 50 / (20 - 10) =
    // 5 days a lesson, 10 / 5 = 2 due, 10 done.
    EXPECT_EQ(figuras(ativas, 3), "5 2 10 EM DIA");
    // 70 / 20 = 3.5 becomes 4, and 10 / 4 = 2.5 gives 2 lessons due.
    EXPECT_EQ(figuras(ativas, 4), "4 2 0 ATRASADO");
    // 300 / 5 would be 60, so the ideal count is held at the level's 20 lessons.
    EXPECT_EQ(figuras(ativas, 5), "5 20 3 ATRASADO");
    EXPECT_EQ(figuras(ativas, 6), "- - 0 EM DIA");
    // Without lessons the figures are 0 instead of a division by zero.
    EXPECT_EQ(figuras(ativas, 7), "0 0 0 EM DIA");
    EXPECT_EQ(figuras(ativas, 9), "ausente");
    const controles::LinhaCLV& semData = ativas.at(controles::LocalizaCLV(ativas, "LV3", 8));
    // A missing enrolment date stands as 1 January 1900, and the row stays in the list.
    EXPECT_EQ(semData.Dat_Mat.date(), QDate(1900, 1, 1));
    const QList<controles::LinhaCLV> geral = controles::wwQryMatCLV(c, "G");
    EXPECT_EQ(figuras(geral, 9), "5 8 20 CONCLUÍDO");
    EXPECT_EQ(geral.size(), ativas.size() + 1);
}

TEST_F(ProgressoCLVTest, PaceHalvesGoToTheEvenNeighbour)
{
    // Starting today, the time allowed is prazo itself, divided by 20. 51 / 20 = 2.55 is no tie
    // and goes up to 3, so ties alone go to the even side.
    matricula(1, 0, 50);  // 2.5 → 2
    matricula(2, 0, 70);  // 3.5 → 4
    matricula(3, 0, 90);  // 4.5 → 4
    matricula(4, 0, 51);  // 2.55 → 3
    const QList<controles::LinhaCLV> l = controles::wwQryMatCLV(*adminConnection, "A");
    QStringList ritmos;
    for (int aluno = 1; aluno <= 4; ++aluno)
        ritmos << QString::number(*l.at(controles::LocalizaCLV(l, "LV3", aluno)).Ritmo);
    EXPECT_EQ(ritmos, (QStringList{"2", "4", "4", "3"}));
}

TEST_F(ProgressoCLVTest, TheScreenRecordsAContactAndComesBackToTheStudent)
{
    // The rows expected below follow from these: student 3, with none of 8 lessons, is row 0,
    // student 1 with 7 is row 1, and student 2, on time, is row 2.
    matricula(1, 42, 100, 7);
    matricula(2, 42, 100, 8);
    matricula(3, 42, 100);
    sql("INSERT INTO TbRstControles (Tip_Ctr, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Rst_Con) "
        "VALUES ('CGR', '9999/9', 50, 3, 1, 2, 'de outro controle')");
    const QString secretaria = criaUsuario("CLVSEC", "SENHA12", {"MitCLV"});
    entraComo(secretaria);
    App::instance().session().sNumPerLV = "9999/9";
    auto* f = new TFrmCLV;
    std::unique_ptr<TFrmCLV> dono(f);
    EXPECT_EQ(f->LblQtde->text(), "3");
    EXPECT_EQ(f->wwDBGridMat->item(0, 3)->text(), "ATRASADO");
    EXPECT_EQ(f->wwDBGridMat->item(0, 3)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(f->wwDBGridMat->item(2, 1)->text(), "2");
    EXPECT_EQ(f->wwDBGridMat->item(2, TFrmCLV::kColunaResultado)->text(), "");  // another control's result

    // Another column, or Cancel, records nothing.
    prompts.onDialog([](QDialog& d) {
        dynamic_cast<TFrmDigMemo&>(d).MemGenerico->setPlainText("não vai");
        return int(QDialog::Rejected);
    });
    // Column 0 opens no dialog; the next click does, and its text is dropped on Rejected.
    f->CelulaClicada(1, 0);
    f->CelulaClicada(1, TFrmCLV::kColunaResultado);
    EXPECT_EQ(linhas("SELECT count(*) FROM TbRstControles WHERE Tip_Ctr = 'CLV'"), "0");

    for (const char* texto : {"Ligar amanhã", "Vem na terça"}) {
        prompts.onDialog([texto](QDialog& d) {
            dynamic_cast<TFrmDigMemo&>(d).MemGenerico->setPlainText(texto);
            return int(QDialog::Accepted);
        });
        // Moved away first, so that ending on row 1 shows the screen returning to the student once
        // the contact is recorded.
        f->wwDBGridMat->setCurrentCell(0, 0);
        f->CelulaClicada(1, TFrmCLV::kColunaResultado);
        EXPECT_EQ(f->wwDBGridMat->currentRow(), 1);
        EXPECT_EQ(f->wwDBGridMat->item(1, TFrmCLV::kColunaResultado)->text(), texto);
        EXPECT_EQ(f->wwDBGridMat->item(1, 12)->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        EXPECT_EQ(f->wwDBGridMat->item(1, 13)->text(), secretaria);
    }
    EXPECT_EQ(linhas("SELECT Tip_Ctr, Cod_Alu, Rst_Con FROM TbRstControles ORDER BY Tip_Ctr"),
              "CGR 2 de outro controle | CLV 1 Vem na terça");

    // CP-LV opens beside the list on the row's enrolment.
    f->wwDBGridMat->setCurrentCell(0, 0);
    f->AbreCPLV();
    // The student screen is a window of its own, so it is found among the application's top-level
    // widgets.
    TFrmCadPerfLV* cplv = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TFrmCadPerfLV*>(w))
            cplv = p;
    ASSERT_NE(cplv, nullptr);
    EXPECT_EQ(cplv->EdtCodAlu->text(), "3");
    EXPECT_EQ(cplv->CbxNivel->currentText(), "LV3");
    EXPECT_EQ(cplv->Licoes().licoes.size(), 20);
    cplv->close();
}

TEST_F(ProgressoCLVTest, AnEmptyListDisablesItsButtons)
{
    matricula(1, 42, 100, 20);  // concluded: only in "Geral"
    abreSessaoFilial();
    App::instance().session().sNumPerLV = "9999/9";
    std::unique_ptr<TFrmCLV> f(new TFrmCLV);
    EXPECT_EQ(f->LblQtde->text(), "0");
    EXPECT_FALSE(f->BtnFI->isEnabled());
    EXPECT_FALSE(f->BtnFF->isEnabled());
    EXPECT_FALSE(f->BtnCPLV->isEnabled());
    // With no row 0 in the list, the click must do nothing.
    f->CelulaClicada(0, TFrmCLV::kColunaResultado);
    f->RbtGeral->click();
    EXPECT_EQ(f->LblQtde->text(), "1");
    EXPECT_TRUE(f->BtnCPLV->isEnabled());
    EXPECT_EQ(f->wwDBGridMat->item(0, 3)->text(), "CONCLUÍDO");
    EXPECT_EQ(f->wwDBGridMat->item(0, 9)->text(), "80,00");
}
