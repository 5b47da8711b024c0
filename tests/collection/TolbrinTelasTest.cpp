/*
 * Drives the program's windows as a user would, filling fields and clicking buttons found by
 * object name, and then reads the prompts shown, the window state and the database. Most tests
 * start at the login, while those of a single screen use entraComo to set up the session without
 * it. Message boxes and modal dialogs are answered through the prompts object, so answers and
 * handlers must be set before the click that needs them. The windows are owned by the fixture,
 * while the Tolbrin singleton holds plain pointers to them.
 */
#include "collection/TFrmCadIni.h"
#include "collection/TFrmIniSis.h"
#include "collection/TFrmLoteRemessa.h"
#include "collection/TFrmMain.h"
#include "collection/Tolbrin.h"
#include "core/session/Marca.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/ui/TBaloonHint.h"
#include "tests/collection/CobrancaFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

using namespace tolbrin;

// Owns the login and main window, and registers the login with the singleton as the running
// program needs it. A test that makes the main window registers it itself.
class TolbrinTelasTest : public CobrancaTest {
protected:
    void TearDown() override
    {
        // Each global pointer is cleared before its window is destroyed, so nothing reached during
        // destruction finds a dead window. The main window goes before the login, and both before
        // the base class ends the test's database work.
        Tolbrin::instance().FrmMain = nullptr;
        main.reset();
        Tolbrin::instance().FrmLogin = nullptr;
        login.reset();
        CobrancaTest::TearDown();
    }
    // May be called again within a test: the new login replaces and destroys the earlier one.
    void abreLogin()
    {
        login = std::make_unique<TFrmLoginSatelite>(RegrasLoginTolbrin());
        Tolbrin::instance().FrmLogin = login.get();
        login->show();
    }
    // A click runs its handler at once, so prompts and the login's result can be checked as soon
    // as this returns.
    void entra(const QString& usuario, const QString& senha)
    {
        login->findChild<QLineEdit*>("EdtNom_Usu")->setText(usuario);
        login->findChild<QLineEdit*>("EdtDsc_Snh")->setText(senha);
        login->findChild<QPushButton*>("BtnOk")->click();
    }
    // A dialog that has not finished already has result 0, which equals Rejected, so the code
    // counts only once the window is no longer visible.
    bool fechouCom(QDialog::DialogCode code) const { return !login->isVisible() && login->result() == code; }
    QAction* item(const char* nome) { return main->findChild<QAction*>(nome); }

    std::unique_ptr<TFrmLoginSatelite> login;
    std::unique_ptr<tolbrin::TFrmMain> main;
};

TEST_F(TolbrinTelasTest, TheLoginAsksForTheProgramsRightAndReadsTheCollectionAccount)
{
    const QString semDireito = criaUsuario("SEMTOL", "SENHA12", {"MnuRemessa"});
    const QString comDireito = criaUsuario("COMTOL", "SENHA12", {"FrmMain"});
    abreLogin();
    EXPECT_EQ(login->windowTitle(), "Tolbrin ACESSO - Vs. 2.4");
    // Right password but no right to FrmMain, then the right user with a wrong password: two
    // different messages, and the login stays open after both.
    entra(semDireito, "SENHA12");
    entra(comDireito, "ERRADA");
    EXPECT_EQ(prompts.texts(), (QStringList{"Usuário não possui acesso ao sistema !",
                                            "Usuário e Senha, no Banco de Dados, Inválidos !"}));
    EXPECT_TRUE(login->isVisible());
    entra(comDireito, "SENHA12");
    EXPECT_TRUE(fechouCom(QDialog::Accepted));
    EXPECT_EQ(login->Sgl_Uni, "CTR");
    EXPECT_EQ(login->Nom_Ope, "UNIDADE CENTRO");
    // A successful login also loads the collection parameters, and the remittance folder comes
    // with its closing slash.
    EXPECT_EQ(Tolbrin::instance().parametros.conta.CodEmpBco, "4321");
    EXPECT_EQ(Tolbrin::instance().parametros.PathArqCobRem, pasta.path() + "/");
}

TEST_F(TolbrinTelasTest, ThreeUnknownConfirmationsOrAnInactiveUserEndTheProgram)
{
    // A database role without a row in TbUsuarios: the server accepts the password, but the
    // program does not know the user. That is why the message speaks of the system and not of the
    // database.
    const QString semFicha = createUser("SEMFICHA", "SENHA12", "A", true);
    abreLogin();
    for (int i = 0; i < 3; ++i)
        entra(semFicha, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList(3, "Usuário e Senha, no Sistema, Inválidos !"));
    EXPECT_TRUE(fechouCom(QDialog::Rejected));

    prompts.clear();
    // This user has a row with status I, and a single attempt is enough to close the login.
    const QString inativo = createUser("INATIVO", "SENHA12", "I");
    abreLogin();
    entra(inativo, "SENHA12");
    EXPECT_EQ(prompts.texts(), QStringList{" Usuário Inativo !"});
    EXPECT_TRUE(fechouCom(QDialog::Rejected));
}

// Without a remittance folder the first-run dialog comes; its initial register saves the folders (a failed
// save is shown and the register stays open) and its OK logs the user in without retyping.
TEST_F(TolbrinTelasTest, TheFirstRunLoopEndsWhenTheInitialRegisterSavesTheFolders)
{
    sql("UPDATE TbParametros SET PathArqCobRem = NULL");
    sql("UPDATE TbUnidades SET CodEmpBco = NULL");
    const QString nome = criaUsuario("PRIMEIRA", "SENHA12", {"FrmMain", "MnuConfigurarCobranca"});
    QTemporaryDir retorno;
    QStringList vistos;
    int iniSis = 0;
    // One handler serves both dialogs and is entered again while it runs: the click on BtnCadIni
    // inside TFrmIniSis opens TFrmCadIni, which comes back here and takes the part below the if.
    prompts.onDialog([&](QDialog& d) {
        vistos << d.objectName();
        if (d.objectName() == "TFrmIniSis") {
            // isHidden tells whether the label itself was hidden, which isVisible could not tell
            // apart from a parent not yet on screen.
            EXPECT_FALSE(d.findChild<QLabel*>("LblAlerta")->isHidden());
            if (++iniSis == 1) {
                d.findChild<QPushButton*>("BtnOk")->click();  // nothing saved: the dialog comes back
            } else {
                d.findChild<QPushButton*>("BtnCadIni")->click();
                d.findChild<QPushButton*>("BtnOk")->click();
            }
            return d.result();
        }
        // The first save names a folder that does not exist. The message is shown and the register
        // is not accepted, so the same dialog can be corrected and saved again.
        d.findChild<QLineEdit*>("EdtPastaRem")->setText(pasta.path() + "/nao-existe");
        d.findChild<QLineEdit*>("EdtPastaRet")->setText(retorno.path());
        d.findChild<QLineEdit*>("EdtTarifa")->setText("3,75");
        d.findChild<QPushButton*>("BtnGravar")->click();
        EXPECT_TRUE(d.result() != QDialog::Accepted);
        // A valid folder written with a detour, such as /tmp/x/../x, to show that the canonical
        // path is what gets stored.
        d.findChild<QLineEdit*>("EdtPastaRem")->setText(pasta.path() + "/../" + QDir(pasta.path()).dirName());
        d.findChild<QPushButton*>("BtnGravar")->click();
        return d.result();
    });
    abreLogin();
    entra(nome, "SENHA12");
    // The first dialog returns because nothing was saved; the second opens the register, and its
    // OK then ends the loop.
    EXPECT_EQ(vistos, (QStringList{"TFrmIniSis", "TFrmIniSis", "TFrmCadIni"}));
    EXPECT_EQ(prompts.texts(), QStringList{"Escolha uma pasta existente para os arquivos de remessa."});
    EXPECT_TRUE(fechouCom(QDialog::Accepted));
    // The folders are stored canonical with a closing slash, and the tariff typed as "3,75" is
    // stored as 3.75.
    EXPECT_EQ(um("SELECT PathArqCobRem || '|' || PathArqCobRet || '|' || TaxBcoCob FROM TbParametros"),
              QFileInfo(pasta.path()).canonicalFilePath() + "/|" + QFileInfo(retorno.path()).canonicalFilePath() + "/|3.75");
    EXPECT_EQ(Tolbrin::instance().parametros.PathArqCobRem, QFileInfo(pasta.path()).canonicalFilePath() + "/");
}

TEST_F(TolbrinTelasTest, ASaveTheServerRefusesIsShownAndTheRegisterStaysOpen)
{
    // The user may enter the program but lacks the right to configure the collection. The register
    // still opens and shows its values; the refusal comes on saving.
    entraComo(criaUsuario("SEMCAD", "SENHA12", {"FrmMain"}));
    TFrmCadIni cadastro;
    cadastro.show();
    EXPECT_EQ(cadastro.findChild<QLineEdit*>("EdtTarifa")->text(), "2,50");
    cadastro.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"Usuário sem permissão para alterar o cadastro inicial da cobrança."});
    EXPECT_TRUE(cadastro.isVisible());
    EXPECT_NE(cadastro.result(), QDialog::Accepted);
}

// Every item obeys the rights, the remittance and return submenus too.
TEST_F(TolbrinTelasTest, TheMenuFollowsTheRightsAndTheMainWindowShowsTheSession)
{
    // The items checked as enabled below have their rights in this list, and those checked as
    // disabled do not.
    const QString nome = criaUsuario("MENU", "SENHA12", {"FrmMain", "MitMnuGer", "MnuOperarCobranca", "MnuOpeRemessa",
                                                         "MnuRemessa", "MnuConsultarRem", "DICASDEOPERAOCOMREMESSA1",
                                                         "MitSai"});
    abreLogin();
    entra(nome, "SENHA12");
    ASSERT_TRUE(fechouCom(QDialog::Accepted));
    main = std::make_unique<tolbrin::TFrmMain>();
    Tolbrin::instance().FrmMain = main.get();
    EXPECT_EQ(main->windowTitle(), "Tolbrin - Vs. 2.4");
    // Its own brand on the background, not Marvesta's.
    main->resize(1000, 600);
    // Cuts the mark's rectangle out of a picture of the background. Images compare equal only in
    // the same format, hence the conversion to RGB32 on the next line.
    const QImage marca = main->findChild<QMdiArea*>()->viewport()->grab().toImage().copy(551, 7, 242, 174);
    EXPECT_EQ(marca.convertToFormat(QImage::Format_RGB32), ImagemMarca("Tolbrin"));
    EXPECT_TRUE(item("MnuRemessa")->isEnabled());
    EXPECT_TRUE(item("MitSai")->isEnabled());
    EXPECT_FALSE(item("MnuConfigurarCobranca")->isEnabled());
    EXPECT_FALSE(item("MnuOpeRetorno")->isEnabled());
    EXPECT_TRUE(item("MnuConsultarRem")->isEnabled());
    EXPECT_TRUE(item("DICASDEOPERAOCOMREMESSA1")->isEnabled());
    EXPECT_FALSE(item("MitJan")->isEnabled());
    EXPECT_EQ(main->painel(2)->text(), "CTR");
    EXPECT_EQ(main->painel(3)->text(), nome);
    // The expected date comes from the server, so the check does not rest on the test machine's
    // clock.
    EXPECT_EQ(main->painel(1)->text(), um("SELECT to_char(current_date, 'DD/MM/YYYY')"));
    EXPECT_EQ(main->BaloonHint1->versao(), ui::VersaoBalao::Tolbrin);
    EXPECT_TRUE(main->BaloonHint1->ownerFont());
    EXPECT_EQ(main->BaloonHint1->HintColor, QColor(Qt::yellow));
    EXPECT_EQ(main->BaloonHint1->hintPauseTime(), 300);
}

TEST_F(TolbrinTelasTest, TheGenerationScreenProposesNextMonthAndNeedsAnOrderedInterval)
{
    // The interval covers the whole following month: December rolls over into January of the next
    // year, and February 2028 ends on the 29th.
    EXPECT_EQ(TFrmLoteRemessa::ProximoMes(QDate(2026, 12, 31)), std::make_pair(QDate(2027, 1, 1), QDate(2027, 1, 31)));
    EXPECT_EQ(TFrmLoteRemessa::ProximoMes(QDate(2028, 1, 15)), std::make_pair(QDate(2028, 2, 1), QDate(2028, 2, 29)));
    entraComo(gerador());
    TFrmLoteRemessa tela;
    auto* gerar = tela.findChild<QPushButton*>("BtnGravar");
    EXPECT_TRUE(gerar->isEnabled());
    // The screen opens with a valid interval. An end before the start turns the button off, and so
    // does an empty end.
    tela.findChild<QLineEdit*>("wwDlcDatFim")->setText("01/01/2020");
    EXPECT_FALSE(gerar->isEnabled());
    tela.findChild<QLineEdit*>("wwDlcDatFim")->clear();
    EXPECT_FALSE(gerar->isEnabled());
}

// A generation from the screen: the students with a bad address reported (preview) and confirmed, the file
// written, the result told; a second run finds nothing to send.
TEST_F(TolbrinTelasTest, AGenerationReportsTheBadAddressesAndWritesTheFile)
{
    aluno(10, "ANA");
    // The empty address is what makes BETO the student who is reported and left out, so the
    // instalments sent are ANA's.
    aluno(11, "BETO", "");
    entraComo(gerador());
    TFrmLoteRemessa tela;
    tela.show();
    const QString inicio = um("SELECT to_char(current_date + 1, 'DD/MM/YYYY')");
    const QString fim = um("SELECT to_char(current_date + 95, 'DD/MM/YYYY')");
    QStringList dialogos;
    // Each dialog is closed at once and its class noted, so that the report's preview cannot hold
    // up the test.
    prompts.onDialog([&](QDialog& d) {
        dialogos << d.metaObject()->className();
        return int(QDialog::Rejected);
    });
    // Fills in the dates on each call, because a successful generation clears them.
    auto gera = [&] {
        tela.findChild<QLineEdit*>("wwDlcDatIni")->setText(inicio);
        tela.findChild<QLineEdit*>("wwDlcDatFim")->setText(fim);
        tela.findChild<QPushButton*>("BtnGravar")->click();
    };
    // The answers are used in order: OK to the notice about addresses, No to the confirmation. The
    // report has been shown by then, but no file may be written.
    prompts.answer(ui::Answer::Ok);
    prompts.answer(ui::Answer::No);
    gera();
    EXPECT_EQ(prompts.texts(), (QStringList{"Existe(m) aluno(s) com endereço incorreto.\r\nEstes alunos não serão incluídos "
                                            "nesta remessa.",
                                            "Confirma a operação ?"}));
    EXPECT_EQ(dialogos.size(), 1);
    EXPECT_EQ(arquivos(), QStringList{});

    prompts.clear();
    // No answers are queued this time and the confirmation goes through. The third message then
    // gives the count, the batch number and the file name.
    gera();
    const QString lote = um("SELECT CodSeqRem FROM TbRemBco");
    ASSERT_EQ(prompts.texts().size(), 3);
    EXPECT_EQ(prompts.texts().at(2), "Fora(m) Processada(s) 3 Mensalidade(s).\r\nNúmero do Lote é " + lote
                                         + "\r\nNome do Arquivo : " + pasta.filePath("CB" + hojeDDMM() + "01.REM"));
    EXPECT_EQ(arquivos(), QStringList{"CB" + hojeDDMM() + "01.REM"});
    // After a success the form returns to its empty state, with the date cleared and the step
    // unchecked.
    EXPECT_EQ(tela.findChild<QLineEdit*>("wwDlcDatIni")->text(), "");
    EXPECT_FALSE(tela.findChild<QCheckBox*>("ChkPasso4")->isChecked());

    prompts.clear();
    // The same interval again: the instalments already sent are not taken twice, so the batch
    // count stays at one.
    gera();
    EXPECT_EQ(prompts.texts().last(),
              "Não existe alunos para esta remessa ou \r\nnão há alunos assinalados para receber boleta bancária");
    EXPECT_EQ(um("SELECT count(*) FROM TbRemBco"), "1");
}
