#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadAtvExt;
}

// "CADASTRO DE ATIVIDADES EXTRAS": per active regular or course-line course, the text of the extra activities
// the branch offers, shown to enquirers.
class TFrmCadAtvExt : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadAtvExt(QWidget* parent = nullptr);
    ~TFrmCadAtvExt() override;

protected:
    void FormShow() override;
    Estado EstadoTabelaVazia() const override { return kSemRegistro; }
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadAtvExt> ui;
};
