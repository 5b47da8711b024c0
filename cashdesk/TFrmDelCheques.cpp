/*
 * Lists the cheques of one bulletin, NumBcx, in the session's branch and deletes the selected one
 * after confirmation. NumBcx must be set before the dialog is shown, because showing it loads the
 * list. Lista is the single place that fills the grid and decides whether the button is enabled;
 * Exclui calls it again after each server answer, and done closes the data set.
 */
#include "cashdesk/TFrmDelCheques.h"

#include "cashdesk/Telas.h"
#include "core/data/TDmCaixa2.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/ui/Prompts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmDelCheques::TFrmDelCheques(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDelCheques"));
    setWindowTitle(QStringLiteral("EXCLUSÃO DE CHEQUES"));
    resize(760, 360);
    auto* layout = new QVBoxLayout(this);
    // The text comes from TDmCaixa2 and is only prepared here; Lista binds its SGLUNI and NUMBCX
    // before opening it.
    QryCheques = new db::QueryDataSet(App::instance().DtbRADEZE(), TDmCaixa2::QryCheques, this);
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    modelo_ = new db::DataSetModel(
        *QryCheques,
        {{"Num_Banco", QStringLiteral("Banco")},
         {"Num_Agc", QStringLiteral("Agência")},
         {"Num_Cnt", QStringLiteral("Conta")},
         {"Num_Chq", QStringLiteral("Nº Cheque")},
         {"Vlr_Chq", QStringLiteral("Valor"), direita, false,
          [](const QVariant& v) { return FormataMoeda(db::Money::fromVariant(v)); }},
         {"Dat_Cri", QStringLiteral("Data de Cad."), Qt::AlignCenter, false,
          [](const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }},
         {"Nom_Alu", QStringLiteral("Nome do Aluno")}},
        this);
    DbgCheques = CriaGrade(this, QStringLiteral("DbgCheques"), modelo_);
    layout->addWidget(DbgCheques, 1);
    BtnExcCheque = new QPushButton(QStringLiteral("&EXCLUI CHEQUE SELECIONADO"), this);
    BtnExcCheque->setObjectName(QStringLiteral("BtnExcCheque"));
    layout->addWidget(BtnExcCheque, 0, Qt::AlignHCenter);
    connect(BtnExcCheque, &QPushButton::clicked, this, &TFrmDelCheques::Exclui);
}

TFrmDelCheques::~TFrmDelCheques() = default;

void TFrmDelCheques::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Loading on show rather than in the constructor lets the caller fill NumBcx first, and
    // reopens the data set that done closed if the same dialog is shown again.
    Lista();
}

void TFrmDelCheques::Lista()
{
    try {
        QryCheques->close();
        QryCheques->bind(QStringLiteral("SGLUNI"), App::instance().session().Sgl_Uni);
        QryCheques->bind(QStringLiteral("NUMBCX"), NumBcx);
        QryCheques->open();
        // Makes the first row current after each load, so the button has a cheque to act on
        // without a click.
        DbgCheques->setCurrentIndex(modelo_->index(0, 0));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Placed after the try block so that it also runs when loading fails: the data set is then not
    // open and the button is disabled, as it is for an empty list.
    BtnExcCheque->setEnabled(QryCheques->isOpen() && !QryCheques->isEmpty());
}

void TFrmDelCheques::Exclui()
{
    const QModelIndex atual = DbgCheques->currentIndex();
    if (!atual.isValid() || !modelo_->moveTo(atual.row()))
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma exclusão do cheque ?")))
        return;
    try {
        // No status is checked beforehand; the refusal of a cheque no longer to be deposited comes
        // from this result. The list is reloaded after success and refusal alike, but an exception
        // leaves it as it was.
        if (!TDmCaixa2::instance().DelCheque(App::instance().session().Sgl_Uni, NumBcx,
                                             QryCheques->value(QStringLiteral("Num_Banco")).toString(),
                                             QryCheques->value(QStringLiteral("Num_Agc")).toString(),
                                             QryCheques->value(QStringLiteral("Num_Cnt")).toString(),
                                             QryCheques->value(QStringLiteral("Num_Chq")).toString()))
            ui::Prompts::information(QStringLiteral("O cheque não foi excluído: ele já não está A DEPOSITAR."));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Lista();
}

// Accepting and rejecting a QDialog both pass through here, so the data set is closed whichever
// way the dialog ends.
void TFrmDelCheques::done(int resultado)
{
    QryCheques->close();
    QDialog::done(resultado);
}
