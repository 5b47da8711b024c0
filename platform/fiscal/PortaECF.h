#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace ecf {

// The link to a fiscal printer: the four operations of the printer's port. Commands and replies travel framed
// as ESC + text + "}"; each implementation frames what it sends and hands back the reply up to its "}".
class PortaECF {
public:
    virtual ~PortaECF() = default;
    // Opens port 1..4; 0 when opened, non-zero when not (no printer there, or the port already open).
    virtual int Abre(int porta) = 0;
    virtual void Fecha() = 0;
    // Sends one command (without its framing); 0 when it was sent.
    virtual int Envia(const QByteArray& comando) = 0;
    // The printer's reply to the last command, "}" included; empty when none came in time.
    virtual QByteArray Le() = 0;
    // The file what it prints goes to, where it prints on no paper; empty for a printer.
    virtual QString ArquivoImpresso() const { return {}; }
};

// The port the machine settings choose ("ECF/Dispositivo": "emulador", the default, or "serial"), created on
// first use and kept for the run.
PortaECF& portaECF();
// Replaces the machine's port (tests, and a change of settings); null puts back the one the settings choose.
void instalaPortaECF(std::unique_ptr<PortaECF> porta);

// The emulator's paper roll: a text file in the user's documents folder that each coupon and report it prints
// is appended to, for the user to open.
QString bobinaEmulador();

// Folder of the printer's files in the machine's data folder (owner only): the command log and the
// emulator's state.
QString pastaECF();

}  // namespace ecf
