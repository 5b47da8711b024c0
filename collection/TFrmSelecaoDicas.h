#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace report {
struct PageModel;
}

namespace tolbrin {

// "SELEÇÃO DE ASSUNTOS COM DICAS ": the ".txt" tips of the folder installed with the program, "Dicas/Retorno" for
// the return menu and "Dicas/Remessa" for the remittance menu; the chosen one is printed.
class TFrmSelecaoDicas : public QDialog {
    Q_OBJECT

public:
    // pasta overrides the installed folder.
    explicit TFrmSelecaoDicas(bool retorno, QWidget* parent = nullptr, const QString& pasta = {});
    void Visualiza();

private:
    QString pasta_;
    QListWidget* RxCheckListBox1;
    QPushButton* BtnVisualizar;
};

// A tip's text: UTF-8, or else Windows-1252.
QString LeDica(const QByteArray& bytes);

// The printout of a tip (portrait, Letter).
struct TFrmRelDicas {
    static report::PageModel Relatorio(const QString& titulo, const QString& texto);
};

}  // namespace tolbrin
