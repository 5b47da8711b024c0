/*
 * Edits the fine and default interest stored in four columns of one TbPeriodos row, chosen by
 * periodo() from the course radios and the period combo. Showing the form leads through FormShow
 * and TrocaCurso to CarregaValores, which fills the fields from that row; a change by the user
 * then enables the buttons through HabilitaBotoes. Navegando is the shared switch: while it is
 * true, the change handlers ignore what the program itself writes. Saving is a plain UPDATE, so a
 * period without a row can be shown but not saved.
 */
#include "registers/money/TFrmCadMulAt.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Other units of the folder have helpers of these names: this unit's are its own.
namespace { namespace RADEZE_UNIDADE {

// The tag is the button's number within its group; for the interest type it has to match the
// letter's position in "CS", because loading and saving both go by it.
QRadioButton* radio(QWidget* pai, const char* nome, const QString& texto, int tag)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    r->setProperty("Tag", tag);
    return r;
}

QLineEdit* edit(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(50);
    return e;
}

} }  // namespace RADEZE_UNIDADE

namespace {

QString zeroFormatado() { return FormataValor(db::Money()); }

// A percentage as the user types it: the program's decimal separator.
QString comoTexto(const db::Value& v)
{
    // The optional decimal places show a rate as short as it is: 2.5 keeps one decimal instead of
    // being padded or rounded to two. A null column leaves the field blank.
    return v.isNull() ? QString() : db::formatNumber(v.asFloat(), QStringLiteral("0.###############"));
}

// The typed number in the server's form.
QString paraServidor(const QLineEdit* e) { return NumeroDigitado(e->text()).value_or(QString()); }

}  // namespace

TFrmCadMulAt::TFrmCadMulAt(QWidget* parent) : QWidget(parent)
{
    setObjectName("TFrmCadMulAt");
    setWindowTitle(QStringLiteral("CADASTRO DE MULTA POR ATRASO NA MENSALIDADE"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    GrbCurso = new QGroupBox(this);
    GrbCurso->setObjectName("GrbCurso");
    auto* curso = new QGridLayout(GrbCurso);
    // Qt makes radio buttons exclusive per parent widget, so this pair and the interest pair don't
    // uncheck each other only because each has its own group box.
    RdbCurReg = RADEZE_UNIDADE::radio(GrbCurso, "RdbCurReg", QStringLiteral("Curso Regular"), 0);
    RdbCurReg->setChecked(true);
    RdbCurLV = RADEZE_UNIDADE::radio(GrbCurso, "RdbCurLV", QStringLiteral("Curso Lirvane"), 1);
    LblPeriodo = new QLabel(QStringLiteral("Período"), GrbCurso);
    CbxNumPer = new QComboBox(GrbCurso);
    CbxNumPer->setObjectName("CbxNumPer");
    curso->addWidget(RdbCurReg, 0, 0);
    curso->addWidget(LblPeriodo, 0, 1);
    curso->addWidget(CbxNumPer, 0, 2);
    curso->addWidget(RdbCurLV, 1, 0);

    GrbAcuCompSimp = new QGroupBox(this);
    GrbAcuCompSimp->setObjectName("GrbAcuCompSimp");
    auto* termos = new QGridLayout(GrbAcuCompSimp);
    EdtPerMul = RADEZE_UNIDADE::edit(GrbAcuCompSimp, "EdtPerMul");
    EdtPerJurMor = RADEZE_UNIDADE::edit(GrbAcuCompSimp, "EdtPerJurMor");
    EdtDiasAtr = RADEZE_UNIDADE::edit(GrbAcuCompSimp, "EdtDiasAtr");
    RdbAcuComp = RADEZE_UNIDADE::radio(GrbAcuCompSimp, "RdbAcuComp", QStringLiteral("Juros compostos"), 0);
    RdbAcuSimp = RADEZE_UNIDADE::radio(GrbAcuCompSimp, "RdbAcuSimp", QStringLiteral("Juros simples"), 1);
    termos->addWidget(new QLabel(QStringLiteral("Multa fixa por atraso"), GrbAcuCompSimp), 0, 0);
    termos->addWidget(EdtPerMul, 0, 1);
    termos->addWidget(new QLabel(QStringLiteral("%"), GrbAcuCompSimp), 0, 2);
    // This row reads as one sentence: a rate of so much per cent for each so many days of delay.
    // The rate and the day count therefore belong together, which is why BtnGravarClick demands
    // the days once the rate is above zero.
    termos->addWidget(new QLabel(QStringLiteral("Juros de mora de"), GrbAcuCompSimp), 1, 0);
    termos->addWidget(EdtPerJurMor, 1, 1);
    termos->addWidget(new QLabel(QStringLiteral("% a cada "), GrbAcuCompSimp), 1, 2);
    termos->addWidget(EdtDiasAtr, 1, 3);
    termos->addWidget(new QLabel(QStringLiteral("dias de atraso"), GrbAcuCompSimp), 1, 4);
    termos->addWidget(RdbAcuComp, 2, 1);
    termos->addWidget(RdbAcuSimp, 2, 3);

    auto* barra = new QHBoxLayout;
    BtnGravar = new QPushButton(QStringLiteral("&GRAVAR"), this);
    BtnGravar->setObjectName("BtnGravar");
    BtnGravar->setToolTip(QStringLiteral("Grava dados da Multa por Atraso corrente"));
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName("BtnCancelar");
    BtnCancelar->setToolTip(QStringLiteral("Cancelar Alteração da Multa por Atraso corrente"));
    barra->addStretch();
    barra->addWidget(BtnGravar);
    barra->addWidget(BtnCancelar);

    layout->addWidget(GrbCurso);
    layout->addWidget(GrbAcuCompSimp);
    layout->addStretch();
    layout->addLayout(barra);

    // clicked comes only from the user, not from setChecked, so FormShow has to call TrocaCurso
    // itself after it checks a button.
    connect(RdbCurReg, &QRadioButton::clicked, this, &TFrmCadMulAt::TrocaCurso);
    connect(RdbCurLV, &QRadioButton::clicked, this, &TFrmCadMulAt::TrocaCurso);
    // Unlike clicked, currentIndexChanged also fires while FormShow fills the combo; without the
    // test each step of the filling could run a query.
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] {
        if (!Navegando)
            CarregaValores();
    });
    // setText emits textChanged as well; HabilitaBotoes is what tells a load from typing, by
    // looking at Navegando.
    for (QLineEdit* e : {EdtPerMul, EdtPerJurMor, EdtDiasAtr})
        connect(e, &QLineEdit::textChanged, this, [this] { HabilitaBotoes(true); });
    // A blank percentage becomes zero on leaving the field, and that setText counts as a change
    // and enables the buttons. The day count is left out because blank has a meaning there: it is
    // saved as null.
    for (QLineEdit* e : {EdtPerMul, EdtPerJurMor})
        connect(e, &QLineEdit::editingFinished, this, [e] {
            if (e->text().trimmed().isEmpty())
                e->setText(zeroFormatado());
        });
    for (QRadioButton* r : {RdbAcuComp, RdbAcuSimp})
        connect(r, &QRadioButton::clicked, this, [this] { HabilitaBotoes(true); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmCadMulAt::BtnGravarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmCadMulAt::BtnCancelarClick);
}

void TFrmCadMulAt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Reloading on those would throw away what the user has typed but not saved.
    if (!event->spontaneous())
        FormShow();
}

void TFrmCadMulAt::FormShow()
{
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    // Held over the filling of the combo and over TrocaCurso, so that neither loads values; the
    // one load comes at the end, when course and period are both settled.
    Navegando = true;
    const QString atual = App::instance().session().Num_PerAtu.trimmed();
    PreenchePeriodos(atual, CbxNumPer, 1, 5, 5);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(atual, 1));
    RdbCurReg->setChecked(true);
    TrocaCurso();
    Navegando = false;
    CarregaValores();
}

QString TFrmCadMulAt::periodo() const
{
    // The course line has no period to choose: its key comes from the session. For regular courses
    // the combo text is turned back into the stored form, the reverse of the conversion FormShow
    // uses to select the item.
    if (RdbCurLV->isChecked())
        return App::instance().session().sNumPerLV.trimmed();
    return CbxNumPer->currentIndex() < 0 ? QString() : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

void TFrmCadMulAt::TrocaCurso()
{
    const bool regular = RdbCurReg->isChecked();
    // Disabling the combo keeps its selection, so going back to the regular course loads the same
    // period again.
    CbxNumPer->setEnabled(regular);
    LblPeriodo->setEnabled(regular);
    if (!Navegando)
        CarregaValores();
}

void TFrmCadMulAt::CarregaValores()
{
    // The earlier value is put back at the end, not simply false, so a caller that already holds
    // Navegando stays in control of it.
    const bool navegando = Navegando;
    Navegando = true;
    db::Query q(conexao(), "SELECT Per_Mul, Per_JurMor, Tip_JurMor, Num_DiaAtr FROM TbPeriodos WHERE Num_Per = :NumPer");
    q.bind("NumPer", periodo()).exec();
    if (q.first()) {
        EdtPerMul->setText(comoTexto(q.value(0)));
        EdtPerJurMor->setText(comoTexto(q.value(1)));
        // The days are shown only with a rate above zero. With a rate of 0 and 30 days stored, the
        // field stays blank, and the next save writes null over the 30.
        EdtDiasAtr->setText(q.value(1).asFloat() > 0 && !q.value(3).isNull() ? q.value(3).asString() : QString());
        // The position in "CS" is the radio's tag: C gives 0, compound, and S gives 1, simple.
        // Another letter gives -1, which is no button's tag.
        MarcaRadioPorTag(GrbAcuCompSimp, QStringLiteral("CS").indexOf(q.value(2).asString().trimmed()));
    } else {
        // Without a row the fields get neutral values: zero rates, no days, compound interest.
        EdtPerMul->setText(zeroFormatado());
        EdtPerJurMor->setText(zeroFormatado());
        EdtDiasAtr->clear();
        RdbAcuComp->setChecked(true);
    }
    Navegando = navegando;
}

void TFrmCadMulAt::HabilitaBotoes(bool habilita)
{
    if (Navegando)
        return;
    BtnCancelar->setEnabled(habilita);
    // Saving also depends on the rights of the user's group; cancelling does not, since it only
    // reloads.
    BtnGravar->setEnabled(habilita && PodeGravar(App::instance().session().Cod_Grp));
}

void TFrmCadMulAt::BtnGravarClick()
{
    // A percentage below zero would lower what a late instalment owes.
    for (const auto& [campo, mensagem] : {std::pair{EdtPerMul, QStringLiteral("Percentual de multa fixa inválido.")},
                                         {EdtPerJurMor, QStringLiteral("Percentual de juros de mora inválido.")}}) {
        // The text has to be a valid number before its sign can be tested. The first field that
        // fails ends the save with nothing written.
        if (!ValidaReal(campo, mensagem))
            return;
        if (TextoParaReal(campo->text()) < 0) {
            ui::Prompts::error(mensagem);
            campo->setFocus();
            return;
        }
    }
    const QString dias = EdtDiasAtr->text().trimmed();
    // A rate of 1 with no days is refused; a rate of 0 with no days passes and stores null.
    if (dias.isEmpty() && TextoParaReal(EdtPerJurMor->text()) > 0) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido:\rNúmero de dias de atraso."));
        EdtDiasAtr->clear();
        EdtDiasAtr->setFocus();
        return;
    }
    bool inteiro = true;
    const int numDias = dias.toInt(&inteiro);
    // toInt also reports failure for empty text, so the empty case is let through first. Of the
    // rest, "15" passes, while "0" and "1.5" are refused.
    if (!dias.isEmpty() && (!inteiro || numDias < 1)) {
        ui::Prompts::error(QStringLiteral("Número de dias de atraso inválido."));
        EdtDiasAtr->setFocus();
        return;
    }
    const int tipo = ObtemRadioMarcado(GrbAcuCompSimp);
    if (tipo < 0) {
        ui::Prompts::error(QStringLiteral("Selecione um tipo de juros para juros de mora."));
        return;
    }
    try {
        // The numbers travel as text and the server casts them. A day count beyond smallint, such
        // as 40000, gets past the checks above and is turned down by this cast, and the catch
        // shows the error.
        db::Query upd(conexao(), "UPDATE TbPeriodos SET Per_Mul = :Per_Mul::numeric, Per_JurMor = :Per_JurMor::numeric, "
                                 "Tip_JurMor = :Tip_JurMor, Num_DiaAtr = :Num_DiaAtr::smallint WHERE Num_Per = :NUM_PER");
        upd.bind("Per_Mul", paraServidor(EdtPerMul))
            .bind("Per_JurMor", paraServidor(EdtPerJurMor))
            .bind("Tip_JurMor", tipo == 0 ? QStringLiteral("C") : QStringLiteral("S"))
            .bind("Num_DiaAtr", dias.isEmpty() ? QVariant() : QVariant(numDias))
            .bind("NUM_PER", periodo())
            .exec();
        // PostgreSQL counts the rows matched even when the values stay the same, so zero means
        // that the period has no row.
        if (upd.rowsAffected() == 0) {
            ui::Prompts::error(QStringLiteral("Período não cadastrado no Cadastro Inicial."));
            return;
        }
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    // Reached only after a successful UPDATE: every refusal above returns with the buttons still
    // enabled, so the user can correct the entry and try again.
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    GrbCurso->setFocus();
}

void TFrmCadMulAt::BtnCancelarClick()
{
    // The undo is a fresh read of the row. Because the load runs under Navegando it leaves the
    // buttons alone, and they are disabled here by hand.
    CarregaValores();
    BtnGravar->setEnabled(false);
    BtnCancelar->setEnabled(false);
    GrbCurso->setFocus();
}

REGISTER_SCREEN("MitMulAtrPag", OpenMode::Create, TFrmCadMulAt)
