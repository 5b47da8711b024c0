#pragma once

#include "platform/db/Connection.h"

// Queries of the database upgrade.
class TDmAtualBD {
public:
    explicit TDmAtualBD(db::Connection& c) : c_(c) {}
    // QryVerifNovaColuna: whether TbParametros already has the version column nNumVrs.
    bool TemColunaVersao();
    // The stored version in hundredths (0 when never set).
    int LeVersao();
    // QryAtualParam: stores the version, given in hundredths.
    void GravaVersao(int centesimos);

private:
    db::Connection& c_;
};
