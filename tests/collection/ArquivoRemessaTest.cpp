/*
 * Checks the collection file sent to the bank byte by byte: a header, a detail and a message
 * record per title, and a trailer, each 400 bytes plus CR LF. A sample account and title give the
 * base values, and a test changes just the fields it is about before calling GeraArquivoRemessa.
 * The expected records are put together by hand from padded pieces, so a field with the wrong
 * width shifts all that follows and fails. Further tests cover the text encoding, the file name,
 * the amount format and the values the writer must refuse.
 */
#include "collection/ArquivoRemessa.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>
#include <functional>

using namespace tolbrin;

namespace {

// Pads on the right and does not cut: a text longer than n gives a negative count, which makes an
// empty filler.
QByteArray pad(const QByteArray& s, int n) { return s + QByteArray(n - s.size(), ' '); }
QByteArray brancos(int n) { return QByteArray(n, ' '); }
QByteArray zeros(int n) { return QByteArray(n, '0'); }

// The last four values are branch, account, account digit and portfolio; the detail record places
// the portfolio first, as 009, then 01234, 0056789 and 0.
ContaCobranca conta() { return {"CTR", "ESCOLA CENTRO LTDA", "4321", "1234", "56789", "0", "9"}; }

TituloRemessa titulo()
{
    TituloRemessa t;
    t.Num_Per = "2026/3";
    t.Cod_Alu = 123;
    t.Cod_Cur = 1;
    t.Num_Niv = 2;
    t.Num_Tur = 3;
    t.Pla_Pgto = 4;
    t.Num_Par = 5;
    t.NNumBco = "00000000001";
    t.DigNNumBco = "1";
    t.NNumDoc = "0000000001";
    t.Dat_Ven = QDate(2026, 12, 10);
    t.Nom_Alu = "JOÃO DA SILVA";
    t.End_Res = "RUA DAS FLORES, 10";
    t.CEP_Res = "12345-678";
    // The amounts are chosen to show how they combine: 1234.00 + 2.50 is the 1236.50 charged, and
    // 24.68 more gives the 1,261.18 due after the due date.
    t.VlrTarCob = db::Money::parse("2.50");
    t.Vlr_APagar = db::Money::parse("1234.00");
    t.Multa = db::Money::parse("24.68");
    return t;
}

// A fixed day keeps the expected bytes constant; it appears as 141226 in the records and as 1412
// in the file names.
const QDate kHoje(2026, 12, 14);

QList<QByteArray> linhas(const QByteArray& arquivo)
{
    QList<QByteArray> l = arquivo.split('\n');
    // The file ends in a line feed, so split leaves an empty last piece, dropped here. The CR
    // stays at the end of each record, which makes its length 401.
    l.removeLast();
    return l;
}

}  // namespace

// The file of one title, field by field as the bank's layout places them.
TEST(ArquivoRemessa, OneTitleGivesFourRecordsOfFourHundredBytesEachFollowedByCrLf)
{
    // The name, 23 characters with its prefix, stands after seven blanks, so the two fill 30
    // positions. The company code 4321 is filled with zeros to 20 digits and the batch number 5 to
    // seven.
    const QByteArray header = "01REMESSA01" + pad("COBRANCA", 15) + "00000000000000004321" + brancos(7)
                              + "(CTR)ESCOLA CENTRO LTDA" + "237" + pad("BRADESCO", 15) + "141226" + brancos(8) + "MX"
                              + "0000005" + brancos(277) + "000001";
    // The group from "20263" to "05" is the title's own key in 25 digits: the period without its
    // slash, student, course, level, class, plan and instalment. The amount is in cents, so
    // 1236.50 becomes 0000000123650.
    const QByteArray detalhe = "1" + brancos(19) + "0" + "009" + "01234" + "0056789" + "0"
                               + "20263" "000123" "001" "002" "003" "004" "05" + "000" "0" "0000" + "00000000001" "1"
                               + zeros(10) + "1" + " " + brancos(11) + "2" + "  " + "01" + "0000000001" + "101226"
                               + "0000000123650" + brancos(3) + "00000" "12" "N" "141226" "00" "00" + zeros(13)
                               + "000000" + zeros(13) + zeros(13) + zeros(13) + "98" + zeros(14)
                               + pad("JOAO DA SILVA", 40) + pad("RUA DAS FLORES, 10", 40) + brancos(12) + "12345" "678"
                               + brancos(60) + "000002";
    // The first line states the amount with the late charge, the second the fee already included.
    // The third and fourth are blank because this title has neither a discount nor a balance. The
    // account and bank number are repeated after them.
    const QByteArray mensagem = "2" + pad("SR.CAIXA APOS O VENCIMENTO COBRAR R$ 1.261,18", 80)
                                + pad("TARIFA DE COBRANCA DE 2,50 INCLUSA", 80) + brancos(80) + brancos(80) + brancos(45)
                                + "009" "01234" "0056789" "0" + "00000000001" "1" + "000003";
    const QByteArray trailer = "9" + brancos(393) + "000004";
    const QByteArray esperado = header + "\r\n" + detalhe + "\r\n" + mensagem + "\r\n" + trailer + "\r\n";

    const QByteArray arquivo = GeraArquivoRemessa(conta(), 5, kHoje, {titulo()});
    // Four records of 402 bytes, line ends included.
    EXPECT_EQ(arquivo.size(), 1608);
    EXPECT_EQ(arquivo, esperado);
}

TEST(ArquivoRemessa, ThreeTitlesKeepTheirOrderAndNumberTheRecordsToTheTrailer)
{
    TituloRemessa a = titulo(), b = titulo(), c = titulo();
    b.Cod_Alu = 124;
    c.Cod_Alu = 125;
    const QList<QByteArray> l = linhas(GeraArquivoRemessa(conta(), 5, kHoje, {a, b, c}));
    // One header, two records for each of the three titles and one trailer make 8. The detail
    // records are therefore at 1, 3 and 5, each followed by its message record.
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(l[i].size(), 401) << i;  // 400 and the CR
        EXPECT_TRUE(l[i].endsWith('\r'));
        // The last six bytes number the records from 1 and continue across the record types.
        EXPECT_EQ(l[i].mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0'));
    }
    // Offset 42 is where the student code starts, right after the five digits of the period.
    EXPECT_EQ(l[1].mid(42, 6), "000123");
    EXPECT_EQ(l[3].mid(42, 6), "000124");
    EXPECT_EQ(l[5].mid(42, 6), "000125");
}

// Names and addresses in Windows-1252: capitals lose their accents, lower-case letters pass as their bytes, a
// control character is a blank, what the code page lacks a "?". A long name is cut to its 40 positions.
TEST(ArquivoRemessa, TextsAreWindows1252OfTheirExactWidths)
{
    TituloRemessa t = titulo();
    // The first ten characters cover the separate rules, including "ª", which becomes a full stop.
    // They take ten bytes, so 30 of the 40 X remain after the cut.
    t.Nom_Alu = QString::fromUtf8("João Ç\tª€Ω") + QString(40, 'X');
    // The emoji is two UTF-16 units in a QString but must give a single "?"; two would show up in
    // the comparison.
    t.End_Res = QString::fromUtf8("R. Á 😀");
    t.CEP_Res.clear();
    const QList<QByteArray> l = linhas(GeraArquivoRemessa(conta(), 5, kHoje, {t}));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[1].mid(234, 40), QByteArray("Jo\xE3o C .\x80?") + QByteArray(30, 'X'));
    EXPECT_EQ(l[1].mid(274, 40), pad("R. A ?", 40));
    // An empty postcode is written as eight zeros, not as blanks.
    EXPECT_EQ(l[1].mid(326, 8), "00000000");
    for (const QByteArray& linha : l)
        EXPECT_EQ(linha.size(), 401);
}

// Bytes read back: Latin-1 but for 0x80-0x9F, where the code page has its signs and the unassigned keep their code.
TEST(ArquivoRemessa, Windows1252BytesReadAsTheirCharacters)
{
    // 0x81 has no character in the code page and comes back as U+0081, while its neighbours 0x80
    // and 0x8A become the euro sign and Š.
    EXPECT_EQ(Decodifica1252(QByteArray("A\x80\x81\x8A\x9F\xA0\xE3\xFF", 8)),
              QString::fromUtf8("A€\u0081ŠŸ\u00A0ãÿ"));
    EXPECT_EQ(Decodifica1252(QByteArray()), QString());
}

TEST(ArquivoRemessa, MessageLinesTellTheDiscountAndTheBalance)
{
    TituloRemessa semNada = titulo(), debito = titulo(), credito = titulo();
    debito.Per_Des = 10;
    debito.Per_DebCreAcu = 5;
    debito.Flg_DebCre = "D";
    credito.Per_DebCreAcu = 5;
    credito.Flg_DebCre = "C";
    const QList<QByteArray> l = linhas(GeraArquivoRemessa(conta(), 5, kHoje, {semNada, debito, credito}));
    // The third and fourth message lines start at offsets 161 and 241, each 80 bytes long, so this
    // one check covers both.
    EXPECT_EQ(l[2].mid(161, 160), brancos(160));
    EXPECT_EQ(l[4].mid(161, 80), pad("HA DESCONTO PROMOCIONAL, JA INCORPORADO", 80));
    EXPECT_EQ(l[4].mid(241, 80), pad("HA DEBITO INCORPORADO AO VAL. DO DOCUMENTO", 80));
    // This title has a credit but no discount, so its third line stays blank: the two notices have
    // fixed places and do not move up.
    EXPECT_EQ(l[6].mid(161, 80), brancos(80));
    EXPECT_EQ(l[6].mid(241, 80), pad("HA CREDITO INCORPORADO AO VAL. DO DOCTO", 80));
}

TEST(ArquivoRemessa, FileNamesAndAmounts)
{
    EXPECT_EQ(NomeArquivoRemessa(kHoje, 1), "CB141201.REM");
    // Number 100 gives "00": the name has room for two digits, so on one day it repeats after a
    // hundred files.
    EXPECT_EQ(NomeArquivoRemessa(kHoje, 100), "CB141200.REM");
    EXPECT_EQ(FormataValorBanco(db::Money::parse("1234567.5")), "1.234.567,50");
    EXPECT_EQ(FormataValorBanco(db::Money::parse("0.07")), "0,07");
    EXPECT_EQ(FormataValorBanco(db::Money::parse("-1000")), "-1.000,00");
}

// A refusal case: altera spoils one value of an otherwise valid account, title or batch number,
// and mensagem is a part of the error text that must result.
struct Recusa {
    const char* caso;
    std::function<void(ContaCobranca&, TituloRemessa&, int&)> altera;
    const char* mensagem;
};

// The writer refuses, naming the title (or the account), what it would otherwise shift or cut.
TEST(ArquivoRemessa, ValuesThatDoNotFitTheirFieldsAreRefused)
{
    // The limit applies to the amount with the fee added. For "negativo", -10 + 2.50 gives the
    // -7,50 in the message. For "grande", 99,999,999,999.99 would still fit 13 digits, but 2.50
    // more makes 100,000,000,002.49, which needs 14.
    const std::vector<Recusa> casos{
        {"periodo", [](auto&, auto& t, auto&) { t.Num_Per = "2026-3"; }, "o período \"2026-3\" não tem a forma AAAA/N"},
        {"aluno", [](auto&, auto& t, auto&) { t.Cod_Alu = 1000000; }, "o código do aluno não cabe em 6 dígitos"},
        {"parcela", [](auto&, auto& t, auto&) { t.Num_Par = 100; }, "a parcela não cabe em 2 dígitos"},
        {"curso", [](auto&, auto& t, auto&) { t.Cod_Cur = 1000; }, "o curso não cabe em 3 dígitos"},
        {"nivel", [](auto&, auto& t, auto&) { t.Num_Niv = -1; }, "o nível não cabe em 3 dígitos"},
        {"turma", [](auto&, auto& t, auto&) { t.Num_Tur = 1000; }, "a turma não cabe em 3 dígitos"},
        {"plano", [](auto&, auto& t, auto&) { t.Pla_Pgto = 1000; }, "o plano não cabe em 3 dígitos"},
        {"nosso numero", [](auto&, auto& t, auto&) { t.NNumBco = "0000000001"; }, "o nosso número \"0000000001\" deve ter 11"},
        {"documento", [](auto&, auto& t, auto&) { t.NNumDoc = "00000000001"; }, "o número do documento \"00000000001\" deve ter 10"},
        {"digito", [](auto&, auto& t, auto&) { t.DigNNumBco = ""; }, "o dígito do nosso número \"\" deve ter 1"},
        {"negativo", [](auto&, auto& t, auto&) { t.Vlr_APagar = db::Money::parse("-10"); }, "o valor -7,50 não cabe"},
        {"grande", [](auto&, auto& t, auto&) { t.Vlr_APagar = db::Money::fromCents(9999999999999LL); },
         "o valor 100.000.000.002,49 não cabe"},
        {"sem vencimento", [](auto&, auto& t, auto&) { t.Dat_Ven = QDate(); }, "sem data de vencimento"},
        {"empresa vazia", [](auto& c, auto&, auto&) { c.CodEmpBco = ""; }, "código da empresa no banco \"\" deve ter de 1 a 20"},
        {"empresa letras", [](auto& c, auto&, auto&) { c.CodEmpBco = "12A"; }, "\"12A\" deve ter de 1 a 20 dígitos"},
        {"empresa longa", [](auto& c, auto&, auto&) { c.CodEmpBco = QString(21, '1'); }, "deve ter de 1 a 20 dígitos"},
        {"agencia", [](auto& c, auto&, auto&) { c.AgCobBco = "1234A"; }, "a agência \"1234A\" deve ter até 5 dígitos"},
        {"conta", [](auto& c, auto&, auto&) { c.CntCobBco = "12345678"; }, "a conta \"12345678\" deve ter até 7 dígitos"},
        {"carteira", [](auto& c, auto&, auto&) { c.CartCobBco = "1234"; }, "a carteira \"1234\" deve ter até 3 dígitos"},
        {"digito conta", [](auto& c, auto&, auto&) { c.DigCobBco = "10"; }, "o dígito da conta \"10\""},
        {"lote", [](auto&, auto&, int& lote) { lote = 10000000; }, "o número do lote não cabe em 7 dígitos"},
    };
    for (const Recusa& caso : casos) {
        // Fresh copies for every case, so one spoiled value cannot cause the refusal expected of
        // the next.
        ContaCobranca c = conta();
        TituloRemessa t = titulo();
        int lote = 5;
        caso.altera(c, t, lote);
        try {
            GeraArquivoRemessa(c, lote, kHoje, {t});
            // Reached when nothing was thrown; it records the failure by name and lets the
            // remaining cases run.
            ADD_FAILURE() << caso.caso;
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(caso.mensagem))) << caso.caso << ": " << e.message().toStdString();
            // Only faults of a title must name the student. The batch number belongs to no title,
            // and account faults are recognised by the word "empresa" in the expected part or by
            // how the message begins.
            const bool doTitulo = QString(caso.caso) != "lote" && !QString(caso.mensagem).contains("empresa")
                                  && !e.message().startsWith("Conta de cobrança");
            if (doTitulo)
                EXPECT_TRUE(e.message().startsWith("Título do aluno ")) << caso.caso << ": " << e.message().toStdString();
        }
    }
}
