/*
 * Drives the search dialogs for students, teachers, classes and products as a user would: fill in
 * criteria, search, read the grid, then confirm or cancel. Fixtures insert the courses, levels and
 * other rows, and each test sets the dialog's public fields before show or between searches, as a
 * calling screen does. Results are read back from the grid's model and, after confirming, from the
 * fields the dialog leaves for its caller. Several tests also check that such fields fall back to
 * their defaults when the dialog closes.
 */
#include "core/kit/TFrmConAlu.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TFrmConProd.h"
#include "core/kit/TFrmConTurma.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "tests/core/CoreFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// The texts of one column of a search's grid, joined by ",".
QString coluna(QDialog& d, const char* grade, int c)
{
    // The child is found by its object name and used without a check, so the name must exist in
    // the dialog. An empty grid gives an empty string.
    auto* g = d.findChild<QTableView*>(grade);
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << g->model()->index(r, c).data().toString();
    return out.join(',');
}

// Replaces the whole text of the box and does not search; the tests call Procura afterwards.
void digita(QDialog& d, const char* edit, const QString& texto) { d.findChild<QLineEdit*>(edit)->setText(texto); }

// The dialogs enable BtnOK only when there is a row to choose, so this also tells whether a search
// found anything.
bool podeSelecionar(QDialog& d) { return d.findChild<QPushButton*>("BtnOK")->isEnabled(); }

}  // namespace

class PesquisasTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        abreSessaoFilial();
        // Three courses that differ in Tip_Cur: the class search filters by this type, and course
        // 7 serves the search for the LV line.
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ABC', 'CURSO ABC', 'A', 'R'), (2, 'I', 'REV', 'REVISAO', 'A', 'V'), (7, 'I', 'LV', 'LINHA LV', 'A', 'F')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES "
            "(1, 1, 1, 'L1', 'A', 'ABC1'), (1, 2, 2, 'L2', 'A', 'ABC2'), (2, 1, 3, 'R1', 'A', 'REV1'), "
            "(7, 1, 10, 'LV1', 'A', 'LV1')");
    }

    void aluno(int cod, const QString& nome)
    {
        // The name is bound as a parameter, so names with an apostrophe, such as ANA D'ÁVILA, need
        // no doubling.
        db::Query q(*adminConnection, "INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) "
                                      "VALUES (:c, :n, 'M', 'CTR', 'S')");
        q.bind("c", cod).bind("n", nome).exec();
    }
};

// The names come in pairs that a pattern search would mix up: "ANA 100%" must not find ANA 1000
// SILVA, nor "ANA_" find ANAZLIMA. Case is ignored but accents count: "JOSÉ" finds josé souza and
// "JOSE" finds nobody. Empty criteria list everyone in the order of the names, hence 2,6,1,3,4,5.
TEST_F(PesquisasTest, StudentSearchMatchesTypedTextLiterallyAndWithoutCase)
{
    aluno(1, "ANA D'ÁVILA");
    aluno(2, "ANA 100% SILVA");
    aluno(3, "ANA_LIMA");
    aluno(4, "ANAZLIMA");
    aluno(5, "josé souza");
    aluno(6, "ANA 1000 SILVA");
    TFrmConAlu d;
    d.show();
    // Before the first search there is no row to choose.
    EXPECT_FALSE(podeSelecionar(d));
    const struct {
        const char* nome;
        const char* codigos;
    } casos[] = {
        {"ANA D'Á", "1"},      {"ANA 100%", "2"}, {"ANA_", "3"}, {"JOSÉ", "5"},
        {"JOSE", ""},          {"ANA 1", "2,6"},  {"", "2,6,1,3,4,5"},
    };
    for (const auto& c : casos) {
        digita(d, "EdtNomAlu", QString::fromUtf8(c.nome));
        d.Procura();
        EXPECT_EQ(coluna(d, "DbgConAlu", 0), QLatin1String(c.codigos)) << c.nome;
        // A first character other than the terminating zero means that at least one code is
        // expected.
        EXPECT_EQ(podeSelecionar(d), *c.codigos != 0) << c.nome;
    }
}

// Names are listed as a Brazilian dictionary orders them: accents, cedilla and case do not send a name to the end.
TEST_F(PesquisasTest, StudentsAreListedInDictionaryOrder)
{
    // Inserted out of order on purpose, so that the order of insertion or of the codes cannot pass
    // for the sorted one.
    const QStringList nomes{"ZÉLIA", "ÍCARO", "NELSON PRADO", "Ábaco", "ABEL", "ÇARINA", "CAIO", "ÉDER", "ELISA"};
    for (int i = 0; i < nomes.size(); ++i)
        aluno(i + 1, nomes[i]);
    TFrmConAlu d;
    d.show();
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConAlu", 1), "Ábaco,ABEL,CAIO,ÇARINA,ÉDER,ELISA,ÍCARO,NELSON PRADO,ZÉLIA");
    // A beginning keeps that order and its accents: "É" is not "E", whatever the case of the rest.
    aluno(10, "ábside");
    aluno(11, "ÉLCIO");
    // Sorting and matching treat accents differently: Ábaco sorts next to ABEL, yet "A" finds only
    // ABEL and "Á" only Ábaco and ábside.
    const struct {
        const char* inicio;
        const char* nomes;
    } casos[] = {{"Á", "Ábaco,ábside"}, {"A", "ABEL"}, {"ÁB", "Ábaco,ábside"}, {"É", "ÉDER,ÉLCIO"},
                 {"E", "ELISA"},        {"Ç", "ÇARINA"}, {"C", "CAIO"},          {"NELSON P", "NELSON PRADO"}};
    for (const auto& c : casos) {
        digita(d, "EdtNomAlu", QString::fromUtf8(c.inicio));
        d.Procura();
        EXPECT_EQ(coluna(d, "DbgConAlu", 1), QString::fromUtf8(c.nomes)) << c.inicio;
    }
}

// Enter in a criterion presses "&PROCURAR"; on a button that has the focus it presses that button.
TEST_F(PesquisasTest, EnterInTheCriteriaSearches)
{
    ui::instalaAjustesDeTela(*qApp);
    aluno(1, "ANA");
    aluno(2, "BRUNO");
    TFrmConAlu d;
    d.show();
    d.activateWindow();
    // The focus and key checks need an active window, so the test stops here if the dialog does
    // not become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* nome = d.findChild<QLineEdit*>("EdtNomAlu");
    nome->setFocus();
    QTest::keyClicks(nome, "BRU");
    QTest::keyClick(nome, Qt::Key_Return);
    EXPECT_EQ(d.findChild<QPushButton*>("BtnExeQry")->text(), "&PROCURAR");
    EXPECT_EQ(coluna(d, "DbgConAlu", 1), "BRUNO");
    // Enter in the name box must search only and leave the dialog open; on BtnOK, below, it
    // accepts.
    EXPECT_TRUE(d.isVisible());
    auto* selecionar = d.findChild<QPushButton*>("BtnOK");
    selecionar->setFocus();
    QTest::keyClick(selecionar, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(PesquisasTest, StudentSearchByCodeWinsAndHandsTheRowBack)
{
    aluno(1, "ANA");
    aluno(2, "BRUNO");
    aluno(3, "CARLA");
    TFrmConAlu d;
    d.show();
    // Code and name contradict each other: the code decides, and the name box is emptied so that
    // the criteria shown agree with the result.
    digita(d, "EdtCodAlu", "3");
    digita(d, "EdtNomAlu", "ANA");
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConAlu", 1), "CARLA");
    EXPECT_TRUE(d.findChild<QLineEdit*>("EdtNomAlu")->text().isEmpty());

    // Text that is not a number is refused with a message, and the exact list shows that it is the
    // only message so far.
    digita(d, "EdtCodAlu", "3 OR 1=1");
    d.Procura();
    EXPECT_EQ(prompts.texts(), QStringList{"Código do aluno inválido."});

    digita(d, "EdtCodAlu", "");
    d.findChild<QRadioButton*>("RbtCodigo")->click();
    // Procura is not called here: clicking the order button must itself bring the full list into
    // the grid.
    EXPECT_EQ(coluna(d, "DbgConAlu", 0), "1,2,3");
    // Rows count from 0, so this is BRUNO; the values handed back begin with the code and the
    // name.
    d.findChild<QTableView*>("DbgConAlu")->selectRow(1);
    d.findChild<QPushButton*>("BtnOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.ObjTelaAlu.Valores.mid(0, 2), (QStringList{"2", "BRUNO"}));
}

TEST_F(PesquisasTest, StudentSearchOfTheLirvaneLine)
{
    aluno(1, "ANA");
    aluno(2, "BRUNO");
    aluno(3, "CARLA");
    // ANA has no enrolment and drops out. CARLA has two and must still be listed once.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Via_HE) VALUES "
        "('9999/9', 7, 1, 1, 2, 'S'), ('2026/1', 1, 1, 1, 3, 'S'), ('9999/9', 7, 1, 1, 3, 'S')");
    TFrmConAlu d;
    d.TipoPesquisa = 0;
    d.show();
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConAlu", 1), "BRUNO,CARLA");
    d.CodCurso = 7;
    d.NumNivel = 2;
    // Both students are enrolled in level 1 of course 7, so asking for level 2 finds nobody.
    d.Procura();
    EXPECT_FALSE(podeSelecionar(d));
    d.findChild<QPushButton*>("BtnCancelar")->click();
    EXPECT_FALSE(d.Selecionou);
    // Closing puts the kind of search back to 1; a caller that wants kind 0 again has to set it
    // before each use.
    EXPECT_EQ(d.TipoPesquisa, 1);
}

class PesquisaProfessorTest : public PesquisasTest {
protected:
    void SetUp() override
    {
        PesquisasTest::SetUp();
        // Teacher 4 is inactive and must not turn up in any search. ANA_L and ANAZL differ just
        // where an underscore taken as a wildcard would match both.
        sql("INSERT INTO TbProfessor (Num_Rem, Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP, "
            "Num_RemQUIB) VALUES "
            "('111', 1, 'ANA LIMA', 'ANA_L', 'A', 'F', 'R', 'C', 'SP', '1', 'Q1'), "
            "('222', 2, 'ANA''S PAZ', 'ANAZL', 'A', 'F', 'R', 'C', 'SP', '1', NULL), "
            "('333', 3, 'BIA COSTA', 'BIA', 'A', 'F', 'R', 'C', 'SP', '1', NULL), "
            "('444', 4, 'CARLOS', 'CARLOS', 'I', 'M', 'R', 'C', 'SP', '1', NULL)");
        // Teacher 1 had a class cancelled on 10/03; teacher 3 teaches until December.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Flg_DiaAul, Dat_UltAul, Dat_Can) VALUES "
            "('2026/1', 1, 1, 1, 1, '24', '2026-12-01', '2026-03-10'), ('2026/1', 1, 1, 2, 3, '35', '2026-12-01', NULL)");
    }
};

TEST_F(PesquisaProfessorTest, CriteriaAndKinds)
{
    TFrmConPro d;
    d.show();
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConPro", 2), "ANA_L,ANAZL,BIA");
    const struct {
        const char* edit;
        const char* texto;
        const char* nomes;
    } casos[] = {{"EdtNomHor", "ANA_", "ANA_L"}, {"EdtNomCop", "ANA'S", "ANAZL"}, {"EdtREMPELX", "111' OR ''='", ""},
                 {"EdtREMQUIB", "Q1", "ANA_L"}};
    for (const auto& c : casos) {
        // All the boxes are emptied first, so that each row tests its criterion alone.
        for (const char* e : {"EdtREMPELX", "EdtREMQUIB", "EdtNomHor", "EdtNomCop"})
            digita(d, e, "");
        digita(d, c.edit, QString::fromUtf8(c.texto));
        d.Procura();
        EXPECT_EQ(coluna(d, "DbgConPro", 2), QLatin1String(c.nomes)) << c.texto;
    }
    // The loop leaves "Q1" in this box, and it would narrow the searches that follow.
    digita(d, "EdtREMQUIB", "");
    d.TipoPesquisa = 1;
    // Kind 1 lists teachers with a class still running on or after this date. Teacher 1's class
    // was cancelled on 10/03, so 01/03 finds her and 11/03 does not; teacher 2 has no class and is
    // missing both times.
    d.DataInicio = QDate(2026, 3, 1);
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConPro", 2), "ANA_L,BIA");
    d.DataInicio = QDate(2026, 3, 11);
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConPro", 2), "BIA");
    d.TipoPesquisa = 2;
    // Kind 2 leaves out the teacher with this code, here BIA, and does not ask for classes, so
    // ANAZL is back.
    d.CodProExcluido = 3;
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConPro", 2), "ANA_L,ANAZL");
    d.findChild<QTableView*>("DbgConPro")->selectRow(1);
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.ObjTelaPro.Valores.value(0).toString(), "222");
    EXPECT_EQ(d.ObjTelaPro.Valores.value(1).toString(), "2");
    EXPECT_EQ(d.ObjTelaPro.Valores.value(3).toString(), "ANAZL");
    // After a choice too the kind of search is reset, here to 3.
    EXPECT_EQ(d.TipoPesquisa, 3);
}

TEST_F(PesquisaProfessorTest, FranchiseBranchShowsOneRegistrationNumber)
{
    // Set before the dialog is built and shown, for its labels and columns depend on it.
    App::instance().session().Flg_GruFran = "F";
    TFrmConPro d;
    d.show();
    EXPECT_EQ(d.findChild<QLabel*>("LblREMPELX")->text(), "          REM");
    EXPECT_FALSE(d.findChild<QLineEdit*>("EdtREMQUIB")->isVisible());
    auto* g = d.findChild<QTableView*>("DbgConPro");
    EXPECT_EQ(g->model()->columnCount(), 3);
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), "REM");
    // The session belongs to the one App instance, so the flag is cleared to keep it from the
    // dialogs opened later.
    App::instance().session().Flg_GruFran.clear();
}

class PesquisaTurmaTest : public PesquisasTest {
protected:
    void SetUp() override
    {
        PesquisasTest::SetUp();
        // The class search opens on this period when the caller gives none.
        App::instance().session().Num_PerAtu = "2026/1";
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
            "('2025/3', '2025-09-01', '2025-12-10'), ('2026/1', '2026-02-01', '2026-06-30'), ('2026/2', '2026-07-01', '2026-08-30')");
        sql("INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, CEP) VALUES "
            "(1, 'ANA LIMA', 'ANA', 'A', 'F', 'R', 'C', 'SP', '1')");
        // Two classes of the regular course and one of the revision course in 2026/1, and one in
        // 2026/2 that must stay out of searches in the current period.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Pro, Num_Sal, Hor_Ini, Hor_Fim, Flg_DiaAul) VALUES "
            "('2026/1', 1, 2, 1, 1, 5, '08:00', '09:30', '24'), ('2026/1', 1, 1, 3, NULL, 4, '10:00', '11:00', '35'), "
            "('2026/1', 2, 1, 1, NULL, 2, '10:00', '11:00', '7'), ('2026/2', 1, 1, 1, NULL, 1, '10:00', '11:00', '2')");
    }
};

TEST_F(PesquisaTurmaTest, CourseTypesPeriodAndChoice)
{
    TFrmConTurma d;
    d.show();
    EXPECT_TRUE(d.findChild<QCheckBox*>("ChbRegulares")->isChecked());
    EXPECT_FALSE(d.findChild<QCheckBox*>("ChbRevisao")->isChecked());
    // The period is stored as "2026/1" and shown as "1/2026"; d.Periodo hands it back in the
    // stored form.
    EXPECT_EQ(d.findChild<QComboBox*>("CbxPeriodo")->currentText().trimmed(), "1/2026");
    d.Procura();
    // A class is written as the level's abbreviation, a dot and the class number: level ABC1 and
    // class 3 give ABC1.3. The days come from the digits of Flg_DiaAul, so '35' reads TER/QUI and
    // '24' SEG/QUA.
    EXPECT_EQ(coluna(d, "DbgConTurma", 0), "ABC1.3,ABC2.1");
    EXPECT_EQ(coluna(d, "DbgConTurma", 1), "TER/QUI,SEG/QUA");
    d.findChild<QCheckBox*>("ChbRevisao")->click();
    // The list of levels follows the ticked types at once: ABC1 and ABC2 plus REV1 make three.
    EXPECT_EQ(d.findChild<QComboBox*>("DkcNiveis")->count(), 3);
    d.findChild<QCheckBox*>("ChbRegulares")->click();
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConTurma", 0), "REV1.1");
    d.findChild<QCheckBox*>("ChbRevisao")->click();
    d.Procura();
    // With no type ticked nothing is found, instead of every class, and the list of levels is
    // empty.
    EXPECT_EQ(coluna(d, "DbgConTurma", 0), "");
    EXPECT_EQ(d.findChild<QComboBox*>("DkcNiveis")->count(), 0);

    d.findChild<QCheckBox*>("ChbRegulares")->click();
    // Ticking the regular type has filled the list again, so index 1 is ABC2.
    d.findChild<QComboBox*>("DkcNiveis")->setCurrentIndex(1);
    d.Procura();
    EXPECT_EQ(coluna(d, "DbgConTurma", 0), "ABC2.1");
    // No row is picked by hand; the single row found is the one handed back.
    d.findChild<QPushButton*>("BtnOK")->click();
    ASSERT_TRUE(d.Selecionou);
    EXPECT_EQ(d.Periodo, "2026/1");
    EXPECT_EQ(std::tuple(d.CodCur, d.NumNiv, d.NumTur, d.CodPro), std::tuple(1, 2, 1, 1));
    EXPECT_EQ(d.SglTur, "ABC2.1");
    EXPECT_EQ(d.NomHor, "ANA");
    EXPECT_EQ(d.HorIni, QTime(8, 0));
}

TEST_F(PesquisaTurmaTest, FixedPeriodAndCallerTypes)
{
    TFrmConTurma d;
    // Fields set before show: a given period locks the period panel, TiposCurso 2 ticks revision
    // alone, and TravaTiposCurso keeps the user from changing that.
    d.Periodo = "2026/2";
    d.TiposCurso = 2;
    d.TravaTiposCurso = true;
    d.show();
    EXPECT_FALSE(d.findChild<QFrame*>("PanPeriodo")->isEnabled());
    EXPECT_FALSE(d.findChild<QWidget*>("GbxTiposCurso")->isEnabled());
    EXPECT_FALSE(d.findChild<QCheckBox*>("ChbRegulares")->isChecked());
    EXPECT_TRUE(d.findChild<QCheckBox*>("ChbRevisao")->isChecked());
    d.Procura();
    // The only class in 2026/2 belongs to the regular course, so a search for revision courses
    // finds none.
    EXPECT_FALSE(podeSelecionar(d));
    d.FiltraData = true;
    d.findChild<QPushButton*>("BtnCancelar")->click();
    EXPECT_FALSE(d.Selecionou);
    // Cancelling also switches the date filter off again.
    EXPECT_FALSE(d.FiltraData);
}

TEST_F(PesquisasTest, ProductSearchByCaller)
{
    sql("INSERT INTO TbProdutos (Cod_Prd, Cod_Cur, Num_Niv, Cod_Liv7d, Dsc_NF, Prc_Vis, Flg_TipPrd, Flg_Sit) VALUES "
        "('L1', 1, 1, '1234567', 'LIVRO 50% ABC1', 80.10, 'L', 'A'), ('L2', 1, 2, NULL, 'LIVRO 5 ABC2', 90, 'L', 'I'), "
        "('C1', 1, 1, NULL, 'CONJUNTO', 150, 'C', 'A'), ('O1', NULL, NULL, NULL, 'CAMISETA', 25, 'O', 'A'), "
        "('A1', NULL, NULL, NULL, 'EQUIPAMENTO', 900, 'A', 'A')");
    {
        TFrmConProd d;
        d.show();
        // The grid is already filled on show, with L1 and O1; the inactive L2, the set C1 and A1
        // are left out. A book's code goes into column 1 and another product's into column 2,
        // hence the empty places.
        EXPECT_EQ(coluna(d, "wwDbgConProd", 1), "L1,");
        EXPECT_EQ(coluna(d, "wwDbgConProd", 2), ",O1");
        d.findChild<QCheckBox*>("ChbInativos")->click();
        // The percent sign is literal: no name begins with "LIVRO 5%", although "LIVRO 50% ABC1"
        // would fit it as a pattern.
        digita(d, "EdtDscNF", "LIVRO 5%");
        d.Procura();
        EXPECT_EQ(coluna(d, "wwDbgConProd", 4), "");
        // The space at the end counts; without it "LIVRO 50% ABC1" would match as well.
        digita(d, "EdtDscNF", "LIVRO 5 ");
        d.Procura();
        EXPECT_EQ(coluna(d, "wwDbgConProd", 4), "LIVRO 5 ABC2");
        digita(d, "EdtDscNF", "");
        // The first level is ABC1, which leaves L1 as the only book even with inactive products
        // included.
        d.findChild<QComboBox*>("DkcNiveis")->setCurrentIndex(0);
        d.Procura();
        EXPECT_EQ(coluna(d, "wwDbgConProd", 4), "LIVRO 50% ABC1");
        d.findChild<QPushButton*>("BtnOK")->click();
        ASSERT_TRUE(d.Selecionou);
        EXPECT_EQ(d.CodLiv7d, "1234567");
        EXPECT_EQ(d.PrcVis, db::Money::fromCents(8010));
    }
    {
        TFrmConProd d;
        // This caller sells no books, so the book criteria are hidden and only products of type
        // 'O' are listed.
        d.FormChamador = "FrmPrdOut";
        d.show();
        EXPECT_FALSE(d.findChild<QWidget*>("DkcNiveis")->isVisible());
        EXPECT_FALSE(d.findChild<QWidget*>("ChbLivro")->isVisible());
        EXPECT_EQ(coluna(d, "wwDbgConProd", 4), "CAMISETA");
    }
    {
        TFrmConProd d;
        // Lists just the products of type 'A', which the other two searches leave out, and hides
        // the code box.
        d.SoTipoA = true;
        d.show();
        EXPECT_FALSE(d.findChild<QWidget*>("GbxCodigo")->isVisible());
        EXPECT_EQ(coluna(d, "wwDbgConProd", 4), "EQUIPAMENTO");
    }
}
