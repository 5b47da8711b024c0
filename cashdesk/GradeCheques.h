#pragma once

#include "platform/db/Money.h"

#include <QSet>
#include <QString>
#include <QTableWidget>

namespace db {
class Query;
}

// A grid of cheques with a first column of ticks ("S"/"N", in the button colour) kept by the screen: a cheque
// is ticked by its key (branch's bulletin and bank data), so a tick survives a new reading of the list. The
// rows come from a query with Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq and Vlr_Chq besides the columns
// shown; the cheque functions of the server take the keys as one JSON array.
class GradeCheques : public QTableWidget {
    Q_OBJECT
public:
    enum class Tipo { Texto, Valor, Data };
    struct Coluna {
        QString campo;
        QString titulo;
        Tipo tipo = Tipo::Texto;
    };
    GradeCheques(QWidget* dono, const QString& nome, const QString& tituloMarca, QList<Coluna> colunas);

    void Carrega(db::Query& q);
    // A click in the tick column of a row; every row.
    void Alterna(int linha);
    void MarcaTodas(bool marcar);
    bool Marcada(int linha) const;
    // The keys of the ticked cheques (only those listed when asked), as the server's functions take them.
    QString Chaves(bool soListadas = true, bool marcadas = true) const;
    // The keys of the ticked cheques of one bulletin, listed or not.
    QString ChavesDoBcx(int numBcx) const;
    db::Money Total(bool marcadas) const;
    bool NenhumaMarcada() const;
    void Desmarca() { marcadas_.clear(); }

signals:
    void marcacaoMudou();

private:
    QString chave(int linha) const;
    void mostraMarca(int linha);

    QList<Coluna> colunas_;
    QSet<QString> marcadas_;
};
