/*
 * Tests the register of users, groups and rights on two levels: through its widgets, on the
 * connection of a user really logged in, and through direct calls of the server's functions, which
 * must refuse on their own whatever the screen allows. Data is prepared on the owner's connection
 * or through the supervisor's; entra then logs a user in and abreTela opens the form on that
 * session. The widget helpers work on the form in tela, so abreTela must come before them. Results
 * are read back on other connections, which see committed work only. Names made with nome are
 * dropped from the server after each test.
 */
#include "core/admin/TFrmAcessos.h"
#include "core/admin/TFrmBkpBanco.h"
#include "core/admin/TFrmConUsu.h"
#include "core/admin/TFrmImAcesso.h"
#include "core/kit/TFrmCadastro.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/VerificadorSenha.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Recusa.h"
#include "tests/support/PrintQString.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A widget without content. The menu test registers it as the screen of two menu items, where only
// the enabling of the items matters and not what they open.
class TelaTeste : public QWidget {
public:
    using QWidget::QWidget;
};

}  // namespace

// The access register on a branch whose users log in for real: the screen runs on the connection of the
// logged user, a plain member of "Usuarios", as it does in the program.
class AcessosAdminTest : public CoreTest {
protected:
    // The base class prepares the database, so it runs before the inserts. The account "1.1.05" is
    // the one later tests give to users, either on the screen, as "1.1.05 - QUEBRA DE CAIXA", or
    // straight in their rows.
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope) VALUES ('ABC', 'FILIAL ABC')");
        sql("INSERT INTO TbParametros (Sgl_Uni, Flg_GruFran, nNumVrs) VALUES ('ABC', 'F', 2.2)");
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('ABC', '1.1.05', 'QUEBRA DE CAIXA')");
    }

    void TearDown() override
    {
        // What uses a connection goes before the connection: first the form, then the login form,
        // then the program's and the supervisor's sessions. When a test has already deleted the
        // form, the QPointer is null and the delete does nothing. The base class comes last,
        // because dropping the logins still needs adminConnection.
        delete tela.data();
        App::instance().FrmMain = nullptr;
        login.reset();
        App::instance().DtbRADEZE().close();
        supervisor.reset();
        // Logins belong to the whole server: none of this test's may outlive it.
        for (const QString& nome : logins) {
            try {
                db::Query q(*adminConnection, "SELECT format('DROP ROLE IF EXISTS %I', CAST(:n AS text))");
                q.bind("n", nome).exec();
                q.first();
                adminConnection->execute(q.value(0).asString());
            } catch (const db::DbError&) {
            }
        }
        CoreTest::TearDown();
    }

    // A login name of this test, unique on the server.
    QString nome(const QString& base)
    {
        // With process id 1234 the base "SEC" becomes "SEC_1234". The server takes names of at
        // most 20 characters, so bases have to stay short. Asking twice for the same base gives
        // the same name and lists it twice, which IF EXISTS in TearDown tolerates.
        const QString n = QStringLiteral("%1_%2").arg(base).arg(QCoreApplication::applicationPid());
        logins << n;
        return n;
    }

    // Logs in through the login form, which fills the session; the program's connection is the user's.
    void entra(const QString& usuario, const QString& senha)
    {
        // The previous user's session is closed first, so a test can log in as one user after
        // another. A form still open from the former login works on this same connection, and the
        // tests close or delete it before coming here.
        App::instance().DtbRADEZE().close();
        login = entraPeloLogin(usuario, senha);
        ASSERT_TRUE(App::instance().session().LoginOk) << prompts.texts().join('|').toStdString();
    }

    // The supervisor's own connection, for what the tests set up through the server's functions.
    db::Connection& comoSupervisor()
    {
        // Opened at the first call and kept for the rest of the test. Once reset, as the log test
        // does before its restore, the next call would open a new one. The password goes through
        // CodificaSenha because the server knows only the scrambled form.
        if (!supervisor) {
            supervisor = std::make_unique<db::Connection>("SUPERVISOR_TESTE");
            supervisor->open(database->as("SUPERVISOR", CodificaSenha(testsupport::TestServer::senhaSupervisor())));
        }
        return *supervisor;
    }

    // A user created by the supervisor through the server, as the screen does.
    QString criaUsuario(const QString& base, const QString& senha, int grupo = 1)
    {
        const QString n = nome(base);
        db::Connection& c = comoSupervisor();
        // Drawing the code and creating the user share one transaction, so a failure in between
        // leaves neither a used number nor a login. The commit is what makes the user visible to
        // the other connections, the login form's among them; without it the work is rolled back
        // when t goes out of scope.
        db::Transaction t(c);
        db::Query seq(c, "SELECT Seq FROM SpCalculaSequencia('Cod_Usu', '')");
        seq.exec();
        seq.first();
        db::Query ins(c, "SELECT SpInsUsuarioBD(:n, :p, :c, CAST(:g AS smallint), NULL, NULL, 'A')");
        ins.bind("n", n).bind("p", verificador(senha)).bind("c", seq.value(0).asInt()).bind("g", grupo).exec();
        t.commit();
        return n;
    }

    // The verifier of the scrambled form of a typed password, as the screen sends it.
    QString verificador(const QString& senhaDigitada)
    {
        // The name argument is a fixed "X", whoever the verifier is meant for. The tests rely on
        // that: one verifier is passed both for a new user and for the new password of another.
        return db::verificadorSenha(*adminConnection, QStringLiteral("X"), CodificaSenha(senhaDigitada));
    }

    // Whether the server accepts the user with the scrambled form of the typed password.
    bool conecta(const QString& usuario, const QString& senhaDigitada)
    {
        // Each call opens a fresh connection, because a password or an inactive login is checked
        // only while connecting; a session already open would tell nothing. Every database error
        // counts as a refusal, whatever its cause, so a false says more when the same user is also
        // seen to connect with the right password or state.
        db::Connection c("CONECTA_TESTE");
        try {
            c.open(database->as(usuario, CodificaSenha(senhaDigitada)));
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }

    // The first column of the first row as a number, so it serves for codes as well as counts; the
    // query must return a row. It runs on the owner's connection, out of reach of the rights under
    // test, and does not see what another session has not committed.
    int conta(const QString& sqlContagem)
    {
        db::Query q(*adminConnection, sqlContagem);
        q.exec();
        q.first();
        return q.value(0).asInt();
    }

    // The form is created without a parent and remembered only in tela. A test that needs a second
    // form deletes the first one before calling again, otherwise TearDown would no longer reach
    // it.
    TFrmAcessos& abreTela()
    {
        tela = new TFrmAcessos;
        tela->show();
        return *tela;
    }
    // Both the type and the object name must match. The expectation prints the name looked for, so
    // a renamed widget or one of another class can be recognised from the test's output.
    template <class T> T* w(const char* nomeObjeto) const
    {
        T* achado = tela->findChild<T*>(nomeObjeto);
        EXPECT_NE(achado, nullptr) << nomeObjeto;
        return achado;
    }
    QLineEdit* edit(const char* nomeObjeto) const { return w<QLineEdit>(nomeObjeto); }
    void clica(const char* botao) { w<QPushButton>(botao)->click(); }
    // The register's buttons serve the page on show: the same BtnLimpar and BtnGravar make a group
    // on one page and a user on another. The page therefore has to be chosen before they are
    // clicked.
    void aba(const char* pagina) { w<QTabWidget>("PgcAcessos")->setCurrentWidget(w<QWidget>(pagina)); }
    void escolhe(const char* combo, const QString& texto)
    {
        // Qt sends activated only when a person picks an entry, not when the index is set by code,
        // so it is emitted by hand for whatever the form does on a choice. The text must match a
        // whole entry. The helper returns void because the ASSERT macros leave the function they
        // stand in.
        QComboBox* c = w<QComboBox>(combo);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Puts the user on the screen through PESQUISAR, as the user would.
    void pesquisa(const QString& usuario)
    {
        // The dialog's script is registered before the click, because the click does not return
        // until the dialog has ended. Inside, the name is searched for and the result taken with
        // BtnSelecionar; the dialog's own result is passed back as if a user had closed it. The
        // check afterwards makes sure the form really took that user over.
        prompts.onDialog([usuario](QDialog& d) {
            d.findChild<QLineEdit*>("EdtNomUsu")->setText(usuario);
            d.findChild<QPushButton*>("BtnProcurar")->click();
            d.findChild<QPushButton*>("BtnSelecionar")->click();
            return d.result();
        });
        clica("BtnPesquisar");
        ASSERT_EQ(edit("EdtNom_Usu")->text(), usuario);
    }
    void novoUsuario(const QString& usuario, const QString& senha, const QString& confirmacao, const QString& grupo)
    {
        aba("TbsUsuarios");
        // BtnLimpar is disabled while a record is being typed, for instance after a refused save;
        // cancelling returns to a stored record, where a new one can be started. An empty group
        // leaves the combo untouched, which is how the case of the missing group is made. Whether
        // the save succeeded is not checked here: callers read prompts.
        if (!w<QPushButton>("BtnLimpar")->isEnabled())
            clica("BtnCancelar");
        clica("BtnLimpar");
        edit("EdtNom_Usu")->setText(usuario);
        edit("EdtDsc_Snh")->setText(senha);
        edit("EdtConfSenha")->setText(confirmacao);
        if (!grupo.isEmpty())
            escolhe("DkcGrpUsu", grupo);
        w<QCheckBox>("ChbAtivo")->setChecked(true);
        clica("BtnGravar");
    }
    QStringList itens(const char* lista) const
    {
        // Texts come in the order of the lines on the screen, so a comparison with a whole list
        // also checks that order.
        QStringList textos;
        QListWidget* l = w<QListWidget>(lista);
        for (int i = 0; i < l->count(); ++i)
            textos << l->item(i)->text();
        return textos;
    }
    void seleciona(const char* lista, const QStringList& textos)
    {
        QListWidget* l = w<QListWidget>(lista);
        // The former selection is dropped first, so exactly the given lines end up selected. Each
        // text must be found once and in full: "ACESSO AO SISTEMA" must not also pick "ACESSO AO
        // SISTEMA - USUÁRIOS".
        l->clearSelection();
        for (const QString& t : textos) {
            const QList<QListWidgetItem*> achados = l->findItems(t, Qt::MatchExactly);
            ASSERT_EQ(achados.size(), 1) << t.toStdString();
            achados.first()->setSelected(true);
        }
    }
    // Drags the selected lines of one list, from one of them, and drops them on the other.
    void arrasta(const char* de, const char* para)
    {
        // The drag is played with single events, since a real one would run an event loop of its
        // own. The mouse is pressed on a selected line of the source, then enter and drop events
        // go straight to the viewport of the target, and the button is released only after the
        // drop. The line is scrolled into view first, because a press outside the viewport would
        // not meet it.
        QListWidget* origem = w<QListWidget>(de);
        QListWidget* destino = w<QListWidget>(para);
        ASSERT_FALSE(origem->selectedItems().isEmpty());
        QListWidgetItem* pego = origem->selectedItems().first();
        origem->scrollToItem(pego);
        QTest::mousePress(origem->viewport(), Qt::LeftButton, Qt::NoModifier, origem->visualItemRect(pego).center());
        QMimeData dados;
        // Only the name of Qt's format for item lists is supplied, with no content. The target
        // accepts the drag by that, and the lines moved can only come from the selection in the
        // source list.
        dados.setData("application/x-qabstractitemmodeldatalist", QByteArray());
        const QPoint ponto(5, 5);
        QDragEnterEvent entra(ponto, Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(destino->viewport(), &entra);
        ASSERT_TRUE(entra.isAccepted());
        QDropEvent solta(ponto, Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(destino->viewport(), &solta);
        QTest::mouseRelease(origem->viewport(), Qt::LeftButton);
    }
    QStringList direitosDoGrupo(int grupo)
    {
        QStringList nomes;
        // Sorted by component name, so that expected lists do not depend on the order in which
        // rights were granted.
        db::Query q(*adminConnection, "SELECT F.Nom_Obj FROM TbAcessos A JOIN TbFuncoes F ON F.Cod_Fun = A.Cod_Fun "
                                      "WHERE A.Cod_Grp = :g ORDER BY F.Nom_Obj");
        q.bind("g", grupo).exec();
        while (q.next())
            nomes << q.value(0).asString();
        return nomes;
    }
    int codigoFuncao(const QString& nomeObj)
    {
        return conta("SELECT Cod_Fun FROM TbFuncoes WHERE Nom_Obj = '" + nomeObj + "'");
    }
    // Moves the groups tab on to the group of the name, as the navigator does.
    void mostraGrupo(const QString& grupo)
    {
        // Only ever moves forward, and gives up after ten steps, so a group that is not found ends
        // in the assertion and not in an endless loop. No step is made when the group is already
        // on show.
        for (int i = 0; i < 10 && edit("EdtDscGrp")->text() != grupo; ++i)
            w<TDbNavegador>("DbnNavega")->proximo()->click();
        ASSERT_EQ(edit("EdtDscGrp")->text(), grupo);
    }
    // A call of a server function by a user, in a transaction that is rolled back. Returns the failure's
    // SQLSTATE (empty when it ran) and, when it ran, checks its effect inside the transaction: the count
    // `efeito` must be 1.
    QString chama(db::Connection& c, const QString& chamada, const QVariantList& valores, const QString& efeito = {})
    {
        // The transaction is never committed, so every way out undoes the call, and one case
        // cannot influence the next. After a refusal PostgreSQL accepts no further statement in
        // the transaction, which is why the function returns before looking at the effect. The
        // effect is read on the same connection, as no other one can see it before a commit. On
        // success mensagem keeps its former text.
        db::Transaction t(c);
        try {
            c.execParams(chamada, valores);
        } catch (const db::DbError& e) {
            mensagem = e.message();
            return e.sqlState();
        }
        if (!efeito.isEmpty()) {
            db::Query q(c, efeito);
            q.exec();
            EXPECT_TRUE(q.first() && q.value(0).asInt() == 1) << chamada.toStdString() << ": " << efeito.toStdString();
        }
        return QString();
    }
    void concedeDireitos(int grupo, const QStringList& nomesObj)
    {
        // Written by the owner straight into the table, past the functions that check who grants.
        // A name that TbFuncoes does not hold selects no row, so nothing is granted and no error
        // is raised.
        for (const QString& obj : nomesObj) {
            db::Query q(*adminConnection, "INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) SELECT :g, Cod_Fun FROM TbFuncoes WHERE Nom_Obj = :o");
            q.bind("g", grupo).bind("o", obj).exec();
        }
    }

    // TearDown releases the login form and the supervisor's session by hand, before it drops the
    // logins; leaving them to the destructor would be too late for that.
    std::unique_ptr<TFrmLogin> login;
    std::unique_ptr<db::Connection> supervisor;
    // Becomes null by itself when the form is deleted, in a test or otherwise, so TearDown cannot
    // delete it a second time.
    QPointer<TFrmAcessos> tela;
    QStringList logins;
    // The message of the last refused call.
    QString mensagem;
};

TEST_F(AcessosAdminTest, AUserCreatedOnTheScreenLogsInWithItsScrambledPassword)
{
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    const QString usuario = nome("NOVO");
    novoUsuario(usuario, "ABC123", "ABC123", "ADMINISTRADORES");
    // The form reports its refusals through prompts, so an empty list means that the save went
    // through; otherwise the texts shown are printed. After it the password edit is blank again
    // and the new user is on show as a stored record, with save disabled and delete enabled.
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_FALSE(edit("EdtCod_Usu")->text().isEmpty());
    EXPECT_TRUE(edit("EdtDsc_Snh")->text().isEmpty());
    EXPECT_FALSE(w<QPushButton>("BtnGravar")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("BtnExcluir")->isEnabled());

    // The row keeps the login's own verifier of the scrambled password, never the password itself.
    db::Query linha(*adminConnection, "SELECT Cod_Usu, Cod_Grp, Flg_Sit, Dsc_Snh, ConfereHashSenha(:p, Dsc_Snh), "
                                      "Dsc_Snh = (SELECT rolpassword FROM pg_authid WHERE rolname = Nom_Usu) "
                                      "FROM TbUsuarios WHERE Nom_Usu = :n");
    // The query compares the stored value with the one PostgreSQL keeps in pg_authid, which
    // ordinary users may not read, hence the owner's connection. Column 4 tells whether the
    // scrambled password fits the stored verifier, column 5 whether row and login hold the same
    // verifier.
    linha.bind("n", usuario).bind("p", CodificaSenha("ABC123")).exec();
    ASSERT_TRUE(linha.first());
    EXPECT_EQ(linha.value(0).asInt(), edit("EdtCod_Usu")->text().toInt());
    EXPECT_EQ(linha.value(1).asInt(), 1);
    EXPECT_EQ(linha.value(2).asString(), "A");
    EXPECT_NE(linha.value(3).asString(), CodificaSenha("ABC123"));
    EXPECT_TRUE(linha.value(4).variant().toBool());
    EXPECT_TRUE(linha.value(5).variant().toBool());

    // The server accepts the scrambled form only, as psql with it would.
    EXPECT_TRUE(conecta(usuario, "ABC123"));
    db::Connection simples("SIMPLES_TESTE");
    EXPECT_TRUE(testsupport::recusa([&] { simples.open(database->as(usuario, "ABC123")); })
                    .contains("password authentication failed"));

    // The form goes first, because entra closes the connection it works on. The second login then
    // shows that session and stored row agree on the user's code and group.
    tela->close();
    entra(usuario, "ABC123");
    EXPECT_EQ(App::instance().session().Cod_Grp, 1);
    EXPECT_EQ(App::instance().session().Cod_Usu, linha.value(0).asInt());
}

// What the save refuses before anything is written.
TEST_F(AcessosAdminTest, SavesRefusedBeforeAnythingIsWritten)
{
    const QString existente = criaUsuario("JA", "ABC123");
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    struct Caso {
        QString usuario, senha, confirmacao, grupo, mensagem;
    };
    // One name serves all the cases that expect no user to be made. If one of them did create it,
    // the count of roles after the loop would show that.
    const QString novo = nome("OUTRO");
    const QList<Caso> casos = {
        {novo, "ABC123", "ABC124", "ADMINISTRADORES", "Confirmação da Senha não confere."},
        {novo, "ABCDE1", "ABCDE1", "ADMINISTRADORES", "A senha deve ter no mínimo 2 caracteres numéricos."},
        {novo, "AB12", "AB12", "ADMINISTRADORES", "Senha deve conter de 6 a 20 caracteres."},
        {existente, "ABC123", "ABC123", "ADMINISTRADORES", "Usuário já existe."},
        {novo, "", "", "ADMINISTRADORES", "Campo Obrigatório não preenchido:\n\rSenha"},
        {novo, "ABC123", "ABC123", "", "Campo Obrigatório não preenchido:\n\rGrupo"},
    };
    // Each case breaks one rule and keeps the others: "ABCDE1" has its six characters but a single
    // digit, "AB12" has two digits but only four characters. The list of prompts must hold that
    // one message, so a save stops at its first refusal. Afterwards the code is still blank and
    // save still enabled, and the user can correct the entry.
    for (const Caso& c : casos) {
        prompts.clear();
        novoUsuario(c.usuario, c.senha, c.confirmacao, c.grupo);
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem}) << c.mensagem.toStdString();
        EXPECT_TRUE(edit("EdtCod_Usu")->text().isEmpty()) << c.mensagem.toStdString();
        EXPECT_TRUE(w<QPushButton>("BtnGravar")->isEnabled());
    }
    // The two rows are the supervisor and the user made at the start of the test.
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios"), 2);
    EXPECT_EQ(conta("SELECT count(*) FROM pg_roles WHERE rolname = '" + novo + "'"), 0);
    // A code drawn for a refused save was given back.
    prompts.clear();
    novoUsuario(novo, "ABC123", "ABC123", "ADMINISTRADORES");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    // Two users are stored, so 3 is the next code. A number kept by any of the six refusals would
    // show here as a higher one.
    EXPECT_EQ(edit("EdtCod_Usu")->text(), "3");
}

TEST_F(AcessosAdminTest, APasswordChangeTakesEffectAndAnEmptyOneKeepsIt)
{
    const QString usuario = criaUsuario("TROCA", "ANT123");
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    aba("TbsUsuarios");
    pesquisa(usuario);
    EXPECT_TRUE(edit("EdtDsc_Snh")->text().isEmpty());
    EXPECT_TRUE(edit("EdtConfSenha")->text().isEmpty());
    // A user without an account shows none.
    EXPECT_EQ(w<QComboBox>("DkcPlaConta")->currentText(), "");
    // Filling both password edits of a user already stored asks for a new password. The old one
    // must stop working at once, the new one must open a connection, and the row must hold the
    // matching verifier, so login and row changed together.
    edit("EdtDsc_Snh")->setText("NOV456");
    edit("EdtConfSenha")->setText("NOV456");
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_FALSE(conecta(usuario, "ANT123"));
    EXPECT_TRUE(conecta(usuario, "NOV456"));
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "' AND ConfereHashSenha('"
                    + CodificaSenha("NOV456") + "', Dsc_Snh)"),
              1);

    // Only the account and the situation change: the password stays, and an inactive user cannot connect
    // until made active again.
    w<QCheckBox>("ChbAtivo")->setChecked(false);
    // The password edits are empty in this save, which stands for keeping the password. The
    // refused connection that follows comes from the inactive state alone: after the box is
    // checked again, in another save without a password, NOV456 connects.
    escolhe("DkcPlaConta", "1.1.05 - QUEBRA DE CAIXA");
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Nom_Usu = '" + usuario
                    + "' AND Flg_Sit = 'I' AND Num_Cnt = '1.1.05'"),
              1);
    EXPECT_FALSE(conecta(usuario, "NOV456"));
    w<QCheckBox>("ChbAtivo")->setChecked(true);
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(conecta(usuario, "NOV456"));

    // The name is the login's: it cannot change.
    edit("EdtNom_Usu")->setText(usuario + "X");
    clica("BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"O nome de um usuário já cadastrado não pode ser alterado."});
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "'"), 1);
}

TEST_F(AcessosAdminTest, ADeletedUserCanNoLongerConnect)
{
    const QString usuario = criaUsuario("SAI", "SAI123");
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    aba("TbsUsuarios");
    pesquisa(usuario);
    const int codigo = edit("EdtCod_Usu")->text().toInt();

    // A user with cash books stays. His bulletin is opened by the cash functions; no function deletes one.
    sql("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '" + usuario + "'");
    {
        db::Connection caixa("caixa_sai");
        caixa.open(database->as(usuario, CodificaSenha("SAI123")));
        abreCCF(caixa, 1);
        abreBCX(caixa, 1, 1);
    }
    clica("BtnExcluir");
    // The bulletin is checked before the user is asked: the only prompt is the refusal, with no
    // confirmation question in front of it.
    EXPECT_EQ(prompts.texts(), QStringList{"Atenção: Este usuário possui BCX. Não é possível excluí-lo do sistema."});
    sql("DELETE FROM TbBCX");

    prompts.clear();
    // With No the question is followed by a notice of the cancellation, and the login goes on
    // working. The next round, with Yes, has to remove both the row in TbUsuarios and the server's
    // role, since either one left behind would leave half a user.
    prompts.answer(ui::Answer::No);
    clica("BtnExcluir");
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Exclusão Cancelada!"}));
    EXPECT_TRUE(conecta(usuario, "SAI123"));

    prompts.clear();
    prompts.answer(ui::Answer::Yes);
    clica("BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "'"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM pg_roles WHERE rolname = '" + usuario + "'"), 0);
    EXPECT_FALSE(conecta(usuario, "SAI123"));
    EXPECT_EQ(edit("EdtNom_Usu")->text(), "SUPERVISOR");  // the first user is shown
}

// The role functions check on the server who calls them, whatever a program lets its user do.
TEST_F(AcessosAdminTest, OnlyGroupsHoldingTheUsersTabManageLogins)
{
    // The three groups separate the possible reasons. Group 5 holds the other tabs of the register
    // but not the users' one; group 6 holds just that one. Group 7 has no users, so a refused
    // deletion of it cannot be put down to its members.
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'GERENTES', 'N'), "
        "(7, 'VAZIO', 'N')");
    concedeDireitos(5, {"MitAceSis", "TbsGrupos", "TbsAcessos"});
    concedeDireitos(6, {"TbsUsuarios"});
    const QString secretaria = criaUsuario("SEC", "SEC123", 5);
    const QString gerente = criaUsuario("GER", "GER123", 6);
    const QString inativo = criaUsuario("INA", "INA123", 6);
    // This user belongs to the group that may manage logins, so his refusal can only come from the
    // flag in his row. The owner's update changes the row alone and leaves the login as it was.
    sql("UPDATE TbUsuarios SET Flg_Sit = 'I' WHERE Nom_Usu = '" + inativo + "'");
    const QString alvo = criaUsuario("ALVO", "ALVO12", 5);
    const QString intruso = nome("INTRUSO");

    struct Caso {
        QString usuario, senha;
        bool permitido;
    };
    // The row says inactive while the login still connects (as an earlier build left it): the server refuses
    // the calls all the same.
    const QString senhaNova = verificador("XYZ123");
    for (const Caso& c : QList<Caso>{{secretaria, "SEC123", false}, {inativo, "INA123", false}, {gerente, "GER123", true}}) {
        db::Connection conexao("CHAMADOR_TESTE");
        conexao.open(database->as(c.usuario, CodificaSenha(c.senha)));
        // A creation, a password change and a deletion, the three ways to touch a login. The code
        // of the password change is looked up inside the call by the same name.
        const QStringList chamadas = {
            QStringLiteral("SELECT SpInsUsuarioBD('%1', '%2', 90, CAST(5 AS smallint), NULL, NULL, 'A')").arg(intruso, senhaNova),
            QStringLiteral("SELECT SpUpdSenhaBD('%1', '%2', NULL, (SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'), "
                           "CAST(5 AS smallint), NULL, NULL, 'A')").arg(alvo, senhaNova),
            QStringLiteral("SELECT SpDelUsuarioBD('%1')").arg(alvo),
        };
        for (const QString& chamada : chamadas) {
            // Every call has a transaction of its own, which is never committed. So the permitted
            // caller's deletion of the target is undone as well, and the checks after the loops
            // find the target able to connect and the new name without a role. 42501 is
            // PostgreSQL's state for insufficient privilege.
            db::Transaction t(conexao);
            try {
                conexao.execute(chamada);
                EXPECT_TRUE(c.permitido) << c.usuario.toStdString() << ": " << chamada.toStdString();
            } catch (const db::DbError& e) {
                EXPECT_FALSE(c.permitido) << e.message().toStdString();
                EXPECT_EQ(e.sqlState(), "42501") << e.message().toStdString();
            }
        }
        // Nor can they write users, groups, functions or rights themselves: not even grant their own group
        // the users tab, or rename a function they hold into it.
        for (const QString& direto :
             {QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Nom_Usu) VALUES (91, 'X')"),
              QStringLiteral("UPDATE TbUsuarios SET Dsc_Snh = 'X'"), QStringLiteral("UPDATE TbUsuarios SET Nom_Usu = 'X'"),
              QStringLiteral("UPDATE TbUsuarios SET Cod_Grp = 1"), QStringLiteral("UPDATE TbUsuarios SET Flg_Sit = 'A'"),
              QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05'"), QStringLiteral("DELETE FROM TbUsuarios"),
              QStringLiteral("INSERT INTO TbAcessos (Cod_Grp, Cod_Fun) SELECT 5, Cod_Fun FROM TbFuncoes WHERE Nom_Obj = 'TbsUsuarios'"),
              QStringLiteral("DELETE FROM TbAcessos WHERE Cod_Grp = 1"),
              QStringLiteral("UPDATE TbFuncoes SET Nom_Obj = 'TbsUsuarios' WHERE Nom_Obj = 'MitAceSis'"),
              QStringLiteral("INSERT INTO TbFuncoes (Cod_Fun, Dsc_Fun, Nom_Obj) VALUES (999, 'X', 'TbsUsuarios')"),
              QStringLiteral("UPDATE TbGrpUsu SET Flg_GrpAdm = 'S'"),
              QStringLiteral("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (9, 'X', 'S')"),
              QStringLiteral("DELETE FROM TbGrpUsu WHERE Cod_Grp = 7")}) {
            // These statements must fail for all three callers, also for the one whose function
            // calls have just succeeded: the right to use a function gives no right on its tables.
            // Reaching ADD_FAILURE means that a statement ran; the transaction would still undo
            // it.
            db::Transaction t(conexao);
            try {
                conexao.execute(direto);
                ADD_FAILURE() << c.usuario.toStdString() << " ran " << direto.toStdString();
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.sqlState(), "42501") << direto.toStdString() << ": " << e.message().toStdString();
            }
        }
    }
    EXPECT_EQ(conta("SELECT count(*) FROM pg_roles WHERE rolname = '" + intruso + "'"), 0);
    EXPECT_TRUE(conecta(alvo, "ALVO12"));

    // Even an administrator of users touches only the programs' logins.
    db::Connection gerencia("GERENTE_TESTE");
    gerencia.open(database->as(gerente, CodificaSenha("GER123")));
    db::Transaction t(gerencia);
    // The lower-case name breaks the rule for names and is answered with 42602, PostgreSQL's state
    // for an invalid name. The text "XYZ" is no verifier either, so the answer also shows that the
    // name is checked first. recusa gives state and message in one string.
    EXPECT_EQ(testsupport::recusa([&] {
                  gerencia.execute("SELECT SpInsUsuarioBD('sa', 'XYZ', 92, CAST(5 AS smallint), NULL, NULL, 'A')");
              }),
              "42602 O nome do usuário deve ter de 1 a 20 letras maiúsculas, algarismos, espaços ou \"_\".");
}

// Groups and rights are written only by the server's functions, each of which asks for the tab it serves.
TEST_F(AcessosAdminTest, GroupAndRightsFunctionsRequireTheirTab)
{
    // Groups 5 to 7 get the tabs of the register spread between them, and group 8 is the target
    // whose name and rights the calls try to change. It starts with one right, so that there is
    // something to take away.
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'GRUPOS', 'N'), (6, 'ACESSOS', 'N'), "
        "(7, 'USUARIOS', 'N'), (8, 'ALVO', 'N')");
    concedeDireitos(5, {"TbsGrupos"});
    concedeDireitos(6, {"TbsAcessos"});
    concedeDireitos(7, {"TbsUsuarios", "MitAceSis"});
    concedeDireitos(8, {"MitUF"});
    const QString uf = QString::number(codigoFuncao("MitUF"));
    const QString salas = QString::number(codigoFuncao("MitSalAul"));
    struct Chamada {
        QString sql;
        QVariantList valores;
        QString aba, efeito;
    };
    // Each call names the tab that allows it and a query that yields 1 when it worked. For a
    // removed right this is 1 - count(*), so 1 - 0 = 1; for the deleted group it is a CASE that
    // gives 1 only when the group and its rights are both gone.
    const QList<Chamada> chamadas = {
        {"SELECT SpGrvGrupoBD($1, $2, $3)", {9, "NOVO", "N"}, "TbsGrupos",
         "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 9 AND Dsc_Grp = 'NOVO' AND Flg_GrpAdm = 'N'"},
        {"SELECT SpGrvGrupoBD($1, $2, $3)", {8, "RENOMEADO", "N"}, "TbsGrupos",
         "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 8 AND Dsc_Grp = 'RENOMEADO'"},
        {"SELECT SpDelGrupoBD($1)", {8}, "TbsGrupos",
         "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM TbGrpUsu WHERE Cod_Grp = 8) "
         "AND NOT EXISTS (SELECT 1 FROM TbAcessos WHERE Cod_Grp = 8) THEN 1 END"},
        {"SELECT SpInsAcessoBD($1, $2)", {8, salas}, "TbsAcessos",
         "SELECT count(*) FROM TbAcessos WHERE Cod_Grp = 8 AND Cod_Fun = " + salas},
        {"SELECT SpDelAcessoBD($1, $2)", {8, uf}, "TbsAcessos",
         "SELECT 1 - count(*) FROM TbAcessos WHERE Cod_Grp = 8 AND Cod_Fun = " + uf},
    };
    struct Chamador {
        QString usuario, aba;
    };
    const QList<Chamador> chamadores = {{criaUsuario("GRP", "GRP123", 5), "TbsGrupos"},
                                        {criaUsuario("ACE", "ACE123", 6), "TbsAcessos"},
                                        {criaUsuario("USU", "USU123", 7), "TbsUsuarios"}};
    for (const Chamador& quem : chamadores) {
        db::Connection conexao("CHAMADOR_TESTE");
        // The password is rebuilt from the first three letters of the name: "GRP_1234" gives
        // "GRP123". A caller added to the list needs a base of three letters and a password of
        // this pattern.
        conexao.open(database->as(quem.usuario, CodificaSenha(quem.usuario.left(3) + "123")));
        for (const Chamada& ch : chamadas) {
            const QString estado = chama(conexao, ch.sql, ch.valores, ch.efeito);
            // A call must run when its tab is the caller's and be refused otherwise. No call in
            // the list belongs to the users' tab, so the third caller is refused all of them,
            // although the right to the menu item is his too.
            EXPECT_EQ(estado, ch.aba == quem.aba ? QString() : QStringLiteral("42501"))
                << quem.aba.toStdString() << ": " << ch.sql.toStdString() << " " << mensagem.toStdString();
        }
        // A group never takes rights away from itself, on the server either.
        if (quem.aba == "TbsAcessos") {
            EXPECT_EQ(chama(conexao, "SELECT SpDelAcessoBD($1, $2)", {6, codigoFuncao("TbsAcessos")}), "42501");
            EXPECT_EQ(mensagem, "Um grupo não pode remover os próprios acessos.");
        }
    }
    // Since chama rolls everything back, group 8 must still have its first name and its single
    // right after all the callers.
    EXPECT_EQ(direitosDoGrupo(8), QStringList{"MitUF"});
    EXPECT_EQ(direitosDoGrupo(6), QStringList{"TbsAcessos"});
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 8 AND Dsc_Grp = 'ALVO'"), 1);
}

// Administering users or groups does not make an administrator: only a user of an administrators' group puts
// users into such a group, changes or deletes their users (their passwords above all) and sets the mark.
TEST_F(AcessosAdminTest, OnlyAnAdministratorGroupMakesOrTouchesAdministrators)
{
    // Group 5 holds both tabs but not the mark, group 6 has the mark but no rights. Having a tab
    // and being an administrators' group are thus tested apart from each other.
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'DIRETORES', 'S')");
    concedeDireitos(5, {"TbsUsuarios", "TbsGrupos"});
    const QString secretaria = criaUsuario("SEC", "SEC123", 5);
    const QString diretor = criaUsuario("DIR", "DIR123", 6);
    const QString alvo = criaUsuario("ALVO", "ALVO12", 5);
    const QString novo = nome("NOVO");
    const int codDiretor = conta("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + diretor + "'");
    const int codAlvo = conta("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + alvo + "'");
    // $2 is the verifier and $4 the group the user is to have afterwards. A null verifier keeps
    // the password, so the case that passes QVariant() tests the move into group 6 alone.
    const QString atualiza = "SELECT SpUpdSenhaBD($1, $2, NULL, $3, $4, NULL, NULL, 'A')";
    const QString grava = "SELECT SpGrvGrupoBD($1, $2, $3)";
    struct Caso {
        QString sql;
        QVariantList valores;
        bool soAdministrador;
        QString efeito;
    };
    // The restricted cases create a user in a marked group, move one in or out, change the
    // password of one, delete one, and set or remove the mark. Moving out counts as well:
    // otherwise an administrator could first be placed in an ordinary group and then be changed
    // there by anyone with the tab.
    const QList<Caso> casos = {
        {"SELECT SpInsUsuarioBD($1, $2, 90, $3, NULL, NULL, 'A')", {novo, verificador("NOV123"), 6}, true,
         "SELECT count(*) FROM TbUsuarios WHERE Cod_Usu = 90 AND Cod_Grp = 6"},
        {atualiza, {alvo, QVariant(), codAlvo, 6}, true,
         QStringLiteral("SELECT count(*) FROM TbUsuarios WHERE Cod_Usu = %1 AND Cod_Grp = 6").arg(codAlvo)},
        {atualiza, {diretor, verificador("TOMADA1"), codDiretor, 5}, true,
         QStringLiteral("SELECT count(*) FROM TbUsuarios WHERE Cod_Usu = %1 AND Cod_Grp = 5").arg(codDiretor)},
        {atualiza, {diretor, verificador("TOMADA1"), codDiretor, 6}, true, {}},
        {"SELECT SpDelUsuarioBD($1)", {diretor}, true, "SELECT 1 - count(*) FROM TbUsuarios WHERE Nom_Usu = '" + diretor + "'"},
        {grava, {5, "SECRETARIAS", "S"}, true, "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 5 AND Flg_GrpAdm = 'S'"},
        {grava, {6, "DIRETORES", "N"}, true, "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 6 AND Flg_GrpAdm = 'N'"},
        {grava, {9, "NOVOS", "S"}, true, "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 9 AND Flg_GrpAdm = 'S'"},
        // What stays within ordinary groups is anyone's who holds the tab; so is renaming a group.
        {atualiza, {alvo, verificador("NOVA12"), codAlvo, 5}, false, {}},
        {grava, {6, "DIRECAO", "S"}, false, "SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 6 AND Dsc_Grp = 'DIRECAO'"},
    };
    db::Connection comum("SECRETARIA_TESTE");
    comum.open(database->as(secretaria, CodificaSenha("SEC123")));
    for (const Caso& c : casos) {
        const QString estado = chama(comum, c.sql, c.valores, c.efeito);
        EXPECT_EQ(estado, c.soAdministrador ? QStringLiteral("42501") : QString()) << c.sql.toStdString() << " " << mensagem.toStdString();
        if (c.soAdministrador) {
            EXPECT_TRUE(mensagem.startsWith("Somente um grupo administrador pode")) << mensagem.toStdString();
        }
        // chama writes the message only when it is refused, so it is cleared here; the
        // supervisor's result would otherwise be printed with the previous caller's text.
        mensagem.clear();
        // The same call with the same values must succeed for the supervisor. This shows that the
        // refusal before it came from the caller's group and not from a mistake in the call.
        EXPECT_TRUE(chama(comoSupervisor(), c.sql, c.valores, c.efeito).isEmpty()) << c.sql.toStdString() << " " << mensagem.toStdString();
    }
    EXPECT_TRUE(conecta(diretor, "DIR123"));
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Cod_Grp = 6"), 1);
    // The two marked groups are the administrators' group 1 and group 6, as at the start.
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Flg_GrpAdm = 'S'"), 2);
}

// On the screen a group without the administrator mark gets the server's refusal: it cannot mark a group,
// nor give an administrator a new password. An administrator marks groups there.
TEST_F(AcessosAdminTest, TheScreenShowsTheServersRefusalToANonAdministrator)
{
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'BIBLIOTECA', 'N')");
    concedeDireitos(5, {"TbsGrupos", "TbsUsuarios"});
    const QString usuario = criaUsuario("SEC", "SEC123", 5);
    // Logins are shared by the whole server: the test's own administrator, not the supervisor, is the target.
    const QString administrador = criaUsuario("ADM", "ADM123", 1);
    entra(usuario, "SEC123");
    abreTela();
    const QString recusa = "Somente um grupo administrador pode alterar a indicação de grupo administrador.";
    // The form opens without the menu, so the group does not need the right to the menu item, only
    // those of the two tabs. The box can be checked by anyone who sees the page; the refusal
    // arrives with the save, and save stays enabled.
    mostraGrupo("BIBLIOTECA");
    w<QCheckBox>("ChbGrpAdm")->setChecked(true);
    clica("BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{recusa});
    EXPECT_TRUE(w<QPushButton>("BtnGravar")->isEnabled());
    // A new group with the mark is refused too, and its code given back.
    prompts.clear();
    clica("BtnCancelar");
    EXPECT_FALSE(w<QCheckBox>("ChbGrpAdm")->isChecked());
    clica("BtnLimpar");
    edit("EdtDscGrp")->setText("NOVOS");
    w<QCheckBox>("ChbGrpAdm")->setChecked(true);
    clica("BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{recusa});
    EXPECT_TRUE(edit("EdtCodGrp")->text().isEmpty());
    // Only group 1 carries the mark, so neither the change of BIBLIOTECA nor the new group left
    // anything behind.
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Flg_GrpAdm = 'S'"), 1);
    prompts.clear();
    // The entry left by the refusal is saved again without the mark. The stored codes are 1, 5 and
    // 6, so the new group gets 7; a number kept by the refused save would have made it 8.
    w<QCheckBox>("ChbGrpAdm")->setChecked(false);
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(edit("EdtCodGrp")->text(), "7");  // after the highest code stored
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 7 AND Dsc_Grp = 'NOVOS' AND Flg_GrpAdm = 'N'"), 1);

    aba("TbsUsuarios");
    pesquisa(administrador);
    edit("EdtDsc_Snh")->setText("TOM123");
    edit("EdtConfSenha")->setText("TOM123");
    clica("BtnGravar");
    EXPECT_EQ(prompts.texts(), QStringList{"Somente um grupo administrador pode alterar usuários de um grupo administrador."});
    // Both passwords are tried: the old one must still connect and the new one must not, so the
    // refused save changed nothing on the login.
    EXPECT_TRUE(conecta(administrador, "ADM123"));
    EXPECT_FALSE(conecta(administrador, "TOM123"));

    // The form still works on the first user's connection, so it goes before entra closes that one
    // and logs the administrator in. He repeats on BIBLIOTECA the step refused above, and this
    // time it is stored.
    delete tela.data();
    prompts.clear();
    entra(administrador, "ADM123");
    abreTela();
    mostraGrupo("BIBLIOTECA");
    edit("EdtDscGrp")->setText("DIRETORES");
    w<QCheckBox>("ChbGrpAdm")->setChecked(true);
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 6 AND Dsc_Grp = 'DIRETORES' AND Flg_GrpAdm = 'S'"), 1);
    EXPECT_EQ(edit("EdtDscGrp")->text(), "DIRETORES");
    EXPECT_TRUE(w<QCheckBox>("ChbGrpAdm")->isChecked());
    EXPECT_FALSE(w<QPushButton>("BtnGravar")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("BtnExcluir")->isEnabled());
}

TEST_F(AcessosAdminTest, TheLoggedUserAndTheSupervisorCannotBeDeleted)
{
    const QString admin = criaUsuario("ADM", "ADM123");
    const QString outro = criaUsuario("OUTRO", "OUT123");
    entra(admin, "ADM123");
    abreTela();
    aba("TbsUsuarios");
    // The third user is the counterpart: he is in the same group as the one logged in, and for him
    // the button is enabled. So it is disabled for who the user is and not for his group.
    for (const QString& usuario : {QStringLiteral("SUPERVISOR"), admin, outro}) {
        pesquisa(usuario);
        EXPECT_EQ(w<QPushButton>("BtnExcluir")->isEnabled(), usuario == outro) << usuario.toStdString();
    }
    // Nor does the server drop them when asked directly; the work is rolled back whatever happens.
    for (const QString& usuario : {QStringLiteral("SUPERVISOR"), admin}) {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        try {
            c.execute("SELECT SpDelUsuarioBD('" + usuario + "')");
            ADD_FAILURE() << usuario.toStdString() << " was deleted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), "Este usuário não pode ser excluído.");
        }
    }
}

TEST_F(AcessosAdminTest, GroupOneAndGroupsWithUsersStay)
{
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'BIBLIOTECA', 'N'), (6, 'CAIXAS', 'N')");
    concedeDireitos(5, {"MitUF"});
    // This user is there only to give group 6 a member, which is what must keep that group from
    // being deleted later on.
    criaUsuario("CX", "CAI123", 6);
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    EXPECT_EQ(w<QTabWidget>("PgcAcessos")->currentWidget()->objectName(), "TbsGrupos");
    mostraGrupo("ADMINISTRADORES");
    EXPECT_FALSE(w<QPushButton>("BtnExcluir")->isEnabled());

    mostraGrupo("BIBLIOTECA");
    EXPECT_TRUE(w<QPushButton>("BtnExcluir")->isEnabled());
    // No answer was scripted for the question, and the count of 0 that follows shows that it then
    // passes as confirmed. After the deletion the form moves to a group that still exists.
    clica("BtnExcluir");
    EXPECT_EQ(prompts.texts(), QStringList{"Confirma a Exclusão ?"});
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 5"), 0);
    EXPECT_TRUE(direitosDoGrupo(5).isEmpty());  // its rights go with it
    EXPECT_EQ(edit("EdtDscGrp")->text(), "ADMINISTRADORES");

    prompts.clear();
    mostraGrupo("CAIXAS");
    clica("BtnExcluir");
    // For a group with users the question comes first and the refusal after it, unlike the
    // deletion of a user with cash books, where no question is asked.
    EXPECT_EQ(prompts.texts(), (QStringList{"Confirma a Exclusão ?", "Este grupo possui usuários e não pode ser excluído."}));
    EXPECT_EQ(conta("SELECT count(*) FROM TbGrpUsu WHERE Cod_Grp = 6"), 1);

    // Nor does the server delete group 1 when asked directly.
    EXPECT_EQ(chama(App::instance().DtbRADEZE(), "SELECT SpDelGrupoBD($1)", {1}), "P0001");
    EXPECT_EQ(mensagem, "O grupo dos administradores não pode ser excluído.");
}

// A group made on the screen, a user in it and the rights granted on the screen: at the next login the menu
// offers exactly those.
TEST_F(AcessosAdminTest, RightsGrantedOnTheScreenEnableThoseMenuItemsAtTheNextLogin)
{
    // Both items get a screen, though only MitUF will be granted in the end. MitCadEsc can then be
    // disabled only for want of the right, not because nothing is registered for it.
    for (const char* item : {"MitUF", "MitCadEsc"})
        ScreenRegistry::instance().add(item, OpenMode::Create, [](QWidget* p) { return new TelaTeste(p); });
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    clica("BtnLimpar");
    edit("EdtDscGrp")->setText("SECRETARIAS");
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    const int grupo = edit("EdtCodGrp")->text().toInt();
    EXPECT_EQ(grupo, 2);
    const QString usuario = nome("SEC");
    // The form is not reopened in between, so the group just saved must already be offered in the
    // combo of the users' page.
    novoUsuario(usuario, "SEC123", "SEC123", "SECRETARIAS");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();

    aba("TbsAcessos");
    // The page has no save button: rights are written as they are moved between the lists, and for
    // this reason the bar is hidden.
    EXPECT_FALSE(w<QWidget>("PanBarra")->isVisible());
    escolhe("DkcGrpUsu1", "SECRETARIAS");
    EXPECT_TRUE(itens("LbxAcessos").isEmpty());
    EXPECT_FALSE(w<QPushButton>("BtnInsAcessos")->isEnabled());
    // Both ways of granting are used: three rights by the button, two by dragging. One of these is
    // then dragged back, so the list ends with four. The second check reads the same four from the
    // table, sorted by component name, without any save in between.
    seleciona("LbxFuncao", {"MENU GERAL", "INICIAR FILIAL", "ACESSO AO SISTEMA"});
    EXPECT_TRUE(w<QPushButton>("BtnInsAcessos")->isEnabled());
    clica("BtnInsAcessos");
    seleciona("LbxFuncao", {"UNIDADES DA FEDERAÇÃO", "ESCOLAS"});
    arrasta("LbxFuncao", "LbxAcessos");
    seleciona("LbxAcessos", {"ESCOLAS"});
    arrasta("LbxAcessos", "LbxFuncao");
    EXPECT_EQ(itens("LbxAcessos"), (QStringList{"MENU GERAL", "INICIAR FILIAL", "ACESSO AO SISTEMA", "UNIDADES DA FEDERAÇÃO"}));
    EXPECT_TRUE(itens("LbxFuncao").contains("ESCOLAS"));
    EXPECT_EQ(direitosDoGrupo(grupo), (QStringList{"MitAceSis", "MitIniFil", "MitMnuGer", "MitUF"}));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();

    delete tela.data();
    entra(usuario, "SEC123");
    TFrmMain main;
    // App keeps a plain pointer to this local window, and TearDown sets it back to null. The
    // rights were granted while another user was logged in; the main window is built after the new
    // login and shows what that user may open.
    App::instance().FrmMain = &main;
    main.show();
    for (const char* item : {"MitMnuGer", "MitIniFil", "MitAceSis", "MitUF"})
        EXPECT_TRUE(main.findChild<QAction*>(item)->isEnabled()) << item;
    for (const char* item : {"MitCadEsc", "MitIniPer", "MitSai"})
        EXPECT_FALSE(main.findChild<QAction*>(item)->isEnabled()) << item;

    // The group holds the menu item but none of the register's tabs: the window says so and goes.
    main.ExecutaItem("MitAceSis");
    EXPECT_EQ(prompts.texts(), QStringList{"Este usuário não tem acesso a nenhuma função do cadastro de acesso ao sistema."});
    // The window closes itself through posted events, and no event loop runs here to handle them.
    // The first call delivers what was posted; deferred deletions are delivered outside a loop
    // only when asked for by type, hence the second. Without both, the subwindow would still be
    // listed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());
}

// A group that is not an administrators' group places users only in groups like its own, and cannot take
// rights away from itself.
TEST_F(AcessosAdminTest, ANonAdministratorGroupSeesItsKindOfGroupsAndKeepsItsRights)
{
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'DIRETORES', 'S'), "
        "(7, 'PROFESSORES', 'N')");
    concedeDireitos(5, {"TbsUsuarios", "TbsAcessos"});
    const QString usuario = criaUsuario("SEC", "SEC123", 5);
    entra(usuario, "SEC123");
    abreTela();
    // Page 0 is that of the groups, for which this group has no right, so the form opens on the
    // first page it may see.
    EXPECT_FALSE(w<QTabWidget>("PgcAcessos")->isTabVisible(0));
    EXPECT_EQ(w<QTabWidget>("PgcAcessos")->currentWidget()->objectName(), "TbsUsuarios");
    QStringList grupos;
    for (int i = 0; i < w<QComboBox>("DkcGrpUsu")->count(); ++i)
        grupos << w<QComboBox>("DkcGrpUsu")->itemText(i);
    // ADMINISTRADORES and DIRETORES carry the mark and are left out, while the user's own group is
    // offered. The server would refuse the others in any case; the combo does not even show them.
    EXPECT_EQ(grupos, (QStringList{"PROFESSORES", "SECRETARIAS"}));

    aba("TbsAcessos");
    escolhe("DkcGrpUsu1", "SECRETARIAS");
    seleciona("LbxAcessos", {"ACESSO AO SISTEMA - USUÁRIOS"});
    // The button and the drag are both tried on the user's own group, with one selection for both.
    // Nothing is moved and no message appears, and the table still holds both rights.
    clica("BtnDelAcessos");
    arrasta("LbxAcessos", "LbxFuncao");
    EXPECT_EQ(direitosDoGrupo(5), (QStringList{"TbsAcessos", "TbsUsuarios"}));
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(AcessosAdminTest, TheUserSearchFiltersByGroupNameAndKind)
{
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'SECOES', 'N'), "
        "(7, 'PROFESSORES', 'N')");
    // The first letters A to D fix the order of the names, so the results can be compared as whole
    // lists. The third user is made a teacher only by the Cod_Pro set below, and the fourth
    // belongs to a group that "SEC" does not match.
    const QString sec = criaUsuario("A_SEC", "SEC123", 5);
    const QString secao = criaUsuario("B_SECAO", "SEC123", 6);
    const QString prof = criaUsuario("C_PROF", "PRO123", 5);
    criaUsuario("D_OUTRO", "OUT123", 7);
    sql("UPDATE TbUsuarios SET Cod_Pro = 10 WHERE Nom_Usu = '" + prof + "'");
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    TFrmConUsu dialogo;
    // Sets all four filters on every call, so nothing remains from the previous search, and
    // returns the first column of the grid, which holds the user names.
    auto procura = [&](const QString& grupo, const QString& nomeUsu, bool professor, bool outros) {
        dialogo.findChild<QLineEdit*>("EdtGrupo")->setText(grupo);
        dialogo.findChild<QLineEdit*>("EdtNomUsu")->setText(nomeUsu);
        dialogo.findChild<QCheckBox*>("ChbProfessor")->setChecked(professor);
        dialogo.findChild<QCheckBox*>("ChbOutros")->setChecked(outros);
        dialogo.Procura();
        QStringList nomes;
        auto* grade = dialogo.findChild<QAbstractItemView*>("DbgConUsu");
        for (int r = 0; r < grade->model()->rowCount(); ++r)
            nomes << grade->model()->index(r, 0).data().toString();
        return nomes;
    };
    // "SEC" fits SECRETARIAS and SECOES. With both kinds all three users come, without teachers
    // the last one drops out, and with teachers alone only he remains.
    EXPECT_EQ(procura("SEC", "", true, true), (QStringList{sec, secao, prof}));
    EXPECT_EQ(procura("SEC", "", false, true), (QStringList{sec, secao}));
    EXPECT_EQ(procura("SEC", "", true, false), QStringList{prof});
    // "_" in a typed name is the character itself.
    EXPECT_EQ(procura("", "A_S", true, true), QStringList{sec});
    // As a wildcard "A%" would find the first user; taken literally it finds nobody. With an empty
    // grid there is nothing to select, so the button is disabled.
    EXPECT_EQ(procura("", "A%", true, true), QStringList{});
    EXPECT_FALSE(dialogo.findChild<QPushButton*>("BtnSelecionar")->isEnabled());
    EXPECT_TRUE(prompts.shown().isEmpty());
    // With both kinds switched off no user could match, and the dialog says so instead of showing
    // an empty result.
    procura("", "", false, false);
    EXPECT_EQ(prompts.texts(), QStringList{"Selecione pelo menos um tipo de usuário (Professor/Outros)."});

    procura("SECO", "", true, true);
    dialogo.findChild<QPushButton*>("BtnSelecionar")->click();
    EXPECT_TRUE(dialogo.Selecionou);
    // The size is asserted before element 1 is read, as at() must not be called beyond the end.
    // That element is the name of the user on the selected line.
    ASSERT_GE(dialogo.ObjTelaUsu.Valores.size(), 2);
    EXPECT_EQ(dialogo.ObjTelaUsu.Valores.at(1).toString(), secao);
}

TEST_F(AcessosAdminTest, TheReportHasAPagePerGroupWithItsUsersThenItsFunctions)
{
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'SECRETARIAS', 'N'), (6, 'VAZIO', 'N')");
    concedeDireitos(5, {"MitUF", "MitSalAul"});
    const QString sec = criaUsuario("SEC", "SEC123", 5);
    // One user has an account and no teacher code, the other a teacher code and no account. Their
    // lines thus differ in every column, and an interchange of columns or users would be noticed.
    sql("UPDATE TbUsuarios SET Num_Cnt = '1.1.05', Cod_Usu = 99 WHERE Nom_Usu = '" + sec + "'");
    const QString inativo = criaUsuario("INATIV", "SEC123", 5);
    sql("UPDATE TbUsuarios SET Flg_Sit = 'S', Cod_Pro = 3 WHERE Nom_Usu = '" + inativo + "'");
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    // The page model is built without showing or printing anything, and the expectations read
    // texts from it directly.
    const report::PageModel modelo = TFrmImAcesso::Gera();
    const report::Page* pagina = nullptr;
    for (const report::Page& p : modelo.pages)
        if (p.find("GRUPO : SECRETARIAS"))
            pagina = &p;
    ASSERT_NE(pagina, nullptr);
    // The users come first, by name, with four texts each: name, teacher or not, account,
    // situation. So the inactive one prints "Sim", an empty account and "Suspenso" for his 'S'.
    // The two functions follow, each as a number and its description, in the order of the
    // descriptions.
    EXPECT_EQ(pagina->texts(report::BandKind::Detail),
              (QStringList{inativo, "Sim", "", "Suspenso", sec, "Não", "1.1.05", "Ativo", "5", "SALAS DE AULA", "15",
                           "UNIDADES DA FEDERAÇÃO"}));
    EXPECT_NE(pagina->find("Funções Acessadas"), nullptr);
    EXPECT_NE(pagina->find("ACESSO AO SISTEMA"), nullptr);
    EXPECT_NE(pagina->find("FILIAL ABC"), nullptr);
    for (const report::Page& p : modelo.pages) {
        EXPECT_EQ(p.find("GRUPO : VAZIO"), nullptr);  // a group without users or functions prints nothing
        // No page may hold the headings of two groups: every group begins on a page of its own.
        EXPECT_FALSE(p.find("GRUPO : SECRETARIAS") && p.find("GRUPO : ADMINISTRADORES"));
    }
}

// What the user functions refuse whoever calls them: names the login form would not accept or that another
// role already has in any letter case, groups that do not exist, passwords that are not verifiers. An
// inactive user's login cannot connect. The counters are written by their function only.
TEST_F(AcessosAdminTest, UserFunctionsRefuseBadNamesMissingGroupsAndPlainPasswords)
{
    const QString existente = criaUsuario("CASO", "CAS123");
    struct Caso {
        QString nome, senha, grupo, estado;
    };
    const QString valida = verificador("ABC123");
    // The last column is the expected state. The long name has 21 letters, one over the limit.
    // "Usuarios" already fails for its small letters, while "USUARIOS" is well formed and meets an
    // existing role that differs only in case: 42710, a duplicate. A missing or null group gives
    // 23503, a foreign key violation, and a scrambled password in place of a verifier gives 28P01.
    const QList<Caso> casos = {
        {"A'B", valida, "1", "42602"},
        {"A;B", valida, "1", "42602"},
        {"ABCDEFGHIJKLMNOPQRSTU", valida, "1", "42602"},
        {"supervisor", valida, "1", "42602"},
        {existente.toLower(), valida, "1", "42602"},
        {"Usuarios", valida, "1", "42602"},
        {"USUARIOS", valida, "1", "42710"},
        {nome("SEMGRP"), valida, "99", "23503"},
        {nome("SEMGRP"), valida, QString(), "23503"},
        {nome("CLARA"), CodificaSenha("ABC123"), "1", "28P01"},
    };
    db::Connection& supervisor = comoSupervisor();
    for (const Caso& c : casos) {
        // An empty text stands for no group and is sent as a null.
        const QVariant grupo = c.grupo.isEmpty() ? QVariant() : QVariant(c.grupo);
        EXPECT_EQ(chama(supervisor, "SELECT SpInsUsuarioBD($1, $2, 90, $3, NULL, NULL, 'A')", {c.nome, c.senha, grupo}),
                  c.estado)
            << c.nome.toStdString() << ": " << mensagem.toStdString();
    }
    EXPECT_EQ(conta("SELECT count(*) FROM TbUsuarios WHERE Cod_Usu = 90"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM pg_roles WHERE rolname IN ('A''B', 'A;B', 'ABCDEFGHIJKLMNOPQRSTU')"), 0);
    const int codExistente = conta("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + existente + "'");
    // Changing a user is held to the same rule as creating one. The direct update after it is run
    // by the owner, who does not go through any function, and is refused by the table itself.
    EXPECT_EQ(chama(supervisor, "SELECT SpUpdSenhaBD($1, NULL, NULL, $2, CAST(99 AS smallint), NULL, NULL, 'A')", {existente, codExistente}), "23503");
    const QString semGrupo = "UPDATE TbUsuarios SET Cod_Grp = 99 WHERE Nom_Usu = '" + existente + "'";
    EXPECT_TRUE(testsupport::recusa([&] { sql(semGrupo); }).startsWith("23503 "));

    // A user created inactive has a login that cannot connect; made active, it can.
    const QString inativo = nome("INATIVO");
    {
        // These two changes are committed, unlike the calls through chama: conecta uses another
        // connection and would not see them otherwise. The second passes a null verifier, so the
        // password given at the creation must be the one that works once the user is active.
        db::Transaction t(supervisor);
        supervisor.execParams("SELECT SpInsUsuarioBD($1, $2, 91, CAST(1 AS smallint), NULL, NULL, 'I')", {inativo, verificador("INA123")});
        t.commit();
    }
    EXPECT_FALSE(conecta(inativo, "INA123"));
    {
        db::Transaction t(supervisor);
        supervisor.execParams("SELECT SpUpdSenhaBD($1, NULL, NULL, 91, CAST(1 AS smallint), NULL, NULL, 'A')", {inativo});
        t.commit();
    }
    EXPECT_TRUE(conecta(inativo, "INA123"));

    // The counters: drawn through their function, never written directly.
    db::Connection usuario("CONTADOR_TESTE");
    usuario.open(database->as(existente, CodificaSenha("CAS123")));
    // The caller belongs to the administrators' group, and even so may not change, delete or add a
    // counter by a statement of his own.
    for (const char* direto : {"UPDATE TbCtrSequencia SET Num_Seq = 0", "DELETE FROM TbCtrSequencia",
                               "INSERT INTO TbCtrSequencia (Nom_Seq, Num_Seq) VALUES ('COD_X', 5)"}) {
        EXPECT_EQ(chama(usuario, direto, {}), "42501") << direto;
    }
    // The highest of the codes stored and the counter. PostgreSQL's greatest passes over nulls, so
    // it also works without a counter row. Code 91 above was given by the test and not drawn; the
    // next number must nevertheless come after it, as 92, or it could meet a code in use.
    const int antes = conta("SELECT greatest(max(Cod_Usu), (SELECT Num_Seq FROM TbCtrSequencia WHERE Nom_Seq = 'COD_USU')) "
                            "FROM TbUsuarios");
    {
        db::Transaction t(usuario);
        EXPECT_EQ(usuario.execParams("SELECT Seq FROM SpCalculaSequencia($1, 'S')", {"Cod_Usu"}).value(0).toInt(), antes + 1);
        t.commit();
    }
}

// Whoever holds the rights tab administers the rights of ordinary groups only: the administrators' rights and
// the register's own tabs are an administrator's to give or take. Several rights change together or not at all.
TEST_F(AcessosAdminTest, ARightsHolderCannotTouchTheAdministratorsNorGrantTheRegisterTabs)
{
    // Group 6 is the caller's and group 5 the ordinary target; group 9 is ordinary too but holds a
    // register tab. Groups 1 and 8 are the administrators' groups whose rights are tried. Group 7
    // has the mark and the tab, so the administrator of this test is not a member of group 1.
    sql("INSERT INTO TbGrpUsu (Cod_Grp, Dsc_Grp, Flg_GrpAdm) VALUES (5, 'OUTRO', 'N'), (6, 'ACESSOS', 'N'), "
        "(7, 'DIRETORES', 'S'), (8, 'GERENCIA', 'S'), (9, 'CADASTRO', 'N')");
    concedeDireitos(6, {"TbsAcessos"});
    concedeDireitos(9, {"TbsUsuarios"});
    concedeDireitos(7, {"TbsAcessos"});
    concedeDireitos(8, {"MitUF"});
    const QString acessos = criaUsuario("ACE", "ACE123", 6);
    const QString diretor = criaUsuario("DIR", "DIR123", 7);
    const QStringList direitosDosAdministradores = direitosDoGrupo(1);
    const int aceSis = codigoFuncao("MitAceSis"), uf = codigoFuncao("MitUF");
    struct Caso {
        QString sql;
        int grupo, funcao;
        bool soAdministrador;
    };
    const QString concede = "SELECT SpInsAcessoBD($1, $2)", retira = "SELECT SpDelAcessoBD($1, $2)";
    // Only the grant of MitUF to group 5 is open to the ordinary caller. With the same group as
    // target, the register's tabs are refused, so there the right decides and not the group.
    const QList<Caso> casos = {
        {retira, 1, aceSis, true},
        {retira, 8, uf, true},
        {concede, 6, codigoFuncao("TbsUsuarios"), true},
        {concede, 5, codigoFuncao("TbsGrupos"), true},
        {concede, 5, codigoFuncao("TbsAcessos"), true},
        {concede, 5, uf, false},
        // Nor takes a register tab away from an ordinary group: it would strip that group's administration.
        {retira, 9, codigoFuncao("TbsUsuarios"), true},
    };
    db::Connection comum("ACESSOS_TESTE");
    comum.open(database->as(acessos, CodificaSenha("ACE123")));
    db::Connection administrador("DIRETOR_TESTE");
    administrador.open(database->as(diretor, CodificaSenha("DIR123")));
    for (const Caso& c : casos) {
        EXPECT_EQ(chama(comum, c.sql, {c.grupo, c.funcao}), c.soAdministrador ? QStringLiteral("42501") : QString())
            << c.sql.toStdString() << " " << c.grupo << " " << mensagem.toStdString();
        if (c.soAdministrador) {
            EXPECT_TRUE(mensagem.startsWith("Somente um grupo administrador pode")) << mensagem.toStdString();
        }
        // The administrator must succeed with every call, so no case is refused for being wrong in
        // itself. All of it is rolled back, and the rights read after the loop must be those of
        // the start.
        EXPECT_EQ(chama(administrador, c.sql, {c.grupo, c.funcao}), QString()) << c.sql.toStdString() << " " << mensagem.toStdString();
    }
    EXPECT_EQ(direitosDoGrupo(1), direitosDosAdministradores);
    EXPECT_EQ(direitosDoGrupo(6), QStringList{"TbsAcessos"});
    EXPECT_EQ(direitosDoGrupo(9), QStringList{"TbsUsuarios"});

    // On the screen: a grant that holds one refused right grants nothing.
    entra(acessos, "ACE123");
    abreTela();
    aba("TbsAcessos");
    escolhe("DkcGrpUsu1", "OUTRO");
    // One of the two rights may be granted by this user, the other may not. Both are sent in one
    // step, so the refusal of the second must also take back the first, in the table and in the
    // list on the screen.
    seleciona("LbxFuncao", {"UNIDADES DA FEDERAÇÃO", "ACESSO AO SISTEMA - USUÁRIOS"});
    clica("BtnInsAcessos");
    EXPECT_EQ(prompts.texts(), QStringList{"Somente um grupo administrador pode conceder ou retirar os acessos de grupos, usuários e acessos."});
    EXPECT_TRUE(direitosDoGrupo(5).isEmpty());
    EXPECT_FALSE(itens("LbxAcessos").contains("UNIDADES DA FEDERAÇÃO"));
    // A transaction left open after the refusal would take in everything done later on this
    // connection, so the form must have ended it.
    EXPECT_FALSE(App::instance().DtbRADEZE().inTransaction());
}

// With every statement logged by the server, the log holds none of the passwords typed at a login, a user
// creation and a password change, nor their scrambled forms, nor the laboratory login's password a restore
// sets: passwords reach the server as verifiers or through the connection's own authentication only.
TEST_F(AcessosAdminTest, WithEveryStatementLoggedTheServerLogHoldsNoPassword)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // With the process id inside, the passwords can hardly occur in the log by chance. They also
    // meet the form's rules, which ask for at least two digits and 6 to 20 characters.
    const QString senhaAdministrador = "LGA" + pid + "7", senhaNova = "LGB" + pid + "8", senhaTrocada = "LGC" + pid + "9";
    // The laboratory login belongs to the whole server, which other tests restore too: the test run's password.
    const QString senhaLaboratorio = testsupport::TestServer::senhaLaboratorio();
    testsupport::TestServer::gravaSegredoAdministrador();
    const QString administrador = criaUsuario("LOGADM", senhaAdministrador);

    db::Query pasta(*adminConnection, "SELECT current_setting('data_directory')");
    pasta.exec().first();
    // The test server writes its log beside the data directory, so the path is found from the
    // server's own setting. Reading begins at the present end of the file: what earlier tests
    // logged does not count.
    QFile log(QDir(pasta.value(0).asString()).absoluteFilePath("../server.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    log.seek(log.size());
    // Every session of the branch database, and the administrator's sessions where the restore manages logins.
    sql("ALTER DATABASE \"" + database->name() + "\" SET log_statement = 'all'");
    // Settings made for a database or a role apply to sessions opened afterwards, so both are in
    // place before the user logs in and before the restore opens its own.
    sql("ALTER ROLE sa IN DATABASE postgres SET log_statement = 'all'");

    entra(administrador, senhaAdministrador);
    abreTela();
    const QString usuario = nome("LOGNOVO");
    novoUsuario(usuario, senhaNova, senhaNova, "ADMINISTRADORES");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    // The user just created is still on show, so a new password typed here goes through the
    // function that changes one. Creation and change are thus both in the log.
    edit("EdtDsc_Snh")->setText(senhaTrocada);
    edit("EdtConfSenha")->setText(senhaTrocada);
    clica("BtnGravar");
    EXPECT_TRUE(prompts.shown().isEmpty()) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(conecta(usuario, senhaTrocada));
    delete tela.data();

    QTemporaryDir copia;
    // The test's own sessions on the branch database are ended before it is copied and restored;
    // adminConnection is opened on it again afterwards, for the checks and for TearDown.
    adminConnection->close();
    supervisor.reset();
    {
        TFrmBkpBanco form;
        // Asserted, not merely expected, because the restore reads the folder the backup has
        // filled. The folder is temporary and disappears with the variable.
        ASSERT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Backup, copia.path(), false));
        EXPECT_TRUE(form.Executa(TFrmBkpBanco::Operacao::Restauracao, copia.path(), false)) << prompts.texts().join('|').toStdString();
    }
    adminConnection->open(testsupport::TestServer::admin());
    // This setting belongs to the role and not to the branch database, so it is taken back by
    // hand; later sessions of that role in postgres would otherwise go on logging every statement.
    sql("ALTER ROLE sa IN DATABASE postgres RESET log_statement");
    adminConnection->close();
    adminConnection->open(database->admin());
    EXPECT_TRUE(conecta(usuario, senhaTrocada));
    db::ConnectParams laboratorio = database->admin();
    laboratorio.user = "LABORATORIO";
    laboratorio.password = senhaLaboratorio;
    db::Connection lab("LABORATORIO_TESTE");
    // The connection succeeds only when the restore has really set the laboratory login's
    // password, without which its absence from the log would prove nothing.
    EXPECT_NO_THROW(lab.open(laboratorio));

    // The calls are looked for before the passwords: an empty or wrong log would contain no
    // password either and would pass the second check for the wrong reason.
    const QString registro = QString::fromUtf8(log.readAll());
    // The statements were logged: the calls that carried the passwords are there.
    for (const char* chamada : {"SpInsUsuarioBD", "SpUpdSenhaBD", "ALTER ROLE \"LABORATORIO\" LOGIN PASSWORD"})
        EXPECT_TRUE(registro.contains(chamada)) << chamada;
    for (const QString& senha : {senhaAdministrador, senhaNova, senhaTrocada, senhaLaboratorio}) {
        EXPECT_FALSE(registro.contains(senha)) << senha.toStdString();
        EXPECT_FALSE(registro.contains(CodificaSenha(senha))) << senha.toStdString();
    }
}

// A teacher's user takes the teacher's timetable name and code from the teacher search.
TEST_F(AcessosAdminTest, TheTeacherSearchNamesTheUserAfterTheTeacher)
{
    db::Query professor(*adminConnection,
                        "INSERT INTO TbProfessor (Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, Cod_UF, "
                        "CEP) VALUES (901, 'MARIA DA SILVA', 'MARIA SILVA', 'A', 'F', 'RUA', 'RIO', 'RJ', '20000-000')");
    professor.exec();
    entra("SUPERVISOR", testsupport::TestServer::senhaSupervisor());
    abreTela();
    aba("TbsUsuarios");
    if (!w<QPushButton>("BtnLimpar")->isEnabled())
        clica("BtnCancelar");
    clica("BtnLimpar");
    // click is used and not setChecked, because only a click sends the signal of a user's action.
    // The teacher search is enabled once the box is checked.
    w<QCheckBox>("ChbProfessor")->click();
    ASSERT_TRUE(w<QPushButton>("BtnPesqProfessor")->isEnabled());
    // The search goes by the full name: "MARIA DA" occurs in Nom_Cop but not in the timetable name
    // "MARIA SILVA".
    prompts.onDialog([](QDialog& d) {
        d.findChild<QLineEdit*>("EdtNomCop")->setText("MARIA DA");
        d.findChild<QPushButton*>("BtnExeQry")->click();
        d.findChild<QPushButton*>("BtnOK")->click();
        return d.result();
    });
    clica("BtnPesqProfessor");
    // The user name is made from the timetable name, with "_" in place of the blank. It is
    // read-only from then on, so it stays that of the teacher chosen.
    EXPECT_EQ(edit("EdtNom_Usu")->text(), "MARIA_SILVA");
    EXPECT_EQ(edit("EdtCodPro")->text(), "901");
    EXPECT_TRUE(w<QCheckBox>("ChbProfessor")->isChecked());
    EXPECT_TRUE(edit("EdtNom_Usu")->isReadOnly());
}
