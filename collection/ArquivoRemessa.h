#pragma once

#include "platform/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tolbrin {

// Every record of the bank's remittance and return files holds this many bytes, before its line end.
constexpr int kTamanhoRegistro = 400;

// The branch's collection account at the bank, as the file's header and records carry it.
struct ContaCobranca {
    QString Sgl_Uni;
    QString Raz_Soc;
    QString CodEmpBco;
    QString AgCobBco;
    QString CntCobBco;
    QString DigCobBco;
    QString CartCobBco;
};

// The key of an instalment, as the bank's records carry it.
struct ChaveTitulo {
    QString Num_Per;
    int Cod_Alu = 0;
    int Cod_Cur = 0;
    int Num_Niv = 0;
    int Num_Tur = 0;
    int Pla_Pgto = 0;
    int Num_Par = 0;
};

// One title of a batch, as the generation returns it.
struct TituloRemessa : ChaveTitulo {
    QString NNumBco;
    QString DigNNumBco;
    QString NNumDoc;
    QDate Dat_Ven;
    QString Nom_Alu;
    QString End_Res;
    QString CEP_Res;
    db::Money VlrTarCob;
    db::Money Vlr_APagar;
    double Per_Des = 0;
    double Per_DebCreAcu = 0;
    QString Flg_DebCre;
    db::Money Multa;
};

// The text as the bank's files carry it: the accented capitals (and the ordinal signs) of the remittance
// layout lose their accents; lower-case letters are kept.
QString RemoveAcentos(const QString& texto);

// Windows-1252 bytes of a text, one per character: a control character becomes a blank and a character the
// code page lacks becomes "?".
QByteArray Codifica1252(const QString& texto);
// Every character is a digit (true for an empty text).
bool SoAlgarismos(QStringView t);

// The text of Windows-1252 bytes; a byte the code page leaves undefined keeps its own code.
QString Decodifica1252(QByteArrayView bytes);

// "#,##0.00" with "," and "." whatever the locale: 1234.5 is "1.234,50".
QString FormataValorBanco(db::Money valor);

// "CB" + ddmm + the day's batch count (its last two digits) + ".REM".
QString NomeArquivoRemessa(QDate data, int remessasDoDia);

// The whole remittance file: header, a detail and a message record per title, trailer; each record 400 bytes
// followed by CR LF. A value that does not fit its field exactly is refused (db::DbError naming the title)
// rather than shifted or cut.
QByteArray GeraArquivoRemessa(const ContaCobranca& conta, int lote, QDate data, const QList<TituloRemessa>& titulos);

}  // namespace tolbrin
