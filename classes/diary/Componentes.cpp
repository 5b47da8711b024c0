/*
 * Builds and shows the widgets that several diary screens share: list grids, the period combo,
 * child windows, OK/CANCELAR dialogs and the class search. The helpers keep no state between
 * calls; they work on the widgets and callbacks passed in. MostraComoFilha and TrazParaFrente form
 * a pair, since the second recognises whether the first placed the screen inside an MDI area.
 * BotoesOkCancelar connects the cancel button itself and leaves OK to the caller, whose handler
 * can use GravaDialogo to decide how the dialog ends.
 */
#include "classes/diary/Componentes.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConTurma.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QPushButton>
#include <QTableWidgetItem>

namespace diario {

QTableWidgetItem* Celula(const QString& texto, Qt::Alignment alinhamento)
{
    auto* i = new QTableWidgetItem(texto);
    i->setTextAlignment(alinhamento | Qt::AlignVCenter);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return i;
}

void PreparaGrade(QTableWidget* grade)
{
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    grade->resizeColumnsToContents();
}

void MostraPeriodo(QComboBox* combo, const QString& periodo, int antes, int depois)
{
    // Signals stay blocked until the function returns, so neither the filling nor the selection
    // triggers the screen's change handler.
    const QSignalBlocker b(combo);
    PreenchePeriodos(periodo, combo, 1, antes, depois);
    SelecionaItemCombo(combo, ConvertePeriodo(periodo, 1));
}

void MostraComoFilha(QWidget* origem, QWidget* tela)
{
    // The search starts at the origin itself and climbs its parents; a null origin simply ends up
    // as a window without a parent.
    QWidget* w = origem;
    while (w && !qobject_cast<QMdiArea*>(w))
        w = w->parentWidget();
    if (auto* area = qobject_cast<QMdiArea*>(w)) {
        area->addSubWindow(tela)->showMaximized();
        return;
    }
    // Qt::Window keeps the screen a separate window although it now has a parent. Changing the
    // parent hides a widget, hence the show() after it.
    tela->setParent(origem ? origem->window() : nullptr, Qt::Window);
    tela->show();
}

void TrazParaFrente(QWidget* tela)
{
    // addSubWindow wraps the screen in a QMdiSubWindow, so it is the frame, not the screen, that
    // must be maximised and activated.
    auto* sub = qobject_cast<QMdiSubWindow*>(tela->parentWidget());
    QWidget* janela = sub ? static_cast<QWidget*>(sub) : tela->window();
    janela->showMaximized();
    janela->raise();
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        janela->activateWindow();
}

QHBoxLayout* BotoesOkCancelar(QDialog* dialogo, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* botoes = new QHBoxLayout;
    ok = Botao(dialogo, QStringLiteral("BtnOk"), QStringLiteral("&OK"));
    cancelar = Botao(dialogo, QStringLiteral("BtnCancelar"), QStringLiteral("&CANCELAR"));
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    QObject::connect(cancelar, &QPushButton::clicked, dialogo, &QDialog::reject);
    return botoes;
}

void GravaDialogo(QDialog* dialogo, const std::function<bool()>& grava)
{
    try {
        if (!grava()) {
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
            dialogo->reject();
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    dialogo->accept();
}

std::optional<fch::Turma> EscolheTurma(QWidget* pai, const QString& periodo, int codAlu)
{
    TFrmConTurma pesquisa(pai);
    pesquisa.Periodo = periodo;
    pesquisa.TiposCurso = 3;
    pesquisa.TravaTiposCurso = true;
    pesquisa.CodAlu = codAlu;
    // Accepting the search without choosing a class counts as no choice, the same as cancelling.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return std::nullopt;
    return fch::Turma{periodo, pesquisa.CodCur, pesquisa.NumNiv, pesquisa.NumTur};
}

}  // namespace diario
