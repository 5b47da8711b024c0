#include "reports/expenses/PecasDespesas.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/statistics/Estatisticas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace pecas {

QString Valor(db::Money v)
{
    return estatisticas::Decimal2(double(v.cents()) / 100.0);
}

QComboBox* Periodos(QWidget* pai, QHBoxLayout* linha, int antes, int depois)
{
    linha->addWidget(new QLabel(QStringLiteral("Período:"), pai));
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QStringLiteral("CbxNumPer"));
    linha->addWidget(combo);
    const QString atual = App::instance().session().Num_PerAtu;
    PreenchePeriodos(atual, combo, 1, antes, depois);
    SelecionaItemCombo(combo, ConvertePeriodo(atual, 1));
    return combo;
}

QLineEdit* Unidade(QWidget* pai, QHBoxLayout* linha)
{
    auto* painel = new QGroupBox(QStringLiteral("Unidade"), pai);
    painel->setObjectName(QStringLiteral("PanUnidade"));
    auto* dentro = new QHBoxLayout(painel);
    auto* sigla = new QLineEdit(App::instance().session().Sgl_Uni, painel);
    sigla->setObjectName(QStringLiteral("EdtSglUni"));
    sigla->setReadOnly(true);
    dentro->addWidget(sigla);
    linha->addWidget(painel);
    return sigla;
}

}  // namespace pecas
