#pragma once

#include "platform/report/PageModel.h"

// The classrooms report: every room in room order under the register header "SALAS DE AULA"; no page at all
// when there is no room.
class TFrmImpSalas {
public:
    static report::PageModel Gera();
};
