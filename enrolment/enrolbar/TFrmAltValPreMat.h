#pragma once

#include "core/data/TDmOpePeriodo.h"
#include "enrolment/enrolbar/DialogoValidade.h"

// "DIGITE A NOVA DATA DE VALIDADE DA PRÉ-MATRÍCULA": a new validity date for a written pre-enrolment. GRAVAR
// asks, then writes it through the server, which refuses an enrolment that is no longer a pre-enrolment; a
// failure is shown and the dialog stays open.
class TFrmAltValPreMat : public DialogoValidade {
    Q_OBJECT

public:
    TFrmAltValPreMat(const TDmOpePeriodo::ChaveMatricula& chave, QWidget* parent = nullptr);

    void Grava() override;

private:
    TDmOpePeriodo::ChaveMatricula chave_;
};
