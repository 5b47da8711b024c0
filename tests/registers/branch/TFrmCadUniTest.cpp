/*
 * Tests the register of branches: which employer a branch gets, the checks made before saving, the
 * postal code mask, deletion and the report. Most tests seed tables, call abre(), fill the form
 * with preenche() and save with grava(), then read TbUnidades back. Saving or deleting a branch
 * also creates missing classes in the course line's pseudo-period, so preparaLinhaLV() seeds that
 * case and turmasLV() shows the outcome as one string. The session is shared state: abre() sets
 * its group or franchise flag before the form is built.
 */
#include "core/data/TCheckDoc.h"
#include "core/session/ScreenRegistry.h"
#include "registers/branch/TFrmCadUni.h"
#include "registers/branch/TFrmImCadUni.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/PaginaLegivel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Passes the check-digit test. The refused case further down uses the same number ending in 82.
const QString kCNPJ = QStringLiteral("11.222.333/0001-81");

// A state registration of the Rio de Janeiro rule, with a right or a wrong check digit.
QString inscricao(bool valida)
{
    // Tries the ten possible last digits after 1234567 and returns the first one that TCheckDoc
    // judges as asked, so no check digit is worked out here. If none fits, the result is an empty
    // string.
    for (int d = 0; d <= 9; ++d) {
        const QString ie = QStringLiteral("1234567") + QString::number(d);
        if (TCheckDoc::Valida(TCheckDoc::moInsEst, ie) == valida)
            return ie;
    }
    return {};
}

}  // namespace

class TFrmCadUniTest : public RegistersTest {
protected:
    void TearDown() override
    {
        // The form goes first, while the fixture it was opened under is still in place.
        form.reset();
        RegistersTest::TearDown();
    }

    void abre(const QString& gruFran = "G")
    {
        // Set before the form is constructed, because the flag decides whether the employer group
        // is offered. "F" hides it and "G" shows it.
        App::instance().session().Flg_GruFran = gruFran;
        form = std::make_unique<TFrmCadUni>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QLineEdit* edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    QComboBox* uf() { return form->findChild<QComboBox*>("DkcUF"); }
    void digitaSigla(const QString& sigla)
    {
        // Takes the focus to the key and then away from it, since a branch is looked up when its
        // key is left. The window must be active for this, which abre() waits for.
        edit("EdtSglUni")->setFocus();
        edit("EdtSglUni")->setText(sigla);
        edit("EdtRazSoc")->setFocus();
    }
    void escolheUF(const QString& codigo)
    {
        const int i = uf()->findText(codigo);
        ASSERT_GE(i, 0) << codigo.toStdString();
        uf()->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the form react.
        emit uf()->activated(i);
    }
    // A new branch typed in full; the caller may spoil one field before saving.
    void preenche(const QString& sigla, const QString& estado = "SP")
    {
        // The key comes first: leaving it loads the branch stored under it, which would overwrite
        // fields typed earlier.
        digitaSigla(sigla);
        edit("EdtRazSoc")->setText("EMPRESA " + sigla);
        edit("EdtCGC")->setText(kCNPJ);
        edit("EdtNomOpe")->setText("UNIDADE " + sigla);
        edit("EdtEnd")->setText("RUA UM");
        edit("EdtBai")->setText("CENTRO");
        edit("EdtCid")->setText("CIDADE");
        escolheUF(estado);
        edit("MskCEP")->setText("20000-000");
        edit("EdtNomDir")->setText("DIRETOR");
        edit("EdtCodCnt")->setText("12");
    }
    void grava()
    {
        // Whatever prompts holds after grava() therefore belongs to this save alone.
        prompts.clear();
        clica(*form, "BtnGravar");
    }
    // The own branch CTR in the course line's pseudo-period, with one course of the line and its levels.
    void preparaLinhaLV()
    {
        sql("INSERT INTO TbParametros (Sgl_Uni, sNumPerLV, Flg_GruFran) VALUES ('CTR', '9999/9', 'G')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('9999/9', '2004-02-01', '2004-12-15')");
        // Course 7 is the line under test. Course 1 is a regular one with a level of its own,
        // there to show that it gets no class.
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(7, 'I', 'LV', 'LINHA LV', 'A', 'F'), (1, 'I', 'REG', 'REGULAR', 'A', 'R')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(7, 1, 1, 'L', 'A', 'LV1'), (7, 2, 2, 'L', 'A', 'LV2'), (7, 3, 3, 'L', 'A', 'LV3'), (1, 1, 4, 'L', 'A', 'R1')");
        // Level 2 already has its class 1, at another branch: it is left alone.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni) VALUES ('9999/9', 7, 2, 1, '7', 'OUT')");
        SessionState& s = App::instance().session();
        // The form works from the session, and this helper does not reload the parameter row, so
        // the period is written there as well.
        s.sNumPerLV = "9999/9";
    }
    QString turmasLV()
    {
        // Gives one entry per class as course/level:branch:state:first day, for example
        // 7/1:CTR:RJ:01/02. The inner coalesce calls matter: a NULL state or date would turn the
        // entry into NULL, and string_agg would drop that class from the list unnoticed.
        return um("SELECT coalesce(string_agg(Cod_Cur || '/' || Num_Niv || ':' || Sgl_Uni || ':' || coalesce(Cod_UF, '-') "
                  "|| ':' || coalesce(to_char(Dat_PriAul, 'DD/MM'), '-'), ',' ORDER BY Cod_Cur, Num_Niv), '') "
                  "FROM TbTurmas WHERE Num_Per = '9999/9'");
    }

    std::unique_ptr<TFrmCadUni> form;
};

TEST_F(TFrmCadUniTest, FranchiseBranchesBelongToPELXAndGroupBranchesChooseTheirEmployer)
{
    abre("F");
    EXPECT_EQ(form->windowTitle(), "CADASTRO DAS FILIAIS DO GRUPO");
    EXPECT_FALSE(form->findChild<QGroupBox*>("GrbEmpresa")->isVisible());
    EXPECT_EQ(barra(*form), "010100");
    preenche("AAA");
    EXPECT_EQ(barra(*form), "110100");
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(barra(*form), "001111");
    preenche("BBB");
    grava();
    // Each entry is the branch code followed by its employer code, so both franchise branches
    // carry 002 although no employer was chosen.
    EXPECT_EQ(um("SELECT string_agg(Sgl_Uni || Cod_Emp, ',' ORDER BY Sgl_Uni) FROM TbUnidades"), "AAA002,BBB002");

    // Without this reset the second form would be built while the first still exists, as the
    // assignment in abre() destroys the old one last.
    form.reset();
    abre("G");
    EXPECT_TRUE(form->findChild<QGroupBox*>("GrbEmpresa")->isVisible());
    EXPECT_TRUE(form->findChild<QRadioButton*>("RbtPELX")->isChecked());
    preenche("CCC");
    // A real click, so the form receives the clicked signal as well as the new checked state.
    form->findChild<QRadioButton*>("RbtQUIB")->click();
    grava();
    EXPECT_EQ(um("SELECT Cod_Emp FROM TbUnidades WHERE Sgl_Uni = 'CCC'"), "003");
    // The radio buttons must follow the stored code when the record changes: 002 for AAA selects
    // RbtPELX and 003 for CCC selects RbtQUIB.
    digitaSigla("AAA");
    EXPECT_TRUE(form->findChild<QRadioButton*>("RbtPELX")->isChecked());
    digitaSigla("CCC");
    EXPECT_TRUE(form->findChild<QRadioButton*>("RbtQUIB")->isChecked());
    EXPECT_EQ(uf()->currentText(), "SP");
    EXPECT_EQ(edit("MskCEP")->text(), "20000-000");
    EXPECT_EQ(edit("EdtRazSoc")->text(), "EMPRESA CCC");
}

TEST_F(TFrmCadUniTest, DocumentsAndAccountingCodeAreCheckedBeforeSaving)
{
    // Guards the cases below: if the number behind kCNPJ were not valid, every save would be
    // refused for the wrong reason.
    ASSERT_TRUE(TCheckDoc::Valida(TCheckDoc::moCGC, "11222333000181"));
    abre();
    // Each case spoils one field of an otherwise complete branch. The state belongs to the case
    // because the registration is checked for RJ but not for SP.
    struct Case {
        QString estado;
        const char* campo;
        QString valor;
        QStringList mensagens;
    };
    const QList<Case> cases = {
        {"SP", "EdtCGC", "11.222.333/0001-82", {"CNPJ inválido."}},
        {"SP", "EdtCGC", "", {"Campo Obrigatório não preenchido:\n\rCGC"}},
        {"RJ", "EdtInsEst", inscricao(false), {"Inscrição Estadual inválida."}},
        {"SP", "EdtCodCnt", "A", {"Código Contábil inválido."}},
        {"SP", "EdtCodCnt", "", {"Campo Obrigatório não preenchido:\n\rCódigo contábil"}},
    };
    for (const Case& c : cases) {
        // Fills the branch in again for every case, so a value spoiled by the case before is
        // replaced. XYZ is never stored, which keeps the count at 0 throughout.
        preenche("XYZ", c.estado);
        edit(c.campo)->setText(c.valor);
        grava();
        EXPECT_EQ(prompts.texts(), c.mensagens) << c.campo;
        EXPECT_EQ(um("SELECT count(*) FROM TbUnidades"), "0") << c.campo;
    }

    // Outside Rio de Janeiro the registration is stored as typed; inside it, a valid one passes.
    preenche("SPX", "SP");
    // The same kind of wrong number that was refused for RJ above is accepted for SP.
    edit("EdtInsEst")->setText(inscricao(false));
    grava();
    preenche("RJX", "RJ");
    edit("EdtInsEst")->setText(inscricao(true));
    grava();
    EXPECT_EQ(um("SELECT string_agg(Sgl_Uni || ' ' || UF || ' ' || Ins_Est || ' ' || CEP, ',' ORDER BY Sgl_Uni) FROM TbUnidades"),
              "RJX RJ " + inscricao(true) + " 20000-000,SPX SP " + inscricao(false) + " 20000-000");
}

TEST_F(TFrmCadUniTest, PostalCodeMaskFollowsTheHiddenEdit)
{
    abre();
    preenche("CEP");
    edit("MskCEP")->setFocus();
    // Leaving the mask empty is not an error: it turns into 00000-000.
    edit("MskCEP")->setText("");
    edit("EdtTel")->setFocus();
    EXPECT_EQ(edit("MskCEP")->text(), "00000-000");

    edit("MskCEP")->setFocus();
    edit("MskCEP")->setText("123");
    edit("EdtTel")->setFocus();
    // Prompts were not cleared since the form was opened, so this also shows that the empty postal
    // code raised no message.
    EXPECT_EQ(prompts.texts(), QStringList{"Conteúdo do campo inválido !"});
    EXPECT_EQ(edit("MskCEP")->text(), "00000-000");
    // After the refusal the form restores the last good value and takes the focus back from
    // EdtTel.
    EXPECT_EQ(form->focusWidget(), edit("MskCEP"));

    grava();
    EXPECT_EQ(um("SELECT CEP FROM TbUnidades WHERE Sgl_Uni = 'CEP'"), "00000-000");
    clica(*form, "BtnLimpar");
    // A masked QLineEdit leaves out the blanks but keeps its separators, so an empty postal code
    // reads as a lone hyphen.
    EXPECT_EQ(edit("MskCEP")->text(), "-");
    EXPECT_EQ(uf()->currentIndex(), -1);
}

TEST_F(TFrmCadUniTest, SavingCreatesTheOwnBranchsMissingCourseLineClasses)
{
    preparaLinhaLV();
    abre();
    EXPECT_EQ(edit("EdtSglUni")->text(), "CTR");
    // NOV is the branch being saved, yet the classes must be created for CTR, the session's own
    // branch.
    preenche("NOV");
    grava();
    // Levels 1 and 3 get class rows with CTR's state and the period's first day, 2004-02-01, shown
    // as 01/02. Level 2 keeps the class of OUT, and course 1 does not appear.
    EXPECT_EQ(turmasLV(), "7/1:CTR:RJ:01/02,7/2:OUT:-:-,7/3:CTR:RJ:01/02");

    // During the first run there is no branch in the session yet: nothing is created.
    sql("DELETE FROM TbTurmas WHERE Sgl_Uni = 'CTR'");
    App::instance().session().Sgl_Uni.clear();
    preenche("PRI");
    grava();
    EXPECT_EQ(turmasLV(), "7/2:OUT:-:-");
}

TEST_F(TFrmCadUniTest, DeletingABranchInUseIsRefusedAndAnUnusedOneTakesItsClassesAlong)
{
    preparaLinhaLV();
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('DEL', 'A EXCLUIR'), ('USO', 'EM USO'), ('TUR', 'COM TURMA')");
    // Two classes with opposite effects: DEL has one in the pseudo-period, which does not block
    // its deletion, while TUR has one in an ordinary period, which does.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni) VALUES "
        "('9999/9', 7, 9, 1, '7', 'DEL'), ('2004/1', 1, 1, 1, '2', 'TUR')");
    sql("INSERT INTO TbProfUni (Cod_Pro, Sgl_Uni) VALUES (1, 'USO')");
    abre();

    // A branch in use is named with the screens that use it, never with table names.
    const struct {
        const char* sigla;
        const char* tela;
    } usadas[] = {{"USO", "PROFESSORES"}, {"TUR", "TURMAS"}, {"CTR", "CADASTRO INICIAL"}};
    // USO is held by a teacher, TUR by a class and CTR by the parameter row. Each is refused
    // without the confirmation question.
    for (const auto& u : usadas) {
        SCOPED_TRACE(u.sigla);
        digitaSigla(u.sigla);
        prompts.clear();
        clica(*form, "BtnExcluir");
        EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Exclusão não permitida: este registro está em uso em %1.\n"
                                                              "Exclua ou altere antes o que o utiliza.").arg(u.tela)});
        EXPECT_EQ(prompts.shown().first().icon, ui::Icon::Error);
        EXPECT_EQ(barra(*form), "001111");
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbUnidades WHERE Sgl_Uni IN ('USO', 'TUR', 'CTR')"), "3");

    // Answering No keeps the branch and its pseudo-period classes; Yes removes both.
    digitaSigla("DEL");
    prompts.clear();
    prompts.answer(ui::Answer::No);
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Exclusão Cancelada!"}));
    EXPECT_EQ(um("SELECT count(*) FROM TbTurmas WHERE Sgl_Uni = 'DEL'"), "1");
    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(um("SELECT count(*) FROM TbUnidades WHERE Sgl_Uni = 'DEL'"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbTurmas WHERE Sgl_Uni = 'DEL'"), "0");
    EXPECT_EQ(edit("EdtSglUni")->text(), "CTR");
    EXPECT_EQ(barra(*form), "001111");
    // The own branch's course-line classes exist after any delete.
    EXPECT_EQ(turmasLV(), "7/1:CTR:RJ:01/02,7/2:OUT:-:-,7/3:CTR:RJ:01/02");
}

TEST_F(TFrmCadUniTest, ReportPrintsOneBlockPerBranch)
{
    EXPECT_TRUE(TFrmImCadUni::Gera().isEmpty());
    // SEGREDO sits in a column that must not reach the paper. BBB has no CGC, so a NULL is printed
    // as well.
    sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, CGC, Nom_Ope, Cid, UF, Cod_Cnt, Nom_Dir, CodEmpBco) VALUES "
        "('AAA', 'EMPRESA A', '11.222.333/0001-81', 'UNIDADE A', 'RIO', 'RJ', '12', 'DIRETOR A', 'SEGREDO'), "
        "('BBB', 'EMPRESA B', NULL, 'UNIDADE B', 'SAO PAULO', 'SP', '13', 'DIRETOR B', NULL)");
    const report::PageModel m = TFrmImCadUni::Gera();
    EXPECT_EQ(m.documentName, "Relatório das Filiais - FrmImCadUni");
    ASSERT_EQ(m.pages.size(), 1);
    const report::Page& p = m.pages.first();
    const QStringList cabecalho = p.texts(report::BandKind::PageHeader);
    EXPECT_EQ(cabecalho.first(), " P.E.L.X ");
    EXPECT_TRUE(cabecalho.contains("FILIAIS DO GRUPO"));
    EXPECT_TRUE(cabecalho.contains("Página : 1"));
    EXPECT_TRUE(cabecalho.contains("CTR"));
    const QStringList linhas = p.texts(report::BandKind::Detail);
    EXPECT_EQ(linhas.count("Sigla : "), 2);
    EXPECT_EQ(linhas.count("Diretor : "), 2);
    // Cuts the flat list of texts into blocks: from AAA up to BBB is the first branch. The ASSERT
    // below keeps the slices valid and fixes the order of the blocks.
    const int a = static_cast<int>(linhas.indexOf("AAA"));
    const int b = static_cast<int>(linhas.indexOf("BBB"));
    ASSERT_TRUE(a >= 0 && b > a);
    EXPECT_TRUE(linhas.mid(a, b - a).contains("EMPRESA A"));
    EXPECT_TRUE(linhas.mid(a, b - a).contains("DIRETOR A"));
    // A value right after its caption ("Endereço : ") stands clear of it.
    sql("UPDATE TbUnidades SET End_Uni = 'AVENIDA RIO BRANCO, 156 - SALA 1203', Bai = 'CENTRO', CEP = '20040-901', "
        "Tel = '(21) 2222-3333'");
    // The report is generated afresh to pick up the longer address. The checks after it still read
    // the texts of the first report.
    EXPECT_EQ(testsupport::textosIlegiveis(TFrmImCadUni::Gera()), QStringList());
    EXPECT_TRUE(linhas.mid(b).contains("SAO PAULO"));
    EXPECT_FALSE(linhas.contains("SEGREDO"));

    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find("MitFilGrp");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mode, OpenMode::Child);
}
