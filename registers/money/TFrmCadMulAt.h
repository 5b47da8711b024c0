#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The late-payment fine and default interest of a period of the regular courses, or of the course line's
// pseudo-period (four columns of its TbPeriodos row).
class TFrmCadMulAt : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadMulAt(QWidget* parent = nullptr);

    bool Navegando = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void CarregaValores();
    void TrocaCurso();
    void HabilitaBotoes(bool habilita);
    void BtnGravarClick();
    void BtnCancelarClick();
    QString periodo() const;

    QGroupBox* GrbCurso;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QLabel* LblPeriodo;
    QComboBox* CbxNumPer;
    QGroupBox* GrbAcuCompSimp;
    QLineEdit* EdtPerMul;
    QLineEdit* EdtPerJurMor;
    QLineEdit* EdtDiasAtr;
    QRadioButton* RdbAcuComp;
    QRadioButton* RdbAcuSimp;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
};
