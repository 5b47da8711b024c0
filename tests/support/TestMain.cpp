// Entry point of every test executable: a private settings, data and documents home per process (tests never
// touch the user's real settings or files and can run in parallel), headless Qt, then GoogleTest.
#include "platform/ui/Aplicacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    QDir().mkpath(home.path() + "/config");
    QFile userDirs(home.path() + "/config/user-dirs.dirs");
    if (userDirs.open(QIODevice::WriteOnly))
        userDirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(home.path()) + "/Documentos\"\n");
    userDirs.close();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Aplicacao app(argc, argv);
    return RUN_ALL_TESTS();
}
