/*
 * Drives the authorisation form and its search dialog through their named widgets, then checks the
 * outcome in the database, in the prompts raised and in the printed page model. The fixture seeds
 * rows for two branches while the session works as CTR, so the row of OUT acts as a control that
 * must not appear, open or be deleted. One helper types an authorisation and another runs a search
 * and flattens its grid. The code counter is tested directly in SQL, with a second connection
 * competing for the same period.
 */
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/TFrmConZizov.h"
#include "enrolment/scholarships/TFrmZizovAM.h"
#include "platform/db/Senha.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Bloqueio.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <future>

// Company authorisations of the branch CTR; another branch "OUT" shares the database.
class AutorizacoesEmpresaTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu) VALUES (7, 1, 'SECRETARIA')");
        // The user row goes in first because a saved authorisation records the issuer's name,
        // which the save test expects to be SECRETARIA.
        App::instance().session().Cod_Usu = 7;
        sql("INSERT INTO TbEmpZIZOV (Cod_EmpZIZOV, Nom_Fan) VALUES (1, 'ACME'), (2, 'D''AVILA LTDA'), (3, 'BETA 100% SA')");
        // JOAO 100% and JOAO 1000 are a pair: if the percent sign acted as a wildcard, a search
        // for the first would also return the second. The highest code is 8, so the next one drawn
        // for 2026/1 is 9.
        sql("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Cod_EmpZIZOV, Num_Niv, Sgl_Uni, Dat_AM, Nom_Alu, Flg_Pgt, Per_Dsc) "
            "VALUES ('2026/1', 5, 1, 2, 1, 'CTR', '2026-01-10', 'ANA D''AVILA', 'A', 10), "
            "('2026/1', 6, 1, 1, 1, 'OUT', '2026-01-11', 'OUTRA FILIAL', 'S', 0), "
            "('2026/1', 7, 1, 3, 1, 'CTR', '2026-01-12', 'JOAO 100%', 'S', 0), "
            "('2026/1', 8, 1, 3, 1, 'CTR', '2026-01-12', 'JOAO 1000', 'S', 0)");
    }

    // A new authorisation typed on screen, the payer by its radio (none when empty).
    void digita(TFrmZizovAM& t, const QString& nome, const char* pagador)
    {
        t.findChild<QLineEdit*>("EdtNomAlu")->setText(nome);
        auto* empresas = t.findChild<QComboBox*>("DkcEmpresas");
        // findText gives -1 for a missing entry, which would clear the combo without an error, so
        // the form must have loaded its lists before this helper runs.
        empresas->setCurrentIndex(empresas->findText("ACME"));
        auto* niveis = t.findChild<QComboBox*>("DkcNivel");
        niveis->setCurrentIndex(niveis->findText("ABC1"));
        if (*pagador)
            t.findChild<QRadioButton*>(pagador)->click();
        t.MarcaAlteracao();
    }

    // The search's rows as "code:name", after PROCURAR with the criteria given.
    QStringList pesquisa(const QString& codigo, const QString& nome, const QString& empresa = {})
    {
        // Each search gets a new dialog, so neither criteria nor rows carry over from the previous
        // call.
        TFrmConZizov d;
        d.show();
        d.findChild<QLineEdit*>("EdtCodAM")->setText(codigo);
        d.findChild<QLineEdit*>("EdtNomAlu")->setText(nome);
        d.findChild<QLineEdit*>("EdtNomFan")->setText(empresa);
        d.BtnExeQryClick();
        auto* g = d.findChild<QTableWidget*>("DbgZizov");
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r)
            out << g->item(r, 0)->text() + ":" + g->item(r, 1)->text();
        return out;
    }
};

TEST_F(AutorizacoesEmpresaTest, TheRegisterFollowsTheRight)
{
    EXPECT_NE(ScreenRegistry::instance().find("MitSECEXAM"), nullptr);
    entraComo(criaUsuario("autoriza", "au1", {TFrmZizovAM::kDireito}));
    EXPECT_TRUE(TFrmZizovAM::TemDireito());
    entraComo(criaUsuario("recepcao", "rc1"));
    EXPECT_FALSE(TFrmZizovAM::TemDireito());
    // The entry stays registered for a user without the right; the refusal comes when it is run,
    // as a message.
    ScreenRegistry::instance().find("MitSECEXAM")->run(nullptr);
    EXPECT_EQ(prompts.texts(), QStringList{"Usuário sem permissão para acessar esta opção."});
}

TEST_F(AutorizacoesEmpresaTest, SaveDrawsTheCodeOfThePeriod)
{
    TFrmZizovAM t;
    t.show();
    // No payer: refused before anything is drawn.
    digita(t, "MARIA", "");
    t.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Campo Obrigatório não preenchido:\n\r:Mensalidade por conta do"});
    EXPECT_EQ(t.findChild<QLineEdit*>("EdtCodAM")->text(), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbZizovAM"), "4");

    digita(t, "MARIA", "RadioButton1");
    t.findChild<QPushButton*>("BtnGravar")->click();
    // The expected text is the columns joined: code 9, payer S, discount 0.0, issuer SECRETARIA,
    // branch CTR. The refused attempt above used up no number, otherwise this would be 10.
    EXPECT_EQ(um("SELECT Cod_AM || Flg_Pgt || Per_Dsc::numeric(5,1) || Nom_Emi || Sgl_Uni FROM TbZizovAM WHERE Nom_Alu = 'MARIA'"),
              "9S0.0SECRETARIACTR");
    EXPECT_EQ(t.findChild<QLineEdit*>("EdtCodAM")->text(), "9");
    EXPECT_TRUE(t.findChild<QPushButton*>("BtnImprimir")->isEnabled());

    // Printing reads the stored authorisation, not what is being typed; meanwhile the button is off.
    t.findChild<QLineEdit*>("EdtNomAlu")->setText("NAO GRAVADO");
    t.MarcaAlteracao();
    EXPECT_FALSE(t.findChild<QPushButton*>("BtnImprimir")->isEnabled());
    // value(0) yields an empty page when there is none, so a missing report fails the checks below
    // instead of indexing out of range.
    const QStringList textos = TFrmZizovAM::Autorizacao("2026/1", 9).pages.value(0).texts();
    EXPECT_TRUE(textos.contains("MARIA"));
    EXPECT_TRUE(textos.contains("ACME"));
    EXPECT_FALSE(textos.contains("NAO GRAVADO"));
    // Authorisation 6 exists in the same period but belongs to OUT, so it produces no pages.
    EXPECT_TRUE(TFrmZizovAM::Autorizacao("2026/1", 6).pages.isEmpty());
}

TEST_F(AutorizacoesEmpresaTest, ConcurrentSavesGetDistinctCodesAndARollbackGivesItBack)
{
    const db::ConnectParams estacao = database->as(createUser("estacao", "e1"), CodificaSenha("e1"));
    // The transaction stays open after drawing 9, which makes the other station's draw for the
    // same period wait.
    adminConnection->begin();
    EXPECT_EQ(um("SELECT dbo.SpCalculaSeqZIZOV('2026/1')"), "9");
    auto outra = std::async(std::launch::async, [params = estacao] {
        db::Connection c("concorrente");
        c.open(params);
        c.begin();
        db::Query q(c, "SELECT dbo.SpCalculaSeqZIZOV('2026/1')");
        q.exec();
        q.first();
        const int codigo = q.value(0).asInt();
        c.rollback();
        return codigo;
    });
    // The wait must be seen before the commit; otherwise the second draw might simply run
    // afterwards and prove nothing about concurrency. The commit must in turn precede get(), or
    // this thread would wait for one that is waiting for it.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), outra));
    adminConnection->commit();
    EXPECT_EQ(outra.get(), 10);
    // The rolled-back 10 is drawn again.
    EXPECT_EQ(um("SELECT dbo.SpCalculaSeqZIZOV('2026/1')"), "10");
    // Each period counts on its own, and one without authorisations starts at 1.
    EXPECT_EQ(um("SELECT dbo.SpCalculaSeqZIZOV('2025/2')"), "1");
    // Only the register's users draw a code, and nobody sets the counter by hand.
    db::Connection& semDireito = sessao(criaUsuario("semzizov", "sz1", {"MitCCR"}));
    EXPECT_THROW(semDireito.execute("SELECT dbo.SpCalculaSeqZIZOV('2026/1')"), db::DbError);
    db::Connection& registro = sessao(criaUsuario("comzizov", "cz1", {"MitSECEXAM"}));
    EXPECT_THROW(registro.execute("UPDATE TbSeqZIZOV SET Ult_Cod = 0"), db::DbError);
    // Still 10: the refused draw did not advance the counter and the refused UPDATE did not reset
    // it.
    EXPECT_EQ(um("SELECT Ult_Cod FROM TbSeqZIZOV WHERE Num_Per = '2026/1'"), "10");
}

TEST_F(AutorizacoesEmpresaTest, SearchBindsTheBranchAndMatchesLiterally)
{
    EXPECT_EQ(pesquisa("", ""), (QStringList{"5:ANA D'AVILA", "7:JOAO 100%", "8:JOAO 1000"}));
    EXPECT_EQ(pesquisa("", "ana d'avila"), QStringList{"5:ANA D'AVILA"});
    EXPECT_EQ(pesquisa("", "JOAO 100%"), QStringList{"7:JOAO 100%"});
    EXPECT_EQ(pesquisa("", "", "d'avila"), QStringList{"5:ANA D'AVILA"});
    // A valid code from another branch is just an empty result without a prompt, unlike the
    // malformed 12a below, which raises a message.
    EXPECT_EQ(pesquisa("6", ""), QStringList{});
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(pesquisa("12a", ""), QStringList{});
    EXPECT_EQ(prompts.texts(), QStringList{"Código da Autorização Inválido!"});

    // Another branch's row is never shown, changed nor deleted.
    TFrmZizovAM t;
    t.show();
    EXPECT_FALSE(t.Mostra("2026/1", 6));
    ASSERT_TRUE(t.Mostra("2026/1", 5));
    EXPECT_TRUE(t.findChild<QRadioButton*>("RadioButton2")->isChecked());
    EXPECT_EQ(t.findChild<QLineEdit*>("EdtPerDsc")->text(), "10");
    // The answer is set before the click because the deletion asks for confirmation while the
    // click is being handled.
    prompts.answer(ui::Answer::Yes);
    t.findChild<QPushButton*>("BtnExcluir")->click();
    EXPECT_EQ(um("SELECT string_agg(Cod_AM::text, ',' ORDER BY Cod_AM) FROM TbZizovAM"), "6,7,8");
}

TEST_F(AutorizacoesEmpresaTest, SearchResultPrintsTheBranchsRowsAsFound)
{
    // OUT gets a unit name so that its absence from the report shows the branch filter at work,
    // not a missing name.
    sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('OUT', 'OUTRA', 'UNIDADE OUTRA', 'SP')");
    TFrmConZizov d;
    d.show();
    auto* imprimir = d.findChild<QPushButton*>("BtnImprimir");
    EXPECT_FALSE(imprimir->isEnabled());
    EXPECT_TRUE(d.Relatorio().isEmpty());
    d.BtnExeQryClick();
    ASSERT_TRUE(imprimir->isEnabled());

    const report::PageModel modelo = d.Relatorio();
    ASSERT_EQ(modelo.pages.size(), 1);
    const QStringList textos = modelo.pages.at(0).texts();
    for (const char* t : {"CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA", "Período : 1/2026", "Total de Autorizações : 3",
                          "Cd.AM", "Filial", "5", "ANA D'AVILA", "D'AVILA LTDA", "10/01/2026", "ABC1", "UNIDADE CENTRO",
                          "JOAO 100%", "BETA 100% SA"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    // contains compares whole strings, so "6" matches only a text that is exactly 6 and not the 6
    // inside 2026.
    for (const char* t : {"OUTRA FILIAL", "UNIDADE OUTRA", "6"})
        EXPECT_FALSE(textos.contains(QString::fromUtf8(t))) << t;

    // The printer dialog: cancelled prints nothing; confirmed prints the pages.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("pesquisa.pdf");
    // Cancel has to come first: the file written by the confirmed pass would make the check for no
    // file fail.
    for (const bool confirma : {false, true}) {
        int dialogos = 0;
        prompts.onDialog([&](QDialog& dlg) {
            auto* impressora = qobject_cast<QPrintDialog*>(&dlg);
            if (!impressora)
                return int(QDialog::Rejected);
            ++dialogos;
            // Output is redirected to a PDF in the temporary folder, so the file's existence shows
            // whether anything was printed.
            impressora->printer()->setOutputFormat(QPrinter::PdfFormat);
            impressora->printer()->setOutputFileName(arquivo);
            return int(confirma ? QDialog::Accepted : QDialog::Rejected);
        });
        imprimir->click();
        EXPECT_EQ(dialogos, 1);
        EXPECT_EQ(QFileInfo::exists(arquivo), confirma);
    }
}
