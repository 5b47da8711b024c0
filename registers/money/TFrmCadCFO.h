#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadCFO;
}

// The fiscal operation codes (CFOP) of the branch's documents: nature, entry or exit, and which taxes are
// computed. The radio groups mirror hidden one-letter columns.
class TFrmCadCFO : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadCFO(QWidget* parent = nullptr);
    ~TFrmCadCFO() override;

protected:
    void BuscaChave() override;
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void AposLimpar() override;
    void Imprime() override;

private:
    // The radio groups with their hidden columns.
    QList<QPair<class QGroupBox*, QLineEdit*>> grupos() const;
    void mostraRadios();

    std::unique_ptr<Ui::TFrmCadCFO> ui;
};
