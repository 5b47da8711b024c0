/*
 * Shows one enrolment at a time from a query kept open in qry_, whose cursor is the state behind
 * the fields and getters. CarregaLista opens the query and places the cursor, ExibeMatricula
 * copies the current row to the screen, and the arrows move the cursor and show the row again.
 * When the caller is the enrolment bar, the same pass also sets the bar's buttons, course type and
 * plan texts. AlunoFM1, PeriodoFM1 and Chamador have to be set before CarregaLista. Closing drops
 * the query and, unless the caller asked for a silent close, clears the bar or emits Fechada.
 */
#include "enrolment/enrolbar/TFrmFM1.h"

#include "core/data/Periodos.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/EstadosFM.h"
#include "enrolment/enrolbar/TFrmFM.h"
#include "platform/db/DataSet.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both captions serve the one radio RbtMatPle; ExibeMatricula swaps them by status.
const QString kMP = QStringLiteral("MP - MATRICULADO PLENO");
const QString kMD = QStringLiteral("MD - MATRICULADO DEPENDENTE");

}  // namespace

// A window of its caller's: above the caller's window, like the dialogs the caller opens over it later, which it
// therefore never hides (a window kept on top of every other would).
TFrmFM1::TFrmFM1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmFM1"));
    setWindowTitle(QStringLiteral("FM - FICHA DE MATRÍCULA"));
    auto* layout = new QVBoxLayout(this);
    auto* g1 = new QGroupBox(this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto* topo = new QGridLayout(g1);
    EdtIdioma = CampoLeitura(g1, "EdtIdioma");
    EdtTurma = CampoLeitura(g1, "EdtTurma");
    LblTurNiv = new QLabel(QStringLiteral("TURMA"), g1);
    LblTurNiv->setObjectName(QStringLiteral("LblTurNiv"));
    LblPacote = new QLabel(QStringLiteral("Matrícula não faz parte de um pacote."), g1);
    LblPacote->setObjectName(QStringLiteral("LblPacote"));
    auto* PanBtnNavegar = new QFrame(g1);
    PanBtnNavegar->setObjectName(QStringLiteral("PanBtnNavegar"));
    auto* nav = new QHBoxLayout(PanBtnNavegar);
    BtnAnterior = new QPushButton(QStringLiteral("<"), PanBtnNavegar);
    BtnAnterior->setObjectName(QStringLiteral("BtnAnterior"));
    BtnAnterior->setToolTip(QStringLiteral("Matrícula anterior"));
    BtnProximo = new QPushButton(QStringLiteral(">"), PanBtnNavegar);
    BtnProximo->setObjectName(QStringLiteral("BtnProximo"));
    BtnProximo->setToolTip(QStringLiteral("Próxima matrícula"));
    nav->addWidget(BtnAnterior);
    nav->addWidget(BtnProximo);
    topo->addWidget(new QLabel(QStringLiteral("IDIOMA"), g1), 0, 0);
    topo->addWidget(EdtIdioma, 0, 1);
    topo->addWidget(LblTurNiv, 1, 0);
    topo->addWidget(EdtTurma, 1, 1);
    topo->addWidget(PanBtnNavegar, 0, 2, 2, 1);
    topo->addWidget(LblPacote, 2, 0, 1, 3);
    layout->addWidget(g1);

    auto* g4 = new QGroupBox(QStringLiteral("Status"), this);
    g4->setObjectName(QStringLiteral("GroupBox4"));
    auto* status = new QGridLayout(g4);
    const auto radio = [g4](const char* nome, const QString& texto) {
        auto* r = new QRadioButton(texto, g4);
        r->setObjectName(QString::fromLatin1(nome));
        // A checked button of an auto-exclusive group ignores setChecked(false), so
        // MarcaStatus(nullptr) could not blank all four. MarcaStatus keeps them exclusive instead.
        r->setAutoExclusive(false);
        // The radios are indicators: without mouse and focus the user cannot change the status
        // shown, yet they don't look disabled.
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->setFocusPolicy(Qt::NoFocus);
        return r;
    };
    RbtPreMat = radio("RbtPreMat", QStringLiteral("PM - PRÉ-MATRICULADO"));
    RbtMatPle = radio("RbtMatPle", kMP);
    RbtMT = radio("RbtMT", QStringLiteral("MT - MATRÍCULA TRANCADA"));
    RbtTROU = radio("RbtTROU", QStringLiteral("TROU - TRANSFERIDO PARA OUTRA UNIDADE"));
    EdtDatValPreMat = CampoLeitura(g4, "EdtDatValPreMat");
    EdtDatMat = CampoLeitura(g4, "EdtDatMat");
    EdtSglAnt = CampoLeitura(g4, "EdtSglAnt");
    EdtSglProx = CampoLeitura(g4, "EdtSglProx");
    status->addWidget(RbtPreMat, 0, 0);
    status->addWidget(new QLabel(QStringLiteral("(Não pagou 1ª parcela)"), g4), 1, 0);
    status->addWidget(new QLabel(QStringLiteral("DATA DE VALIDADE"), g4), 0, 1);
    status->addWidget(EdtDatValPreMat, 1, 1);
    status->addWidget(RbtMatPle, 2, 0);
    status->addWidget(new QLabel(QStringLiteral("(Já pagou 1ª parcela)"), g4), 3, 0);
    status->addWidget(new QLabel(QStringLiteral("DATA DA MATRÍCULA"), g4), 2, 1);
    status->addWidget(EdtDatMat, 3, 1);
    status->addWidget(RbtMT, 4, 0, 1, 2);
    status->addWidget(RbtTROU, 5, 0, 1, 2);
    status->addWidget(new QLabel(QStringLiteral("UNIDADE ANTERIOR"), g4), 6, 0);
    status->addWidget(EdtSglAnt, 6, 1);
    status->addWidget(new QLabel(QStringLiteral("PRÓXIMA UNIDADE"), g4), 7, 0);
    status->addWidget(EdtSglProx, 7, 1);
    layout->addWidget(g4);

    connect(BtnProximo, &QPushButton::clicked, this, [this] { Navega(true); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { Navega(false); });
}

TFrmFM1::~TFrmFM1() = default;

// The name is compared without regard to case. It says nothing about the parent widget, so the
// methods that use the bar also cast parentWidget() and test the result.
bool TFrmFM1::chamadoPelaBarra() const { return Chamador.toUpper() == QLatin1String("FRMFM"); }

QString TFrmFM1::StatusAtual() const
{
    // A missing, closed or empty query gives an empty string, which the two getters below take as
    // "no row shown".
    return qry_ && qry_->isOpen() && !qry_->isEmpty() ? qry_->text(QStringLiteral("FLG_MAT")).trimmed() : QString();
}

QString TFrmFM1::PeriodoAtual() const
{
    // A non-empty status proves that qry_ is set, open and has rows, so it can be read without
    // further tests.
    return StatusAtual().isEmpty() ? QString() : qry_->text(QStringLiteral("NUM_PER")).trimmed();
}

QString TFrmFM1::UnidadeProximaAtual() const
{
    return StatusAtual().isEmpty() ? QString() : qry_->text(QStringLiteral("SGL_UNIPRO")).trimmed();
}

void TFrmFM1::CarregaLista(int codCur, int numNiv)
{
    try {
        // One result holds the rows of the period and of the Lirvane line, so the arrows pass from
        // one to the other.
        qry_.reset(TDmOpePeriodo::QryBuscaMatric(nullptr));
        qry_->bind(QStringLiteral("NUM_PER"), ConvertePeriodo(PeriodoFM1.trimmed(), 0));
        qry_->bind(QStringLiteral("NUM_PERLV"), App::instance().session().sNumPerLV);
        qry_->bind(QStringLiteral("COD_ALU"), AlunoFM1);
        qry_->open();
        if (qry_->isEmpty()) {
            // Once closed, an empty result counts as none: StatusAtual is empty, Navega does
            // nothing and closeEvent tells nobody.
            qry_->close();
            return;
        }
        if (codCur > 0) {
            // The break leaves the cursor on the match. Reaching eof means no row has this course
            // and level, and the first row is shown instead; the class is not compared.
            for (qry_->first(); !qry_->eof(); qry_->next())
                if (qry_->value(QStringLiteral("COD_CUR")).toInt() == codCur &&
                    qry_->value(QStringLiteral("NUM_NIV")).toInt() == numNiv)
                    break;
            if (qry_->eof())
                qry_->first();
        }
        ExibeMatricula();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmFM1::ExibeMatricula()
{
    if (!qry_ || !qry_->isOpen() || qry_->isEmpty())
        return;
    const SessionState& s = App::instance().session();
    auto* barra = chamadoPelaBarra() ? qobject_cast<TFrmFM*>(parentWidget()) : nullptr;
    const QString status = qry_->text(QStringLiteral("FLG_MAT")).trimmed();
    const bool pm = status == QLatin1String("PM");
    if (barra) {
        // Positions follow HabilitaBotoes. 6 is PRÉ-MATRICULAR, off because the row is already
        // written; 8, 11 and 12 are MATRICULAR, ALTERAR VALIDADE and CANCELAR PRÉ MATRÍCULA, which
        // apply to a PM row alone. The others keep their S10 value.
        std::array<int, 15> e = EstadosFM::Estado(EstadosFM::S10);
        e[6] = 0;
        e[8] = e[11] = e[12] = pm ? 1 : 0;
        barra->HabilitaBotoes(e);
    }
    const QString numPer = qry_->text(QStringLiteral("NUM_PER")).trimmed();
    const bool lirvane = numPer == s.sNumPerLV;
    const QString sigla = qry_->text(QStringLiteral("SGL_NIV")).trimmed();
    const int numTur = qry_->value(QStringLiteral("NUM_TUR")).toInt();
    EdtIdioma->setText(QStringLiteral("  ") + qry_->text(QStringLiteral("DSC_IDI")).trimmed());
    // With SGL_NIV "B2" and NUM_TUR 3 a regular row shows " B2.3" and a Lirvane row " B2", since
    // that line is presented by level.
    EdtTurma->setText(' ' + (lirvane ? sigla : sigla + '.' + QString::number(numTur)));
    // Set before the date lookup below, which takes the course and level as part of its key.
    CursoFM1 = qry_->value(QStringLiteral("COD_CUR")).toInt();
    NivelFM1 = qry_->value(QStringLiteral("NUM_NIV")).toInt();
    TurmaFM1 = numTur;
    EdtDatMat->clear();
    if (!pm) {
        const QDateTime data = ObtemDataMatricula(numPer, AlunoFM1, CursoFM1, NivelFM1, numTur);
        // 1 January 1900 counts as "no date", so the field stays blank for it.
        if (data.isValid() && data.date() != QDate(1900, 1, 1))
            EdtDatMat->setText(data.date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    LblTurNiv->setText(lirvane ? QStringLiteral("NÍVEL") : QStringLiteral("TURMA"));
    if (barra)
        barra->MarcaTipoCurso(lirvane);
    EdtSglAnt->setText(qry_->text(QStringLiteral("SGL_UNIANT")).trimmed());
    EdtSglProx->setText(qry_->text(QStringLiteral("SGL_UNIPRO")).trimmed());
    EdtDatValPreMat->clear();
    RbtMatPle->setText(status == QLatin1String("MD") ? kMD : kMP);
    if (pm) {
        const QVariant validade = qry_->value(QStringLiteral("DAT_VALPREMAT"));
        EdtDatValPreMat->setText(' ' + validade.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        MarcaStatus(RbtPreMat);
    } else if (status == QLatin1String("MP") || status == QLatin1String("MD")) {
        MarcaStatus(RbtMatPle);
    } else if (status == QLatin1String("MT")) {
        MarcaStatus(RbtMT);
    } else {
        // Any status other than PM, MP, MD and MT ends here.
        MarcaStatus(RbtTROU);
    }
    // Must come after HabilitaBotoes, which could otherwise turn the button on again. BtnTurma is
    // private to the bar, hence the search by object name: renaming the object there breaks this
    // line.
    if (barra && (RbtMT->isChecked() || RbtTROU->isChecked()))
        barra->findChild<QPushButton*>(QStringLiteral("BtnTurma"))->setEnabled(false);
    AjustaNavegacao();
    if (barra) {
        barra->EdtTPM->setText(qry_->text(QStringLiteral("DSC_TPM")).trimmed());
        const QString esquema = qry_->text(QStringLiteral("FLG_DATVEN")).trimmed();
        if (!esquema.isEmpty())
            barra->EdtFlgDatVen->setText(QStringLiteral("Vencimento: ") + esquema);
    }
    const QString pacote = qry_->text(QStringLiteral("PACOTE")).trimmed();
    LblPacote->setText(pacote.isEmpty() ? QStringLiteral("Matrícula não faz parte de um pacote.")
                                        : QStringLiteral("Matrícula contida no pacote ") + pacote + '.');
    // Emitted last, so that a slot already finds the fields and getters on the new row.
    emit MatriculaExibida(status);
}

// Checks the given radio and unchecks the other three; null unchecks all four.
void TFrmFM1::MarcaStatus(QRadioButton* radio)
{
    for (QRadioButton* r : {RbtPreMat, RbtMatPle, RbtMT, RbtTROU})
        r->setChecked(r == radio);
}

// NUMSEQ is the row's place counted from 1. Of three rows, the first enables only ">", the second
// both arrows and the third only "<". It reads qry_ without a test, so it may run only with a row
// loaded, as ExibeMatricula ensures.
void TFrmFM1::AjustaNavegacao()
{
    const int total = qry_->recordCount();
    const int seq = qry_->value(QStringLiteral("NUMSEQ")).toInt();
    if (total <= 1) {
        BtnAnterior->setEnabled(false);
        BtnProximo->setEnabled(false);
    } else if (seq >= total) {
        BtnAnterior->setEnabled(true);
        BtnProximo->setEnabled(false);
    } else {
        BtnProximo->setEnabled(true);
        BtnAnterior->setEnabled(seq != 1);
    }
}

void TFrmFM1::Navega(bool proximo)
{
    if (!qry_ || !qry_->isOpen())
        return;
    proximo ? qry_->next() : qry_->prior();
    // A step past the end leaves no current row, so the cursor returns to the last one before its
    // fields are read.
    if (qry_->eof())
        qry_->last();
    if (auto* barra = chamadoPelaBarra() ? qobject_cast<TFrmFM*>(parentWidget()) : nullptr)
        barra->SelecionaLinha(qry_->value(QStringLiteral("NUMSEQ")).toInt() - 1);
    ExibeMatricula();
}

void TFrmFM1::Fecha(bool limpaBarra)
{
    // close() runs closeEvent before it returns, so the flag is up just for that call. Lowering it
    // afterwards makes a later close by the user count as the user's own.
    fechandoPeloChamador_ = !limpaBarra;
    close();
    fechandoPeloChamador_ = false;
}

void TFrmFM1::closeEvent(QCloseEvent* event)
{
    MarcaStatus(nullptr);
    // Noted before the reset, because it decides below whether there was anything to report. The
    // query is dropped before the notice, so whoever receives it already gets an empty
    // StatusAtual; a second close finds no query and stays silent.
    const bool aberta = qry_ && qry_->isOpen();
    qry_.reset();
    QDialog::closeEvent(event);
    if (!aberta || fechandoPeloChamador_)
        return;
    if (!chamadoPelaBarra())
        emit Fechada();
    else if (auto* barra = qobject_cast<TFrmFM*>(parentWidget()))
        barra->LimpaBarra();
}
