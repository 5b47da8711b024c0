#pragma once

#include <QIcon>

// The suite's own icon, drawn here (no third-party artwork): an open book on a navy tile. Every program sets it
// as its application icon, so every window shows it.
QIcon IconeSuite();
