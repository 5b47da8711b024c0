/*
 * Works the course and level window TFrmCurNiv as a user would and compares the message boxes, the
 * button states and the stored rows after each step. Every test starts from the rows SetUp
 * inserts, and most expected strings follow from them: a regular course ABC and a course LV of
 * type F, with two levels each. The fixture's helpers type a key and leave it, which brings the
 * record up, then press the bar's buttons and read the row back as one text. The last tests also
 * cover the search dialog, the printed report and the level and class lists of TDmIniPeriodo.
 */
#include "core/data/TDmIniPeriodo.h"
#include "core/session/ScreenRegistry.h"
#include "registers/branch/TFrmCurNiv.h"
#include "registers/branch/TFrmImCurNiv.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// Expected whenever a save would change more than the situation of a type F course, or would
// create such a course.
const QString kSoSituacao = QStringLiteral("Para o tipo de curso Lirvane, somente a situação pode ser alterada.");
// The same text is expected for courses and for levels.
const QString kNaoExclui = QStringLiteral("Curso/Nível Lirvane não pode ser excluído.");

// Page indexes of PgcCurNiv, in tab order.
enum Pagina { Cursos, Niveis, Consulta };

}  // namespace

// The form is created by abre(), so a test can add rows of its own after SetUp and before the
// window first reads the tables.
class CursosNiveisTest : public RegisterScreenTest<TFrmCurNiv> {
protected:
    void SetUp() override
    {
        // The base class comes first: it prepares what sql() needs.
        RegisterScreenTest::SetUp();
        // A regular course with two levels and a course-line course with two, the code counter after them.
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ABC', 'CURSO ABC', 'A', 'R'), (7, 'I', 'LV', 'LINHA LV', 'A', 'F')");
        // The differences between these levels carry the tests. ABC2 is both inactive and not used
        // by the branch (Flg_Uni N), so it drops out of lists that filter on either. LV1 has a
        // grade formula and tests that can be cleared, and LV levels alone have a lesson count.
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Cod_CDM, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni, Tip_PrvMP, Tip_PrvFP, "
            "Num_PrvPer, Not_Apr, iQtdLicLV) VALUES "
            "(1, 1, NULL, 1, 'L1', 'A', 'ABC1', 'S', 'Oral', 'Escrita', 2, 7, NULL), "
            "(1, 2, NULL, 2, 'L2', 'I', 'ABC2', 'N', 'Oral', 'Escrita', 2, 7, NULL), "
            "(7, 1, 1, 10, 'LV1', 'A', 'LV1', 'S', 'Oral', 'Escrita', 2, 7, 20), "
            "(7, 2, NULL, 11, 'LV2', 'A', 'LV2', 'S', NULL, NULL, 0, 7, 20)");
        sql("INSERT INTO TbCDM (Cod_CDM, Dsc_CDM) VALUES (1, '(MPE + FE) / 2')");
        // The last code in use is 7, so the first new course must get 8.
        sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_CUR', 7)");
    }

    void pagina(int p) { form->findChild<QTabWidget*>("PgcCurNiv")->setCurrentIndex(p); }
    // Types the key and leaves it, as the user does.
    void sai(const char* chave, const QString& texto, const char* proximo)
    {
        // The record comes up when the key field loses focus, so the field needs the focus before
        // the text is set and another field must take it afterwards.
        edit(chave)->setFocus();
        edit(chave)->setText(texto);
        edit(proximo)->setFocus();
    }
    void mostraCurso(const QString& sigla) { sai("EdtSglCur", sigla, "EdtDscCur"); }
    void grava()
    {
        // Clearing first leaves just the boxes of this save to be compared.
        prompts.clear();
        clica(*form, "BtnGravar");
    }
    QString curso(const QString& sigla)
    {
        return um("SELECT Cod_Cur || '|' || Dsc_Cur || '|' || Cod_Idi || '|' || Tip_Cur || '|' || Flg_Sit FROM TbCursos WHERE Sgl_Cur = '"
                  + sigla + "'");
    }
    QString nivel(int cur, int niv)
    {
        // concat_ws leaves out nulls, which would shift the later fields, so the columns seeded
        // with nulls are turned into '-'. The cast to float8 drops trailing zeros: an order of 2.5
        // reads 2.5 and one of 10 reads 10. The position of each field matters, because one test
        // cuts out the book acronym as section 2.
        return um(QStringLiteral("SELECT concat_ws('|', Sgl_Niv, Ord_Seq::float8, Sgl_Liv, Flg_Sit, Flg_Uni, coalesce(Cod_CDM::text, '-'), "
                                 "coalesce(Tip_PrvMP, '-'), coalesce(Tip_PrvFP, '-'), Num_PrvPer, Not_Apr, coalesce(iQtdLicLV::text, '-')) "
                                 "FROM TbNiveis WHERE Cod_Cur = %1 AND Num_Niv = %2").arg(cur).arg(niv));
    }

};

TEST_F(CursosNiveisTest, CourseLineCoursesKeepAllButTheirSituation)
{
    // The menu entry must lead to this window's class; the form itself is opened by abre() and not
    // through the menu.
    const ScreenRegistry::Entry* menu = ScreenRegistry::instance().find("MitCurNivTodFil");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->screenClass, "TFrmCurNiv");
    abre();
    EXPECT_EQ(form->windowTitle(), "CADASTRO DE CURSOS E NÍVEIS");
    EXPECT_EQ(edit("EdtSglCur")->text(), "ABC");
    // The button states are compared as one text of six digits. In these tests 001111 goes with a
    // stored record, 110100 with a new one, and 000000 with a levels page that has no stored
    // course.
    EXPECT_EQ(barra(*form), "001111");

    // Each case shows a course, changes it through altera and saves; lv and abc are the rows
    // expected afterwards, so a refused save must leave both courses as they were.
    struct Caso {
        const char* descricao;
        QString sigla;
        std::function<void()> altera;
        QStringList mensagens;
        QString lv, abc;
    };
    const QString lv = "7|LINHA LV|I|F|A";
    const QString abc = "1|CURSO ABC|I|R|A";
    // The order matters: the last case really changes LV to inactive, while those before it expect
    // LV still active.
    const QList<Caso> casos = {
        {"description of a course-line course", "LV", [&] { edit("EdtDscCur")->setText("OUTRA"); }, {kSoSituacao}, lv, abc},
        {"course-line course made regular", "LV", [&] { controle("RbtRegular")->click(); }, {kSoSituacao}, lv, abc},
        {"regular course made course line", "ABC", [&] { controle("RbtLirvane")->click(); },
         {"Tipo de curso não pode ser Lirvane, escolha outro tipo de curso."}, lv, abc},
        {"new course of the course line", "NOVO", [&] {
             edit("EdtDscCur")->setText("NOVO LV");
             controle("RbtAtivo")->click();
             controle("RbtLirvane")->click();
         }, {kSoSituacao}, lv, abc},
        {"only the situation of a course-line course", "LV", [&] { controle("RbtInativo")->click(); }, {}, "7|LINHA LV|I|F|I", abc},
    };
    for (const Caso& c : casos) {
        // Showing the course again at each turn reloads it, so a case does not work on values left
        // by the one before.
        mostraCurso(c.sigla);
        c.altera();
        grava();
        EXPECT_EQ(prompts.texts(), c.mensagens) << c.descricao;
        EXPECT_EQ(curso("LV"), c.lv) << c.descricao;
        EXPECT_EQ(curso("ABC"), c.abc) << c.descricao;
        EXPECT_EQ(curso("NOVO"), "<none>") << c.descricao;
        // What was refused is dropped; a saved course leaves nothing to cancel.
        form->findChild<QPushButton*>("BtnCancelar")->click();
    }

    mostraCurso("LV");
    prompts.clear();
    // The refusal is the sole box expected, so the confirmation question must not be asked first.
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{kNaoExclui});
    EXPECT_EQ(curso("LV"), "7|LINHA LV|I|F|I");
}

TEST_F(CursosNiveisTest, NewCourseTakesTheNextCodeAndACourseWithLevelsIsNotDeleted)
{
    abre();
    mostraCurso("NOVO");
    // An unknown acronym is taken as a new course: the type starts as regular and the description
    // empty.
    EXPECT_TRUE(controle("RbtRegular")->isChecked());
    EXPECT_EQ(edit("EdtDscCur")->text(), "");
    EXPECT_EQ(barra(*form), "110100");
    edit("EdtDscCur")->setText("CURSO NOVO");
    auto* idiomas = controle<QComboBox>("DkcIdiomas");
    const int espanhol = idiomas->findText("ESPANHOL");
    ASSERT_GE(espanhol, 0);
    idiomas->setCurrentIndex(espanhol);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so it is sent by
    // hand.
    emit idiomas->activated(espanhol);
    controle("RbtAtivo")->click();
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Code 8 is the seeded counter 7 plus one, and E is the language code stored for ESPANHOL.
    EXPECT_EQ(curso("NOVO"), "8|CURSO NOVO|E|R|A");
    EXPECT_EQ(barra(*form), "001111");

    mostraCurso("ABC");
    // The combo showed ESPANHOL for NOVO; showing ABC must bring it back to that course's own
    // language.
    EXPECT_EQ(idiomas->currentText(), "INGLÊS");
    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"O curso possui níveis cadastrados e não pode ser excluído. Exclua antes os seus níveis."});
    EXPECT_EQ(curso("ABC"), "1|CURSO ABC|I|R|A");

    mostraCurso("NOVO");
    prompts.clear();
    clica(*form, "BtnExcluir");
    // The question is answered with yes by default here, as the missing row on the next check
    // shows.
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(curso("NOVO"), "<none>");
}

TEST_F(CursosNiveisTest, LevelsPageEditsTheLevelsOfTheShownCourseOnly)
{
    abre();
    // A course typed but not stored has no levels to edit.
    mostraCurso("NOVO");
    // The page takes its course from the courses page. NOVO has no row yet, so the course label is
    // empty and all buttons are off.
    pagina(Niveis);
    EXPECT_EQ(barra(*form), "000000");
    EXPECT_FALSE(edit("EdtNumNiv")->isEnabled());
    EXPECT_EQ(controle<QLabel>("LblCurso")->text(), "");

    pagina(Cursos);
    mostraCurso("ABC");
    pagina(Niveis);
    EXPECT_EQ(controle<QLabel>("LblCurso")->text(), "ABC");
    EXPECT_EQ(edit("EdtNumNiv")->text(), "1");
    EXPECT_EQ(edit("EdtSglNiv")->text(), "ABC1");
    EXPECT_EQ(controle<QComboBox>("CbxTipPrvMP")->currentText(), "Oral");
    // For a regular course the book acronym is open and the lesson count is closed; course-line
    // levels are the other way round for the book.
    EXPECT_TRUE(edit("EdtSglLiv")->isEnabled());
    EXPECT_FALSE(edit("EdtQtdLicLV")->isEnabled());
    EXPECT_EQ(barra(*form), "001111");
    // The same bar serves both pages: on the levels page the search is off and the save hint
    // speaks of the level.
    EXPECT_FALSE(controle<QPushButton>("BtnPesquisar")->isEnabled());
    EXPECT_EQ(controle<QPushButton>("BtnGravar")->toolTip(), "Grava dados do Nível corrente");

    // The navigator walks the course's levels and stops at its last one.
    auto* proximo = form->findChild<QToolButton*>("nbNext");
    proximo->click();
    EXPECT_EQ(edit("EdtSglNiv")->text(), "ABC2");
    EXPECT_TRUE(controle("RbtInativo1")->isChecked());
    // ABC2 is the last level, so a second step must stay there and not run into the levels of LV.
    proximo->click();
    EXPECT_EQ(edit("EdtSglNiv")->text(), "ABC2");

    prompts.clear();
    sai("EdtNumNiv", "X", "EdtSglLiv");
    EXPECT_EQ(prompts.texts(), QStringList{"Número do nível inválido!"});

    // A new level: its acronym is proposed from the course's, and it is used here.
    sai("EdtNumNiv", "3", "EdtSglLiv");
    EXPECT_EQ(edit("EdtSglNiv")->text(), "ABC3");
    EXPECT_TRUE(controle<QCheckBox>("ChbFlgUni")->isChecked());
    EXPECT_EQ(barra(*form), "110100");
    // Decimals are typed with a comma: 2,5 is stored as 2.5.
    edit("EdtOrdSeq")->setText("2,5");
    edit("EdtSglLiv")->setText("L3");
    controle("RbtAtivo1")->click();
    // setText works on a disabled field too, so the 9 is really there at the save; the stored row
    // must still show no lesson count.
    edit("EdtQtdLicLV")->setText("9");

    struct Caso {
        const char* campo;
        QString valor, mensagem;
    };
    // Each value is wrong in its own field. The mark 7.5 is refused because of its point, while
    // 7,5 is accepted further down.
    const QList<Caso> invalidos = {{"EdtNumPrvPer", "X", "Número de Provas por Período Inválido."},
                                   {"EdtNotApr", "7.5", "Nota Mínima para Aprovação Inválida."}};
    for (const Caso& c : invalidos) {
        edit(c.campo)->setText(c.valor);
        grava();
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.campo;
        EXPECT_EQ(nivel(1, 3), "<none>");
        // The wrong value is taken out so that the next case fails on its own field and not on
        // this one.
        edit(c.campo)->clear();
    }
    edit("EdtNotApr")->setText("7,5");
    // The number of tests was left empty by the loop above and is stored as 0.
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // A regular level counts no lessons.
    EXPECT_EQ(nivel(1, 3), "ABC3|2.5|L3|A|S|-|-|-|0|7.5|-");
    EXPECT_EQ(barra(*form), "001111");

    // A level in use by a class stays; a free one is deleted and the course's first level shown.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul) VALUES ('2026/1', 1, 1, 1, '24')");
    // Leaving the number shows level 1 again, so that the delete acts on it and not on level 3.
    sai("EdtNumNiv", "1", "EdtSglLiv");
    prompts.clear();
    clica(*form, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Exclusão não permitida: este registro está em uso em TURMAS.\n"
                                           "Exclua ou altere antes o que o utiliza."});
    EXPECT_NE(nivel(1, 1), "<none>");
    sai("EdtNumNiv", "3", "EdtSglLiv");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(nivel(1, 3), "<none>");
    // After the delete the page moves to level 1 by itself; nothing was typed to bring it up.
    EXPECT_EQ(edit("EdtNumNiv")->text(), "1");

    // Back on the courses page the course whose levels were edited is shown.
    pagina(Cursos);
    EXPECT_EQ(edit("EdtSglCur")->text(), "ABC");
    EXPECT_TRUE(controle<QPushButton>("BtnPesquisar")->isEnabled());
}

TEST_F(CursosNiveisTest, CourseLineLevelsKeepAllButTheirSituationAndAreNotDeleted)
{
    abre();
    mostraCurso("LV");
    pagina(Niveis);
    EXPECT_EQ(edit("EdtSglNiv")->text(), "LV1");
    // Every field that could change the level is closed, and the situation group below stays open
    // as the single thing to edit.
    for (const char* campo : {"EdtNumNiv", "EdtSglNiv", "EdtSglLiv", "EdtOrdSeq", "EdtNumPrvPer", "EdtNotApr"})
        EXPECT_FALSE(edit(campo)->isEnabled()) << campo;
    EXPECT_TRUE(controle<QGroupBox>("GrbFlgSit1")->isEnabled());

    // Saving a type F level also rewrites fields that were not touched: the seeded
    // 1|Oral|Escrita|2 for formula, tests and their number becomes -|-|-|0, while the mark 7 and
    // the 20 lessons stay.
    controle("RbtInativo1")->click();
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Its grade formula and tests are cleared; its lessons stay.
    EXPECT_EQ(nivel(7, 1), "LV1|10|LV1|I|S|-|-|-|0|7|20");

    prompts.clear();
    clica(*form, "BtnExcluir");
    // As with courses, the refusal comes without a confirmation question.
    EXPECT_EQ(prompts.texts(), QStringList{kNaoExclui});
    EXPECT_NE(nivel(7, 1), "<none>");
}

TEST_F(CursosNiveisTest, ConsultListsTheLevelsBySelection)
{
    abre();
    pagina(Consulta);
    // The consult page has nothing to save or delete, so the whole bar is hidden.
    EXPECT_FALSE(form->findChild<QWidget*>("PanBarra")->isVisible());
    auto* grade = controle<QTableView>("DbgNiveis");
    // Joins the rows in grid order as acronym:type, taken from columns 4 and 3; an empty grid
    // gives an empty text.
    auto linhas = [&] {
        QStringList out;
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            out << grade->model()->index(r, 4).data().toString() + ":" + grade->model()->index(r, 3).data().toString();
        return out.join(',');
    };
    EXPECT_EQ(grade->model()->headerData(1, Qt::Horizontal).toString(), "Ordem Seq.");
    // ABC2 is not used by this branch.
    EXPECT_EQ(linhas(), "ABC1:REGULAR,LV1:LIRVANE,LV2:LIRVANE");
    // Lifts the restriction to the branch's own levels, so ABC2 joins the list.
    controle("RbtTodos")->click();
    EXPECT_EQ(linhas(), "ABC1:REGULAR,ABC2:REGULAR,LV1:LIRVANE,LV2:LIRVANE");
    // The check boxes start ticked, so this click takes the active levels out and leaves ABC2, the
    // one inactive level.
    controle<QCheckBox>("ChbAtivos")->click();
    EXPECT_EQ(linhas(), "ABC2:REGULAR");
    // With both situations off the list is empty rather than unfiltered.
    controle<QCheckBox>("ChbInativos")->click();
    EXPECT_EQ(linhas(), "");
}

TEST_F(CursosNiveisTest, SearchMatchesTypedWildcardsLiterallyAndShowsTheChosenCourse)
{
    // Z_B and Q% contain the characters that SQL's LIKE treats as wildcards. Searched as
    // wildcards, '_' and '%' would find every course; taken literally each finds one.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
        "(2, 'E', 'Z_B', 'SUBLINHADO', 'A', 'V'), (3, 'E', 'AXB', 'XIS', 'I', 'E'), (4, 'P', 'Q%', 'POR CENTO', 'A', 'R')");
    abre();
    QStringList achados;
    // The handler runs while the search window is open, inside the press of BtnPesquisar, and what
    // it returns is that window's result.
    prompts.onDialog([&](QDialog& d) {
        auto* grade = d.findChild<QTableView*>("DbgCursos");
        // One search: fills both fields, so an omitted description clears the last one, and
        // records the acronyms found in grid order.
        auto procura = [&](const QString& sigla, const QString& descricao = {}) {
            d.findChild<QLineEdit*>("EdtSglCur")->setText(sigla);
            d.findChild<QLineEdit*>("EdtDscCur")->setText(descricao);
            d.findChild<QPushButton*>("BtnProcurar")->click();
            QStringList siglas;
            for (int r = 0; r < grade->model()->rowCount(); ++r)
                siglas << grade->model()->index(r, 0).data().toString();
            achados << siglas.join(',');
            // Pending layout work must be done before the column widths are measured.
            QApplication::processEvents();
            EXPECT_EQ(testsupport::colunasEstreitas(*grade), QStringList()) << sigla.toStdString();
        };
        procura("_");
        procura("%");
        // Finds LINHA LV from lower-case text. SUBLINHADO contains the same letters further in and
        // is not found, so a description is matched from its start.
        procura("", "lin");
        // Empty fields restrict nothing. The order is by description: CURSO ABC, LINHA LV, POR
        // CENTO, SUBLINHADO, XIS, which puts AXB last.
        procura("");
        auto* ativos = d.findChild<QCheckBox*>("ChbAtivos");
        auto* inativos = d.findChild<QCheckBox*>("ChbInativos");
        // Unticking the active courses leaves AXB, the single inactive one, hence the recorded 1.
        ativos->click();
        achados << QString::number(grade->model()->rowCount());
        // With no situation left the window asks for one and closes the selection button; this is
        // the one box the test expects.
        inativos->click();
        EXPECT_FALSE(d.findChild<QPushButton*>("BtnSelecionar")->isEnabled());
        // Both boxes are ticked again, or the next search would miss courses.
        inativos->click();
        ativos->click();
        d.findChild<QRadioButton*>("RbtSigla")->click();
        // Acronyms are matched anywhere: B finds ABC, AXB and Z_B. Sorted by acronym, row 2 is
        // Z_B, the course chosen next.
        procura("B");
        grade->selectRow(2);
        d.findChild<QPushButton*>("BtnSelecionar")->click();
        return d.result();
    });
    clica(*form, "BtnPesquisar");
    // Ordered by description unless the acronym is asked for; inactive courses and every type are found.
    EXPECT_EQ(achados, (QStringList{"Z_B", "Q%", "LV", "ABC,LV,Q%,Z_B,AXB", "1", "ABC,AXB,Z_B"}));
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione pelo menos uma situação."});
    EXPECT_EQ(edit("EdtSglCur")->text(), "Z_B");
    EXPECT_EQ(edit("EdtDscCur")->text(), "SUBLINHADO");
    // The course came over whole: its type V shows as RbtRevisao.
    EXPECT_TRUE(controle("RbtRevisao")->isChecked());
}

TEST_F(CursosNiveisTest, ReportListsTheSelectedLevelsUnderItsSelection)
{
    // The three flags are passed to Gera in this order; selecao is the heading they must print and
    // niveis the acronyms they must list.
    struct Caso {
        bool todos, ativos, inativos;
        QString selecao;
        QStringList niveis;
    };
    const QList<Caso> casos = {
        {true, true, true, "( TODOS ATIVOS E INATIVOS )", {"ABC1", "ABC2", "LV1", "LV2"}},
        {true, false, true, "( TODOS INATIVOS )", {"ABC2"}},
        {false, true, true, "( ATIVOS E INATIVOS DESTA FILIAL )", {"ABC1", "LV1", "LV2"}},
        {false, true, false, "( ATIVOS DESTA FILIAL )", {"ABC1", "LV1", "LV2"}},
    };
    for (const Caso& c : casos) {
        // The report is built as a page model without opening the window, so its texts can be
        // compared directly.
        const report::PageModel m = TFrmImCurNiv::Gera(c.todos, c.ativos, c.inativos);
        ASSERT_EQ(m.pages.size(), 1) << c.selecao.toStdString();
        const QStringList cabecalho = m.pages[0].texts(report::BandKind::PageHeader);
        EXPECT_TRUE(cabecalho.contains("CURSOS E NÍVEIS"));
        EXPECT_TRUE(cabecalho.contains(c.selecao)) << cabecalho.join('|').toStdString();
        EXPECT_TRUE(cabecalho.contains("CTR"));
        // Six columns a line, the level's acronym the fourth.
        const QStringList detalhe = m.pages[0].texts(report::BandKind::Detail);
        QStringList niveis;
        // The texts come flat, six to a line, so the acronyms sit at 3, 9, 15 and so on; three
        // levels give 18 texts.
        for (int i = 3; i < detalhe.size(); i += 6)
            niveis << detalhe.at(i);
        EXPECT_EQ(niveis, c.niveis) << c.selecao.toStdString();
    }
    const QStringList linha = TFrmImCurNiv::Gera(false, true, false).pages[0].texts(report::BandKind::Detail).mid(0, 6);
    EXPECT_EQ(linha, (QStringList{"1", "INGLÊS", "REG", "ABC1", "CURSO ABC", "L1"}));
    const QStringList titulos = TFrmImCurNiv::Gera(false, true, false).pages[0].texts(report::BandKind::ColumnHeader);
    EXPECT_EQ(titulos, (QStringList{"Seq.", "Idioma", "Tipo Curso", "Níveis", "Cursos", "Sigla dos Livros"}));
    // With neither situation chosen no page is made at all.
    EXPECT_TRUE(TFrmImCurNiv::Gera(true, false, false).isEmpty());

    // IMPRIMIR asks for the selection, then for the printer.
    abre();
    QStringList janelas;
    prompts.onDialog([&](QDialog& d) {
        janelas << d.windowTitle();
        // The size is read after the title was added: the first window, the selection, is accepted
        // and the second is rejected, so nothing is printed.
        return janelas.size() == 1 ? QDialog::Accepted : QDialog::Rejected;
    });
    clica(*form, "BtnImprimir");
    ASSERT_EQ(janelas.size(), 2);
    EXPECT_EQ(janelas.at(0), QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE CURSOS E NÍVEIS"));
}

TEST_F(CursosNiveisTest, SharedListsOfThePeriodModule)
{
    QObject dono;
    // Opens the query itself and walks it from the first row; the isEmpty check keeps the do loop,
    // which reads before testing, off an empty result.
    auto linhas = [](db::QueryDataSet* q, const char* campo) {
        q->open();
        QStringList out;
        if (!q->isEmpty()) {
            q->first();
            do {
                out << q->text(campo);
                q->next();
            } while (!q->eof());
        }
        return out.join(',');
    };
    auto* porTipo = TDmIniPeriodo::QryNiveis1(&dono);
    // With TIP_CUR left unbound every type is listed, and ABC2 is missing because it is inactive
    // and not used by the branch.
    EXPECT_EQ(linhas(porTipo, "SGL_NIV"), "ABC1,LV1,LV2");
    // The query is closed so that the new parameter takes effect when linhas opens it again.
    porTipo->close();
    porTipo->bind("TIP_CUR", "F");
    EXPECT_EQ(linhas(porTipo, "SGL_NIV"), "LV1,LV2");
    auto* tres = TDmIniPeriodo::QryNiveis9(&dono);
    tres->bind("TIP_CUR1", "R");
    EXPECT_EQ(linhas(tres, "SGL_NIV"), "ABC1");
    EXPECT_EQ(linhas(TDmIniPeriodo::QryNiveis2(&dono), "SGL_NIV"), "ABC1");
    EXPECT_EQ(linhas(TDmIniPeriodo::QryNiveis12(&dono), "SGL_NIV"), "ABC1,ABC2,LV1,LV2");
    // Unlike the lists before it that leave ABC2 out, this one keeps it, even when bound to type
    // R.
    auto* precos = TDmIniPeriodo::QryNiveis7(&dono);
    precos->bind("TIP_CUR", "R");
    EXPECT_EQ(linhas(precos, "SGL_NIV"), "ABC1,ABC2");

    // The class search: a class without a teacher is listed; typed values never reach the statement.
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul) VALUES "
        "('2026/1', 1, 1, 3, '24'), ('2026/1', 7, 1, 1, '1234567'), ('2026/2', 1, 1, 1, '35')");
    // The three classes differ so that each criterion shows: two share period 2026/1 but not the
    // course type, and the third is in 2026/2 and must never be listed.
    TDmIniPeriodo::CriteriosTurmas criterios;
    criterios.numPer = "2026/1";
    criterios.tiposCurso = "R";
    auto* turmas = TDmIniPeriodo::QryConsTurmas(&dono, criterios);
    // The code is the level's acronym and the class number, so class 3 of ABC1 reads ABC1.3.
    EXPECT_EQ(linhas(turmas, "CODTURMA"), "ABC1.3");
    db::DataSetModel grade(*turmas, TDmIniPeriodo::ColunasConsTurmas());
    // The class days are stored as digits and shown as names: 24 becomes SEG/QUA.
    EXPECT_EQ(grade.index(0, 1).data().toString(), "SEG/QUA");
    // An empty type restricts nothing, so the LV class of the same period appears as well.
    criterios.tiposCurso.clear();
    EXPECT_EQ(linhas(TDmIniPeriodo::QryConsTurmas(&dono, criterios), "CODTURMA"), "ABC1.3,LV1.1");
    // The quotes must count as part of the value: no language has this code, so the list is empty.
    criterios.codIdioma = "I' OR '1' = '1";
    EXPECT_EQ(linhas(TDmIniPeriodo::QryConsTurmas(&dono, criterios), "CODTURMA"), "");
}

TEST_F(CursosNiveisTest, LevelListsFilterOnTheChosenCourseAndLevel)
{
    QObject dono;
    // Walks a query that is already open, since reopening is not wanted between filters; the
    // isEmpty test ends the loop at once when a filter leaves no row.
    auto siglas = [](db::QueryDataSet& q) {
        QStringList out;
        for (q.first(); !q.isEmpty() && !q.eof(); q.next())
            out << q.text("SGL_NIV");
        return out.join(',');
    };
    TDmIniPeriodo& dm = TDmIniPeriodo::instance();
    // For each list: its name for the trace, the function that creates it, and the acronyms
    // expected without a filter, with course 7 level 2, and with course 1 level 2. An empty text
    // means that the list leaves that level out even before the filter.
    const struct {
        const char* lista;
        db::QueryDataSet* (*cria)(QObject*);
        const char* todos;
        const char* lv2;
        const char* abc2;
    } casos[] = {
        {"QryNiveis1", &TDmIniPeriodo::QryNiveis1, "ABC1,LV1,LV2", "LV2", ""},
        {"QryNiveis2", &TDmIniPeriodo::QryNiveis2, "ABC1", "", ""},
        {"QryNiveis4", &TDmIniPeriodo::QryNiveis4, "ABC1,LV1,LV2", "LV2", ""},
        {"QryNiveis7", &TDmIniPeriodo::QryNiveis7, "ABC1,ABC2,LV1,LV2", "LV2", "ABC2"},
        {"QryNiveis10", &TDmIniPeriodo::QryNiveis10, "ABC1,LV1,LV2", "LV2", ""},
        {"QryNiveis12", &TDmIniPeriodo::QryNiveis12, "ABC1,ABC2,LV1,LV2", "LV2", "ABC2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        db::QueryDataSet* q = c.cria(&dono);
        q->open();
        EXPECT_EQ(siglas(*q), c.todos);
        dm.FiltroCodCur = 7;
        dm.FiltroNumNiv = 2;
        // The filter reads course and level from the shared module object, so both are set before
        // the call.
        dm.FiltraNiveis(*q, true);
        EXPECT_EQ(siglas(*q), c.lv2);
        // The level stays at 2, so changing the course alone now asks for ABC2.
        dm.FiltroCodCur = 1;
        dm.FiltraNiveis(*q, true);
        EXPECT_EQ(siglas(*q), c.abc2);
        // Passing false lifts the filter, and the full list must come back without a new open().
        dm.FiltraNiveis(*q, false);
        EXPECT_EQ(siglas(*q), c.todos);
    }
    // The module object is a single shared instance, so the filter is set back to zero for
    // whatever uses it next.
    dm.FiltroCodCur = dm.FiltroNumNiv = 0;
}

// A level number typed over the level shown and not left (the bar reached at once) is shown first: GRAVAR and
// EXCLUIR act only on the level the page shows.
TEST_F(CursosNiveisTest, TheLevelsBarActsOnTheLevelShown)
{
    entraComo(criaUsuario("curniv", "cn1", {"MitCurNivTodFil"}));
    abre();
    mostraCurso("ABC");
    pagina(Niveis);
    ASSERT_EQ(edit("EdtSglNiv")->text(), "ABC1");

    edit("EdtSglLiv")->setText("OUTRO");
    // The number is set without moving the focus, so its exit has not run when the button is
    // pressed.
    edit("EdtNumNiv")->setText("2");
    grava();
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    // Level 2 was brought up in place of a save: the text OUTRO typed for level 1 is dropped and
    // the book is that of level 2.
    EXPECT_EQ(edit("EdtSglLiv")->text(), "L2");
    // Section 2 of each row is the book acronym; L1 and L2 joined show that neither level was
    // written.
    EXPECT_EQ(nivel(1, 1).section('|', 2, 2) + nivel(1, 2).section('|', 2, 2), "L1L2");

    sai("EdtNumNiv", "1", "EdtSglLiv");
    ASSERT_EQ(edit("EdtSglNiv")->text(), "ABC1");
    edit("EdtNumNiv")->setText("2");
    prompts.clear();
    // The first press just shows level 2, without a question and without deleting; the second
    // press, on the level now visible, deletes it.
    clica(*form, "BtnExcluir");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("EdtSglNiv")->text(), "ABC2");
    EXPECT_NE(nivel(1, 2), "<none>");
    clica(*form, "BtnExcluir");
    EXPECT_EQ(nivel(1, 2), "<none>");
    EXPECT_NE(nivel(1, 1), "<none>");
}
