#pragma once

#include "platform/db/Connection.h"

// Queries of the database upgrade.
class TDmAtualBD {
public:
    explicit TDmAtualBD(db::Connection& c) : c_(c) {}
    // QryVerifNovaColuna: whether TbParametros already has the version column nNumVrs.
    bool TemColunaVersao();

private:
    db::Connection& c_;
};
