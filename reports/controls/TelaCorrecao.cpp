/*
 * Runs a grid of students for one of four exams and writes a single item of a record from a
 * double-click. Choosing an exam reads the list through the derived screen's Le, fills the grid
 * from linhas_, restores the current row and calls Lida. A double-click picks the dialog by
 * column, and Grava stores the value and reads everything again, so the grid shows what was read
 * back and not what was typed. Grid rows and linhas_ share the same index. The derived class must
 * call Monta, since the constructor creates the widgets but lays out only the exam choice.
 */
#include "reports/controls/TelaCorrecao.h"

#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/TMyCalendar.h"
#include "core/session/App.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmHoraDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

TelaCorrecao::TelaCorrecao(const QString& titulo, const QStringList& rotulos, const QStringList& titulos,
                           QWidget* parent)
    : TFrmControle(titulo, false, parent)
{
    auto* prova = new QGroupBox(QStringLiteral("Prova"), this);
    auto* botoes = new QHBoxLayout(prova);
    QRadioButton** radios[] = {&RbtMPE, &RbtMPO, &RbtFE, &RbtFO};
    const char* nomes[] = {"RbtMPE", "RbtMPO", "RbtFE", "RbtFO"};
    for (int i = 0; i < 4; ++i) {
        *radios[i] = new QRadioButton(rotulos.at(i), prova);
        (*radios[i])->setObjectName(QString::fromLatin1(nomes[i]));
        botoes->addWidget(*radios[i]);
        // Changing the exam toggles two buttons, the one left and the one chosen; reacting to the
        // checked one reads the list once.
        connect(*radios[i], &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Recarrega();
        });
    }
    {
        // Without the blocker the first check would call Recarrega from the constructor, when the
        // derived Le cannot be called yet and the grid does not exist.
        const QSignalBlocker b(RbtMPE);
        RbtMPE->setChecked(true);
    }
    Topo->insertWidget(Topo->count() - 1, prova);
    GrdAlunos = controles::Grade(this, QStringLiteral("GrdAlunos"), titulos);
    connect(GrdAlunos, &QTableWidget::cellDoubleClicked, this, &TelaCorrecao::CelulaClicada);
    LblQtde = new QLabel(this);
    LblQtde->setObjectName(QStringLiteral("LblQtde"));
}

void TelaCorrecao::Monta(const QList<QWidget*>& abaixo, const QList<QWidget*>& botoes)
{
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Qtde. de alunos apresentados:"), this));
    rodape->addWidget(LblQtde);
    rodape->addStretch();
    for (QWidget* b : botoes)
        rodape->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addWidget(GrdAlunos, 1);
    for (QWidget* w : abaixo)
        layout->addWidget(w);
    layout->addLayout(rodape);
    resize(1100, 650);
}

QString TelaCorrecao::TipoProva() const
{
    if (RbtMPO->isChecked())
        return QStringLiteral("MPO");
    if (RbtFE->isChecked())
        return QStringLiteral("FE");
    if (RbtFO->isChecked())
        return QStringLiteral("FO");
    // MPE is also the answer when no button is checked.
    return QStringLiteral("MPE");
}

// A failed read empties the list and still goes through the rest, so the grid, the count and the
// derived screen's buttons all reflect zero rows.
void TelaCorrecao::Recarrega()
{
    try {
        // Lives only inside the try block, so the wait cursor is gone before an error message is
        // shown.
        const ui::WaitCursor espera;
        linhas_ = Le(TipoProva(), PeriodoEfetivo());
    } catch (const db::DbError& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    {
        const QSignalBlocker b(GrdAlunos);
        GrdAlunos->setRowCount(static_cast<int>(linhas_.size()));
        for (int i = 0; i < linhas_.size(); ++i) {
            const controles::LinhaCorrecao& l = linhas_.at(i);
            // The seven texts follow the order of Coluna up to ColDatEnt; the derived screen's
            // extra texts start at ColSala.
            controles::PreencheLinha(GrdAlunos, i,
                                     QStringList{l.SGL_TUR, QString::number(l.chave.Cod_Alu), l.Nom_Alu,
                                                 controles::TextoData(l.DatPrvCalc),
                                                 controles::TextoHora(l.HorPrvCalc), l.NomHorCalc,
                                                 controles::TextoData(l.Dat_Ent)} +
                                         TextosExtras(l));
        }
        GrdAlunos->resizeColumnsToContents();
    }
    LblQtde->setText(QString::number(linhas_.size()));
    VoltaLinha(GrdAlunos, linhas_);
    Lida();
}

// Null when no row is current. The pointer goes into linhas_, so it must not be kept across a
// Recarrega.
const controles::LinhaCorrecao* TelaCorrecao::Atual() const
{
    const int i = GrdAlunos->currentRow();
    return i >= 0 && i < linhas_.size() ? &linhas_.at(i) : nullptr;
}

void TelaCorrecao::CelulaClicada(int linha, int coluna)
{
    if (linha < 0 || linha >= linhas_.size())
        return;
    // A copy, because Grava replaces linhas_ through Recarrega and a reference into it would be
    // left dangling.
    const controles::LinhaCorrecao l = linhas_.at(linha);
    switch (coluna) {
    case ColDatPrv:
        // A cancelled picker gives an invalid date, and then nothing is written.
        if (const QDate d = EscolheData(DataInicialProva(l)); d.isValid())
            Grava(l, controles::ItemCorrecao::DatPrv, d);
        break;
    case ColHorPrv:
        EditaHora(l);
        break;
    case ColProfessor:
        EditaProfessor(l);
        break;
    case ColDatEnt:
        if (const QDate d = EscolheData(l.Dat_Ent); d.isValid())
            Grava(l, controles::ItemCorrecao::DatEnt, d);
        break;
    default:
        // Also reached for the class, code and name columns, so an EditaExtra must check the
        // column it is given.
        EditaExtra(l, coluna);
    }
}

QDate TelaCorrecao::EscolheData(const QDate& inicial)
{
    TMyCalendar calendario(this);
    // A row with no date yet opens on the server's date, not on the workstation's.
    calendario.setDataSelecionada(inicial.isValid() ? inicial : ObtemDataServidor());
    return ui::runModal(calendario) == QDialog::Accepted ? calendario.DataSelecionada() : QDate();
}

void TelaCorrecao::EditaHora(const controles::LinhaCorrecao& l)
{
    TFrmHoraDlg hora(this);
    if (ui::runModal(hora) == QDialog::Accepted && hora.Hora().isValid())
        Grava(l, controles::ItemCorrecao::HorPrv, hora.Hora());
}

void TelaCorrecao::EditaProfessor(const controles::LinhaCorrecao& l)
{
    if (const std::optional<ProfessorEscolhido> p = TFrmConPro::EscolheProfessor(this))
        Grava(l, controles::ItemCorrecao::CodPro, p->CodPro);
}

bool TelaCorrecao::Grava(const controles::LinhaCorrecao& l, controles::ItemCorrecao item, const QVariant& valor)
{
    // Must come before Recarrega, which looks for the remembered row once the grid is filled
    // again.
    LembraLinha(l.chave);
    try {
        controles::GravaItemCorrecao(App::instance().DtbRADEZE(), l.chave, CodigoProva(), item, valor);
    } catch (const db::DbError& e) {
        // The list is read before the message appears, so the user sees the stored state behind
        // it.
        Recarrega();
        erros::Mostra(e);
        return false;
    }
    Recarrega();
    return true;
}
