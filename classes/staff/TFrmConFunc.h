#pragma once

#include "core/kit/TFrmPesquisa.h"

class QLineEdit;

// "PESQUISAR FUNCIONÁRIO": the staff register by REM or by the beginning of the name.
class TFrmConFunc : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConFunc(QWidget* parent = nullptr);

    // The chosen employee's REM.
    QString NumREM;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;

private:
    QLineEdit* EdtREM;
    QLineEdit* EdtNome;
};
