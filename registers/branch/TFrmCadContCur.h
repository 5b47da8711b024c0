#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace Ui {
class TFrmCadContCur;
}

// "CADASTRO DO CONTEÚDO DOS CURSOS": the text of each delivered course-content topic; topics are neither
// added nor removed here.
class TFrmCadContCur : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadContCur(QWidget* parent = nullptr);
    ~TFrmCadContCur() override;

protected:
    void FormShow() override;
    Estado EstadoTabelaVazia() const override { return {0, 1, 0, 1, 0, 0}; }
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadContCur> ui;
};
