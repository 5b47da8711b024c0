#pragma once

#include "platform/db/Money.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "OPERAR NOTAS FISCAIS" / "OPERAR CUPONS FISCAIS" / "OPERAR RECIBOS": the documents of one consolidated cash
// (CCF), to emit or emit again, emitted and cancellable, or cancelled. Documents without a bulletin (stock
// exits, equipment invoices) stand under the CCF of their emission date. With a fiscal printer it also opens
// the printer's configuration.
class TFrmOpeNF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOpeNF(QWidget* parent = nullptr);
    ~TFrmOpeNF() override;

    // 0 documents to emit or emit again, 1 emitted and cancellable, 2 cancelled.
    int ModoLista = 0;

    void AbreCCF();
    void ListaDocumentos();
    void EmiteDocumento(int codNF, int numNF, const QString& flgSit, db::Money totServicos, db::Money totProdutos,
                        const QString& codCFO);
    void CancelaDocumento(int codNF, int numNF, const QString& codigo);
    // The selected row's document, -1 without one.
    int CodNFSelecionado() const;

    QGroupBox* GrbTipo = nullptr;
    QRadioButton* RdbEmitir = nullptr;
    QRadioButton* RdbCancelar = nullptr;
    QRadioButton* RdbCanceladas = nullptr;
    QComboBox* CbxCCF = nullptr;
    QPushButton* BtnAtualiza = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QGroupBox* GrbECF = nullptr;
    QPushButton* BtnConfigECF = nullptr;
    QTableWidget* DbgNF = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void EscolheModo(int modo);
    void Confirma();

    bool cupom_ = false;
    bool recibos_ = false;
};
