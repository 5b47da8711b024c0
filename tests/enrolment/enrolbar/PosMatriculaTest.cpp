/*
 * Runs the database functions that move, cancel, re-enrol, package, transfer out and collectively
 * pre-enrol students, then reads the tables back as short strings. A test writes its starting
 * enrolments, calls a function through SELECT, and compares summaries such as "2026/1 1.1.2 MP"
 * along with the free places of the classes. Many refusals are checked both by their exact message
 * and by rows and places found unchanged afterwards. Several tests log in as a second user,
 * because the administrator's connection would not show what a program user may do. One test keeps
 * a transaction open while another connection waits on it, so there the order of begin, wait and
 * commit matters.
 */
#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"
#include "tests/support/Bloqueio.h"

#include <future>

// Changes to written enrolments through the server functions, on the branch of EnrolmentTest with a second
// level (ABC2, class 1 of three places) and a class of the next period (ABC2.1 of 2026/2, two places).
class PosMatriculaTest : public EnrolmentTest {
protected:
    // The base set-up has to come first, since the UPDATE of 2026/1 below works on a period that
    // it creates. Both periods end in 2099, so rules about a period being over, such as the one
    // for packages, do not start to refuse as the calendar advances. NOR is a second registered
    // unit, needed as the destination of transfers out.
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv) VALUES (1, 2, 2, 'L2', 'A', 'ABC2')");
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2026/2', '2026-08-01', '2099-12-10')");
        sql("UPDATE TbPeriodos SET Dat_UltAul = '2099-06-30' WHERE Num_Per = '2026/1'");
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) VALUES "
            "('2026/1', 1, 2, 1, '24', 3, 'CTR', 'RJ'), ('2026/2', 1, 2, 1, '24', 2, 'CTR', 'RJ')");
        sql("INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('NOR', 'OUTRA', 'UNIDADE NORTE', 'RJ')");
        sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) "
            "SELECT '2026/2', p, 0, 'R' FROM generate_series(1, 5) p");
        // Due dates run at steps of thirty days from 10 August 2026: instalment 1 gets 0 added
        // days and instalment 3 gets (3 - 1) * 30 = 60, which is 9 October.
        sql("UPDATE TbDatVen SET Dat_Ven = DATE '2026-08-10' + (Num_Par - 1) * 30 WHERE Num_Per = '2026/2'");
    }

    // Writes an enrolment of course 1 at a chosen level straight into the table, with no server
    // function involved. No instalments are inserted here, yet tests mark rows of TbFF as paid
    // right after calling it, so the insert itself brings them about in the database.
    void matriculaNivel(int codAlu, int numNiv, int numTur, const QString& flgMat, int plano,
                        const QString& numPer = "2026/1")
    {
        db::Query q(*adminConnection,
                    "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                    "Pla_Pgto, Flg_DatVen) VALUES (:p, 1, :n, :t, :a, 'F', 'CTR', :m, :pl, 'PA')");
        q.bind("p", numPer).bind("n", numNiv).bind("t", numTur).bind("a", codAlu).bind("m", flgMat).bind("pl", plano);
        q.exec();
    }

    // Where a student's enrolment rows are, as "period course.level.class status" joined by ";".
    QString ondeEsta(int codAlu)
    {
        // string_agg gives null over no rows, hence the coalesce. btrim drops any padding of the
        // status, and the ORDER BY keeps the text stable for a student with several rows, as in
        // "2026/1 1.1.2 MP;2026/2 1.2.1 PM".
        return um(QStringLiteral("SELECT coalesce(string_agg(Num_Per || ' ' || Cod_Cur || '.' || Num_Niv || '.' || Num_Tur "
                                 "|| ' ' || btrim(Flg_Mat), ';' ORDER BY Num_Per, Cod_Cur, Num_Niv, Num_Tur), '') "
                                 "FROM TbMatricula WHERE Cod_Alu = %1").arg(codAlu));
    }
    // The classes a student's rows of a table are keyed by, as "level.class" joined by ",".
    QString chaves(const QString& tabela, int codAlu)
    {
        // DISTINCT folds several rows of one class into one key, so a complete move reads "2.1",
        // while a row left behind in the old class would show up as a second key.
        return um(QStringLiteral("SELECT coalesce(string_agg(DISTINCT Num_Niv || '.' || Num_Tur, ','), '') FROM %1 "
                                 "WHERE Cod_Alu = %2").arg(tabela).arg(codAlu));
    }
    // Reads membership as "package:level.class", so "1:1.2,1:2.1" is package 1 with two
    // enrolments. The period is not part of the text: members of two periods with the same level
    // and class look alike, and the test that mixes periods counts rows instead.
    QString pacotes(int codAlu)
    {
        return um(QStringLiteral("SELECT coalesce(string_agg(Cod_Pac || ':' || Num_Niv || '.' || Num_Tur, ',' "
                                 "ORDER BY Cod_Pac, Num_Niv, Num_Tur), '') FROM TbPacMat WHERE Cod_Alu = %1").arg(codAlu));
    }
    // Passes 0 for the group and null for the validity and the plan, which leaves the function to
    // find them itself. Package numbers are counted per student, so students 1 and 2 can both own
    // a package 1.
    void pacote(int codPac, int codAlu, int numNiv, int numTur)
    {
        sql(QStringLiteral("SELECT SpInsPacMat(%1, '2026/1', 1, %2, %3, %4, 0, NULL, NULL)")
                .arg(codPac).arg(numNiv).arg(numTur).arg(codAlu));
    }
};

// Moves one enrolment twice, from 1.1 to 1.2 and on to 2.1, after hanging a payment, an exemption
// and rows of two more tables on it. The first move stays within the level and the second leaves
// it, because what is keyed by level alone must follow only in the second case.
TEST_F(PosMatriculaTest, ClassMoveCarriesTheEnrolmentsRowsAndThePlace)
{
    matricula(1, 1, 1, "MP", 3);
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Par = 1");
    // Exempting instalment 3 also writes it off in TbFF, with code 2 where the payment above has
    // code 1. The final check relies on both codes surviving the moves.
    sql("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
        "VALUES ('2026/1', 1, 1, 1, 1, 3, 3, 'BOLSA')");
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) "
        "VALUES ('2026/1', 1, 1, 1, 1, 1, 10)");
    sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) "
        "VALUES ('2026/1', 1, 1, 1, 'C', 5)");
    // This enrolment of the next period must stay put. It sits in level 2, class 1, the same
    // numbers the second move goes to, so a function that overlooked the period would run into it.
    matriculaNivel(1, 2, 1, "PM", 2, "2026/2");
    EXPECT_EQ(vagas(1, 1), "1");

    // Same level, another class: the level's balance stays where it is.
    sql("SELECT SpTransfTurma('2026/1', 1, NULL, 1, 1, 1, 1, 1, 2)");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.1.2 MP;2026/2 1.2.1 PM");
    EXPECT_EQ(vagas(1, 1), "2");
    EXPECT_EQ(vagas(1, 2), "9");
    // Then another level: everything keyed by the enrolment follows, the exemption still writing its instalment off.
    sql("SELECT SpTransfTurma('2026/1', 1, NULL, 1, 1, 2, 1, 2, 1)");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.2.1 MP;2026/2 1.2.1 PM");
    EXPECT_EQ(vagas(1, 2), "10");
    // Class 2.1 of 2026/1 was created with three places and now holds one student, so two are
    // left; class 1.2 is back at its full ten.
    EXPECT_EQ(um("SELECT Num_VagDsp FROM TbTurmas WHERE Num_Per = '2026/1' AND Num_Niv = 2"), "2");
    EXPECT_EQ(um("SELECT string_agg(Num_Par || ':' || coalesce(Cod_Bxa::text, '-'), ',' ORDER BY Num_Par) FROM TbFF "
                 "WHERE Cod_Alu = 1 AND Num_Per = '2026/1' AND Num_Niv = 2"),
              "1:1,2:-,3:2");
    EXPECT_EQ(chaves("TbIsePar", 1), "2.1");
    EXPECT_EQ(chaves("TbFCB", 1), "2.1");
    EXPECT_EQ(um("SELECT Num_Niv FROM TbSaldoDebCre WHERE Cod_Alu = 1"), "2");
    // The log has one row per move: out of class 1 into 1.2, then out of class 2 into 2.1. Sorting
    // by destination level gives the same order as the moves.
    EXPECT_EQ(um("SELECT string_agg(Num_TurOri || '>' || Num_NivDst || '.' || Num_TurDst, ',' ORDER BY Num_NivDst) "
                 "FROM TbFTT WHERE Cod_Alu = 1"),
              "1>1.2,2>2.1");
    // The exemption's own guard is back in force after the move.
    EXPECT_EQ(erro("UPDATE TbIsePar SET Num_Tur = 3 WHERE Cod_Alu = 1"),
              "Somente a justificativa e a data de uma isenção podem ser alteradas.");
}

// Students 2 and 3 fill the two places of class 1, class 3 is cancelled but has five places, and
// class 9 is not registered. The refusals are then provoked one by one, and the state is checked
// once at the end, so a change made by an earlier call would still be noticed.
TEST_F(PosMatriculaTest, ClassMoveRefusalsLeaveEverythingWhereItWas)
{
    matricula(1, 1, 2, "PM", 2);
    matricula(2, 1, 1, "MP", 1);
    matricula(3, 1, 1, "MP", 1);
    matricula(4, 1, 2, "MT", 1);
    matriculaNivel(5, 2, 1, "PM", 1);
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF, Dat_Can) "
        "VALUES ('2026/1', 1, 1, 3, '24', 5, 'CTR', 'RJ', '2026-03-01')");
    // Two cases say something about the order of the checks. Student 4 is locked and his target
    // class 1 is also full, and the message about the status wins. Student 5 is enrolled at level
    // 2 alone, so the call names a row that does not exist and gets the same message as a wrong
    // status.
    const struct {
        int alu, turAtu, nivNov, turNov;
        const char* mensagem;
    } casos[] = {
        {1, 2, 1, 2, "ATENÇÃO ! Não é possível transferir o aluno para a mesma turma"},
        {1, 2, 1, 1, "Turma não possui mais vaga disponível."},
        {1, 2, 1, 3, "Atenção ! A turma foi cancelada."},
        {1, 2, 1, 9, "A turma escolhida não está cadastrada no período."},
        {4, 2, 1, 1, "ATENÇÃO ! Só é possível transferir de turma alunos matriculados ou pré-matriculados."},
        {2, 1, 1, 9, "A turma escolhida não está cadastrada no período."},
        {5, 1, 1, 2, "ATENÇÃO ! Só é possível transferir de turma alunos matriculados ou pré-matriculados."},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(erro(QStringLiteral("SELECT SpTransfTurma('2026/1', %1, NULL, 1, 1, %2, 1, %3, %4)")
                           .arg(c.alu).arg(c.turAtu).arg(c.nivNov).arg(c.turNov)),
                  QString::fromUtf8(c.mensagem))
            << c.alu << ">" << c.turNov;
    }
    // A row already in the class, and a level already held in another class.
    matricula(2, 1, 2, "PM", 1);
    // Student 2 now has rows in both 1.1 and 1.2, so this move would give two rows the same key.
    EXPECT_EQ(erro("SELECT SpTransfTurma('2026/1', 2, NULL, 1, 1, 1, 1, 1, 2)"),
              "Aluno já possui HE no nível/turma escolhido. Selecione outro nível/turma.");
    matriculaNivel(3, 2, 1, "PM", 1);
    sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Sgl_Uni, Cod_UF) "
        "VALUES ('2026/1', 1, 2, 2, '24', 5, 'CTR', 'RJ')");
    // Class 2.2 has five free places and student 3 is not in it. What stops the move is his row in
    // 2.1, since a move may not give him a second class of a level he already holds.
    EXPECT_EQ(erro("SELECT SpTransfTurma('2026/1', 3, NULL, 1, 1, 1, 1, 2, 2)"), "Nível já escolhido ou matriculado.");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.1.2 PM");
    EXPECT_EQ(parcelas(1), "1:-,2:12/03");
    EXPECT_EQ(um("SELECT count(*) FROM TbFTT"), "0");
    EXPECT_EQ(vagas(1, 1), "0");
}

TEST_F(PosMatriculaTest, ProgramUserRunsTheChangesUnderHisOwnCode)
{
    const QString login = createUser("SECPM", "SENHA12");
    const QString codUsu = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(login));
    db::Connection secretaria(QStringLiteral("SECRETARIA_PM"));
    // The user is created with the plain password but connects with its encoded form, so the
    // encoding has to be applied here.
    secretaria.open(database->as(login, CodificaSenha("SENHA12")));
    matricula(1, 1, 2, "PM", 2);
    try {
        // The administrator's calls in the other tests pass null as the user code; a program user
        // has to pass his own. The server computes the code plus one, which gives a number that is
        // not his.
        secretaria.execute(QStringLiteral("SELECT SpTransfTurma('2026/1', 1, %1 + 1, 1, 1, 2, 1, 2, 1)").arg(codUsu));
        ADD_FAILURE() << "another user's code was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "O usuário informado não é o usuário conectado.");
    }
    // The identical move succeeds with the right code, which also shows that the refused call had
    // left student 1 in class 1.2.
    secretaria.execute(QStringLiteral("SELECT SpTransfTurma('2026/1', 1, %1, 1, 1, 2, 1, 2, 1)").arg(codUsu));
    EXPECT_EQ(ondeEsta(1), "2026/1 1.2.1 PM");
    EXPECT_EQ(um("SELECT Cod_Usu FROM TbFTT"), codUsu);

    // Every change runs under a program user's own rights.
    matricula(2, 1, 2, "PM", 2);
    matricula(3, 1, 2, "MP", 1);
    matricula(4, 1, 2, "MT", 1);
    // The commands build on one another. Student 2 enters and leaves a package, gets a new
    // validity and is then cancelled. Student 4 is locked and must be re-enrolled before the
    // collective call, which takes enrolled students and fills both places of the 2026/2 class
    // with 3 and 4. Student 3 is transferred out last, while his origin row is still paid.
    for (const char* comando : {"SELECT SpInsPacMat(1, '2026/1', 1, 1, 2, 2, 0, NULL, NULL)",
                                "SELECT SpDelPacMat(1, '2026/1', 1, 1, 2, 2, NULL)",
                                "SELECT SpAltValPreMat('2026/1', 1, 1, 2, 2, current_date + 3)",
                                "SELECT SpDelMatricula('2026/1', 1, 1, 2, 2, true)",
                                "SELECT SpRematricula('2026/1', 1, 1, 2, 4)",
                                "SELECT SpUpdPMC('2026/1', 1, 1, 2, ARRAY[3, 4], 'CTR', current_date, '2026/2', 1, 2, 1)",
                                "SELECT SpTransfOutraUnidade('2026/1', 1, 1, 2, 3, 'NOR', '2026/2')"})
        EXPECT_NO_THROW(secretaria.execute(QString::fromUtf8(comando))) << comando;
    // Student 2 has vanished with his cancelled row. Student 3 reads TR in 2026/1 and PM in
    // 2026/2, student 4 MP and PM, because the period is the second sort key.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || btrim(Flg_Mat), ',' ORDER BY Cod_Alu, Num_Per) FROM TbMatricula "
                 "WHERE Cod_Alu > 1"),
              "3TR,3PM,4MP,4PM");
    EXPECT_EQ(um("SELECT Cod_Usu FROM TbTROU"), codUsu);
}

// The screens open under their rights; the server functions, which write as their owner, ask for the same.
TEST_F(PosMatriculaTest, ReEnrolmentAndTransferToAnotherUnitNeedTheirRights)
{
    // This user is created without a list of rights. Student 3 is paid and student 4 locked, which
    // are the states the two functions accept, so the absent right is the one reason left for a
    // refusal.
    const QString login = criaUsuario("SECSD", "SENHA12");
    db::Connection secretaria(QStringLiteral("SECRETARIA_SD"));
    secretaria.open(database->as(login, CodificaSenha("SENHA12")));
    matricula(3, 1, 2, "MP", 1);
    matricula(4, 1, 2, "MT", 1);
    const struct {
        const char* comando;
        const char* mensagem;
    } casos[] = {
        {"SELECT SpRematricula('2026/1', 1, 1, 2, 4)", "Usuário sem direito de rematricular alunos."},
        {"SELECT SpTransfOutraUnidade('2026/1', 1, 1, 2, 3, 'NOR', '2026/2')",
         "Usuário sem direito de transferir alunos para outra unidade."},
    };
    for (const auto& c : casos) {
        try {
            secretaria.execute(QString::fromUtf8(c.comando));
            ADD_FAILURE() << c.comando << " ran without its right";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem)) << c.comando;
        }
    }
    EXPECT_EQ(ondeEsta(3) + ";" + ondeEsta(4), "2026/1 1.1.2 MP;2026/1 1.1.2 MT");
    EXPECT_EQ(um("SELECT count(*) FROM TbTROU"), "0");
}

// Student 1 ends up with a package of two enrolments and student 2 with one of three, so the same
// kind of cancellation dissolves the first package and merely shrinks the second. The later part
// checks what blocks a cancellation.
TEST_F(PosMatriculaTest, CancellingAPreEnrolmentTakesItsRowsAndPackage)
{
    for (int a : {1, 2}) {
        matricula(a, 1, 2, "PM", 2);
        matriculaNivel(a, 2, 1, "PM", 2);
    }
    matriculaNivel(2, 2, 1, "PM", 2, "2026/2");
    sql("INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol) VALUES ('2026/1', 1, 1, 2, 1, 1)");
    sql("INSERT INTO TbValorAcuPago (Num_Per, Cod_Alu, Vlr_Acu) VALUES ('2026/1', 1, 100)");
    pacote(1, 1, 1, 2);
    pacote(1, 1, 2, 1);
    pacote(1, 2, 1, 2);
    pacote(1, 2, 2, 1);
    // The third member is inserted directly because pacote() is tied to 2026/1 and this enrolment
    // belongs to 2026/2.
    sql("INSERT INTO TbPacMat (Cod_Pac, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_Grp, Dat_VigIni, Pla_Pgto) "
        "VALUES (1, '2026/2', 1, 2, 1, 2, 0, '2026-01-01', 2)");

    // A two-member package goes whole; the other enrolment stays.
    sql("SELECT SpDelMatricula('2026/1', 1, 1, 2, 1, true)");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.2.1 PM");
    EXPECT_EQ(pacotes(1), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbFCB"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Alu = 1 AND Num_Niv = 1"), "0");
    // The student and his amount of 100 in TbValorAcuPago must outlive the cancelled enrolment.
    // The join of the two tables yields its row only if both are still there.
    EXPECT_EQ(um("SELECT count(*) || '|' || Vlr_Acu::text FROM TbAlunos, TbValorAcuPago WHERE TbAlunos.Cod_Alu = 1 "
                 "GROUP BY Vlr_Acu"),
              "1|100.00");
    // Class 2 has ten places. Students 1 and 2 had taken two of them and one has come back, which
    // gives 9.
    EXPECT_EQ(vagas(1, 2), "9");
    // A three-member package keeps two.
    sql("SELECT SpDelMatricula('2026/1', 1, 1, 2, 2, true)");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat WHERE Cod_Alu = 2"), "2");
    // Gone already: success. Paid or no longer a pre-enrolment: refused, nothing touched.
    sql("SELECT SpDelMatricula('2026/1', 1, 1, 2, 2, true)");
    // This payment serves two checks. It blocks the cancelling of the 2026/2 enrolment itself and,
    // at the end of the test, that of its unpaid partner in the package.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 2 AND Num_Per = '2026/2' AND Num_Par = 1");
    EXPECT_EQ(erro("SELECT SpDelMatricula('2026/2', 1, 2, 1, 2, true)"),
              "A pré-matrícula possui parcelas pagas ou isentas e não pode ser cancelada.");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 2 AND Num_Per = '2026/1'");
    EXPECT_EQ(erro("SELECT SpDelMatricula('2026/1', 1, 2, 1, 2, true)"), "Somente uma pré-matrícula pode ser cancelada.");
    EXPECT_EQ(ondeEsta(2), "2026/1 1.2.1 MP;2026/2 1.2.1 PM");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat WHERE Cod_Alu = 2"), "2");
    // Nor does a pre-enrolment leave a package whose other member is paid: that member would be priced anew.
    sql("UPDATE TbMatricula SET Flg_Mat = 'PM' WHERE Cod_Alu = 2 AND Num_Per = '2026/1'");
    EXPECT_EQ(erro("SELECT SpDelMatricula('2026/1', 1, 2, 1, 2, true)"),
              "Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.");
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat WHERE Cod_Alu = 2"), "2");
}

TEST_F(PosMatriculaTest, ReEnrolmentBringsTheEnrolmentBackWithItsPlace)
{
    matricula(1, 1, 1, "MP", 2);
    matricula(2, 1, 1, "MP", 2);
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Num_Par = 1");
    // Plain UPDATEs of the status are enough to bring the free places from 0 back to 2, so the
    // count is kept by the database and does not depend on calling a server function.
    sql("UPDATE TbMatricula SET Flg_Mat = 'TR', Flg_Fec = 'TROU', Sgl_UniPro = 'NOR' WHERE Cod_Alu = 1");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 2");
    EXPECT_EQ(vagas(1, 1), "2");
    sql("SELECT SpRematricula('2026/1', 1, 1, 1, 1)");
    // The return clears the closing mark and the destination unit as well as the status; the
    // coalesce shows the two nulls as "-".
    EXPECT_EQ(um("SELECT Flg_Mat || '|' || coalesce(Flg_Fec, '-') || '|' || coalesce(Sgl_UniPro, '-') FROM TbMatricula "
                 "WHERE Cod_Alu = 1"),
              "MP|-|-");
    EXPECT_EQ(vagas(1, 1), "1");
    EXPECT_EQ(erro("SELECT SpRematricula('2026/1', 1, 1, 1, 1)"),
              "Somente uma matrícula trancada ou transferida pode ser rematriculada.");

    // The last place is taken meanwhile: refused by the server, still locked.
    matricula(3, 1, 1, "PM", 1);
    EXPECT_EQ(erro("SELECT SpRematricula('2026/1', 1, 1, 1, 2)"), "Turma não possui mais vaga disponível.");
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 2"), "MT");
    // The class gets five places together with its cancellation, so that the refusal below cannot
    // come from a full class.
    sql("UPDATE TbTurmas SET Dat_Can = '2026-04-01', Num_VagDsp = 5 WHERE Num_Tur = 1 AND Cod_Cur = 1 AND Num_Niv = 1");
    EXPECT_EQ(erro("SELECT SpRematricula('2026/1', 1, 1, 1, 2)"), "Atenção ! A turma foi cancelada.");

    // A Lirvane enrolment keeps no count.
    matricula(4, 7, 1, "MT", 2, "9999/9");
    sql("SELECT SpRematricula('9999/9', 7, 1, 1, 4)");
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 4"), "MP");
    EXPECT_EQ(vagas(7, 1, "9999/9"), "null");
}

TEST_F(PosMatriculaTest, PackagesKeepTheirRules)
{
    matricula(1, 1, 2, "PM", 5);
    matriculaNivel(1, 2, 1, "MP", 5);
    matricula(2, 1, 2, "PM", 5);
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (3, 1, 'CTR')");
    // Two prices differ only in their start of validity. The package must take the one already in
    // force, 2026-01-01, and pass over the one that starts in 2099.
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 3, 1, 1, '2026-01-01', 1200), ('2026/1', 3, 1, 1, '2099-01-01', 1500)");

    // The next number makes a new package; the group and validity come from the registers, the plan from the row.
    pacote(1, 1, 1, 2);
    pacote(1, 1, 2, 1);
    EXPECT_EQ(pacotes(1), "1:1.2,1:2.1");
    EXPECT_EQ(um("SELECT Cod_Grp || '|' || Dat_VigIni::date || '|' || Pla_Pgto FROM TbPacMat WHERE Cod_Alu = 1 "
                 "AND Num_Niv = 1"),
              "3|2026-01-01|5");
    // Student 2 has no package, so number 3 is neither an existing one nor the next. Number 2
    // would be the next for student 1, but his enrolment is already in package 1. Class 9 holds no
    // enrolment, and that gets the same general message as an enrolment that does not qualify.
    const struct {
        int codPac, alu, niv, tur;
        const char* mensagem;
    } recusas[] = {
        {3, 2, 1, 2, "Pacote inexistente para este aluno."},
        {2, 1, 1, 2, "Esta matrícula não pode ser incluída em um pacote: ela já pertence a um pacote, possui parcela "
                     "paga, não está pré-matriculada ou matriculada, ou o período já terminou."},
        {1, 2, 1, 9, "Esta matrícula não pode ser incluída em um pacote: ela já pertence a um pacote, possui parcela "
                     "paga, não está pré-matriculada ou matriculada, ou o período já terminou."},
    };
    for (const auto& r : recusas)
        EXPECT_EQ(erro(QStringLiteral("SELECT SpInsPacMat(%1, '2026/1', 1, %2, %3, %4, 0, NULL, NULL)")
                           .arg(r.codPac).arg(r.niv).arg(r.tur).arg(r.alu)),
                  QString::fromUtf8(r.mensagem));
    // A paid member freezes the package.
    sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 1 AND Num_Niv = 2 AND Num_Par = 1");
    // The enrolment to be taken out, 1.2, is unpaid; its partner 2.1 carries the payment. The
    // write-off is removed afterwards so that the next calls get past this rule.
    EXPECT_EQ(erro("SELECT SpDelPacMat(1, '2026/1', 1, 1, 2, 1, NULL)"),
              "Matrícula(s) do pacote já possui(em) parcela(s) paga(s). O pacote não pode ser alterado.");
    sql("UPDATE TbFF SET Cod_Bxa = NULL WHERE Cod_Alu = 1");
    EXPECT_EQ(erro("SELECT SpDelPacMat(2, '2026/1', 1, 1, 2, 1, NULL)"), "A matrícula não pertence a este pacote.");
    // Fewer than two would remain: the package goes.
    sql("SELECT SpDelPacMat(1, '2026/1', 1, 1, 2, 1, NULL)");
    EXPECT_EQ(pacotes(1), "");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.1.2 PM;2026/1 1.2.1 MP");
}

TEST_F(PosMatriculaTest, CollectivePreEnrolmentIsAllOrNothingPerDestination)
{
    matricula(1, 1, 2, "MP", 1);
    matricula(2, 1, 2, "MD", 1);
    matricula(3, 1, 2, "PM", 1);
    // The placeholder takes the list of students, so one template serves the refused and the
    // accepted calls. The date thirty days ahead is the validity of the new pre-enrolments.
    const QString chamada = "SELECT SpUpdPMC('2026/1', 1, 1, 2, ARRAY[%1], 'CTR', current_date + 30, '2026/2', 1, 2, 1)";

    // A student not enrolled in the origin refuses the whole destination, naming it.
    EXPECT_EQ(erro(chamada.arg("1, 3")),
              "Pré-matrícula coletiva não efetuada na Turma ABC2.1, Período 2/2026: o(s) aluno(s) 3 não está(ão) "
              "matriculado(s) na turma atual ou já está(ão) na turma nova.");
    EXPECT_EQ(erro(chamada.arg("1, 2").replace("'CTR'", "'NOR'")),
              "A pré-matrícula coletiva só pode ser feita na própria unidade.");
    EXPECT_EQ(ondeEsta(1), "2026/1 1.1.2 MP");

    sql(chamada.arg("1, 2"));
    EXPECT_EQ(ondeEsta(2), "2026/1 1.1.2 MD;2026/2 1.2.1 PM");
    // Unlike a pre-enrolment written directly, a collective one has no instalments, although plans
    // exist for 2026/2.
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Num_Per = '2026/2'"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '2026/2' AND Dat_ValPreMat = current_date + 30"), "2");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '>' || Num_PerNov || ' ' || Num_NivNov || '.' || Num_TurNov, ',' "
                 "ORDER BY Cod_Alu) FROM TbPMC"),
              "1>2026/2 2.1,2>2026/2 2.1");
    // Both places of the destination are now taken. The call below still names student 1 as its
    // reason, so the check of the students answers before the one of the places.
    EXPECT_EQ(vagas(1, 1, "2026/2"), "0");
    // Already in the destination.
    EXPECT_TRUE(erro(chamada.arg("1")).contains("o(s) aluno(s) 1 não"));
}

// Shows that the places are counted after waiting for a competing transaction, not before. Student
// 5 takes one of two places without committing, the second connection asks for both and has to
// wait, and after the commit it finds one place for two students.
TEST_F(PosMatriculaTest, CollectivePlaceTakenMeanwhileByAnotherWorkstation)
{
    matricula(1, 1, 2, "MP", 1);
    matricula(2, 1, 2, "MP", 1);
    // The user is created before begin(), so that his creation cannot sit uncommitted in the
    // transaction opened next.
    const db::ConnectParams estacao = database->as(createUser("estacao", "e1"), CodificaSenha("e1"));
    adminConnection->begin();
    matriculaNivel(5, 2, 1, "PM", 1, "2026/2");
    // launch::async forces a real thread; a deferred call would not start until get(), and there
    // would be nothing to wait for. The message comes back as the result, so the comparison
    // happens in the test's own thread.
    auto outra = std::async(std::launch::async, [params = estacao] {
        db::Connection c(QStringLiteral("outra_estacao_pmc"));
        c.open(params);
        try {
            c.execute("SELECT SpUpdPMC('2026/1', 1, 1, 2, ARRAY[1, 2], 'CTR', current_date + 30, '2026/2', 1, 2, 1)");
        } catch (const db::DbError& e) {
            return e.message();
        }
        return QStringLiteral("<no error>");
    });
    // The check must not end the test early: the future's destructor waits for the thread, which
    // waits for the lock that the commit below releases. For the same reason get() comes after the
    // commit.
    EXPECT_TRUE(testsupport::aguardaBloqueio(database->admin(), outra));
    adminConnection->commit();
    EXPECT_EQ(outra.get(), "Nº de alunos não pode ser maior\r\nque nº de vagas diponíveis\r\nda Turma ABC2.1, Período 2/2026.");
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Num_Per = '2026/2'"), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbPMC"), "0");
    EXPECT_EQ(vagas(1, 1, "2026/2"), "1");
}

TEST_F(PosMatriculaTest, TransferOutMarksTheEnrolmentAndGivesThePlaceBack)
{
    matricula(1, 1, 1, "MP", 2);
    matricula(2, 1, 1, "PM", 2);
    EXPECT_EQ(vagas(1, 1), "0");
    // The function returns the moment of the transfer, and the same value must be found in TbTROU.
    // It is compared with the server's clock, so a difference to the local clock does not matter.
    const QString quando = um("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 1, 1, 'NOR', '2026/2')");
    EXPECT_EQ(um("SELECT ('" + quando + "'::timestamp BETWEEN LOCALTIMESTAMP - interval '1 minute' AND LOCALTIMESTAMP + interval '1 second')"),
              "true");
    EXPECT_EQ(um("SELECT Flg_Mat || '|' || Flg_Fec || '|' || Sgl_UniPro FROM TbMatricula WHERE Cod_Alu = 1"), "TR|TROU|NOR");
    EXPECT_EQ(um("SELECT Sgl_UniDst || '|' || Num_PerDst || '|' || (Dat_Trf = '" + quando + "'::timestamp) FROM TbTROU"),
              "NOR|2026/2|true");
    EXPECT_EQ(vagas(1, 1), "1");
    EXPECT_EQ(parcelas(1), "1:-,2:12/03");

    // Three different causes share one message: student 1 has already been transferred, student 2
    // is only pre-enrolled and student 3 has no enrolment in the class.
    const struct {
        int alu;
        const char* destino;
        const char* mensagem;
    } recusas[] = {
        {1, "NOR", "Somente uma matrícula paga da própria unidade pode ser transferida."},
        {2, "NOR", "Somente uma matrícula paga da própria unidade pode ser transferida."},
        {3, "NOR", "Somente uma matrícula paga da própria unidade pode ser transferida."},
    };
    for (const auto& r : recusas)
        EXPECT_EQ(erro(QStringLiteral("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 1, %1, '%2', '2026/2')")
                           .arg(r.alu).arg(r.destino)),
                  QString::fromUtf8(r.mensagem));
    // MD passes as a paid enrolment just as MP does. With the status out of the way, the refusals
    // below come from the destination: the own unit CTR, or XYZ, which is not registered.
    sql("UPDATE TbMatricula SET Flg_Mat = 'MD' WHERE Cod_Alu = 2");
    for (const char* destino : {"CTR", "XYZ", ""})
        EXPECT_EQ(erro(QStringLiteral("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 1, 2, '%1', '2026/2')").arg(destino)),
                  "Selecione a filial de destino.");
    // A destination starting with "FRQ - " is a franchise and needs a name after the prefix. It is
    // not looked up among the units: "FRQ - ESCOLA SUL" is accepted below and stored whole.
    EXPECT_EQ(erro("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 1, 2, 'FRQ - ', '2026/2')"),
              "Digite o nome da franquia de destino (até 20 caracteres).");
    sql("SELECT SpTransfOutraUnidade('2026/1', 1, 1, 1, 2, 'FRQ - ESCOLA SUL', '9999/9')");
    EXPECT_EQ(um("SELECT Sgl_UniPro FROM TbMatricula WHERE Cod_Alu = 2"), "FRQ - ESCOLA SUL");
    EXPECT_EQ(vagas(1, 1), "2");
}

TEST_F(PosMatriculaTest, ValidityChangesOnlyAPreEnrolment)
{
    matricula(1, 1, 2, "PM", 1);
    // Today is the earliest validity accepted; yesterday is refused below. The last check finds
    // this date again, so neither refusal has changed it.
    sql("SELECT SpAltValPreMat('2026/1', 1, 1, 2, 1, current_date)");
    EXPECT_EQ(um("SELECT Dat_ValPreMat = current_date FROM TbMatricula WHERE Cod_Alu = 1"), "true");
    EXPECT_EQ(erro("SELECT SpAltValPreMat('2026/1', 1, 1, 2, 1, current_date - 1)"), "Data Inferior à data atual!");
    sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 1");
    EXPECT_EQ(erro("SELECT SpAltValPreMat('2026/1', 1, 1, 2, 1, current_date + 5)"),
              "Esta matrícula não é mais uma pré-matrícula; a validade não foi alterada.");
    EXPECT_EQ(um("SELECT Dat_ValPreMat = current_date FROM TbMatricula WHERE Cod_Alu = 1"), "true");
}

TEST_F(PosMatriculaTest, PromotionalMessageNeedsTheRight)
{
    // MitPreMatCol is the right that opens the message to a user. The second user has none, and
    // the text written here must still be there after his attempt.
    sessao(criaUsuario("SECMP", "SENHA12", {"MitPreMatCol"})).execute("SELECT SpAltMsgPrmPMC('Matricule-se já!')");
    EXPECT_EQ(um("SELECT Sgl_Uni || ':' || Msg_PrmPMC FROM TbParametros"), "CTR:Matricule-se já!");

    try {
        sessao(criaUsuario("SECSD", "SENHA12")).execute("SELECT SpAltMsgPrmPMC('OUTRA')");
        ADD_FAILURE() << "accepted without the right";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "Usuário sem direito de alterar a mensagem promocional.");
    }
    EXPECT_EQ(um("SELECT Msg_PrmPMC FROM TbParametros WHERE Sgl_Uni = 'CTR'"), "Matricule-se já!");
}
