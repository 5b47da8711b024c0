// Price groups: the group register, the branches of a group per term, the consultation and the groups report.
#include "registers/money/TFrmGrpPrc.h"
#include "registers/money/TFrmImGrpUni.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Works on three branches and two groups seeded by SetUp(). Membership is kept per term, so the
// same branch can be taken in one term and free in another.
class TFrmGrpPrcTest : public RegisterScreenTest<TFrmGrpPrc> {
protected:
    void SetUp() override
    {
        RegisterScreenTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CEN', 'A', 'CENTRO', 'RJ'), "
            "('NOR', 'B', 'NORTE', 'RJ'), ('SUL', 'C', 'SUL', 'RJ')");
        sql("INSERT INTO TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (1, 'CAPITAL'), (2, 'INTERIOR')");
        // CEN is in group 1 for terms 1, 2 and 9, and NOR in group 2 for term 1 only. SUL is left
        // out of both, so it is free in each term.
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CEN'), (1, 2, 'CEN'), (1, 9, 'CEN'), "
            "(2, 1, 'NOR')");
    }
    // Returns the data stored behind the items, not the text displayed, so the comparisons use
    // branch codes.
    QStringList itens(const char* combo)
    {
        QStringList out;
        auto* c = form->findChild<QComboBox*>(combo);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemData(i).toString();
        return out;
    }
};

TEST_F(TFrmGrpPrcTest, BranchesOfAGroupPerTermAndTheChoiceOfFreeBranches)
{
    abre();
    edit("EdtCodGrp")->setText("1");
    // The code is set before the tab changes, because the branches page takes its group from it.
    form->findChild<QTabWidget*>("PgcGrupos")->setCurrentIndex(TFrmGrpPrc::Filiais);
    EXPECT_EQ(form->findChild<QComboBox*>("DkcGrupo")->currentText(), "CAPITAL");
    auto* grade = form->findChild<QTableWidget*>("DbgGrpUni");
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->item(0, 0)->text(), "CEN");
    // A branch already in a group for the term is not offered.
    EXPECT_EQ(itens("DkcFiliais"), (QStringList{"SUL"}));

    // SUL is offered but not yet selected, so the first click must be refused; the second follows
    // a selection.
    clica(*form, "BtnIncluirFilial");
    EXPECT_EQ(prompts.texts(), QStringList{"Faltou selecionar Filial!"});
    auto* livres = form->findChild<QComboBox*>("DkcFiliais");
    livres->setCurrentIndex(0);
    clica(*form, "BtnIncluirFilial");
    EXPECT_EQ(um("SELECT string_agg(Sgl_Uni, ' ' ORDER BY Sgl_Uni) FROM TbGrpUni WHERE Cod_Grp = 1 AND Flg_Per = 1"),
              "CEN SUL");
    EXPECT_TRUE(itens("DkcFiliais").isEmpty());

    // The course line is term 9.
    form->findChild<QRadioButton*>("RbtCursoLV")->click();
    // NOR belongs to a group only in term 1, so it is free here, while CEN is already taken in
    // term 9.
    EXPECT_EQ(itens("DkcFiliais"), (QStringList{"NOR", "SUL"}));
    // The deletion acts on the current row, so one has to be made current first.
    grade->setCurrentCell(0, 0);
    clica(*form, "BtnExcluirFilial");
    EXPECT_EQ(um("SELECT count(*) FROM TbGrpUni WHERE Flg_Per = 9"), "0");

    form->findChild<QTabWidget*>("PgcGrupos")->setCurrentIndex(TFrmGrpPrc::Consulta);
    auto* consulta = form->findChild<QTableWidget*>("GrdConsulta");
    ASSERT_EQ(consulta->columnCount(), 2);
    // Groups are columns and row 0 holds their names, with the branches below. Term 9 is empty by
    // now, so SUL and NOR can only come from term 1.
    EXPECT_EQ(consulta->item(0, 1)->text().trimmed(), "INTERIOR");
    EXPECT_EQ(consulta->item(2, 0)->text().trimmed(), "SUL");
    EXPECT_EQ(consulta->item(1, 1)->text().trimmed(), "NOR");
}

TEST_F(TFrmGrpPrcTest, ReportMarksEachTermOfABranch)
{
    const QList<QVariantList> linhas = TFrmImGrpUni::Linhas();
    ASSERT_EQ(linhas.size(), 2);
    // mid(2) drops the first two values. After the branch come nine marks, one per term: CEN has X
    // in positions 1, 2 and 9. SUL has no group and gets no row.
    EXPECT_EQ(linhas.at(0).mid(2), (QVariantList{"CEN", "X", "X", "", "", "", "", "", "", "X"}));
    EXPECT_EQ(linhas.at(1).mid(2), (QVariantList{"NOR", "X", "", "", "", "", "", "", "", ""}));
    const report::PageModel pm = TFrmImGrpUni::Gera();
    ASSERT_FALSE(pm.isEmpty());
    const QStringList textos = pm.pages.at(0).texts();
    EXPECT_TRUE(textos.contains("GRUPO : CAPITAL"));
    EXPECT_TRUE(textos.contains("CURSO LIRVANE"));
    // Three marks for CEN and one for NOR; count() takes only texts that are exactly X.
    EXPECT_EQ(textos.count("X"), 4);
}

}  // namespace
