/*
 * Exercises the stored settings by writing values and reading them back: connection aliases, the
 * administrator's login with its file permissions, and the lock wait with its fallback.
 */
#include "platform/settings/AdminSecret.h"
#include "platform/settings/AliasStore.h"
#include "platform/settings/Defaults.h"
#include "platform/settings/Settings.h"

#include <QFileInfo>
#include <memory>
#include <gtest/gtest.h>

TEST(AliasStore, AddsAltersReadsAndRemoves)
{
    settings::AliasStore store;
    EXPECT_FALSE(store.exists("RadEzePrd"));
    store.write({"RadEzePrd", "10.0.0.5", 5433, "RADEZE_DB"});
    store.write({"MasterTmp", "localhost", 5432, "postgres"});
    // Names come back sorted, not in the order written.
    EXPECT_EQ(store.names(), (QStringList{"MasterTmp", "RadEzePrd"}));
    // Writing an existing name replaces its entry: the port goes from 5433 to 5432.
    store.write({"RadEzePrd", "servidor", 5432, "RADEZE_DB"});
    const auto a = store.read("RadEzePrd");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->host, "servidor");
    EXPECT_EQ(a->port, 5432);
    EXPECT_EQ(a->database, "RADEZE_DB");
    store.remove("MasterTmp");
    EXPECT_FALSE(store.read("MasterTmp"));
}

TEST(AdminSecret, KeptInAnOwnerOnlyFile)
{
    // Needs a settings location where no login has been stored yet.
    EXPECT_FALSE(settings::AdminSecret::read());
    // The password mixes =, ; and a quote, which are delimiters in many text formats, to prove it
    // returns unchanged.
    settings::AdminSecret::write({"sa", "s3cr=t;\"x"});
    const auto login = settings::AdminSecret::read();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->password, "s3cr=t;\"x");
    const QFileInfo file(settings::AdminSecret::path());
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    const QFileInfo dir(file.absolutePath());
    // On a directory, the execute bit is the right to enter it.
    EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), 0);
}

// The lock wait limit of user connections: 15 s unless the machine's settings say otherwise.
TEST(Defaults, LockWaitSecondsFromTheMachineSettings)
{
    std::unique_ptr<QSettings> machine(settings::machineSettings());
    // The null string stands for an absent key; "0" is kept as a valid limit, while "x" and "-2"
    // give 15.
    for (const auto& [stored, seconds] : {std::pair<QString, int>{{}, 15}, {"4", 4}, {"0", 0}, {"x", 15}, {"-2", 15}}) {
        SCOPED_TRACE(stored.toStdString());
        if (stored.isNull())
            machine->remove("Database/LockWaitSeconds");
        else
            machine->setValue("Database/LockWaitSeconds", stored);
        // Writes the pending change out before Defaults reads it.
        machine->sync();
        EXPECT_EQ(settings::Defaults::lockWaitSeconds(), seconds);
    }
    machine->remove("Database/LockWaitSeconds");
}
