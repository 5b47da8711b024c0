/*
 * Drives the server functions that post and delete a class's lesson days, then reads back what
 * they leave in the lesson, absence and enrolment tables. Posts go through lanca, which takes two
 * parallel lists, the students and the lesson each one missed, and gives back the number of
 * lessons written or a refusal starting with "erro: ". contagens then shows per student the code,
 * the absence count and the length of the current run of absences, with "-" where there is no
 * count yet. Rights, date rules, two sessions posting one day and counts typed on the grade sheet
 * are checked the same way.
 */
#include "tests/classes/diary/DiarioFixture.h"
#include "tests/support/Bloqueio.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

TEST_F(DiarioTest, CountsFollowPostsAndDayDeletions)
{
    const QString nome = criaUsuario("FCHCNT", "SENHA12", {"MitOpeFCH"});
    db::Connection& u = sessao(nome);
    EXPECT_EQ(lanca(u, "2026-03-02", 1, "{1}", "{1}"), "1");
    // The lists pair up by position: {1,1,2} with {2,3,1} means student 1 missed lessons 2 and 3
    // and student 2 missed lesson 1.
    EXPECT_EQ(lanca(u, "2026-03-04", 3, "{1,1,2}", "{2,3,1}"), "3");
    EXPECT_EQ(lanca(u, "2026-03-09", 1, "{1}", "{1}"), "1");
    // The number of lessons in the day decides the hours stored: a single lesson goes in at 00:00,
    // three at 08:00, 14:00 and 16:00. An absence carries the hour of its lesson, which is how the
    // two tables match.
    EXPECT_EQ(linhas("SELECT Dat_Aul::text FROM TbAulasDadas ORDER BY 1"),
              "2026-03-02 00:00:00 | 2026-03-04 08:00:00 | 2026-03-04 14:00:00 | 2026-03-04 16:00:00 | "
              "2026-03-09 00:00:00");
    EXPECT_EQ(linhas("SELECT Cod_Alu, Dat_Aul::text FROM TbFaltaAlu ORDER BY 1, 2"),
              "1 2026-03-02 00:00:00 | 1 2026-03-04 14:00:00 | 1 2026-03-04 16:00:00 | 1 2026-03-09 00:00:00 | "
              "2 2026-03-04 08:00:00");
    // ANA missed the last three lessons over two days; BETO came to the last ones; the lesson days give everyone
    // a run.
    EXPECT_EQ(contagens(), "1 4 3 | 2 1 0 | 3 - 0 | 4 - 0");

    // Two lessons that ANA attends end her run (3 to 0) but leave her total at 4. Deleting that
    // day must bring the run of 3 back, so it has to be worked out from the lessons that remain.
    EXPECT_EQ(lanca(u, "2026-03-11", 2), "2");
    EXPECT_EQ(contagens(), "1 4 0 | 2 1 0 | 3 - 0 | 4 - 0");
    EXPECT_EQ(resultado(u, "SELECT SpExcluiAulaDia('2026/1', 1, 1, 1, '2026-03-11')"), "2");
    EXPECT_EQ(contagens(), "1 4 3 | 2 1 0 | 3 - 0 | 4 - 0");
    // Without 4 March ANA's absences of 2 and 9 March follow each other: total 2, run 2. BETO
    // loses his one absence and shows 0, not the "-" of a student who never had a count.
    EXPECT_EQ(resultado(u, "SELECT SpExcluiAulaDia('2026/1', 1, 1, 1, '2026-03-04')"), "3");
    EXPECT_EQ(contagens(), "1 2 2 | 2 0 0 | 3 - 0 | 4 - 0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltaAlu"), "2");

    // The days are written only through the functions.
    EXPECT_TRUE(testsupport::recusa([&] { u.execute("DELETE FROM TbFaltaAlu"); }).startsWith("42501"));
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltaAlu"), "2");
}

// Lesson days decide absences, and so results: only the attendance sheet's users post or delete them, and those of
// the screens that open a student's sheet (the debtors' control, the lock preparation, the transfer).
TEST_F(DiarioTest, OnlyTheAttendanceSheetsUsersPostOrDeleteADay)
{
    ASSERT_EQ(lanca(*adminConnection, "2026-03-02", 1, "{1}", "{1}"), "1");
    const QString antes = contagens();
    const QString recusa = QStringLiteral("erro: Usuário sem permissão para esta operação.");
    // The post names a free lesson day and the delete a day that exists, so the missing right is
    // what refuses both. One user has no right at all, the other just the grade sheet's.
    for (db::Connection* u : {&usuario("FCHSEM", {}), &usuario("FCHCDM", {"MitOpeCDM"})}) {
        EXPECT_EQ(lanca(*u, "2026-03-04", 1, "{2}", "{1}"), recusa);
        EXPECT_EQ(resultado(*u, "SELECT SpExcluiAulaDia('2026/1', 1, 1, 1, '2026-03-02')"), recusa);
    }
    EXPECT_EQ(contagens(), antes);
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "1");

    // Deleting the day after each post frees 4 March for the next user, whose post would otherwise
    // be refused as a day already posted.
    for (const auto& [nome, direito] : {std::pair{"FCHTM", "MitMT"}, std::pair{"FCHTROU", "MitTROU"}}) {
        db::Connection& u = usuario(nome, {direito});
        EXPECT_EQ(lanca(u, "2026-03-04", 1, "{2}", "{1}"), "1") << direito;
        EXPECT_EQ(resultado(u, "SELECT SpExcluiAulaDia('2026/1', 1, 1, 1, '2026-03-04')"), "1") << direito;
    }
    // The day deleted here was posted by the admin connection, so a delete is not tied to who
    // posted. ANA's absence goes with 2 March (0 0) and BETO keeps that of 4 March (1 1).
    db::Connection& devedores = usuario("FCHCAD", {"MitCADAluDev"});
    EXPECT_EQ(lanca(devedores, "2026-03-04", 1, "{2}", "{1}"), "1");
    EXPECT_EQ(resultado(devedores, "SELECT SpExcluiAulaDia('2026/1', 1, 1, 1, '2026-03-02')"), "1");
    EXPECT_EQ(contagens(), "1 0 0 | 2 1 1 | 3 - 0 | 4 - 0");
}

// Each case breaks a rule on a class whose one posted day, 2 March, has no absences. Some cases
// mix good data with bad, such as student 1 beside the locked student 4, so the closing queries
// would show a partly written post.
TEST_F(DiarioTest, APostIsRefusedWhole)
{
    db::Connection& u = usuario("FCHREC", {"MitOpeFCH"});
    ASSERT_EQ(lanca(u, "2026-03-02", 1), "1");
    // A lesson number may not exceed the day's count (lesson 3 of 2), the lists must have equal
    // length (two students, one number) and a day of four lessons is too long. 29 June 2026 is a
    // Monday, one of the class's weekdays, so a fitting weekday alone does not let a date in.
    const struct {
        const char* data;
        int aulas;
        const char* alunos;
        const char* numeros;
        const char* erro;
    } casos[] = {
        {"2026-03-02", 2, "{1}", "{1}",
         "Já existem presenças/faltas apontadas para este dia.\nExclua e lance novamente."},
        {"2026-03-04", 1, "{1,4}", "{1,1}",
         "O aluno 4 não pode receber faltas nesta turma (não matriculado, trancado ou transferido)."},
        {"2026-03-04", 1, "{9}", "{1}",
         "O aluno 9 não pode receber faltas nesta turma (não matriculado, trancado ou transferido)."},
        {"2026-03-04", 2, "{1}", "{3}", "Faltas inválidas."},
        {"2026-03-04", 2, "{1,2}", "{1}", "Faltas inválidas."},
        {"2026-03-04", 4, "{}", "{}", "Número de aulas inválido."},
        {"1900-01-01", 1, "{1}", "{1}", "A data 01/01/1900 não é um dia de aula dado no período da turma."},
        {"2999-12-31", 1, "{1}", "{1}", "A data 31/12/2999 não é um dia de aula dado no período da turma."},
        {"2026-06-29", 1, "{1}", "{1}", "A data 29/06/2026 não é um dia de aula dado no período da turma."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lanca(u, c.data, c.aulas, c.alunos, c.numeros), QString("erro: ") + c.erro) << c.alunos;
    EXPECT_EQ(resultado(u, "SELECT SpLancaPresencas('2026/1', 1, 1, 7, '2026-03-04', 1, '{}', '{}')"),
              "erro: Turma não encontrada.");
    EXPECT_EQ(linhas("SELECT Dat_Aul::text FROM TbAulasDadas"), "2026-03-02 00:00:00");
    EXPECT_EQ(um("SELECT count(*) FROM TbFaltaAlu"), "0");
}

// The programme's dates follow the same rule, written by its function or on the screen's connection.
TEST_F(DiarioTest, ProgrammeDatesAreLessonDaysOfThePeriod)
{
    db::Connection& u = usuario("FPADAT", {"MitOpeFPA"});
    const QString extra = "SELECT Num_Aul FROM SpInsFPAExtra('2026/1', 1, 1, 1, 'REVISÃO', 30, '%1', 'L1', 'OK')";
    EXPECT_EQ(resultado(u, extra.arg("2999-12-31")),
              "erro: A data 31/12/2999 não é um dia de aula dado no período da turma.");
    // With no dated activity in the class yet, the extra one goes under lesson 0.
    ASSERT_EQ(resultado(u, extra.arg("2026-03-02")), "0");
    // RETURNING 1 makes the UPDATE give back a value, so an accepted one would show as "1" where
    // the refusal is expected.
    EXPECT_EQ(resultado(u, "UPDATE TbFPATurma SET Dat_Aul = '1900-01-01' RETURNING 1"),
              "erro: A data 01/01/1900 não é um dia de aula dado no período da turma.");
    EXPECT_EQ(linhas("SELECT Dat_Aul::date::text FROM TbFPATurma"), "2026-03-02");
}

TEST_F(DiarioTest, TwoWorkstationsPostTheSameDay)
{
    const QString nome = criaUsuario("FCHDUP", "SENHA12", {"MitOpeFCH"});
    db::Connection& u = sessao(nome);
    u.begin();
    ASSERT_EQ(lanca(u, "2026-03-02", 2, "{1}", "{2}"), "2");
    auto segunda = outraEstacao(nome, "SELECT SpLancaPresencas('2026/1', 1, 1, 1, '2026-03-02', 1, '{2}', '{1}')");
    // The commit must wait until the second post is held by the first one's open transaction.
    // Committed earlier, the second could start afterwards and the two would never compete.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), segunda));
    u.commit();
    // Once released, the second post sees the committed day and is refused whole: BETO gets no
    // absence and the day keeps its two lessons. ANA missed lesson 2, the last, so her run is 1.
    EXPECT_EQ(segunda.get(), "erro: Já existem presenças/faltas apontadas para este dia.\nExclua e lance novamente.");
    EXPECT_EQ(um("SELECT count(*) FROM TbAulasDadas"), "2");
    EXPECT_EQ(contagens(), "1 1 1 | 2 - 0 | 3 - 0 | 4 - 0");
}

TEST_F(DiarioTest, LessonDayOfTheClass)
{
    db::Connection& u = usuario("FCHDAT", {});
    sql("UPDATE TbTurmas SET Dat_PriAul = '2026-02-02', Dat_UltAul = '2026-06-24' WHERE Cod_Cur = 1 AND Num_Niv = 1");
    sql("INSERT INTO TbDatSemAula (Num_Per, Dat_SemAul) VALUES ('2026/1', '2026-03-09')");
    // ini and fim bring their own quotes because they are pasted into the SQL, where NULL must
    // stand bare. The bounds include their ends: 4 March passes with fim on 4 March, while Monday
    // 16 March fails with fim on 13 March.
    const struct {
        int turma;
        const char* data;
        const char* ini;
        const char* fim;
        const char* pertence;
    } casos[] = {
        {1, "2026-03-02", "NULL", "NULL", "t"},              // Monday
        {1, "2026-03-04", "NULL", "NULL", "t"},              // Wednesday
        {1, "2026-03-01", "NULL", "NULL", "f"},             // Sunday
        {1, "2026-03-03", "NULL", "NULL", "f"},             // Tuesday
        {1, "2026-03-09", "NULL", "NULL", "f"},             // a day without class
        {1, "2026-01-26", "NULL", "NULL", "f"},             // before the first lesson
        {1, "2026-06-29", "NULL", "NULL", "f"},             // after the last
        {1, "2026-03-02", "'2026-03-03'", "NULL", "f"},     // before the bound given
        {1, "2026-03-04", "'2026-03-03'", "'2026-03-04'", "t"},
        {1, "2026-03-16", "NULL", "'2026-03-13'", "f"},
        {7, "2026-03-02", "NULL", "NULL", "f"},             // no such class
    };
    for (const auto& c : casos)
        EXPECT_EQ(resultado(u, QStringLiteral("SELECT Pertence FROM SpDataAulaValida('2026/1', 1, 1, %1, '%2', %3, %4)")
                                   .arg(c.turma)
                                   .arg(c.data, c.ini, c.fim)),
                  c.pertence)
            << c.data << c.ini << c.fim;
    // With the class's own first and last lesson cleared, the Monday refused above as too early is
    // accepted.
    sql("UPDATE TbTurmas SET Dat_PriAul = NULL, Dat_UltAul = NULL WHERE Cod_Cur = 1 AND Num_Niv = 1");
    EXPECT_EQ(resultado(u, "SELECT Pertence FROM SpDataAulaValida('2026/1', 1, 1, 1, '2026-01-26', NULL, NULL)"),
              "t");
}

// Where the attendance sheet is in use the grade sheet cannot type the counts; elsewhere a typed count stands
// until the sheet changes that enrolment's absences. The diary's own posting is never stopped.
TEST_F(DiarioTest, TheGradeSheetTypesCountsOnlyWithoutTheAttendanceSheet)
{
    // The user holds both rights, so the refusals below come from Flg_Fch and not from a missing
    // right.
    const QString nome = criaUsuario("CDMFAL", "SENHA12", {"MitOpeCDM", "MitOpeFCH"});
    db::Connection& u = sessao(nome);
    const cdm::Turma t = turma(u, 1);
    sql("UPDATE TbParametros SET Flg_Fch = 'S'");
    const QString recusa = testsupport::recusa([&] { cdm::GravaNota(u, t, 2, "Num_Fal", 5); });
    EXPECT_TRUE(recusa.startsWith("42501")) << recusa.toStdString();
    EXPECT_TRUE(recusa.contains(QStringLiteral("As faltas são lançadas pela Ficha de Chamada."))) << recusa.toStdString();
    EXPECT_TRUE(testsupport::recusa([&] { u.execute("UPDATE TbMatricula SET Num_FalCos = 9 WHERE Cod_Alu = 2"); })
                    .startsWith("42501"));
    EXPECT_EQ(lanca(u, "2026-03-02", 1, "{2}", "{1}"), "1");
    EXPECT_EQ(contagens(), "1 - 0 | 2 1 1 | 3 - 0 | 4 - 0");

    sql("UPDATE TbParametros SET Flg_Fch = 'N'");
    cdm::GravaNota(u, t, 2, "Num_Fal", 5);
    EXPECT_EQ(um("SELECT Num_Fal FROM TbMatricula WHERE Cod_Alu = 2"), "5");
    // BETO now has two stored absences, 2 and 4 March. The result is 2 and not 5 + 1 = 6, because
    // the post counts the absences again and overwrites the typed number.
    EXPECT_EQ(lanca(u, "2026-03-04", 1, "{2}", "{1}"), "1");
    EXPECT_EQ(um("SELECT Num_Fal FROM TbMatricula WHERE Cod_Alu = 2"), "2");
}
