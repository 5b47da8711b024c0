#pragma once

#include "core/session/TFrmLoginSatelite.h"

namespace quenor {

// The program's version, in the captions of the login and the main window.
inline const QString kVersao = QStringLiteral("3.1");

// Quenor's login: its caption and messages, the right MitQuenor, the branch of the parameter row read once the
// right passed (without the row the login ends without a word); a refusal of the server never ends the program,
// the third user check that found no user does.
RegrasLogin RegrasQuenor();

// Quenor's run: the branch database located, the login, the main window and its event loop. Every way out ends
// with status 0.
int ExecutaQuenor();

}  // namespace quenor
