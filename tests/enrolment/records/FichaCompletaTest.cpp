// The complete-record hub: what its bar offers for the window's student, the enrolment declaration and the
// parents' letter, and the services it opens.
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/ServicoCaixa.h"
#include "enrolment/records/TFrmFCA.h"
#include "enrolment/records/TFrmImCrtE7R.h"
#include "enrolment/records/TFrmImDclMat.h"
#include "enrolment/records/TFrmPIDclMat.h"
#include "platform/report/PageModel.h"
#include "tests/enrolment/FichaCompletaFixture.h"

#include "core/session/ScreenRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Takes the first page and joins its pieces of text with "|", so a "|" in an expected string marks
// where one printed piece ends and the next begins.
QString Texto(const report::PageModel& m) { return m.pages.value(0).texts().join('|'); }

// The bar's buttons, "1" on: FI FM FF HE declaration letter contract.
QString Barra(TFrmFCA& fca)
{
    QString s;
    for (QPushButton* b : {fca.BtnFI, fca.BtnFM, fca.BtnFF, fca.BtnHE, fca.BtnDclMat, fca.BtnCrtE7R, fca.BtnContrato})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

}  // namespace

TEST_F(FichaCompletaTest, TheBarFollowsTheWindowsStudent)
{
    TFrmFCA fca;
    // mid(3) drops FI, FM and FF and leaves history, declaration, letter and contract, in that
    // order.
    EXPECT_EQ(Barra(fca).mid(3), "0000");
    EXPECT_FALSE(fca.BtnFI->isEnabled());
    fca.DefineAluno(1, "ANA LIMA");
    EXPECT_EQ(Barra(fca).mid(3), "1111") << "a new student with a responsible party, enrolled";

    // A history row before the current period makes the student no new one; the student as responsible gets no letter.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Mat, Via_HE) VALUES ('2025/2', 1, 1, 9, 1, 'MP', 'S')");
    // The student is set again after each change in the database, because the bar is worked out
    // when DefineAluno runs.
    fca.DefineAluno(1, "ANA LIMA");
    EXPECT_EQ(Barra(fca).mid(3), "1101");
    // The history row goes first, so that the letter's button can now be off solely because the
    // student is his own responsible.
    sql("DELETE FROM TbMatricula WHERE Num_Per = '2025/2'");
    sql("UPDATE TbAlunos SET Flg_Res = 'A' WHERE Cod_Alu = 1");
    fca.DefineAluno(1, "ANA LIMA");
    EXPECT_EQ(Barra(fca).mid(3), "1101");

    // Locked, transferred and other units' history rows are no enrolments: neither declaration nor contract.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 1");
    // With the update above, the student now has a locked row, a history row of unit NRT and a
    // transferred row; the history button alone stays on.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE) VALUES "
        "('2026/1', 1, 1, 2, 1, 'F', 'NRT', 'MP', 'S'), ('2026/1', 2, 1, 1, 1, 'F', 'CTR', 'TR', 'N')");
    fca.DefineAluno(1, "ANA LIMA");
    EXPECT_EQ(Barra(fca).mid(3), "1000");
    // The list offered for the declaration must agree with the bar: no button, no enrolment to
    // choose.
    EXPECT_TRUE(TFrmPIDclMat::Matriculas(1).isEmpty());
}

TEST_F(FichaCompletaTest, TheMenuOpensANewMaximisedHubEachTime)
{
    QMainWindow principal;
    // The menu entry receives the main window and its hubs appear as subwindows of this area, so
    // the area must be in place before the entry runs.
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    principal.show();
    const ScreenRegistry::Entry* item = ScreenRegistry::instance().find("MitOpeFCA");
    ASSERT_TRUE(item && item->run);
    item->run(&principal);
    item->run(&principal);
    ASSERT_EQ(area->subWindowList().size(), 2);
    for (QMdiSubWindow* sub : area->subWindowList())
        EXPECT_NE(qobject_cast<TFrmFCA*>(sub->widget()), nullptr);
    // subWindowList() gives the windows in creation order by default, so the last is the one
    // opened second.
    EXPECT_TRUE(area->subWindowList().last()->isMaximized()) << "the new window opens maximised";
}

TEST_F(FichaCompletaTest, TwoWindowsEachServeTheirOwnStudent)
{
    // The mother's name differs from student 1's responsible, so a letter drawn up for the wrong
    // student would show. Student 2 has a letter but no enrolment, hence "1010" below.
    sql("UPDATE TbAlunos SET Flg_Res = 'M', Nom_Mae = 'MAE DOIS' WHERE Cod_Alu = 2");
    TFrmFCA primeira;
    TFrmFCA segunda;
    primeira.DefineAluno(1, "ANA LIMA");
    segunda.DefineAluno(2, "ALUNO 2");
    EXPECT_EQ(Barra(primeira).mid(3), "1111");
    EXPECT_EQ(Barra(segunda).mid(3), "1010");

    // FM and FF open for the window's student.
    ServicoBarraMatricula& barra = ServicoBarraMatricula::instance();
    ServicoCaixa& caixa = ServicoCaixa::instance();
    // The services are shared by the whole process. Their handlers are saved here and put back
    // before the checks, since the lambdas below hold references to this test's locals.
    const auto criaOriginal = barra.Cria;
    const auto existeOriginal = barra.Existe;
    const auto ffOriginal = caixa.AbreFichaFinanceira;
    QStringList abertos;
    barra.Existe = [] { return false; };
    barra.Cria = [&](const ServicoBarraMatricula::Entrega& e) {
        abertos << "FM " + e.Modo + " " + QString::number(e.CodAlu) + " " + e.NomAlu + (e.escolha ? " escolha" : "");
    };
    caixa.AbreFichaFinanceira = [&](QWidget*, TListFF&, int codAlu, const QString& modo, const QString&) {
        abertos << "FF " + QString::number(codAlu) + " [" + modo + "]";
    };
    segunda.AbreFM();
    // An open bar that does not close keeps its student: nothing is opened.
    barra.Existe = [] { return true; };
    const auto fechaOriginal = barra.Fecha;
    // With a bar open that refuses to close, AbreFM must stop before Cria; that is why the
    // expected list has no "FM" entry for student 1.
    barra.Fecha = [] { return false; };
    primeira.AbreFM();
    barra.Fecha = fechaOriginal;
    primeira.AbreFF();
    segunda.AbreFF();
    barra.Cria = criaOriginal;
    barra.Existe = existeOriginal;
    caixa.AbreFichaFinanceira = ffOriginal;
    // The order is that of the calls. No " escolha" after the name means the hub passed no choice
    // handler, and the empty brackets mean FF got an empty mode.
    EXPECT_EQ(abertos, QStringList({"FM ME 2 ALUNO 2", "FF 1 []", "FF 2 []"}));

    EXPECT_TRUE(Texto(TFrmImCrtE7R::Gera(2)).contains("MAE DOIS"));
    EXPECT_FALSE(Texto(TFrmImCrtE7R::Gera(2)).contains("JOSE LIMA"));
}

// The financial record shows the hub's student each time the hub opens it.
TEST_F(FichaCompletaTest, TheFinancialRecordShowsTheHubsStudentEveryTime)
{
    TFrmFCA fca;
    fca.DefineAluno(1, "ANA LIMA");
    QStringList vistos;
    // The dialog is shown and its events processed before its fields are read, so that what it
    // loads on opening is there. Rejecting it lets AbreFF return and the second opening follow.
    prompts.onDialog([&vistos](QDialog& d) {
        d.show();
        QApplication::processEvents();
        if (d.objectName() == "FrmFF")
            vistos << d.findChild<QLineEdit*>("EdtCodAluno")->text() + " " + d.findChild<QLineEdit*>("EdtNomAluno")->text();
        return QDialog::Rejected;
    });
    fca.AbreFF();
    fca.AbreFF();
    EXPECT_EQ(vistos, QStringList({"1 ANA LIMA", "1 ANA LIMA"}));
}

TEST_F(FichaCompletaTest, TheDeclarationNamesTheClassOrTheCourseLineLevel)
{
    const QList<TFrmPIDclMat::Selecao> matriculas = TFrmPIDclMat::Matriculas(1);
    ASSERT_EQ(matriculas.size(), 1);
    QString t = Texto(TFrmImDclMat::Gera(1, matriculas.first()));
    EXPECT_TRUE(t.contains("Declaramos, para os devidos fins, que|ANA LIMA|está matriculada|"
                           "neste estabelecimento de ensino na turma|ABC1.1 com aulas nos dias |"
                           "SEG/QUA no horário das 08:00 às 09:30 para o período 1/2026."))
        << t.toStdString();
    EXPECT_TRUE(t.contains("JOSE LIMA|RUA A, 1|CENTRO - NITEROI - RJ|CEP : 24000-000")) << t.toStdString();
    sql("UPDATE TbAlunos SET Flg_Sxo = 'M' WHERE Cod_Alu = 1");
    // Only the student's sex changed, so the participle alone turns from "matriculada" to
    // "matriculado".
    EXPECT_TRUE(Texto(TFrmImDclMat::Gera(1, matriculas.first())).contains("está matriculado|"));

    // Period 9999/9 is the course line's. Its enrolment is taken with last() below, so the test
    // counts on Matriculas listing it after the regular one.
    matricula(1, 7, 1, "MP", 1, "9999/9");
    const QList<TFrmPIDclMat::Selecao> comLinha = TFrmPIDclMat::Matriculas(1);
    ASSERT_EQ(comLinha.size(), 2);
    t = Texto(TFrmImDclMat::Gera(1, comLinha.last()));
    EXPECT_TRUE(t.contains("neste estabelecimento de ensino no nível|LV1| para o Curso LINHA LV")) << t.toStdString();
    // A course line enrolment is declared by level and course, without class days or times.
    EXPECT_FALSE(t.contains("horário"));

    // The hub prints the enrolment chosen in its selection dialog.
    TFrmFCA fca;
    fca.DefineAluno(1, "ANA LIMA");
    escolhePrimeiraMatricula([&](QDialog&) { return int(QDialog::Rejected); });
    fca.ImprimeDeclaracao();
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(FichaCompletaTest, TheLettersGreetingFollowsTheResponsible)
{
    // For "P" and "M" the responsible's code settles the gender while the sex is left empty; for
    // "O" it comes from Flg_SxoRes, so "O" with "F" gives "Prezada senhora".
    const struct {
        const char* res;
        const char* sexoRes;
        const char* saudacao;
        const char* verbo;
    } casos[] = {{"P", "", "Prezado senhor responsável ", "convidá-lo"},
                 {"O", "M", "Prezado senhor responsável ", "convidá-lo"},
                 {"O", "F", "Prezada senhora responsável", "convidá-la"},
                 {"M", "", "Prezada senhora responsável", "informá-la"}};
    for (const auto& c : casos) {
        sql(QString("UPDATE TbAlunos SET Flg_Res = '%1', Flg_SxoRes = '%2', Nom_Res = 'OUTRO RESP' WHERE Cod_Alu = 1")
                .arg(c.res, c.sexoRes));
        const QString t = Texto(TFrmImCrtE7R::Gera(1));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.saudacao))) << c.res << c.sexoRes;
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.verbo))) << c.res << c.sexoRes;
        EXPECT_TRUE(t.contains("Tels.: 2222-1111"));
    }
    // For student 99 Gera returns a model with no content, which a caller can test with isEmpty().
    EXPECT_TRUE(TFrmImCrtE7R::Gera(99).isEmpty());
}
