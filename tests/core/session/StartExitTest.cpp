#include "core/session/App.h"
#include "core/session/Marvesta.h"
#include "core/session/TFrmLogin.h"
#include "core/session/TFrmMain.h"
#include "tests/core/CoreFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// One way through the program's start to its end.
struct Caminho {
    const char* nome;
    bool entra;                    // the login succeeds, or is cancelled
    const char* versao;            // TbParametros.nNumVrs
    QList<ui::Answer> respostas;   // answers to the questions, in order
    const char* ultimaPergunta;    // the question that ends the run
};

const Caminho kCaminhos[] = {
    {"login cancelled", false, "2.2", {}, nullptr},
    {"exit question", true, "2.2", {ui::Answer::Yes}, "Deseja sair do Marvesta ?"},
    {"upgrade declined", true, "2.1", {ui::Answer::No}, "Prossegue com a atualização?"},
};

void PrintTo(const Caminho& caminho, std::ostream* os) { *os << caminho.nome; }

}  // namespace

class StartExitTest : public CoreTest, public ::testing::WithParamInterface<Caminho> {
protected:
    // In the child process: the program's body as main() runs it, then exit(), which destroys the process's
    // static objects as a real end of the program does. The status tells what went wrong.
    [[noreturn]] void executaEncerra()
    {
        const Caminho& caminho = GetParam();
        for (ui::Answer a : caminho.respostas)
            prompts.answer(a);
        QStringList dialogos;
        prompts.onDialog([&](QDialog& d) {
            dialogos << d.metaObject()->className();
            auto* login = qobject_cast<TFrmLogin*>(&d);
            if (!login || !caminho.entra)
                return int(QDialog::Rejected);
            login->findChild<QLineEdit*>("EdtNom_Usu")->setText("SUPERVISOR");
            login->findChild<QLineEdit*>("EdtDsc_Snh")->setText(testsupport::TestServer::senhaSupervisor());
            login->findChild<QPushButton*>("BtnOk")->click();
            return login->result();
        });
        // The user closes the main window once the message loop runs; a run that hangs ends with status 3.
        auto* usuario = new QTimer(qApp);
        bool maximizada = true;  // checked when the user closes the main window
        bool icone = true;
        QObject::connect(usuario, &QTimer::timeout, [&] {
            if (App::instance().FrmMain && App::instance().FrmMain->isVisible()) {
                maximizada = App::instance().FrmMain->isMaximized();
                icone = !App::instance().FrmMain->windowIcon().isNull();  // the toolkit's own is empty here
                App::instance().FrmMain->close();
            }
        });
        usuario->start(100);
        QTimer::singleShot(60000, [] { std::_Exit(3); });
        const int rc = ExecutaMarvesta();
        // The program's connections are gone from the toolkit's registry before any static object goes.
        const bool removidas = !QSqlDatabase::contains("RADEZE_DB") && !QSqlDatabase::contains("VLSUPER_DB");
        // The main window went with the body, and the session ended with it: nothing of the user is left.
        const bool encerrada = !App::instance().FrmMain && App::instance().session().Cod_Usu == 0
                               && !App::instance().session().LoginOk && !App::instance().recarregaParametros();
        const QStringList textos = prompts.texts();
        const bool perguntou = !caminho.ultimaPergunta || (!textos.isEmpty() && textos.last().endsWith(caminho.ultimaPergunta));
        if (!perguntou)
            std::fprintf(stderr, "dialogs: %s; prompts: %s\n", qPrintable(dialogos.join(", ")), qPrintable(textos.join(" | ")));
        database.reset();
        std::exit(rc != 0 ? 10 + rc : !perguntou ? 2 : !removidas ? 4 : !maximizada ? 5 : !icone ? 6 : !encerrada ? 7 : 0);
    }
};

TEST_P(StartExitTest, EndsWithStatusZero)
{
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF, Cod_Cnt, Cod_Emp) VALUES ('ABC', 'FILIAL ABC', 'RJ', '123', '002')");
    sql(QStringLiteral("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, nNumVrs, sNumPerLV) "
                       "VALUES ('ABC', '2026/1', 'F', %1, '9999/9')").arg(GetParam().versao));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(executaEncerra(), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Caminhos, StartExitTest, ::testing::ValuesIn(kCaminhos),
                         [](const auto& info) { return QString(info.param.nome).replace(' ', '_').toStdString(); });
