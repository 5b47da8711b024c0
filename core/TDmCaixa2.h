#pragma once

#include <QString>

namespace db {
class Connection;
}

// The second cash data module: the bulletin and consolidated-cash status checks, the cheques of a bulletin and
// the branch's ICMS rate. Created before the login and kept for the run; each member runs its statement on the
// user's connection with bound values.
class TDmCaixa2 {
public:
    static TDmCaixa2& instance();

    // Flg_Sta of a bulletin; empty when there is no such bulletin.
    QString VerBCXAbe(const QString& sglUni, int numBcx) const;
    // How many consolidated cashes of the branch are open.
    int VerCCFAbe(const QString& sglUni) const;
    // ICMS rate of the own branch's state, 0 without one.
    double BuscaICMS() const;

    // The cheques to deposit of a bulletin with the payer's name, by bank, agency and account
    // (parameters :SGLUNI, :NUMBCX).
    static const char* const QryCheques;
    // Deletes a cheque named by its six key columns while it is still to be deposited; false when it was
    // not (deposited or deleted meanwhile).
    bool DelCheque(const QString& sglUni, int numBcx, const QString& banco, const QString& agencia,
                   const QString& conta, const QString& cheque) const;

private:
    TDmCaixa2() = default;
    static db::Connection& conexao();
};
