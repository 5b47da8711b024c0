/*
 * Shows one row with the virtual revenue, the budget drawn from it and the expense of the revision
 * courses and extra activities of a period. MostraDespesa does all the work: it reads the figures,
 * applies the typed percentage and fills the grid. It runs once when the dialog opens, on the
 * confirm button, and on a change of period while a percentage is typed. The percentage itself is
 * not stored by this class.
 */
#include "reports/expenses/TFrmCDPRev.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/AjustesTela.h"
#include "reports/controls/GradeControle.h"
#include "reports/expenses/DespesasProfessores.h"
#include "reports/expenses/PecasDespesas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCDPRev::TFrmCDPRev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCDPRev"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CDP(2) - DESPESAS DE PROFESSORES - CURSOS DE REVISÃO E ATIVIDADES EXTRAS"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    CbxNumPer = pecas::Periodos(this, topo, 2, 2);
    EdtSglUni = pecas::Unidade(this, topo);
    topo->addWidget(new QLabel(QStringLiteral("Verba - %"), this));
    // Set before textChanged is connected, so the initial 0 does not enable the confirm button;
    // the first edit does. The constructor already shows the figures for 0.
    EdtPerVerba = new QLineEdit(QStringLiteral("0"), this);
    EdtPerVerba->setObjectName(QStringLiteral("EdtPerVerba"));
    EdtPerVerba->setMaxLength(3);
    topo->addWidget(EdtPerVerba);
    BtnConfirma = new QPushButton(QStringLiteral("&CONFIRMA"), this);
    BtnConfirma->setObjectName(QStringLiteral("BtnConfirma"));
    BtnConfirma->setEnabled(false);
    topo->addWidget(BtnConfirma);
    topo->addStretch(1);
    layout->addLayout(topo);
    wwDbgMatCPV = controles::Grade(this, QStringLiteral("wwDbgMatCPV"),
                                   {QStringLiteral("Receita \nVirtual \nGeral no \nPeríodo"),
                                    QStringLiteral("Valor \nda \nVerba"),
                                    QStringLiteral("Despesa no \nPeríodo com \nTurmas \nCadastradas")});
    ui::AjustaColunas(*wwDbgMatCPV);
    layout->addWidget(wwDbgMatCPV, 1);

    connect(EdtPerVerba, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnConfirma->setEnabled(!t.trimmed().isEmpty()); });
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmCDPRev::MostraDespesa);
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] {
        if (!EdtPerVerba->text().trimmed().isEmpty())
            MostraDespesa();
    });
    // Comes last because it needs the grid and the fields, and it leaves the focus on the
    // percentage.
    MostraDespesa();
}

void TFrmCDPRev::MostraDespesa()
{
    ui::WaitCursor espera;
    // Emptied before reading, so a failed read or a period without data leaves no figures of the
    // previous choice on screen.
    wwDbgMatCPV->setRowCount(0);
    cdp::DespesaRevisao d;
    try {
        d = cdp::LeDespesaRevisao(App::instance().DtbRADEZE(), ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0),
                                  EdtSglUni->text());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Without data for the period the grid stays empty, which keeps "nothing stored" apart from a
    // row of zeros.
    if (d.existe) {
        wwDbgMatCPV->setRowCount(1);
        // The budget is computed here from the typed text and the revenue just read: 10 on a
        // revenue of 50,000.00 gives 5,000.00. Values follow the column order: revenue, budget,
        // expense.
        controles::PreencheLinha(wwDbgMatCPV, 0,
                                 {FormataMoeda(d.receita), FormataMoeda(cdp::Verba(EdtPerVerba->text(), d.receita)), FormataMoeda(d.despesa)});
    }
    EdtPerVerba->setFocus();
}
