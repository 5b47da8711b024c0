/*
 * Builds the controls that the expense and pay-band dialogs place in their top row: a period
 * combo, a branch panel and a language box. Each function creates its widgets under the given
 * parent, appends them to the caller's layout and returns the one object the caller reads later.
 * Nothing is kept between calls.
 */
#include "reports/expenses/PecasDespesas.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace pecas {

QComboBox* Periodos(QWidget* pai, QHBoxLayout* linha, int antes, int depois)
{
    linha->addWidget(new QLabel(QStringLiteral("Período:"), pai));
    auto* combo = new QComboBox(pai);
    combo->setObjectName(QStringLiteral("CbxNumPer"));
    linha->addWidget(combo);
    const QString atual = App::instance().session().Num_PerAtu;
    PreenchePeriodos(atual, combo, 1, antes, depois);
    // The items hold the converted form of the period, so the session's value needs the same
    // conversion to be found. Selecting here, before the caller connects its slots, triggers no
    // reload.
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

QButtonGroup* Idiomas(QWidget* pai, QHBoxLayout* linha, const QString& titulo, bool geral)
{
    auto* caixa = new QGroupBox(titulo, pai);
    auto* radios = new QHBoxLayout(caixa);
    auto* grupo = new QButtonGroup(pai);
    const struct {
        const char* nome;
        const char* texto;
        char letra;
    } opcoes[] = {{"RbtIng", "Inglês", 'I'}, {"RbtEsp", "Espanhol", 'E'}, {"RbtPor", "Português", 'P'}, {"RbtGer", "Geral", 0}};
    for (const auto& o : opcoes) {
        if (!geral && o.letra == 0)
            continue;
        auto* b = new QRadioButton(QString::fromUtf8(o.texto), caixa);
        b->setObjectName(QString::fromLatin1(o.nome));
        // The letter is the button's id: checkedId() gives 73 for 'I'. The 0 of RbtGer stays
        // distinct from the -1 Qt returns when nothing is checked.
        grupo->addButton(b, o.letra);
        radios->addWidget(b);
    }
    grupo->buttons().constFirst()->setChecked(true);
    linha->addWidget(caixa);
    return grupo;
}

}  // namespace pecas
