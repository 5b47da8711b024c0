#pragma once

#include "cashdesk/sales/TfrmVenda.h"
#include "platform/db/Money.h"

class QSpinBox;

// A fee of the branch as the sale lists it (wwQryPcoTax).
struct LinhaTaxa {
    int Cod_Tax = 0;
    QString Dsc_Tax;
    db::Money Vlr_Tax;
};

// "RECEBER TAXAS": fees of one buyer into the basket, in any whole quantity.
class TfrmRcbTax : public TfrmVenda {
    Q_OBJECT
public:
    TfrmRcbTax(QWidget* parent, TListOpeBcx& cesta, int* codAluAtendido = nullptr);
    // The quantity editor of a fee of the lower grid.
    QSpinBox* SpinDe(int codTax) const;

protected:
    QString Chave(const TOperacaoBcx& item) const override;
    TOperacaoBcx* NovoItem(int linha) override;
    QString ChaveDaLinha(int linha) const override;
    void Atualiza() override;

private:
    QList<LinhaTaxa> taxas_;
};
