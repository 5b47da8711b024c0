#pragma once

#include "collection/ArquivoRetorno.h"

#include <QDialog>

namespace tolbrin {

class EscolhaArquivoRetorno;

// "VISUALIZAR  ARQUIVO DE RETORNO DE COBRANÇA": prints a return file's detail lines with the student each
// document names, without processing it; reads the database only.
class TFrmVisualret : public QDialog {
    Q_OBJECT

public:
    explicit TFrmVisualret(QWidget* parent = nullptr);

    void Visualiza();

private:
    bool temConta_ = false;
    ContaRetorno conta_;
    EscolhaArquivoRetorno* escolha_;
};

}  // namespace tolbrin
