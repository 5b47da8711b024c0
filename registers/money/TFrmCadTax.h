#pragma once

#include "core/kit/TFrmCadastro.h"

#include <functional>
#include <memory>

namespace Ui {
class TFrmCadTax;
}

// The fees the branch charges: a description and a value each; codes come from the sequence "Cod_Tax".
class TFrmCadTax : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadTax(QWidget* parent = nullptr);
    ~TFrmCadTax() override;

protected:
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    void BtnCancelarClick() override;
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void Imprime() override;

private:
    // Saving, deleting and finding the record again go by the code; the grid shows the description order.
    void PorCodigo(const std::function<void()>& passo);

    std::unique_ptr<Ui::TFrmCadTax> ui;
};
