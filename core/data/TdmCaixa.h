#pragma once

#include "platform/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

// The cash data module: the bulletin the cash screens share (which one is loaded, its CCF, date, operator and
// opening balance), the look-ups that decide whether a cashier can work, and the calls of the server
// functions that alone write bulletins, consolidated cashes and movements. Created after the login and kept
// for the run; everything runs on the user's connection.
class TdmCaixa {
public:
    static TdmCaixa& instance();

    int NumBcxAtual = -1;
    int NumCCFAtual = -1;
    QDate DatBcxAtual;
    int CodUsuBcx = 0;
    db::Money SldIniBcx;
    // Flg_Sta of the CCF found by AchaCCFData.
    QString FlgStaCCFAtual;

    // The user's open bulletin in the session branch becomes the current one (-1 and false without one).
    bool AchaBcxAberto(int codUsu);
    // Whether the session user's account is in the branch's chart of accounts.
    bool TemContaAdiantamento() const;
    // The branch's CCF of a day becomes the current CCF (-1 and false without one).
    bool AchaCCFData(const QDate& data);
    // The first open CCF of the branch dated on or after a day: its number and date.
    std::optional<std::pair<int, QDate>> AchaCCFPosterior(const QDate& data) const;
    // The branch's latest CCF date; invalid without one.
    QDate CCFUltDat() const;
    // Loads a bulletin of the session branch; false when there is none, with -1 as the current one and no date,
    // opening balance or operator.
    bool CarregaBcx(int numBcx);
    // The loaded bulletin's operator, "-" when unknown.
    QString NomeOperador() const;
    // Whether the current bulletin still holds products of the cash box's own stock (wwQrySldEtqCx: its total
    // stock, as a whole number, above 0).
    bool TemEstoqueCaixa() const;

    // The closed and open bulletins of the branch not yet incorporated, other than one (:NUMBCX, :SGLUNI), by
    // number, with the operator and the balance text of the incorporation grid.
    static const char* const wwQryBcx;

    // Server writers; each throws db::DbError with the server's refusal. They run inside the caller's
    // transaction.
    int NovoCCF(const QString& sglUni) const;
    int IncBCX(const QString& sglUni, int qtdBcx, const QString& strBcx, int bcxGrupo, int numCCF, int codUsu,
               const QDate& datBcx) const;
    int CalculaAutenticacao(const QString& sglUni, int numBcx) const;

    // A receipt as SpRecebeMovCaixa takes it: the cheques and the basket's rows as JSON arrays.
    struct TRecebimento {
        QString NumPer;
        QString SglUni;
        int NumBcx = -1;
        QByteArray Cheques, Produtos, Taxas, Mensalidades;
        QString FlgDebCre;
        int CodAluDebCre = -1;
        db::Money VlrDebCre;
        int CodUsu = 0;
    };
    // Books a receipt inside the caller's transaction in one statement; the codes of the documents it
    // created, in creation order.
    QList<int> RecebeMovCaixa(const TRecebimento& r) const;

private:
    TdmCaixa() = default;
    static db::Connection& conexao();
};
