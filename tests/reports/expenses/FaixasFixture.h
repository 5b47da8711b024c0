/*
 * Prepares the data for tests of pay by enrolment band and gives them short helpers. SetUp creates
 * periods, courses, classes, students and employees, but no enrolment and no band. A test adds
 * those with matricula and faixa, then reads the database function's rows as text with contadas.
 */
#pragma once

#include "reports/expenses/FaixasRemuneracao.h"
#include "tests/classes/StaffFixture.h"

// The branch "CTR" in periods 2025/1, 2025/3, 2026/1 (a first term) and 2026/2, a regular course per language (ADU 'I',
// ESP 'E', POR 'P') and the special English course ESPC, one class of each per period; students 1 to 60 and the
// employees JOAO (501) and MARIA (502), who settle instalments.
class FaixasTest : public StaffTest {
protected:
    void SetUp() override
    {
        // The inserts below go from parent to child: courses before levels, levels before classes.
        StaffTest::SetUp();
        sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES ('2025/1', '2025-02-03', '2025-06-27'), "
            "('2025/3', '2025-09-01', '2025-12-12'), "
            "('2026/1', '2026-02-02', '2026-06-26'), ('2026/2', '2026-08-03', '2026-12-11')");
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur, Ord_SeqCur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R', 1), (5, 'E', 'ESP', 'ESPANHOL', 'A', 'R', 5), "
            "(6, 'P', 'POR', 'PORTUGUES', 'A', 'R', 6), (9, 'I', 'ESPC', 'ESPECIAL', 'A', 'R', 9)");
        // This row alone sets course 9 apart; in TbCursos it is a regular English course like
        // course 1.
        sql("INSERT INTO TbCurEsp (Cod_Cur) VALUES (9)");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Ord_Seq, Sgl_Liv, Flg_Sit, Sgl_Niv, Flg_Uni) "
            "SELECT C, 1, C, 'L', 'A', 'N' || C, 'S' FROM unnest(ARRAY[1, 5, 6, 9]) C");
        // The two lists are crossed, giving 4 courses times 4 periods, 16 classes. With 99 places
        // each, a class has room for all 60 students.
        sql("INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Sgl_Uni, Num_MaxVag, Num_VagDsp) "
            "SELECT P, C, 1, 1, '24', 'CTR', 99, 99 FROM unnest(ARRAY[1, 5, 6, 9]) C, "
            "unnest(ARRAY['2025/1', '2025/3', '2026/1', '2026/2']) P");
        sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) "
            "SELECT n, 'ALUNO ' || n, 'F', 'CTR', 'A' FROM generate_series(1, 60) n");
        sql("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Flg_Sit) VALUES (501, 1, 'JOAO', 'A'), "
            "(502, 1, 'MARIA', 'A')");
    }

    // An enrolment whose instalment 1 was paid at the moment given (an SQL literal; NULL for none) by the employee.
    void matricula(const QString& periodo, int aluno, int curso, const QString& pagoEm, int usuario = 501,
                   const QString& flgMat = "MP")
    {
        // The course comes before the student in the SQL but after it in the parameters, so the
        // arg calls follow the numbered markers and not the signature.
        sql(QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, "
                           "Via_HE) VALUES ('%1', %2, 1, 1, %3, 'CTR', '%4', 'N')")
                .arg(periodo)
                .arg(curso)
                .arg(aluno)
                .arg(flgMat));
        // The word NULL means not paid, and then no instalment row is written at all. Other values
        // go into the SQL unquoted, so the caller supplies the quotes; the same literal fills both
        // the payment date and its date with time.
        if (pagoEm != "NULL")
            sql(QStringLiteral("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, "
                               "Dat_Pgt, Dat_HorPgt, Cod_Usu, Sgl_Uni) VALUES ('%1', %2, %3, 1, 1, 1, 1, (%4)::date, "
                               "%4, %5, 'CTR')")
                    .arg(periodo)
                    .arg(aluno)
                    .arg(curso)
                    .arg(pagoEm)
                    .arg(usuario));
    }
    // Adds one band for branch CTR. The value is pasted in as an SQL number, so it needs a decimal
    // point and not a comma.
    void faixa(const QString& periodo, QChar idioma, int ini, int fim, const QString& valor)
    {
        sql(QStringLiteral("INSERT INTO TbFxaRemVar (Sgl_Uni, Num_Per, Cod_Idi, nIniFxa, nFimFxa, nVlrRem) "
                           "VALUES ('CTR', '%1', '%2', %3, %4, %5)")
                .arg(periodo, QString(idioma))
                .arg(ini)
                .arg(fim)
                .arg(valor));
    }
    // SpMatFxaRemVar's rows: employee, language, rank, band, weight, value.
    QString contadas(db::Connection& c, const QString& idioma, const QString& periodo, const QString& anterior,
                     const QString& datBase = "2026-12-31", const QString& per1 = "S")
    {
        // The order uses column positions, language and then rank, so the expected text does not
        // depend on the order in which the function returns its rows. The arguments go in as
        // quoted text, the date included.
        return linhas(c, QStringLiteral("SELECT Cod_Usu, Cod_Idi, Seq, Faixa, QtdMult, Vlr_Rem FROM "
                                        "dbo.SpMatFxaRemVar('%1', '%2', '%3', '%4', '%5') ORDER BY 2, 3")
                             .arg(idioma, periodo, anterior, datBase, per1));
    }
};
