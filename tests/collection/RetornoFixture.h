/*
 * Builds return files in memory, record by record, for tests that need exact columns. Registro is
 * a blank line of 400 columns on which header, detalhe and trailer lay their fields by position.
 * arquivo joins the three kinds into whole file content, and tests that want separate lines call
 * the record functions themselves.
 */
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// Records of a return file as the bank writes them, for the account of CobrancaTest's branch (portfolio 009,
// agency 01234, account 0056789-0, company 4321).
namespace retorno {

// Columns that nobody fills stay blank, and bytes() returns the record without a line end.
class Registro {
public:
    explicit Registro(char tipo) : b_(400, ' ') { b_[0] = tipo; }
    // Positions count from 1, as in the validation messages, hence the minus one. The value
    // overwrites as many columns as it is long, so one running past column 400 would lengthen the
    // record.
    Registro& poe(int posicao, const QByteArray& valor)
    {
        b_.replace(posicao - 1, valor.size(), valor);
        return *this;
    }
    // Pads with zeros on the left: num(109, 5, 5) puts 00005 in columns 109 to 113. A longer
    // number is not cut and spills into the next field.
    Registro& num(int posicao, qint64 valor, int tamanho)
    {
        return poe(posicao, QByteArray::number(valor).rightJustified(tamanho, '0'));
    }
    QByteArray bytes() const { return b_; }

private:
    QByteArray b_;
};

inline QByteArray ddmmaa(QDate d) { return d.isValid() ? d.toString("ddMMyy").toLatin1() : QByteArray("000000"); }

inline QByteArray header(int aviso, QDate credito, const QByteArray& empresa = "00000000000000004321")
{
    return Registro('0')
        .poe(2, "2RETORNO01COBRANCA       ")
        .poe(27, empresa)
        .poe(77, "237BRADESCO       ")
        .num(109, aviso, 5)
        .poe(380, ddmmaa(credito))
        .poe(395, "000001")
        .bytes();
}

// Dates left unset are written as six zeros.
struct Titulo {
    QString ocorrencia = "02";
    QString periodo = "2026/3";
    int aluno = 0;
    int curso = 1;
    int nivel = 1;
    int turma = 1;
    int plano = 4;
    int parcela = 0;
    QByteArray documento;
    QDate ocorreu;
    QDate vencimento;
    qint64 valor = 0;
    qint64 pago = 0;
    qint64 juros = 0;
    QDate credito;
    QByteArray motivos = "000000000000";
};

// The period keeps its year and last digit, so "2026/3" becomes 20263 at column 38. The document
// goes in twice: padded to ten digits between "0" and "1" at column 71, and as given at column
// 117.
inline QByteArray detalhe(const Titulo& t, int seq)
{
    return Registro('1')
        .poe(2, "02123456789012340000")
        .poe(21, "0009012340056789" "0")
        .poe(38, t.periodo.left(4).toLatin1() + t.periodo.right(1).toLatin1())
        .num(43, t.aluno, 6)
        .num(49, t.curso, 3)
        .num(52, t.nivel, 3)
        .num(55, t.turma, 3)
        .num(58, t.plano, 3)
        .num(61, t.parcela, 2)
        .poe(63, "00000000")
        .poe(71, "0" + t.documento.rightJustified(10, '0') + "1")
        .poe(108, "9")
        .poe(109, t.ocorrencia.toLatin1())
        .poe(111, ddmmaa(t.ocorreu))
        .poe(117, t.documento)
        .poe(147, ddmmaa(t.vencimento))
        .num(153, t.valor, 13)
        .poe(166, "23701234")
        .num(254, t.pago, 13)
        .num(267, t.juros, 13)
        .poe(296, ddmmaa(t.credito))
        .poe(319, t.motivos)
        .num(395, seq, 6)
        .bytes();
}

inline QByteArray trailer(int seq) { return Registro('9').num(395, seq, 6).bytes(); }

// The whole file: header, the titles in order, trailer; lines end in CR LF.
inline QByteArray arquivo(int aviso, QDate credito, const QList<Titulo>& titulos)
{
    QByteArray a = header(aviso, credito) + "\r\n";
    // The header carries number 1, so the details start at 2 and the trailer takes the next one:
    // two titles give 2, 3 and then 4.
    int seq = 2;
    for (const Titulo& t : titulos)
        a += detalhe(t, seq++) + "\r\n";
    return a + trailer(seq) + "\r\n";
}

}  // namespace retorno
