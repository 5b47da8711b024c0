#pragma once

#include "tests/registers/RegistersFixture.h"

// A screen of the period set-up over the branch "CTR" whose current period is 2026/3, with 2026/2 before it
// and the course line's pseudo-period "9999/9".
template <typename Tela>
class PeriodosScreenTest : public RegisterScreenTest<Tela> {
protected:
    void SetUp() override
    {
        RegisterScreenTest<Tela>::SetUp();
        App::instance().session().Num_PerAtu = "2026/3";
        App::instance().session().sNumPerLV = "9999/9";
        this->sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV) VALUES ('CTR', '2026/3', '9999/9')");
        this->sql("INSERT INTO TbPeriodos (Num_Per, Dat_PriAul, Dat_UltAul) VALUES "
                  "('2026/2', '2026-02-23', '2026-07-03'), ('2026/3', '2026-08-03', '2026-12-11'), "
                  "('9999/9', '2026-01-05', '2026-12-18')");
    }
};
