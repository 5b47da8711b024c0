#pragma once

#include <QSettings>
#include <QString>

namespace settings {

// Folder of the suite's configuration files (XDG config home + "/radeze").
QString configDir();

// Folder of the suite's private data (the embedded server's cluster lives below it).
QString dataDir();

// Folder of the files installed with the programs (database and upgrade scripts): "share/radeze" beside the
// programs' "bin" folder, so an installed copy never depends on where it was built.
QString shareDir();

// Per-user values that the programs keep between runs: the short-date format, the temporary folder and the
// like. Keys are grouped as the programs ask for them ("International/sShortDate", "Environment/TMP").
class UserSettings {
public:
    UserSettings();
    bool contains(const QString& key) const;
    QString value(const QString& key) const;
    void setValue(const QString& key, const QString& value);
    void remove(const QString& key);

private:
    QSettings store_;
};

// Per-machine values shared by every program of the suite (aliases, the embedded server's port).
QSettings* machineSettings();

// Writes into the machine's settings what a machine where the demo branch is installed holds (the demo's
// login that F12 fills in the login window), shipped as ":/radeze/demo.ini". Only the demo's installer calls it.
void writeDemoSettings();

}  // namespace settings
