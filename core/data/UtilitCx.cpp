/*
 * Builds and totals the cash-desk basket and turns its items into rows for the receipt work
 * tables. Each concrete kind of item decides what makes another item equal to it and which columns
 * it writes, and the list owns the items and works through their common base. Instalments can
 * leave the basket with TransfereItens and come back through RecebeOperacao. The current person
 * and the totals are stored results: they go stale when items change, until AlunoAtual or
 * CalculaTotais runs again.
 */
#include "core/data/UtilitCx.h"

#include "core/data/TDmCaixa2.h"
#include "platform/ui/Prompts.h"

#include <algorithm>

namespace {

// A null that still carries its column type.
QVariant nulo(QMetaType::Type tipo) { return QVariant(QMetaType(tipo)); }

}  // namespace

// The saved quantity starts equal to the quantity, so a restore before any save gives back the
// initial value.
TOperacaoBcx::TOperacaoBcx(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X)
    : Cod_Alu(codAlu), Tip_Alu(tipAlu), Nom_Alu(nomAlu), Qtd(qtd), Pco_Unit(pcoUnit), Pco_Unit3X(pcoUnit3X), QtdSalva(qtd)
{
}

// With Qtd 3, mode 1 saves 3; if Qtd then becomes 5, mode 2 brings back 3. The saved value
// survives a restore and can be used again.
void TOperacaoBcx::ControlaQtd(int modo)
{
    if (modo == 2)
        Qtd = QtdSalva;
    else
        QtdSalva = Qtd;
}

TLinhaCesta TOperacaoBcx::GravaAluno() const
{
    // TipTab was set by the concrete item's constructor, so the row already names its table here.
    // Every person type other than 0 is written as "O".
    return {TipTab,
            {{"Cod_Alu", Cod_Alu}, {"Tip_Alu", Tip_Alu == 0 ? QStringLiteral("M") : QStringLiteral("O")}, {"Nom_Alu", Nom_Alu}}};
}

TOpeRcbProd::TOpeRcbProd(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                         const QString& codPrd, const QString& tipPrd, const QString& flgCjt)
    : TOperacaoBcx(codAlu, nomAlu, tipAlu, qtd, pcoUnit, pcoUnit3X), Cod_Prd(codPrd), Tip_Prd(tipPrd), Flg_Cjt(flgCjt)
{
    TipTab = 0;
}

// Quantity, price and plan are left out, so the same product on another plan is still the same
// operation. Names must match exactly here, blanks included, unlike in TransfereItens.
bool TOpeRcbProd::MesmoProduto(const TOpeRcbProd& o) const
{
    return o.Cod_Prd == Cod_Prd && o.Cod_Alu == Cod_Alu && o.Nom_Alu == Nom_Alu && o.Tip_Alu == Tip_Alu;
}

TLinhaCesta TOpeRcbProd::GravaItem() const
{
    TLinhaCesta l = GravaAluno();
    // Flg_Prz is the plan plus one, as text: plans 0, 1 and 2 give "1", "2" and "3". The level is
    // written only for books and sets; other products get a null there, whatever Sgl_Niv holds.
    l.Valores << qMakePair(QStringLiteral("Qtd"), QVariant(Qtd)) << qMakePair(QStringLiteral("Pco_Unit"), Pco_Unit.toVariant())
              << qMakePair(QStringLiteral("Pco_Unit3X"), Pco_Unit3X.toVariant())
              << qMakePair(QStringLiteral("Cod_Prd"), QVariant(Cod_Prd)) << qMakePair(QStringLiteral("Tip_Prd"), QVariant(Tip_Prd))
              << qMakePair(QStringLiteral("Flg_Cjt"), QVariant(Flg_Cjt))
              << qMakePair(QStringLiteral("Flg_Prz"), QVariant(QString::number(PlanoVenda + 1)))
              << qMakePair(QStringLiteral("Sgl_Niv"),
                           Tip_Prd == "L" || Tip_Prd == "C" ? QVariant(Sgl_Niv) : nulo(QMetaType::QString));
    return l;
}

// The unit prices passed in do not last: the plan is still 0 when AjustaPrecos runs, so Pco_Unit
// becomes prcVis and Pco_Unit3X the default amount.
TOpeRcbLivro::TOpeRcbLivro(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                           const QString& codPrd, const QString& tipPrd, const QString& flgCjt, db::Money prcVis,
                           db::Money prc2xPar1, db::Money prc2xPar2, db::Money prc3xPar1, db::Money prc3xDemais,
                           const QString& sglNiv)
    : TOpeRcbProd(codAlu, nomAlu, tipAlu, qtd, pcoUnit, pcoUnit3X, codPrd, tipPrd, flgCjt),
      PrcVis(prcVis), Prc2xPar1(prc2xPar1), Prc2xPar2(prc2xPar2), Prc3xPar1(prc3xPar1), Prc3xDemais(prc3xDemais)
{
    Sgl_Niv = sglNiv;
    AjustaPrecos();
}

bool TOpeRcbLivro::Igual(const TOperacaoBcx& outra) const
{
    // The cast gives null for an item of another kind, so a book never equals another kind of
    // product, even with the same code.
    const auto* o = dynamic_cast<const TOpeRcbLivro*>(&outra);
    return o && MesmoProduto(*o);
}

// Plans must be changed through here: writing PlanoVenda directly would leave Pco_Unit at the old
// plan's price.
void TOpeRcbLivro::DefinePlano(int plano)
{
    PlanoVenda = plano;
    AjustaPrecos();
}

void TOpeRcbLivro::AjustaPrecos()
{
    // On two instalments the second one's price is not carried into the work table.
    switch (PlanoVenda) {
    case 1:
        Pco_Unit = Prc2xPar1;
        Pco_Unit3X = {};
        break;
    // Pco_Unit holds the first instalment, Pco_Unit3X the price of each of the two later ones.
    case 2:
        Pco_Unit = Prc3xPar1;
        Pco_Unit3X = Prc3xDemais;
        break;
    // Any plan other than 1 and 2 counts as cash.
    default:
        Pco_Unit = PrcVis;
        Pco_Unit3X = {};
    }
}

bool TOpeRcbOutros::Igual(const TOperacaoBcx& outra) const
{
    const auto* o = dynamic_cast<const TOpeRcbOutros*>(&outra);
    return o && MesmoProduto(*o);
}

TOpeRcbTaxa::TOpeRcbTaxa(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                         int codTax)
    : TOperacaoBcx(codAlu, nomAlu, tipAlu, qtd, pcoUnit, pcoUnit3X), Cod_Tax(codTax)
{
    TipTab = 1;
}

bool TOpeRcbTaxa::Igual(const TOperacaoBcx& outra) const
{
    const auto* o = dynamic_cast<const TOpeRcbTaxa*>(&outra);
    return o && o->Cod_Tax == Cod_Tax && o->Cod_Alu == Cod_Alu && o->Nom_Alu == Nom_Alu && o->Tip_Alu == Tip_Alu;
}

TLinhaCesta TOpeRcbTaxa::GravaItem() const
{
    TLinhaCesta l = GravaAluno();
    l.Valores << qMakePair(QStringLiteral("Qtd"), QVariant(Qtd)) << qMakePair(QStringLiteral("Pco_Unit"), Pco_Unit.toVariant())
              << qMakePair(QStringLiteral("Cod_Tax"), QVariant(Cod_Tax));
    return l;
}

TOpeRcbMens::TOpeRcbMens(int codAlu, const QString& nomAlu, int tipAlu, int qtd, db::Money pcoUnit, db::Money pcoUnit3X,
                         const Dados& dados)
    : TOperacaoBcx(codAlu, nomAlu, tipAlu, qtd, pcoUnit, pcoUnit3X), D(dados)
{
    TipTab = 2;
}

bool TOpeRcbMens::Igual(const TOperacaoBcx& outra) const
{
    // The period is not compared.
    const auto* o = dynamic_cast<const TOpeRcbMens*>(&outra);
    return o && o->D.Cod_Cur == D.Cod_Cur && o->D.Num_Niv == D.Num_Niv && o->D.Num_Tur == D.Num_Tur
           && o->D.Plano == D.Plano && o->D.Parcela == D.Parcela && o->Cod_Alu == Cod_Alu && o->Tip_Alu == Tip_Alu
           && o->Nom_Alu == Nom_Alu;
}

TLinhaCesta TOpeRcbMens::GravaItem() const
{
    // The server works from the instalment columns: quantity and unit price are not written.
    TLinhaCesta l = GravaAluno();
    // The period goes before the person's columns that GravaAluno already put in, because the row
    // follows the table's column order.
    l.Valores.prepend(qMakePair(QStringLiteral("Num_Per"), QVariant(D.Num_Per)));
    l.Valores << qMakePair(QStringLiteral("Cod_Cur"), QVariant(D.Cod_Cur)) << qMakePair(QStringLiteral("Num_Niv"), QVariant(D.Num_Niv))
              << qMakePair(QStringLiteral("Num_Tur"), QVariant(D.Num_Tur)) << qMakePair(QStringLiteral("Plano"), QVariant(D.Plano))
              << qMakePair(QStringLiteral("Parcela"), QVariant(D.Parcela))
              << qMakePair(QStringLiteral("Vlr_Parc"), D.Vlr_Parc.toVariant()) << qMakePair(QStringLiteral("Vlr_Mul"), D.Vlr_Mul.toVariant())
              << qMakePair(QStringLiteral("Vlr_Dsc"), D.Vlr_Dsc.toVariant()) << qMakePair(QStringLiteral("Vlr_Pgr"), D.Vlr_Pgr.toVariant())
              << qMakePair(QStringLiteral("Vlr_DebCre"), D.Vlr_DebCre.toVariant())
              << qMakePair(QStringLiteral("Flg_DebCre"), QVariant(D.Flg_DebCre))
              << qMakePair(QStringLiteral("Vlr_TarCob"), D.Vlr_TarCob.toVariant())
              << qMakePair(QStringLiteral("Num_Alt"), QVariant(D.Num_Alt));
    return l;
}

// The student comes from the basket item, the rest of the key from the instalment data.
TChaveFF TOpeRcbMens::Chave() const
{
    return {D.Num_Per, Cod_Alu, D.Cod_Cur, D.Num_Niv, D.Num_Tur, D.Plano, D.Parcela};
}

void TOpeRcbMens::AtualizaValores(const TValoresFF& valores)
{
    // The amount to pay is kept twice: the basket totals and Valor() read Pco_Unit, the row
    // written by GravaItem reads D.Vlr_Pgr. Both must change together.
    Pco_Unit = valores.Vlr_Pgr;
    D.Vlr_Parc = valores.Vlr_Parc;
    D.Vlr_Dsc = valores.Vlr_Dsc;
    D.Vlr_Mul = valores.Vlr_Mul;
    D.Vlr_Pgr = valores.Vlr_Pgr;
    D.Vlr_DebCre = valores.Vlr_DebCre;
    D.Flg_DebCre = valores.Flg_DebCre;
    D.Vlr_TarCob = valores.Vlr_TarCob;
}

// Items handed out by TransfereItens are no longer in the list, so they are not deleted here.
TListOpeBcx::~TListOpeBcx() { Limpa(); }

// Takes ownership in every case: an operation that is no basket item is deleted at once. The cast
// goes sideways between the two bases of TOpeRcbMens.
void TListOpeBcx::RecebeOperacao(TOpeFF* operacao)
{
    auto* item = dynamic_cast<TOperacaoBcx*>(operacao);
    if (!item) {
        delete operacao;
        return;
    }
    // Back in the basket, the item no longer counts as selected. It joins at the end, not at its
    // former position.
    item->Movido = false;
    itens_ << item;
}

// Stops at the first equal item. IndiceAtual keeps its old value when nothing is found, so read it
// only after a true result and before items are removed.
bool TListOpeBcx::Procura(const TOperacaoBcx& procurada)
{
    for (int i = 0; i < itens_.size(); ++i)
        if (procurada.Igual(*itens_.at(i))) {
            IndiceAtual = i;
            return true;
        }
    return false;
}

// Ownership passes to the caller: Limpa will not delete these items any more. Their basket order
// is kept.
QList<TOperacaoBcx*> TListOpeBcx::TransfereItens(const QString& classe, int codAlu, int tipAlu, const QString& nomAlu)
{
    QList<TOperacaoBcx*> movidos;
    for (auto it = itens_.begin(); it != itens_.end();) {
        TOperacaoBcx* o = *it;
        if (o->NomeClasse() == classe && o->Cod_Alu == codAlu && o->Tip_Alu == tipAlu
            && o->Nom_Alu.trimmed() == nomAlu.trimmed()) {
            o->Movido = true;
            movidos << o;
            // The iterator returned by erase already stands on the next item, so this branch must
            // not advance it.
            it = itens_.erase(it);
        } else {
            ++it;
        }
    }
    return movidos;
}

QList<TLinhaCesta> TListOpeBcx::GravaItens() const
{
    QList<TLinhaCesta> linhas;
    for (const TOperacaoBcx* o : itens_)
        linhas << o->GravaItem();
    return linhas;
}

void TListOpeBcx::Limpa()
{
    // qDeleteAll frees the objects but leaves their pointers in the list, so the clear has to
    // follow.
    qDeleteAll(itens_);
    itens_.clear();
}

// Adds up books, sets and other products with this code, skipping items marked Excluido; lines of
// 2 and 1 give 3.
int TListOpeBcx::QtdProduto(const QString& codPrd) const
{
    int total = 0;
    for (const TOperacaoBcx* o : itens_)
        if (const auto* p = dynamic_cast<const TOpeRcbProd*>(o); p && !p->Excluido && p->Cod_Prd == codPrd)
            total += p->Qtd;
    return total;
}

int TListOpeBcx::QtdConjuntos(const QString& sglNiv) const
{
    int total = 0;
    for (const TOperacaoBcx* o : itens_)
        if (const auto* l = dynamic_cast<const TOpeRcbLivro*>(o); l && !l->Excluido && l->Tip_Prd == "C" && l->Sgl_Niv == sglNiv)
            total += l->Qtd;
    return total;
}

// An item of type 0 wins wherever it stands; failing that, the first person of type 1 gives the
// name. With neither, the code stays -1 and the name empty.
void TListOpeBcx::AlunoAtual()
{
    CodAluAtual = -1;
    NomOutroAtual.clear();
    // A flag, not a test for an empty name, because the first person's name may itself be empty.
    bool outroVisto = false;
    for (const TOperacaoBcx* o : itens_) {
        if (o->Tip_Alu == 0) {
            CodAluAtual = o->Cod_Alu;
            NomOutroAtual.clear();
            return;
        }
        if (o->Tip_Alu == 1 && !outroVisto) {
            NomOutroAtual = o->Nom_Alu;
            outroVisto = true;
        }
    }
}

// Starts from zero, so it can be called repeatedly. TotReceber equals the sum of the three
// instalment totals.
void TListOpeBcx::CalculaTotais()
{
    TotMensalidades = TotLivros = TotOutrosProdutos = TotTaxas = TotReceber = TotParcela1 = TotParcela2 = TotParcela3 = {};
    for (const TOperacaoBcx* o : itens_) {
        if (const auto* livro = dynamic_cast<const TOpeRcbLivro*>(o)) {
            db::Money agora = o->Linha(o->Pco_Unit);
            db::Money linha = agora;
            // Two sets at 40.00 plus twice 30.00 give a line of 200.00: 80.00 goes to the first
            // instalment total and 60.00 to each of the other two.
            if (livro->PlanoVenda == 2) {
                agora = o->Linha(livro->Prc3xPar1);
                linha = o->Linha(livro->Prc3xPar1 + livro->Prc3xDemais + livro->Prc3xDemais);
                TotParcela2 += o->Linha(livro->Prc3xDemais);
                TotParcela3 += o->Linha(livro->Prc3xDemais);
            } else if (livro->PlanoVenda == 1) {
                agora = o->Linha(livro->Prc2xPar1);
                linha = o->Linha(livro->Prc2xPar1 + livro->Prc2xPar2);
                TotParcela2 += o->Linha(livro->Prc2xPar2);
            }
            TotLivros += linha;
            TotReceber += linha;
            TotParcela1 += agora;
            continue;
        }
        // Everything but books is due in full now, so the whole line goes into the first
        // instalment.
        const db::Money linha = o->Linha(o->Pco_Unit);
        if (o->NomeClasse() == "TOpeRcbTaxa")
            TotTaxas += linha;
        else if (o->NomeClasse() == "TOpeRcbOutros")
            TotOutrosProdutos += linha;
        else
            TotMensalidades += linha;
        TotReceber += linha;
        TotParcela1 += linha;
    }
}

bool TListOpeBcx::TemVendaPrazo() const
{
    return std::any_of(itens_.begin(), itens_.end(), [](const TOperacaoBcx* o) { return o->PlanoVenda == 1 || o->PlanoVenda == 2; });
}

// Also refreshes all the totals. Without instalments in the basket the result is the default
// amount; the optional keeps that case apart from a real instalment of zero.
db::Money TListOpeBcx::MenorParcela()
{
    CalculaTotais();
    std::optional<db::Money> menor;
    for (const TOperacaoBcx* o : itens_)
        if (o->NomeClasse() == "TOpeRcbMens") {
            const db::Money linha = o->Linha(o->Pco_Unit);
            if (!menor || linha < *menor)
                menor = linha;
        }
    return menor.value_or(db::Money());
}

void SubstituiToken(QString& texto, const QString& token, const QString& valor)
{
    const qsizetype pos = texto.indexOf(token);
    // The added blanks join those already around the token: "a #Q b" with value 3 becomes "a", two
    // blanks, "3", two blanks, "b". An absent token leaves the text alone.
    if (pos >= 0)
        texto.replace(pos, token.size(), QLatin1Char(' ') + valor + QLatin1Char(' '));
}

// "DM" gives tmp_caixa_dm; prefixes that differ only in case share one table.
QString NomeTabTemp(const QString& prefixo) { return QStringLiteral("tmp_caixa_") + prefixo.toLower(); }

bool BcxAberto(const QString& sglUni, int numBcx)
{
    // Only "A" counts as open; any other answer brings up the message.
    if (TDmCaixa2::instance().VerBCXAbe(sglUni, numBcx) == "A")
        return true;
    ui::Prompts::error(QStringLiteral("Atenção ! Este BCX já foi fechado."));
    return false;
}
