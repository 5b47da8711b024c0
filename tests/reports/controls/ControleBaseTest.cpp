/*
 * Covers what the control screens share: classifying a typed date, deciding when to read again,
 * finding a remembered row and opening a student's records. The date rule drives the reading,
 * since a field re-reads the list when it is empty or holds a real date, warns on a complete but
 * impossible one and stays silent while it is being typed.
 */
#include "core/session/ScreenRegistry.h"
#include "reports/controls/TFrmCSC.h"
#include "reports/controls/TFrmControle.h"
#include "tests/reports/controls/CSCFixture.h"
#include "tests/reports/controls/TelaFalsa.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using controles::DataDigitada;

TEST(ControleBaseTest, ATypedDateReadsOnlyWhenEmptyOrComplete)
{
    // "  /  /    " is an input mask with nothing typed and counts as empty. "15/03/202" is one
    // digit short, hence incomplete, while 29/02/2025 is complete but 2025 is no leap year.
    const struct {
        const char* texto;
        DataDigitada esperado;
    } casos[] = {{"", DataDigitada::Vazia},          {"  /  /    ", DataDigitada::Vazia},
                 {"15/03", DataDigitada::Incompleta}, {"15/03/202", DataDigitada::Incompleta},
                 {"15/03/2026", DataDigitada::Valida}, {"31/02/2026", DataDigitada::Invalida},
                 {"29/02/2025", DataDigitada::Invalida}, {"1'/03/2026", DataDigitada::Invalida},
                 {"%_/03/2026", DataDigitada::Invalida}};
    for (const auto& c : casos) {
        QDate d;
        EXPECT_EQ(controles::ClassificaData(QString::fromLatin1(c.texto), &d), c.esperado) << c.texto;
        // The date starts null in each round, so this also proves that a rejected text leaves no
        // usable date in it.
        EXPECT_EQ(d.isValid(), c.esperado == DataDigitada::Valida) << c.texto;
    }
}

namespace {

// A control with a date field that re-reads it; counts its reads.
class ControleComData : public TFrmControle {
public:
    // The calls stand in this constructor's body so that the virtual Recarrega reaches the
    // override below; called from the TFrmControle constructor it would not.
    ControleComData() : TFrmControle(QStringLiteral("TESTE"), false, nullptr)
    {
        Campo = new QLineEdit(this);
        ReleAoDigitarData(Campo);
        Inicia();
    }
    QLineEdit* Campo;
    int Leituras = 0;

protected:
    void Recarrega() override { ++Leituras; }
};

}  // namespace

TEST_F(CSCTest, AControlReadsOnceAtSetUpAndThenOnlyForAReadableDate)
{
    entraNoPeriodo({});
    ControleComData f;
    EXPECT_EQ(f.Leituras, 1);
    for (const char* parcial : {"3", "31", "31/0", "31/02/202"})
        f.Campo->setText(parcial);
    EXPECT_EQ(f.Leituras, 1);
    f.Campo->setText("31/02/2026");
    EXPECT_EQ(f.Leituras, 1);
    EXPECT_EQ(prompts.texts(), QStringList{"Data inválida."});
    f.Campo->setText("28/02/2026");
    f.Campo->setText("");
    // One read at set-up, one for 28/02/2026 and one for the emptied field; 31/02/2026 gave the
    // single warning and no read.
    EXPECT_EQ(f.Leituras, 3);
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST(ControleBaseTest, TheRememberedEnrolmentIsFoundByItsWholeKey)
{
    struct Linha {
        controles::ChaveMatricula chave;
    };
    // Rows 0 and 1 differ in the level and rows 1 and 2 in the student, so a search comparing part
    // of the key would stop at the wrong row.
    const QList<Linha> linhas{{{"2026/1", 1, 1, 1, 7}}, {{"2026/1", 1, 2, 1, 7}}, {{"2026/1", 1, 2, 1, 8}}};
    EXPECT_EQ(controles::LocalizaMatricula(linhas, {"2026/1", 1, 2, 1, 7}), 1);
    EXPECT_EQ(controles::LocalizaMatricula(linhas, {"2026/1", 1, 2, 1, 8}), 2);
    EXPECT_EQ(controles::LocalizaMatricula(linhas, {"2026/2", 1, 2, 1, 8}), -1);
}


TEST_F(CSCTest, TheRecordsOpenOnTheRowsStudent)
{
    const TelaFalsa fi("TFrmFI"), he("TFrmHE");
    QStringList abertas;
    prompts.onDialog([&](QDialog& d) {
        abertas << QStringLiteral("%1 %2 %3").arg(d.property("CodAluno").toString(), d.property("Origem").toString(),
                                                  d.property("NomAluno").toString());
        return int(QDialog::Accepted);
    });
    entraNoPeriodo({"MitCSC"});
    std::unique_ptr<TFrmCSC> f(new TFrmCSC);
    f->GrdAlunos->setCurrentCell(1, 0);
    f->BtnFI->click();
    controles::AbreHE(f.get(), 3, "CAIO");
    controles::AbreFI(f.get(), 0);  // no student: nothing opens
    // A property not set reads as an empty string. BtnFI passes the screen's title but no name,
    // hence the trailing space; AbreHE passes the name but no origin, hence the two spaces after
    // 3.
    EXPECT_EQ(abertas, (QStringList{"3 CSC - CONTROLE DE SEGUNDA CHAMADA ", "3  CAIO"}));
}
