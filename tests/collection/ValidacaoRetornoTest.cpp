/*
 * Feeds ValidaRetorno with records built in memory and compares its whole log, text and order
 * included, so no database is needed. The small builders here wrap those of the retorno fixture
 * with defaults that pass the validation, and each failing case then spoils chosen columns. Log
 * messages count columns from 1, while QByteArray::replace counts from 0, so each replaced offset
 * is one less than the position in the message.
 */
#include "collection/ValidacaoRetorno.h"
#include "tests/collection/RetornoFixture.h"

#include <gtest/gtest.h>

using namespace tolbrin;

namespace {

const QDate kCredito(2026, 12, 14);

// Must agree with the company, portfolio, agency and account that the fixture writes, or even a
// good file would fill the log.
ContaRetorno conta()
{
    return {"4321", "009", "01234", "0056789", "0", "/ret/"};
}

// The parcel, document and dates are filled because a detail needs them to pass; tests vary only
// occurrence and student.
retorno::Titulo titulo(const QString& ocorrencia, int aluno)
{
    retorno::Titulo t;
    t.ocorrencia = ocorrencia;
    t.aluno = aluno;
    t.parcela = 2;
    t.documento = "0000000001";
    t.ocorreu = kCredito;
    t.credito = kCredito;
    return t;
}

// Returns separate lines without CR LF. The trailer's number is the count of lines so far plus
// one: a header and two details give 4.
QList<QByteArray> arquivo(const QList<QByteArray>& detalhes, bool comTrailer = true)
{
    QList<QByteArray> l{retorno::header(5, kCredito)};
    l << detalhes;
    if (comTrailer)
        l << retorno::trailer(int(l.size()) + 1);
    return l;
}

// The closing block of a log with problems. A file without any leaves the log empty, with no
// totals either.
QStringList totais(int registros, int liquidacoes, int aceites, int rejeicoes, int problemas)
{
    const QString pontos(180, '.');
    return {" ",
            pontos,
            "Total de registros neste retorno: " + QString::number(registros),
            "Total de linhas c/ liquidação: " + QString::number(liquidacoes),
            "Total de linhas c/ aceite de registros: " + QString::number(aceites),
            "Total de linhas c/ registros rejeitados: " + QString::number(rejeicoes),
            pontos,
            "Nº de linhas do arquivo que apresentaram problemas: " + QString::number(problemas)};
}

}  // namespace

TEST(ValidacaoRetornoTest, AWholeFileIsApprovedWithAnEmptyLog)
{
    // Occurrence 02 counts as an acceptance and 06 as a settlement; header and trailer are not
    // counted as detail lines.
    const ValidacaoRetorno v = ValidaRetorno(
        arquivo({retorno::detalhe(titulo("02", 10), 2), retorno::detalhe(titulo("06", 11), 3)}), conta());
    EXPECT_EQ(v.log, QStringList{});
    EXPECT_EQ(v.linhasDetalhe, 2);
    EXPECT_EQ(v.aceites, 1);
    EXPECT_EQ(v.liquidacoes, 1);
}

TEST(ValidacaoRetornoTest, AWrongAgencyIsLoggedUnderEveryDetailLineAndEachLineCountsOnce)
{
    QList<QByteArray> detalhes;
    for (const char* o : {"02", "03", "06"}) {
        QByteArray l = retorno::detalhe(titulo(o, 10), int(detalhes.size()) + 2);
        // Offset 24 is column 25, where the agency starts.
        l.replace(24, 5, "09999");
        detalhes << l;
    }
    const QString agencia = " - 09999: Agência não confere com a da Franquia(na posição:25,5).";
    QStringList esperado{"Linha nº 2: ", agencia, "Linha nº 3: ", agencia, "Linha nº 4: ", agencia};
    // Three records, one settlement, one acceptance, one rejection: a line with a wrong agency
    // still counts under its occurrence.
    esperado << totais(3, 1, 1, 1, 3);
    EXPECT_EQ(ValidaRetorno(arquivo(detalhes), conta()).log, esperado);
}

TEST(ValidacaoRetornoTest, ShortLinesAnEmptyDocumentThePlanAndAMissingTrailerAreLoggedNotFatal)
{
    retorno::Titulo semPlano = titulo("02", 10);
    QByteArray plano = retorno::detalhe(semPlano, 3);
    // Offset 57 is column 58, the payment plan; three zeros are reported as invalid.
    plano.replace(57, 3, "000");
    const ValidacaoRetorno v =
        ValidaRetorno(arquivo({"1", retorno::detalhe(titulo("02", 10), 3).left(116), plano}, false), conta());
    QStringList esperado{"Linha nº 2: ",
                         " - Linha está em branco.",
                         "Linha nº 3: ",
                         " - Identificação do titulo no banco está em branco(na posição:117,10).",
                         " - Banco cobrador está em branco(na posição:166,3).",
                         " - Agência cobradora está em branco(na posição:169,5).",
                         " - Valor pago está Inválido(na posição:254,13).",
                         " - Data do crédito está em branco ou zerada(na posição:296,6)",
                         " - Número sequencial de registro está em branco(na posição:395,6).",
                         "Linha nº 4: ",
                         " - 000: Plano de pagamento do aluno está Inválido(na posição:58,3).",
                         " ",
                         " Linha nº 4 (trailler):",
                         " - Arquivo está sem Trailler ou com registro após o Trailler."};
    // Four problems: the three faulty details plus the missing trailer, which is reported under
    // the last line's number. Both occurrences 02 still count as acceptances, while the blank line
    // adds only to the records.
    esperado << totais(3, 0, 2, 0, 4);
    EXPECT_EQ(v.log, esperado);
}

TEST(ValidacaoRetornoTest, AForeignHeaderIsLoggedFieldByField)
{
    QByteArray h = retorno::header(5, kCredito);
    // The bank is spoiled before the identification, yet the log lists them in column order, 2 and
    // then 77. Two faults in one header count as a single line with problems.
    h.replace(76, 3, "341");
    h.replace(1, 1, "1");
    const ValidacaoRetorno v = ValidaRetorno({h, retorno::trailer(2)}, conta());
    QStringList esperado{"Linha nº 1 (Header):",
                         " - 1: Identificação do arquivo \"2\" na linha de header está Inválido(posição: 2,1). ",
                         " - 341: Nº do Bradesco na Câmara Conpensação(237) na linha de header está Inválido(Posição: 77,3).",
                         " ", " "};
    esperado << totais(0, 0, 0, 0, 1);
    EXPECT_EQ(v.log, esperado);
}
