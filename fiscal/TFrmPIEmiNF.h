#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace report {
struct PageModel;
}

// The printer and copies before a document is numbered. The printer chosen serves this document only; the
// preview and a PDF file are offered beside the printers. Cancelling leaves the document to be emitted later.
class TFrmPIEmiNF : public QDialog {
    Q_OBJECT
public:
    TFrmPIEmiNF(QWidget* parent, const QString& tipoDoc);

    static const QString Visualizar;
    static const QString ArquivoPDF;

    QString Impressora() const;
    // Whether the choice is a printer, not the screen nor a PDF file: only paper needs the form in place.
    bool ParaImpressora() const;
    int Copias() const;
    // Sends the pages to the choice; false (after saying so, naming the file and the reason for a PDF) when the
    // printer or the file did not take them.
    bool Imprime(const report::PageModel& paginas);

    QLabel* LblMensagem = nullptr;
    QListWidget* LbxImpressoras = nullptr;
    QSpinBox* SpnCopias = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;
};
