#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace testsupport {

// What the server answered to work it must refuse: "SQLSTATE message" of the error raised (the message alone
// for a refusal of the program's own, which has no SQLSTATE), or "" when the work ran. A refusal is known by its
// cause, not by an error of any kind.
template <class F>
QString recusa(F&& trabalho)
{
    try {
        trabalho();
    } catch (const db::DbError& e) {
        return e.sqlState().isEmpty() ? e.message() : e.sqlState() + ' ' + e.message();
    }
    return {};
}

}  // namespace testsupport
