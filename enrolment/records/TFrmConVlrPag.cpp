/*
 * Lists what a student paid in each year and prints a declaration for the year selected in the
 * grid. The student arrives as dynamic properties, which are read when the window is shown and
 * again when the declaration is built. The rows come from QryConVlrAcu, a query of the shared data
 * module: showEvent opens it, the model presents it to the grid, and done closes it.
 */
#include "enrolment/records/TFrmConVlrPag.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/ScreenRegistry.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/records/TFrmImDecMld.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmConVlrPag::TFrmConVlrPag(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConVlrPag"));
    setWindowTitle(QStringLiteral("VALOR ACUMULADO PAGO POR ANO"));
    auto* layout = new QVBoxLayout(this);
    auto* aluno = new QGridLayout;
    EdtCodAlu = CampoLeitura(this, "EdtCodAlu");
    EdtNomAlu = CampoLeitura(this, "EdtNomAlu");
    aluno->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    aluno->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 1);
    aluno->addWidget(EdtCodAlu, 1, 0);
    aluno->addWidget(EdtNomAlu, 1, 1);
    aluno->setColumnStretch(1, 1);
    layout->addLayout(aluno);

    DbgVlrAcu = new QTableView(this);
    DbgVlrAcu->setObjectName(QStringLiteral("DbgVlrAcu"));
    DbgVlrAcu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgVlrAcu->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgVlrAcu->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgVlrAcu->verticalHeader()->hide();
    layout->addWidget(DbgVlrAcu, 1);

    auto* botoes = new QHBoxLayout;
    BtnDeclaracao = Botao(this, "BtnDeclaracao", QStringLiteral("&DECLARAÇÃO DE MENSALIDADES PAGAS"));
    BtnOK = Botao(this, "BtnOK", QStringLiteral("&OK"));
    botoes->addWidget(BtnDeclaracao);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    layout->addLayout(botoes);
    resize(480, 320);

    QryConVlrAcu = TDmAlunos::instancia().QryConVlrAcu;
    // The model wraps the query while it is still closed; the rows arrive when showEvent opens it.
    // TextoMoeda formats the amount for display only, and DadosDeclaracao reads the field's own
    // value.
    modelo_ = new db::DataSetModel(*QryConVlrAcu,
                                   {{QStringLiteral("ANO"), QStringLiteral("Ano")},
                                    {QStringLiteral("VLR_ACU"), QStringLiteral("Valor Acumulado Pago"),
                                     Qt::AlignRight | Qt::AlignVCenter, false, TextoMoeda}},
                                   this);
    DbgVlrAcu->setModel(modelo_);
    ui::AjustaColunas(*DbgVlrAcu);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnDeclaracao, &QPushButton::clicked, this, &TFrmConVlrPag::ImprimeDeclaracao);
}

// The properties are read here because whoever creates the window can set them only after the
// constructor has run.
void TFrmConVlrPag::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EdtCodAlu->setText(property("CodAluno").toString());
    EdtNomAlu->setText(property("NomAluno").toString());
    try {
        TDmAlunos::abrePorAluno(QryConVlrAcu, property("CodAluno").toInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // After a failed opening the query may be closed, so isOpen() is tested before isEmpty().
    // Without rows there is no year to declare and the button stays disabled.
    const bool temLinhas = QryConVlrAcu->isOpen() && !QryConVlrAcu->isEmpty();
    BtnDeclaracao->setEnabled(temLinhas);
    if (temLinhas)
        DbgVlrAcu->selectRow(0);
}

// Moves the query to the grid's current row first, since ANO and VLR_ACU are read from the query's
// position and not from the grid. The caller must make sure that there are rows.
TFrmImDecMld::Dados TFrmConVlrPag::DadosDeclaracao()
{
    if (DbgVlrAcu->currentIndex().isValid())
        modelo_->moveTo(DbgVlrAcu->currentIndex().row());
    TFrmImDecMld::Dados d;
    d.codAlu = property("CodAluno").toInt();
    d.nome = property("NomAluno").toString();
    d.sexo = property("Sexo").toString();
    d.sglUni = property("SglUni").toString();
    d.ano = QryConVlrAcu->text(QStringLiteral("ANO"));
    d.valor = db::Money::fromVariant(QryConVlrAcu->value(QStringLiteral("VLR_ACU")));
    return d;
}

void TFrmConVlrPag::ImprimeDeclaracao()
{
    // Repeats the test behind the button's state, so DadosDeclaracao is not run on a closed or
    // empty query.
    if (!QryConVlrAcu->isOpen() || QryConVlrAcu->isEmpty())
        return;
    try {
        report::printWithDialog(TFrmImDecMld::Gera(DadosDeclaracao()), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// OK, Escape and the window's close button all end in done, so the shared query is closed
// whichever way the user leaves.
void TFrmConVlrPag::done(int resultado)
{
    QryConVlrAcu->close();
    QDialog::done(resultado);
}

REGISTER_SCREEN("TFrmConVlrPag", OpenMode::Modal, TFrmConVlrPag)
