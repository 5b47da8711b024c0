/*
 * Checks a chosen return file against the branch's collection account and shows either an approval
 * or, on request, a log of the faults. The account is loaded once, when the dialog is constructed,
 * and later checks use that copy. LeContaRetorno and its message are shared with other return
 * screens.
 */
#include "collection/TFrmValidaRet.h"

#include "collection/EscolhaArquivoRetorno.h"
#include "collection/TDMTolbrin.h"
#include "collection/ValidacaoRetorno.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

// The extern declaration in the header gives this constant external linkage; a namespace-level
// const would otherwise be private to its source file.
const QString kSemDadosCobranca =
    QStringLiteral(" Informações na Tabela de Parametros com os dados da cobrança não encontrados");

// Assigns conta only after the account has been read and converted, so a false result leaves the
// caller's value as it was. An error without an SQLSTATE is taken to mean that the account data is
// absent; one with a state is shown as a database error.
bool LeContaRetorno(ContaRetorno& conta)
{
    try {
        QString pasta;
        const ContaCobranca c = TDMTolbrin(App::instance().DtbRADEZE()).LeContaCobranca(nullptr, &pasta);
        conta = ContaParaRetorno(c, pasta);
        return true;
    } catch (const db::DbError& e) {
        if (e.sqlState().isEmpty())
            ui::Prompts::information(kSemDadosCobranca);
        else
            erros::Mostra(e);
        return false;
    }
}

TFrmValidaRet::TFrmValidaRet(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmValidaRet");
    setWindowTitle("VALIDADOR DE RETORNOS DE COBRANÇA");
    auto* layout = new QVBoxLayout(this);
    escolha_ = new EscolhaArquivoRetorno("Selecione o arquivo de retorno :", this);
    layout->addWidget(escolha_);
    auto* conta = new QFormLayout;
    auto campo = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        return e;
    };
    EdtCarteira = campo("EdtCarteira");
    EdtAgencia = campo("EdtAgencia");
    EdtCC = campo("EdtCC");
    conta->addRow("Carteira: ", EdtCarteira);
    conta->addRow("Agência:", EdtAgencia);
    conta->addRow("Conta Corrente:", EdtCC);
    layout->addLayout(conta);
    auto* validar = new QPushButton("&VALIDAR ARQUIVO", this);
    validar->setObjectName("BtnValidar");
    validar->setAutoDefault(false);
    layout->addWidget(validar);
    connect(validar, &QPushButton::clicked, this, &TFrmValidaRet::Valida);

    // Comes after the widgets exist because the result drives them. Without an account the button
    // stays disabled, the fields stay empty and the file chooser keeps its initial folder.
    temConta_ = LeContaRetorno(conta_);
    validar->setEnabled(temConta_);
    if (temConta_) {
        EdtCarteira->setText(conta_.CartCobBco);
        EdtAgencia->setText(conta_.AgCobBco);
        // Account "12345" with digit "6" is shown as "12345-6".
        EdtCC->setText(conta_.CntCobBco + "-" + conta_.DigCobBco);
        escolha_->MudaPasta(conta_.pastaRetorno);
    }
}

// An empty log is the sole sign of approval. Otherwise the user is asked first, and declining ends
// the check without a report.
void TFrmValidaRet::Valida()
{
    QList<QByteArray> linhas;
    if (!escolha_->LeArquivo(linhas))
        return;
    const ValidacaoRetorno v = ValidaRetorno(linhas, conta_);
    if (v.log.isEmpty()) {
        ui::Prompts::information(kRetornoAprovado);
        return;
    }
    if (ui::Prompts::confirm(kPerguntaLogValidacao))
        report::preview(TFRMRelVal::Relatorio(QFileInfo(escolha_->arquivo()).fileName(), v.log), this);
}

}  // namespace tolbrin
