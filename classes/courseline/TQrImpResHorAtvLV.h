#pragma once

#include "classes/courseline/ReservasLV.h"
#include "platform/report/PageModel.h"

// "AGENDA SEMANAL PARA ATIVIDADES LIRVANE", A4 portrait: the week's days with their bookings by start, teacher,
// activity and level; a day without bookings says so and has nothing under it. No pages for an empty week.
struct TQrImpResHorAtvLV {
    static report::PageModel Gera(const QList<lirvane::LinhaAgendaLV>& linhas);
};
