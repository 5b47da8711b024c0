/*
 * Copies one period's rows of TbDspProf to another through SpTransfDspProf, then checks that bad
 * pairs of periods are refused and leave no rows behind.
 */
#include "tests/registers/RegistersFixture.h"

class SubstitutosTest : public RegistersTest {};

TEST_F(SubstitutosTest, APeriodsListIsCopiedWholeToALaterEmptyPeriod)
{
    sql("INSERT INTO TbDspProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Sab, Flg_PX, Flg_QB) VALUES "
        "('2004/1', 1, 'MN', '', 'S', 'N'), ('2004/1', 2, 'T', 'M', 'N', 'S'), ('2004/3', 3, 'N', NULL, 'N', 'N')");
    EXPECT_EQ(um("SELECT SpTransfDspProf('2004/1', '2004/2')"), "2");
    // The COALESCE matters: a null Flg_Sab would turn its whole row null and string_agg would skip
    // it. Teacher 1 gives 1, MN, nothing, S, N.
    EXPECT_EQ(um("SELECT string_agg(Cod_Pro || Flg_Seg || COALESCE(Flg_Sab, '-') || Flg_PX || Flg_QB, ',' ORDER BY Cod_Pro) "
                 "FROM TbDspProf WHERE Num_Per = '2004/2'"),
              "1MNSN,2TMNS");
    const char* recusas[] = {
        "SELECT SpTransfDspProf('2004/1', '2004/3')",  // the destination has rows
        "SELECT SpTransfDspProf('2004/2', '2004/1')",  // not later
        "SELECT SpTransfDspProf('2004/1', '2004/1')",
        "SELECT SpTransfDspProf('2004/1', '9999/9')",  // the course line's pseudo-period
        "SELECT SpTransfDspProf('2005/1', '2005/2')",  // nothing to copy
    };
    for (const char* r : recusas)
        EXPECT_THROW(sql(r), db::DbError) << r;
    // Three rows inserted and two copied.
    EXPECT_EQ(um("SELECT count(*) FROM TbDspProf"), "5");
}
