/*
 * Runs one dialog in two modes that ChbExibe switches. Unticked, it lists the bulletin's normal
 * cheques in state 'A' and sends the ticked ones to SpLoteDepChq; ticked, it lists those in state
 * 'D' and sends a selection to SpRetornaChqLote. Lista reloads the grid and enables the half of
 * the screen that fits the mode, and Totais follows each change of marks. The queries work on
 * TdmCaixa's current bulletin, so that must be loaded before the dialog opens.
 */
#include "cashdesk/TfrmChqDep.h"

#include "cashdesk/GradeCheques.h"
#include "core/data/TdmCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChqDep::TfrmChqDep(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChqDep"));
    setWindowTitle(QStringLiteral("SELECIONAR CHEQUES A DEPOSITAR"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    // The header is filled once here, while the queries read NumBcxAtual again each time, so the
    // screen counts on the current bulletin staying the same while it is open.
    const TdmCaixa& dm = TdmCaixa::instance();
    const auto rotulado = [this, cabecalho](const QString& rotulo, const char* nome, const QString& valor) {
        cabecalho->addWidget(new QLabel(rotulo, this));
        QLineEdit* e = CampoLeitura(this, nome);
        e->setText(valor);
        e->setEnabled(false);
        cabecalho->addWidget(e);
        return e;
    };
    EdtNumBCX = rotulado(QStringLiteral("Nº BCX :"), "EdtNumBCX", QString::number(dm.NumBcxAtual));
    EdtData = rotulado(QStringLiteral("DATA :"), "EdtData", dm.DatBcxAtual.toString(QStringLiteral("dd/MM/yyyy")));
    EdtOperador = rotulado(QStringLiteral("OPERADOR :"), "EdtOperador", dm.NomeOperador());
    layout->addLayout(cabecalho);
    ChbExibe = new QCheckBox(QStringLiteral("Exibir cheques já selecionados para depósito"), this);
    ChbExibe->setObjectName(QStringLiteral("ChbExibe"));
    layout->addWidget(ChbExibe);
    DbgCheques = new GradeCheques(this, QStringLiteral("DbgCheques"), QStringLiteral("Depositar"),
                                  {{"Num_Banco", QStringLiteral("Nº~Banco")},
                                   {"Num_Agc", QStringLiteral("Nº~Agência")},
                                   {"Num_Cnt", QStringLiteral("Nº~Conta")},
                                   {"Num_Chq", QStringLiteral("Nº~Cheque")},
                                   {"Vlr_Chq", QStringLiteral("Valor~Cheque"), GradeCheques::Tipo::Valor}});
    layout->addWidget(DbgCheques, 1);
    GrbDeposito = new QGroupBox(this);
    auto* deposito = new QFormLayout(GrbDeposito);
    edtTotChqDep = CampoLeitura(GrbDeposito, "edtTotChqDep");
    EdtVlrDep = CampoLeitura(GrbDeposito, "EdtVlrDep");
    deposito->addRow(QStringLiteral("Total de cheques a depositar"), edtTotChqDep);
    deposito->addRow(QStringLiteral("Valor do Depósito"), EdtVlrDep);
    BtnConfirma = Botao(GrbDeposito, "BtnConfirma", QStringLiteral("&CONFIRMA"));
    deposito->addRow(BtnConfirma);
    layout->addWidget(GrbDeposito);
    auto* retorno = new QLabel(QStringLiteral("Se desejar retornar cheques já selecionados para depósito ao BCX : selecione a "
                                              "opção acima, desmarque os cheques e clique no confirma."),
                               this);
    retorno->setWordWrap(true);
    layout->addWidget(retorno);
    BtnConfirmaChqDep = Botao(this, "BtnConfirmaChqDep", QStringLiteral("CON&FIRMA"));
    layout->addWidget(BtnConfirmaChqDep, 0, Qt::AlignRight);
    connect(ChbExibe, &QCheckBox::toggled, this, &TfrmChqDep::Lista);
    connect(DbgCheques, &GradeCheques::marcacaoMudou, this, &TfrmChqDep::Totais);
    connect(BtnConfirma, &QPushButton::clicked, this, &TfrmChqDep::Deposita);
    connect(BtnConfirmaChqDep, &QPushButton::clicked, this, &TfrmChqDep::Retorna);
    // The unticked box has emitted no toggled signal yet, so the first load has to be asked for.
    Lista();
}

void TfrmChqDep::Lista()
{
    const bool retorno = ChbExibe->isChecked();
    // Marks are dropped first so that those made in one mode do not count in the other.
    DbgCheques->Desmarca();
    try {
        db::Query q(App::instance().DtbRADEZE(), R"(
SELECT Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq
  FROM TbCheques
 WHERE Sgl_Uni = :SGLUNI AND Num_BCX = :NUMBCX AND Flg_Tip = 'N' AND Flg_Sta = :FLGSTA
 ORDER BY Num_Banco, Num_Agc, Num_Cnt)");
        q.bind("SGLUNI", App::instance().session().Sgl_Uni).bind("NUMBCX", TdmCaixa::instance().NumBcxAtual);
        // 'D' marks cheques already chosen for deposit, 'A' those still held in the bulletin.
        q.bind("FLGSTA", retorno ? "D" : "A").exec();
        DbgCheques->Carrega(q);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // In this mode each cheque starts ticked and the user unticks the ones to bring back, so a
    // tick means that the cheque stays in its deposit.
    if (retorno)
        DbgCheques->MarcaTodas(true);
    GrbDeposito->setEnabled(!retorno);
    GrbDeposito->setStyleSheet(retorno ? QString() : QStringLiteral("QGroupBox { color: blue; }"));
    BtnConfirmaChqDep->setEnabled(retorno && DbgCheques->rowCount() > 0);
    Totais();
}

void TfrmChqDep::Totais()
{
    const bool retorno = ChbExibe->isChecked();
    // Both figures are zero in return mode, because the rows then listed are already deposited and
    // no new deposit is being made up.
    edtTotChqDep->setText(FormataMoeda(retorno ? db::Money() : DbgCheques->Total(false)));
    EdtVlrDep->setText(FormataMoeda(retorno ? db::Money() : DbgCheques->Total(true)));
    BtnConfirma->setEnabled(!retorno && !DbgCheques->NenhumaMarcada());
}

void TfrmChqDep::Deposita()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma cheques selecionados para deposito ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT SpLoteDepChq(:SGLUNI, :NUMBCX, CAST(:CHEQUES AS jsonb))");
        q.bind("SGLUNI", App::instance().session().Sgl_Uni).bind("NUMBCX", TdmCaixa::instance().NumBcxAtual);
        // The whole selection travels as one jsonb value in a single call, so the server sees one
        // batch and not a series of cheques.
        q.bind("CHEQUES", DbgCheques->Chaves()).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // This runs after a failure too: the grid then shows what the database holds, and the marks
    // have to be made again.
    Lista();
}

void TfrmChqDep::Retorna()
{
    if (ui::Prompts::confirm(QStringLiteral("Confirma retorno dos cheques para o BCX ?"))) {
        try {
            db::Query q(App::instance().DtbRADEZE(), "SELECT SpRetornaChqLote(:SGLUNI, :NUMBCX, CAST(:CHEQUES AS jsonb))");
            q.bind("SGLUNI", App::instance().session().Sgl_Uni).bind("NUMBCX", TdmCaixa::instance().NumBcxAtual);
            // The cheques sent here are the unticked ones, the reverse of Deposita, hence the
            // arguments.
            q.bind("CHEQUES", DbgCheques->Chaves(true, false)).exec();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    // Reached after a refusal and after an error as well. Unticking the box emits toggled, which
    // runs Lista, so the dialog falls back to deposit mode with a fresh list.
    ChbExibe->setChecked(false);
}

REGISTER_MENU_HANDLER(QStringLiteral("TfrmChqDep"), [](QWidget* dono) {
    TfrmChqDep tela(dono);
    ui::runModal(tela);
})
