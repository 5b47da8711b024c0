/*
 * Builds a dialog that gathers a period, a class, an operation and an exam type, and closes as
 * accepted only once the last three are chosen. Changing the period reloads the class list from
 * the database, which drops the class chosen before. The getters keep no copy of the choice: they
 * read the widgets at the moment of the call, so their answers are complete only after Confirma
 * has accepted.
 */
#include "classes/exams/TfrmOpeAtaPO.h"

#include "core/data/Periodos.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The parent matters: Qt makes radio buttons exclusive among those sharing one parent, so giving
// each group box its own buttons lets operation and type be chosen independently. No button starts
// checked.
QRadioButton* radio(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    return r;
}

}  // namespace

TfrmOpeAtaPO::TfrmOpeAtaPO(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpeAtaPO"));
    setWindowTitle(QStringLiteral("OPERAR/EMITIR ATAS DE PROVAS ORAIS"));
    auto* form = new QFormLayout(this);
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    DkcTurma = new QComboBox(this);
    DkcTurma->setObjectName(QStringLiteral("DkcTurma"));
    form->addRow(QStringLiteral("Período : "), CbxPeriodo);
    form->addRow(QStringLiteral("Turma :"), DkcTurma);
    auto* operacao = new QGroupBox(QStringLiteral("Operação"), this);
    auto* lo = new QVBoxLayout(operacao);
    RbtImprimir = radio(operacao, QStringLiteral("RbtImprimir"), QStringLiteral("Imprimir Ata"));
    RbtOperar = radio(operacao, QStringLiteral("RbtOperar"), QStringLiteral("Operar Ata Eletrônica"));
    lo->addWidget(RbtImprimir);
    lo->addWidget(RbtOperar);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo da prova"), this);
    auto* lt = new QVBoxLayout(tipo);
    RbtTipo1 = radio(tipo, QStringLiteral("RbtTipo1"), QStringLiteral("Tipo 1"));
    RbtTipo2 = radio(tipo, QStringLiteral("RbtTipo2"), QStringLiteral("Tipo 2"));
    RbtTipo3 = radio(tipo, QStringLiteral("RbtTipo3"), QStringLiteral("Tipo 3"));
    for (QRadioButton* r : {RbtTipo1, RbtTipo2, RbtTipo3})
        lt->addWidget(r);
    form->addRow(operacao);
    form->addRow(tipo);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    auto* barra = BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela);
    form->addRow(barra);
    connect(ok, &QPushButton::clicked, this, &TfrmOpeAtaPO::Confirma);
    // The periods are filled and the current one selected before the signal is connected, so these
    // changes run no class query. AbreTurmas is then called once by hand, and only later changes
    // of period reach it through the signal.
    PreenchePeriodos(App::instance().session().Num_PerAtu, CbxPeriodo, 1, 9, 9);
    SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(App::instance().session().Num_PerAtu, 1));
    AbreTurmas();
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TfrmOpeAtaPO::AbreTurmas);
}

void TfrmOpeAtaPO::AbreTurmas()
{
    // wwQryTurAtaPO: the classes of the period by the level's order.
    DkcTurma->clear();
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT N.Sgl_Niv || '.' || T.Num_Tur, T.Cod_Cur, T.Num_Niv, T.Num_Tur FROM TbTurmas T "
                "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv WHERE T.Num_Per = :Num_Per "
                "ORDER BY N.Ord_Seq, T.Num_Tur");
    q.bind("Num_Per", Periodo()).exec();
    // Each item carries course, level and class number in this order; CodCur, NumNiv and NumTur
    // read them back by positions 0, 1 and 2.
    while (q.next())
        DkcTurma->addItem(q.value(0).asString(), QList<QVariant>{q.value(1).asInt(), q.value(2).asInt(), q.value(3).asInt()});
    // Qt selects the first item added to an empty combo box; clearing that selection makes the
    // user pick a class, which Confirma tests through the index.
    DkcTurma->setCurrentIndex(-1);
}

QString TfrmOpeAtaPO::Periodo() const { return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0); }
// With no class selected the item data is an empty list, so this and the next two getters return
// 0.
int TfrmOpeAtaPO::CodCur() const { return DkcTurma->currentData().toList().value(0).toInt(); }
int TfrmOpeAtaPO::NumNiv() const { return DkcTurma->currentData().toList().value(1).toInt(); }
int TfrmOpeAtaPO::NumTur() const { return DkcTurma->currentData().toList().value(2).toInt(); }
QString TfrmOpeAtaPO::Turma() const { return DkcTurma->currentText(); }
bool TfrmOpeAtaPO::Operar() const { return RbtOperar->isChecked(); }

QString TfrmOpeAtaPO::Tipo() const
{
    return RbtTipo1->isChecked() ? QStringLiteral("1") : RbtTipo2->isChecked() ? QStringLiteral("2")
                                  : RbtTipo3->isChecked() ? QStringLiteral("3") : QString();
}

// Stops at the first missing choice, in the order class, operation, type, so one warning shows at
// a time and the dialog stays open.
void TfrmOpeAtaPO::Confirma()
{
    if (DkcTurma->currentIndex() < 0)
        ui::Prompts::warning(QStringLiteral("Turma nao informada."));
    else if (!RbtImprimir->isChecked() && !RbtOperar->isChecked())
        ui::Prompts::warning(QStringLiteral("Operacao nao informada\n(Imprimir ou Operar Ata)"));
    else if (Tipo().isEmpty())
        ui::Prompts::warning(QStringLiteral("Tipo da prova nao informado."));
    else
        accept();
}
