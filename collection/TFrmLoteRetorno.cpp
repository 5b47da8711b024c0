/*
 * Takes a bank return file from choice to posting and reports. The constructor reads the return
 * folder and lists it; Processa then has prepara check the prerequisites and the file, posts it
 * with ProcessaRetorno, moves the file away, refreshes the list and shows the reports. The
 * prepared data and the BCX number made by prepara feed the later steps. Once ProcessaRetorno has
 * returned, the return counts as processed: later failures covered by the handlers only warn, and
 * the closing summary still appears.
 */
#include "collection/TFrmLoteRetorno.h"

#include "collection/EscolhaArquivoRetorno.h"
#include "collection/ProcessamentoRetorno.h"
#include "collection/RelatoriosRetorno.h"
#include "collection/TDMTolbrin.h"
#include "collection/TFrmMain.h"
#include "collection/Tolbrin.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace tolbrin {

namespace {

QLineEdit* campo(QWidget* pai, const char* nome, int largura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setMaximumWidth(largura);
    return e;
}

}  // namespace

TFrmLoteRetorno::TFrmLoteRetorno(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmLoteRetorno");
    setWindowTitle("PROCESSAR RETORNO DE COBRANÇA");
    auto* layout = new QHBoxLayout(this);
    escolha_ = new EscolhaArquivoRetorno("Escolha o arquivo de retorno", this);
    layout->addWidget(escolha_);

    auto* direita = new QVBoxLayout;
    auto* grupo = new QGroupBox("Passos do processamento do retorno", this);
    auto* passos = new QVBoxLayout(grupo);
    const char* textos[5] = {"Verificando integridade do arquivo", "Processando arquivo de retorno",
                             "Gerando lançamentos no BCX :", "Identificando número do retorno:",
                             "Atualizando Informações sobre Remessa"};
    // The two fields are created before the loop because it places them beside their steps: EdtBCX
    // with the third and Edit1 with the fourth.
    EdtBCX = campo(grupo, "EdtBCX", 90);
    Edit1 = campo(grupo, "Edit1", 90);
    for (int i = 0; i < 5; ++i) {
        passos_[i] = new QCheckBox(QString::fromUtf8(textos[i]), grupo);
        passos_[i]->setObjectName(QStringLiteral("ChkPasso%1").arg(i + 1));
        // Progress display only; neither mouse nor keyboard can tick a step.
        passos_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        passos_[i]->setFocusPolicy(Qt::NoFocus);
        auto* linha = new QHBoxLayout;
        linha->addWidget(passos_[i]);
        if (i == 2)
            linha->addWidget(EdtBCX);
        if (i == 3)
            linha->addWidget(Edit1);
        passos->addLayout(linha);
    }
    direita->addWidget(grupo);
    PnSequencia = new QLabel(this);
    PnSequencia->setObjectName("PnSequencia");
    direita->addWidget(PnSequencia);
    auto* botoes = new QHBoxLayout;
    BtnGravar = new QPushButton("&PROCESSA ARQUIVO", this);
    BtnGravar->setObjectName("BtnGravar");
    BtnGravar->setToolTip("Processa Arquivo Retorno de Cobrança");
    BtnGravar->setAutoDefault(false);
    auto* fechar = new QPushButton("&FECHAR", this);
    fechar->setObjectName("BtnFechar");
    fechar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(fechar);
    direita->addLayout(botoes);
    layout->addLayout(direita);

    connect(BtnGravar, &QPushButton::clicked, this, &TFrmLoteRetorno::Processa);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    try {
        // Only the folder is wanted, so null is passed for the other output. If the read fails the
        // error is shown and the dialog still opens, listing pasta_ as it stands.
        TDMTolbrin(App::instance().DtbRADEZE()).LeContaCobranca(nullptr, &pasta_);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    AtualizaLista();
}

void TFrmLoteRetorno::AtualizaLista()
{
    escolha_->MudaPasta(pasta_);
}

// The preconditions and the check of the file, before any transaction; false when the user is told why not or
// answers No.
bool TFrmLoteRetorno::prepara(int& bcx, RetornoPreparado& p)
{
    // The login form must exist by now, as its user and unit are used in the prerequisite check.
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // The prerequisites come before the file is read, and the number they return is shown at
        // once. If the file is refused afterwards, Processa clears the field through limpa.
        bcx = ConferePreRequisitos(c, login->Cod_Usu, login->Sgl_Uni);
        EdtBCX->setText("  " + QString::number(bcx));
        p = PreparaRetorno(c, escolha_->arquivo());
    } catch (const RetornoRecusado& e) {
        ui::Prompts::information(e.mensagem());
        return false;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    passos_[0]->setChecked(true);
    // The question is asked only when the file's lot is lower than the last processed. Without
    // that warning the || returns true at once; answering No gives false, as a refusal does.
    return !p.avisoInferior || ui::Prompts::confirm("Código do Lote Inferior ao Último Processado. Confirma a operação ?");
}

// Steps follow a fixed order: check, post, move the file, refresh the list, report, clear. An
// empty choice returns before any step and leaves the form as it was.
void TFrmLoteRetorno::Processa()
{
    if (escolha_->arquivo().isEmpty()) {
        ui::Prompts::information("É Obrigatório a Escolha de um Arquivo.");
        return;
    }
    int bcx = 0;
    RetornoPreparado p;
    if (!prepara(bcx, p)) {
        limpa();
        return;
    }
    // Lives outside the cursor's block because the warnings, the move and the reports need it
    // after the wait cursor has ended.
    RetornoProcessado r;
    {
        ui::WaitCursor wait;
        TFrmMain::MostraProgresso(QStringLiteral("Processando %1 linhas").arg(p.retorno.linhasDetalhe));
        try {
            r = ProcessaRetorno(App::instance().DtbRADEZE(), p, Tolbrin::instance().FrmLogin->Cod_Usu, bcx);
        } catch (const db::DbError& e) {
            TFrmMain::MostraProgresso({});
            ui::Prompts::error("ATENÇÃO!\r\nErro na execução do Retorno.\r\n" + erros::Mensagem(e));
            limpa();
            return;
        }
        TFrmMain::MostraProgresso({});
        // The steps after the first are ticked together once the whole processing has succeeded,
        // so they do not show how far a failed one got.
        for (QCheckBox* passo : passos_)
            passo->setChecked(true);
        Edit1->setText(QString::number(r.CodSeqRet));
        PnSequencia->setText(QString::number(r.CodSeqRetAux));
    }
    // Remittances that could not be updated do not undo the return; the user is just told which.
    if (!r.remessasNaoAtualizadas.isEmpty())
        ui::Prompts::warning(MensagemRemessasNaoAtualizadas(r.remessasNaoAtualizadas));
    try {
        // The file is moved only after the posting succeeded, so a failed run leaves it in place
        // to be chosen again. If the move itself fails, the message says the return was processed,
        // since the posting stands.
        MoveParaOld(p.arquivo, r.CodSeqRet);
    } catch (const std::runtime_error& e) {
        ui::Prompts::warning("ATENÇÃO!\r\nO retorno " + QString::number(r.CodSeqRet) + " foi processado.\r\n"
                             + QString::fromStdString(e.what()));
    }
    // Comes after the move so that the list reflects the folder without the processed file.
    AtualizaLista();
    relata(p, r, bcx);
    ui::Prompts::information(ResumoRetorno(p.retorno));
    limpa();
}

// The reports of what went wrong, read after the commit.
void TFrmLoteRetorno::relata(const RetornoPreparado& p, const RetornoProcessado& r, int bcx)
{
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // Collects the counts for one message. With 40 settlements and 2 rejections it holds both
        // lines.
        QString texto;
        if (!p.retorno.liquidacoes.isEmpty())
            texto += QString::number(p.retorno.liquidacoes.size()) + " título(s) foi(ram) recebido(s).\r\n";
        if (!p.retorno.rejeicoes.isEmpty())
            texto += QString::number(p.retorno.rejeicoes.size())
                     + " título(s) foi(ram) rejeitado(s).\r\nTecle <OK> para ver o relatório de títulos rejeitados.\r\n";
        // The message goes out only when there are rejections, because it announces their report;
        // settlements alone are left to the summary at the end of Processa.
        if (!p.retorno.rejeicoes.isEmpty()) {
            ui::Prompts::information(texto);
            report::preview(TQRPCobErrRem::Relatorio(c, p.retorno.rejeicoes), this);
        }
        // Uses the settlements from the processing result, not those read from the file, and so
        // can run only after the posting. An empty report is neither announced nor previewed.
        const report::PageModel naoEncontradas = TQRPLiqNaoEncII::Relatorio(c, r.liquidacoes, r.CodSeqRet, bcx);
        if (!naoEncontradas.pages.empty()) {
            ui::Prompts::information("Existem Alunos com problemas na Liquidação.");
            report::preview(naoEncontradas, this);
        }
        // Needs only the return's number, which is why the consultation dialog can print the same
        // report later.
        const report::PageModel diferencas = TQRPPgtoDifBco::Relatorio(c, r.CodSeqRet);
        if (!diferencas.pages.empty()) {
            ui::Prompts::information("Existem Alunos com diferença no valor pago.\r\nEnvie este relatório, em envelope "
                                     "fechado, ao departamento NORBA da franqueadora.");
            report::preview(diferencas, this);
        }
    } catch (const db::DbError& e) {
        // A failed query skips the remaining reports but is only a warning that names the
        // processed return; Processa goes on to the summary.
        ui::Prompts::warning("ATENÇÃO!\r\nO retorno " + QString::number(r.CodSeqRet) + " foi processado.\r\n"
                             + erros::Mensagem(e));
    }
}

// Resets the steps and the two number fields for the next file. PnSequencia is not touched, so the
// last sequence stays visible.
void TFrmLoteRetorno::limpa()
{
    for (QCheckBox* passo : passos_)
        passo->setChecked(false);
    EdtBCX->clear();
    Edit1->clear();
}

}  // namespace tolbrin
