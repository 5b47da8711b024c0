#include "labels/PesquisaAlunos.h"
#include "tests/labels/SirnelFixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The periods around the current one, stepping terms: 3/2002 is a step but not registered; a period missing
// between registered ones leaves a gap.
TEST_F(SirnelTest, ListaDePeriodos)
{
    auto itens = [&] {
        QStringList r;
        auto* lista = tela().findChild<QComboBox*>("CbxPeriodo");
        for (int i = 0; i < lista->count(); ++i)
            r << lista->itemText(i);
        return std::make_pair(r, lista->currentText());
    };
    const auto [periodos, atual] = itens();
    EXPECT_EQ(periodos, (QStringList{" 1/2003", " 2/2003", " 3/2003", " 1/2004", " 2/2004", " 3/2004", " 1/2005",
                                     " 2/2005", " 3/2005"}));
    EXPECT_EQ(atual, " 2/2004");

    principal.reset();
    sql("DELETE FROM TbTurmas WHERE Num_Per = '2004/3'");
    sql("DELETE FROM TbPeriodos WHERE Num_Per = '2004/3'");
    EXPECT_EQ(itens().first, (QStringList{" 1/2003", " 2/2003", " 3/2003", " 1/2004", " 2/2004", " 1/2005", " 2/2005",
                                          " 3/2005"}));
}

TEST(PeriodoAnterior, TermosDoAno)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1/2004", "3/2003"}, {"2/2004", "3/2003"}, {"3/2004", "2/2004"}, {"4/2004", ""}, {"", ""}, {" 2/2004 ", "3/2003"},
    };
    for (const auto& [periodo, anterior] : casos)
        EXPECT_EQ(PeriodoAnterior(periodo), anterior) << periodo;
}

// Each situation of the period, the look-ups alone and together, on the own branch's real enrolments only.
TEST_F(SirnelTest, SituacoesEConsultas)
{
    aluno(201, "MARIA");
    aluno(202, "ANA");
    aluno(203, "BEATRIZ");
    aluno(204, "CARLOS");
    aluno(205, "DIEGO");
    aluno(206, "EVA");
    aluno(207, "FABIO");
    aluno(208, "GUSTAVO");
    aluno(209, "HELENA");
    aluno(210, "IARA");
    matricula("2004/2", 1, 1, 1, 201, "MP");
    matricula("2004/2", 1, 1, 1, 202, "MD");
    matricula("2004/2", 1, 1, 1, 203, "PM");
    matricula("2004/2", 1, 1, 1, 204, "MT");
    matricula("2004/2", 1, 1, 1, 205, "TR");
    matricula("2004/2", 1, 1, 1, 206, "MP", "S");
    matricula("2004/2", 1, 1, 1, 207, "MP", "N", "NOR");
    matricula("2004/2", 1, 1, 1, 208, "MP");
    matricula("2004/2", 1, 2, 1, 208, "MP");
    matricula("2004/2", 1, 2, 1, 209, "MP");
    matricula("2004/2", 2, 1, 1, 210, "MP");
    matricula("2004/3", 1, 1, 1, 203, "MP");

    struct Caso {
        QString situacao, idioma, curso, nivel, turma;
        QList<int> codigos;
    };
    const Caso casos[] = {
        {"MP", "", "", "", "", {202, 208, 209, 210, 201}},
        {"PM", "", "", "", "", {203}},
        {"MT", "", "", "", "", {204}},
        {"TR", "", "", "", "", {205}},
        {"MP", "ESPANHOL", "", "", "", {210}},
        {"MP", "", "ADULTOS", "", "", {202, 208, 209, 201}},
        {"MP", "", "", "ADU1", "", {202, 208, 201}},
        {"MP", "", "", "", "ADU2.1", {208, 209}},
        {"MP", "", "", "ADU1", "ADU2.1", {}},
        {"MP", "INGLÊS", "ADULTOS", "ADU2", "ADU2.1", {208, 209}},
    };
    for (const Caso& c : casos) {
        pesquisa(c.situacao, "2/2004", {}, c.idioma, c.curso, c.nivel, c.turma);
        EXPECT_EQ(codigos(), c.codigos) << c.situacao.toStdString() << c.nivel.toStdString() << c.turma.toStdString();
        EXPECT_EQ(contagem(), QString::number(c.codigos.size()));
    }
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    // Delete clears a look-up, which then filters no more.
    pesquisa("MP", "2/2004", {}, {}, {}, {}, "ADU2.1");
    auto* turma = tela().findChild<QComboBox*>("DblcTur");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(turma, &del);
    EXPECT_EQ(turma->currentIndex(), -1);
    tela().findChild<QPushButton*>("BbtPesq")->click();
    EXPECT_EQ(codigos(), (QList<int>{202, 208, 209, 210, 201}));
}

// Ex-students of 2/2004 and of 1/2004 both look back from 3/2003: enrolled before it in any branch, in neither
// it nor the chosen period, not transferred out in their latest period before it.
TEST_F(SirnelTest, ExAlunos)
{
    for (int c = 301; c <= 308; ++c)
        aluno(c, QString("EX %1").arg(309 - c));
    matricula("2003/1", 1, 1, 1, 301, "MP");
    matricula("2003/2", 1, 1, 1, 302, "TR");
    matricula("2003/1", 1, 1, 1, 303, "MP");
    matricula("2003/3", 1, 1, 1, 303, "MP");
    matricula("2002/3", 1, 1, 1, 304, "MP", "N", "NOR");
    matricula("2003/2", 1, 1, 1, 305, "MP");
    matricula("2004/2", 1, 1, 1, 305, "MP", "S");
    matricula("2003/1", 1, 1, 1, 306, "TR");
    matricula("2003/2", 1, 1, 1, 306, "MT");
    matricula("2003/2", 1, 1, 1, 307, "TR");
    matricula("2003/2", 1, 1, 2, 307, "MP");
    matricula("2004/1", 1, 1, 1, 308, "MP");

    pesquisa("EX", "2/2004");
    EXPECT_EQ(codigos(), (QList<int>{307, 306, 304, 301}));
    pesquisa("EX", "1/2004");
    EXPECT_EQ(codigos(), (QList<int>{307, 306, 305, 304, 301}));
    // A look-up narrows the enrolments before the previous period.
    pesquisa("EX", "2/2004", {}, {}, {}, {}, "ADU1.2");
    EXPECT_EQ(codigos(), (QList<int>{307}));
    EXPECT_EQ(contagem(), "1");
}

// Completed years on the server's date: on the eve of the tenth birthday a student is 9, on the day 10; without
// a birth date a student passes any maximum; blank is no age condition.
TEST_F(SirnelTest, IdadeMaxima)
{
    aluno(401, "VESPERA", "A", "(current_date - interval '10 years' + interval '1 day')::date");
    aluno(402, "ANIVERSARIO", "A", "(current_date - interval '10 years')::date");
    aluno(403, "SEM DATA", "A", "NULL");
    aluno(404, "BEBE", "A", "(current_date - interval '3 months')::date");
    for (int c = 401; c <= 404; ++c)
        matricula("2004/2", 1, 1, 1, c, "MP");
    const std::pair<QString, QList<int>> casos[] = {
        {"", {402, 404, 403, 401}}, {"10", {402, 404, 403, 401}}, {"9", {404, 403, 401}}, {"0", {404, 403}},
    };
    for (const auto& [idade, esperados] : casos) {
        pesquisa("MP", "2/2004", idade);
        EXPECT_EQ(codigos(), esperados) << idade.toStdString();
    }
}

// "Responsável" is the person the letters go to, or empty for another Flg_Res or a blank name.
TEST_F(SirnelTest, Responsavel)
{
    aluno(501, "ALUNA A", "A", "NULL", "PAI A", "MAE A", "RESP A");
    aluno(502, "ALUNA P", "P", "NULL", "PAI P", "MAE P", "RESP P");
    aluno(503, "ALUNA M", "M", "NULL", "PAI M", "MAE M", "RESP M");
    aluno(504, "ALUNA O", "O", "NULL", "PAI O", "MAE O", "RESP O");
    aluno(505, "ALUNA O VAZIO", "O", "NULL", "PAI X", "MAE X", "   ");
    aluno(506, "ALUNA S", "S", "NULL", "PAI S", "MAE S", "RESP S");
    aluno(507, "ALUNA P SEM PAI", "P", "NULL", {}, "MAE Y", {});
    for (int c = 501; c <= 507; ++c)
        matricula("2004/2", 1, 1, 1, c, "MP");
    pesquisa("MP", "2/2004");
    QStringList responsaveis;
    db::QueryDataSet& q = tela().Dm().QyAlunos();
    for (q.first(); !q.eof(); q.next())
        responsaveis << q.text("Responsavel");
    EXPECT_EQ(responsaveis, (QStringList{"ALUNA A", "MAE M", "RESP O", "", "PAI P", "", ""}));
}

// Entering the class list reloads it, keeping the class chosen; focus returning from its popup or with the
// window does not, so a class being picked with the mouse is not dropped under the open popup.
TEST_F(SirnelTest, AListaDeTurmasRecarregaSoAoEntrar)
{
    auto* turma = tela().findChild<QComboBox*>("DblcTur");
    turma->setCurrentIndex(turma->findText("ADU2.1"));
    const int antes = turma->count();
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) "
        "VALUES ('2004/2', 1, 1, 9, '24', 100, 'CTR', 'RJ')");
    for (const Qt::FocusReason razao : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent volta(QEvent::FocusIn, razao);
        QCoreApplication::sendEvent(turma, &volta);
        EXPECT_EQ(turma->count(), antes) << razao;
    }
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(turma, &entra);
    EXPECT_EQ(turma->count(), antes + 1);
    EXPECT_EQ(turma->currentText(), "ADU2.1");
}
