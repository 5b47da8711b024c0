/*
 * Lets the user pick the group scope and validity date of the monthly-fee report. The date list
 * depends on the scope, so CarregaVigencias refills it at construction and whenever a radio is
 * clicked. The caller then reads Grupo and Vigencia.
 */
#include "registers/money/TFrmPIPrecos.h"

#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

TFrmPIPrecos::TFrmPIPrecos(const QString& numPer, int codGrp, const QString& dscGrp, bool cursoLinha, QWidget* parent)
    : QDialog(parent), numPer_(numPer), codGrp_(codGrp)
{
    setWindowTitle(QStringLiteral("Seleção do Relatório de Mensalidades dos Grupos de Filiais"));
    auto* g = new QGridLayout(this);
    auto* periodo = new QLineEdit(cursoLinha ? QStringLiteral("CURSO LV") : ConvertePeriodo(numPer, 1), this);
    periodo->setObjectName("EdtPeriodo");
    periodo->setReadOnly(true);
    auto* grupo = new QLineEdit(dscGrp, this);
    grupo->setObjectName("EdtGrupo");
    grupo->setReadOnly(true);
    RbtGrupo = new QRadioButton(QStringLiteral("Grupo Selecionado"), this);
    RbtGrupo->setObjectName("RbtGrupo");
    RbtTodos = new QRadioButton(QStringLiteral("Todos os Grupos"), this);
    RbtTodos->setObjectName("RbtTodos");
    (codGrp > 0 ? RbtGrupo : RbtTodos)->setChecked(true);
    // Without a group the radio is disabled and RbtTodos is checked, so Grupo gives 99 and the 0
    // in codGrp_ does not reach the query.
    RbtGrupo->setEnabled(codGrp > 0);
    CbxVigencia = new QComboBox(this);
    CbxVigencia->setObjectName("CbxVigencia");
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName("BtnOk");
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName("BtnCancelar");
    g->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    g->addWidget(periodo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Grupo"), this), 1, 0);
    g->addWidget(grupo, 1, 1);
    g->addWidget(RbtGrupo, 2, 0);
    g->addWidget(RbtTodos, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Vigência"), this), 3, 0);
    g->addWidget(CbxVigencia, 3, 1);
    g->addWidget(ok, 4, 0);
    g->addWidget(cancelar, 4, 1);
    // clicked reacts to the user and not to setChecked, so the first fill needs the explicit call
    // at the end.
    connect(RbtGrupo, &QRadioButton::clicked, this, &TFrmPIPrecos::CarregaVigencias);
    connect(RbtTodos, &QRadioButton::clicked, this, &TFrmPIPrecos::CarregaVigencias);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    CarregaVigencias();
}

int TFrmPIPrecos::Grupo() const { return RbtTodos->isChecked() ? 99 : codGrp_; }

// With an empty list currentData is invalid and the result is a null QDate.
QDate TFrmPIPrecos::Vigencia() const { return CbxVigencia->currentData().toDate(); }

// Each item shows the date as text but carries the QDate as data, so Vigencia needs no parsing.
// Refilling drops the earlier choice and selects the first date the query returns.
void TFrmPIPrecos::CarregaVigencias()
{
    CbxVigencia->clear();
    const auto datas = TDmRelCadastros::QryPrecos1(numPer_, Grupo());
    while (datas->next())
        CbxVigencia->addItem(datas->value(0).asDate().toString("dd/MM/yyyy"), datas->value(0).asDate());
    CbxVigencia->setCurrentIndex(CbxVigencia->count() > 0 ? 0 : -1);
}
