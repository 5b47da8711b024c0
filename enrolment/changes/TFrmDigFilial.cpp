/*
 * Dialog that transfers an enrolment to another branch or a franchise, or just prints the guide of
 * a transfer already made. Executa loads the lists and runs the dialog, while the widget handlers
 * keep TipoDestino and the OK button in step with the input. Confirma then works in a fixed order:
 * the transfer is committed, the optional file is written from the database, the guide is printed.
 * Dados carries the enrolment and its destination through these steps. Once the commit is done,
 * file and guide errors are reported but undo nothing.
 */
#include "enrolment/changes/TFrmDigFilial.h"

#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo3.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/changes/ArquivoTransferencia.h"
#include "enrolment/changes/GuiaTransferencia.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: Executa and ImprimeGuia find these boxes by it through
// findChild, as no member keeps them.
QCheckBox* opcaoGuia(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

}  // namespace

TFrmDigFilial::TFrmDigFilial(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDigFilial"));
    setWindowTitle(QStringLiteral("SELECIONE A FILIAL/FRANQUIA"));
    montaTela();
}

void TFrmDigFilial::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    GrbDestino = new QGroupBox(QStringLiteral("Destino"), this);
    GrbDestino->setObjectName(QStringLiteral("GrbDestino"));
    auto* destino = new QGridLayout(GrbDestino);
    RbtFilial = new QRadioButton(QStringLiteral("Filial"), GrbDestino);
    RbtFilial->setObjectName(QStringLiteral("RbtFilial"));
    // Set before the toggled handlers are connected below, so this first choice does not run
    // DestinoMudou; the franchise field is therefore disabled by hand.
    RbtFilial->setChecked(true);
    DkcUnidade = new QComboBox(GrbDestino);
    DkcUnidade->setObjectName(QStringLiteral("DkcUnidade"));
    DkcUnidade->setMinimumWidth(90);
    RbtFranquia = new QRadioButton(QStringLiteral("Franquia"), GrbDestino);
    RbtFranquia->setObjectName(QStringLiteral("RbtFranquia"));
    // "FRQ - " and the name must fit the 20 characters the transfer file gives the next unit.
    EdtNomFrq = CampoTexto(GrbDestino, "EdtNomFrq", 14, true);
    EdtNomFrq->setEnabled(false);
    destino->addWidget(RbtFilial, 0, 0);
    destino->addWidget(DkcUnidade, 0, 1);
    destino->addWidget(RbtFranquia, 1, 0);
    destino->addWidget(EdtNomFrq, 1, 1);
    LblPerDst = new QLabel(QStringLiteral("Período destino"), GrbDestino);
    LblPerDst->setObjectName(QStringLiteral("LblPerDst"));
    CbxNumPer = new QComboBox(GrbDestino);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    destino->addWidget(LblPerDst, 2, 0);
    destino->addWidget(CbxNumPer, 2, 1);
    layout->addWidget(GrbDestino);

    ChbMidElet = new QCheckBox(QStringLiteral("Gerar dados em mídia eletrônica"), this);
    ChbMidElet->setObjectName(QStringLiteral("ChbMidElet"));
    layout->addWidget(ChbMidElet);
    GrbMidia = new QGroupBox(QStringLiteral("Mídia eletrônica"), this);
    GrbMidia->setObjectName(QStringLiteral("GrbMidia"));
    GrbMidia->setEnabled(false);
    auto* midia = new QHBoxLayout(GrbMidia);
    midia->addWidget(new QLabel(QStringLiteral("Pasta:"), GrbMidia));
    DilMidia = new QLineEdit(GrbMidia);
    DilMidia->setObjectName(QStringLiteral("DilMidia"));
    // The user cannot type here, so the folder comes from the chooser in EscolhePasta.
    DilMidia->setReadOnly(true);
    BtnProcurar = new QPushButton(QStringLiteral("&Procurar..."), GrbMidia);
    BtnProcurar->setObjectName(QStringLiteral("BtnProcurar"));
    midia->addWidget(DilMidia, 1);
    midia->addWidget(BtnProcurar);
    layout->addWidget(GrbMidia);

    // The transfer guide is not printed yet: its options stay off.
    GrbGuia = new QGroupBox(QStringLiteral("Imprimir guia de transferência com:"), this);
    GrbGuia->setObjectName(QStringLiteral("GrbGuia"));
    auto* guia = new QHBoxLayout(GrbGuia);
    guia->addWidget(opcaoGuia(GrbGuia, "ChbFI", QStringLiteral("FI")));
    guia->addWidget(opcaoGuia(GrbGuia, "ChbHE", QStringLiteral("HE")));
    QCheckBox* ff = opcaoGuia(GrbGuia, "ChbFF", QStringLiteral("FF"));
    ff->setChecked(true);
    guia->addWidget(ff);
    layout->addWidget(GrbGuia);

    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("OK"), BtnOK, BtnCancelar));
    BtnOK->setDefault(true);
    // Stays off until HabilitaOK finds the input complete, or CongelaDestino turns it on for a
    // guide alone.
    BtnOK->setEnabled(false);

    // Switching the choice makes both buttons emit toggled, one off and one on; reacting to the
    // one turned on runs DestinoMudou once per switch.
    for (QRadioButton* r : {RbtFilial, RbtFranquia})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                DestinoMudou();
        });
    connect(DkcUnidade, &QComboBox::currentIndexChanged, this, &TFrmDigFilial::HabilitaOK);
    connect(EdtNomFrq, &QLineEdit::textChanged, this, &TFrmDigFilial::HabilitaOK);
    connect(DilMidia, &QLineEdit::textChanged, this, &TFrmDigFilial::HabilitaOK);
    // Ticking the box makes a folder compulsory and unticking lifts that, so OK has to be judged
    // again at once.
    connect(ChbMidElet, &QCheckBox::toggled, this, [this](bool marcado) {
        GrbMidia->setEnabled(marcado);
        HabilitaOK();
    });
    connect(BtnProcurar, &QPushButton::clicked, this, &TFrmDigFilial::EscolhePasta);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmDigFilial::Confirma);
}

// The period alone tells the course line apart, so Dados must be filled before this is asked.
bool TFrmDigFilial::Lirvane() const { return Dados.NumPer == App::instance().session().sNumPerLV; }

// Fills the dialog and runs it, returning the dialog's result. A failure while loading is shown
// and returned as Rejected without opening the window. Since addItems appends to the list, one
// dialog object serves one run.
int TFrmDigFilial::Executa(const TDadosTROU& dados, const QString& nomeAluno, bool emPacote, bool soGuia)
{
    Dados = dados;
    SoGuia = soGuia;
    nomeAluno_ = nomeAluno;
    emPacote_ = emPacote;
    const SessionState& s = App::instance().session();
    try {
        ui::WaitCursor espera;
        // Adding the first item to an empty combo box selects it and emits a change; blocked, the
        // filling does not run HabilitaOK.
        const QSignalBlocker bloqueio(DkcUnidade);
        DkcUnidade->addItems(TDmOpePeriodo3::QryUnidades(Dados.SglUniOri));
        // No branch is preselected: the user has to pick one, as DestinoEscolhido accepts an index
        // from 0 up.
        DkcUnidade->setCurrentIndex(-1);
        if (Lirvane()) {
            LblPerDst->setText(QStringLiteral("Curso Lirvane"));
            CbxNumPer->hide();
        } else {
            PreenchePeriodos(s.Num_PerAtu, CbxNumPer, 1, 2, 2);
            CbxNumPer->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return QDialog::Rejected;
    }
    // Just the caption changes; the object name stays ChbHE, and the guide picks the performance
    // report from the period.
    if (Lirvane())
        GrbGuia->findChild<QCheckBox*>(QStringLiteral("ChbHE"))->setText(QStringLiteral("CP-LV"));
    // Must come after the branch list is loaded, because the recorded destination is looked up in
    // it.
    if (SoGuia && !CongelaDestino())
        return QDialog::Rejected;
    DkcUnidade->setFocus();
    return ui::runModal(*this);
}

// Brings the form in line with the radio buttons. TipoDestino becomes 0 for a branch or 1 for a
// franchise, and the validation, Confirma and Transfere all read it instead of the buttons.
void TFrmDigFilial::DestinoMudou()
{
    TipoDestino = RbtFranquia->isChecked() ? 1 : 0;
    DkcUnidade->setEnabled(TipoDestino == 0);
    EdtNomFrq->setEnabled(TipoDestino == 1);
    (TipoDestino == 0 ? static_cast<QWidget*>(DkcUnidade) : EdtNomFrq)->setFocus();
    HabilitaOK();
}

// A franchise name made of blanks counts as not given. An unexpected TipoDestino counts as no
// choice, which keeps OK off.
bool TFrmDigFilial::DestinoEscolhido() const
{
    switch (TipoDestino) {
    case 0: return DkcUnidade->currentIndex() >= 0;
    case 1: return !EdtNomFrq->text().trimmed().isEmpty();
    default: return false;
    }
}

void TFrmDigFilial::HabilitaOK()
{
    // The folder matters when the file is asked for. The destination period is not tested here but
    // in Confirma, which tells the user what is missing.
    BtnOK->setEnabled(DestinoEscolhido() && (!ChbMidElet->isChecked() || !DilMidia->text().isEmpty()));
}

void TFrmDigFilial::EscolhePasta()
{
    QFileDialog dialogo(this, QStringLiteral("Pasta do arquivo de transferência"));
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    // Cancelling keeps the folder chosen before. Setting the text emits textChanged, which brings
    // OK up to date.
    if (ui::runModal(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        DilMidia->setText(dialogo.selectedFiles().constFirst());
}

// The guide of a transferred enrolment: the destination as recorded ("FRQ - " and a franchise's name, or a
// branch code) and the period it went to, shown and frozen.
bool TFrmDigFilial::CongelaDestino()
{
    const QString destino = Dados.Destino.trimmed();
    // Length tells the two forms apart: up to three characters is a branch code, while a franchise
    // already spends six on its prefix. "FRQ - CENTRO" has 12 characters, and mid(6) leaves
    // "CENTRO".
    const bool filial = destino.size() <= 3;
    (filial ? RbtFilial : RbtFranquia)->setChecked(true);
    if (filial)
        DkcUnidade->setCurrentIndex(DkcUnidade->findText(destino));
    else
        EdtNomFrq->setText(destino.mid(6));
    // Kept without the prefix, the same form Confirma stores for a new transfer, so the guide
    // prints both alike.
    Dados.Destino = filial ? destino : destino.mid(6);
    // Disabling the group also disables the widgets inside it, whatever DestinoMudou enabled a
    // moment ago.
    for (QWidget* w : std::initializer_list<QWidget*>{GrbDestino, ChbMidElet, GrbMidia})
        w->setEnabled(false);
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT Num_PerDst FROM TbTROU WHERE Num_Per = :p AND Cod_Cur = :c "
                                                                "AND Num_Niv = :n AND Num_Tur = :t AND Cod_Alu = :a"));
        q.bind("p", Dados.NumPer).bind("c", Dados.CodCur).bind("n", Dados.NumNiv).bind("t", Dados.NumTur).bind("a", Dados.CodAlu).exec();
        // With no row the period stays empty, and the label below then shows the course line
        // instead of converting an empty text.
        const QString destinoPeriodo = q.first() ? q.value(0).asString().trimmed() : QString();
        CbxNumPer->hide();
        LblPerDst->setText(destinoPeriodo.isEmpty() || destinoPeriodo == App::instance().session().sNumPerLV
                               ? QStringLiteral("Curso Lirvane")
                               : QStringLiteral("Período : ") + ConvertePeriodo(destinoPeriodo, 1));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // Done last, since the handlers fired above run HabilitaOK, which leaves OK off when the
    // recorded branch is not in the list.
    BtnOK->setEnabled(true);
    return true;
}

// Runs on OK. For a guide alone it prints and closes without touching the enrolment. Otherwise a
// missing period or a refused confirmation leaves the dialog open, with nothing changed.
void TFrmDigFilial::Confirma()
{
    if (SoGuia) {
        ImprimeGuia();
        accept();
        return;
    }
    if (!Lirvane() && CbxNumPer->currentIndex() < 0) {
        ui::Prompts::message(QStringLiteral("É necessário informar o período destino."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a transferência do aluno?")))
        return;
    // Has to be set before Transfere, which reads the destination from Dados, as the file and the
    // guide do later.
    Dados.Destino = (TipoDestino == 0 ? DkcUnidade->currentText() : EdtNomFrq->text()).left(20);
    // Transfere has already shown the error, so the dialog just closes as rejected, with neither
    // file nor guide.
    if (!Transfere()) {
        reject();
        return;
    }
    if (ChbMidElet->isChecked())
        GravaArquivoTROU();
    ImprimeGuia();
    if (emPacote_)
        ui::Prompts::information(QStringLiteral("Transferência de matrícula finalizada. Verifique se é necessário cancelar as "
                                                "demais matrículas do pacote."));
    accept();
}

// Calls the database function that performs the transfer, inside one transaction. True means
// committed; an exception is shown here and becomes false.
bool TFrmDigFilial::Transfere()
{
    const SessionState& s = App::instance().session();
    // The database receives the franchise with its prefix, while Dados.Destino keeps the bare
    // name: "CENTRO" goes out as "FRQ - CENTRO".
    const QString sglUniPro = TipoDestino == 0 ? Dados.Destino.trimmed()
                                               : QStringLiteral("FRQ - ") + Dados.Destino.trimmed();
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        ui::WaitCursor espera;
        db::Transaction t(c);
        db::Query q(c, QStringLiteral("SELECT SpTransfOutraUnidade(:p, :c, :n, :t, :a, :destino, :perDst)"));
        q.bind("p", Dados.NumPer).bind("c", Dados.CodCur).bind("n", Dados.NumNiv).bind("t", Dados.NumTur);
        q.bind("a", Dados.CodAlu).bind("destino", sglUniPro);
        // The combo box shows the period in display form, so it is converted back to the stored
        // form; the course line has no choice and passes its own period.
        q.bind("perDst", Lirvane() ? s.sNumPerLV : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0)).exec();
        q.first();
        // The function returns the date of the transfer; it is kept for the header of the file, so
        // that does not depend on this machine's clock.
        dataTransferencia_ = q.value(0).asDateTime().date();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // Reached after the commit alone, so a failed attempt does not set it.
    Transferida = true;
    return true;
}

// The file is read back from the committed transfer; the transfer stays whatever happens to the file, and the
// user is told where the file went or why it did not.
void TFrmDigFilial::GravaArquivoTROU()
{
    QString arquivo;
    try {
        ui::WaitCursor espera;
        // The values follow the order in which DadosTransferencia declares its fields. The last
        // four are all integers, so swapping two would still compile and select another enrolment.
        const transferencia::DadosTransferencia d{Dados.SglUniOri, Dados.Destino, dataTransferencia_, Dados.NumPer,
                                                  Dados.CodCur, Dados.NumNiv, Dados.NumTur, Dados.CodAlu};
        // The content is generated before the file is written, so an error while reading the
        // database leaves no file behind. The student's name serves for the file name.
        arquivo = transferencia::EscritorTransferencia::grava(
            DilMidia->text(), nomeAluno_, transferencia::EscritorTransferencia::geraDoBanco(App::instance().DtbRADEZE(), d));
    } catch (const std::exception& e) {
        ui::Prompts::error(QStringLiteral("A transferência foi gravada, mas o arquivo de transferência não foi gerado:\r\n")
                           + erros::Mensagem(e));
        return;
    }
    ui::Prompts::information(QStringLiteral("Arquivo de transferência gravado em %1.").arg(QDir::toNativeSeparators(arquivo)));
}

// After the commit and the file: the guide with the records ticked; the transfer stays whatever happens here.
void TFrmDigFilial::ImprimeGuia()
{
    // The names must match those given in montaTela, since the box found is used directly.
    const auto marcada = [this](const char* nome) { return GrbGuia->findChild<QCheckBox*>(QString::fromLatin1(nome))->isChecked(); };
    try {
        // Reads Dados.Destino without its prefix, as left by Confirma or CongelaDestino.
        guia::Imprime(Dados, marcada("ChbFI"), marcada("ChbHE"), this);
    } catch (const std::exception& e) {
        ui::Prompts::error(QStringLiteral("A transferência foi gravada, mas a guia de transferência não foi impressa:\r\n")
                           + erros::Mensagem(e));
    }
}
