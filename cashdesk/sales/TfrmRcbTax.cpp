/*
 * Sells fees to one buyer. The fees are read once, when the dialog is built, and from then on row
 * numbers tie the upper grid to taxas_. The base class keeps the buyer and the working list, and
 * calls back here for keys, new items and a redraw after a tick or a change of buyer. The fee code
 * written as text is the key shared by rows, items and quantity editors.
 */
#include "cashdesk/sales/TfrmRcbTax.h"

#include "cashdesk/TfrmOCX.h"
#include "core/data/ServicoCaixa.h"
#include "core/data/UtilitCx.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

namespace {

const char* const wwQryPcoTax = "SELECT Cod_Tax, Dsc_Tax, Vlr_Tax FROM TbTaxas ORDER BY Dsc_Tax, Cod_Tax";


}  // namespace

TfrmRcbTax::TfrmRcbTax(QWidget* parent, TListOpeBcx& cesta, int* codAluAtendido)
    : TfrmVenda(parent, cesta, QStringLiteral("TOpeRcbTaxa"), codAluAtendido)
{
    setObjectName(QStringLiteral("frmRcbTax"));
    setWindowTitle(QStringLiteral("RECEBER TAXAS"));
    GridPco->setColumnCount(4);
    GridPco->setHorizontalHeaderLabels({QStringLiteral("Escolhe"), QStringLiteral("Código"), QStringLiteral("Taxas disponíveis"),
                                        QStringLiteral("Valor")});
    GridQtd->setColumnCount(4);
    GridQtd->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Qtd"),
                                        QStringLiteral("Taxas selecionadas para venda"), QStringLiteral("Valor")});
    try {
        db::Query q(App::instance().DtbRADEZE(), wwQryPcoTax);
        q.exec();
        while (q.next())
            taxas_ << LinhaTaxa{q.value(0).asInt(), q.value(1).asString(), q.value(2).asMoney()};
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    GridPco->setRowCount(taxas_.size());
    for (int i = 0; i < taxas_.size(); ++i) {
        GridPco->setItem(i, 1, celula(QString::number(taxas_.at(i).Cod_Tax)));
        GridPco->setItem(i, 2, celula(taxas_.at(i).Dsc_Tax));
        GridPco->setItem(i, 3, celula(FormataMoeda(taxas_.at(i).Vlr_Tax), Qt::AlignRight | Qt::AlignVCenter));
    }
    // Must run after taxas_ is filled, and from this constructor rather than the base one, because
    // it calls the virtual ChaveDaLinha. No buyer is loaded yet, so the rows start as "N".
    MostraEscolhas();
    ui::AjustaColunas(*GridPco);
    ui::AjustaColunas(*GridQtd);  // its titles show before anything is chosen
}

QString TfrmRcbTax::Chave(const TOperacaoBcx& item) const
{
    const auto* t = dynamic_cast<const TOpeRcbTaxa*>(&item);
    return t ? QString::number(t->Cod_Tax) : QString();
}

QString TfrmRcbTax::ChaveDaLinha(int linha) const { return QString::number(taxas_.value(linha).Cod_Tax); }

// The price is the one read when the dialog opened. The new item belongs to lista_, which later
// frees it or hands it to the basket. The row must exist, since at() accepts no other index.
TOperacaoBcx* TfrmRcbTax::NovoItem(int linha)
{
    const LinhaTaxa& t = taxas_.at(linha);
    return new TOpeRcbTaxa(CodAlu, NomAlu, TipAlu, 0, t.Vlr_Tax, {}, t.Cod_Tax);
}

// Rows follow the order of taxas_, not the order of ticking. Dropping the old rows deletes their
// spin boxes too; the quantities survive because they live in the items.
void TfrmRcbTax::Atualiza()
{
    MostraEscolhas();
    GridQtd->setRowCount(0);
    for (const LinhaTaxa& t : taxas_) {
        TOperacaoBcx* item = Procura(QString::number(t.Cod_Tax));
        if (!item)
            continue;
        const int i = GridQtd->rowCount();
        GridQtd->insertRow(i);
        GridQtd->setItem(i, 0, celula(QString::number(t.Cod_Tax)));
        auto* spin = new QSpinBox(GridQtd);
        spin->setObjectName("wwDbSpinQtd_" + QString::number(t.Cod_Tax));
        spin->setRange(-1, 99999);
        spin->setValue(item->Qtd);
        // Connected after setValue, so filling the editor does not run the handler. It keeps the
        // code and looks the item up each time, because a stored pointer would dangle once Limpa
        // frees the item.
        connect(spin, &QSpinBox::valueChanged, this, [this, cod = QString::number(t.Cod_Tax), spin](int v) {
            const QSignalBlocker bloqueio(spin);
            TOperacaoBcx* it = Procura(cod);
            if (v == -1 || !it)
                spin->setValue(0);
            else
                it->Qtd = v;
        });
        GridQtd->setCellWidget(i, 1, spin);
        GridQtd->setItem(i, 2, celula(t.Dsc_Tax));
        GridQtd->setItem(i, 3, celula(FormataMoeda(t.Vlr_Tax), Qt::AlignRight | Qt::AlignVCenter));
    }
    ui::AjustaColunas(*GridQtd);
}

QSpinBox* TfrmRcbTax::SpinDe(int codTax) const
{
    for (int i = 0; i < GridQtd->rowCount(); ++i)
        if (GridQtd->item(i, 0)->text() == QString::number(codTax))
            return qobject_cast<QSpinBox*>(GridQtd->cellWidget(i, 1));
    return nullptr;
}

namespace {

void AbreTaxas(QWidget* hub)
{
    auto* ocx = qobject_cast<TfrmOCX*>(hub);
    if (!ocx)
        return;
    TfrmRcbTax venda(ocx, ocx->Cesta(), &ServicoCaixa::instance().AlunoAtendido);
    ui::runModal(venda);
}

}  // namespace

REGISTER_MENU_HANDLER("TfrmRcbTax", AbreTaxas)
