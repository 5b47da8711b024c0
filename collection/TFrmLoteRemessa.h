#pragma once

#include <QDate>
#include <QDialog>

class CampoData;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tolbrin {

// "GERAR REMESSA DE COBRANÇA": sends the open instalments of an interval of due dates to the bank. The
// questions come first (the students with a bad address, reported and left out; nothing to send), then the
// generation runs in one transaction (GeraRemessa) and its result or failure is shown after it.
class TFrmLoteRemessa : public QDialog {
    Q_OBJECT

public:
    explicit TFrmLoteRemessa(QWidget* parent = nullptr);

    // The next calendar month from the given day: its first and last days.
    static std::pair<QDate, QDate> ProximoMes(QDate hoje);

    void Gera();

private:
    void habilitaGerar();
    bool confirmaEnderecos(QDate inicio, QDate fim);
    void limpa();

    CampoData* wwDlcDatIni;
    CampoData* wwDlcDatFim;
    QPushButton* BtnGravar;
    QLineEdit* Edit1;
    QCheckBox* passos_[4];
};

}  // namespace tolbrin
