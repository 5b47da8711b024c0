#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadUF;
}

// The Brazilian states with the ICMS rates of the fiscal documents. The rate of the branch's own state is
// part of the session, so a save reloads the session's parameters.
class TFrmCadUF : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadUF(QWidget* parent = nullptr);
    ~TFrmCadUF() override;

    // Reloads the session's parameters, so that a changed rate of the branch's state counts at once.
    void AtualizaParametros();

protected:
    void FormShow() override;
    void FormataExibicao() override;
    bool ValidaCampos() override;
    void AposGravar() override { AtualizaParametros(); }
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadUF> ui;
};
