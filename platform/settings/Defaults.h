#pragma once

#include <QString>

namespace settings {

// Values a fresh installation starts with, shipped with the program (":/radeze/defaults.ini") and overridden
// by the machine's settings store.
class Defaults {
public:
    static QString value(const QString& key);
    // Seconds a statement of a user connection waits for a record that another workstation holds before it is
    // cancelled ("Database/LockWaitSeconds"; 15 when unset or not a number; 0 waits without limit).
    static int lockWaitSeconds();
};

}  // namespace settings
