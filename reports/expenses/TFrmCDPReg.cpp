/*
 * Calculates the teacher expenses of a period's regular levels and shows them per level and in
 * total. Calcula has the figures worked out in the database, reads them into niveis_, and
 * MostraNiveis and MostraTotal draw the grid and the panels from that list. Changing the period,
 * the previous period or the language empties the list, so the figures on screen match the choices
 * above them. AbreAjuste edits the trial teachers of the selected level and then recalculates,
 * returning to that level through nivelLembrado_.
 */
#include "reports/expenses/TFrmCDPReg.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/AjustesTela.h"
#include "reports/controls/GradeControle.h"
#include "reports/expenses/PecasDespesas.h"
#include "reports/expenses/TFrmCDPAju.h"
#include "reports/statistics/Estatisticas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* Painel(QWidget* pai, const QString& nome)
{
    auto* p = new QLabel(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(110);
    return p;
}

// The share of the revenue, none when there is no revenue to divide by.
QString TextoPercentual(db::Money custo, db::Money receita)
{
    // The zero test comes first to avoid a division by zero: a cost of 300.00 with no revenue is
    // shown as the text for 0.
    return FormataPercentual(receita.cents() == 0 ? 0.0 : cdp::Percentual(custo, receita));
}

}  // namespace

TFrmCDPReg::TFrmCDPReg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCDPReg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CDP(1) - CONTROLE DE DESPESAS DE PROFESSORES - CURSOS REGULARES"));
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    CbxNumPer = pecas::Periodos(this, topo, 3, 3);
    topo->addWidget(new QLabel(QStringLiteral("Período anterior"), this));
    CbxNumPerAnt = new QComboBox(this);
    CbxNumPerAnt->setObjectName(QStringLiteral("CbxNumPerAnt"));
    topo->addWidget(CbxNumPerAnt);
    EdtSglUni = pecas::Unidade(this, topo);
    idiomas_ = pecas::Idiomas(this, topo, QStringLiteral("Idioma"), true);
    // Idiomas checks its first button, English; this dialog starts on the general choice, whose id
    // is 0.
    idiomas_->button(0)->setChecked(true);
    BtnCalcula = new QPushButton(QStringLiteral("&CALCULAR"), this);
    BtnCalcula->setObjectName(QStringLiteral("BtnCalcula"));
    topo->addWidget(BtnCalcula);
    LblProgresso = new QLabel(QStringLiteral("Progresso"), this);
    LblProgresso->setObjectName(QStringLiteral("LblProgresso"));
    PgbProgresso = new QProgressBar(this);
    PgbProgresso->setObjectName(QStringLiteral("PgbProgresso"));
    PgbProgresso->setRange(0, 100);
    topo->addWidget(LblProgresso);
    topo->addWidget(PgbProgresso);
    topo->addStretch(1);
    layout->addLayout(topo);

    DbgeCDPReg = controles::Grade(this, QStringLiteral("DbgeCDPReg"),
                                  {QStringLiteral("Nível"), QStringLiteral("Qtd. de Turmas"),
                                   QStringLiteral("Média ARC do\nPeríodo Anterior"),
                                   QStringLiteral("Valor Integral da\nMensalidade no Período"), QStringLiteral("Receita"),
                                   QStringLiteral("Professores Existentes\nSalário + Repouso + Correção +\n"
                                                  "Pr. Assid. + Anuênio + Encargos"),
                                   QStringLiteral("Professores Existentes\n% Despesa"),
                                   QStringLiteral("Professores Tentativa\nSalário + Repouso + Correção +\n"
                                                  "Pr. Assid. + Anuênio + Encargos"),
                                   QStringLiteral("Professores Tentativa\n% Despesa")});
    ui::AjustaColunas(*DbgeCDPReg);
    layout->addWidget(DbgeCDPReg, 1);

    auto* totais = new QHBoxLayout;
    totais->addWidget(new QLabel(QStringLiteral("Totais"), this));
    totais->addWidget(new QLabel(QStringLiteral("Receita Virutal"), this));
    PanReceita = Painel(this, QStringLiteral("PanReceita"));
    totais->addWidget(PanReceita);
    totais->addWidget(new QLabel(QStringLiteral("Despesas Prof.Existente"), this));
    PanSalExi = Painel(this, QStringLiteral("PanSalExi"));
    PanDpaExi = Painel(this, QStringLiteral("PanDpaExi"));
    totais->addWidget(PanSalExi);
    totais->addWidget(PanDpaExi);
    totais->addWidget(new QLabel(QStringLiteral("Despesas Prof.Tentativa"), this));
    PanSalTen = Painel(this, QStringLiteral("PanSalTen"));
    PanDpaTen = Painel(this, QStringLiteral("PanDpaTen"));
    totais->addWidget(PanSalTen);
    totais->addWidget(PanDpaTen);
    totais->addStretch(1);
    PanAjuste = new QPushButton(QStringLiteral("TENTATIVA   DE   AJUSTE"), this);
    PanAjuste->setObjectName(QStringLiteral("PanAjuste"));
    PanAjuste->setFlat(true);
    totais->addWidget(PanAjuste);
    layout->addLayout(totais);

    // Leaves the full progress bar visible for half a second after a calculation, then hides it
    // with its label.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] {
        LblProgresso->hide();
        PgbProgresso->hide();
    });
    LblProgresso->hide();
    PgbProgresso->hide();

    // Must come after all the widgets exist, because it ends in LimpaCalculo, which touches the
    // grid, the total panels and PanAjuste. It precedes the connections, so filling the combos
    // here starts no slot.
    MudaPeriodo();
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, [this] { MudaPeriodo(); });
    connect(CbxNumPerAnt, &QComboBox::currentIndexChanged, this, [this] { LimpaCalculo(); });
    connect(idiomas_, &QButtonGroup::idClicked, this, [this] { LimpaCalculo(); });
    connect(BtnCalcula, &QPushButton::clicked, this, &TFrmCDPReg::BtnCalculaClick);
    connect(PanAjuste, &QPushButton::clicked, this, &TFrmCDPReg::AbreAjuste);
}

QString TFrmCDPReg::Periodo() const
{
    // Converts the combo's display text back to the form the database calls take.
    return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

QString TFrmCDPReg::PeriodoAnterior() const
{
    // An empty combo gives an empty string instead of converting an empty text.
    return CbxNumPerAnt->count() == 0 ? QString() : ConvertePeriodo(CbxNumPerAnt->currentText().trimmed(), 0);
}

cdp::Idiomas TFrmCDPReg::IdiomasEscolhidos() const
{
    const int letra = idiomas_->checkedId();
    // Ids above 0 are language letters, such as 69 for 'E'. The general button's 0, and -1 for no
    // button, both mean all languages.
    return letra > 0 ? cdp::Idiomas::Um(QChar(letra)) : cdp::Idiomas::Geral();
}

void TFrmCDPReg::MudaPeriodo()
{
    // Clearing and refilling the combo would emit currentIndexChanged and run LimpaCalculo
    // repeatedly; it is blocked here and called once at the end.
    const QSignalBlocker bloqueio(CbxNumPerAnt);
    CbxNumPerAnt->clear();
    for (int i = 0; i < CbxNumPer->count(); ++i)
        CbxNumPerAnt->addItem(CbxNumPer->itemText(i));
    estatisticas::RemovePeriodosPosteriores(CbxNumPerAnt, CbxNumPer->currentText());
    // Proposes the last period left in the list. With none left the index is -1, which Qt takes as
    // no selection, and PeriodoAnterior then returns an empty string.
    CbxNumPerAnt->setCurrentIndex(CbxNumPerAnt->count() - 1);
    LimpaCalculo();
}

void TFrmCDPReg::LimpaCalculo()
{
    // The list is emptied before MostraTotal runs, so the totals are summed over nothing and show
    // zero. The adjustment button is disabled because there is no level to adjust.
    niveis_.clear();
    DbgeCDPReg->setRowCount(0);
    MostraTotal();
    PanAjuste->setEnabled(false);
}

void TFrmCDPReg::BtnCalculaClick()
{
    // A calculation asked for by the button starts afresh, so the selection goes to the first
    // level instead of the last one adjusted.
    nivelLembrado_.clear();
    Calcula(true);
}

void TFrmCDPReg::Calcula(bool geraTentativa)
{
    ui::WaitCursor espera;
    LblProgresso->show();
    PgbProgresso->setValue(0);
    PgbProgresso->show();
    // Old figures go before the database is called; if it fails, the grid stays empty and the
    // adjustment button disabled.
    LimpaCalculo();
    try {
        // Order matters: the first call works out the figures that LeNiveis then reads with the
        // same period, branch and languages.
        auto& c = App::instance().DtbRADEZE();
        cdp::Calcula(c, Periodo(), PeriodoAnterior(), EdtSglUni->text(), IdiomasEscolhidos(), geraTentativa);
        niveis_ = cdp::LeNiveis(c, Periodo(), EdtSglUni->text(), IdiomasEscolhidos());
    } catch (const std::exception& e) {
        LblProgresso->hide();
        PgbProgresso->hide();
        erros::Mostra(e);
        return;
    }
    MostraNiveis();
    MostraTotal();
    PanAjuste->setEnabled(!niveis_.isEmpty());
    PgbProgresso->setValue(100);
    // Only a successful run reaches the timer; the failure path above hides the progress at once.
    timer_->start();
}

void TFrmCDPReg::MostraNiveis()
{
    DbgeCDPReg->setRowCount(int(niveis_.size()));
    // Row 0 is the fallback when no level is remembered or the remembered one is no longer listed.
    // If it is found at index 3, row 3 is selected.
    int atual = 0;
    for (int i = 0; i < niveis_.size(); ++i) {
        const cdp::Nivel& n = niveis_.at(i);
        controles::PreencheLinha(DbgeCDPReg, i,
                                 {n.nivel, QString::number(n.qtdTur), estatisticas::Decimal2(n.mediaArc.toDouble()),
                                  FormataMoeda(n.valorInt), FormataMoeda(n.receita), FormataMoeda(n.valorTot),
                                  estatisticas::Decimal2(cdp::Percentual(n.valorTot, n.receita)), FormataMoeda(n.valorTotTen),
                                  estatisticas::Decimal2(cdp::Percentual(n.valorTotTen, n.receita))});
        if (!nivelLembrado_.isEmpty() && n.nivel == nivelLembrado_ && atual == 0)
            atual = i;
    }
    if (!niveis_.isEmpty())
        DbgeCDPReg->selectRow(atual);
}

void TFrmCDPReg::MostraTotal()
{
    // The total percentages come from the summed amounts, not from an average of the rows. Costs
    // of 100 on a revenue of 200 and 100 on 800 are 50% and 12.5% by level, but 200 on 1000, or
    // 20%, in total.
    db::Money receita, existente, tentativa;
    for (const cdp::Nivel& n : niveis_) {
        receita += n.receita;
        existente += n.valorTot;
        tentativa += n.valorTotTen;
    }
    PanReceita->setText(FormataMoeda(receita));
    PanSalExi->setText(FormataMoeda(existente));
    PanSalTen->setText(FormataMoeda(tentativa));
    PanDpaExi->setText(TextoPercentual(existente, receita));
    PanDpaTen->setText(TextoPercentual(tentativa, receita));
}

void TFrmCDPReg::AbreAjuste()
{
    // The grid row is used as an index into niveis_, which holds because MostraNiveis fills the
    // rows in list order without sorting.
    const int linha = DbgeCDPReg->currentRow();
    if (linha < 0 || linha >= niveis_.size())
        return;
    // A copy, because Calcula empties niveis_ and a reference into it would then dangle.
    const cdp::Nivel nivel = niveis_.at(linha);
    TFrmCDPAju ajuste(this, Periodo(), nivel);
    if (ui::runModal(ajuste) != QDialog::Accepted)
        return;
    // Set before Calcula, which looks the level up by name while refilling the grid. Passing false
    // keeps the trial teachers just edited instead of asking for the trial rows to be generated
    // again.
    nivelLembrado_ = nivel.nivel;
    Calcula(false);
}
