#pragma once

#include <QString>

// Pure text, number and control routines shared by every screen.

// The text without surrounding blanks, every inner blank replaced by "_" (user names become login names).
QString TrocaEspacos(const QString& text);
