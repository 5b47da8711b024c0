#pragma once

#include <QString>

namespace settings {

// Values a fresh installation starts with, shipped with the program (":/radeze/defaults.ini") and overridden
// by the machine's settings store.
class Defaults {
public:
    static QString value(const QString& key);
};

}  // namespace settings
