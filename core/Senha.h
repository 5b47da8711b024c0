#pragma once

// The password scrambling lives with the connections, below the programs: the server tool scrambles a new
// branch's supervisor password with it too.
#include "platform/db/Senha.h"
