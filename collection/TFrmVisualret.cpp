/*
 * Previews the content of a chosen return file as a report, looking up data in the database on the
 * way. The account read at construction decides whether the button works and which folder is
 * offered, and it is also passed to the report.
 */
#include "collection/TFrmVisualret.h"

#include "collection/EscolhaArquivoRetorno.h"
#include "collection/TFrmValidaRet.h"
#include "collection/VisualizacaoRetorno.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/TFrmDirSplash.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

TFrmVisualret::TFrmVisualret(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmVisualret");
    setWindowTitle("VISUALIZAR  ARQUIVO DE RETORNO DE COBRANÇA");
    auto* layout = new QVBoxLayout(this);
    escolha_ = new EscolhaArquivoRetorno("Selecione o arquivo de retorno :", this);
    layout->addWidget(escolha_);
    auto* visualizar = new QPushButton("&VISUALIZAR RETORNO", this);
    visualizar->setObjectName("BtnVisualizar");
    visualizar->setAutoDefault(false);
    layout->addWidget(visualizar);
    connect(visualizar, &QPushButton::clicked, this, &TFrmVisualret::Visualiza);
    temConta_ = LeContaRetorno(conta_);
    visualizar->setEnabled(temConta_);
    if (temConta_)
        escolha_->MudaPasta(conta_.pastaRetorno);
}

// Works in two stages: the report is built completely under the wait cursor and splash, and only
// then previewed. A database error ends it before the preview.
void TFrmVisualret::Visualiza()
{
    QList<QByteArray> linhas;
    if (!escolha_->LeArquivo(linhas))
        return;
    // Declared outside the try block because it has to outlive the cursor and the splash.
    report::PageModel relatorio;
    try {
        // Cursor and splash belong to the try block, so both are gone before the preview opens. On
        // an exception they are destroyed before the handler runs, so the error message is not
        // shown under them.
        ui::WaitCursor wait;
        TFrmDirSplash splash(this);
        splash.setWindowTitle("AGUARDE...");
        splash.setInfo("A visualização do arquivo pode demorar alguns instantes...");
        splash.show();
        const VisualizacaoRetorno v = VisualizaRetorno(App::instance().DtbRADEZE(), linhas);
        relatorio = TFrmRelVisRet::Relatorio(QFileInfo(escolha_->arquivo()).fileName(), conta_, v);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    report::preview(relatorio, this);
}

}  // namespace tolbrin
