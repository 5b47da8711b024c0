/*
 * Runs the bank return parser on files built in memory, without database or disk. Bytes go through
 * LeLinhasRetorno, which cuts them into lines, and then with the branch's account into
 * AnalisaRetorno, which gives a Retorno or throws RetornoRecusado. The first tests check the line
 * cutting, the fields and the company code. The last one damages a good file in one way at a time
 * and compares the whole refusal message. The record builders come from RetornoFixture.h, and
 * fields are spoiled here by overwriting bytes at fixed offsets.
 */
#include "collection/ArquivoRetorno.h"
#include "tests/collection/RetornoFixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace tolbrin;

namespace {

// Credit date shared by the headers and the titles. The cases about differing dates move a title
// one day back from it, so both must start from this one value.
const QDate kCredito(2026, 12, 14);

namespace RADEZE_UNIDADE {
// The account the good files agree with. The "/ret/" folder is not opened here; it only returns in
// the message that lists the account.
ContaRetorno conta()
{
    ContaCobranca c;
    c.CodEmpBco = "4321";
    c.CartCobBco = "9";
    c.AgCobBco = "1234";
    c.CntCobBco = "56789";
    c.DigCobBco = "0";
    return ContaParaRetorno(c, "/ret/");
}

// Without sha, no digest is asked for; with it, the caller receives the SHA-256 of the input.
QList<QByteArray> linhas(const QByteArray& bytes, QByteArray* sha = nullptr)
{
    QBuffer b;
    b.setData(bytes);
    b.open(QIODevice::ReadOnly);
    return LeLinhasRetorno(b, sha);
}

// A title paid one day late, its cents adding up: 25250 + 505 of interest = 25755. Callers change
// single fields afterwards to make their case.
retorno::Titulo titulo(const QString& ocorrencia, int aluno, const QByteArray& doc)
{
    retorno::Titulo t;
    t.ocorrencia = ocorrencia;
    t.aluno = aluno;
    t.parcela = 2;
    t.documento = doc;
    t.ocorreu = QDate(2026, 12, 11);
    t.vencimento = QDate(2026, 12, 10);
    t.valor = 25250;
    t.pago = 25755;
    t.juros = 505;
    t.credito = kCredito;
    return t;
}
}  // namespace RADEZE_UNIDADE

// Turns a refusal into its message and an acceptance into "<aceito>", so that one table can hold
// both. Another type of exception is not caught and fails the test.
QString recusa(const QByteArray& bytes)
{
    try {
        AnalisaRetorno(RADEZE_UNIDADE::linhas(bytes), RADEZE_UNIDADE::conta());
    } catch (const RetornoRecusado& e) {
        return e.mensagem();
    }
    return "<aceito>";
}

}  // namespace

TEST(ArquivoRetornoTest, LinesEndAtLfWithoutCrAndCtrlZAndKeepAtMost402Bytes)
{
    // No line end at all: what is kept must stay at 402 bytes, still longer than a valid line of
    // 400, so a later length check can refuse it.
    const QByteArray enorme(5'000'000, '1');
    // Lines of 401 bytes and CR LF: line ends, and a CR apart from its LF, fall across the reading's blocks.
    const QByteArray muitas = (QByteArray(401, 'x') + "\r\n").repeated(1000);
    struct Caso {
        QByteArray bytes;
        QList<QByteArray> esperado;
    };
    // A CR is dropped only as part of the line end: in "a\r\rb\n" both stay. A Ctrl-Z after the
    // last line adds no line, with or without its own CR LF, and neither does a missing final LF
    // lose one.
    const QList<Caso> casos{
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n\x1A", {"a", "b"}},
        {"a\r\nb\r\n\x1A\r\n", {"a", "b"}},
        {"", {}},
        {"a\r\rb\n", {"a\r\rb"}},
        {enorme, {QByteArray(402, '1')}},
        {muitas, QList<QByteArray>(1000, QByteArray(401, 'x'))},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RADEZE_UNIDADE::linhas(c.bytes), c.esperado) << c.bytes.left(20).toStdString();

    QByteArray sha;
    // The digest covers all 5,000,000 bytes, including those dropped when the line was cut to 402.
    RADEZE_UNIDADE::linhas(enorme, &sha);
    EXPECT_EQ(sha, QCryptographicHash::hash(enorme, QCryptographicHash::Sha256));
}

TEST(ArquivoRetornoTest, FieldsAreReadByPositionDatesAs20yyAndAmountsInCents)
{
    retorno::Titulo liq = RADEZE_UNIDADE::titulo("06", 10, "0000000001");
    // A liquidation may come without a due date: it is accepted and Dat_Venc is invalid. A missing
    // occurrence date is refused, as the last test shows.
    liq.vencimento = {};
    retorno::Titulo rej = RADEZE_UNIDADE::titulo("03", 11, "0000000002");
    // Reasons are read in pairs: 08, 09, 00, 99, 00, 00. The 00 pairs are skipped and an unknown
    // code gets a text of its own, so three reasons come out.
    rej.motivos = "080900990000";
    retorno::Titulo pelo17 = RADEZE_UNIDADE::titulo("17", 12, "0000000003");
    // The header is record 1 and the details are 2 to 7 in this order, which puts liq at 000003.
    const Retorno r = AnalisaRetorno(
        RADEZE_UNIDADE::linhas(retorno::arquivo(123, kCredito, {RADEZE_UNIDADE::titulo("02", 9, "0000000009"), liq, rej, pelo17,
                                                RADEZE_UNIDADE::titulo("10", 1, "1"), RADEZE_UNIDADE::titulo("16", 1, "1")})),
        RADEZE_UNIDADE::conta());
    EXPECT_EQ(r.codEmpresa, "4321");
    EXPECT_EQ(r.aviso, 123);
    EXPECT_EQ(r.avisoTexto, "00123");
    EXPECT_EQ(r.credito, kCredito);
    EXPECT_EQ(r.linhasDetalhe, 6);
    EXPECT_EQ(r.aceitos, QStringList{"0000000009"});
    // The counts overlap: 1 accepted, 3 rejected and 2 liquidated already make the 6 details, so
    // those in qtdCaducados and qtdFuturas are counted twice. Only occurrence 03 gets an entry in
    // rejeicoes.
    EXPECT_EQ(r.qtdAceitos, 1);
    EXPECT_EQ(r.qtdRejeitados, 3);
    EXPECT_EQ(r.qtdLiquidados, 2);
    EXPECT_EQ(r.qtdCaducados, 1);
    EXPECT_EQ(r.qtdFuturas, 1);

    ASSERT_EQ(r.rejeicoes.size(), 1);
    EXPECT_EQ(r.rejeicoes[0].NNumDoc, "0000000002");
    EXPECT_EQ(r.rejeicoes[0].chave.Cod_Alu, 11);
    EXPECT_EQ(r.rejeicoes[0].motivos,
              (QStringList{"Nosso Número Inválido", "Nosso Número Duplicado", "Motivo 99 não cadastrado"}));

    ASSERT_EQ(r.liquidacoes.size(), 2);
    const LiquidacaoRetorno& l = r.liquidacoes[0];
    // titulo() sets only the student and the instalment of this key; the other parts are the
    // fixture's defaults.
    EXPECT_EQ(l.chave.Num_Per, "2026/3");
    EXPECT_EQ(l.chave.Cod_Alu, 10);
    EXPECT_EQ(l.chave.Cod_Cur, 1);
    EXPECT_EQ(l.chave.Num_Niv, 1);
    EXPECT_EQ(l.chave.Num_Tur, 1);
    EXPECT_EQ(l.chave.Pla_Pgto, 4);
    EXPECT_EQ(l.chave.Num_Par, 2);
    EXPECT_EQ(l.NNumDoc, "0000000001");
    // The payment date is the day of the occurrence, the 11th, not the credit date, the 14th.
    EXPECT_EQ(l.DatPagto, QDate(2026, 12, 11));
    EXPECT_FALSE(l.Dat_Venc.isValid());
    EXPECT_EQ(l.Vlr_Titulo.cents(), 25250);
    EXPECT_EQ(l.Vlr_Pago.cents(), 25755);
    EXPECT_EQ(l.Vlr_Multa.cents(), 505);
    EXPECT_EQ(l.BcoCobrador, "237/01234");
    EXPECT_EQ(l.sequencia, "000003");
    // 17 names its title by the our number.
    EXPECT_EQ(r.liquidacoes[1].NNumDoc, "0000000003");
    EXPECT_EQ(r.liquidacoes[1].IdentOcorr, "17");
}

TEST(ArquivoRetornoTest, CompanyCodesCompareAsDigitsWithoutLeadingZerosOfAnyLength)
{
    EXPECT_EQ(CodigoEmpresa("00000000000000004321"), "4321");
    // Twenty digits do not fit a 64-bit integer, so the code has to be handled as text. Zeros
    // alone keep one "0", and a character that is not a digit gives an empty code.
    EXPECT_EQ(CodigoEmpresa("98765432109876543210"), "98765432109876543210");
    EXPECT_EQ(CodigoEmpresa("0000"), "0");
    EXPECT_EQ(CodigoEmpresa("12A"), "");

    ContaCobranca c;
    c.CodEmpBco = "98765432109876543210";
    c.CartCobBco = "9";
    c.AgCobBco = "1234";
    c.CntCobBco = "56789";
    c.DigCobBco = "0";
    // A header and a trailer without details, ended by LF alone, are still a valid file.
    QByteArray a = retorno::header(7, kCredito, "98765432109876543210") + "\n" + retorno::trailer(2) + "\n";
    EXPECT_EQ(AnalisaRetorno(RADEZE_UNIDADE::linhas(a), ContaParaRetorno(c, "/")).codEmpresa, "98765432109876543210");
}

TEST(ArquivoRetornoTest, EachDamageOrForeignFileIsRefusedWithItsMessage)
{
    // The pieces are numbered 1, 2 and 3. A case that adds a detail needs a trailer numbered 4, or
    // the sequence check would refuse it for another reason.
    const QByteArray h = retorno::header(5, kCredito) + "\r\n";
    const QByteArray d = retorno::detalhe(RADEZE_UNIDADE::titulo("06", 10, "0000000001"), 2) + "\r\n";
    const QByteArray t = retorno::trailer(3) + "\r\n";
    retorno::Titulo outroDia = RADEZE_UNIDADE::titulo("06", 10, "1");
    outroDia.credito = kCredito.addDays(-1);
    // Occurrence 15 has its own message for a differing credit date, apart from the one for 06.
    retorno::Titulo chequeOutroDia = RADEZE_UNIDADE::titulo("15", 10, "1");
    chequeOutroDia.credito = kCredito.addDays(-1);
    QByteArray outraAgencia = retorno::detalhe(RADEZE_UNIDADE::titulo("02", 10, "1"), 2);
    // Offsets count from 0 and the messages from 1: offset 24 is position 25. The five digits
    // replaced here are the agency that the message shows as 04321.
    outraAgencia.replace(24, 5, "04321");
    QByteArray outroBanco = retorno::header(5, kCredito);
    outroBanco.replace(76, 3, "341");
    retorno::Titulo semData = RADEZE_UNIDADE::titulo("06", 10, "0000000001");
    semData.ocorreu = {};
    // Its dates are left good, so that only the amount overwritten below can cause the refusal.
    retorno::Titulo semValor = RADEZE_UNIDADE::titulo("15", 10, "0000000001");
    QByteArray valorTexto = retorno::detalhe(semValor, 2);
    valorTexto.replace(253, 13, "00000000ABCDE");
    QByteArray periodoNulo = retorno::detalhe(RADEZE_UNIDADE::titulo("02", 10, "1"), 2);
    // Occurrence 02 is no liquidation, so this shows that the control byte is refused in other
    // records too.
    periodoNulo[38] = '\0';
    const QByteArray outro = retorno::detalhe(RADEZE_UNIDADE::titulo("06", 11, "0000000002"), 3) + "\r\n";
    // The same title as outro but numbered 2: the line differs from d while its number repeats,
    // which separates this case from a duplicated line.
    const QByteArray outroMesmaSeq = retorno::detalhe(RADEZE_UNIDADE::titulo("06", 11, "0000000002"), 2) + "\r\n";
    QByteArray seqTexto = d;
    seqTexto.replace(394, 6, "00000A");
    QByteArray alunoTexto = d;
    alunoTexto.replace(42, 6, "00001X");
    // The line number in these messages is the place in the file, not the number written in the
    // record: a second copy of d says 000002 but is reported as 000003.
    auto danificado = [](const char* linha, const QString& problema) {
        return QStringLiteral("Arquivo está DANIFICADO! Linha %1 %2. Favor verificar o arquivo.").arg(linha, problema);
    };

    const QString trailer = "Arquivo está DANIFICADO! Arquivo está sem Trailler ou com registro após o Trailler. "
                            "Favor verificar o arquivo.";
    const QString tamanho = "Arquivo está DANIFICADO! Uma ou mais linhas não possui 400 caracteres. Favor verificar o arquivo.";
    const QString naoRetorno = "Arquivo pode não ser de retorno de cobrança ou pode estar DANIFICADO. Favor verificar o arquivo.";
    struct Caso {
        const char* nome;
        QByteArray bytes;
        QString mensagem;
    };
    // Some cases break two rules and so fix which message wins. A duplicated line also repeats its
    // sequence number, yet is reported as a repetition. A huge line has no trailer either, yet the
    // length is reported, while an empty file gets the trailer message. A trailer cut to 120
    // characters has a message of its own instead of the general one on length.
    const QList<Caso> casos{
        {"whole", h + d + t, "<aceito>"},
        {"no trailer", h + d, trailer},
        {"line after the trailer", h + t + d, trailer},
        {"399 characters", h + d.left(399) + "\r\n" + t, tamanho},
        {"0 bytes", "", trailer},
        {"huge without line ends", QByteArray(3'000'000, '0'), tamanho},
        {"another company", retorno::header(5, kCredito, "00000000000000004322") + "\r\n" + t, naoRetorno},
        {"another bank", outroBanco + "\r\n" + t, naoRetorno},
        {"differing credit dates", h + retorno::detalhe(outroDia, 2) + "\r\n" + t,
         "Retorno com liquidações efetuadas em dias diferentes. Favor verificar o arquivo."},
        {"cheque on another day", h + retorno::detalhe(chequeOutroDia, 2) + "\r\n" + t,
         "Retorno com ocorrencia de liquidação efetuada com cheque, porém \rcom data de crédito diferente do retorno. "
         "Favor verificar o arquivo."},
        {"unknown occurrence", h + retorno::detalhe(RADEZE_UNIDADE::titulo("09", 10, "1"), 2) + "\r\n" + t,
         "Este arquivo de retorno possui uma identificação de cobrança desconhecida.\r(Ocorrência 09 na linha 000002)."
         "\rFavor entrar em contato com o suporte."},
        {"account listing", h + outraAgencia + "\r\n" + t,
         "Carteira, agência e conta não conferem com a da Filial. Favor verificar o arquivo. \r\n Agencia: 04321/01234"
         "\r\n Diretorio:/ret/"},
        {"liquidation without date", h + retorno::detalhe(semData, 2) + "\r\n" + t,
         "Arquivo está DANIFICADO! Linha 000002 com campo inválido. Favor verificar o arquivo."},
        {"liquidation amount not digits", h + valorTexto + "\r\n" + t,
         "Arquivo está DANIFICADO! Linha 000002 com campo inválido. Favor verificar o arquivo."},
        {"a control byte in a field", h + periodoNulo + "\r\n" + t,
         "Arquivo está DANIFICADO! Linha 000002 com campo inválido. Favor verificar o arquivo."},
        {"a second header", h + retorno::header(5, kCredito, "00000000000000000001") + "\r\n" + d + t, naoRetorno},
        {"two titles", h + d + outro + retorno::trailer(4) + "\r\n", "<aceito>"},
        {"a duplicated line", h + d + d + retorno::trailer(4) + "\r\n", danificado("000003", "repete a linha 000002")},
        {"a repeated sequence number", h + d + outroMesmaSeq + retorno::trailer(4) + "\r\n",
         danificado("000003", "com número sequencial repetido ou fora de ordem (posição 395,6)")},
        {"a trailer numbered before its detail", h + d + retorno::trailer(2) + "\r\n",
         danificado("000003", "com número sequencial repetido ou fora de ordem (posição 395,6)")},
        {"a sequence number not numeric", h + seqTexto + t,
         danificado("000002", "com número sequencial não numérico (posição 395,6)")},
        {"a student code not numeric", h + alunoTexto + t,
         danificado("000002", "com código do aluno não numérico (posição 43,6)")},
        {"a cut trailer", h + d + retorno::trailer(3).left(120) + "\r\n",
         danificado("000003", "(Trailler) cortada: não possui 400 caracteres")},
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const Caso& c : casos)
        EXPECT_EQ(recusa(c.bytes), c.mensagem) << c.nome;
}
