#include "enrolment/frontdesk/TFrmTabEnquadra.h"
#include "tests/enrolment/DemoFixture.h"

// The demo branch's front desk, on a clone of the template with the demo scripts applied.
class DemoBalcaoTest : public DemoTest {};

TEST_F(DemoBalcaoTest, EveryFrontDeskScreenHasData)
{
    aplicaDemo();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(um("SELECT count(DISTINCT (Num_Per, Dat)) || '/' || count(*) FROM TbLIEV"), "4/4");
    EXPECT_EQ(um("SELECT count(*) FROM TbLIEV L JOIN TbNiveis N ON N.Cod_Cur = L.Cod_Cur AND N.Num_Niv = L.Num_Niv "
                 "JOIN TbUsuarios U ON U.Cod_Usu = L.Cod_Usu"),
              "4");
    EXPECT_EQ(um("SELECT count(*) FROM TbCCT WHERE Num_Per = FnPeriodoDemo(0)"), "2");
    // The front desk's two, and the lists' two of enrolled students.
    EXPECT_EQ(um("SELECT count(*) FROM TbZizovAM WHERE Sgl_Uni = (SELECT Sgl_Uni FROM TbParametros)"), "4");
    EXPECT_EQ(um("SELECT dbo.SpCalculaSeqZIZOV(FnPeriodoDemo(0))"), "5");
    EXPECT_EQ(um("SELECT count(*) FROM TbLogAtd"), "3");
    // Every course content has a text, and every schooling a row of the current term in the up-to-11 table.
    EXPECT_EQ(um("SELECT count(*) FROM TbCtdCursos WHERE coalesce(Txt_Ctd, '') <> ''"), "12");
    EXPECT_EQ(um("SELECT count(*) FROM TbEscolaridade E WHERE NOT EXISTS (SELECT 1 FROM TbEscNiv EN "
                 "WHERE EN.Cod_Esc = E.Cod_Esc AND EN.Per = split_part(FnPeriodoDemo(0), '/', 2)::int)"),
              "0");
    // A later term with its plans and due dates, the target of moving an entry of the list.
    EXPECT_EQ(um("SELECT count(*) || '/' || count(Dat_Ven) FROM TbDatVen WHERE Num_Per = FnPeriodoDemo(1)"), "6/6");

    // Every level the placement tables suggest is the demo's, and a regular one has a class in the current period.
    for (const TFrmTabEnquadra::Definicao& tabela : {TFrmTabEnquadra::Ing1213N(), TFrmTabEnquadra::Ing1213S(),
                                                     TFrmTabEnquadra::Ing16a(), TFrmTabEnquadra::Esp12a()})
        for (const QString& nivel : tabela.sugestoes) {
            db::Query q(*adminConnection,
                        "SELECT C.Tip_Cur, (SELECT min(T.Dat_PriAul) FROM TbTurmas T WHERE T.Num_Per = FnPeriodoDemo(0) "
                        "AND T.Cod_Cur = N.Cod_Cur AND T.Num_Niv = N.Num_Niv) FROM TbNiveis N "
                        "JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur WHERE N.Sgl_Niv = :n AND C.Cod_Idi = :i");
            q.bind("n", nivel).bind("i", tabela.idioma).exec();
            ASSERT_TRUE(q.first()) << nivel.toStdString();
            if (q.value(0).asString() == "R")
                EXPECT_FALSE(q.value(1).isNull()) << nivel.toStdString();
        }
}
