/*
 * Sells books and sets (modo 0) or other products (modo 1) from a price grid and a quantity grid.
 * The price rows are read when the dialog is built and kept in linhas_, whose index is also the
 * row in GridPco, so a row number is enough to find its product. The chosen items live in lista_,
 * and Atualiza rereads the stock, lowers quantities it can't cover and rebuilds GridQtd from both
 * lists. From then on the spins and combos write straight to the items, finding them by Cod_Prd.
 * What can be sold is the stock less what the basket cesta_ already takes.
 */
#include "cashdesk/sales/TfrmRcbProd.h"

#include "cashdesk/TfrmOCX.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/TdmCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>

namespace {

// Books and sets with their level and the prices of every plan, each row priced by SpCalculaLivro.
const char* const wwQryPrcLivr = R"(
SELECT P.Cod_Prd, P.Flg_TipPrd, btrim(coalesce(P.Flg_Cjt, '')) AS Flg_Cjt, N.Sgl_Niv, coalesce(P.Sgl_Tip, '') AS Sgl_Tip,
       P.Dsc_NF, P.Cod_Cur, P.Num_Niv, C.nVlrCjtPla1, C.VlrPrcPrzCjtDes, C.nVlrCjtPla2, C.nVlrCjtPla3Par1,
       C.nVlrCjtPla3Par2
  FROM TbProdutos P
  JOIN TbNiveis N ON N.Cod_Cur = P.Cod_Cur AND N.Num_Niv = P.Num_Niv
 CROSS JOIN LATERAL SpCalculaLivro(P.Flg_Cjt, P.Prc_Vis) C
 WHERE P.Flg_TipPrd IN ('L', 'C') AND P.Flg_Sit = 'A'
 ORDER BY N.Ord_Seq, P.Flg_Cjt, P.Cod_Prd)";

// PrecosVenda reads both price queries by position, so the constants here hold the places of the
// columns these products lack: Prc_Vis has to stay at index 8, where the book query gives the cash
// price. A column added to one query must be added to the other.
const char* const wwQryPrcProd = R"(
SELECT P.Cod_Prd, 'O', 'N', '', coalesce(P.Sgl_Tip, ''), P.Dsc_NF, 0, 0, P.Prc_Vis, 0, 0, 0, 0
  FROM TbProdutos P
 WHERE P.Flg_TipPrd = 'O' AND P.Flg_Sit = 'A'
 ORDER BY P.Cod_Prd)";

// A product without a row here is absent from the hash SaldosVenda builds, and Disponivel then
// counts it as 0.
const char* const wwQryQtdProd = R"(
SELECT B.Cod_Prd, B.Qtd_Sld FROM TbSaldoBCX B WHERE B.Sgl_Uni = :SGLUNI AND B.Num_BCX = :NUMBCX)";

const char* const wwQryQtdProd2 = "SELECT E.Cod_Prd, E.Qtd_SldSec FROM TbSaldoEtq E";

// The position is the plan number: Atualiza puts PlanoVenda into the combo as its index and hands
// the chosen index to DefinePlano. Reordering these texts would change what is sold.
const QStringList planos{QStringLiteral("À vista"), QStringLiteral("À prazo(2x)"), QStringLiteral("À prazo(3x)")};

// Sets and loose books can be paid in instalments; a book that belongs to a set ("L" with Flg_Cjt
// "C") and the "O" products are cash only. MostraPrecos, NovoItem and Atualiza all ask here, which
// keeps the prices shown, the prices in the item and the plans offered in step.
bool TemPlano(const LinhaProduto& p) { return p.Flg_TipPrd == "C" || (p.Flg_TipPrd == "L" && p.Flg_Cjt != "C"); }

// The quantity of the list's items (not unticked) that a test accepts.
int NaLista(const QList<TOperacaoBcx*>& lista, const std::function<bool(const TOpeRcbProd&)>& aceita)
{
    int total = 0;
    for (const TOperacaoBcx* o : lista)
        if (const auto* p = dynamic_cast<const TOpeRcbProd*>(o); p && !p->Excluido && aceita(*p))
            total += p->Qtd;
    return total;
}

}  // namespace

// A DbError goes through to the caller, so the result is either the full list or nothing. The
// order of the query is kept and becomes the order of both grids.
QList<LinhaProduto> PrecosVenda(int modo)
{
    QList<LinhaProduto> linhas;
    db::Query q(App::instance().DtbRADEZE(), modo == 0 ? wwQryPrcLivr : wwQryPrcProd);
    q.exec();
    while (q.next()) {
        LinhaProduto l;
        l.Cod_Prd = q.value(0).asString();
        l.Flg_TipPrd = q.value(1).asString();
        l.Flg_Cjt = q.value(2).asString();
        l.Sgl_Niv = q.value(3).asString();
        l.Sgl_Tip = q.value(4).asString();
        l.Dsc_NF = q.value(5).asString();
        l.Cod_Cur = q.value(6).asInt();
        l.Num_Niv = q.value(7).asInt();
        l.Vista = q.value(8).asMoney();
        l.Prazo = q.value(9).asMoney();
        l.Parc2 = q.value(10).asMoney();
        l.Parc3a = q.value(11).asMoney();
        l.Parc3b = q.value(12).asMoney();
        linhas << l;
    }
    return linhas;
}

QHash<QString, int> SaldosVenda(bool doCaixa, const QString& sglUni, int numBcx)
{
    QHash<QString, int> saldos;
    db::Query q(App::instance().DtbRADEZE(), doCaixa ? wwQryQtdProd : wwQryQtdProd2);
    // The stock query has no parameters, so the bulletin's key is bound just for the other one.
    if (doCaixa)
        q.bind("SGLUNI", sglUni).bind("NUMBCX", numBcx);
    q.exec();
    while (q.next())
        saldos.insert(q.value(0).asString(), q.value(1).asInt());
    return saldos;
}

// The most units of a product that this sale may take. The product's own quantity in lista is not
// subtracted, because the result is the ceiling that quantity is checked against. It can be
// negative when the basket holds more than the stock; Atualiza brings the quantity to 0 in that
// case.
int Disponivel(const LinhaProduto& produto, const QList<LinhaProduto>& linhas, const QHash<QString, int>& estoque,
               const TListOpeBcx& cesta, const QList<TOperacaoBcx*>& lista)
{
    const int proprio = estoque.value(produto.Cod_Prd) - cesta.QtdProduto(produto.Cod_Prd);
    // A book of a set also leaves with each set of its level, in the basket or still in the list.
    // With 10 in stock, 2 sold singly in the basket, 3 sets in the basket and 1 set in the list,
    // 10 - 2 - 3 - 1 leaves 4.
    if (produto.Flg_TipPrd == "L" && produto.Flg_Cjt == "C")
        return proprio - cesta.QtdConjuntos(produto.Sgl_Niv)
               - NaLista(lista, [&](const TOpeRcbProd& p) { return p.Tip_Prd == "C" && p.Sgl_Niv == produto.Sgl_Niv; });
    if (produto.Flg_TipPrd != "C")
        return proprio;
    // A set's availability comes from its books, not from a balance of its own: the scarcest book
    // of the same course and level decides. With 5 and 3 left of two books and 1 set in the
    // basket, 3 - 1 gives 2. The basket's sets come off once, after the minimum, since each set
    // takes one of every book.
    std::optional<int> menor;
    for (const LinhaProduto& l : linhas) {
        if (l.Flg_TipPrd != "L" || l.Flg_Cjt != "C" || l.Cod_Cur != produto.Cod_Cur || l.Num_Niv != produto.Num_Niv)
            continue;
        const int livro = estoque.value(l.Cod_Prd) - cesta.QtdProduto(l.Cod_Prd)
                          - NaLista(lista, [&](const TOpeRcbProd& p) { return p.Cod_Prd == l.Cod_Prd; });
        // One missing book is enough to stop the set, whatever the others have.
        if (livro <= 0)
            return 0;
        menor = menor ? std::min(*menor, livro) : livro;
    }
    // A set whose level has no book of the set cannot be sold.
    return menor ? *menor - cesta.QtdConjuntos(produto.Sgl_Niv) : 0;
}

TfrmRcbProd::TfrmRcbProd(QWidget* parent, TListOpeBcx& cesta, int modo, int numBcx, int* codAluAtendido)
    : TfrmVenda(parent, cesta, modo == 0 ? QStringLiteral("TOpeRcbLivro") : QStringLiteral("TOpeRcbOutros"),
                codAluAtendido),
      modo_(modo), numBcx_(numBcx), doCaixa_(App::instance().session().Flg_EtqCxa == "S")
{
    setObjectName(QStringLiteral("frmRcbProd"));
    setWindowTitle(modo == 0 ? QStringLiteral("RECEBER VALOR DE LIVROS") : QStringLiteral("RECEBER VALOR DE OUTROS PRODUTOS"));
    GridPco->setColumnCount(modo == 0 ? 8 : 4);
    GridPco->setHorizontalHeaderLabels(modo == 0 ? QStringList{QStringLiteral("Escolhe"), QStringLiteral("Código"),
                                                              QStringLiteral("Nível"), QStringLiteral("Descrição"),
                                                              QStringLiteral("À Vista"), QStringLiteral("À Prazo"),
                                                              QStringLiteral("2 x"), QStringLiteral("3 x")}
                                                 : QStringList{QStringLiteral("Escolhe"), QStringLiteral("Código"),
                                                              QStringLiteral("Descrição"), QStringLiteral("Preço")});
    GridQtd->setColumnCount(6);
    GridQtd->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Tipo"), QStringLiteral("Qtd"),
                                        QStringLiteral("Disponível"), QStringLiteral("Forma de Pagamento"),
                                        QStringLiteral("Descrição")});
    btnRecalc = new QPushButton(QStringLiteral("RECALCULA ESTOQUE"), this);
    btnRecalc->setObjectName(QStringLiteral("btnRecalc"));
    layout()->addWidget(btnRecalc);
    connect(btnRecalc, &QPushButton::clicked, this, [this] {
        if (CodAlu != -99)
            Atualiza();
    });
    // On a failure linhas_ stays empty: the user sees the error and the dialog opens with an empty
    // price grid.
    try {
        linhas_ = PrecosVenda(modo_);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    MostraPrecos();
}

// Must give the same code as ChaveDaLinha, as Cod_Prd is what ties an item to its price row. An
// item of another type gives an empty key.
QString TfrmRcbProd::Chave(const TOperacaoBcx& item) const
{
    const auto* p = dynamic_cast<const TOpeRcbProd*>(&item);
    return p ? p->Cod_Prd : QString();
}

// Unlike at(), value() accepts a row outside the list and yields an empty key.
QString TfrmRcbProd::ChaveDaLinha(int linha) const { return linhas_.value(linha).Cod_Prd; }

// The row must exist in linhas_, as at() does not accept another. The item carries the prices of
// its plans from the start, so a later change of plan needs no new query.
TOperacaoBcx* TfrmRcbProd::NovoItem(int linha)
{
    const LinhaProduto& p = linhas_.at(linha);
    if (modo_ == 1)
        return new TOpeRcbOutros(CodAlu, NomAlu, TipAlu, 0, p.Vista, {}, p.Cod_Prd, QStringLiteral("O"), QStringLiteral("N"));
    // Without a plan the instalment prices go in as empty money. The three-instalment prices also
    // need Num_ParVndPrz of at least 3; Parc2 goes in even when it is 1, where the combo offers
    // just the cash plan.
    const bool plano = TemPlano(p);
    const int parcelas = App::instance().session().Num_ParVndPrz;
    return new TOpeRcbLivro(CodAlu, NomAlu, TipAlu, 0, {}, {}, p.Cod_Prd, p.Flg_TipPrd, p.Flg_Cjt, p.Vista,
                            plano ? p.Parc2 : db::Money{}, plano ? p.Parc2 : db::Money{},
                            plano && parcelas >= 3 ? p.Parc3a : db::Money{}, plano && parcelas >= 3 ? p.Parc3b : db::Money{},
                            p.Sgl_Niv);
}

void TfrmRcbProd::MostraPrecos()
{
    GridPco->setRowCount(linhas_.size());
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    for (int i = 0; i < linhas_.size(); ++i) {
        const LinhaProduto& p = linhas_.at(i);
        GridPco->setItem(i, 1, celula(p.Cod_Prd));
        if (modo_ == 1) {
            GridPco->setItem(i, 2, celula(p.Dsc_NF));
            GridPco->setItem(i, 3, celula(FormataMoeda(p.Vista), direita));
            continue;
        }
        // Num_ParVndPrz decides how many price columns are filled: 1 leaves the last three blank,
        // 2 fills "À Prazo" and "2 x", 3 fills them all.
        const bool plano = TemPlano(p);
        const int parcelas = App::instance().session().Num_ParVndPrz;
        GridPco->setItem(i, 2, celula(p.Sgl_Niv));
        GridPco->setItem(i, 3, celula(p.Dsc_NF));
        GridPco->setItem(i, 4, celula(FormataMoeda(p.Vista), direita));
        GridPco->setItem(i, 5, celula(plano && parcelas > 1 ? FormataMoeda(p.Prazo) : QString(), direita));
        GridPco->setItem(i, 6, celula(plano && parcelas > 1 ? "2 x " + FormataMoeda(p.Parc2) : QString(), direita));
        // The first of three instalments may differ from the other two: 34 and 33 show as one of
        // 34 plus two of 33, while equal values show as three of the same.
        GridPco->setItem(i, 7, celula(plano && parcelas > 2
                                          ? (p.Parc3a == p.Parc3b ? "3 x " + FormataMoeda(p.Parc3b)
                                                                  : "1 x " + FormataMoeda(p.Parc3a) + " + 2 x " +
                                                                        FormataMoeda(p.Parc3b))
                                          : QString(),
                                      direita));
    }
    MostraEscolhas();
    ui::AjustaColunas(*GridPco);
    ui::AjustaColunas(*GridQtd);  // its titles show before anything is chosen
}

// Brings the first row of the student's level into view as a starting point, for books and TipAlu
// 0 alone. It lands on the code column and adds no item; with no level, or no product of it, the
// grid stays where it was.
void TfrmRcbProd::AposCarregarAluno()
{
    if (modo_ != 0 || TipAlu != 0)
        return;
    try {
        const auto nivel = NivelDoAluno(CodAlu);
        if (!nivel)
            return;
        for (int i = 0; i < linhas_.size(); ++i)
            if (linhas_.at(i).Cod_Cur == nivel->first && linhas_.at(i).Num_Niv == nivel->second) {
                GridPco->setCurrentCell(i, 1);
                GridPco->scrollToItem(GridPco->item(i, 1));
                return;
            }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TfrmRcbProd::Atualiza()
{
    try {
        // SaldosVenda fails before the assignment, so after an error the earlier balances stay in
        // use.
        estoque_ = SaldosVenda(doCaixa_, App::instance().session().Sgl_Uni, numBcx_);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    MostraEscolhas();
    // Emptying the grid also discards its spins and combos, so a pointer from SpinDe or PlanoDe
    // must not be kept across a call to this method.
    GridQtd->setRowCount(0);
    const int parcelas = App::instance().session().Num_ParVndPrz;
    for (const LinhaProduto& p : linhas_) {
        TOperacaoBcx* item = Procura(p.Cod_Prd);
        if (!item)
            continue;
        const int disponivel = Disponivel(p, linhas_, estoque_, cesta_, lista_);
        // With 5 asked and 3 available the item drops to 3; with -2 available it drops to 0. The
        // change counts at once for the rows still to come, because Disponivel reads the
        // quantities in lista_.
        if (disponivel < item->Qtd)
            item->Qtd = std::max(disponivel, 0);
        const int i = GridQtd->rowCount();
        GridQtd->insertRow(i);
        GridQtd->setItem(i, 0, celula(p.Cod_Prd));
        GridQtd->setItem(i, 1, celula(p.Sgl_Tip));
        auto* spin = new QSpinBox(GridQtd);
        spin->setObjectName("wwDbSpinQtd_" + p.Cod_Prd);
        // The range starts at -1 so that a step below 0 reaches AlteraQtd, which puts the spin
        // back at 0. The value is set before the signal is connected, so building the row does not
        // trigger that check.
        spin->setRange(-1, 99999);
        spin->setValue(item->Qtd);
        connect(spin, &QSpinBox::valueChanged, this, [this, cod = p.Cod_Prd, spin](int v) { AlteraQtd(cod, spin, v); });
        GridQtd->setCellWidget(i, 2, spin);
        GridQtd->setItem(i, 3, celula(QString::number(disponivel), Qt::AlignRight | Qt::AlignVCenter));
        // Kept as a number beside the text, for DisponivelDe to read without parsing.
        GridQtd->item(i, 3)->setData(Qt::UserRole, disponivel);
        if (modo_ == 0 && TemPlano(p)) {
            auto* combo = new QComboBox(GridQtd);
            combo->setObjectName("wwDbFrmPgto_" + p.Cod_Prd);
            // Num_ParVndPrz of 2 offers the first two plans; 0 still offers cash, and 5 offers no
            // more than the three there are.
            combo->addItems(planos.mid(0, std::clamp(parcelas, 1, 3)));
            combo->setCurrentIndex(std::min(item->PlanoVenda, combo->count() - 1));
            connect(combo, &QComboBox::currentIndexChanged, this, [this, cod = p.Cod_Prd](int plano) {
                if (TOperacaoBcx* it = Procura(cod); it && plano >= 0)
                    it->DefinePlano(plano);
            });
            GridQtd->setCellWidget(i, 4, combo);
        } else {
            GridQtd->setItem(i, 4, celula(planos.first()));
        }
        GridQtd->setItem(i, 5, celula(p.Dsc_NF));
    }
    ui::AjustaColunas(*GridQtd);
}

int TfrmRcbProd::LinhaQtd(const QString& codPrd) const
{
    for (int i = 0; i < GridQtd->rowCount(); ++i)
        if (GridQtd->item(i, 0) && GridQtd->item(i, 0)->text() == codPrd)
            return i;
    return -1;
}

// Gives -1 for a product with no row in GridQtd, which makes AlteraQtd refuse even a quantity of
// 0.
int TfrmRcbProd::DisponivelDe(const QString& codPrd) const
{
    const int i = LinhaQtd(codPrd);
    return i < 0 ? -1 : GridQtd->item(i, 3)->data(Qt::UserRole).toInt();
}

QSpinBox* TfrmRcbProd::SpinDe(const QString& codPrd) const
{
    const int i = LinhaQtd(codPrd);
    return i < 0 ? nullptr : qobject_cast<QSpinBox*>(GridQtd->cellWidget(i, 2));
}

// Null also for a row whose plan is plain text, as column 4 then holds no widget.
QComboBox* TfrmRcbProd::PlanoDe(const QString& codPrd) const
{
    const int i = LinhaQtd(codPrd);
    return i < 0 ? nullptr : qobject_cast<QComboBox*>(GridQtd->cellWidget(i, 4));
}

void TfrmRcbProd::AlteraQtd(const QString& codPrd, QSpinBox* spin, int valor)
{
    // The setValue calls below would otherwise emit valueChanged and enter this method again.
    const QSignalBlocker bloqueio(spin);
    TOperacaoBcx* item = Procura(codPrd);
    if (valor == -1 || !item) {
        spin->setValue(0);
        return;
    }
    if (DisponivelDe(codPrd) >= valor) {
        item->Qtd = valor;
        return;
    }
    ui::Prompts::warning(doCaixa_ ? QStringLiteral("Estoque do Caixa insuficiente.\nNecessario Transferir Estoque")
                                  : QStringLiteral("Estoque insuficiente.\nNecessario Transferir Estoque"));
    // The item was not touched, so the spin returns to the last quantity accepted: with 4
    // available and 2 in the item, typing 6 warns and goes back to 2.
    spin->setValue(item->Qtd);
}

namespace {

// Nothing opens unless the hub is a TfrmOCX, whose basket the sale works on directly. The dialog
// lives on the stack, so runModal has to return before it goes; the bulletin number is the one
// current at opening and stays fixed for that sale.
void AbreVenda(QWidget* hub, int modo)
{
    auto* ocx = qobject_cast<TfrmOCX*>(hub);
    if (!ocx)
        return;
    TfrmRcbProd venda(ocx, ocx->Cesta(), modo, TdmCaixa::instance().NumBcxAtual, &ServicoCaixa::instance().AlunoAtendido);
    ui::runModal(venda);
}

}  // namespace

// The digit after the colon matches the modo passed on.
REGISTER_MENU_HANDLER("TfrmRcbProd:0", [](QWidget* hub) { AbreVenda(hub, 0); })
REGISTER_MENU_HANDLER("TfrmRcbProd:1", [](QWidget* hub) { AbreVenda(hub, 1); })
