/*
 * Counts how many students of the previous period enrolled again in the current one and prints the
 * result. Choosing a period derives the previous one, and each deadline is checked against the
 * dates of its own period when it is picked or the period changes. Calcular validates both dates,
 * asks for confirmation, leaves the counting to captacao::FnPerdaAlunos and writes three counts
 * into read-only fields. Relatorio builds the page from those field texts, so printing depends on
 * a calculation having filled them.
 */
#include "reports/audits/TFrmPIPdaAluPer.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/audits/CaptacaoPerda.h"
#include "reports/audits/RelatoriosAuditoria.h"
#include "reports/controls/PeriodosSessao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* leitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    return e;
}

CampoData* prazo(QWidget* pai, const char* nome)
{
    auto* c = new CampoData(pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Reads the field with the server's date as reference, not the workstation's. A text that is no
// date gives an invalid QDate, which both callers test for.
QDate dataDe(const CampoData* c) { return LeData(c->text().trimmed(), ObtemDataServidor()); }

// A zero count becomes an empty text: 12 gives "12", 0 gives "". Calcular relies on this when it
// decides whether the report can be printed.
QString contagem(int n) { return n > 0 ? QString::number(n) : QString(); }

}  // namespace

TFrmPIPdaAluPer::TFrmPIPdaAluPer(QWidget* parent) : QWidget(parent)
{
    // The screen deletes itself when closed, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RELATÓRIO DE PERDA DE ALUNOS ENTRE PERÍODOS"));
    CbxPeriodo = controles::ComboPeriodos(this, 9, 9);
    EdtPeriodoAnt = leitura(this, "EdtPeriodoAnt");
    wwDclDatAtual = prazo(this, "wwDclDatAtual");
    wwDclDatAnterior = prazo(this, "wwDclDatAnterior");
    EdtTotAlu = leitura(this, "EdtTotAlu");
    EdtTotAluAtu = leitura(this, "EdtTotAluAtu");
    EdtTotAluAnt = leitura(this, "EdtTotAluAnt");
    BtnAtuEst = new QPushButton(QStringLiteral("&CALCULAR"), this);
    BtnAtuEst->setObjectName(QStringLiteral("BtnAtuEst"));
    BtnAtuEst->setToolTip(QStringLiteral("Calcula a perda de alunos entre períodos"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime as informações da tela"));
    BtnImprimir->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Período atual"), CbxPeriodo);
    form->addRow(QStringLiteral("Período anterior"), EdtPeriodoAnt);
    form->addRow(QStringLiteral("Data limite da matrícula (1)"), wwDclDatAtual);
    form->addRow(QStringLiteral("Data limite da matrícula (2)"), wwDclDatAnterior);
    form->addRow(QStringLiteral("Nº de alunos do período anterior rematriculados no período atual (respeitando as datas limites)."),
                 EdtTotAlu);
    form->addRow(QStringLiteral("Nº de alunos matriculados no período atual até a data limite (incluindo alunos TROU)."),
                 EdtTotAluAtu);
    form->addRow(QStringLiteral("Nº de alunos matriculados no período anterior até a data limite"), EdtTotAluAnt);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAtuEst);
    botoes->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(botoes);

    // Filled here by hand because PeriodoMudou is connected only on the next line and does not run
    // for the period the combo starts with.
    EdtPeriodoAnt->setText(captacao::PeriodoAnteriorPerda(CbxPeriodo->currentText()));
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmPIPdaAluPer::PeriodoMudou);
    // Both lambdas read the period at the moment a date is picked, so the check follows the
    // current selection.
    connect(wwDclDatAtual, &CampoData::dataEscolhida, this, [this] { ConfereDeadline(wwDclDatAtual, PeriodoAtual()); });
    connect(wwDclDatAnterior, &CampoData::dataEscolhida, this,
            [this] { ConfereDeadline(wwDclDatAnterior, EdtPeriodoAnt->text()); });
    connect(BtnAtuEst, &QPushButton::clicked, this, &TFrmPIPdaAluPer::Calcular);
    // Relatorio and the print call stay inside the try because an exception must not escape from a
    // slot into Qt's event loop.
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        try {
            report::printWithDialog(Relatorio(), this);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    });
}

QString TFrmPIPdaAluPer::PeriodoAtual() const { return CbxPeriodo->currentText().trimmed(); }

void TFrmPIPdaAluPer::PeriodoMudou()
{
    // Must come before the checks: the second one reads the previous period back from this field.
    EdtPeriodoAnt->setText(captacao::PeriodoAnteriorPerda(PeriodoAtual()));
    // The second deadline is checked only when the first passes, so the focus stays on the first
    // field that fails.
    if (ConfereDeadline(wwDclDatAtual, PeriodoAtual()))
        ConfereDeadline(wwDclDatAnterior, EdtPeriodoAnt->text());
}

bool TFrmPIPdaAluPer::ConfereDeadline(CampoData* campo, const QString& periodoMostrado)
{
    const QDate data = dataDe(campo);
    // A blank or unreadable date, or a missing period, counts as passing because there is nothing
    // to compare. Calcular is where blank and invalid dates are refused.
    if (campo->text().trimmed().isEmpty() || !data.isValid() || periodoMostrado.isEmpty())
        return true;
    const auto [inicio, fim] = ObtemDatasPeriodo(ConvertePeriodo(periodoMostrado, 0));
    if (ValidaDataPeriodo(data, inicio, fim))
        return true;
    campo->setFocus();
    return false;
}

bool TFrmPIPdaAluPer::Calcular()
{
    // Blank fields are tested before parsing, so that a missing date and a mistyped one get
    // different messages.
    if (wwDclDatAtual->text().trimmed().isEmpty() || wwDclDatAnterior->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe as datas limite da matrícula."));
        return false;
    }
    const QDate atual = dataDe(wwDclDatAtual);
    const QDate anterior = dataDe(wwDclDatAnterior);
    if (!atual.isValid() || !anterior.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return false;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Esta operação pode demorar alguns minutos. Prossegue?")))
        return false;
    try {
        // Declared inside the try block, so it is destroyed before the catch handler shows its
        // message.
        const ui::WaitCursor espera;
        // There may be no previous period. An empty string is then passed on as it is, without
        // going through ConvertePeriodo.
        const QString periodoAnt = EdtPeriodoAnt->text();
        const captacao::Perda p = captacao::FnPerdaAlunos(
            App::instance().DtbRADEZE(), ConvertePeriodo(PeriodoAtual(), 0),
            periodoAnt.isEmpty() ? QString() : ConvertePeriodo(periodoAnt, 0), atual, anterior);
        EdtTotAlu->setText(contagem(p.TotAlu));
        EdtTotAluAtu->setText(contagem(p.TotAluAtu));
        EdtTotAluAnt->setText(contagem(p.TotAluAnt));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    // Follows from contagem: a count of 0 leaves EdtTotAlu empty and printing disabled, while a
    // count of 35 enables it.
    BtnImprimir->setEnabled(!EdtTotAlu->text().isEmpty());
    return true;
}

report::PageModel TFrmPIPdaAluPer::Relatorio() const
{
    // Takes the texts on screen and computes nothing again. The seven values go by position, so
    // their order must match what TFrmImPdaAluPer expects.
    return TFrmImPdaAluPer({PeriodoAtual(), EdtPeriodoAnt->text(), wwDclDatAtual->text(), wwDclDatAnterior->text(),
                            EdtTotAlu->text(), EdtTotAluAtu->text(), EdtTotAluAnt->text()});
}

REGISTER_SCREEN("MitPdaAluPer", OpenMode::Child, TFrmPIPdaAluPer)
