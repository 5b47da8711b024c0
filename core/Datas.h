#pragma once

#include <QDate>

// Today's date from the server clock, never the workstation's.
QDate ObtemDataServidor();
