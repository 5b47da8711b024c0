/*
 * Edits three values of TbParametros: whether the branch grants relatives' scholarships, whether
 * the base student gets the discount, and the single percentage. The first answer governs the
 * rest: LeLetras turns the radio buttons into "S" or "N" and enables or resets the discount part
 * through HabilitaDesconto. CarregaRegistro fills the screen on show and on cancel, and a save
 * writes the table before it updates the session. Navegando is up while code changes the fields,
 * so that only user edits enable the two buttons.
 */
#include "registers/money/TFrmBolsPar.h"

#include "core/data/Datas.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include <QShowEvent>
#include "platform/ui/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The group must already have its layout, so grupoRadios comes first. The Tag property, 0 for yes
// and 1 for no, is the value the loading code passes to MarcaRadioPorTag.
QRadioButton* radio(QGroupBox* grupo, const char* nome, const QString& texto, int tag)
{
    auto* r = new QRadioButton(texto, grupo);
    r->setObjectName(nome);
    r->setProperty("Tag", tag);
    grupo->layout()->addWidget(r);
    return r;
}

QGroupBox* grupoRadios(QWidget* pai, const char* nome, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setObjectName(nome);
    new QHBoxLayout(g);
    return g;
}

// A null percentage becomes an empty field, which keeps it distinct from a stored zero.
QString percentualComoTexto(const db::Value& v)
{
    if (v.isNull())
        return {};
    return db::formatNumber(v.asFloat(), QStringLiteral("0.###############"));
}

}  // namespace

TFrmBolsPar::TFrmBolsPar(QWidget* parent) : QWidget(parent)
{
    setObjectName("TFrmBolsPar");
    setWindowTitle(QStringLiteral("CADASTRO DE BOLSAS DE PARENTES"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    GrbBolsa = grupoRadios(this, "GrbBolsa", QStringLiteral("Filial tem Bolsa de Parentes ?"));
    RbtSim1 = radio(GrbBolsa, "RbtSim1", QStringLiteral("SIM"), 0);
    RbtNao1 = radio(GrbBolsa, "RbtNao1", QStringLiteral("NÃO"), 1);
    GrbDesconto = grupoRadios(this, "GrbDesconto", QStringLiteral("Aluno base tem desconto de parente ?"));
    RbtSim2 = radio(GrbDesconto, "RbtSim2", QStringLiteral("SIM"), 0);
    RbtNao2 = radio(GrbDesconto, "RbtNao2", QStringLiteral("NÃO"), 1);

    auto* linha = new QHBoxLayout;
    LblDesconto = new QLabel(QStringLiteral("Percentual único de desconto"), this);
    PanDesconto = new QFrame(this);
    PanDesconto->setObjectName("PanDesconto");
    auto* pan = new QHBoxLayout(PanDesconto);
    EdtDes = new QLineEdit(PanDesconto);
    EdtDes->setObjectName("EdtDes");
    LblPercentual = new QLabel(QStringLiteral("%"), PanDesconto);
    pan->addWidget(EdtDes);
    pan->addWidget(LblPercentual);
    linha->addWidget(LblDesconto);
    linha->addWidget(PanDesconto);

    auto* barra = new QHBoxLayout;
    BtnGravar = new QPushButton(QStringLiteral("&GRAVAR"), this);
    BtnGravar->setObjectName("BtnGravar");
    BtnGravar->setToolTip(QStringLiteral("Grava Bolsas de Parentes "));
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName("BtnCancelar");
    BtnCancelar->setToolTip(QStringLiteral("Cancelar Operação corrente"));
    BtnCancelar->setShortcut(Qt::Key_Escape);
    barra->addStretch();
    barra->addWidget(BtnGravar);
    barra->addWidget(BtnCancelar);

    layout->addWidget(GrbBolsa);
    layout->addWidget(GrbDesconto);
    layout->addLayout(linha);
    layout->addStretch();
    layout->addLayout(barra);
    habilitaBarra(false);

    // LeLetras runs first, so the discount part is already enabled or reset when the change is
    // marked. Its own changes to the fields are hidden by Navegando, which is why MarcaAlteracao
    // is called explicitly.
    for (QRadioButton* r : {RbtSim1, RbtNao1})
        connect(r, &QRadioButton::clicked, this, [this] {
            LeLetras();
            MarcaAlteracao();
        });
    for (QRadioButton* r : {RbtSim2, RbtNao2})
        connect(r, &QRadioButton::clicked, this, &TFrmBolsPar::MarcaAlteracao);
    // textChanged also fires for setText, so each place that fills this field in code has to raise
    // Navegando first.
    connect(EdtDes, &QLineEdit::textChanged, this, &TFrmBolsPar::MarcaAlteracao);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmBolsPar::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmBolsPar::BtnCancelarClick);
}

void TFrmBolsPar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; reloading then would discard unsaved edits.
    if (!event->spontaneous())
        FormShow();
}

// Resets the screen before loading, because CarregaRegistro returns without touching anything when
// the table has no row. No button carries the tag -1, so passing it leaves both questions
// unanswered.
void TFrmBolsPar::FormShow()
{
    Navegando = true;
    MarcaRadioPorTag(GrbBolsa, -1);
    MarcaRadioPorTag(GrbDesconto, -1);
    HabilitaDesconto(Qt::gray, Qt::gray, false);
    LeLetras();
    CarregaRegistro();
    Navegando = false;
}

void TFrmBolsPar::habilitaBarra(bool habilitado)
{
    BtnGravar->setEnabled(habilitado);
    BtnCancelar->setEnabled(habilitado);
}

void TFrmBolsPar::HabilitaDesconto(const QColor& titulo, const QColor& cor, bool habilitado)
{
    GrbDesconto->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(titulo.name()));
    for (QWidget* w : {static_cast<QWidget*>(RbtSim2), static_cast<QWidget*>(RbtNao2),
                       static_cast<QWidget*>(LblDesconto), static_cast<QWidget*>(LblPercentual)})
        w->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
    GrbDesconto->setEnabled(habilitado);
    PanDesconto->setEnabled(habilitado);
    if (!habilitado) {
        // The previous flag value is put back instead of false, since this method also runs inside
        // FormShow and CarregaRegistro, which still need the flag up after it returns.
        const bool navegando = Navegando;
        Navegando = true;
        EdtDes->setText(FormataNumero(0));
        MarcaRadioPorTag(GrbDesconto, -1);
        Navegando = navegando;
    }
}

// With no first answer the letter is "N" but the discount part is left as it is. The discount
// letter is read last because answering "NÃO" above clears the second question, which then gives
// "N".
void TFrmBolsPar::LeLetras()
{
    if (RbtSim1->isChecked()) {
        HabilitaDesconto(palette().color(QPalette::Highlight), Qt::blue, true);
        letraBolsa_ = QStringLiteral("S");
    } else if (RbtNao1->isChecked()) {
        HabilitaDesconto(Qt::gray, Qt::gray, false);
        letraBolsa_ = QStringLiteral("N");
    } else {
        letraBolsa_ = QStringLiteral("N");
    }
    letraDesconto_ = RbtSim2->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

void TFrmBolsPar::CarregaRegistro()
{
    db::Query q(conexao(), "SELECT Flg_BolPar, Flg_DesPar, Des_Par FROM TbParametros LIMIT 1");
    q.exec();
    if (!q.first())
        return;
    const bool navegando = Navegando;
    Navegando = true;
    // Anything but "S", null included, is shown as "NÃO".
    MarcaRadioPorTag(GrbBolsa, q.value(0).asString() == "S" ? 0 : 1);
    MarcaRadioPorTag(GrbDesconto, -1);
    // The discount answer is loaded only when the branch grants scholarships; a value other than
    // "S" or "N" leaves the question open, and the save will then ask for it.
    if (RbtSim1->isChecked()) {
        const QString desconto = q.value(1).asString();
        if (desconto == "S")
            RbtSim2->setChecked(true);
        else if (desconto == "N")
            RbtNao2->setChecked(true);
    }
    EdtDes->setText(percentualComoTexto(q.value(2)));
    // Must follow setText: with a stored "N" and a percentage of 10, the field first gets 10 and
    // is then reset to zero and disabled; with "S" the 10 stays and the field is enabled.
    LeLetras();
    Navegando = navegando;
}

void TFrmBolsPar::MarcaAlteracao()
{
    if (!BtnGravar->isEnabled() && !Navegando)
        habilitaBarra(true);
}

void TFrmBolsPar::BtnGravarClick()
{
    LeLetras();
    const bool descontoNao = RbtNao2->isChecked();
    // The number check is skipped only when the discount answer is "NÃO". When the branch grants
    // no scholarships that answer is cleared, so the check runs on the zero that HabilitaDesconto
    // wrote.
    if (!descontoNao && !ValidaReal(EdtDes, QStringLiteral("Valor do percentual único de desconto inválido.")))
        return;
    if (letraBolsa_ == "S" && !RbtSim2->isChecked() && !RbtNao2->isChecked()) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido: Aluno base tem desconto de parente?"));
        return;
    }
    // A blank percentage (allowed with the discount answer "NÃO") is stored as null.
    const QString texto = EdtDes->text().trimmed();
    QVariant desPar;
    // The percentage counts only when scholarships are granted. Answers "S" and "S" with 12.5
    // store 12.5, while a first answer "N" stores null even though the field shows zero.
    if (letraBolsa_ == "S" && !texto.isEmpty()) {
        const std::optional<QString> numero = NumeroDigitado(texto);
        if (!numero) {
            ui::Prompts::error(QStringLiteral("Valor do percentual único de desconto inválido."));
            return;
        }
        // The number travels as text and the SQL casts it to numeric, so it does not pass through
        // a binary double on its way to the table.
        desPar = *numero;
    }
    try {
        db::Transaction t(conexao());
        // The update has no WHERE because the table is used as a single row of parameters; zero
        // affected rows means it is still empty, and the insert creates that row in the same
        // transaction.
        db::Query upd(conexao(), "UPDATE TbParametros SET Flg_BolPar = :b, Flg_DesPar = :d, Des_Par = :p::numeric");
        upd.bind("b", letraBolsa_).bind("d", letraDesconto_).bind("p", desPar).exec();
        if (upd.rowsAffected() == 0) {
            db::Query ins(conexao(), "INSERT INTO TbParametros (Flg_BolPar, Flg_DesPar, Des_Par) "
                                     "VALUES (:b, :d, :p::numeric)");
            ins.bind("b", letraBolsa_).bind("d", letraDesconto_).bind("p", desPar).exec();
        }
        t.commit();
    } catch (const db::DbError& e) {
        // Returning here leaves the session unchanged and the buttons enabled, so the user can try
        // again.
        ui::Prompts::error(e.message());
        return;
    }
    SessionState& sessao = App::instance().session();
    // The session changes only after the commit, so it does not get ahead of the table. A null
    // percentage becomes 0 here, so the session cannot tell the two apart.
    sessao.Des_Par = desPar.isNull() ? 0 : desPar.toString().toDouble();
    sessao.Flg_DesPar = letraDesconto_;
    habilitaBarra(false);
}

// Loading raises Navegando itself, so refilling the fields does not mark a change; the buttons
// then go off until the next edit.
void TFrmBolsPar::BtnCancelarClick()
{
    CarregaRegistro();
    habilitaBarra(false);
}

REGISTER_SCREEN("MitBolPar", OpenMode::Create, TFrmBolsPar)
