/*
 * Builds a small dialog that asks which records a report should cover and keeps the answer in its
 * own widgets. The constructor creates the scope and situation choices and ties the two buttons to
 * accept and reject. The getters read the widgets at the moment of the call, so a caller runs the
 * dialog, checks that it was accepted and then asks them while the dialog object still exists.
 */
#include "registers/TFrmPICurNiv.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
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
    ChbAtivos = new QCheckBox(QStringLiteral("Ativos"), situacao);
    ChbAtivos->setObjectName(QStringLiteral("ChbAtivos"));
    ChbAtivos->setChecked(true);
    ChbInativos = new QCheckBox(QStringLiteral("Inativos"), situacao);
    ChbInativos->setObjectName(QStringLiteral("ChbInativos"));
    ChbInativos->setChecked(true);
    laySituacao->addWidget(ChbAtivos);
    laySituacao->addWidget(ChbInativos);
    layout->addWidget(situacao);

    // Has no parent yet; addLayout below hands it to the outer layout.
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    botoes->addStretch();
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// RbtFilial needs no getter, because false here means that it is the one checked.
bool TFrmPICurNiv::Todos() const { return RbtTodos->isChecked(); }

bool TFrmPICurNiv::Ativos() const { return ChbAtivos->isChecked(); }

bool TFrmPICurNiv::Inativos() const { return ChbInativos->isChecked(); }
