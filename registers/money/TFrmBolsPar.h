#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;

// The branch's relatives' scholarship: whether it is granted, whether the base student of a chain gets it
// too, and the single discount percentage (three columns of the parameter row). A save refreshes the session.
class TFrmBolsPar : public QWidget {
    Q_OBJECT

public:
    explicit TFrmBolsPar(QWidget* parent = nullptr);

    bool Navegando = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BtnGravarClick();
    void BtnCancelarClick();
    void MarcaAlteracao();
    void CarregaRegistro();
    void LeLetras();
    void HabilitaDesconto(const QColor& titulo, const QColor& cor, bool habilitado);
    void habilitaBarra(bool habilitado);

    QGroupBox* GrbBolsa;
    QRadioButton* RbtSim1;
    QRadioButton* RbtNao1;
    QGroupBox* GrbDesconto;
    QRadioButton* RbtSim2;
    QRadioButton* RbtNao2;
    QLabel* LblDesconto;
    QFrame* PanDesconto;
    QLineEdit* EdtDes;
    QLabel* LblPercentual;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
    QString letraBolsa_ = QStringLiteral("N");
    QString letraDesconto_ = QStringLiteral("N");
};
