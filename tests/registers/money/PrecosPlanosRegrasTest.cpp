// Server rules of price tables and payment plans: the price rounding, the generation of a new table, the guards
// on deleting groups and plans, the due-date rows of a plan and the propagation of changed due dates.
#include "tests/registers/ServidorFixture.h"

namespace {

class PrecosPlanosRegrasTest : public ServidorTest {
protected:
    // Courses 1 (English, regular, two active levels and an inactive one), 2 (Spanish, regular) and 3 (course
    // line); groups 1 and 2.
    void cursos()
    {
        sql("INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES "
            "(1, 'I', 'ADU', 'ADULTOS', 'A', 'R'), (2, 'E', 'ESP', 'ESPANHOL', 'A', 'R'), "
            "(3, 'I', 'LV', 'LIRVANE', 'A', 'F')");
        sql("INSERT INTO TbNiveis (Cod_Cur, Num_Niv, Sgl_Niv, Sgl_Liv, Flg_Sit, Ord_Seq) VALUES "
            "(1, 1, 'ADU1', 'L', 'A', 1), (1, 2, 'ADU2', 'L', 'A', 2), (1, 3, 'ADU3', 'L', 'I', 3), "
            "(2, 1, 'ESP1', 'L', 'A', 4), (3, 1, 'LV1', 'L', 'A', 5)");
        sql("INSERT INTO TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (1, 'GRUPO 1'), (2, 'GRUPO 2')");
    }
};

TEST_F(PrecosPlanosRegrasTest, TypedValueIsKeptOnlyWhenEvenlySplit)
{
    const char* casos[][2] = {
        {"100.20", "100.20"}, {"120.00", "120.00"}, {"0.60", "0.60"}, {"100.00", "100.80"},
        {"99.99", "100.80"},  {"101.00", "102.00"}, {"1.19", "1.20"}, {"100.80", "100.80"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(QStringLiteral("SELECT FnArredondaPreco(%1) = %2").arg(c[0], c[1])), "true") << c[0];
}

TEST_F(PrecosPlanosRegrasTest, GenerationFromABaseTableAndWithAFixedValue)
{
    cursos();
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, '2026-01-01', 1000.20), ('2026/1', 1, 1, 3, '2026-01-01', 600.00), "
        "('2026/1', 2, 1, 1, '2026-01-01', 900.00), ('2026/1', 1, 2, 1, '2026-01-01', 500.00), "
        "('2026/1', 1, 1, 1, '2025-06-01', 10.00), ('2026/2', 1, 1, 1, '2026-03-01', 1.00)");
    // 10 % over every English level of the base validity, group 1 only; an existing target row is replaced.
    EXPECT_EQ(linhas("SELECT SpGeraTabPrecos('2026/2', '2026-03-01', 'P', 10, 'A', '2026/1', '2026-01-01', NULL, 1, 'I', "
                 "'T', NULL, NULL)"),
              "2");
    EXPECT_EQ(linhas("SELECT Cod_Grp, Cod_Cur, Num_Niv, Vlr_Int FROM TbPrecos WHERE Num_Per = '2026/2' ORDER BY 1, 2, 3"),
              "1 1 1 1100.40 | 1 1 3 660.00");
    // A reduction for one level of every group.
    EXPECT_EQ(linhas("SELECT SpGeraTabPrecos('2026/2', '2026-04-01', 'P', 50, 'R', '2026/1', '2026-01-01', NULL, NULL, "
                 "'I', 'N', 1, 1)"),
              "2");
    EXPECT_EQ(linhas("SELECT Cod_Grp, Vlr_Int FROM TbPrecos WHERE Dat_VigIni = '2026-04-01' ORDER BY 1"),
              "1 500.40 | 2 450.00");
    // A fixed value for every group and active regular level: the inactive level and the course line get none.
    EXPECT_EQ(linhas("SELECT SpGeraTabPrecos('2026/3', '2026-08-01', 'F', NULL, NULL, NULL, NULL, 100, NULL, NULL, 'T', "
                 "NULL, NULL)"),
              "6");
    EXPECT_EQ(linhas("SELECT DISTINCT Vlr_Int FROM TbPrecos WHERE Num_Per = '2026/3'"), "100.80");
    // Nothing in scope writes nothing.
    EXPECT_EQ(erro("SELECT SpGeraTabPrecos('2026/3', '2026-09-01', 'P', 5, 'A', '2026/1', '2030-01-01', NULL, NULL, "
                   "NULL, 'T', NULL, NULL)"),
              "Nenhum preço foi gerado para as opções escolhidas.");
}

TEST_F(PrecosPlanosRegrasTest, GenerationNeverWritesAPriceOfZeroOrLess)
{
    cursos();
    // Base rows of 0,00 and less were written before prices were checked: they are no price and give none.
    sql("ALTER TABLE TbPrecos DROP CONSTRAINT CkTbPrecos_VlrInt");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 1, 1, 1, '2026-01-01', 1000.20), ('2026/1', 1, 1, 2, '2026-01-01', 0), "
        "('2026/1', 1, 2, 1, '2026-01-01', -50.00)");
    EXPECT_EQ(linhas("SELECT SpGeraTabPrecos('2026/2', '2026-03-01', 'P', 10, 'A', '2026/1', '2026-01-01', NULL, NULL, "
                     "NULL, 'T', NULL, NULL)"),
              "1");
    // A reduction just below 100 % still leaves the smallest price that splits evenly.
    EXPECT_EQ(linhas("SELECT SpGeraTabPrecos('2026/2', '2026-04-01', 'P', 99.99, 'R', '2026/1', '2026-01-01', NULL, "
                     "NULL, NULL, 'T', NULL, NULL)"),
              "1");
    EXPECT_EQ(linhas("SELECT Dat_VigIni::text, Cod_Cur, Num_Niv, Vlr_Int FROM TbPrecos WHERE Num_Per = '2026/2' ORDER BY 1"),
              "2026-03-01 1 1 1100.40 | 2026-04-01 1 1 1.20");
    EXPECT_EQ(erro("SELECT SpGeraTabPrecos('2026/2', '2026-05-01', 'P', 10, NULL, '2026/1', '2026-01-01', NULL, NULL, "
                   "NULL, 'T', NULL, NULL)"),
              "Aumento ou Redução não escolhido !");
}

TEST_F(PrecosPlanosRegrasTest, GroupInUseIsNotDeleted)
{
    cursos();
    sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
    sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) VALUES "
        "('2026/1', 2, 1, 1, '2026-01-01', 120.00)");
    EXPECT_EQ(erro("DELETE FROM TbGrpPrc WHERE Cod_Grp = 1"), "Grupo em uso não pode ser excluído.");
    EXPECT_EQ(erro("DELETE FROM TbGrpPrc WHERE Cod_Grp = 2"), "Grupo em uso não pode ser excluído.");
    sql("INSERT INTO TbGrpPrc (Cod_Grp, Dsc_Grp) VALUES (3, 'LIVRE')");
    EXPECT_EQ(erro("DELETE FROM TbGrpPrc WHERE Cod_Grp = 3"), "");
}

TEST_F(PrecosPlanosRegrasTest, DueDateRowsComeAndGoWithTheirPlan)
{
    sql("INSERT INTO TbParametros (Sgl_Uni, sNumPerLV) VALUES ('CTR', '9999/9')");
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES "
        "('2026/1', 1, 0, 'R'), ('2026/1', 4, 0, 'RV'), ('9999/9', 6, 0, 'F')");
    sql("INSERT INTO TbCoPrvPgt (Num_Per, Tip_Prv, Flg_DatVen, Pla_Pgto, Num_Par) VALUES ('2026/1', 'MP', 'PA', 4, 3)");
    EXPECT_EQ(linhas("SELECT Num_Per, Pla_Pgto, Num_Par, Dat_Ven IS NULL FROM TbDatVen ORDER BY 1, 2, 3"),
              "2026/1 4 2 true | 2026/1 4 3 true | 2026/1 4 4 true");

    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par) "
        "VALUES ('2026/1', 1, 1, 1, 1, 4, 1)");
    EXPECT_EQ(erro("DELETE FROM TbPlanoPgto WHERE Pla_Pgto = 4"), "Plano de pagamento em uso não pode ser excluído.");
    sql("DELETE FROM TbFF");
    EXPECT_EQ(erro("DELETE FROM TbPlanoPgto WHERE Pla_Pgto = 4"), "");
    EXPECT_EQ(linhas("SELECT (SELECT count(*) FROM TbDatVen) + (SELECT count(*) FROM TbCoPrvPgt)"), "0");
}

TEST_F(PrecosPlanosRegrasTest, ChangedDueDateReachesTheOpenInstalmentsOfItsSet)
{
    sql("INSERT INTO TbPlanoPgto (Num_Per, Pla_Pgto, Per_Acr, Flg_TipCur) VALUES ('2026/1', 5, 0, 'R')");
    sql("UPDATE TbDatVen SET Dat_Ven = '2026-03-10', Dat_Alt4 = '2026-03-20' WHERE Num_Par = 3");
    // Students 1 (standard set), 2 (no set: standard), 3 (A1), 4 (A4), 5 (standard, instalment paid).
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_DatVen) VALUES "
        "('2026/1', 1, 1, 1, 1, 'PA'), ('2026/1', 1, 1, 1, 2, NULL), ('2026/1', 1, 1, 1, 3, 'A1'), "
        "('2026/1', 1, 1, 1, 4, 'A4'), ('2026/1', 1, 1, 1, 5, 'PA')");
    sql("INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven, Cod_Bxa) "
        "SELECT '2026/1', a, 1, 1, 1, 5, p, '2026-01-01', CASE WHEN a = 5 THEN 1 END "
        "FROM generate_series(1, 5) a, generate_series(3, 4) p");
    const QString datas = "SELECT string_agg(Dat_Ven::date::text, ' ' ORDER BY Cod_Alu) FROM TbFF WHERE Num_Par = ";

    sql("UPDATE TbDatVen SET Dat_Ven = '2026-04-10' WHERE Num_Par = 3");
    EXPECT_EQ(linhas(datas + "3"), "2026-04-10 2026-04-10 2026-01-01 2026-01-01 2026-01-01");
    sql("UPDATE TbDatVen SET Dat_Alt4 = '2026-04-20' WHERE Num_Par = 3");
    EXPECT_EQ(linhas(datas + "3"), "2026-04-10 2026-04-10 2026-01-01 2026-04-20 2026-01-01");
    sql("UPDATE TbDatVen SET Dat_Alt1 = '2026-04-15' WHERE Num_Par = 3");
    EXPECT_EQ(linhas(datas + "3"), "2026-04-10 2026-04-10 2026-04-15 2026-04-20 2026-01-01");
    // A cleared date is not carried; other instalments are untouched.
    sql("UPDATE TbDatVen SET Dat_Ven = NULL WHERE Num_Par = 3");
    EXPECT_EQ(linhas(datas + "3"), "2026-04-10 2026-04-10 2026-04-15 2026-04-20 2026-01-01");
    EXPECT_EQ(linhas(datas + "4"), "2026-01-01 2026-01-01 2026-01-01 2026-01-01 2026-01-01");
}

}  // namespace
