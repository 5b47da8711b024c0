#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"


// The demo branch as ./run.sh opens it: a cashier with his account and students in every enrolment status.
class DemoMatriculaTest : public testsupport::DatabaseTest {};

TEST_F(DemoMatriculaTest, CashierAndEnrolmentsOfEveryStatus)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    db::Query q(*adminConnection,
                "SELECT (SELECT count(*) FROM TbUsuarios u JOIN TbPlaConta p ON p.Num_Cnt = u.Num_Cnt AND p.Sgl_Uni = 'CEN'), "
                "string_agg(DISTINCT M.Flg_Mat || CASE WHEN M.Num_Per = '9999/9' THEN '-LV' ELSE '' END, ',') "
                "FROM TbMatricula M WHERE M.Num_Per IN (FnPeriodoDemo(0), '9999/9')");
    q.exec();
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).asInt(), 3);  // the supervisor and the demo's two cashiers
    EXPECT_EQ(q.value(1).asString(), "MD,MP,MP-LV,MT,PM,PM-LV,TR");
    db::Query md(*adminConnection, "SELECT Flg_MatDep, (SELECT count(*) FROM TbFF F WHERE F.Cod_Alu = 9 AND F.Num_Per = FnPeriodoDemo(-1) "
                                   "AND F.Cod_Bxa IS NULL) FROM TbMatricula WHERE Flg_Mat = 'MD'");
    md.exec();
    ASSERT_TRUE(md.first());
    EXPECT_EQ(md.value(0).asString(), "O");
    EXPECT_EQ(md.value(1).asInt(), 1);
}
