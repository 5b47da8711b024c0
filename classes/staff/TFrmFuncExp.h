#pragma once

#include "core/kit/TFrmCadastro.h"

#include <array>

class QLineEdit;

// "CADASTRO DOS FUNCIONÁRIOS DA ADMINISTRAÇÃO": the branch's staff with their weekday and Saturday shifts. The
// shift times are typed in masks and bound through hidden edits, on the zero date; an empty mask stores null.
class TFrmFuncExp : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmFuncExp(QWidget* parent = nullptr);

protected:
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void AposLimpar() override;
    void Imprime() override;

private:
    // The eight shift masks and the hidden edits the binding writes, in the table's order.
    std::array<QLineEdit*, 8> mascaras_;
    std::array<QLineEdit*, 8> ocultos_;
};
