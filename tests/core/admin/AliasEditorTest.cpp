/*
 * Takes an alias through adding, reading, altering and deleting, checking it through the editor
 * and a separate AliasStore, then expects ErroAlias for requests that cannot be met.
 */
#include "core/admin/TAliasEditor.h"
#include "platform/settings/AliasStore.h"

#include <gtest/gtest.h>

TEST(TAliasEditor, AddsAltersReadsAndDeletesAliasesOfTheStore)
{
    TAliasEditor editor;
    ASSERT_FALSE(editor.ExisteAlias("MasterTmp"));
    editor.AdicionaAlias("MasterTmp", "QPSQL",
                         {"SERVER NAME=servidor", "DATABASE NAME=postgres", "BLOBS TO CACHE=1024", "LANGDRIVER='ascii' ANSI"});
    EXPECT_TRUE(editor.ExisteAlias("MasterTmp"));
    // The leftover entry must vanish: reading replaces the list instead of appending to it.
    QStringList linhas{"sobra"};
    editor.LeParametrosAlias("MasterTmp", linhas);
    // No port was given, so 5432 is read back; the cache and language driver parameters are not
    // returned.
    EXPECT_EQ(linhas, (QStringList{"SERVER NAME=servidor", "PORT=5432", "DATABASE NAME=postgres"}));

    // Only the parameters given change; the store is what every program reads.
    editor.AlteraAlias("MasterTmp", {"server name = outro", "PORT=6543"});
    const auto alias = settings::AliasStore().read("MasterTmp");
    ASSERT_TRUE(alias);
    // The key was given in lower case with spaces around the equals sign, and still matches.
    EXPECT_EQ(alias->host, "outro");
    EXPECT_EQ(alias->port, 6543);
    EXPECT_EQ(alias->database, "postgres");

    editor.ExcluiAlias("MasterTmp");
    EXPECT_FALSE(editor.ExisteAlias("MasterTmp"));
}

TEST(TAliasEditor, RefusesWhatTheStoreCannotDo)
{
    TAliasEditor editor;
    editor.AdicionaAlias("RadEzePrd", "QPSQL", {"SERVER NAME=servidor"});
    QStringList linhas;
    EXPECT_THROW(editor.AdicionaAlias("RadEzePrd", "QPSQL", {}), ErroAlias);
    EXPECT_THROW(editor.AlteraAlias("RadEzePrd", {"PORT=porta"}), ErroAlias);
    EXPECT_THROW(editor.AlteraAlias("Inexistente", {"SERVER NAME=x"}), ErroAlias);
    EXPECT_THROW(editor.LeParametrosAlias("Inexistente", linhas), ErroAlias);
    EXPECT_THROW(editor.ExcluiAlias("Inexistente"), ErroAlias);
    // The refused add and alter must leave the server name as first added.
    editor.LeParametrosAlias("RadEzePrd", linhas);
    EXPECT_EQ(linhas.first(), "SERVER NAME=servidor");
    // No database was given, so this default is read back.
    EXPECT_EQ(linhas.last(), "DATABASE NAME=RADEZE_DB");
}
