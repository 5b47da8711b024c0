#pragma once

#include "core/session/TFrmLoginSatelite.h"

// Sirnel's login: its caption and messages, the right MitSirnel, and the branch's parameter row (branch, its
// operating name, the current period) read before the right is checked; without the row the login ends
// without a message.
RegrasLogin RegrasSirnel();

// Sirnel's run: the branch database located, the login, the main window and its event loop. Every way out
// ends with status 0.
int ExecutaSirnel();
