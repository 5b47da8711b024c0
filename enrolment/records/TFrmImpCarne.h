#pragma once

#include "platform/report/PageModel.h"

#include <QString>
#include <QVariant>

// The payment booklet: one coupon (84,9 × 195,8 mm, three to a Letter page) per open instalment with something to
// pay, of one student, one class, a whole period or one Lirvane level. Exempt instalments and those of 0,00 get
// none. The amounts are the financial record's (FnValorParcelaAberta: discount, fine, bank fee and the level's
// balance on its first open instalment).
class TFrmImpCarne {
public:
    struct Filtro {
        QString NumPer;  // stored form
        QVariant CodAlu;
        QVariant CodCur;
        QVariant NumNiv;
        QVariant NumTur;
    };

    explicit TFrmImpCarne(Filtro filtro);
    report::PageModel Renderiza() const;

private:
    Filtro filtro_;
};
