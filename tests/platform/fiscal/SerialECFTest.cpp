// The serial printer against a pseudo-terminal pair: the framing sent, the reply read up to its "}", and a
// reply that never ends as no reply.
#include "platform/fiscal/SerialECF.h"
#include "platform/settings/Settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

class SerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mestre = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(mestre, 0);
        ASSERT_EQ(grantpt(mestre), 0);
        ASSERT_EQ(unlockpt(mestre), 0);
        settings::machineSettings()->setValue("ECF/Porta1", "/nao/existe/tty");
        settings::machineSettings()->setValue("ECF/Porta2", QString::fromLocal8Bit(ptsname(mestre)));
        settings::machineSettings()->setValue("ECF/TempoResposta", 300);
    }
    void TearDown() override { ::close(mestre); }

    QByteArray leMestre()
    {
        QByteArray lido;
        pollfd p{mestre, POLLIN, 0};
        while (::poll(&p, 1, 300) > 0) {
            char buf[256];
            const ssize_t n = ::read(mestre, buf, sizeof buf);
            if (n <= 0)
                break;
            lido.append(buf, n);
        }
        return lido;
    }
    void escreveMestre(const QByteArray& b) { ASSERT_EQ(::write(mestre, b.constData(), b.size()), b.size()); }

    int mestre = -1;
};

}  // namespace

TEST_F(SerialTest, FramesTheCommandAndReadsTheReplyUpToItsBrace)
{
    ecf::SerialECF porta;
    EXPECT_NE(porta.Abre(1), 0);  // the first port's device does not exist here
    ASSERT_EQ(porta.Abre(2), 0);
    EXPECT_NE(porta.Abre(2), 0);  // already open
    ASSERT_EQ(porta.Envia(".28"), 0);
    EXPECT_EQ(leMestre(), "\x1b.28}");
    escreveMestre(".+28 STATUS");
    escreveMestre("}resto");
    EXPECT_EQ(porta.Le(), ".+28 STATUS}");

    // A reply that never closes is no reply; the next command starts clean.
    ASSERT_EQ(porta.Envia(".271"), 0);
    leMestre();
    escreveMestre(".+27 SEM FIM");
    EXPECT_EQ(porta.Le(), "");
    ASSERT_EQ(porta.Envia(".23"), 0);
    EXPECT_EQ(leMestre(), "\x1b.23}");
    escreveMestre(".+23}");
    EXPECT_EQ(porta.Le(), ".+23}");
    porta.Fecha();
    EXPECT_NE(porta.Envia(".23"), 0);
}
