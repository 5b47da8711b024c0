/*
 * A dialog where the user picks an origin period and then a later destination period, leaving the
 * pair in PeriodoOrigem and PeriodoDestino for the caller. The caller sets Tabela before showing
 * it; each show resets the choice and fills the origin list for that table. Picking an origin
 * fills the destination list, and OK is enabled only while both periods are set. Nothing is
 * written to the database here.
 */
#include "registers/money/TFrmTransfBol.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tables the dialog may list, each with its two fixed statements: never a table name from outside.
struct Consultas {
    const char* origens;
    // Needs :Num_Per bound to the origin before it is opened. Periods are compared as text, which
    // follows time order for the YYYY/N form: '2023/2' < '2024/1'.
    const char* destinos;
};

const Consultas* consultasDe(const QString& tabela)
{
    // Static, so the pointers returned stay valid after the call.
    static const Consultas tipBolsa{
        "SELECT DISTINCT Num_Per FROM TbTipBolsa WHERE Num_Per <> '9999/9' ORDER BY Num_Per",
        "SELECT Num_Per FROM TbPeriodos WHERE Num_Per NOT IN (SELECT Num_Per FROM TbTipBolsa) "
        "AND Num_Per > :Num_Per AND Num_Per <> '9999/9' ORDER BY Num_Per"};
    static const Consultas dspProf{
        "SELECT DISTINCT Num_Per FROM TbDspProf WHERE Num_Per <> '9999/9' ORDER BY Num_Per",
        "SELECT Num_Per FROM TbPeriodos WHERE Num_Per NOT IN (SELECT Num_Per FROM TbDspProf) "
        "AND Num_Per > :Num_Per AND Num_Per <> '9999/9' ORDER BY Num_Per"};
    if (tabela == QLatin1String("TipBolsa"))
        return &tipBolsa;
    if (tabela == QLatin1String("DspProf"))
        return &dspProf;
    return nullptr;
}

namespace RADEZE_UNIDADE {
// The combo lists the periods in shown form and keeps the stored form as the item's data.
void preenche(QComboBox* combo, db::QueryDataSet& periodos)
{
    combo->clear();
    periodos.open();
    for (periodos.first(); !periodos.eof(); periodos.next()) {
        const QString p = periodos.value(QStringLiteral("Num_Per")).toString().trimmed();
        combo->addItem(ConvertePeriodo(p, 1), p);
    }
    periodos.close();
    // Adding the first item to an empty combo makes it current, so the selection is removed to
    // force an explicit choice.
    combo->setCurrentIndex(-1);
}
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmTransfBol::TFrmTransfBol(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTransfBol"));
    setWindowTitle(QStringLiteral("TRANSFERIR BOLSAS"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    CbxPerOri = new QComboBox(this);
    CbxPerOri->setObjectName(QStringLiteral("CbxPerOri"));
    CbxPerDes = new QComboBox(this);
    CbxPerDes->setObjectName(QStringLiteral("CbxPerDes"));
    campos->addRow(QStringLiteral("Do Período"), CbxPerOri);
    campos->addRow(QStringLiteral("Para o Período"), CbxPerDes);
    layout->addLayout(campos);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancelar);
    layout->addLayout(barra);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's choice, not when preenche clears, fills or deselects a
    // combo, so loading a list does not run these handlers.
    connect(CbxPerOri, &QComboBox::activated, this, [this] { CbxOrigemChange(); });
    connect(CbxPerDes, &QComboBox::activated, this, [this] { CbxDestinoChange(); });
}

TFrmTransfBol::~TFrmTransfBol() = default;

void TFrmTransfBol::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmTransfBol::FormShow()
{
    PeriodoOrigem.clear();
    PeriodoDestino.clear();
    CbxPerOri->clear();
    CbxPerDes->clear();
    const Consultas* c = consultasDe(Tabela);
    if (c) {
        // The SQL depends on Tabela, so both data sets are rebuilt; deleting the old pair keeps
        // them from piling up as children of a dialog shown again. destinos_ is opened only once
        // an origin is chosen.
        delete origens_;
        delete destinos_;
        origens_ = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromLatin1(c->origens), this);
        destinos_ = new db::QueryDataSet(App::instance().DtbRADEZE(), QString::fromLatin1(c->destinos), this);
        try {
            RADEZE_UNIDADE::preenche(CbxPerOri, *origens_);
        } catch (const db::DbError& e) {
            ui::Prompts::error(e.message());
        }
    }
    habilitaOk();
}

void TFrmTransfBol::CbxOrigemChange()
{
    const QString origem = CbxPerOri->currentData().toString();
    // Choosing the same origin again keeps the destination. A different one drops it, because it
    // may no longer be later: with 2023/1 to 2023/2 chosen, moving the origin to 2024/1 makes
    // 2023/2 invalid.
    if (origem != PeriodoOrigem) {
        PeriodoOrigem = origem;
        PeriodoDestino.clear();
        try {
            destinos_->bind(QStringLiteral("Num_Per"), origem);
            RADEZE_UNIDADE::preenche(CbxPerDes, *destinos_);
        } catch (const db::DbError& e) {
            ui::Prompts::error(e.message());
        }
    }
    habilitaOk();
}

void TFrmTransfBol::CbxDestinoChange()
{
    PeriodoDestino = CbxPerDes->currentData().toString();
    habilitaOk();
}

void TFrmTransfBol::habilitaOk() { BtnOk->setEnabled(!PeriodoOrigem.isEmpty() && !PeriodoDestino.isEmpty()); }
