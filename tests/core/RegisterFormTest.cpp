/*
 * Drives the common register form through a small screen over a table made for the test, and
 * follows its button bar through inserting, editing, cancelling and searching. TelaProva builds
 * its widgets and hands the form their names; each test then types and clicks as a user would, and
 * reads the bar as a string of digits through barra. The program's connection is opened on the
 * administrator's login, so no user rights come into play. What was stored is read back on a
 * second connection, which sees committed work only.
 */
#include "core/SessionState.h"
#include "core/TFrmCadastro.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "tests/core/CoreFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A register over TbProva with a generated or a typed key, searched on change or on leaving the key edit.
class TelaProva : public TFrmCadastro {
public:
    // The edits, check box and grid exist and carry their object names before configura receives
    // the same names. Deleting on close is switched off because the tests hold the form as a local
    // variable, which Qt must not delete.
    TelaProva(bool gerada, Busca busca)
    {
        auto* layout = new QVBoxLayout(areaDados());
        for (const char* nome : {"EdtCod", "EdtNom", "EdtOutro"}) {
            auto* e = new QLineEdit(areaDados());
            e->setObjectName(nome);
            layout->addWidget(e);
        }
        auto* ativo = new QCheckBox("Ativo", areaDados());
        ativo->setObjectName("ChbAtv");
        layout->addWidget(ativo);
        auto* grade = new QTableView(areaDados());
        grade->setObjectName("DbgProva");
        layout->addWidget(grade);
        Configuracao c;
        c.tabela = "TbProva";
        c.nomeBinding = "DbiProva";
        c.chaves = {"EdtCod"};
        c.janelas = {"EdtCod", "EdtNom", "ChbAtv"};
        c.obrigatorios = {"EdtNom:Nome"};
        c.busca = busca;
        c.sequencia = gerada ? "Cod_Prova" : "";
        c.cancelaNoCorrente = !gerada;
        c.grade = "DbgProva";
        c.colunas = {{"Cod", "Código"}, {"Nom", "Nome"}};
        configura(c);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // The screen's own statement inside the save's transaction; refused on demand.
    void GravaComplementos() override
    {
        // The insert uses the program's connection, and so belongs to the save's transaction. The
        // refusal is thrown after it, so that a row already written has to be undone as well.
        db::Query q(App::instance().DtbRADEZE(), "INSERT INTO TbProvaLog (Cod) VALUES (:Cod)");
        q.bind("Cod", chave()->text().toInt()).exec();
        if (recusaComplemento)
            throw db::DbError("Complemento recusado.");
    }

    bool recusaComplemento = false;
};

// One digit for each button in the order of the list, 1 when enabled. "110100" is a record being
// typed (save, cancel, print), "001111" a stored record shown (navigator, print, clear, delete).
QString barra(const QWidget& form)
{
    QString out;
    for (const char* name : {"BtnGravar", "BtnCancelar", "DbnNavega", "BtnImprimir", "BtnLimpar", "BtnExcluir"})
        out += form.findChild<QWidget*>(name)->isEnabled() ? '1' : '0';
    return out;
}

}  // namespace

class RegisterFormTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        App::instance().DtbRADEZE().open(database->admin());
        sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY, Nom varchar(10), Atv char(1))");
        sql("CREATE TABLE dbo.TbProvaLog (Cod integer)");
    }

    QLineEdit* edit(QWidget& f, const char* name) { return f.findChild<QLineEdit*>(name); }
    QString um(const QString& sql)
    {
        db::Query q(*adminConnection, sql);
        q.exec();
        return q.first() ? q.value(0).asString() : QString();
    }
};

TEST_F(RegisterFormTest, GeneratedKeysAreDrawnInsideTheSaveAndGivenBackWhenItFails)
{
    TelaProva f(true, TFrmCadastro::Busca::AoAlterar);
    f.show();
    EXPECT_EQ(barra(f), "110100");

    edit(f, "EdtNom")->setText("PRIMEIRO");
    f.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(edit(f, "EdtCod")->text(), "1");
    EXPECT_EQ(barra(f), "001111");

    f.findChild<QPushButton*>("BtnLimpar")->click();
    EXPECT_EQ(barra(f), "010100");
    edit(f, "EdtNom")->setText("SEGUNDO");
    EXPECT_EQ(barra(f), "110100");
    f.recusaComplemento = true;
    f.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Complemento recusado."});
    EXPECT_EQ(edit(f, "EdtCod")->text(), "");
    EXPECT_EQ(edit(f, "EdtNom")->text(), "SEGUNDO");
    EXPECT_EQ(barra(f), "110100");
    // The two counts are joined as text: "11" means one row in each table, so nothing of the
    // refused save remained.
    EXPECT_EQ(um("SELECT count(*) FROM TbProva") + um("SELECT count(*) FROM TbProvaLog"), "11");

    f.recusaComplemento = false;
    f.findChild<QPushButton*>("BtnGravar")->click();
    // The number drawn by the refused save went back with it, so the repeated save gets 2, not 3.
    EXPECT_EQ(edit(f, "EdtCod")->text(), "2");
    EXPECT_EQ(um("SELECT string_agg(Cod || Nom, ',' ORDER BY Cod) FROM TbProva"), "1PRIMEIRO,2SEGUNDO");
    EXPECT_EQ(um("SELECT string_agg(Cod::text, ',' ORDER BY Cod) FROM TbProvaLog"), "1,2");
    EXPECT_EQ(f.findChild<QTableView*>("DbgProva")->currentIndex().row(), 1);
}

TEST_F(RegisterFormTest, AFailedSaveLeavesTheBarAndTheTypedData)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S')");
    TelaProva f(false, TFrmCadastro::Busca::AoAlterar);
    f.show();
    // No record has key 2, so the search leaves the form ready to insert.
    edit(f, "EdtCod")->setText("2");
    EXPECT_EQ(barra(f), "110100");
    f.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Campo Obrigatório não preenchido:\n\rNome"});
    EXPECT_EQ(barra(f), "110100");
    EXPECT_EQ(edit(f, "EdtCod")->text(), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbProva"), "1");
}

TEST_F(RegisterFormTest, EditingAShownRecordArmsSaveAndCancelShowsTheRecordUnderTheCursor)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S'), (2, 'DOIS', 'N')");
    TelaProva f(false, TFrmCadastro::Busca::AoAlterar);
    f.show();
    edit(f, "EdtCod")->setText("2");
    EXPECT_EQ(barra(f), "001111");
    f.findChild<QCheckBox*>("ChbAtv")->setChecked(true);
    EXPECT_EQ(barra(f), "110100");
    // Cancelling puts back the stored 'N' of record 2 and leaves that record on show, not the
    // first one.
    f.findChild<QPushButton*>("BtnCancelar")->click();
    EXPECT_EQ(edit(f, "EdtCod")->text(), "2");
    EXPECT_FALSE(f.findChild<QCheckBox*>("ChbAtv")->isChecked());
    EXPECT_EQ(barra(f), "001111");

    // A shown record edited and saved is updated; checked stores "S".
    QTest::keyClicks(edit(f, "EdtNom"), "X");
    f.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(um("SELECT Nom || Atv FROM TbProva WHERE Cod = 2"), "DOISXN");
}

TEST_F(RegisterFormTest, SearchOnLeavingTheKeyButNotForTheBar)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S'), (5, 'CINCO', 'N')");
    TelaProva f(false, TFrmCadastro::Busca::AoSair);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtCod")->setText("5");
    // Typing alone does not search in this mode: the first record's name stays until the focus
    // leaves the key.
    EXPECT_EQ(edit(f, "EdtNom")->text(), "UM");
    edit(f, "EdtOutro")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(barra(f), "001111");

    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtCod")->setText("7");
    // Moving to a button of the bar leaves the key edit without a search, so record 5 stays on
    // show although 7 is typed.
    f.findChild<QPushButton*>("BtnImprimir")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(barra(f), "001111");

    edit(f, "EdtCod")->setFocus();
    // Leaving for another edit does search; 7 is not stored, so the fields are emptied for a new
    // record.
    edit(f, "EdtOutro")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "");
    EXPECT_EQ(barra(f), "110100");
}
