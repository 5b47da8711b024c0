/*
 * Sends the instalments due in an interval to the bank as a remittance. The dialog opens with the
 * next month filled in; Gera then reports bad addresses, counts what there is to send, and only
 * after those answers calls GeraRemessa under a wait cursor. The check boxes and the main window's
 * first panel show progress, and limpa resets the form once a generation was attempted, whether it
 * succeeded or failed. Stopping earlier keeps the interval on screen.
 */
#include "collection/TFrmLoteRemessa.h"

#include "collection/GeracaoRemessa.h"
#include "collection/TDMTolbrin.h"
#include "collection/TFrmMain.h"
#include "collection/TQRPAluEndInc.h"
#include "collection/Tolbrin.h"
#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

namespace {

const char* const kSemTitulos =
    "Não existe alunos para esta remessa ou \r\nnão há alunos assinalados para receber boleta bancária";

// The progress shown in the main window's first panel.
void mostraProgresso(const QString& texto)
{
    // The main window may not exist, and then progress is skipped. The generation runs on this
    // same thread without returning to the event loop, so the panel is repainted at once; an empty
    // text clears it.
    if (TFrmMain* main = Tolbrin::instance().FrmMain) {
        main->painel(0)->setText(texto);
        main->painel(0)->repaint();
    }
}

}  // namespace

std::pair<QDate, QDate> TFrmLoteRemessa::ProximoMes(QDate hoje)
{
    // Goes back to day 1 before adding the month. From 31/01/2024 this gives 01/02/2024, and the
    // end is then 29/02/2024; from any day in December the start falls in January of the next
    // year.
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(1);
    return {inicio, QDate(inicio.year(), inicio.month(), DiasNoMes(inicio.month(), inicio.year()))};
}

TFrmLoteRemessa::TFrmLoteRemessa(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmLoteRemessa");
    setWindowTitle("GERAR REMESSA DE COBRANÇA");
    auto* layout = new QVBoxLayout(this);
    auto* intervalo = new QGroupBox("Informe o intervalo de vencimentos das parcelas a serem incluídas na remessa", this);
    auto* datas = new QFormLayout(intervalo);
    wwDlcDatIni = new CampoData(intervalo);
    wwDlcDatIni->setObjectName("wwDlcDatIni");
    wwDlcDatIni->setReadOnly(true);
    wwDlcDatFim = new CampoData(intervalo);
    wwDlcDatFim->setObjectName("wwDlcDatFim");
    wwDlcDatFim->setReadOnly(true);
    datas->addRow("Início", wwDlcDatIni);
    datas->addRow("Fim", wwDlcDatFim);
    layout->addWidget(intervalo);

    auto* passos = new QGroupBox("Passos na geração da remessa", this);
    auto* listaPassos = new QVBoxLayout(passos);
    const char* textos[4] = {"Verificando endereço do Aluno", "Determinando código da remessa", "Montando a remessa",
                             "Gerando arquivo bancário da remessa"};
    for (int i = 0; i < 4; ++i) {
        passos_[i] = new QCheckBox(QString::fromUtf8(textos[i]), passos);
        passos_[i]->setObjectName(QStringLiteral("ChkPasso%1").arg(i + 1));
        // The steps look like check boxes but only display progress: they take neither mouse nor
        // keyboard focus, and the code alone ticks them.
        passos_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        passos_[i]->setFocusPolicy(Qt::NoFocus);
        listaPassos->addWidget(passos_[i]);
    }
    layout->addWidget(passos);

    auto* rodape = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    Edit1->setMaximumWidth(90);
    BtnGravar = new QPushButton("&GERAR REMESSA", this);
    BtnGravar->setObjectName("BtnGravar");
    BtnGravar->setAutoDefault(false);
    auto* fechar = new QPushButton("&FECHAR", this);
    fechar->setObjectName("BtnFechar");
    fechar->setAutoDefault(false);
    rodape->addWidget(new QLabel("Lote:", this));
    rodape->addWidget(Edit1);
    rodape->addStretch();
    rodape->addWidget(BtnGravar);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);

    // Any change of either date, by the user or by code such as limpa, re-evaluates the button.
    connect(wwDlcDatIni, &QLineEdit::textChanged, this, &TFrmLoteRemessa::habilitaGerar);
    connect(wwDlcDatFim, &QLineEdit::textChanged, this, &TFrmLoteRemessa::habilitaGerar);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmLoteRemessa::Gera);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    // The local date stays in use if the server's cannot be read, so the form still opens with an
    // interval.
    QDate hoje = QDate::currentDate();
    try {
        hoje = ObtemDataServidor();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    const auto [inicio, fim] = ProximoMes(hoje);
    wwDlcDatIni->setText(inicio.toString("dd/MM/yyyy"));
    wwDlcDatFim->setText(fim.toString("dd/MM/yyyy"));
    habilitaGerar();
}

void TFrmLoteRemessa::habilitaGerar()
{
    const QDate inicio = LeData(wwDlcDatIni->text());
    const QDate fim = LeData(wwDlcDatFim->text());
    // Both dates must be valid and in order. Equal dates are accepted and make an interval of one
    // day.
    BtnGravar->setEnabled(inicio.isValid() && fim.isValid() && fim >= inicio);
}

// Step one: the students whose address the bank would refuse are reported and left out; the user may stop.
bool TFrmLoteRemessa::confirmaEnderecos(QDate inicio, QDate fim)
{
    const report::PageModel relatorio = TQRPAluEndInc::Relatorio(inicio, fim);
    // A report without pages means no student has a bad address, so there is nothing to ask.
    if (relatorio.pages.empty())
        return true;
    ui::Prompts::information("Existe(m) aluno(s) com endereço incorreto.\r\nEstes alunos não serão incluídos nesta remessa.");
    report::preview(relatorio, this);
    return ui::Prompts::confirm("Confirma a operação ?");
}

// Runs the questions first and the generation after them. It reads the dates again without
// checking them, relying on habilitaGerar to keep the button disabled for a bad interval; a caller
// that invokes it directly must ensure the same.
void TFrmLoteRemessa::Gera()
{
    const QDate inicio = LeData(wwDlcDatIni->text());
    const QDate fim = LeData(wwDlcDatFim->text());
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        if (!confirmaEnderecos(inicio, fim))
            return;
        db::Query contagem = ExecutaSQL(c, "SELECT count(*) FROM FnTitulosRemessa(:Inicio, :Fim)",
                                        {{"Inicio", inicio}, {"Fim", fim}});
        // count(*) without grouping returns exactly one row, so moving to the first is enough.
        contagem.first();
        if (contagem.value(0).asInt() == 0) {
            ui::Prompts::information(kSemTitulos);
            return;
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }

    // Declared outside the block so the final message can use it after the wait cursor has gone.
    ResultadoRemessa r;
    {
        ui::WaitCursor wait;
        // The address check is already done, so the first step is ticked before the generation;
        // the others are ticked together only when GeraRemessa returns, not as each one ends.
        passos_[0]->setChecked(true);
        mostraProgresso("Processando a remessa...");
        try {
            r = GeraRemessa(c, inicio, fim);
            for (QCheckBox* passo : passos_)
                passo->setChecked(true);
            Edit1->setText(ZerosEsquerda(QString::number(r.lote), 6));
        } catch (const ErroRenomeacao& e) {
            mostraProgresso({});
            ui::Prompts::error(e.message());
            limpa();
            return;
        } catch (const db::DbError& e) {
            mostraProgresso({});
            ui::Prompts::error("Ocorreu algum problema na geração da Remessa. Favor Chamar Suporte\n\n" + erros::Mensagem(e));
            limpa();
            return;
        }
        mostraProgresso({});
    }
    // The file name is substituted last, so a percent sign followed by a digit in it cannot be
    // taken for a placeholder. The number of titles is grouped, 1.234 for 1234, but the lot is
    // not.
    ui::Prompts::information(QStringLiteral("Fora(m) Processada(s) %1 Mensalidade(s).\r\nNúmero do Lote é %2\r\n"
                                            "Nome do Arquivo : %3")
                                 .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(r.titulos))
                                 .arg(r.lote)
                                 .arg(r.arquivo));
    // Runs after the message is closed, so the lot number stays visible behind it until then.
    limpa();
}

void TFrmLoteRemessa::limpa()
{
    for (QCheckBox* passo : passos_)
        passo->setChecked(false);
    wwDlcDatIni->clear();
    wwDlcDatFim->clear();
    Edit1->clear();
}

}  // namespace tolbrin
