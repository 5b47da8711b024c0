/*
 * These tests cover the secretary's side of the irregularities: generating them from recorded
 * absences, listing them by mode, saving the providence taken and printing letters to whoever
 * answers for the student. The radio buttons choose the mode, which decides the rows of the grid,
 * the student that FI opens and the heading of the printout. Absences come from the lessons
 * launched in SetUp, while the irregularities in TbRit are inserted by SQL or generated with
 * BtnGerar. Letters are built for the current row and come back as an optional page model, empty
 * when there is nothing to print.
 */
#include "classes/diary/TFrmRitSec.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// ANA missed the three lessons of 2026-03-04; irregularities 10 (ANA) and 11 (BETO, with the director's
// suggestion) of 2026-03-02.
class TFrmRitSecTest : public DiarioTest {
protected:
    void SetUp() override
    {
        DiarioTest::SetUp();
        // A fatal failure here makes googletest skip the test body, so no test runs without the
        // three absences it counts on.
        ASSERT_EQ(lanca(*adminConnection, "2026-03-04", 3, "{1,1,1}", "{1,2,3}"), "3");
        sql("INSERT INTO TbRit (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Irg, Cod_RIT, Dsc_Irg, Dsc_PrvSug) VALUES "
            "('2026/1', 1, 1, 1, 1, '2026-03-02', 10, 'CHEGA ATRASADO', NULL), "
            "('2026/1', 1, 1, 1, 2, '2026-03-02', 11, 'ESTÁ MAL ENQUADRADO', 'Telefonar')");
        entraComo(criaUsuario("RITSEC", "SENHA12", {"MitOpeRITSec"}));
        App::instance().session().Num_PerAtu = "2026/1";
    }

    std::unique_ptr<TFrmRitSec> abre()
    {
        auto w = std::make_unique<TFrmRitSec>();
        // The unique_ptr frees the window, so closing it must not.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Each row as student and irregularity, from columns 1 and 2, in grid order.
    static QString lista(const TFrmRitSec& w)
    {
        QStringList l;
        for (int r = 0; r < w.DbGridRitSec->rowCount(); ++r)
            l << w.DbGridRitSec->item(r, 1)->text() + ' ' + w.DbGridRitSec->item(r, 2)->text();
        return l.join(" | ");
    }
};

TEST_F(TFrmRitSecTest, OpeningGeneratesNothingAndListsWhatLacksASuggestion)
{
    auto w = abre();
    // The three absences are already recorded, yet TbRit holds only the two inserted rows: nothing
    // is generated until BtnGerar is clicked.
    EXPECT_EQ(um("SELECT count(*) FROM TbRit"), "2");
    EXPECT_EQ(lista(*w), "ANA CHEGA ATRASADO");
    EXPECT_TRUE(w->DbGridRitSec->isColumnHidden(9));  // no providence columns in this mode

    // A value that is not a number is refused with a message and generates nothing.
    w->EdtNumFalCos->setText("x");
    QTest::mouseClick(w->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(prompts.texts(), QStringList{"Número de faltas consecutivas inválido."});
    // The limit is inclusive: ANA's run of exactly three absences is enough, and column 6 of the
    // new row shows its length.
    w->EdtNumFalCos->setText("3");
    QTest::mouseClick(w->BtnGerar, Qt::LeftButton);
    EXPECT_EQ(lista(*w), "ANA CHEGA ATRASADO | ANA FALTAS CONSECUTIVAS");
    EXPECT_EQ(w->DbGridRitSec->item(1, 6)->text(), "3");

    // This mode wants a suggestion that still waits for its providence. Only BETO's row has one,
    // so both of ANA's drop out.
    w->rbSemProvidencia->setChecked(true);
    EXPECT_EQ(lista(*w), QString::fromUtf8("BETO ESTÁ MAL ENQUADRADO"));
    w->rbAluno->setChecked(true);  // no student chosen yet
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 0);
    EXPECT_FALSE(w->BtnAlterar->isEnabled());
    // Choosing the student reloads the list: ANA has the inserted irregularity and the generated
    // one.
    w->EscolheAluno(1, "ANA");
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 2);
    w->rbData->setChecked(true);  // an empty date: 01/01/1900
    EXPECT_EQ(w->DbGridRitSec->rowCount(), 0);
}

// FI opens the chosen student in student mode, else the current row's, with the secretary's origin; in student
// mode without a student it stays off. The chosen student's name follows the record it hands back stored.
TEST_F(TFrmRitSecTest, TheStudentsRecordOfTheRowOrOfTheChosenStudent)
{
    registraTelasDoAluno();
    nomeDaFI = "ANA RENOMEADA";
    auto w = abre();
    ASSERT_TRUE(w->BtnFI->isEnabled());
    QTest::mouseClick(w->BtnFI, Qt::LeftButton);
    w->rbAluno->setChecked(true);
    EXPECT_FALSE(w->BtnFI->isEnabled());
    EXPECT_EQ(w->EdtAluno->text(), "");  // the row's student is not the chosen one
    // Choosing CAIO empties the grid, so from here FI must take its student from the choice and
    // not from a current row.
    w->EscolheAluno(3, "CAIO");  // no irregularity: the chosen student still opens
    nomeDaFI.clear();  // closed unsaved
    ASSERT_TRUE(w->BtnFI->isEnabled());
    QTest::mouseClick(w->BtnFI, Qt::LeftButton);
    EXPECT_EQ(w->EdtAluno->text(), "CAIO");
    nomeDaFI = "CAIO ALVES";
    QTest::mouseClick(w->BtnFI, Qt::LeftButton);
    EXPECT_EQ(w->EdtAluno->text(), "CAIO ALVES");
    // One entry for each click, in order: ANA from the grid row, then CAIO twice, first closed
    // unsaved and then renamed.
    EXPECT_EQ(abertas, QStringList({"TFrmFI CodAluno=1 Origem=RIT SECRETARIA", "TFrmFI CodAluno=3 Origem=RIT SECRETARIA",
                                    "TFrmFI CodAluno=3 Origem=RIT SECRETARIA"}));
}

TEST_F(TFrmRitSecTest, AProvidenceIsSavedAndItsRowStaysCurrent)
{
    auto w = abre();
    w->rbData->setChecked(true);
    w->wwDatIrg->setText("02/03/2026");
    // setText does not raise the signal of a finished edit, so the date is applied by an explicit
    // call.
    w->AplicaData();
    ASSERT_EQ(lista(*w), QString::fromUtf8("ANA CHEGA ATRASADO | BETO ESTÁ MAL ENQUADRADO"));
    // BETO's row, the one whose suggestion the dialog must bring already selected.
    w->DbGridRitSec->setCurrentCell(1, 1);
    prompts.onDialog([](QDialog& d) {
        auto& cad = dynamic_cast<TFrmCadRitSec&>(d);
        EXPECT_EQ(cad.CbxPrvSug->currentText(), "Telefonar");
        EXPECT_TRUE(cad.CbxPrv->isEnabled());
        // Choosing a providence fills in its date, which the test never types; the query below
        // finds it to be today's.
        cad.CbxPrv->setCurrentIndex(0);
        EXPECT_FALSE(cad.EdtDatPrv->text().isEmpty());
        QTest::mouseClick(cad.BtnOk, Qt::LeftButton);
        return cad.result();
    });
    QTest::mouseClick(w->BtnAlterar, Qt::LeftButton);
    // Only irregularity 11 may change. The date mode does not filter by providence, so the saved
    // row stays in the list and can remain current.
    EXPECT_EQ(linhas("SELECT Cod_RIT, Dsc_PrvSug, Dsc_Prv, Dat_Prv::date = current_date FROM TbRit ORDER BY 1"),
              "10 - - - | 11 Telefonar OK true");
    EXPECT_EQ(w->DbGridRitSec->currentRow(), 1);
}

namespace {
// The text of the first page, or "-" when no letter was made, so that both outcomes can be
// compared as strings.
QString texto(const std::optional<report::PageModel>& m) { return m ? m->pages.value(0).texts().join('|') : QString("-"); }
}  // namespace

TEST_F(TFrmRitSecTest, LettersByResponsibleAndSex)
{
    sql("UPDATE TbAlunos SET Nom_Pai = 'PAI UM', Nom_Mae = 'MAE UM', Nom_Res = 'RESP UM', End_Res = 'RUA A, 1', "
        "Bai_Res = 'CENTRO', Cid_Res = 'NITEROI', UF_Res = 'RJ', CEP_Res = '24000-000' WHERE Cod_Alu = 1");
    auto w = abre();
    ASSERT_EQ(lista(*w), "ANA CHEGA ATRASADO");
    // Flg_Res picks the addressee: A the student, P the father, M the mother, O the other
    // responsible. The student's sex counts only for A and the responsible's only for O; for P and
    // M the greeting is fixed, which is why those rows carry the opposite value in sexoRes: P with
    // F still gives "senhor". The Apoio letter is on A4 for the student and on Letter for the
    // rest.
    const struct {
        const char* res;
        const char* sexo;
        const char* sexoRes;
        const char* saudacao;
        const char* destinatario;
        QPageSize::PageSizeId papelApoio;
    } casos[] = {
        {"A", "F", "M", "Cara aluna ANA", "ANA", QPageSize::A4},
        {"A", "M", "F", "Caro aluno ANA", "ANA", QPageSize::A4},
        {"P", "F", "F", "Prezado senhor responsável ANA", "PAI UM", QPageSize::Letter},
        {"M", "M", "M", "Prezada senhora responsávelANA", "MAE UM", QPageSize::Letter},
        {"O", "F", "M", "Prezado senhor responsável ANA", "RESP UM", QPageSize::Letter},
        {"O", "M", "F", "Prezada senhora responsávelANA", "RESP UM", QPageSize::Letter},
    };
    for (const auto& c : casos) {
        // Changed while the window stays open and without a reload, so each letter has to read the
        // student's data afresh.
        sql(QStringLiteral("UPDATE TbAlunos SET Flg_Res = '%1', Flg_Sxo = '%2', Flg_SxoRes = '%3' WHERE Cod_Alu = 1")
                .arg(c.res, c.sexo, c.sexoRes));
        const auto consecutivas = w->Carta(cartarit::Carta::Consecutivas);
        ASSERT_TRUE(consecutivas) << c.res << c.sexo;
        const QString t = texto(consecutivas);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.saudacao))) << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.destinatario))) << c.res;
        // The run is counted from the recorded absences, as no irregularity of that kind was
        // generated in this test.
        EXPECT_TRUE(t.contains("3 faltas consecutivas")) << t.toStdString();  // the stored run
        EXPECT_EQ(consecutivas->paper, QPageSize::A4);
        EXPECT_EQ(consecutivas->pages.size(), 1);
        EXPECT_EQ(w->Carta(cartarit::Carta::Apoio)->paper, c.papelApoio) << c.res;
    }
    EXPECT_TRUE(prompts.texts().isEmpty());

    // Two refusals, each with its own message: ANA now answers for herself, so the Periodo letter
    // has no addressee, and her irregularity names no lessons for the Escrita letter.
    sql("UPDATE TbAlunos SET Flg_Res = 'A' WHERE Cod_Alu = 1");
    EXPECT_EQ(texto(w->Carta(cartarit::Carta::Periodo)), "-");
    EXPECT_EQ(texto(w->Carta(cartarit::Carta::Escrita)), "-");  // no lessons behind
    EXPECT_EQ(prompts.texts(), (QStringList{"Esta carta só é impressa quando há responsável pelo aluno.",
                                            "Não há carta para imprimir."}));
    // With lessons on the irregularity and the mother as responsible, both letters refused above
    // are printed.
    sql("UPDATE TbRit SET Num_LicAtr = '5, 6' WHERE Cod_RIT = 10");
    sql("UPDATE TbAlunos SET Flg_Res = 'M' WHERE Cod_Alu = 1");
    EXPECT_TRUE(texto(w->Carta(cartarit::Carta::Escrita)).contains("das lições 5, 6"));
    EXPECT_TRUE(texto(w->Carta(cartarit::Carta::Periodo)).contains("3 faltas até o presente momento"));
}

TEST_F(TFrmRitSecTest, ThePrintoutFollowsTheMode)
{
    auto w = abre();
    QString t = w->Impressao().pages.value(0).texts().join('|');
    EXPECT_TRUE(t.contains(QString::fromUtf8("Por Falta de Providência a ser Tomada"))) << t.toStdString();
    EXPECT_TRUE(t.contains("1 - ANA"));
    EXPECT_FALSE(t.contains("Uso do Diretor"));
    // Changing the mode changes the heading and the rows: by date, BETO is listed as well, since
    // having a suggestion no longer leaves him out.
    w->rbData->setChecked(true);
    w->wwDatIrg->setText("02/03/2026");
    w->AplicaData();
    t = w->Impressao().pages.value(0).texts().join('|');
    EXPECT_TRUE(t.contains("Por Data da Irregularidade : 02/03/2026"));
    EXPECT_TRUE(t.contains("Uso da Secretaria"));
    EXPECT_TRUE(t.contains("2 - BETO"));
    EXPECT_EQ(testsupport::textosIlegiveis(w->Impressao()), QStringList());
}
