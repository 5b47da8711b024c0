#pragma once

#include "collection/ArquivoRetorno.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace tolbrin {

using Parametros = QList<QPair<QString, QVariant>>;

// Runs one of the program's statements with its values bound apart from the text. With the setting
// "Tolbrin/LogSQL" on, the statement's text (its placeholders, never the values) is written to the user's
// log in the data folder (owner-only): a copy of the last statement the program ran.
db::Query ExecutaSQL(db::Connection& c, const QString& sql, const Parametros& parametros = {});
// The debug log of the connection's user.
QString ArquivoLogSQL(const db::Connection& c);

// "123" in 6 gives "000123"; a longer text keeps its rightmost n characters; an empty one gives n zeros.
QString ZerosEsquerda(const QString& texto, int n);

// What SpRecebMovBco answered for one liquidation.
struct FlagsLiquidacao {
    bool erroLiquidacao = false;
    bool erroValor = false;
};

// An instalment found by its document number (QrypesqDoc), with the remittance and the return it travelled in.
struct DocumentoPesquisado {
    QString NNumDoc;
    int Cod_Alu = 0;
    QString Nom_Alu;
    int Num_Par = 0;
    QString Sgl_Niv;
    QString Num_Per;
    int CodSeqRem = 0;
    int CodSeqRet = 0;
    QDate DatRem;
    QDate DatRet;
};

// The program's shared statements and server calls, on the user's connection.
class TDMTolbrin {
public:
    explicit TDMTolbrin(db::Connection& c) : c_(c) {}

    // The next number of a collection sequence (SpCalculaSequencia with "N").
    int ObtemSequenciaCobranca(const QString& nome);
    // The user's open cash book in the branch, -1 when none.
    int ObtemBcxAberto(int codUsu, const QString& sglUni);
    // Batch lote of the interval (SpGeraRemCobBco): marks its titles and returns them in key order.
    QList<TituloRemessa> GeraRemCobBco(int lote, QDate inicio, QDate fim);
    // The branch's collection account and its remittance and return folders.
    ContaCobranca LeContaCobranca(QString* pastaRemessa, QString* pastaRetorno = nullptr);
    // Saves the initial register's folders and bank fee (SpGrvCadIniCobranca).
    void GravaCadastroInicial(const QString& pastaRemessa, const QString& pastaRetorno, db::Money tarifa);

    // Books a return's liquidations (SpRecebMovBco, the lines sent as one array) and gives each line's flags in
    // file order.
    QList<FlagsLiquidacao> RecebMovBco(int codUsu, int numBCX, const QList<LiquidacaoRetorno>& liquidacoes,
                                       int codLotRet, QDate credito);
    // Adds the accepted titles (their documents, sent as one array) to their batches in one statement (QyAtzQtdRem)
    // and gives the batches no row was updated for.
    QList<int> AtzQtdRem(const QStringList& documentos);

    // The instalments holding the documents, read in one bound statement (QrypesqDoc), keyed by document.
    QHash<QString, DocumentoPesquisado> PesqDoc(const QStringList& documentos);

private:
    db::Connection& c_;
};

}  // namespace tolbrin
