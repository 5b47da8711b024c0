#pragma once

#include "core/data/Listas.h"
#include "platform/db/Money.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// One row of a receipt work table: the table (TipTab: 0 products, 1 fees, 2 monthly instalments) and its
// column values by name, in the table's column order.
struct TLinhaCesta {
    int TipTab = 0;
    QList<QPair<QString, QVariant>> Valores;
};

// One item of the cash-desk basket.
class TOperacaoBcx {
public:
    TOperacaoBcx(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X);
    virtual ~TOperacaoBcx() = default;

    // The kind, as the basket's queries name it ("TOpeRcbLivro", "TOpeRcbOutros", "TOpeRcbTaxa", "TOpeRcbMens").
    virtual QString NomeClasse() const = 0;
    // Whether another item is the same operation (this is the one looked for).
    virtual bool Igual(const TOperacaoBcx& outra) const = 0;
    virtual void DefinePlano(int plano) { PlanoVenda = plano; }
    // The item's row of its receipt work table.
    virtual TLinhaCesta GravaItem() const = 0;
    // Mode 2 restores the quantity saved by any other mode.
    void ControlaQtd(int modo);
    // Quantity times a price, exactly.
    db::Money Linha(db::Money preco) const { return db::Money::fromCents(preco.cents() * Qtd); }

    bool Movido = false;
    bool Excluido = false;
    int Cod_Alu;
    int Tip_Alu;   // 0 student of the branch ("M"), 1 another person ("O")
    QString Nom_Alu;
    int Qtd;
    db::Money Pco_Unit;
    db::Money Pco_Unit3X;
    int PlanoVenda = 0;
    int QtdSalva;
    int TipTab = 0;

protected:
    // The person's columns every row starts with.
    TLinhaCesta GravaAluno() const;
};

class TOpeRcbProd : public TOperacaoBcx {
public:
    TOpeRcbProd(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                const QString& codPrd, const QString& tipPrd, const QString& flgCjt);
    TLinhaCesta GravaItem() const override;
    QString Cod_Prd;
    QString Tip_Prd;   // "L" book, "C" book set, "O" other product
    QString Flg_Cjt;
    QString Sgl_Niv;   // the level of a book or set

protected:
    bool MesmoProduto(const TOpeRcbProd& o) const;
};

class TOpeRcbLivro : public TOpeRcbProd {
public:
    // A book or set with its prices per plan, sold in cash until DefinePlano says otherwise.
    TOpeRcbLivro(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                 const QString& codPrd, const QString& tipPrd, const QString& flgCjt, db::Money prcVis,
                 db::Money prc2xPar1, db::Money prc2xPar2, db::Money prc3xPar1, db::Money prc3xDemais,
                 const QString& sglNiv);
    QString NomeClasse() const override { return QStringLiteral("TOpeRcbLivro"); }
    bool Igual(const TOperacaoBcx& outra) const override;
    void DefinePlano(int plano) override;
    void AjustaPrecos();
    db::Money PrcVis, Prc2xPar1, Prc2xPar2, Prc3xPar1, Prc3xDemais;
};

class TOpeRcbOutros : public TOpeRcbProd {
public:
    using TOpeRcbProd::TOpeRcbProd;
    QString NomeClasse() const override { return QStringLiteral("TOpeRcbOutros"); }
    bool Igual(const TOperacaoBcx& outra) const override;
};

class TOpeRcbTaxa : public TOperacaoBcx {
public:
    TOpeRcbTaxa(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X, int codTax);
    QString NomeClasse() const override { return QStringLiteral("TOpeRcbTaxa"); }
    bool Igual(const TOperacaoBcx& outra) const override;
    TLinhaCesta GravaItem() const override;
    int Cod_Tax;
};

// One monthly instalment of an enrolment; it is also what the financial record's selection list holds.
class TOpeRcbMens : public TOperacaoBcx, public TOpeFF {
public:
    struct Dados {
        QString Num_Per;
        int Cod_Cur = 0, Num_Niv = 0, Num_Tur = 0, Plano = 0, Parcela = 0;
        db::Money Vlr_Parc, Vlr_Mul, Vlr_Dsc, Vlr_Pgr, Vlr_DebCre;
        QString Flg_DebCre;
        QString AtualizaItem = QStringLiteral("N");
        db::Money Vlr_TarCob;
        QString TarifaAlterada = QStringLiteral("N");
        int Num_Alt = 0;
    };
    TOpeRcbMens(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                const Dados& dados);
    QString NomeClasse() const override { return QStringLiteral("TOpeRcbMens"); }
    bool Igual(const TOperacaoBcx& outra) const override;
    TLinhaCesta GravaItem() const override;

    // Only an instalment that came from the basket goes back to it.
    bool Selecionado() const override { return Movido; }
    TChaveFF Chave() const override;
    db::Money Valor() const override { return Pco_Unit; }
    void AtualizaValores(const TValoresFF& valores) override;

    Dados D;
};

// The basket of the open hub: it owns its items.
class TListOpeBcx : public TCestaFF {
public:
    TListOpeBcx() = default;
    ~TListOpeBcx() override;
    TListOpeBcx(const TListOpeBcx&) = delete;
    TListOpeBcx& operator=(const TListOpeBcx&) = delete;

    void Adiciona(TOperacaoBcx* item) { itens_ << item; }
    void RecebeOperacao(TOpeFF* operacao) override;
    int Count() const { return itens_.size(); }
    TOperacaoBcx* Item(int i) const { return itens_.at(i); }

    bool Procura(const TOperacaoBcx& procurada);
    // Moves the items of a kind and person (names compared without outer blanks) to the caller, marked moved.
    QList<TOperacaoBcx*> TransfereItens(const QString& classe, int codAlu, int tipAlu, const QString& nomAlu);
    // The rows of every item, in basket order.
    QList<TLinhaCesta> GravaItens() const;
    void Limpa();
    int QtdProduto(const QString& codPrd) const;
    int QtdConjuntos(const QString& sglNiv) const;
    void AlunoAtual();
    void CalculaTotais();
    bool TemVendaPrazo() const;
    db::Money MenorParcela();

    int IndiceAtual = -1;
    int CodAluAtual = -1;
    QString NomOutroAtual;
    db::Money TotMensalidades, TotLivros, TotOutrosProdutos, TotTaxas, TotReceber, TotParcela1, TotParcela2, TotParcela3;

private:
    QList<TOperacaoBcx*> itens_;
};

// Replaces the first occurrence of a history token by a blank, the value and a blank.
void SubstituiToken(QString& texto, const QString& token, const QString& valor);
// The session TEMP work table of a prefix ("P", "T", "M", "DM", ...): one fixed name per prefix.
QString NomeTabTemp(const QString& prefixo);
// Whether a bulletin is still open; otherwise says so in an error box.
bool BcxAberto(const QString& sglUni, int numBcx);
