/*
 * Drives the staff register and agenda screens as live widgets over a test database, then checks
 * both what the widgets show and what SQL reads back. Rows are seeded with sql, a user with chosen
 * rights is logged in, and the form is opened afterwards, so it starts from those rows and rights.
 * Widgets are looked up by object name, so renaming one in a form breaks these tests. Agenda
 * rights are also tried with plain statements on a user's own connection, without a screen.
 */
#include "classes/staff/TFrmAgenda.h"
#include "classes/staff/TFrmCadAge.h"
#include "classes/staff/TFrmDlgMudaAno.h"
#include "classes/staff/TFrmFuncExp.h"
#include "classes/staff/TFrmImAgenda.h"
#include "classes/staff/TFrmImFunAdm.h"
#include "core/session/App.h"
#include "tests/classes/StaffFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/Recusa.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The staff register and the agendas, as a user of the branch holding the rights named.
class CadastrosPessoalTest : public StaffTest {
protected:
    // The counter is raised before the login is built, so the first call in a test logs in CADPES1
    // and a second would get CADPES2 instead of a duplicate name.
    void entra(const QStringList& direitos)
    {
        entraComo(criaUsuario(QStringLiteral("CADPES%1").arg(++usuarios_), "SENHA12", direitos));
    }
    template <class Tela>
    static std::unique_ptr<Tela> mostra()
    {
        auto t = std::make_unique<Tela>();
        // The returned unique_ptr owns the form; with delete-on-close left on, closing the form
        // would free it a second time.
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        t->show();
        t->activateWindow();
        // Focus changes reach the fields only in an active window, which sai depends on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(t.get()));
        return t;
    }
    // Gives one digit per control in the order listed, 1 for enabled. A control that is not found
    // reads 0, the same as a disabled one.
    static QString barra(const QWidget& f)
    {
        QString out;
        for (const char* n : {"BtnGravar", "BtnCancelar", "DbnNavega", "BtnImprimir", "BtnLimpar", "BtnExcluir"}) {
            const QWidget* w = f.findChild<QWidget*>(n);
            out += w && w->isEnabled() ? '1' : '0';
        }
        return out;
    }
    // Focus has to enter the field before it can leave it, so that the form sees the same exit as
    // when a user tabs away. Pending events are then run so that their effects are visible to the
    // next check.
    static void sai(QLineEdit* e, QWidget& para)
    {
        e->setFocus();
        para.setFocus();
        QApplication::processEvents();
    }
    int usuarios_ = 0;
};

TEST_F(CadastrosPessoalTest, StaffRegisterKeepsShiftTimesOnTheZeroDate)
{
    entra({"MitFunAdmFil"});
    sql("INSERT INTO TbFuncionarios (Num_REM, Nom_Func, Hor_Ini1Exp, Hor_Fim1Exp) "
        "VALUES ('A1', 'ANTONIO', '1900-01-01 07:30', '1900-01-01 11:30')");
    auto f = mostra<TFrmFuncExp>();
    auto* rem = f->findChild<QLineEdit*>("EdtNumREM");
    auto* nome = f->findChild<QLineEdit*>("EdtNomFunc");
    EXPECT_EQ(rem->text(), "A1");
    EXPECT_EQ(f->findChild<QLineEdit*>("MskHorIni1Exp")->text(), "07:30");
    // The second shift was not seeded, and a null time shows as the bare separator of the mask.
    EXPECT_EQ(f->findChild<QLineEdit*>("MskHorIni2Exp")->text(), ":");

    // A REM that does not exist, then a name: GRAVAR inserts the employee.
    rem->setText("B2");
    sai(rem, *nome);
    // Save, cancel and print are on; navigator, clear and delete stay off while the new employee
    // is unsaved.
    EXPECT_EQ(barra(*f), "110100");
    QTest::keyClicks(nome, "BRUNA");
    auto* ini = f->findChild<QLineEdit*>("MskHorIni1Exp");
    ini->setText("08:00");
    f->findChild<QLineEdit*>("MskHorFim1ExpSab")->setText("12:15");
    // An hour 25 is refused and nothing is saved.
    f->findChild<QLineEdit*>("MskHorFim1Exp")->setText("25:00");
    f->findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts().last(), "Hora inválida.");
    // One bad time holds back the whole record, including the valid 08:00 and 12:15 already typed.
    EXPECT_EQ(um("SELECT count(*) FROM TbFuncionarios WHERE Num_REM = 'B2'"), "0");
    f->findChild<QLineEdit*>("MskHorFim1Exp")->setText("12:00");
    f->findChild<QPushButton*>("BtnGravar")->click();
    // A typed 08:00 is stored as 1900-01-01 08:00, while the second shift, left blank, is stored
    // as null and printed here as a dash.
    EXPECT_EQ(linhas("SELECT Nom_Func, Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim1ExpSab FROM TbFuncionarios "
                     "WHERE Num_REM = 'B2'"),
              "BRUNA 1900-01-01T08:00:00.000 1900-01-01T12:00:00.000 - 1900-01-01T12:15:00.000");
    // Saving turns the bar round: save and cancel go off, the other four come on.
    EXPECT_EQ(barra(*f), "001111");

    // The list prints by name with the times; an employee with recorded days is not deleted.
    const report::PageModel impresso = TFrmImFunAdm::Gera();
    EXPECT_EQ(testsupport::textosIlegiveis(impresso), QStringList());
    const QStringList lista = impresso.pages.value(0).texts();
    EXPECT_TRUE(lista.contains("FUNCIONÁRIOS DA ADMINISTRAÇÃO"));
    EXPECT_LT(lista.indexOf("ANTONIO"), lista.indexOf("BRUNA"));
    EXPECT_TRUE(lista.contains("08:00-12:00 -")) << lista.join('|').toStdString();
    sql("INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Flg_Abo, Flg_Des, Flg_Afs, Tot_Atr) VALUES ('B2', '2005-03-01', 'S', 'N', 'N', 0)");
    // Emptied so that the text searched below can come only from the delete.
    prompts.clear();
    f->findChild<QPushButton*>("BtnExcluir")->click();
    EXPECT_TRUE(prompts.texts().join('|').contains("AFA - ATRASOS E FALTAS DA ADMINISTRAÇÃO")) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(um("SELECT count(*) FROM TbFuncionarios WHERE Num_REM = 'B2'"), "1");
}

TEST_F(CadastrosPessoalTest, AgendaMonthsAndTheDirectorsRight)
{
    // March has two secretary's events and one director's, April one secretary's event; the counts
    // below depend on this split.
    sql("INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dat_Rea, Dsc_Ass) VALUES "
        "('S', 3, 1, 'DIA 5', '2005-03-05', 'MATRÍCULAS'), ('S', 3, 2, 'DIA 10', NULL, 'PROVAS'), "
        "('S', 4, 1, 'DIA 1', '2005-04-01', 'REUNIÃO'), ('D', 3, 1, 'DIA 2', '2005-03-02', 'ORÇAMENTO')");
    entra({"MitAgendas"});
    auto a = mostra<TFrmAgenda>();
    EXPECT_FALSE(a->findChild<QPushButton*>("BtAgdDir")->isEnabled());
    a->EscolheMes(3);
    EXPECT_TRUE(a->windowTitle().startsWith("AGENDA DA SECRETARIA - [")) << a->windowTitle().toStdString();
    // Two rows, not three: the director's March event is left out of the secretary's list.
    EXPECT_EQ(a->findChild<QTableView*>("wwDbgAgenda")->model()->rowCount(), 2);
    // May has no events, so there is nothing to change, delete or print, and only a new one can be
    // entered.
    a->EscolheMes(5);
    EXPECT_TRUE(a->findChild<QPushButton*>("BtnNovo")->isEnabled());
    for (const char* b : {"BtnAlterar", "BtnExcluir", "BtnImprimir"})
        EXPECT_FALSE(a->findChild<QPushButton*>(b)->isEnabled()) << b;

    // Typing the order number of an existing event turns the new event into its change.
    TFrmCadAge novo('S', "SECRETARIA", 3, std::nullopt);
    EXPECT_EQ(novo.windowTitle(), "CADASTRO AGENDA - INCLUSÃO");
    novo.findChild<QLineEdit*>("EdtOrdSeq")->setText("2");
    // Called directly because this dialog is never shown and no focus change would start the
    // search. Order 2 of March exists, so its text is loaded and the title changes.
    ASSERT_TRUE(novo.BuscaOrdem());
    EXPECT_EQ(novo.windowTitle(), "CADASTRO AGENDA - ALTERAÇÃO");
    EXPECT_EQ(novo.findChild<QPlainTextEdit*>("MemDscAss")->toPlainText(), "PROVAS");
    novo.findChild<QLineEdit*>("EdtDatRea")->setText("11/03/2005");
    ASSERT_TRUE(novo.Grava());
    EXPECT_EQ(um("SELECT Dat_Rea FROM TbAgendas WHERE Flg_DirSec = 'S' AND Mes = 3 AND Ord_Seq = 2"), "2005-03-11");
    novo.findChild<QLineEdit*>("EdtOrdSeq")->setText("x");
    EXPECT_FALSE(novo.Grava());
    EXPECT_EQ(prompts.texts().last(), "Ordem Sequencial inválida!");

    // The director's agenda written by a user without the right: the server refuses, the dialog stays.
    TFrmCadAge diretor('D', "DIRETOR", 3, std::nullopt);
    diretor.findChild<QLineEdit*>("EdtOrdSeq")->setText("5");
    diretor.findChild<QLineEdit*>("EdtDatRef")->setText("DIA 9");
    diretor.findChild<QPlainTextEdit*>("MemDscAss")->setPlainText("X");
    EXPECT_FALSE(diretor.Grava());
    EXPECT_TRUE(prompts.texts().last().startsWith("Erro na gravação do registro !\nUsuário sem acesso à agenda do diretor."))
        << prompts.texts().last().toStdString();
    // The one row is the seeded event; order 5 was not written.
    EXPECT_EQ(um("SELECT count(*) FROM TbAgendas WHERE Flg_DirSec = 'D'"), "1");

    // The year change of the secretary's March leaves April and the director's agenda as they were.
    TFrmDlgMudaAno muda('S', "SECRETARIA");
    auto* confirmar = muda.findChild<QPushButton*>("BtnConfirmar");
    EXPECT_FALSE(confirmar->isEnabled());
    muda.findChild<QCheckBox*>("ChkTodos")->click();
    EXPECT_EQ(muda.Meses().size(), 12);
    // With all twelve ticked, clicking March does not remove it but narrows the choice to March
    // alone, and the all-months box clears itself.
    muda.findChild<QCheckBox*>("ChkMAR")->click();
    EXPECT_EQ(muda.Meses(), QList<int>{3});
    EXPECT_FALSE(muda.findChild<QCheckBox*>("ChkTodos")->isChecked());
    ASSERT_TRUE(muda.Confirma());
    // Confirming empties Dat_Rea of the chosen month and keeps the events: the two March rows lose
    // 2005-03-05 and 2005-03-11, the latter saved by the dialog above.
    EXPECT_EQ(linhas("SELECT Flg_DirSec, Mes, Ord_Seq, Dat_Rea FROM TbAgendas ORDER BY 1, 2, 3"),
              "D 3 1 2005-03-02 | S 3 1 - | S 3 2 - | S 4 1 2005-04-01");

    // The heading is printed as passed in; the agenda letter and the month choose the rows.
    // April's 2005-04-01 comes out as 01/04/2005.
    const QStringList impresso =
        TFrmImAgenda::Gera(App::instance().DtbRADEZE(), 'S', 4, "AGENDA DA SECRETARIA - [abril]").pages.value(0).texts();
    EXPECT_TRUE(impresso.contains("AGENDA DA SECRETARIA - [abril]"));
    EXPECT_TRUE(impresso.contains("REUNIÃO"));
    EXPECT_TRUE(impresso.contains("01/04/2005"));
}

// The secretary's agenda is guarded as the director's: a user without the agenda screen's right writes none of its
// rows, whatever the statement.
TEST_F(CadastrosPessoalTest, TheSecretarysAgendaNeedsTheAgendasRight)
{
    sql("INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dsc_Ass) VALUES ('S', 3, 1, 'DIA 5', 'MATRÍCULAS')");
    // This user holds only the director's right, which must not open the secretary's rows.
    db::Connection& semDireito = usuario("AGDSEM", {"BtAgdDir"});
    for (const char* escrita : {"INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dsc_Ass) "
                                "VALUES ('S', 4, 1, 'DIA 1', 'X')",
                                "UPDATE TbAgendas SET Dat_Rea = '2026-03-05'", "DELETE FROM TbAgendas"})
        EXPECT_EQ(testsupport::recusa([&] { semDireito.execute(escrita); }), "42501 Usuário sem acesso às agendas.")
            << escrita;
    EXPECT_EQ(linhas("SELECT Flg_DirSec, Mes, Ord_Seq, Dat_Rea FROM TbAgendas"), "S 3 1 -");
    // The same update passes with the agendas right, so the refusal above came from the missing
    // right and not from the statement.
    usuario("AGDCOM", {"MitAgendas"}).execute("UPDATE TbAgendas SET Dat_Rea = '2026-03-05'");
    EXPECT_EQ(linhas("SELECT Dat_Rea FROM TbAgendas"), "2026-03-05");
}

TEST_F(CadastrosPessoalTest, TheDirectorsAgendaOpensWithItsRight)
{
    entra({"MitAgendas", "BtAgdDir"});
    auto a = mostra<TFrmAgenda>();
    ASSERT_TRUE(a->findChild<QPushButton*>("BtAgdDir")->isEnabled());
    a->EscolheAgenda('D');
    EXPECT_TRUE(a->windowTitle().startsWith("AGENDA DO DIRETOR - ["));
    TFrmCadAge diretor('D', "DIRETOR", 3, std::nullopt);
    // The order number takes a decimal comma and is stored as 1.5, so an event can be placed
    // between 1 and 2.
    diretor.findChild<QLineEdit*>("EdtOrdSeq")->setText("1,5");
    diretor.findChild<QLineEdit*>("EdtDatRef")->setText("DIA 9");
    diretor.findChild<QPlainTextEdit*>("MemDscAss")->setPlainText("BALANÇO");
    ASSERT_TRUE(diretor.Grava());
    EXPECT_EQ(linhas("SELECT Flg_DirSec, Mes, Ord_Seq, Dsc_Ass FROM TbAgendas"), "D 3 1.5 BALANÇO");
}
