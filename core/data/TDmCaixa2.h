#pragma once

#include <QDate>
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

    // Document emission. Status of a document: FLG_SIT, NUM_NF, NUM_BCX, NUM_CCF, COD_CPMFIS (empty FLG_SIT
    // when the document does not exist).
    struct StatusNF {
        QString FlgSit;
        int NumNF = 0;
        int NumBCX = 0;
        int NumCCF = 0;
        QString CodCpmFis;
    };
    StatusNF VerNFEmi(const QString& sglUni, int codNF) const;
    // FLG_ENTSAI of a document's fiscal operation code; empty when unknown.
    QString TipoCFO2(int codNF) const;
    // Flg_Sta of the CCF of a document's bulletin; empty without one.
    QString VerStatusCCF(int codNF) const;
    // The addressee columns of the student's document created last before this one (parameters :COD_ALU,
    // :COD_NF).
    static const char* const QryAchaUltDadosNF;
    // Marks a numbered document emitted and puts its number into its movements' histories (SpEmiteNF), inside
    // the caller's transaction; the document's number.
    int UpdNFEmi(int codNF, const QString& tipoDoc) const;

    // The last day of the month of a date, computed by the server (QryUltDiaMes).
    QDate UltDiaMes(const QDate& data) const;

private:
    TDmCaixa2() = default;
    static db::Connection& conexao();
};
