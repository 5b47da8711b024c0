#pragma once

// The password scrambling lives with the connections: the database builder sets the supervisor's login with it.
#include "platform/db/Senha.h"
