/*
 * Runs the save in order: date check, confirmation, server write, and accept only after the write
 * succeeded. The enrolment key is fixed at construction.
 */
#include "enrolment/enrolbar/TFrmAltValPreMat.h"

#include "core/kit/MensagensErro.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

TFrmAltValPreMat::TFrmAltValPreMat(const TDmOpePeriodo::ChaveMatricula& chave, QWidget* parent)
    : DialogoValidade(parent, QStringLiteral("FrmAltValPreMat"), QStringLiteral("DIGITE A NOVA DATA DE VALIDADE DA PRÉ-MATRÍCULA")),
      chave_(chave)
{
    // Wide enough for the caption to be read whole.
    setMinimumWidth(460);
}

void TFrmAltValPreMat::Grava()
{
    if (!ValidaValidade())
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma alteração de data de validade da pré-matrícula?")))
        return;
    try {
        // Its scope ends before the catch block runs, so the wait cursor is gone when the error is
        // shown.
        ui::WaitCursor espera;
        TDmOpePeriodo::StpAltValPreMat(chave_, Validade());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    accept();
}
