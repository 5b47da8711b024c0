/*
 * Collects what is needed to receive a student from another branch or franchise, either typed in
 * by hand or read from a transfer file. Changes to the radio buttons and fields keep
 * UnidadeRecebida and the OK button up to date. Confirma then validates the amount and either
 * publishes the typed data or has LeArquivoTROU read the file and store it in the database.
 * Results leave the dialog as dynamic properties, which Publica must set before accept. A
 * cancelled or failed attempt publishes nothing.
 */
#include "enrolment/changes/TFrmRecTROU.h"

#include "core/data/TDmOpePeriodo3.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/changes/ArquivoTransferencia.h"
#include "core/session/TelasRegistradas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets a franchise name apart from a branch code, since UnidadeRecebida carries either of them.
const QString kPrefixoFranquia = QStringLiteral("FRQ - ");

QFrame* separador(QWidget* pai)
{
    auto* f = new QFrame(pai);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

}  // namespace

TFrmRecTROU::TFrmRecTROU(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRecTROU"));
    setWindowTitle(QStringLiteral("RECEBER ALUNO DE OUTRA FILIAL/FRANQUIA"));
    montaTela();
    RbtFilial->setChecked(true);
    OrigemMudou();
}

void TFrmRecTROU::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nome do Aluno"), this));
    EdtNomAlu = CampoTexto(this, "EdtNomAlu", 50, true);
    layout->addWidget(EdtNomAlu);

    auto* valor = new QHBoxLayout;
    valor->addWidget(new QLabel(QStringLiteral("Valor total de mensalidades pagas:"), this));
    EdtValMenPgt = new QLineEdit(this);
    EdtValMenPgt->setObjectName(QStringLiteral("EdtValMenPgt"));
    EdtValMenPgt->setAlignment(Qt::AlignRight);
    EdtValMenPgt->setMaximumWidth(120);
    valor->addWidget(EdtValMenPgt);
    valor->addStretch();
    layout->addLayout(valor);
    auto* dica = new QLabel(QStringLiteral("Proceda normalmente com a matrícula do aluno, isentando as eventuais parcelas pagas"), this);
    dica->setWordWrap(true);
    layout->addWidget(dica);

    GrbOrigem = new QGroupBox(QStringLiteral("Origem"), this);
    GrbOrigem->setObjectName(QStringLiteral("GrbOrigem"));
    auto* origem = new QVBoxLayout(GrbOrigem);
    auto* linhaFilial = new QHBoxLayout;
    RbtFilial = new QRadioButton(QStringLiteral("Filial"), GrbOrigem);
    RbtFilial->setObjectName(QStringLiteral("RbtFilial"));
    PanUniAnt = new QWidget(GrbOrigem);
    PanUniAnt->setObjectName(QStringLiteral("PanUniAnt"));
    auto* uni = new QHBoxLayout(PanUniAnt);
    uni->setContentsMargins(0, 0, 0, 0);
    DkcUnidade = new QComboBox(PanUniAnt);
    DkcUnidade->setObjectName(QStringLiteral("DkcUnidade"));
    DkcUnidade->setMinimumWidth(90);
    uni->addWidget(DkcUnidade);
    uni->addStretch();
    linhaFilial->addWidget(RbtFilial);
    linhaFilial->addWidget(PanUniAnt, 1);
    origem->addLayout(linhaFilial);
    auto* linhaFranquia = new QHBoxLayout;
    RbtFranquia = new QRadioButton(QStringLiteral("Franquia"), GrbOrigem);
    RbtFranquia->setObjectName(QStringLiteral("RbtFranquia"));
    PanProxFrq = new QWidget(GrbOrigem);
    PanProxFrq->setObjectName(QStringLiteral("PanProxFrq"));
    auto* frq = new QHBoxLayout(PanProxFrq);
    frq->setContentsMargins(0, 0, 0, 0);
    EdtNomFrq = CampoTexto(PanProxFrq, "EdtNomFrq", 20, true);
    frq->addWidget(EdtNomFrq);
    linhaFranquia->addWidget(RbtFranquia);
    linhaFranquia->addWidget(PanProxFrq, 1);
    origem->addLayout(linhaFranquia);
    RbtInfMid = new QRadioButton(QStringLiteral("Informado via mídia eletrônica"), GrbOrigem);
    RbtInfMid->setObjectName(QStringLiteral("RbtInfMid"));
    origem->addWidget(RbtInfMid);
    LblAviso = new QLabel(QStringLiteral("Esta opção sempre cria um código novo para o aluno, portanto, não utilize-a caso o "
                                            "aluno já possua uma FI nesta unidade."),
                             GrbOrigem);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setWordWrap(true);
    origem->addWidget(LblAviso);
    layout->addWidget(GrbOrigem);

    separadores_[0] = separador(this);
    layout->addWidget(separadores_[0]);
    GrbMidia = new QGroupBox(QStringLiteral("Mídia eletrônica"), this);
    GrbMidia->setObjectName(QStringLiteral("GrbMidia"));
    auto* midia = new QVBoxLayout(GrbMidia);
    midia->addWidget(new QLabel(QStringLiteral("Selecione o aqruivo de transferência."), GrbMidia));
    midia->addWidget(new QLabel(QStringLiteral("Formato do nome do aquivo de transferência: TROU-<Nome do aluno>.TXT"), GrbMidia));
    auto* arquivo = new QHBoxLayout;
    FlbTROU = new QLineEdit(GrbMidia);
    FlbTROU->setObjectName(QStringLiteral("FlbTROU"));
    FlbTROU->setReadOnly(true);
    BtnProcurar = new QPushButton(QStringLiteral("&Procurar..."), GrbMidia);
    BtnProcurar->setObjectName(QStringLiteral("BtnProcurar"));
    arquivo->addWidget(FlbTROU, 1);
    arquivo->addWidget(BtnProcurar);
    midia->addLayout(arquivo);
    layout->addWidget(GrbMidia);
    separadores_[1] = separador(this);
    layout->addWidget(separadores_[1]);

    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("OK"), BtnOK, BtnCancel));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnOK->setDefault(true);
    BtnOK->setEnabled(false);

    for (QLineEdit* e : {EdtNomAlu, EdtValMenPgt, FlbTROU})
        connect(e, &QLineEdit::textChanged, this, &TFrmRecTROU::HabilitaOK);
    // The origin is rebuilt before the button is reconsidered. AtualizaFranquia ignores the change
    // unless the franchise option is selected, so clearing this field from another option does no
    // harm.
    connect(EdtNomFrq, &QLineEdit::textChanged, this, [this] {
        AtualizaFranquia();
        HabilitaOK();
    });
    // The signal comes when the user presses Enter or leaves the field, so the search for
    // namesakes runs on a complete name and not at each keystroke.
    connect(EdtNomAlu, &QLineEdit::editingFinished, this, &TFrmRecTROU::VerificaHomonimos);
    connect(DkcUnidade, &QComboBox::currentIndexChanged, this, [this] {
        // The list is also reset when the file option is chosen. The test keeps such a change from
        // writing to UnidadeRecebida while another origin is in force.
        if (RbtFilial->isChecked())
            UnidadeRecebida = DkcUnidade->currentText().trimmed();
        HabilitaOK();
    });
    for (QRadioButton* r : {RbtFilial, RbtFranquia, RbtInfMid})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            // Switching options makes two buttons emit toggled, the one released and the one
            // selected. Reacting only to the latter runs OrigemMudou once per change.
            if (marcado)
                OrigemMudou();
        });
    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmRecTROU::EscolheArquivo);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmRecTROU::Confirma);
}

// Loads the branch list at the first showing only; a repeated load would append the same branches
// again and drop the user's selection.
void TFrmRecTROU::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (preparado_)
        return;
    preparado_ = true;
    try {
        // Adding items to an empty combo box selects the first one. Signals are blocked so that
        // this passing selection does not become the received unit, and the index then returns to
        // -1 so that the user has to choose a branch.
        const QSignalBlocker bloqueio(DkcUnidade);
        DkcUnidade->addItems(TDmOpePeriodo3::QryUnidades(App::instance().session().Sgl_Uni));
        DkcUnidade->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    EdtNomAlu->setFocus();
}

// Brings the dialog into line with the selected origin. UnidadeRecebida is recomputed from what
// the branch list or the name field already holds, because returning to an option does not make
// its field emit a change signal.
void TFrmRecTROU::OrigemMudou()
{
    const bool filial = RbtFilial->isChecked();
    const bool franquia = RbtFranquia->isChecked();
    const bool midia = RbtInfMid->isChecked();
    PanUniAnt->setEnabled(filial);
    PanProxFrq->setEnabled(franquia);
    GrbMidia->setVisible(midia);
    for (QWidget* s : separadores_)
        s->setVisible(midia);
    AbreEspaco();
    if (filial) {
        UnidadeRecebida = DkcUnidade->currentText().trimmed();
    } else if (franquia) {
        AtualizaFranquia();
        EdtNomFrq->setFocus();
    } else {
        // With a file, the origin is known only after reading it, so the typed origins are emptied
        // and LeArquivoTROU fills in the unit.
        UnidadeRecebida.clear();
        DkcUnidade->setCurrentIndex(-1);
        EdtNomFrq->clear();
        BtnProcurar->setFocus();
    }
    HabilitaOK();
}

// The file group shown takes room below the rest: the dialog grows so that the wrapped warning keeps its lines.
void TFrmRecTROU::AbreEspaco()
{
    // Before the first showing there is no final width to measure against, so the height is left
    // to the normal layout.
    if (!isVisible())
        return;
    layout()->activate();
    // Asks for the height at the current width because wrapped labels need more lines in a
    // narrower window. The dialog only grows; hiding the file group again does not shrink it.
    const int necessaria = layout()->totalHeightForWidth(width());
    if (necessaria > height())
        resize(width(), necessaria);
}

void TFrmRecTROU::AtualizaFranquia()
{
    if (RbtFranquia->isChecked())
        UnidadeRecebida = (kPrefixoFranquia + EdtNomFrq->text().trimmed()).left(20);
}

// Enables OK once there is an origin, a student name, an amount and, for the file option, a chosen
// file. It checks only that the fields are filled: an unreadable amount or an empty franchise name
// still gets through and is refused in Confirma.
void TFrmRecTROU::HabilitaOK()
{
    const bool origem = DkcUnidade->currentIndex() >= 0 || RbtFranquia->isChecked() || RbtInfMid->isChecked();
    const bool arquivo = !RbtInfMid->isChecked() || !FlbTROU->text().isEmpty();
    BtnOK->setEnabled(origem && arquivo && !EdtNomAlu->text().trimmed().isEmpty()
                      && !EdtValMenPgt->text().trimmed().isEmpty());
}

void TFrmRecTROU::EscolheArquivo()
{
    QFileDialog dialogo(this, QStringLiteral("Selecione o arquivo de transferência"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // The pattern is listed in several letter cases so that files are also found where name
    // matching is case-sensitive.
    dialogo.setNameFilter(QStringLiteral("Arquivos de transferência (TROU*.TXT TROU*.txt trou*.txt)"));
    if (ui::runModal(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        FlbTROU->setText(dialogo.selectedFiles().constFirst());
}

// Looks for an existing record of the same person once a name has been entered. If the user picks
// one in the TFrmHomFI screen, the dialog closes as rejected, because that student should be
// renewed under the existing code and not received as new.
void TFrmRecTROU::VerificaHomonimos()
{
    const QString nome = EdtNomAlu->text().trimmed();
    if (nome.isEmpty() || nome == nomeVerificado_ || !isVisible())
        return;
    // Remembered before the search screen opens, since that screen takes the focus and may end the
    // editing again. The same name is therefore not searched twice in a row.
    nomeVerificado_ = nome;
    const QVariantMap r = AbreTelaRegistrada(QStringLiteral("TFrmHomFI"), this, {{QStringLiteral("NomAlu"), nome}});
    const int existente = r.value(QStringLiteral("CodAluEscolhido")).toInt();
    // Without both an accepted result and a positive code the user has chosen nobody, and data
    // entry goes on.
    if (r.value(QStringLiteral("Resultado")).toInt() != QDialog::Accepted || existente <= 0)
        return;
    ui::Prompts::information(QStringLiteral("O aluno indicado já possui um código nesta unidade (%1). NÃO utilize a opção "
                                            "RECEBER TRANSF. DE OUTRA UNIDADE. Pesquise o código já existente deste aluno, "
                                            "renove sua matrícula e cadastre os HE inexistentes.")
                                 .arg(existente));
    reject();
}

void TFrmRecTROU::Confirma()
{
    // Text that cannot be read as an amount becomes -1 cent, so one test rejects both unreadable
    // and negative input. Zero is accepted, for a student who has paid nothing yet.
    ValorPago = LeValor(EdtValMenPgt->text()).value_or(db::Money::fromCents(-1));
    if (ValorPago < db::Money()) {
        ValorPago = db::Money();
        ui::Prompts::error(QStringLiteral("Valor total de mensalidades pagas inválido."));
        EdtValMenPgt->setFocus();
        return;
    }
    if (RbtInfMid->isChecked()) {
        // If reading or storing the file fails, the error has already been shown. The dialog stays
        // open so that the user can choose another file or origin.
        if (LeArquivoTROU()) {
            Publica();
            accept();
        }
        return;
    }
    // Marks data typed by hand, for which no student is stored here. The file route puts the
    // student code returned by grava in the same field.
    AlunoRecebido = -1;
    NomeRecebido = EdtNomAlu->text().trimmed();
    if (RbtFilial->isChecked() && DkcUnidade->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Selecione a filial de origem."));
        return;
    }
    if (RbtFranquia->isChecked() && EdtNomFrq->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Digite o nome da franquia de origem."));
        return;
    }
    // Only a transfer file supplies this line, so the manual route publishes it empty.
    LinhaHERecebida.clear();
    Publica();
    accept();
}

// Reads the chosen file and stores its contents through grava, then copies the result into the
// fields that Publica exports. It returns false after showing the error, and in that case
// AlunoRecebido is 0.
bool TFrmRecTROU::LeArquivoTROU()
{
    AlunoRecebido = 0;
    const SessionState& s = App::instance().session();
    QString periodoBarra = property("PeriodoBarra").toString().trimmed();
    // The opener may name the period to use; when it gives none, the session's Num_PerAtu is
    // taken.
    if (periodoBarra.isEmpty())
        periodoBarra = s.Num_PerAtu;
    try {
        ui::WaitCursor espera;
        // The file is read in full before grava is called, so an exception during reading means
        // that nothing is sent to the database.
        const transferencia::ArquivoLido arquivo = transferencia::LeitorTransferencia::leArquivo(FlbTROU->text());
        const transferencia::Recebimento r = transferencia::grava(
            App::instance().DtbRADEZE(), arquivo, {EdtNomAlu->text().trimmed(), periodoBarra, s.sNumPerLV, s.Sgl_Uni.trimmed()});
        UnidadeRecebida = r.origem;
        AlunoRecebido = r.codAlu;
        NomeRecebido = r.nomeRecebido.trimmed();
        LinhaHERecebida = r.linhaHE;
    } catch (const std::exception& e) {
        AlunoRecebido = 0;
        erros::Mostra(e);
        return false;
    }
    return true;
}

// Copies the results to dynamic properties, where the opener can read them after the dialog closes
// without knowing this class. The amount is passed on as text.
void TFrmRecTROU::Publica()
{
    setProperty("UnidadeRecebida", UnidadeRecebida);
    setProperty("LinhaHERecebida", LinhaHERecebida);
    setProperty("ValorPago", ValorPago.toString());
    setProperty("AlunoRecebido", AlunoRecebido);
    setProperty("NomeRecebido", NomeRecebido);
}

REGISTER_SCREEN("TFrmRecTROU", OpenMode::Modal, TFrmRecTROU)
