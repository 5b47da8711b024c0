#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmCadastro.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "tests/core/CoreFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A register over TbProva with a generated or a typed key, searched on change or on leaving the key edit.
class TelaProva : public TFrmCadastro {
public:
    TelaProva(bool gerada, Busca busca)
    {
        auto* layout = new QVBoxLayout(areaDados());
        for (const char* nome : {"EdtCod", "EdtNom", "EdtOutro", "EdtQtd"}) {
            auto* e = new QLineEdit(areaDados());
            e->setObjectName(nome);
            layout->addWidget(e);
        }
        auto* rotulo = new QLabel("&Quantidade:", areaDados());
        rotulo->setBuddy(areaDados()->findChild<QLineEdit*>("EdtQtd"));
        layout->addWidget(rotulo);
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
        c.janelas = {"EdtCod", "EdtNom", "ChbAtv", "EdtQtd"};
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
        db::Query q(App::instance().DtbRADEZE(), "INSERT INTO TbProvaLog (Cod) VALUES (:Cod)");
        q.bind("Cod", chave()->text().toInt()).exec();
        if (recusaComplemento)
            throw db::DbError("Complemento recusado.");
    }

    // Leaves out the delete guard's first answers: a row another workstation refers to meanwhile.
    QStringList UsosDoRegistro() override
    {
        if (usosIgnorados > 0) {
            --usosIgnorados;
            return {};
        }
        return TFrmCadastro::UsosDoRegistro();
    }

    bool recusaComplemento = false;
    int usosIgnorados = 0;
};

// The error path's test keeps the same text under this name: this one is the unit's own.
namespace RADEZE_UNIDADE {
const QString kOutraEstacao =
    "Este registro está em uso por outra estação de trabalho.\nAguarde alguns instantes e tente novamente.";
}  // namespace RADEZE_UNIDADE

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
        abreSessaoFilial();
        sql("CREATE TABLE dbo.TbProva (Cod integer PRIMARY KEY, Nom varchar(10), Atv char(1), Qtd integer)");
        sql("CREATE TABLE dbo.TbProvaLog (Cod integer)");
        // A register's sequence is one the database knows, as each area's script lists its own.
        sql("INSERT INTO TbNomSequencia (Nom_Seq) VALUES ('COD_PROVA')");
        sql("INSERT INTO TbDirSequencia (Nom_Seq, Nom_Obj) VALUES ('COD_PROVA', 'MitCadEsc')");
    }

    QLineEdit* edit(QWidget& f, const char* name) { return f.findChild<QLineEdit*>(name); }
    void clica(QWidget& f, const char* name) { f.findChild<QPushButton*>(name)->click(); }
    // Every box checks that no transaction of the user's connection is open while it is shown.
    void semTransacaoNosAvisos()
    {
        prompts.onShow([](const ui::Prompt& p) {
            EXPECT_FALSE(App::instance().DtbRADEZE().inTransaction()) << p.text.toStdString();
        });
    }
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
    EXPECT_EQ(um("SELECT count(*) FROM TbProva") + um("SELECT count(*) FROM TbProvaLog"), "11");

    f.recusaComplemento = false;
    f.findChild<QPushButton*>("BtnGravar")->click();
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
    EXPECT_EQ(edit(f, "EdtNom")->text(), "UM");
    edit(f, "EdtOutro")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(barra(f), "001111");

    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtCod")->setText("7");
    f.findChild<QPushButton*>("BtnImprimir")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(barra(f), "001111");

    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtOutro")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "");
    EXPECT_EQ(barra(f), "110100");
}

TEST_F(RegisterFormTest, ChecksAndQuestionsComeBeforeTheTransactionAndFailuresAfterIt)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S'), (2, 'DOIS', 'N'), (3, 'TRES', 'N')");
    sql("INSERT INTO TbProvaLog VALUES (2)");
    // TbProvaLog refers to TbProva, and the server's delete guard backs it.
    sql("INSERT INTO TbVinculos (Tab_Mae, Col_Mae, Tab_Fil, Col_Fil, Num_Ord) VALUES ('TbProva', 'Cod', 'TbProvaLog', 'Cod', 1)");
    sql("CREATE TRIGGER TrgExclusaoEmUso BEFORE DELETE ON dbo.TbProva FOR EACH ROW EXECUTE FUNCTION dbo.TrgImpedeExclusaoEmUso()");
    erros::RegistraTela("TbProvaLog", "REGISTRO DAS PROVAS");
    const QString emUso = "Exclusão não permitida: este registro está em uso em REGISTRO DAS PROVAS.\n"
                          "Exclua ou altere antes o que o utiliza.";
    semTransacaoNosAvisos();
    TelaProva f(false, TFrmCadastro::Busca::AoAlterar);
    f.show();

    // A number typed in a numeric field is refused before anything is written.
    edit(f, "EdtCod")->setText("1");
    edit(f, "EdtQtd")->setText("1O");
    clica(f, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Valor inválido em Quantidade: \"1O\".\nCorrija-o e grave novamente."});
    EXPECT_EQ(um("SELECT count(*) FROM TbProvaLog"), "1");
    EXPECT_EQ(barra(f), "110100");

    // A record in use is named by its screen before any question; nothing is deleted.
    prompts.clear();
    edit(f, "EdtCod")->setText("2");
    clica(f, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{emUso});
    EXPECT_EQ(prompts.shown().first().icon, ui::Icon::Error);

    // Another workstation starts using it after the check: the server refuses, the delete is rolled back
    // and the message, shown after the rollback, still names the screen.
    prompts.clear();
    f.usosIgnorados = 1;
    clica(f, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", emUso}));
    EXPECT_EQ(um("SELECT string_agg(Cod::text, ',' ORDER BY Cod) FROM TbProva"), "1,2,3");
    EXPECT_EQ(edit(f, "EdtNom")->text(), "DOIS");
    EXPECT_EQ(barra(f), "001111");

    // A free record: the question comes first, the delete after it.
    prompts.clear();
    edit(f, "EdtCod")->setText("3");
    clica(f, "BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(um("SELECT string_agg(Cod::text, ',' ORDER BY Cod) FROM TbProva"), "1,2");

    // The screen's own statement refused inside the save: shown after the rollback, nothing kept.
    prompts.clear();
    f.findChild<QPushButton*>("BtnLimpar")->click();
    edit(f, "EdtCod")->setText("4");
    edit(f, "EdtNom")->setText("QUATRO");
    f.recusaComplemento = true;
    clica(f, "BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Complemento recusado."});
    EXPECT_EQ(um("SELECT count(*) FROM TbProva WHERE Cod = 4"), "0");
}

TEST_F(RegisterFormTest, ARecordLockedByAnotherWorkstationIsReportedAfterTheRollback)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S')");
    App::instance().DtbRADEZE().execute("SET lock_timeout = '200ms'");
    semTransacaoNosAvisos();
    TelaProva f(false, TFrmCadastro::Busca::AoAlterar);
    f.show();
    edit(f, "EdtCod")->setText("1");
    edit(f, "EdtNom")->setText("ALTERADO");

    adminConnection->begin();
    adminConnection->execute("UPDATE TbProva SET Nom = 'OUTRA' WHERE Cod = 1");
    clica(f, "BtnGravar");
    adminConnection->rollback();
    EXPECT_EQ(prompts.texts(), QStringList{RADEZE_UNIDADE::kOutraEstacao});

    EXPECT_EQ(um("SELECT Nom || Atv FROM TbProva"), "UMS");
    EXPECT_EQ(edit(f, "EdtNom")->text(), "ALTERADO");
    EXPECT_EQ(barra(f), "110100");
    // After the other workstation lets go, the same save goes through.
    clica(f, "BtnGravar");
    EXPECT_EQ(um("SELECT Nom FROM TbProva"), "ALTERADO");
}

TEST_F(RegisterFormTest, TheBarActsOnlyOnTheRecordTheTypedKeyNames)
{
    sql("INSERT INTO TbProva VALUES (1, 'UM', 'S'), (5, 'CINCO', 'N')");
    TelaProva f(false, TFrmCadastro::Busca::AoSair);
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_EQ(edit(f, "EdtNom")->text(), "UM");

    // EXCLUIR pressed without the key edit losing the focus (its shortcut) while the key names another
    // record: that record is shown, with its own data, and nothing is asked or deleted.
    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtCod")->setText("5");
    clica(f, "BtnExcluir");
    ASSERT_TRUE(edit(f, "EdtCod")->hasFocus());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(um("SELECT count(*) FROM TbProva"), "2");
    EXPECT_EQ(f.findChild<QTableView*>("DbgProva")->currentIndex().row(), 1);

    // Going to the bar with another stored key shows that record before the bar acts.
    edit(f, "EdtCod")->setFocus();
    edit(f, "EdtCod")->setText("1");
    f.findChild<QPushButton*>("BtnImprimir")->setFocus();
    EXPECT_EQ(edit(f, "EdtNom")->text(), "UM");

    // GRAVAR never writes one record's data over another stored record...
    edit(f, "EdtNom")->setText("MUDADO");
    edit(f, "EdtCod")->setText("5");
    clica(f, "BtnGravar");
    EXPECT_EQ(edit(f, "EdtNom")->text(), "CINCO");
    EXPECT_EQ(um("SELECT string_agg(Cod || Nom, ',' ORDER BY Cod) FROM TbProva"), "1UM,5CINCO");

    // ... but keeps the typed data under a key that names no record.
    edit(f, "EdtNom")->setText("NOVE");
    edit(f, "EdtCod")->setText("9");
    clica(f, "BtnGravar");
    EXPECT_EQ(um("SELECT string_agg(Cod || Nom, ',' ORDER BY Cod) FROM TbProva"), "1UM,5CINCO,9NOVE");
}
