#pragma once

#include "cashdesk/sales/TfrmVenda.h"
#include "platform/db/Money.h"

#include <QHash>

class QComboBox;
class QPushButton;
class QSpinBox;

// A book, set or other product as the sale lists it, with its prices per plan (wwQryPrcLivr, wwQryPrcProd).
struct LinhaProduto {
    QString Cod_Prd, Flg_TipPrd, Flg_Cjt, Sgl_Niv, Sgl_Tip, Dsc_NF;
    int Cod_Cur = 0, Num_Niv = 0;
    db::Money Vista, Prazo, Parc2, Parc3a, Parc3b;
};

// What the sale screen may offer: books and sets with their level, each priced by SpCalculaLivro, in one
// statement (mode 0), or the other products (mode 1); active ones only.
QList<LinhaProduto> PrecosVenda(int modo);
// Every product's stock the cash desk sells from: the bulletin's own (Flg_EtqCxa "S") or the secretary's.
QHash<QString, int> SaldosVenda(bool doCaixa, const QString& sglUni, int numBcx);
// The quantity of a product still available to this buyer (Qtd_Sld_Calc): its stock less what other buyers hold
// in the basket; a book of a set also less the sets of its level in the basket and in the list; a set the least
// of its books' availabilities (0 once one of them has none, and 0 for a set without books) less the basket's
// sets of its level.
int Disponivel(const LinhaProduto& produto, const QList<LinhaProduto>& linhas, const QHash<QString, int>& estoque,
               const TListOpeBcx& cesta, const QList<TOperacaoBcx*>& lista);

// "RECEBER VALOR DE LIVROS" (mode 0) / "RECEBER VALOR DE OUTROS PRODUTOS" (mode 1): books, sets or other products of
// one buyer into the basket, with the quantity the stock still allows and, for books, the plan.
class TfrmRcbProd : public TfrmVenda {
    Q_OBJECT
public:
    TfrmRcbProd(QWidget* parent, TListOpeBcx& cesta, int modo, int numBcx, int* codAluAtendido = nullptr);

    QPushButton* btnRecalc;
    // The quantity editor and plan choice of a line of the lower grid.
    QSpinBox* SpinDe(const QString& codPrd) const;
    QComboBox* PlanoDe(const QString& codPrd) const;
    // The availability shown on a line of the lower grid, -1 when the product is not there.
    int DisponivelDe(const QString& codPrd) const;

protected:
    QString Chave(const TOperacaoBcx& item) const override;
    TOperacaoBcx* NovoItem(int linha) override;
    QString ChaveDaLinha(int linha) const override;
    void Atualiza() override;
    void AposCarregarAluno() override;

private:
    void MostraPrecos();
    void AlteraQtd(const QString& codPrd, QSpinBox* spin, int valor);
    int LinhaQtd(const QString& codPrd) const;

    int modo_;
    int numBcx_;
    bool doCaixa_;
    QList<LinhaProduto> linhas_;
    QHash<QString, int> estoque_;
};
