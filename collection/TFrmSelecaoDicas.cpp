/*
 * Lists the tip files of a folder as checkable rows and previews the checked one as a report. The
 * constructor fills the list and stores each file's path in its row; Visualiza later finds the
 * checked row, reads that file, decodes it with LeDica and passes the text to
 * TFrmRelDicas::Relatorio. Two list signals work together to keep at most one row checked. The
 * file is read only on request, so a change made while the dialog is open shows in the preview.
 */
#include "collection/TFrmSelecaoDicas.h"

#include "collection/ArquivoRemessa.h"
#include "collection/Tolbrin.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace tolbrin {

// Tries the whole content as UTF-8 and falls back as a whole, never line by line. A Windows-1252
// "ç" is the byte E7, which followed by a plain letter is invalid UTF-8, so such a file is decoded
// again as 1252. Pure ASCII reads the same either way.
QString LeDica(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? Decodifica1252(bytes) : texto;
}

TFrmSelecaoDicas::TFrmSelecaoDicas(bool retorno, QWidget* parent, const QString& pasta)
    : QDialog(parent),
      pasta_(!pasta.isEmpty() ? pasta : settings::shareDir() + (retorno ? "/Dicas/Retorno" : "/Dicas/Remessa"))
{
    setObjectName("TFrmSelecaoDicas");
    setWindowTitle("SELEÇÃO DE ASSUNTOS COM DICAS ");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Selecione uma das dicas abaixo:", this));
    RxCheckListBox1 = new QListWidget(this);
    RxCheckListBox1->setObjectName("RxCheckListBox1");
    layout->addWidget(RxCheckListBox1, 1);
    BtnVisualizar = new QPushButton("&VISUALIZAR DICA", this);
    BtnVisualizar->setObjectName("BtnVisualizar");
    BtnVisualizar->setAutoDefault(false);
    layout->addWidget(BtnVisualizar);
    connect(BtnVisualizar, &QPushButton::clicked, this, &TFrmSelecaoDicas::Visualiza);
    // One tip checked at a time.
    connect(RxCheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* marcado) {
        // Unchecking is ignored. This also lets the filling loop below set its rows to Unchecked,
        // which emits this signal too, without touching other rows.
        if (marcado->checkState() != Qt::Checked)
            return;
        // Keeps the unchecking of the other rows from emitting itemChanged again for each of them.
        const QSignalBlocker bloqueio(RxCheckListBox1);
        for (int i = 0; i < RxCheckListBox1->count(); ++i)
            if (RxCheckListBox1->item(i) != marcado)
                RxCheckListBox1->item(i)->setCheckState(Qt::Unchecked);
    });
    // A click anywhere on a row checks it. Clicking the box of the checked row first clears it and
    // then lands here, so the row ends up checked again.
    connect(RxCheckListBox1, &QListWidget::itemClicked, this,
            [](QListWidgetItem* item) { item->setCheckState(Qt::Checked); });

    // The name filter ignores case by default, so "A.TXT" is listed too. The caption drops only
    // the last suffix: "a.b.txt" appears as "a.b".
    for (const QFileInfo& f : QDir(pasta_).entryInfoList({"*.txt"}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(f.completeBaseName(), RxCheckListBox1);
        item->setData(Qt::UserRole, f.filePath());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // An empty or nonexistent folder gives no rows: the button is disabled and the message appears
    // while the dialog is still being constructed.
    BtnVisualizar->setEnabled(RxCheckListBox1->count() > 0);
    if (RxCheckListBox1->count() == 0)
        ui::Prompts::information("Não foi encontrado nenhum arquivo de Dicas");
}

// Stops at the first checked row, which is the only one by the rule above. Reaching the end of the
// loop means nothing was checked.
void TFrmSelecaoDicas::Visualiza()
{
    for (int i = 0; i < RxCheckListBox1->count(); ++i) {
        const QListWidgetItem* item = RxCheckListBox1->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        QFile f(item->data(Qt::UserRole).toString());
        if (!f.open(QIODevice::ReadOnly)) {
            ui::Prompts::error("Não foi possível ler o arquivo " + f.fileName() + ": " + f.errorString());
            return;
        }
        report::preview(TFrmRelDicas::Relatorio(item->text(), LeDica(f.readAll())), this);
        return;
    }
    ui::Prompts::information("É necessário selecionar uma Dica da lista de Dicas");
}

// Makes one report row per line of text, so the page breaks follow from the number of lines.
// Branch and operator stay blank without a login.
report::PageModel TFrmRelDicas::Relatorio(const QString& titulo, const QString& texto)
{
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    report::Report rpt;
    rpt.documentName = "Dicas";
    rpt.font.setPointSize(9);
    report::Band& cab = rpt.pageHeader(26);
    cab.text({0, 0, 20, 5}, " PELX ").bold();
    cab.text({20, 0, 110, 5}, " Tolbrin Sistema operacional de Cobrança Bancária");
    cab.expr({130, 0, 30, 5}, [](const report::Context& c) { return c.printedAt().date().toString("dd/MM/yyyy"); });
    cab.expr({160, 0, 35, 5}, [](const report::Context& c) { return "Página : " + QString::number(c.pageNumber()); });
    cab.text({0, 7, 150, 5}, login ? login->Sgl_Uni + ":" + login->Nom_Ope : QString());
    cab.text({0, 14, 190, 6}, "DICAS: " + titulo).bold();
    rpt.detail(5).field({0, 0, 190, 5}, "Linha");
    QList<QVariantList> linhas;
    // Splitting "a\r\nb" gives "a\r" and "b", and removing the carriage return leaves "a" and "b".
    // Blank lines stay as empty rows and keep the spacing of the tip.
    for (const QString& l : texto.split('\n'))
        linhas << QVariantList{QString(l).remove('\r')};
    report::RowsSource fonte({"Linha"}, linhas);
    return rpt.render(fonte);
}

}  // namespace tolbrin
