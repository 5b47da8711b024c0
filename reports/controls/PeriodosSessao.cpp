/*
 * Fills a period combo around the session's current period and selects that one; ComboPeriodos
 * creates the widget and leaves the filling to PeriodosDaSessao.
 */
#include "reports/controls/PeriodosSessao.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace controles {

void PeriodosDaSessao(QComboBox* combo, int antes, int depois)
{
    const QString atual = App::instance().session().Num_PerAtu;
    // Holds until return, so neither the filling nor the selection reaches slots already
    // connected.
    const QSignalBlocker b(combo);
    PreenchePeriodos(atual, combo, 1, antes, depois);
    SelecionaItemCombo(combo, ConvertePeriodo(atual, 1));
}

QComboBox* ComboPeriodos(QWidget* pai, int antes, int depois)
{
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QStringLiteral("CbxPeriodo"));
    PeriodosDaSessao(combo, antes, depois);
    return combo;
}

}  // namespace controles
