/*
 * Walks a first run end to end: it logs in on a database without branch or parameters, fills the
 * registers that come up, checks session and stored rows, then logs in again and expects no
 * dialog. Janela finds controls by object name and works them, and the fixture's helpers use it to
 * fill one register each. The whole first run happens inside one press of the login's BtnOk,
 * because the handler given to prompts.onDialog answers the nested dialogs. Order matters: the
 * parameter page picks the branch and period saved before it.
 */
#include "core/session/TFrmDicas.h"
#include "core/session/TFrmIniSis.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "registers/branch/TFrmCadUni.h"
#include "registers/branch/TFrmCurNiv.h"
#include "registers/period/TFrmCadIni.h"
#include "tests/registers/RegistersFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// What the user does in one window: fill its controls, press its buttons.
class Janela {
public:
    // Keeps a reference and owns nothing, so the window must outlive the Janela made over it.
    explicit Janela(QWidget& w) : w_(w) {}

    // The name must belong to an existing QLineEdit: findChild gives null otherwise, and callers
    // use the result unchecked.
    QLineEdit* edit(const char* nome) const { return w_.findChild<QLineEdit*>(nome); }
    template <typename T = QRadioButton>
    T* controle(const char* nome) const
    {
        // The search matches type as well as name, so a combo box asked for with the default
        // QRadioButton gives null.
        return w_.findChild<T*>(nome);
    }
    // Types into a field and leaves it for the next one, so that its exit runs.
    void digita(const char* campo, const QString& texto, const char* proximo) const
    {
        // A field can lose focus only after having it, so the focus is set before the text. Focus
        // events also need an active window, which is why mostra runs first.
        edit(campo)->setFocus();
        edit(campo)->setText(texto);
        edit(proximo)->setFocus();
    }
    void escolhe(const char* combo, const QString& texto) const
    {
        auto* c = controle<QComboBox>(combo);
        // A fatal assertion in a helper returns from that helper alone; the caller goes on with
        // the failure recorded.
        ASSERT_TRUE(c) << combo;
        const int i = c->findText(texto);
        // findText gives -1 for a text that is not in the list; without this check the combo would
        // silently be left with no selection.
        ASSERT_GE(i, 0) << combo << ": " << texto.toStdString();
        c->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand to run the handlers tied to it.
        emit c->activated(i);
    }
    void pagina(const char* abas, int p) const { controle<QTabWidget>(abas)->setCurrentIndex(p); }
    void clica(const char* botao) const
    {
        auto* b = w_.findChild<QAbstractButton*>(botao);
        ASSERT_TRUE(b) << botao;
        // click() does nothing on a disabled button, so without this check a step could be skipped
        // unnoticed.
        ASSERT_TRUE(b->isEnabled()) << botao;
        b->click();
    }

private:
    QWidget& w_;
};

// A modal window as the user sees it: shown and active.
void mostra(QWidget& w)
{
    w.show();
    w.activateWindow();
    // show() and activateWindow() only ask the window system; the wait is needed because focus
    // changes before activation send no focus events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w)) << w.metaObject()->className();
}

}  // namespace

class AberturaFilialTest : public CoreTest {
protected:
    void TearDown() override
    {
        // A main window made in a test body is already destroyed when TearDown runs, so the
        // application-wide pointer is cleared before the base teardown.
        App::instance().FrmMain = nullptr;
        CoreTest::TearDown();
    }


    // Each save of the walk must pass without a box.
    void grava(const Janela& j, const char* oque)
    {
        // Boxes from earlier steps are dropped first, so what is left after the click belongs to
        // this save.
        prompts.clear();
        j.clica("BtnGravar");
        EXPECT_TRUE(prompts.texts().isEmpty()) << oque << ": " << prompts.texts().join('|').toStdString();
    }

    // The dialog is just the frame: the register is looked up inside it as a child, and the
    // controls are searched from the register, while visibility and result are checked on the
    // dialog.
    void cadastraFilial(QDialog& janela)
    {
        auto* tela = janela.findChild<TFrmCadUni*>();
        ASSERT_TRUE(tela);
        mostra(janela);
        const Janela j(*tela);
        // No branch yet: the register opens empty, the employer choice hidden outside the group's branches.
        EXPECT_EQ(j.edit("EdtSglUni")->text(), "");
        // Only the acronym is typed and left, because it is the key whose exit has to run; the
        // other fields are just set.
        j.digita("EdtSglUni", "ABC", "EdtRazSoc");
        j.edit("EdtRazSoc")->setText("ESCOLA ABC LTDA");
        j.edit("EdtCGC")->setText("11.222.333/0001-81");
        j.edit("EdtNomOpe")->setText("FILIAL ABC");
        j.edit("EdtEnd")->setText("RUA DO OUVIDOR 10");
        j.edit("EdtBai")->setText("CENTRO");
        j.edit("EdtCid")->setText("RIO DE JANEIRO");
        j.escolhe("DkcUF", "RJ");
        j.edit("MskCEP")->setText("20040-030");
        j.edit("EdtNomDir")->setText("DIRETOR ABC");
        j.edit("EdtCodCnt")->setText("12");
        grava(j, "branch");
        // CANCELAR is the window's cancel button: it closes the register shown from the first-run dialog.
        j.clica("BtnLimpar");
        j.clica("BtnCancelar");
        EXPECT_FALSE(janela.isVisible());
        // This result travels on: the dialog handler returns d.result() to whoever opened the
        // register.
        EXPECT_EQ(janela.result(), QDialog::Rejected);
    }

    void cadastraCursoENiveis()
    {
        // This window is opened by the test itself and not by the first-run dialog, so it never
        // passes through the dialog handler and is absent from the recorded names.
        TFrmCurNiv tela;
        // The window lives on the stack; with delete-on-close set, the close() at the end would
        // delete an object that is destroyed again at scope exit.
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        mostra(tela);
        const Janela j(tela);
        j.digita("EdtSglCur", "ING", "EdtDscCur");
        j.edit("EdtDscCur")->setText("INGLÊS REGULAR");
        j.escolhe("DkcIdiomas", "INGLÊS");
        j.controle("RbtAtivo")->click();
        j.controle("RbtRegular")->click();
        grava(j, "course");

        j.pagina("PgcCurNiv", 1);
        // Each pass stores one level. Leaving the number proposes the acronym from course and
        // number: ING and 1 give ING1, ING and 2 give ING2.
        for (int nivel : {1, 2}) {
            j.digita("EdtNumNiv", QString::number(nivel), "EdtSglLiv");
            EXPECT_EQ(j.edit("EdtSglNiv")->text(), "ING" + QString::number(nivel));
            j.edit("EdtOrdSeq")->setText(QString::number(nivel));
            j.edit("EdtSglLiv")->setText("L" + QString::number(nivel));
            j.controle("RbtAtivo1")->click();
            grava(j, "level");
        }
        tela.close();
    }

    void cadastroInicial(QDialog& janela)
    {
        auto* tela = janela.findChild<TFrmCadIni*>();
        ASSERT_TRUE(tela);
        mostra(janela);
        const Janela j(*tela);
        // Page indexes of PgcCadIni, in tab order.
        enum { Periodos, DiasSemAula, Parametros };

        // No period yet: the first one is typed with its dates.
        EXPECT_TRUE(j.edit("MskPeriodo")->text().remove('/').trimmed().isEmpty());
        // The period is typed as number/year, while the session and the tables hold year/number:
        // 1/2026 is later found as 2026/1.
        j.digita("MskPeriodo", "1/2026", "wwDclDatIni");
        j.edit("wwDclDatIni")->setText("02/02/2026");
        j.edit("wwDclDatFim")->setText("30/06/2026");
        grava(j, "period");
        EXPECT_TRUE(tela->PeriodoExibido);

        j.pagina("PgcCadIni", DiasSemAula);
        auto* grade = j.controle<QTableView>("wwDbgDiasSemAula");
        auto* dia = j.edit("wwDBComboDlg1");
        // The period saved on the first page must already be selected here, since the day below is
        // stored under it.
        EXPECT_EQ(j.controle<QComboBox>("DkcPeriodos2")->currentText(), "1/2026");
        // This page has no press of BtnGravar: Down in the grid, the date in the cell editor and
        // Up from it are what enter the day. The end of the test finds it in TbDatSemAula.
        QTest::keyClick(grade, Qt::Key_Down);
        dia->setText("21/04/2026");
        prompts.clear();
        QTest::keyClick(dia, Qt::Key_Up);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(grade->model()->rowCount(), 1);

        j.pagina("PgcCadIni", Parametros);
        // Both choices exist only because of the earlier saves; escolhe fails if the lists were
        // not refreshed with them.
        j.escolhe("DkcUnidade", "ABC");
        j.escolhe("DkcPeriodo", "1/2026");
        j.controle("RbtImpNFSim")->click();
        j.controle("RbtECFNao")->click();
        grava(j, "parameters");
        janela.reject();
    }
};

// From an empty branch database to a working login: the first-run dialog's registers give the branch, its
// courses, its first period and the parameter row, and the next start goes straight to the main window.
TEST_F(AberturaFilialTest, FirstRunRegistersOpenTheBranchAndTheNextLoginGoesStraightIn)
{
    ASSERT_EQ(um("SELECT (SELECT count(*) FROM TbUnidades) + (SELECT count(*) FROM TbParametros)"), "0");
    // The course line comes with the program: the first parameter save gives the branch its wildcard classes.
    sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (7, 'I', 'LV', 'LINHA LV', 'A', 'F')");
    sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (7, 1, 10, 'LV1', 'A', 'LV1')");
    // The counter holds the last code used, so the course saved during the walk gets 7 + 1 = 8.
    sql("INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_CUR', 7)");

    // Held by pointer so that the window can be destroyed before the second login, while the test
    // goes on.
    auto login = std::make_unique<TFrmLogin>();
    login->show();

    QStringList dialogos;
    // The handler is re-entered: pressing BtnCadFil or BtnCadIni inside the TFrmIniSis branch
    // opens a dialog that comes back here before the press returns. Names are added on entry, so
    // the outer dialog is listed before those it opens.
    prompts.onDialog([&](QDialog& d) -> int {
        dialogos << d.metaObject()->className();
        if (qobject_cast<TFrmIniSis*>(&d)) {
            mostra(d);
            const Janela j(d);
            j.clica("BtnCadFil");
            cadastraCursoENiveis();
            j.clica("BtnCadIni");
            j.clica("BtnOk");
        } else if (d.findChild<TFrmCadUni*>()) {
            // The registers are recognised by their child, since the dialog around them has a
            // class name of its own. The entry just added is renamed before anything nested can
            // add another.
            dialogos.last() = "TFrmCadUni";
            cadastraFilial(d);
        } else if (d.findChild<TFrmCadIni*>()) {
            dialogos.last() = "TFrmCadIni";
            cadastroInicial(d);
        } else if (qobject_cast<TFrmDicas*>(&d)) {
            EXPECT_EQ(d.findChild<QPlainTextEdit*>("MemDicas")->toPlainText(), "");
            d.reject();
        } else {
            ADD_FAILURE() << "unexpected dialog " << dialogos.last().toStdString();
            d.reject();
        }
        return d.result();
    });

    const Janela entrada(*login);
    entrada.edit("EdtNom_Usu")->setText("SUPERVISOR");
    entrada.edit("EdtDsc_Snh")->setText(testsupport::TestServer::senhaSupervisor());
    entrada.clica("BtnOk");

    EXPECT_EQ(dialogos, (QStringList{"TFrmIniSis", "TFrmCadUni", "TFrmCadIni", "TFrmDicas"}));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    // Bound by reference, so the checks after the second login read the session as it is then.
    const SessionState& s = App::instance().session();
    ASSERT_TRUE(s.LoginOk);
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(login->result(), QDialog::Accepted);
    EXPECT_EQ(s.Sgl_Uni, "ABC");
    EXPECT_EQ(s.Nom_Ope, "FILIAL ABC");
    EXPECT_EQ(s.Cod_Cnt, "12");
    EXPECT_EQ(s.Cod_Emp, "002");
    EXPECT_EQ(s.Num_PerAtu, "2026/1");
    EXPECT_EQ(s.Flg_GruFran, "F");
    EXPECT_EQ(s.Flg_ImpNF, "S");
    EXPECT_EQ(s.Flg_ECF, "N");

    EXPECT_EQ(um("SELECT concat_ws('|', Sgl_Uni, Raz_Soc, CGC, Nom_Ope, UF, CEP, Cod_Cnt, Cod_Emp) FROM TbUnidades"),
              "ABC|ESCOLA ABC LTDA|11.222.333/0001-81|FILIAL ABC|RJ|20040-030|12|002");
    EXPECT_EQ(um("SELECT concat_ws('|', Cod_Cur, Cod_Idi, Dsc_Cur, Tip_Cur, Flg_Sit) FROM TbCursos WHERE Sgl_Cur = 'ING'"),
              "8|I|INGLÊS REGULAR|R|A");
    EXPECT_EQ(um("SELECT string_agg(concat_ws(':', Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit), ',' ORDER BY Num_Niv) FROM TbNiveis "
                 "WHERE Cod_Cur = 8"),
              "1:ING1:L1:A,2:ING2:L2:A");
    EXPECT_EQ(um("SELECT string_agg(Num_Per || ':' || to_char(Dat_PriAul, 'DD/MM/YYYY') || '-' || to_char(Dat_UltAul, 'DD/MM/YYYY'), "
                 "',') FROM TbPeriodos"),
              "2026/1:02/02/2026-30/06/2026");
    EXPECT_EQ(um("SELECT string_agg(Num_Per || ':' || to_char(Dat_SemAul, 'DD/MM/YYYY'), ',') FROM TbDatSemAula"),
              "2026/1:21/04/2026");
    // The aggregates fold the table into one line, and the leading count of 1 proves that min()
    // did not hide a second row.
    EXPECT_EQ(um("SELECT concat_ws('|', count(*), min(Sgl_Uni), min(Num_PerAtu), min(sNumPerLV), min(Flg_GruFran), "
                 "min(Flg_ImpNF), min(Flg_ECF)) FROM TbParametros"),
              "1|ABC|2026/1|9999/9|F|S|N");
    // The seeded course 7 of type F gets a class for its level 1, in period 9999/9 and with the
    // branch's state RJ. Course 8, of type R, gets none, or it would show in this list.
    EXPECT_EQ(um("SELECT string_agg(concat_ws(':', Num_Per, Cod_Cur, Num_Niv, Num_Tur, Sgl_Uni, Cod_UF), ',') FROM TbTurmas"),
              "9999/9:7:1:1:ABC:RJ");

    // The next start: the parameter row is there, so no first-run dialog comes up.
    login.reset();
    // The connection is closed so that the second login starts without one, as a new start of the
    // program does.
    App::instance().DtbRADEZE().close();
    // Every dialog now counts as a failure, including the TFrmDicas met at the first login.
    prompts.onDialog([](QDialog& d) {
        ADD_FAILURE() << "dialog at the second login: " << d.metaObject()->className();
        return int(QDialog::Rejected);
    });
    TFrmLogin outra;
    outra.show();
    const Janela segunda(outra);
    segunda.edit("EdtNom_Usu")->setText("SUPERVISOR");
    segunda.edit("EdtDsc_Snh")->setText(testsupport::TestServer::senhaSupervisor());
    segunda.clica("BtnOk");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    ASSERT_TRUE(s.LoginOk);
    EXPECT_EQ(outra.result(), QDialog::Accepted);
    EXPECT_EQ(s.Sgl_Uni, "ABC");
    EXPECT_EQ(s.Num_PerAtu, "2026/1");

    // The main window is built after the login because its status panels show the branch and the
    // user of the session.
    TFrmMain principal;
    principal.show();
    EXPECT_EQ(principal.findChild<QLabel*>("StBarMainPanel2")->text(), "ABC");
    EXPECT_EQ(principal.findChild<QLabel*>("StBarMainPanel3")->text(), "SUPERVISOR");
}
