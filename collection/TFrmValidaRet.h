#pragma once

#include "collection/ArquivoRetorno.h"

#include <QDialog>

class QLineEdit;

namespace tolbrin {

class EscolhaArquivoRetorno;

// "VALIDADOR DE RETORNOS DE COBRANÇA": checks a return file field by field against the layout and the branch's
// account and writes nothing: either the log of every fault (previewed when the user asks) or the approval.
class TFrmValidaRet : public QDialog {
    Q_OBJECT

public:
    explicit TFrmValidaRet(QWidget* parent = nullptr);

    void Valida();
    EscolhaArquivoRetorno* escolha() const { return escolha_; }

private:
    bool temConta_ = false;
    ContaRetorno conta_;
    EscolhaArquivoRetorno* escolha_;
    QLineEdit* EdtCarteira;
    QLineEdit* EdtAgencia;
    QLineEdit* EdtCC;
};

// The message of a return screen that finds no collection account in the parameter row.
extern const QString kSemDadosCobranca;
// The branch's account for the return screens; false, with kSemDadosCobranca shown, when there is none.
bool LeContaRetorno(ContaRetorno& conta);

}  // namespace tolbrin
