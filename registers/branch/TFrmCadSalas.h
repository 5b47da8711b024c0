#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadSalas;
}

// The branch's classrooms: the room numbers that classes are given.
class TFrmCadSalas : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadSalas(QWidget* parent = nullptr);
    ~TFrmCadSalas() override;

protected:
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadSalas> ui;
};
