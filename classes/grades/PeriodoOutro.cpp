/*
 * Adds an entry to a period list for typing a period by hand, and puts the typed period in the
 * list as its choice.
 */
#include "classes/grades/PeriodoOutro.h"

#include "core/data/Periodos.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>

namespace periodo_outro {

namespace {
const QString kOutro = QStringLiteral("<Outro>");
}

void Acrescenta(QComboBox* periodos) { periodos->addItem(kOutro); }

bool Escolhido(QComboBox* periodos, QLineEdit* mascara, int indice)
{
    if (periodos->itemText(indice) != kOutro) {
        mascara->hide();
        return false;
    }
    periodos->setCurrentIndex(-1);
    mascara->show();
    mascara->setFocus();
    return true;
}

bool Digitado(QComboBox* periodos, QLineEdit* mascara)
{
    const QString t = mascara->text();
    if (t.size() < 6)
        return false;
    if (t.trimmed() == "/" || t.at(0) < '1' || t.at(0) > '8') {
        ui::Prompts::error(QStringLiteral("Período inválido."));
        mascara->clear();
        mascara->setFocus();
        return false;
    }
    // The period is searched for and stored with a leading space. A new one goes in before the
    // last item, so <Outro> stays at the end.
    if (periodos->findText(' ' + t) < 0)
        periodos->insertItem(periodos->count() - 1, ' ' + t);
    SelecionaItemCombo(periodos, t);
    mascara->clear();
    mascara->hide();
    return true;
}

}  // namespace periodo_outro
