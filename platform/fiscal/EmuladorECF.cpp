/*
 * Emulates a fiscal printer: each command gets a byte reply, and the coupon, day and counter state
 * is kept in a JSON file. Abre() must succeed before Envia(), which records the command, applies
 * any simulated failure and otherwise hands it to Responde(). That method checks the sequence of
 * commands and changes the state. Commands answered with a plain acceptance are then printed to
 * the roll file, the state is saved, and Le() returns the last reply.
 */
#include "platform/fiscal/EmuladorECF.h"

#include "platform/db/Numeros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace ecf {

namespace {

// Envia() compares the reply with this to decide whether the command is printed, so replies that
// carry data put nothing on paper.
const QByteArray kOk = ".+}";
const QByteArray kForaDeSequencia = ".-0001COMANDO FORA DE SEQUENCIA}";

// Where the tables ".293", ".294" and ".295" hold their entries (1-based code and rate positions): only the
// places whole in each reply, in reading order.
struct Lugar {
    char tabela;
    int codigo, taxa;
};
// Entry i is where slot i of Aliquotas is shown, so reordering these changes the meaning of saved
// rates. A code takes 3 characters and its rate 4: 49 to 51, then 52 to 55.
const Lugar kLugares[] = {{'3', 49, 52}, {'3', 56, 59}, {'3', 63, 66}, {'3', 70, 73}, {'4', 8, 11},
                          {'4', 15, 18}, {'4', 22, 25}, {'4', 29, 32}, {'4', 36, 39}, {'5', 8, 11},
                          {'5', 15, 18}, {'5', 22, 26}, {'5', 30, 33}};
constexpr int kLugaresTotal = int(std::size(kLugares));

// `posicao` counts from 1. As many bytes are replaced as the text has, so a text that fits leaves
// the reply's length and the later positions unchanged.
void poe(QByteArray& r, int posicao, const QByteArray& texto) { r.replace(posicao - 1, texto.size(), texto); }

// Pads with zeros and keeps the last digits when the number is too long: with width 4, 7 gives
// "0007" and 12345 gives "2345".
QByteArray numero(int n, int largura) { return QByteArray::number(n).rightJustified(largura, '0').right(largura); }

// The printer prints its roll the Brazilian way, whatever the workstation's settings.
const db::NumberSeparators kBrasil;

// Cents sent as digits.
QString valor(const QByteArray& centavos) { return db::formatMoney(db::Money::fromCents(centavos.toLongLong()), QStringLiteral("#,##0.00"), kBrasil); }

// A quantity sent in thousandths.
QString quantidade(const QByteArray& milesimos)
{
    return db::formatNumber(milesimos.toLongLong() / 1000.0, QStringLiteral("#,##0.###"), kBrasil);
}

QString texto(const QByteArray& campo) { return QString::fromLatin1(campo).trimmed(); }

}  // namespace

EmuladorECF::EmuladorECF(QString arquivoEstado) : arquivo_(std::move(arquivoEstado))
{
    // Starting rates, replaced when Carrega() finds a saved state. "T181800" is the code "T18"
    // followed by the rate "1800".
    Aliquotas = {QStringLiteral("T181800"), QStringLiteral("T121200"), QStringLiteral("S050500")};
    Carrega();
    // Empty entries are the free slots that command ".33" fills.
    while (Aliquotas.size() < kLugaresTotal)
        Aliquotas << QString();
}

int EmuladorECF::Abre(int porta)
{
    // 0 means opened; 1 refuses a second opening or a port other than 1.
    if (aberta_ || porta != 1)
        return 1;
    aberta_ = true;
    Eventos << QStringLiteral("ABRE %1").arg(porta);
    return 0;
}

void EmuladorECF::Fecha()
{
    if (aberta_)
        Eventos << QStringLiteral("FECHA");
    aberta_ = false;
}

int EmuladorECF::Envia(const QByteArray& comando)
{
    // Cleared first, so that Le() cannot return the reply to an earlier command.
    resposta_.clear();
    if (!aberta_)
        return 1;
    // Recorded before the simulated failures, so commands that end in one are listed too.
    Comandos << comando;
    if (AoReceber)
        AoReceber(comando);
    // Reports success but leaves the reply empty.
    if (Muda)
        return 0;
    if (OcupadaSemEnvio > 0 && !comando.startsWith(".23")) {
        // The counter falls with each refused command: from 2, the replies are P002 and then P006.
        // The result 2 sets this case apart from the busy replies below, which return 0. Command
        // ".23" passes through both.
        resposta_ = OcupadaSemEnvio-- % 2 ? ".-P006}" : ".-P002}";
        return 2;
    }
    if (Ocupada > 0 && !comando.startsWith(".23")) {
        resposta_ = Ocupada-- % 2 ? ".-P006}" : ".-P002}";
        return 0;
    }
    if (!ErroComando.isEmpty() && comando.startsWith(ErroComando)) {
        resposta_ = RespostaErro;
        // The error is given once; the next command with this prefix is handled normally.
        ErroComando.clear();
        return 0;
    }
    resposta_ = Responde(comando);
    // Printing follows Responde(), so the roll shows the COO this command has just received.
    if (resposta_ == kOk)
        Imprime(comando);
    Grava();
    return 0;
}

QByteArray EmuladorECF::Le() { return resposta_; }

QByteArray EmuladorECF::Responde(const QByteArray& c)
{
    // Answered ahead of the paper and line checks, so it works while other commands are refused
    // for those reasons.
    if (c.startsWith(".23")) {
        if (FalhaLink)
            return QByteArray(".-000") + FalhaLink + '}';
        return SemPapel ? ".-0005}" : ".+23}";
    }
    if (SemPapel)
        return ".-0015SEM PAPEL}";
    if (ForaDeLinha)
        return ".-0010IMPRESSORA FORA DE LINHA}";
    if (c == ".28")
        return Status();
    if (c.startsWith(".27"))
        return c == ".271" ? Totais() : QByteArray(".+27}");
    if (c.startsWith(".29") && c.size() == 4)
        return Tabela(c.at(3));
    if (c.startsWith(".17"))
        return AbreCupom();
    if (c.startsWith(".01")) {
        if (!CupomAberto || totalizado_ || c.size() < 3 + 68)
            return kForaDeSequencia;
        // The item's total in cents is 8 digits at offset 33 after the command, the same field
        // that Impresso() prints as the amount.
        soma_ += c.mid(3 + 33, 8).toLongLong();
        return kOk;
    }
    if (c.startsWith(".10")) {
        if (!CupomAberto || totalizado_)
            return kForaDeSequencia;
        // The last 10 digits must equal the sum of the items, or the coupon stays without a total.
        if (c.right(10).toLongLong() != soma_)
            return ".-0008}";
        totalizado_ = true;
        return kOk;
    }
    if (c.startsWith(".12")) {
        if (!CupomAberto)
            return kForaDeSequencia;
        if (!totalizado_)
            return ".-0002ERRO-CUPOM NAO TOTALIZADO}";
        CupomAberto = false;
        // A closed coupon can still be cancelled until another one opens or the day is reduced.
        cancelavel_ = true;
        return kOk;
    }
    if (c == ".05") {
        if (!CupomAberto && !cancelavel_)
            return kForaDeSequencia;
        CupomAberto = false;
        cancelavel_ = false;
        // The cancellation is a document of its own and takes the next COO.
        ++COO;
        return kOk;
    }
    if (c == ".13N" || c == ".18" || c.startsWith(".15") || c.startsWith(".16")) {
        if (CupomAberto)
            return kForaDeSequencia;
        // Only ".13N" opens the day, and only if none is open and today has not been reduced yet.
        if (c == ".13N" && !DiaAberto.isValid() && UltimaReducao != Hoje())
            DiaAberto = Hoje();
        ++COO;
        return kOk;
    }
    if (c.startsWith(".14N"))
        return Reducao();
    // Accepted from a reduction until the next coupon opens.
    if (c.startsWith(".36"))
        return posReducao_ ? kOk : kForaDeSequencia;
    if (c == ".08") {
        Leitura = false;
        return kOk;
    }
    if (c.startsWith(".33") && c.size() == 10) {
        // Qt treats null and empty strings as equal, so slots loaded from the file as "" count as
        // free too.
        const qsizetype livre = Aliquotas.indexOf(QString());
        if (livre < 0)
            return ".-0003TABELA DE ALIQUOTAS CHEIA}";
        Aliquotas[livre] = QString::fromLatin1(c.mid(3, 7));
        return kOk;
    }
    if (c == ".41N")
        return kOk;
    return kForaDeSequencia;
}

QByteArray EmuladorECF::AbreCupom()
{
    // After today's reduction no coupon opens until the date changes.
    if (UltimaReducao == Hoje() && !DiaAberto.isValid())
        return ".-0001DIA ENCERRADO !!}";
    // A day left open from an earlier date has to be reduced before coupons can be issued again.
    if (CupomAberto || (DiaAberto.isValid() && DiaAberto < Hoje()))
        return kForaDeSequencia;
    if (!DiaAberto.isValid())
        DiaAberto = Hoje();
    ++COO;
    ++NumeroCupom;
    CupomAberto = true;
    soma_ = 0;
    totalizado_ = false;
    cancelavel_ = false;
    posReducao_ = false;
    return kOk;
}

QByteArray EmuladorECF::Reducao()
{
    if (CupomAberto)
        return kForaDeSequencia;
    // The reduction belongs to the day that was open, not to the date it runs on. A day opened on
    // the 3rd and reduced on the 4th sets UltimaReducao to the 3rd, so the 4th can still open.
    // With no open day, today is closed, once.
    const QDate dia = DiaAberto.isValid() ? DiaAberto : Hoje();
    if (!DiaAberto.isValid() && UltimaReducao == dia)
        return kForaDeSequencia;
    UltimaReducao = dia;
    DiaAberto = QDate();
    cancelavel_ = false;
    posReducao_ = true;
    ++COO;
    return kOk;
}

QByteArray EmuladorECF::Status() const
{
    QByteArray r(120, ' ');
    poe(r, 1, ".+28");
    // Plain indexes count from 0 while poe() counts from 1, so r[9] is position 10 of the reply.
    r[9] = CupomAberto ? 'P' : Leitura ? 'L' : 'C';
    if (CupomAberto)
        poe(r, 12, "VENDAS");
    else if (Leitura)
        poe(r, 11, "LEIT");
    else if (posReducao_)
        poe(r, 11, "REDUCAO");
    // 'F' means an earlier day is still open, 'S' that today is already reduced, 'N' neither.
    r[20] = DiaAberto.isValid() && DiaAberto < Hoje() ? 'F' : UltimaReducao == Hoje() && !DiaAberto.isValid() ? 'S' : 'N';
    poe(r, 47, Hoje().toString(QStringLiteral("ddMMyy")).toLatin1());
    if (Intervencao) {
        poe(r, 58, "INTERVENCAO TECNICA");
        r[81] = 'S';
        r[116] = 'S';
    }
    return r + '}';
}

QByteArray EmuladorECF::Totais() const
{
    QByteArray r(124, '0');
    poe(r, 1, ".+");
    poe(r, 4, "001");
    poe(r, 14, numero(COO, 4));
    // Four digits from position 121 end exactly at the 124th byte, before the closing brace.
    poe(r, 121, numero(NumeroCupom, 4));
    return r + '}';
}

QByteArray EmuladorECF::Tabela(char tipo) const
{
    QByteArray r(80, ' ');
    poe(r, 1, ".+29");
    for (int i = 0; i < kLugaresTotal; ++i) {
        // Free slots leave their places blank.
        if (kLugares[i].tabela != tipo || Aliquotas.value(i).isEmpty())
            continue;
        const QByteArray e = Aliquotas.at(i).toLatin1();
        poe(r, kLugares[i].codigo, e.left(3));
        poe(r, kLugares[i].taxa, e.mid(3, 4));
    }
    return r + '}';
}

// The lines a command the printer took puts on paper; each coupon and report ends with a rule.
QStringList EmuladorECF::Impresso(const QByteArray& c) const
{
    const QString quando = Relogio().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString separador(48, QLatin1Char('-'));
    if (c.startsWith(".17")) {
        QStringList l{QStringLiteral("CUPOM FISCAL  COO %1  %2").arg(COO, 6, 10, QLatin1Char('0')).arg(quando)};
        if (c.size() > 3)
            l << QStringLiteral("CPF/CNPJ: ") + texto(c.mid(3));
        return l;
    }
    if (c.startsWith(".01")) {
        // Offsets now count from the end of the command, as the 33 in Responde() does.
        const QByteArray i = c.mid(3);
        QStringList l{QStringLiteral("%1 %2 %3 x %4 = %5 %6")
                          .arg(texto(i.mid(0, 13)), texto(i.mid(41, 24)), quantidade(i.mid(13, 7)),
                               valor(i.mid(21, 8)), valor(i.mid(33, 8)), texto(i.mid(65, 3)))};
        if (!texto(i.mid(68)).isEmpty())
            l << texto(i.mid(68));
        return l;
    }
    if (c.startsWith(".10"))
        return {QStringLiteral("TOTAL R$ %1").arg(valor(c.right(10)))};
    if (c.startsWith(".12")) {
        // The footer comes in lines of a control character and 40 characters.
        QStringList l;
        const QByteArray rodape = c.mid(5);
        for (qsizetype p = 0; p < rodape.size(); p += 41)
            if (const QString linha = texto(rodape.mid(p + 1, 40)); !linha.isEmpty())
                l << linha;
        return l << separador;
    }
    if (c == ".05")
        return {QStringLiteral("CUPOM CANCELADO  COO %1  %2").arg(COO, 6, 10, QLatin1Char('0')).arg(quando), separador};
    static const QList<QPair<QByteArray, QString>> relatorios = {{".13N", QStringLiteral("LEITURA X")},
                                                                 {".14N", QStringLiteral("REDUÇÃO Z")},
                                                                 {".15", QStringLiteral("LEITURA DA MEMÓRIA FISCAL")},
                                                                 {".16", QStringLiteral("LEITURA DA MEMÓRIA FISCAL")},
                                                                 {".18", QStringLiteral("PARÂMETROS DO ECF")}};
    for (const auto& [prefixo, titulo] : relatorios)
        if (c.startsWith(prefixo))
            return {QStringLiteral("%1  COO %2  %3").arg(titulo).arg(COO, 6, 10, QLatin1Char('0')).arg(quando), separador};
    // An empty list tells Imprime() that this command leaves nothing on paper.
    return {};
}

void EmuladorECF::Imprime(const QByteArray& c) const
{
    const QStringList linhas = Impresso(c);
    if (ArquivoBobina.isEmpty() || linhas.isEmpty())
        return;
    QDir().mkpath(QFileInfo(ArquivoBobina).absolutePath());
    QFile f(ArquivoBobina);
    // If the file cannot be opened, the lines are dropped and the command still counts as
    // accepted.
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void EmuladorECF::Carrega()
{
    QFile f(arquivo_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    // A missing, unreadable or empty state leaves the defaults in place.
    if (o.isEmpty())
        return;
    COO = o.value("COO").toInt();
    NumeroCupom = o.value("Cupom").toInt();
    CupomAberto = o.value("CupomAberto").toBool();
    DiaAberto = QDate::fromString(o.value("DiaAberto").toString(), Qt::ISODate);
    UltimaReducao = QDate::fromString(o.value("UltimaReducao").toString(), Qt::ISODate);
    soma_ = o.value("Soma").toInteger();
    totalizado_ = o.value("Totalizado").toBool();
    cancelavel_ = o.value("Cancelavel").toBool();
    posReducao_ = o.value("PosReducao").toBool();
    // The saved list replaces the default rates instead of adding to them.
    Aliquotas.clear();
    for (const QJsonValue& v : o.value("Aliquotas").toArray())
        Aliquotas << v.toString();
}

// An unset date is written as an empty string, which Carrega() reads back as an invalid date,
// meaning no open day or no reduction yet.
void EmuladorECF::Grava() const
{
    QJsonObject o{{"COO", COO},
                  {"Cupom", NumeroCupom},
                  {"CupomAberto", CupomAberto},
                  {"DiaAberto", DiaAberto.toString(Qt::ISODate)},
                  {"UltimaReducao", UltimaReducao.toString(Qt::ISODate)},
                  {"Soma", soma_},
                  {"Totalizado", totalizado_},
                  {"Cancelavel", cancelavel_},
                  {"PosReducao", posReducao_},
                  {"Aliquotas", QJsonArray::fromStringList(Aliquotas)}};
    // QSaveFile replaces the old file only on commit(), so an interrupted write leaves the former
    // state whole.
    QSaveFile f(arquivo_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(QJsonDocument(o).toJson());
    f.commit();
    QFile::setPermissions(arquivo_, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace ecf
