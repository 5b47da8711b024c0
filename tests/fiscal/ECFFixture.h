#pragma once

#include "fiscal/UtilitCupom.h"
#include "platform/fiscal/EmuladorECF.h"
#include "tests/fiscal/EmissaoFixture.h"

#include <QTemporaryDir>

// The emission fixture with the printer emulator on port 1, its state in a temporary folder and its clock on
// the server's day at ten; the command layer starts afresh and retries a busy printer without waiting.
class ECFTest : public EmissaoTest {
protected:
    void SetUp() override
    {
        EmissaoTest::SetUp();
        auto emulador = std::make_unique<ecf::EmuladorECF>(pastaEmulador.filePath("ecf.json"));
        emu = emulador.get();
        emu->Relogio = [this] { return agora; };
        agora = QDateTime(QDate::fromString(um("SELECT current_date"), Qt::ISODate), QTime(10, 0));
        ecf::instalaPortaECF(std::move(emulador));
        estadoECF() = EstadoECF{};
        estadoECF().Tentativas = 5;
        estadoECF().EsperaMs = 0;
    }
    void TearDown() override
    {
        ecf::instalaPortaECF(nullptr);
        estadoECF() = EstadoECF{};
        EmissaoTest::TearDown();
    }

    // Finds the port and opens the link.
    void conecta()
    {
        ASSERT_TRUE(ProcuraPortaECF());
        ASSERT_TRUE(ConectaECF());
    }
    // The commands the printer received from the n-th on.
    QStringList comandos(int desde = 0) const
    {
        QStringList c;
        for (int i = desde; i < emu->Comandos.size(); ++i)
            c << QString::fromLatin1(emu->Comandos.at(i));
        return c;
    }
    // Runs a printer operation as a handler does: true when it ended in the silent abort.
    static bool aborta(const std::function<void()>& operacao)
    {
        try {
            operacao();
        } catch (const AbortoECF&) {
            return true;
        }
        return false;
    }

    QTemporaryDir pastaEmulador;
    ecf::EmuladorECF* emu = nullptr;
    QDateTime agora;
};
