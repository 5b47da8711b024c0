#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>

class TFrmEmiNF;
namespace db {
class Connection;
}

// One row of the coupon's item data set (QryCupomFis): a product, an instalment ("M" + its key) or a fee ("T").
struct ItemCupom {
    QString Cod_Prd;
    QString Qtd_Prd;            // products: quantity, up to three decimals
    db::Money Prc_Prd;
    bool ComICMS = false;
    QString Descr_Prod;
    QString TipoProduto;        // 'L' book, 'C' book set
    bool DescontoConjunto = false;
    db::Money Vlr_Men, Vlr_Mul; // instalments: amount without the fine, and the fine
    int Cod_Tax = 0;
    int Qtd = 0;
    db::Money Vlr_Tax;
    QString Dsc_Tax;
    bool ComISS = false;        // the document carries ISS
    QString Cod_Alu;
};

// The coupon's items of a document, by code.
QList<ItemCupom> QryCupomFis(db::Connection& c, int codNF);

// The fiscal-coupon sequence of the emission form: readings of the day, the coupon on the printer, then the
// record in the database. True when the form closes; false when a status problem of the printer leaves it
// open.
bool ImpCupomFiscal(TFrmEmiNF& form);

// Whether the printer has printed no coupon today that the database knows of.
bool PrimeiroCupomDia();
