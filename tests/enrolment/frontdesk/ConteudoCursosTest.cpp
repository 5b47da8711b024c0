/*
 * Drives the enquiry bar, its up-to-11 placement table, the contents viewer and the contents
 * report through their widgets, then checks the screens and the database. Modal dialogs are run by
 * a handler registered on `prompts`, which recognises a dialog by its type, acts on it and returns
 * its result. A placement goes from the information service to the bar, on to the table and the
 * criterion dialog, and comes back as a level in the service's form and a row in TbLogAtd. The
 * viewer's texts are built from the content codes, so loading a wrong code shows as a wrong text.
 */
#include "core/kit/TFrmImCtdCur.h"
#include "core/kit/PainelClicavel.h"
#include "enrolment/frontdesk/TFrmAtdInf.h"
#include "enrolment/frontdesk/TFrmContCur.h"
#include "enrolment/frontdesk/TFrmCriEnq.h"
#include "enrolment/frontdesk/TFrmEnquadra.h"
#include "enrolment/frontdesk/TFrmIng11a.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/ColunasEstreitas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The placement's up-to-11 table and the contents of the courses, on the enrolment fixture (period 2026/1, so
// the enquiry's term is 1) with a level "TN 1" and a text for every content code.
class ConteudoCursosTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first: the UPDATE below reaches only the content rows that exist by
        // then.
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'TN 1')");
        // Code 8 reads "TEXTO 8", so an expected text also names the code that was loaded.
        sql("UPDATE TbCtdCursos SET Txt_Ctd = 'TEXTO ' || Cod_Ctd");
    }

    // Looks a child up by object name. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value: a missing name is reported, and the null pointer still goes back to
    // the caller.
    template <typename T>
    static T* w(QWidget& dono, const char* nome)
    {
        T* widget = dono.findChild<T*>(QLatin1String(nome));
        EXPECT_NE(widget, nullptr) << nome;
        return widget;
    }

    // Opens the bar from the information service for "ANA" and runs `naBarra` while it is shown; the criterion
    // dialog, when asked, confirms by the franchise's criterion.
    void naBarra(TFrmAtdInf& atd, const std::function<void(TFrmEnquadra&)>& acao)
    {
        // Registered before the click, because the dialogs run during it. The same handler also
        // gets the dialogs opened from inside the bar, so it is entered again while `acao` is
        // still running and has to tell them apart by type.
        prompts.onDialog([&](QDialog& d) {
            d.show();
            if (auto* barra = qobject_cast<TFrmEnquadra*>(&d)) {
                // A click toggles the box, so it is pressed only when it is not already checked.
                if (auto* proprio = w<QCheckBox>(d, "ChbProprio"); !proprio->isChecked())
                    proprio->click();
                w<QLineEdit>(d, "EdtNomEst")->setText("ANA");
                acao(*barra);
                // An action that placed the student has already closed the bar. Rejecting it then
                // would overwrite the result returned below.
                if (barra->isVisible())
                    barra->reject();
            } else if (qobject_cast<TFrmCriEnq*>(&d)) {
                w<QRadioButton>(d, "RbtEnqPELX")->click();
                w<QPushButton>(d, "BtnRetBI")->click();
            } else {
                // A viewer adds two entries, its title and then its text; a dialog without that
                // memo adds its title alone.
                vistos << d.windowTitle();
                if (auto* memo = d.findChild<QPlainTextEdit*>("DmeContCur"))
                    vistos << memo->toPlainText();
            }
            return d.result();
        });
        w<QPushButton>(atd, "LblEnqCur")->click();
    }

    // Returns the table while it is still open, so callers work on it directly and not through the
    // dialog handler. The result is null when the bar has no child of that name.
    static TFrmIng11a* abreAte11(TFrmEnquadra& barra)
    {
        w<QRadioButton>(barra, "RbtIngAte11")->click();
        w<QPushButton>(barra, "BtnConfIngles")->click();
        return barra.findChild<TFrmIng11a*>("TFrmIng11a");
    }

    // Picks an item as a user would. A text that is not in the list fails the test, but the ASSERT
    // leaves only this helper and the caller goes on.
    static void escolhe(QComboBox* combo, const QString& texto)
    {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        combo->setCurrentIndex(i);
        // Qt emits `activated` only for a choice made by the user, so after setCurrentIndex it has
        // to be emitted by hand.
        emit combo->activated(i);
    }

    // Joins schooling, term and level of the current row, as in "2º ANO|1|TN 1"; column 2 is left
    // out. Without a current row the result is "||".
    static QString linhaAtual(TFrmIng11a& tabela)
    {
        auto* grade = w<QTableView>(tabela, "DbgClasAlu");
        const QModelIndex i = grade->currentIndex();
        return grade->model()->index(i.row(), 0).data().toString() + "|" + grade->model()->index(i.row(), 1).data().toString()
               + "|" + grade->model()->index(i.row(), 3).data().toString();
    }

    // Titles and texts of the dialogs other than the bar and the criterion, in the order they were
    // opened.
    QStringList vistos;
};

TEST_F(ConteudoCursosTest, UpTo11TableFollowsTheSchoolingAndTermAndStartsEmpty)
{
    sql("INSERT INTO TbEscolaridade (Cod_Esc, Dsc_Esc) VALUES (1, '1º ANO'), (2, '2º ANO'), (3, '3º ANO')");
    // Schooling 2 has its term 2 row before its term 1 row, so a search by schooling alone would
    // stop at level 1 instead of TN 1. Schooling 3 has no row of term 1, which gives the case
    // without a match.
    sql("INSERT INTO TbEscNiv (Cod_Esc, Cod_Cur, Num_Niv, Per, Cur_Api) VALUES (1, 1, 1, 1, 'CRIANÇAS'), "
        "(2, 1, 1, 2, 'CRIANÇAS'), (2, 1, 2, 1, 'PRÉ-ADOLESCENTES'), (3, 1, 1, 2, 'CRIANÇAS')");
    TFrmAtdInf atd;
    atd.show();
    naBarra(atd, [&](TFrmEnquadra& barra) {
        TFrmIng11a* tabela = abreAte11(barra);
        ASSERT_NE(tabela, nullptr);
        EXPECT_TRUE(tabela->isVisible());
        EXPECT_EQ(tabela->Termo, 1);
        EXPECT_EQ(tabela->windowTitle(), "FALO COM ANA - PARA O PRÓPRIO - INGLÊS ATÉ 11 ANOS");
        auto* grupo = w<QGroupBox>(*tabela, "GrbClassificacao");
        auto* selecionar = w<QPushButton>(*tabela, "BtnOK");
        EXPECT_FALSE(grupo->isVisible());
        EXPECT_FALSE(selecionar->isEnabled());
        EXPECT_EQ(selecionar->text(), "&SELECIONAR");

        // The grid lists every row; the current one is the schooling's row of the term, not its first row.
        escolhe(w<QComboBox>(*tabela, "DkcEscolaridade"), "2º ANO");
        EXPECT_TRUE(grupo->isVisible());
        EXPECT_TRUE(selecionar->isEnabled());
        EXPECT_EQ(w<QTableView>(*tabela, "DbgClasAlu")->model()->rowCount(), 4);
        // Lets the newly shown grid handle its pending events before its columns are checked.
        QApplication::processEvents();
        EXPECT_EQ(testsupport::colunasEstreitas(*w<QTableView>(*tabela, "DbgClasAlu")), QStringList());
        EXPECT_EQ(linhaAtual(*tabela), "2º ANO|1|TN 1");
        // No row of the term: the reloaded table stays on its first row.
        escolhe(w<QComboBox>(*tabela, "DkcEscolaridade"), "3º ANO");
        EXPECT_EQ(linhaAtual(*tabela), "1º ANO|1|ABC1");
        // The choice before this one left the grid on another schooling's row, so the row to be
        // placed is selected again.
        escolhe(w<QComboBox>(*tabela, "DkcEscolaridade"), "2º ANO");

        // A double click on the row hands its level to the criterion dialog, which places it.
        auto* grade = w<QTableView>(*tabela, "DbgClasAlu");
        emit grade->doubleClicked(grade->currentIndex());
        EXPECT_FALSE(tabela->isVisible());
    });
    EXPECT_EQ(atd.findChild<QLineEdit*>("EdtNivel")->text().trimmed(), "TN 1");
    EXPECT_EQ(atd.TurnoInteresse, "");
    // Reads as period, course 1 / level 2 and name. A second log row would add another entry after
    // a comma.
    EXPECT_EQ(um("SELECT string_agg(Num_Per || ' ' || Cod_Cur || '/' || Num_Niv || ' ' || Nom_Int, ',') FROM TbLogAtd"),
              "2026/1 1/2 ANA");

    // The next showing starts empty; a level of the combo goes before the grid's row.
    naBarra(atd, [&](TFrmEnquadra& barra) {
        TFrmIng11a* tabela = abreAte11(barra);
        EXPECT_EQ(w<QComboBox>(*tabela, "DkcEscolaridade")->currentIndex(), -1);
        EXPECT_FALSE(w<QGroupBox>(*tabela, "GrbClassificacao")->isVisible());
        EXPECT_FALSE(w<QPushButton>(*tabela, "BtnOK")->isEnabled());
        escolhe(w<QComboBox>(*tabela, "DkcEscolaridade"), "2º ANO");
        auto* niveis = w<QComboBox>(*tabela, "DkcNiveis");
        // The grid's row still stands for TN 1, so finding ABC1 in the form afterwards shows that
        // the combo won.
        niveis->setCurrentIndex(niveis->findText("ABC1"));
        EXPECT_TRUE(w<QPushButton>(*tabela, "BtnOK")->isEnabled());
        // Lirvane levels are not offered to children.
        EXPECT_EQ(niveis->findText("LV1"), -1);
        w<QPushButton>(*tabela, "BtnOK")->click();
    });
    EXPECT_EQ(atd.findChild<QLineEdit*>("EdtNivel")->text().trimmed(), "ABC1");
    // The second placement adds its own log row and leaves the first in place.
    EXPECT_EQ(um("SELECT count(*) FROM TbLogAtd"), "2");
}

TEST_F(ConteudoCursosTest, ViewerCaptionsAndTextsPerButton)
{
    TFrmContCur viewer;
    // Type and title are given before the viewer is shown. With "C" the panel of course buttons is
    // visible and the memo stays empty until one of them is pressed.
    viewer.Tipo = "C";
    viewer.Titulo = "CONTEÚDO DO CURSO DE CRIANÇAS E PRÉ-ADOLESCENTES";
    viewer.show();
    auto* memo = w<QPlainTextEdit>(viewer, "DmeContCur");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(w<QWidget>(viewer, "PanCriancas")->isVisible());
    EXPECT_EQ(viewer.windowTitle(), "CONTEÚDO DO CURSO DE CRIANÇAS E PRÉ-ADOLESCENTES");
    EXPECT_EQ(memo->toPlainText(), "");

    // Nothing loaded yet: nothing to print.
    int impressoras = 0;
    QString documento;
    // Only printer dialogs are counted. Rejecting plays the user who cancels.
    prompts.onDialog([&](QDialog& d) {
        if (auto* dialogo = qobject_cast<QPrintDialog*>(&d)) {
            ++impressoras;
            documento = dialogo->printer()->docName();
        }
        return int(QDialog::Rejected);
    });
    w<QPushButton>(viewer, "BtnImprimir")->click();
    EXPECT_EQ(impressoras, 0);

    // Six of the buttons share one title, so the text is what tells them apart: BtnCH5CH6 loads
    // code 5 and must show "TEXTO 5".
    const struct {
        const char* botao;
        const char* titulo;
        int codigo;
    } casos[] = {
        {"BtnCH", "CONTEÚDO DO CURSO DE CRIANÇAS", 1},   {"BtnCH1CH2", "CONTEÚDO DO CURSO DE CRIANÇAS", 2},
        {"BtnCH3", "CONTEÚDO DO CURSO DE CRIANÇAS", 3},  {"BtnCH4", "CONTEÚDO DO CURSO DE CRIANÇAS", 4},
        {"BtnCH5CH6", "CONTEÚDO DO CURSO DE CRIANÇAS", 5}, {"BtnCH7CH8", "CONTEÚDO DO CURSO DE CRIANÇAS", 6},
        {"BtnJU", "CONTEÚDO DO CURSO DE PRÉ-ADOLESCENTES", 7},
    };
    for (const auto& c : casos) {
        w<QPushButton>(viewer, c.botao)->click();
        EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8(c.titulo)) << c.botao;
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("TEXTO %1").arg(c.codigo)) << c.botao;
    }
    EXPECT_EQ(w<QPushButton>(viewer, "BtnJU")->text(), "JU");

    // The loaded content goes to the contents report; a cancelled printer dialog prints nothing.
    w<QPushButton>(viewer, "BtnImprimir")->click();
    EXPECT_EQ(impressoras, 1);
    // The name was read while the printer dialog was open, so it has to be set before the user
    // confirms anything.
    EXPECT_EQ(documento, "CONTEÚDO DOS CURSOS");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(ConteudoCursosTest, BarPanelsOpenTheViewerWithTheirCaptionAndContent)
{
    TFrmAtdInf atd;
    atd.show();
    naBarra(atd, [&](TFrmEnquadra& barra) {
        // Each click opens a viewer, which the handler in `naBarra` records in `vistos` before the
        // next panel is pressed.
        for (const char* painel : {"PanCriancas", "PanAdolescentes", "PanAdultos", "PanAperfeicoamento", "PanLirvane"})
            w<PainelClicavel>(barra, painel)->click();
        w<QPushButton>(barra, "BtnEspanhol")->click();
        // The bar stays open under the viewer.
        EXPECT_TRUE(barra.isVisible());
    });
    // Pairs of title and text in click order, which is why code 12 comes before code 11. The
    // children's viewer opens without a text, hence the empty second entry.
    EXPECT_EQ(vistos, (QStringList{"CONTEÚDO DO CURSO DE CRIANÇAS E PRÉ-ADOLESCENTES", "",
                                   "CONTEÚDO DO CURSO DE INGLÊS PARA ADOLESCENTES", "TEXTO 8",
                                   "CONTEÚDO DOS CURSOS DE INGLÊS PARA ADULTOS", "TEXTO 9",
                                   "CURSOS DE APERFEIÇOAMENTO", "TEXTO 10",
                                   "CONTEÚDO DO CURSO ENGLISH IN YOUR LIRVANE", "TEXTO 12",
                                   "CONTEÚDO DO CURSO DE ESPANHOL", "TEXTO 11"}));
}

TEST_F(ConteudoCursosTest, ContentsReportPrintsTheTopicUnderTheBranchHeader)
{
    // The line break must survive inside a single text: `contains` below compares whole entries,
    // so two separate lines would not match.
    sql("UPDATE TbCtdCursos SET Txt_Ctd = 'CONVERSAÇÃO' || chr(10) || 'GRAMÁTICA' WHERE Cod_Ctd = 9");
    const report::PageModel modelo = TFrmImCtdCur::Gera(9);
    // ASSERT, because `first()` below needs at least one page.
    ASSERT_EQ(modelo.pages.size(), 1);
    EXPECT_EQ(modelo.documentName, "CONTEÚDO DOS CURSOS");
    const QStringList t = modelo.pages.first().texts();
    for (const char* esperado : {"CONTEÚDO DOS CURSOS", " PELX ", "Marvesta", "Página : 1", "CTR", "UNIDADE CENTRO",
                                 "INGLÊS ADULTOS", "CONVERSAÇÃO\nGRAMÁTICA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << " in " << t.join('|').toStdString();
    // Code 8 has a text of its own, and it must not slip into the report of code 9.
    EXPECT_FALSE(t.contains("TEXTO 8"));
    // A code without a topic gives no page.
    EXPECT_TRUE(TFrmImCtdCur::Gera(99).pages.isEmpty());
}
