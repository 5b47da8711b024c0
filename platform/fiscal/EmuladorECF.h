#pragma once

#include "platform/fiscal/PortaECF.h"

#include <QByteArrayList>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace ecf {

// A fiscal printer "001" on port 1, for the demo and the tests. Its counters, fiscal day, last Z reduction and
// tax tables live in a file, so that the printer keeps them between runs; its clock can be set. It answers the
// commands the program sends at the positions the program reads, refuses what is out of sequence with an error
// of class 1 and, on demand, fails as a real printer would (busy, off-line, out of paper, under intervention,
// silent, an error to a given command). It records every command it received and each open and close, and
// appends what it prints, coupon by coupon and report by report, to a text file when it is given one.
class EmuladorECF : public PortaECF {
public:
    explicit EmuladorECF(QString arquivoEstado);

    int Abre(int porta) override;
    void Fecha() override;
    int Envia(const QByteArray& comando) override;
    QByteArray Le() override;
    QString ArquivoImpresso() const override { return ArquivoBobina; }

    // The paper roll: the text file what it prints is appended to; nothing is printed there when empty.
    QString ArquivoBobina;

    // The printer's clock; the machine's by default.
    std::function<QDateTime()> Relogio = [] { return QDateTime::currentDateTime(); };

    // Failures on demand.
    int Ocupada = 0;                // replies busy to the next n commands it took (the communication test answers)
    int OcupadaSemEnvio = 0;        // refuses the next n sends, replying busy
    bool ForaDeLinha = false;       // commands get an off-line reply
    bool SemPapel = false;          // commands get an off-line reply and the communication test "out of paper"
    bool Intervencao = false;       // the status shows the intervention mode
    bool Muda = false;              // no reply at all
    char FalhaLink = 0;             // '1' or '2': the communication test fails (no link); '6': times out
    bool Leitura = false;           // the status shows a reading in progress until ".08"
    QByteArray ErroComando;         // a command beginning with this text ...
    QByteArray RespostaErro;        // ... gets this reply once

    // What the printer received (commands without framing) and "ABRE n" / "FECHA" for the port.
    QByteArrayList Comandos;
    QStringList Eventos;
    // Called with each command as it arrives, before the reply (what else happens meanwhile, in a test).
    std::function<void(const QByteArray&)> AoReceber;

    // Its state, as kept in its file. Without a file it is the demo branch's printer, which printed the demo's
    // coupons ("0001.0001/001", cancelled, and "0002.0001/001"): its counters go on past their codes.
    int COO = 2;
    int NumeroCupom = 1;
    bool CupomAberto = false;
    QDate DiaAberto;                // the fiscal day still without its Z, null when none
    QDate UltimaReducao;
    QStringList Aliquotas;          // 13 places: code (3) + rate (4 digits), empty when free

private:
    QByteArray Responde(const QByteArray& c);
    QByteArray Status() const;
    QByteArray Totais() const;
    QByteArray Tabela(char tipo) const;
    QByteArray AbreCupom();
    QByteArray Reducao();
    QDate Hoje() const { return Relogio().date(); }
    QStringList Impresso(const QByteArray& c) const;
    void Imprime(const QByteArray& c) const;
    void Carrega();
    void Grava() const;

    QString arquivo_;
    bool aberta_ = false;
    QByteArray resposta_;
    qint64 soma_ = 0;
    bool totalizado_ = false;
    bool cancelavel_ = false;
    bool posReducao_ = false;
};

}  // namespace ecf
