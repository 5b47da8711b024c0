#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// The print data set of an emitted document: its products, instalments and fees, each row carrying the
// document header, the branch, the fiscal code and the student's name. One sheet of an invoice is the products
// with codes in (UltPrdNfAnt, UltimoProduto] and the service items in (TotalItensAnt, TotalItens]; the first
// sheet starts from "" and 0. TotalItens -1 and an empty UltimoProduto: nothing more of that kind.
struct LimitesFolha {
    int TotalItensAnt = 0;
    int TotalItens = -1;
    QString UltPrdNfAnt;
    QString UltimoProduto;
};

struct LinhaEmiNF {
    QHash<QString, QVariant> campos;

    QVariant operator[](const char* nome) const { return campos.value(QString::fromLatin1(nome).toLower()); }
    QString texto(const char* nome) const { return (*this)[nome].toString(); }
    db::Money valor(const char* nome) const { return db::Money::fromVariant((*this)[nome]); }
    bool produto() const { return texto("Cod_Prd") != QLatin1String("ZZZZZZZZZ"); }
    bool parcela() const
    {
        const QString q = texto("QuebraTurma");
        return !produto() && !q.isEmpty() && q != QLatin1String("ZZZZZZZZZZ");
    }
    bool taxa() const
    {
        const int t = (*this)["Cod_Tax"].toInt();
        return !produto() && !parcela() && t != 0 && t != 9999;
    }
};

namespace QryEmiNF {

// The rows of one sheet in print order; the header-only row when the sheet has no item; empty when the
// document does not exist.
QList<LinhaEmiNF> Abre(db::Connection& c, int codNF, const LimitesFolha& limites, const QString& codCFO);

// The item number of each service line: one per item and one more per item with a fine, by item number.
QList<int> LinhasServico(db::Connection& c, int codNF);
// The document's product codes in order.
QStringList CodigosProduto(db::Connection& c, int codNF);
// The sheets of a document: at most `maxSer` service lines (an item never parted from its fine) and `maxPrd`
// products a sheet; 0 means no limit.
LimitesFolha PrimeiraFolha(const QList<int>& servicos, const QStringList& produtos, int maxSer, int maxPrd);
LimitesFolha ProximaFolha(const QList<int>& servicos, const QStringList& produtos, const LimitesFolha& anterior,
                          int maxSer, int maxPrd);
// Whether items are left after the sheet.
bool HaMais(const QList<int>& servicos, const QStringList& produtos, const LimitesFolha& folha);

// The fiscal code of the monthly-fee receipt operation ("RM").
QString CodCFORecebimento(db::Connection& c);

}  // namespace QryEmiNF
