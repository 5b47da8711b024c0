/*
 * Lets the user pick where a fiscal document goes and then sends its pages there. The constructor
 * fills one list with the installed printers plus two fixed entries, screen and PDF file, and that
 * list's current row is the whole state of the choice. Impressora() reads the row's text, and
 * ParaImpressora() and Imprime() compare it with the two fixed texts, so a choice is told apart by
 * its wording. Run the dialog first, then call Imprime(), which reads the row again.
 */
#include "fiscal/TFrmPIEmiNF.h"

#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

const QString TFrmPIEmiNF::Visualizar = QStringLiteral("Visualizar na tela");
const QString TFrmPIEmiNF::ArquivoPDF = QStringLiteral("Arquivo PDF");

TFrmPIEmiNF::TFrmPIEmiNF(QWidget* parent, const QString& tipoDoc) : QDialog(parent)
{
    const bool recibo = tipoDoc == QLatin1String("RC");
    setObjectName(QStringLiteral("FrmPIEmiNF"));
    setWindowTitle(recibo ? QStringLiteral("SELEÇÃO PARA EMISSÃO DE RECIBO")
                          : QStringLiteral("SELEÇÃO PARA EMISSÃO DE NOTAS FISCAIS"));
    auto* layout = new QVBoxLayout(this);
    LblMensagem = new QLabel(
        (recibo ? QStringLiteral("Recibo gerado.") : QStringLiteral("Nota Fiscal gerada."))
            + QStringLiteral("\nSelecione a impressora e clique em OK para iniciar a emissão."),
        this);
    LblMensagem->setObjectName(QStringLiteral("LblMensagem"));
    layout->addWidget(LblMensagem);

    LbxImpressoras = new QListWidget(this);
    LbxImpressoras->setObjectName(QStringLiteral("LbxImpressoras"));
    LbxImpressoras->addItems(QPrinterInfo::availablePrinterNames());
    LbxImpressoras->addItem(Visualizar);
    LbxImpressoras->addItem(ArquivoPDF);
    const QString atual = QPrinterInfo::defaultPrinterName();
    // Preselects the system's default printer, or the screen when there is none. If the default's
    // name is not in the list, value(0) gives null and the dialog opens with no row chosen.
    const auto achadas = LbxImpressoras->findItems(atual.isEmpty() ? Visualizar : atual, Qt::MatchExactly);
    LbxImpressoras->setCurrentItem(achadas.value(0));
    layout->addWidget(LbxImpressoras);

    auto* copias = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Nº de cópias para emissão de recibos : "), this);
    SpnCopias = new QSpinBox(this);
    SpnCopias->setObjectName(QStringLiteral("SpnCopias"));
    SpnCopias->setRange(1, 10);
    SpnCopias->setValue(1);
    rotulo->setVisible(recibo);
    SpnCopias->setVisible(recibo);
    copias->addWidget(rotulo);
    copias->addWidget(SpnCopias);
    copias->addStretch();
    layout->addLayout(copias);

    auto* barra = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela emissão. O documento será emitido posteriormente"));
    barra->addStretch();
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancelar);
    layout->addLayout(barra);
    // OK does nothing while no row is current, so an accepted dialog has a destination and
    // Impressora() is not empty.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        if (LbxImpressoras->currentItem())
            accept();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmPIEmiNF::Impressora() const
{
    return LbxImpressoras->currentItem() ? LbxImpressoras->currentItem()->text() : QString();
}

bool TFrmPIEmiNF::ParaImpressora() const
{
    const QString escolha = Impressora();
    return !escolha.isEmpty() && escolha != Visualizar && escolha != ArquivoPDF;
}

// isVisibleTo(this) asks whether the spin box would show if the dialog did, so the answer still
// holds once the dialog has closed; isVisible() would then be false and a receipt's copies would
// fall back to 1.
int TFrmPIEmiNF::Copias() const { return SpnCopias->isVisibleTo(this) ? SpnCopias->value() : 1; }

bool TFrmPIEmiNF::Imprime(const report::PageModel& paginas)
{
    const QString escolha = Impressora();
    if (escolha == Visualizar) {
        report::preview(paginas, parentWidget());
        return true;
    }
    if (escolha == ArquivoPDF) {
        const QString arquivo = report::pdfFileName(paginas);
        QString motivo;
        if (report::writePdf(paginas, arquivo, &motivo)) {
            report::tellSaved(arquivo);
            return true;
        }
        ui::Prompts::error(report::fileFailure(arquivo, motivo));
        return false;
    }
    // Any text other than the two fixed entries is taken as a printer name. The pages are sent
    // once per call; Copias() plays no part here.
    QPrinter impressora(QPrinterInfo::printerInfo(escolha), QPrinter::HighResolution);
    if (report::print(paginas, impressora))
        return true;
    ui::Prompts::error(QStringLiteral("Impressora com problema, tente novamente."));
    return false;
}
