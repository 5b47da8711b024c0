/*
 * Builds a dialog with two groups of options above an OK and cancel bar, and answers each question
 * by reading the buttons directly, with no copy of the choices kept elsewhere.
 */
#include "registers/branch/TFrmPICurNiv.h"

#include "platform/ui/BarraOkCancelar.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmPICurNiv::TFrmPICurNiv(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("SELEÇÃO PARA O RELATÓRIO DE CURSOS E NÍVEIS"));
    auto* layout = new QVBoxLayout(this);

    auto* selecao = new QGroupBox(QStringLiteral("Seleção"), this);
    selecao->setObjectName(QStringLiteral("GrbSelecao"));
    auto* laySelecao = new QHBoxLayout(selecao);
    RbtFilial = new QRadioButton(QStringLiteral("Só desta unidade"), selecao);
    RbtFilial->setObjectName(QStringLiteral("RbtFilial"));
    RbtFilial->setChecked(true);
    RbtTodos = new QRadioButton(QStringLiteral("Todos"), selecao);
    RbtTodos->setObjectName(QStringLiteral("RbtTodos"));
    laySelecao->addWidget(RbtFilial);
    laySelecao->addWidget(RbtTodos);
    layout->addWidget(selecao);

    auto* situacao = new QGroupBox(QStringLiteral("Situação"), this);
    situacao->setObjectName(QStringLiteral("GrbSituacao"));
    auto* laySituacao = new QHBoxLayout(situacao);
    // Check boxes are independent, unlike the radio buttons above: both, one or neither may be
    // ticked, so a caller must read Ativos() and Inativos() separately and expect both to be false
    // at times.
    ChbAtivos = new QCheckBox(QStringLiteral("Ativos"), situacao);
    ChbAtivos->setObjectName(QStringLiteral("ChbAtivos"));
    ChbAtivos->setChecked(true);
    ChbInativos = new QCheckBox(QStringLiteral("Inativos"), situacao);
    ChbInativos->setObjectName(QStringLiteral("ChbInativos"));
    ChbInativos->setChecked(true);
    laySituacao->addWidget(ChbAtivos);
    laySituacao->addWidget(ChbInativos);
    layout->addWidget(situacao);

    layout->addLayout(ui::barraOkCancelar(*this));
}

bool TFrmPICurNiv::Todos() const { return RbtTodos->isChecked(); }

bool TFrmPICurNiv::Ativos() const { return ChbAtivos->isChecked(); }

bool TFrmPICurNiv::Inativos() const { return ChbInativos->isChecked(); }
