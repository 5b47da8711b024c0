/*
 * Drives the fiscal printer's maintenance form: readings, reductions, clock change and parameter
 * print go to the printer, while the footer and the addressee flag go to the branch's row in
 * TbParametros. Mostra is the way in; it builds the form, has Conecta reach the printer and only
 * then registers and shows it. Printer operations run through executa, which turns their
 * exceptions into a fixed message, whereas database errors are shown with their own text. The
 * session holds copies of the two saved settings, updated after the database, and Mostra fills the
 * fields from them.
 */
#include "fiscal/TFrmConfigECF.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "fiscal/TFrmTAXAStRIB.h"
#include "fiscal/UtilitCupom.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "core/kit/PecasDialogo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The pointer clears itself when the form is deleted, so after a close Mostra finds it null and
// builds a new one.
QPointer<TFrmConfigECF>& instancia()
{
    static QPointer<TFrmConfigECF> f;
    return f;
}


// A printer operation under its handler: the silent abort, or any error, becomes the handler's message.
void executa(const std::function<void()>& operacao, const QString& falha)
{
    // An empty `falha` means the failure passes without a message from here. The exception's own
    // text is dropped in either case, so an operation that wants to give a reason must show it
    // before it returns.
    try {
        operacao();
    } catch (const std::exception&) {
        if (!falha.isEmpty())
            ui::Prompts::error(falha);
    }
}

}  // namespace

TFrmConfigECF* TFrmConfigECF::Instancia() { return instancia(); }

TFrmConfigECF* TFrmConfigECF::Mostra(QWidget* parent)
{
    if (!instancia()) {
        auto* f = new TFrmConfigECF(parent);
        // The form is registered only after the printer has answered. One that failed has not been
        // shown, so closing would not dispose of it and it is deleted here.
        if (!f->Conecta()) {
            delete f;
            return nullptr;
        }
        instancia() = f;
    }
    instancia()->showNormal();
    instancia()->raise();
    // Both fields are reloaded on each call, even for a form already open, so footer text typed
    // but not saved is replaced by the saved one.
    instancia()->EdtMsgRodape->setText(sessao().Msg_ECf);
    // setChecked does not emit clicked, so filling the box does not set off GravaNomeCPF.
    instancia()->ChBnomecpf->setChecked(sessao().Flg_ImpNomECF == QLatin1String("S"));
    return instancia();
}

TFrmConfigECF::TFrmConfigECF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConfigECF"));
    setWindowTitle(QStringLiteral("CONFIGURAÇÃO  DO EMISSOR DE CUPOM FISCAL ( ECF )"));
    // Closing destroys the form, which empties instancia() and, through the destructor, takes the
    // tax-rate form along.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* diarias = new QGroupBox(QStringLiteral("ROTINAS DIÁRIAS"), this);
    auto* ld = new QHBoxLayout(diarias);
    BtnLeituraX = Botao(diarias, "BtnLeituraX", QStringLiteral("LEITURA X"));
    BtnReducaoZ = Botao(diarias, "BtnReducaoZ", QStringLiteral("REDUÇÃO Z"));
    ld->addWidget(BtnLeituraX);
    ld->addWidget(BtnReducaoZ);
    layout->addWidget(diarias);

    auto* memoria = new QGroupBox(QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), this);
    auto* lm = new QGridLayout(memoria);
    // Radio buttons exclude each other within one parent. This pair belongs to its own group box,
    // so choosing here leaves the daylight-saving pair alone.
    RdbData = new QRadioButton(QStringLiteral("Por faixa de data: "), memoria);
    RdbData->setObjectName(QStringLiteral("RdbData"));
    RdbFaixa = new QRadioButton(QStringLiteral("Por faixa redução: "), memoria);
    RdbFaixa->setObjectName(QStringLiteral("RdbFaixa"));
    wwDlcDatIni = new CampoData(memoria);
    wwDlcDatIni->setObjectName(QStringLiteral("wwDlcDatIni"));
    wwDlcDatFin = new CampoData(memoria);
    wwDlcDatFin->setObjectName(QStringLiteral("wwDlcDatFin"));
    EdtRedIni = new QLineEdit(memoria);
    EdtRedIni->setObjectName(QStringLiteral("EdtRedIni"));
    EdtRedFin = new QLineEdit(memoria);
    EdtRedFin->setObjectName(QStringLiteral("EdtRedFin"));
    // Both ranges start disabled until a radio button is clicked. The casts give the braced list a
    // single element type, which the loop needs.
    for (QLineEdit* e : {static_cast<QLineEdit*>(wwDlcDatIni), static_cast<QLineEdit*>(wwDlcDatFin), EdtRedIni, EdtRedFin})
        e->setEnabled(false);
    BtnImprLeituraMem = Botao(memoria, "BtnImprLeituraMem", QStringLiteral("&IMPRIMIR LEITURA"));
    lm->addWidget(RdbData, 0, 0);
    lm->addWidget(wwDlcDatIni, 0, 1);
    lm->addWidget(wwDlcDatFin, 0, 2);
    lm->addWidget(RdbFaixa, 1, 0);
    lm->addWidget(EdtRedIni, 1, 1);
    lm->addWidget(EdtRedFin, 1, 2);
    lm->addWidget(BtnImprLeituraMem, 2, 0, 1, 3);
    layout->addWidget(memoria);

    auto* verao = new QGroupBox(QStringLiteral("HORÁRIO DE VERÃO"), this);
    auto* lv = new QVBoxLayout(verao);
    RdbEntraVerao = new QRadioButton(QStringLiteral("Entrar no horário de verão (adiantar o relógio do ECF em 1 hora)."), verao);
    RdbEntraVerao->setObjectName(QStringLiteral("RdbEntraVerao"));
    RdbSaiVerao = new QRadioButton(QStringLiteral("Sair do horário de verão (atrasar o relógio do ECF em 1 hora)."), verao);
    RdbSaiVerao->setObjectName(QStringLiteral("RdbSaiVerao"));
    BtnMudaHorVerao = Botao(verao, "BtnMudaHorVerao", QStringLiteral("&MUDAR HORÁRIO"));
    lv->addWidget(RdbEntraVerao);
    lv->addWidget(RdbSaiVerao);
    lv->addWidget(BtnMudaHorVerao);
    layout->addWidget(verao);

    auto* cupom = new QGroupBox(QStringLiteral("CUPOM FISCAL"), this);
    auto* lc = new QGridLayout(cupom);
    EdtMsgRodape = new QLineEdit(cupom);
    EdtMsgRodape->setObjectName(QStringLiteral("EdtMsgRodape"));
    // The same 40 characters that GravaRodape cuts to.
    EdtMsgRodape->setMaxLength(40);
    EdtMsgRodape->setMinimumWidth(EdtMsgRodape->fontMetrics().averageCharWidth() * 44);
    BtnGrvMsg = Botao(cupom, "BtnGrvMsg", QStringLiteral("&GRAVAR RODAPÉ"));
    ChBnomecpf = new QCheckBox(QStringLiteral("Imprimir nome e CPF/CNPJ do destinatário no cupom"), cupom);
    ChBnomecpf->setObjectName(QStringLiteral("ChBnomecpf"));
    BtnImpParam = Botao(cupom, "BtnImpParam", QStringLiteral("IMPRIMIR PARÂMETROS"));
    BitBtn3 = Botao(cupom, "BitBtn3", QStringLiteral("TAXAS DE TRIBUTAÇÃO"));
    lc->addWidget(new QLabel(QStringLiteral("Mensagem de rodapé"), cupom), 0, 0);
    lc->addWidget(EdtMsgRodape, 0, 1, 1, 2);
    lc->addWidget(BtnGrvMsg, 0, 3);
    lc->addWidget(ChBnomecpf, 1, 0, 1, 4);
    lc->addWidget(BtnImpParam, 2, 0);
    lc->addWidget(BitBtn3, 2, 3);
    layout->addWidget(cupom);

    connect(BtnLeituraX, &QPushButton::clicked, this,
            [] { executa([] { ImprimeDizendoOnde([] { LeituraX(0); }); }, QStringLiteral("Não foi possível realizar Leitura X")); });
    // With no failure text, an aborted reduction adds no message of its own.
    connect(BtnReducaoZ, &QPushButton::clicked, this, [] { executa([] { ImprimeDizendoOnde([] { ReducaoZ(0); }); }, {}); });
    // Enables one range and disables the other, so that the user can edit only the range
    // ImprimeLeituraMemoria will read.
    connect(RdbData, &QRadioButton::clicked, this, [this] {
        wwDlcDatIni->setEnabled(true);
        wwDlcDatFin->setEnabled(true);
        EdtRedIni->setEnabled(false);
        EdtRedFin->setEnabled(false);
        wwDlcDatIni->setFocus();
    });
    connect(RdbFaixa, &QRadioButton::clicked, this, [this] {
        EdtRedIni->setEnabled(true);
        EdtRedFin->setEnabled(true);
        wwDlcDatIni->setEnabled(false);
        wwDlcDatFin->setEnabled(false);
        EdtRedIni->setFocus();
    });
    connect(BtnImprLeituraMem, &QPushButton::clicked, this, &TFrmConfigECF::ImprimeLeituraMemoria);
    connect(BtnMudaHorVerao, &QPushButton::clicked, this, &TFrmConfigECF::MudaHorario);
    connect(BtnImpParam, &QPushButton::clicked, this, [] {
        // The question is asked outside executa, so answering no ends quietly and is not reported
        // as a failed print.
        if (ui::Prompts::confirm(QStringLiteral("Confirma impressão dos parametros do ECF? ")))
            executa([] { ImprimeDizendoOnde(ImprimeParametrosECF); }, QStringLiteral("Não foi possível realizar impressão dos parametros do ECF"));
    });
    connect(BtnGrvMsg, &QPushButton::clicked, this, &TFrmConfigECF::GravaRodape);
    connect(ChBnomecpf, &QCheckBox::clicked, this, &TFrmConfigECF::GravaNomeCPF);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmConfigECF::AbreTaxas);
}

// The tax-rate form is also a child of this one and would be deleted by the base class, but only
// after FrmTaxas and the other members are gone. Deleting it here does so while they still exist,
// and takes it off the list of children, so it is not deleted twice. If it has already been
// destroyed, the pointer is null.
TFrmConfigECF::~TFrmConfigECF()
{
    if (FrmTaxas)
        delete FrmTaxas;
}

// Looks for the port first, then connects, then opens the log. An AbortoECF from the last two
// becomes false, and Mostra then discards the form.
bool TFrmConfigECF::Conecta()
{
    ui::WaitCursor espera;
    if (!ProcuraPortaECF())
        return false;
    try {
        ConectaECF();
        CriaLogECF();
    } catch (const AbortoECF&) {
        return false;
    }
    return true;
}

// Asks for confirmation, then requires one of the two ranges to be chosen; leaving at either point
// keeps what was typed.
void TFrmConfigECF::ImprimeLeituraMemoria()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma impressão de leitura da memória fiscal? ")))
        return;
    if (!RdbData->isChecked() && !RdbFaixa->isChecked()) {
        ui::Prompts::error(QStringLiteral("Selecione uma das opções para imprimir leitura."));
        return;
    }
    executa(
        [this] { ImprimeDizendoOnde([this] {
            if (RdbData->isChecked()) {
                const QDate inicial = LeData(wwDlcDatIni->text()), final = LeData(wwDlcDatFin->text());
                // The exception is only a way out to executa: its text is not shown, and the user
                // sees the general failure message.
                if (!inicial.isValid() || !final.isValid())
                    throw std::runtime_error("data");
                LeMemoriaFiscalDatas(final, inicial);
            } else {
                // Reduction numbers are padded with zeros to four digits: "12" becomes "0012" and
                // a blank field "0000". Longer text passes unchanged.
                LeMemoriaFiscalReducoes(EdtRedIni->text().trimmed().rightJustified(4, QLatin1Char('0')),
                                        EdtRedFin->text().trimmed().rightJustified(4, QLatin1Char('0')));
            }
        }); },
        QStringLiteral("Não foi possível realizar impressão da memória fiscal."));
    // Reached after a failed reading too, since executa does not let the exception through. The
    // values have to be typed again for another try.
    for (QLineEdit* e : {static_cast<QLineEdit*>(wwDlcDatIni), static_cast<QLineEdit*>(wwDlcDatFin), EdtRedIni, EdtRedFin})
        e->clear();
}

// The clock change is offered only when the printer reports a reduction as its last command. That
// check runs inside executa, so a printer that does not answer gives the general failure message.
void TFrmConfigECF::MudaHorario()
{
    if (!RdbEntraVerao->isChecked() && !RdbSaiVerao->isChecked()) {
        ui::Prompts::error(QStringLiteral("Selecione uma das opções para mudar horário."));
        return;
    }
    executa(
        [this] {
            // The piece of the reply must read exactly "REDUCAO". The refusal shows its own
            // message and returns normally, so executa adds no second one.
            if (Trecho(EnviaComandoECF(QStringLiteral(".28")), 11, 17) != QLatin1String("REDUCAO")) {
                ui::Prompts::error(QStringLiteral("Último comando não foi uma redução, somente é possível realizar este comando após uma "
                                                  "redução e antes da primeira venda do dia."));
                return;
            }
            // "S" moves the clock into daylight-saving time and "N" out of it. Answering no to
            // either question sends no change.
            if (RdbEntraVerao->isChecked()) {
                if (ui::Prompts::confirm(QStringLiteral("Deseja realmente ADIANTAR em 1 hora o relógio do ECF (Emissor de Cupom Fiscal)? ")))
                    MudaHorarioVerao(QStringLiteral("S"));
            } else if (ui::Prompts::confirm(QStringLiteral("Deseja realmente ATRASAR em 1 hora o relógio do ECF (Emissor de Cupom Fiscal)? "))) {
                MudaHorarioVerao(QStringLiteral("N"));
            }
        },
        QStringLiteral("Não foi possível realizar a programação do horário."));
}

// The session copy changes only after the update has succeeded. On an error the method returns
// first, and Mostra goes on showing the footer that is still stored.
void TFrmConfigECF::GravaRodape()
{
    const QString texto = EdtMsgRodape->text().left(40);
    try {
        // Only the branch's own row is touched; btrim removes any padding around Sgl_Uni before
        // the comparison.
        db::Query q(App::instance().DtbRADEZE(), "UPDATE TbParametros SET Msg_ECF = :pMsg WHERE btrim(Sgl_Uni) = FnFilialPropria()");
        q.bind("pMsg", texto).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    ui::Prompts::information(QStringLiteral("Mensagem de rodapé do cupom fiscal gravada com sucesso."));
    sessao().Msg_ECf = texto;
}

// Saves at once on each click, without a separate button or a success message. If the update fails
// the session keeps the old flag, and the next Mostra sets the box back to it.
void TFrmConfigECF::GravaNomeCPF()
{
    const QString flag = ChBnomecpf->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "UPDATE TbParametros SET Flg_ImpNomECF = :pNomeCPF WHERE btrim(Sgl_Uni) = FnFilialPropria()");
        q.bind("pNomeCPF", flag).exec();
        sessao().Flg_ImpNomECF = flag;
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// At most one tax-rate form is open at a time: while FrmTaxas points to one, it is restored and
// brought to the front.
void TFrmConfigECF::AbreTaxas()
{
    if (FrmTaxas) {
        FrmTaxas->showNormal();
        FrmTaxas->raise();
        return;
    }
    auto* taxas = new TFrmTAXAStRIB(this);
    // A form that reports itself not valid is deleted before being shown, and FrmTaxas stays null,
    // so the next click tries again from the start.
    if (!taxas->Valido()) {
        delete taxas;
        return;
    }
    // The QPointer does not own the form; it becomes null when the form is destroyed, and that
    // allows a new one to be built.
    FrmTaxas = taxas;
    taxas->show();
}
