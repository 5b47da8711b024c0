#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace settings {

// A database alias: where a named database of the suite lives. Every program of a workstation reads the
// same store, so pointing "RadEzePrd" at the branch's server moves all of them at once.
struct Alias {
    QString name;
    QString host;
    int port = 5432;
    QString database;
};

class AliasStore {
public:
    QStringList names() const;
    bool exists(const QString& name) const;
    std::optional<Alias> read(const QString& name) const;
    void write(const Alias& alias);  // adds or alters
    void remove(const QString& name);
};

// The alias every program opens its branch database through.
inline constexpr const char* kBranchAlias = "RadEzePrd";
// The database name every program names; quoted in SQL because of its capitals.
inline constexpr const char* kBranchDatabase = "RADEZE_DB";

}  // namespace settings
