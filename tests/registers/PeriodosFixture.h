#pragma once

#include "tests/registers/RegistersFixture.h"

// A screen of the period set-up over the branch "CTR" whose current period is 2026/3, running around today, with
// 2026/2 before it and the course line's pseudo-period "9999/9".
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
                  "('2026/2', current_date - 240, current_date - 80), "
                  "('2026/3', current_date - 60, current_date + 120), ('9999/9', current_date - 250, current_date + 125)");
    }
};
