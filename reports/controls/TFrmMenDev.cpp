/*
 * Shows already computed debt figures in a grid and, when some instalments have no price, a red
 * notice with their list. The constructor does all the work from devidas: it fills one row per
 * instalment number, adds the total row, then sets up the notice. Nothing is recalculated here, as
 * the totals come ready from the caller. The dialog offers only OK and returns no choice.
 */
#include "reports/controls/TFrmMenDev.h"

#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/report/Format.h"
#include "reports/controls/GradeControle.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {


}  // namespace

TFrmMenDev::TFrmMenDev(const controles::MensalidadesDevidas& devidas, const QString& data, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMenDev"));
    setWindowTitle(QStringLiteral("MENSALIDADES DEVIDAS"));
    LblTitulo = new QLabel(QStringLiteral("Valor total de mensalidades em aberto até o dia: ") + data.trimmed(), this);
    GrdMenDev = controles::Grade(this, QStringLiteral("GrdMenDev"),
                                 {QStringLiteral("Parcela"), QStringLiteral("Total devido (com multa)"),
                                  QStringLiteral("Quantidade")});
    int linha = 0;
    // linha advances only for rows that are shown. With sums of 100, 0 and 50, the first and third
    // fill rows 0 and 1, and linha ends at 2, the index of the total row. With no sums, the total
    // stands alone in row 0.
    for (const controles::SomaParcela& s : devidas.somas) {
        if (s.Vlr_Dev == db::Money())
            continue;
        // The row has to exist before its cells are filled.
        GrdMenDev->setRowCount(linha + 1);
        controles::PreencheLinha(GrdMenDev, linha++, {QString::number(s.Num_Par), FormataMoeda(s.Vlr_Dev), QString::number(s.Qtd_Par)});
    }
    GrdMenDev->setRowCount(linha + 1);
    controles::PreencheLinha(GrdMenDev, linha, {QStringLiteral("Total :"), FormataMoeda(devidas.total), QString::number(devidas.quantidade)});
    // Runs after the total row is filled, because item() returns null for a cell without an item.
    // Column 0 keeps its own alignment.
    for (int r = 0; r <= linha; ++r)
        for (int c = 1; c < 3; ++c)
            GrdMenDev->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    GrdMenDev->resizeColumnsToContents();
    GrdMenDev->horizontalHeader()->setStretchLastSection(true);

    LblIncompletos = new QLabel(this);
    LblIncompletos->setObjectName(QStringLiteral("LblIncompletos"));
    LstFalhas = new QListWidget(this);
    LstFalhas->setObjectName(QStringLiteral("LstFalhas"));
    for (const controles::FalhaParcela& f : devidas.falhas)
        LstFalhas->addItem(f.Texto());
    // The text is set even for zero failures, but the visibility calls below then hide both label
    // and list.
    LblIncompletos->setText(QStringLiteral("Valores incompletos: %1 parcela(s) sem valor calculado.").arg(devidas.falhas.size()));
    LblIncompletos->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblIncompletos->setVisible(!devidas.falhas.isEmpty());
    LstFalhas->setVisible(!devidas.falhas.isEmpty());

    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(GrdMenDev, 1);
    layout->addWidget(LblIncompletos);
    layout->addWidget(LstFalhas);
    layout->addWidget(new QLabel(QStringLiteral("Obs.: Estes valores não consideram eventuais saldos de débito/crédito."), this));
    layout->addWidget(botoes);
    // The extra height makes room for the failure list when it is shown.
    resize(460, devidas.falhas.isEmpty() ? 480 : 620);
}
