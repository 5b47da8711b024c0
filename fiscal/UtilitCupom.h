#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

// The fiscal-printer command layer: finds the printer's port, holds the link, frames and sends the commands,
// judges the replies, keeps the command log and offers the printer operations the screens need. Every routine
// runs on the user-interface thread and blocks while the printer answers. A failed operation shows its message
// and ends in a silent abort, `AbortoECF`, which every handler that drives the printer catches.

struct AbortoECF : std::runtime_error {
    AbortoECF() : std::runtime_error("ECF") {}
};

// Module state of the run.
struct EstadoECF {
    int PortaECF = 0;                    // port 1..4 where the printer answered; 0 until found
    bool Conectado = false;              // whether the layer holds the link
    QString Resposta;                    // the last reply, as the status checks read it
    QStringList ListaLogECF;             // the command log not yet written
    QStringList TabAliquotasICMS, TabAliquotasISS;  // the printer's rates, code + "00.00", 15 at most
    QString NumeroECF;                   // the printer's number, as the last totals reading gave it
    int Tentativas = 500;                // sends to a busy printer before the user is asked
    int EsperaMs = 20;                   // wait between them
    QStringList* Adiadas = nullptr;      // while set, messages are kept here and questions answered No
};
EstadoECF& estadoECF();

bool ProcuraPortaECF();
bool ConectaECF();
void FechaECF();
QString EnviaComandoECF(const QString& comando);
bool VerificaRetornoECF(const QString& resposta);
bool VerificaStatusECF(int tipo);
bool TestaComunicacaoECF();
QString LeTotaisECF(const QString& tipo);
QString LeNumeroCupom();
void RegistraLogECF(const QString& comando, const QString& resposta);
void CriaLogECF();
void GravaLogECF();
// File of the command log of a printer: "LogECF_" + number + ".txt" in the printer's folder of the machine.
QString ArquivoLogECF(const QString& numeroECF);
void LeMemoriaFiscalDatas(const QDate& final, const QDate& inicial);
void LeMemoriaFiscalReducoes(const QString& inicial, const QString& final);
void MudaHorarioVerao(const QString& entra);
void ImprimeParametrosECF();
// Runs what prints on the printer and, where the printer prints to a file (the emulator's roll), tells the user
// that file once something went to it.
void ImprimeDizendoOnde(const std::function<void()>& impressao);
bool LeituraX(int forca);
QString LeStatusReducaoZ();
int ReducaoZ(int forca);
bool VerificaAliquotasECF();
void GuardaAliquotaECF(const QString& codigo, const QString& taxa);
QString LeTabelaECF(const QString& tipo);
bool ProgramaAliquotaECF(const QString& codigo, const QString& taxa);

// Characters p to q (1-based) of a reply; empty beyond its end.
QString Trecho(const QString& resposta, int p, int q);
// A rate in hundredths ("1700") as the printer's tables show it ("17.00").
QString FormataAliquota(int centesimos);
// The entries of the three tables read at the positions the printer uses: (table, code position, rate position).
struct PosicaoAliquota {
    char tabela;
    int codigo, taxa;
};
const QList<PosicaoAliquota>& PosicoesAliquotas();
