#include "tests/enrolment/DemoFixture.h"

// The calendar the demo is built on, for any day it may be created.
class DemoCalendarioTest : public DemoTest {};

// On every day of four years, a leap year among them: the current period holds the day with months of lessons on
// both sides; the periods run Monday to Friday, follow one another with holidays between them and are named term
// after term, three a year, the current one by the day's third of the year.
TEST_F(DemoCalendarioTest, EveryDayGivesARunningPeriodBetweenItsNeighbours)
{
    EXPECT_EQ(um("WITH p AS (SELECT d::date AS Dia, x.*, lead(x.Dat_PriAul) OVER w AS IniSeg, lead(x.Num_Per) OVER w AS PerSeg "
                 "            FROM generate_series(DATE '2027-01-01', DATE '2030-12-31', interval '1 day') d "
                 "           CROSS JOIN LATERAL FnPeriodosDemo(d::date) x "
                 "          WINDOW w AS (PARTITION BY d ORDER BY x.Desloc)) "
                 "SELECT coalesce(string_agg(DISTINCT Dia::text, ','), '') FROM p "
                 " WHERE Num_Per !~ '^[0-9]{4}/[1-3]$' "
                 "    OR extract(isodow FROM Dat_PriAul) <> 1 OR extract(isodow FROM Dat_UltAul) <> 5 "
                 "    OR Dat_UltAul - Dat_PriAul < 100 "
                 "    OR (IniSeg IS NOT NULL AND IniSeg - Dat_UltAul < 14) "
                 "    OR (PerSeg IS NOT NULL AND PerSeg <> CASE WHEN Num_Per LIKE '%/3' "
                 "                                            THEN split_part(Num_Per, '/', 1)::int + 1 || '/1' "
                 "                                            ELSE split_part(Num_Per, '/', 1) || '/' "
                 "                                                 || split_part(Num_Per, '/', 2)::int + 1 END) "
                 "    OR (Desloc = 0 AND (Dia - Dat_PriAul < 60 OR Dat_UltAul - Dia < 120 "
                 "                        OR Num_Per <> extract(year FROM Dia) || '/' || (extract(month FROM Dia)::int + 3) / 4))"),
              "");
    EXPECT_EQ(um("SELECT string_agg(Num_Per || ' ' || Dat_PriAul || ' ' || Dat_UltAul, ', ' ORDER BY Desloc) "
                 "FROM FnPeriodosDemo(DATE '2026-12-14')"),
              "2026/1 2025-12-08 2026-04-10, 2026/2 2026-04-27 2026-08-28, 2026/3 2026-09-14 2027-05-14, "
              "2027/1 2027-05-31 2027-10-01");
}
