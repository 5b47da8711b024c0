/*
 * Drives the fiscal printer through one port: it finds and opens the port, sends text commands,
 * judges the fixed-position replies and keeps a log of the exchange. All functions share the state
 * returned by estadoECF(). ProcuraPortaECF() finds the port and ConectaECF() opens it, and both
 * must come before EnviaComandoECF(), through which the reports, readings and rate programming
 * pass. A fault that ends an operation is told to the user and then thrown as AbortoECF, so
 * callers must be ready to catch it. The log grows in memory until GravaLogECF() adds it to a
 * file.
 */
#include "fiscal/UtilitCupom.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/fiscal/PortaECF.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QTime>
#include <cmath>

namespace {

const QString kSemComunicacao = QStringLiteral("Não foi possível se comunicar com o Emissor de Cupom Fiscal (ECF).");
const QString kVerifique = QStringLiteral("Se houver um ECF conectado a este computador, verifique:");
constexpr int kLinhasLog = 1000;

ecf::PortaECF& porta() { return ecf::portaECF(); }

// The two replies treated as a busy printer. EnviaComandoECF() waits and repeats on them, and
// RegistraLogECF() leaves them out of the log.
bool ocupada(const QString& r) { return r.startsWith(QLatin1String(".-P002")) || r.startsWith(QLatin1String(".-P006")); }

// An off-line reply: an error of no other class with "1" at character 5.
bool foraDeLinha(const QString& r)
{
    // The exclusions follow the order of the tests in VerificaRetornoECF(), and the two must stay
    // in step. ".-0010" has "1" at character 5 and "0" at 6, so it is off-line; ".-0001" has "1"
    // at character 6 and is an ordinary error.
    return r.startsWith(QLatin1String(".-")) && Trecho(r, 6, 6) != QLatin1String("1") && !r.startsWith(QLatin1String(".-0008"))
           && Trecho(r, 5, 5) == QLatin1String("1");
}

// Sends a command outside the log and the judgement; the reply, empty when none came.
QString enviaDireto(const QString& comando)
{
    // Used by the communication test and by the command sent after an error. Going through
    // EnviaComandoECF() there would judge the new reply in turn and could start the same handling
    // again from inside itself.
    if (porta().Envia(comando.toLatin1()) != 0)
        return {};
    return QString::fromLatin1(porta().Le());
}

// What the layer tells the user: kept for later while the caller holds a transaction open, where no question
// is asked either (its answer is No).
void avisa(const QString& texto)
{
    if (QStringList* adiadas = estadoECF().Adiadas)
        adiadas->append(texto);
    else
        ui::Prompts::error(texto);
}
void informa(const QString& texto)
{
    if (QStringList* adiadas = estadoECF().Adiadas)
        adiadas->append(texto);
    else
        ui::Prompts::information(texto);
}
bool confirma(const QString& texto)
{
    if (QStringList* adiadas = estadoECF().Adiadas) {
        adiadas->append(texto);
        return false;
    }
    return ui::Prompts::confirm(texto);
}

[[noreturn]] void aborta() { throw AbortoECF(); }

[[noreturn]] void linkPerdido()
{
    // Closing first clears Conectado, so a later ConectaECF() really opens the port again instead
    // of returning at once.
    FechaECF();
    avisa(QStringList{kSemComunicacao, kVerifique, QStringLiteral("   - Se o ECF está ligado;"),
                                   QStringLiteral("   - Se o cabo do ECF está conectado.")}
                           .join(QStringLiteral("\r\n")));
    aborta();
}

QString textoIntervencao(const QString& r)
{
    return QStringLiteral("ECF está em modo de intervenção.") + Trecho(r, 11, 18) + QStringLiteral("\r\nNão é possível prosseguir.\r\n")
           + Trecho(r, 58, 92) + QStringLiteral("\r\n");
}

// Gives the same shape as FormataAliquota(), two digits, a point and two decimals, because
// VerificaAliquotasECF() compares the two as text: 7 becomes "07.00".
QString formata0000(double v) { return QString::asprintf("%05.2f", std::round(v * 100) / 100); }

}  // namespace

EstadoECF& estadoECF()
{
    static EstadoECF estado;
    return estado;
}

// Positions count from 1 and both ends are included, so Trecho(r, 12, 17) is mid(11, 6). A reply
// too short gives a shorter or empty piece, which makes the comparisons fail without a length
// check.
QString Trecho(const QString& resposta, int p, int q) { return resposta.mid(p - 1, q - p + 1); }

// Whole part and remainder are split in integers, so 1750 gives "17.50" and 5 gives "00.05".
QString FormataAliquota(int centesimos) { return QString::asprintf("%02d.%02d", centesimos / 100, centesimos % 100); }

// Each entry holds the table, where the code starts and where the rate starts, counted as in
// Trecho(). {'3', 49, 52} means a code at 49 to 51 and a rate at 52 to 55 in the reply for table
// 3.
const QList<PosicaoAliquota>& PosicoesAliquotas()
{
    // The sixth and seventh entries of table 4 read their rate one place early, and table 5's second entry is
    // read twice: the printer's tables are read as they always were.
    static const QList<PosicaoAliquota> p{{'3', 49, 52}, {'3', 56, 59}, {'3', 63, 66}, {'3', 70, 73}, {'4', 8, 11},
                                          {'4', 15, 18}, {'4', 22, 25}, {'4', 29, 32}, {'4', 36, 39}, {'4', 43, 45},
                                          {'4', 50, 52}, {'5', 8, 11},  {'5', 15, 18}, {'5', 15, 18}, {'5', 22, 26},
                                          {'5', 30, 33}};
    return p;
}

// Tries ports 1 to 4 and remembers the first that opens. It is closed again at once, since this is
// a probe and ConectaECF() makes the lasting connection.
bool ProcuraPortaECF()
{
    EstadoECF& e = estadoECF();
    if (e.Conectado)
        return true;
    e.PortaECF = 0;
    for (int p = 1; p <= 4; ++p) {
        if (porta().Abre(p) == 0) {
            porta().Fecha();
            e.PortaECF = p;
            return true;
        }
    }
    avisa(QStringList{kSemComunicacao, kVerifique, QStringLiteral("   - Se a Porta COM está configurada em seu computador.")}
                           .join(QStringLiteral("\r\n")));
    return false;
}

// Needs the port found by ProcuraPortaECF() and returns false without one. If the port does not
// open, Conectado stays false and the communication test, having no reply to work with, offers the
// user another try.
bool ConectaECF()
{
    EstadoECF& e = estadoECF();
    if (e.Conectado)
        return true;
    if (e.PortaECF == 0)
        return false;
    if (porta().Abre(e.PortaECF) == 0)
        e.Conectado = true;
    return TestaComunicacaoECF();
}

void FechaECF()
{
    porta().Fecha();
    estadoECF().Conectado = false;
}

// Returns true or throws. After a Yes it closes and calls ConectaECF(), which runs this test
// again, so with a known port the final true is reached once a nested test has succeeded.
bool TestaComunicacaoECF()
{
    EstadoECF& e = estadoECF();
    const QString r = e.Conectado ? enviaDireto(QStringLiteral(".23")) : QString();
    if (r.startsWith(QLatin1String(".+")))
        return true;
    const QString c5 = Trecho(r, 5, 5), c6 = Trecho(r, 6, 6);
    // Either character may carry the error digit, and the order of the tests decides: 1 or 2 is
    // taken as lost communication before 5 or 6 is looked at.
    const auto eh = [&](const char* x) { return c5 == QLatin1String(x) || c6 == QLatin1String(x); };
    QString pergunta;
    if (r.isEmpty() || eh("1") || eh("2"))
        pergunta = QStringList{kSemComunicacao, kVerifique, QStringLiteral("   - Se o ECF está ligado;"),
                               QStringLiteral("   - Se o cabo do ECF está conectado."),
                               QStringLiteral("Deseja tentar conectar novamente? ")}
                       .join(QStringLiteral("\r\n"));
    else if (eh("5")) {
        avisa(QStringLiteral("Sem papel ou papel está acabando\r\n") + r);
        aborta();
    } else if (eh("6"))
        pergunta = QStringLiteral("Timeout de recepção do impressor ECF - não recebeu sinal \r\nDeseja tentar conectar novamente? ");
    else {
        avisa(QStringLiteral("Erro: Código de retorno negativo \r\n") + r);
        aborta();
    }
    // While messages are being held back confirma() answers No, so a failed test then aborts
    // without another attempt.
    if (!confirma(pergunta))
        aborta();
    FechaECF();
    ConectaECF();
    return true;
}

// Sends one command and returns its reply, or throws. Leading spaces are removed first, because
// RegistraLogECF() recognises commands by how they begin. The inner loop repeats by itself up to
// Tentativas times, with a pause of EsperaMs; the outer one repeats as long as the user agrees.
QString EnviaComandoECF(const QString& comando)
{
    EstadoECF& e = estadoECF();
    qsizetype inicio = 0;
    while (inicio < comando.size() && comando.at(inicio) == QLatin1Char(' '))
        ++inicio;
    const QString c = comando.mid(inicio);
    if (!e.Conectado)
        linkPerdido();
    for (;;) {
        for (int i = 0; i < e.Tentativas; ++i) {
            if (i > 0)
                QThread::msleep(e.EsperaMs);
            const int status = porta().Envia(c.toLatin1());
            e.Resposta = QString::fromLatin1(porta().Le());
            // Logged before the reply is judged, so a command that ends in an abort still leaves
            // its line.
            RegistraLogECF(c + QLatin1Char('}'), e.Resposta.left(250));
            if (e.Resposta.isEmpty())
                linkPerdido();
            // Only a send the busy printer refused goes again unasked: one it took may have been carried out.
            if (status != 0 && ocupada(e.Resposta))
                continue;
            // A refusal for a reason other than busy goes back unjudged, so callers that depend on
            // success must look for ".-" themselves, as LeNumeroCupom() and ProgramaAliquotaECF()
            // do.
            if (status != 0)
                return e.Resposta;
            // May throw. The communication test inside it does not touch e.Resposta, so the
            // off-line check below still sees this command's own reply.
            VerificaRetornoECF(e.Resposta);
            // An off-line printer that answers the communication test again did not run the command: it is sent
            // again rather than taken as done.
            if (!foraDeLinha(e.Resposta))
                break;
        }
        // Reached with an off-line reply when the attempts ran out, although the printer answered
        // the communication test.
        if (foraDeLinha(e.Resposta)) {
            avisa(QStringLiteral("Impressora está OFF-Line (") + Trecho(e.Resposta, 6, 35) + QLatin1Char(')'));
            aborta();
        }
        // Still busy here means either that the attempts ran out or that a send the printer took
        // was answered with busy. The second may have been carried out, so the user decides about
        // sending it again.
        if (!ocupada(e.Resposta))
            return e.Resposta;
        if (!confirma(QStringLiteral("O comando não pode ser enviado pois a impressora está ocupada. Deseja enviar o comando novamente? ")))
            return e.Resposta;
    }
}

// Returns true or throws. The intervention mark at character 82 is tested before anything else, so
// it stops even a reply that does not begin with ".-".
bool VerificaRetornoECF(const QString& r)
{
    if (Trecho(r, 82, 82) == QLatin1String("S")) {
        avisa(textoIntervencao(r));
        aborta();
    }
    if (!r.startsWith(QLatin1String(".-")))
        return true;
    QString mensagem;
    if (Trecho(r, 6, 6) == QLatin1String("1"))
        mensagem = QStringLiteral("Houve um erro em ") + Trecho(r, 1, 36);
    else if (r.startsWith(QLatin1String(".-0008")))
        mensagem = QStringLiteral("Houve um erro ao totalizar o Cupom Fiscal");
    else if (Trecho(r, 5, 5) == QLatin1String("1")) {
        mensagem = QStringLiteral("Impressora está OFF-Line (") + Trecho(r, 6, 35) + QLatin1Char(')');
        // The printer answers again, so the message is dropped and true is returned;
        // EnviaComandoECF() recognises the off-line reply and repeats the command.
        if (TestaComunicacaoECF())
            mensagem.clear();
    }
    // An error reply that fits none of the classes above also passes with true, which leaves it to
    // the caller.
    if (mensagem.isEmpty())
        return true;
    avisa(mensagem);
    // Sent before the throw, while the port is still in use, and skipped when the reply says the
    // day is closed. Its own reply is ignored, so the first error is the one reported.
    if (Trecho(r, 6, 6) == QLatin1String("1") && !r.startsWith(QLatin1String(".-0001DIA ENCERRADO !!}")))
        enviaDireto(QStringLiteral(".41N"));
    aborta();
}

// Asks for the status and throws when it does not fit tipo: 0 requires a sale in progress, 1
// requires the last transaction to be concluded ("C" at character 10), and 2 prepares for a new
// coupon, trying to clear what is pending.
bool VerificaStatusECF(int tipo)
{
    EnviaComandoECF(QStringLiteral(".28"));
    const EstadoECF& e = estadoECF();
    // Reads the shared reply at the moment of each call, so a command sent between two checks
    // changes what the later one sees.
    const auto r = [&e](int p, int q) { return Trecho(e.Resposta, p, q); };
    QString mensagem;
    if (r(82, 82) == QLatin1String("S"))
        mensagem = textoIntervencao(e.Resposta);
    if (tipo == 0 && r(12, 17) != QLatin1String("VENDAS"))
        mensagem += QStringLiteral("Não há transação de Vendas");
    else if (tipo == 1 && r(10, 10) != QLatin1String("C"))
        mensagem += QStringLiteral("Transação não foi concluída - Há transação pendente: ");
    else if (tipo == 2) {
        if (r(117, 117) == QLatin1String("S"))
            mensagem = QStringLiteral("A ECF está em modo de Intervenção! ");
        else if (r(10, 10) != QLatin1String("C")) {
            if (r(11, 14) == QLatin1String("LEIT"))
                EnviaComandoECF(QStringLiteral(".08"));
            if (r(12, 17) == QLatin1String("VENDAS") && r(10, 10) == QLatin1String("P")) {
                informa(QStringLiteral("Última venda não foi concluída com êxito.\rO COMANDO ANTERIOR SERÁ CANCELADO PARA IMPRESSÃO DO NOVO CUPOM!"));
                EnviaComandoECF(QStringLiteral(".05"));
                // Checks that the cancellation left nothing pending; if something is, this inner
                // call throws and the new coupon does not start.
                VerificaStatusECF(1);
            }
        }
    }
    if (mensagem.isEmpty())
        return true;
    avisa(mensagem);
    aborta();
}

QString LeTotaisECF(const QString& tipo)
{
    bool ok = false;
    const int t = tipo.toInt(&ok);
    // A type outside 1 to 8 gives a message and an empty string, not an abort, so callers must
    // expect an empty reply.
    if (!ok || t < 1 || t > 8) {
        avisa(QStringLiteral("Tipo de parametro para realizar leitura de totais não é valido"));
        return {};
    }
    EnviaComandoECF(QStringLiteral(".27") + tipo);
    const QString r = EnviaComandoECF(QStringLiteral(".27") + tipo);
    // Type 1 also carries the printer's number at characters 4 to 6. It is kept because
    // GravaLogECF() names its file after it.
    if (t == 1 && r.startsWith(QLatin1String(".+")))
        estadoECF().NumeroECF = Trecho(r, 4, 6).trimmed();
    return r;
}

// Reads up to six times while the answer is an error, then gives an empty string. With "0123" at
// 14 to 17, "0045" at 121 to 124 and "001" at 4 to 6 the result is "0123.0045/001".
QString LeNumeroCupom()
{
    QString r = LeTotaisECF(QStringLiteral("1"));
    for (int i = 0; i < 5 && r.startsWith(QLatin1String(".-")); ++i)
        r = LeTotaisECF(QStringLiteral("1"));
    const QString coo = Trecho(r, 14, 17), numero = Trecho(r, 121, 124);
    if (coo.isEmpty() || numero.isEmpty() || r.startsWith(QLatin1String(".-")))
        return {};
    return coo + QLatin1Char('.') + numero + QLatin1Char('/') + Trecho(r, 4, 6);
}

void RegistraLogECF(const QString& comando, const QString& resposta)
{
    // Without this, each repeat against a busy printer would add a line to the log.
    if (ocupada(resposta))
        return;
    QStringList& log = estadoECF().ListaLogECF;
    // A ruled line goes before command .17 and another after .12, which sets the commands between
    // them apart in the log.
    if (comando.startsWith(QLatin1String(".17")))
        log << QStringLiteral("| Cupom |-") + QString(90, QLatin1Char('-'));
    log << ObtemDataServidor().toString(QStringLiteral("dd/MM/yy ")) + QTime::currentTime().toString(QStringLiteral("hh:mm:ss "))
               + QStringLiteral(" Comando: ") + comando + QStringLiteral(" Status :") + resposta;
    if (comando.startsWith(QLatin1String(".12")))
        log << QString(100, QLatin1Char('-'));
}

void CriaLogECF() { estadoECF().ListaLogECF.clear(); }

QString ArquivoLogECF(const QString& numeroECF)
{
    return QDir(ecf::pastaECF()).filePath(QStringLiteral("LogECF_") + numeroECF + QStringLiteral(".txt"));
}

// Adds the lines in memory to the printer's file and throws if it cannot be written. With nothing
// to save it returns before the printer or the file is touched.
void GravaLogECF()
{
    EstadoECF& e = estadoECF();
    if (e.ListaLogECF.isEmpty())
        return;
    if (e.Conectado) {
        try {
            // Done for its side effect, refreshing NumeroECF for the file name. It comes before
            // the lines are collected, so its own log entries are saved too. If it aborts, the log
            // is still written under the last known number, or 000.
            LeTotaisECF(QStringLiteral("1"));
        } catch (const AbortoECF&) {
        }
    }
    const QString arquivo = ArquivoLogECF(e.NumeroECF.isEmpty() ? QStringLiteral("000") : e.NumeroECF);
    QStringList linhas;
    QFile antigo(arquivo);
    // A file that does not exist yet fails to open and simply leaves the list empty.
    // SkipEmptyParts drops the empty piece after the final line break, which would otherwise add a
    // blank line at each save.
    if (antigo.open(QIODevice::ReadOnly))
        linhas = QString::fromUtf8(antigo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    antigo.close();
    linhas += e.ListaLogECF;
    // Keeps the newest lines: 990 old and 30 new make 1020, so the first 20 go.
    if (linhas.size() > kLinhasLog)
        linhas = linhas.mid(linhas.size() - kLinhasLog);
    // QSaveFile writes to a temporary file and replaces the old one at commit(), so a failure
    // halfway leaves the previous log intact.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()).toStdString());
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    for (const QString& l : linhas)
        f.write((l + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, f.errorString()).toStdString());
    // Emptied after the commit, so lines that could not be saved stay in memory for the next
    // attempt.
    e.ListaLogECF.clear();
}

// The final date is the first parameter, while the command carries the initial date first. An
// invalid QDate has year 0 and is refused by the range check. Equal dates are accepted and ask for
// a single day.
void LeMemoriaFiscalDatas(const QDate& final, const QDate& inicial)
{
    if (inicial.year() < 1995 || inicial.year() > 2030) {
        avisa(QStringLiteral("Ano da data inicial informada não é aceito pelo ECF"));
        return;
    }
    if (final.year() < 1995 || final.year() > 2030) {
        avisa(QStringLiteral("Ano da data final informada não é aceito pelo ECF"));
        return;
    }
    if (inicial > final) {
        avisa(QStringLiteral("Data inicial maior que a data final informada."));
        return;
    }
    EnviaComandoECF(QStringLiteral(".16") + inicial.toString(QStringLiteral("ddMMyy")) + final.toString(QStringLiteral("ddMMyy")));
}

// Here the initial number comes first, unlike the version by dates. Each number fills four places
// padded with spaces on the left: 5 and 12 give ".15   5  12".
void LeMemoriaFiscalReducoes(const QString& inicial, const QString& final)
{
    bool ok1 = false, ok2 = false;
    const int i = inicial.trimmed().toInt(&ok1), f = final.trimmed().toInt(&ok2);
    if (!ok1 || i < 1 || i > 9999) {
        avisa(QStringLiteral("Sequencia inicial informada não é aceita pelo ECF."));
        return;
    }
    if (!ok2 || f < 1 || f > 9999) {
        avisa(QStringLiteral("Sequência final informada não é aceita pelo ECF."));
        return;
    }
    if (i > f) {
        avisa(QStringLiteral("Sequência inicial informada é maior que a final."));
        return;
    }
    EnviaComandoECF(QStringLiteral(".15") + inicial.trimmed().rightJustified(4, QLatin1Char(' '))
                    + final.trimmed().rightJustified(4, QLatin1Char(' ')));
}

void MudaHorarioVerao(const QString& entra) { EnviaComandoECF(QStringLiteral(".36") + entra); }

void ImprimeParametrosECF() { EnviaComandoECF(QStringLiteral(".18")); }

void ImprimeDizendoOnde(const std::function<void()>& impressao)
{
    const QString arquivo = porta().ArquivoImpresso();
    // A missing file has size 0, so one created by the printing counts as a change. The size is
    // taken from a new QFileInfo afterwards because the object caches what it has read. If
    // impressao throws, nothing is announced.
    const qint64 antes = QFileInfo(arquivo).size();
    impressao();
    if (!arquivo.isEmpty() && QFileInfo(arquivo).size() != antes)
        report::tellSaved(arquivo);
}

// forca other than 0 skips the question. A No also returns true, so the result does not tell
// whether the report was printed.
bool LeituraX(int forca)
{
    if (forca == 0 && !confirma(QStringLiteral("Confirma relatório de Leitura X ?")))
        return true;
    EnviaComandoECF(QStringLiteral(".13N"));
    return true;
}

QString LeStatusReducaoZ() { return Trecho(EnviaComandoECF(QStringLiteral(".28")), 21, 21); }

// Returns 1 when the command was sent and 0 when the user declined or the reduction was already
// done. forca skips the question for an overdue reduction ("F") but not the one for today's ("N"),
// which ends the day's coupons. Any other state goes straight to the command.
int ReducaoZ(int forca)
{
    const QString d = Trecho(EnviaComandoECF(QStringLiteral(".28")), 47, 52);
    // Puts the printer's six digits in readable form for the question: "050324" becomes
    // "05/03/24".
    const QString data = Trecho(d, 1, 2) + QLatin1Char('/') + Trecho(d, 3, 4) + QLatin1Char('/') + Trecho(d, 5, 6);
    const QString estado = LeStatusReducaoZ();
    if (estado == QLatin1String("F")) {
        if (forca == 0 && !confirma(QStringLiteral("ATENÇÃO: a Redução Z do dia anterior não foi efetuada.\rConfirma a realização da Redução Z agora?")))
            return 0;
    } else if (estado == QLatin1String("N")) {
        if (!confirma(QStringLiteral("ATENÇÃO! Após esta operação, não será possivel emitir \r\nmais cupons no dia ") + data
                                  + QStringLiteral(".\r\n\r\n   Deseja realmente realizar Redução Z? ")))
            return 0;
    } else if (estado == QLatin1String("S")) {
        informa(QStringLiteral(" ATENÇÃO: A Redução Z já foi efetuada hoje."));
        return 0;
    }
    EnviaComandoECF(QStringLiteral(".14N") + ObtemDataServidor().toString(QStringLiteral("ddMMyy")));
    return 1;
}

QString LeTabelaECF(const QString& tipo)
{
    if (tipo.isEmpty()) {
        avisa(QStringLiteral("Tipo de parametro para leitura de tabelas está inválido"));
        aborta();
    }
    return EnviaComandoECF(QStringLiteral(".29") + tipo.left(1));
}

// Stores code and rate as one text, such as "T1818.00". The code is appended untrimmed because
// VerificaAliquotasECF() cuts the entry at fixed places, three characters for the code and five
// for the rate.
void GuardaAliquotaECF(const QString& codigo, const QString& taxa)
{
    const QString digitos = SoDigitos(taxa);
    const QString c = codigo.trimmed();
    if (c.isEmpty() || digitos.isEmpty())
        return;
    QStringList* tabela = c.startsWith(QLatin1Char('T')) ? &estadoECF().TabAliquotasICMS
                          : c.startsWith(QLatin1Char('S')) ? &estadoECF().TabAliquotasISS
                                                            : nullptr;
    if (!tabela || tabela->size() >= 15)
        return;
    *tabela << codigo + FormataAliquota(digitos.toInt());
}

// True when the session's ISS and ICMS codes both exist in the printer with the system's rates. It
// stops at the first problem; missing codes in the session return false without a message. The
// printer's tables are read again on each full check.
bool VerificaAliquotasECF()
{
    const SessionState& s = sessao();
    if (s.Alq_Iss == 0) {
        avisa(QStringLiteral("Não há aliquota de ISS cadastrada no sistema.\rInclua uma aliquota de ISS no menu INICIAR PERÍODO item INICIAL."));
        return false;
    }
    if (s.Alq_ICMSCtb == 0) {
        avisa(QStringLiteral("Não há aliquota de ICMS cadastrada no sistema para esta UF.\rInclua uma aliquota de ICMS no menu INICIAR FILIAL item UNIDADES DA FEDERAÇÃO."));
        return false;
    }
    if (s.Cod_IcmsECf.trimmed().isEmpty() || s.Cod_IssECf.trimmed().isEmpty())
        return false;
    EstadoECF& e = estadoECF();
    e.TabAliquotasICMS.clear();
    e.TabAliquotasISS.clear();
    for (const char t : {'3', '4', '5'}) {
        const QString r = LeTabelaECF(QString(QLatin1Char(t)));
        if (r.isEmpty()) {
            avisa(t == '3' ? QStringLiteral("Erro na leitura da tabela  de taxas de tributação do ECF (3).")
                                        : QStringLiteral("Erro na leitura da tabela de taxas de tributação do ECF (%1).").arg(t));
            return false;
        }
        for (const PosicaoAliquota& p : PosicoesAliquotas())
            if (p.tabela == t)
                GuardaAliquotaECF(Trecho(r, p.codigo, p.codigo + 2), CompletaEsquerda(Trecho(r, p.taxa, p.taxa + 3), 4, QLatin1Char('0')));
    }
    // The code has to be present, and every entry bearing it must have the same rate. For a rate
    // of 18 the entry "T1818.00" splits into "T18" and "18.00", which equals formata0000(18).
    const auto confere = [](const QStringList& tabela, const QString& codigo, double aliquota) {
        bool achou = false, igual = true;
        for (const QString& entrada : tabela) {
            if (entrada.left(3).trimmed() != codigo.trimmed())
                continue;
            achou = true;
            if (entrada.mid(3, 5) != formata0000(aliquota))
                igual = false;
        }
        return achou && igual;
    };
    if (!confere(e.TabAliquotasISS, s.Cod_IssECf, s.Alq_Iss)) {
        avisa(QStringLiteral("A alíquota de ISS do sistema está diferente da alíquota configurada no ECF. "));
        return false;
    }
    if (!confere(e.TabAliquotasICMS, s.Cod_IcmsECf, s.Alq_ICMSCtb)) {
        avisa(QStringLiteral("A alíquota de ICMS do sistema está diferente da alíquota configurada no ECF.  "));
        return false;
    }
    return true;
}

bool ProgramaAliquotaECF(const QString& codigo, const QString& taxa)
{
    const QString r = EnviaComandoECF(QStringLiteral(".33") + CompletaDireita(codigo, 3, QLatin1Char(' '))
                                      + CompletaEsquerda(SoDigitos(taxa), 4, QLatin1Char('0')));
    return !r.startsWith(QLatin1String(".-"));
}

namespace {

// The hub and the documents screen write the log as they close: a file that cannot be written is said, and
// the close goes on.
void GravaLogAoFechar()
{
    try {
        GravaLogECF();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// The initialiser exists for its side effects: when the program starts it places both log
// functions in ServicoCaixa, so other code can call them without including this module. The comma
// expression ends in true to give the constant a value.
const bool servicoRegistrado = (ServicoCaixa::instance().CriaLogECF = CriaLogECF,
                                ServicoCaixa::instance().GravaLogECF = GravaLogAoFechar, true);

}  // namespace
