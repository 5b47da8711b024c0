#pragma once

#include "classes/grades/Certificados.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;

// "ALTERAÇÃO DAS INFORMAÇÕES PARA IMPRESSÃO DO CERTIFICADO": the values of one certificate, reviewed.
class TFrmPIDadosDiplom : public QDialog {
    Q_OBJECT

public:
    // comDadosAluno: the template asks for the state ("[estado]").
    TFrmPIDadosDiplom(const certificado::Valores& v, bool comDadosAluno, QWidget* parent = nullptr);
    // The values after OK.
    certificado::Valores Valores() const;

    QLineEdit* EdtAluno;
    QLineEdit* MskConclusao;
    QGroupBox* GrbDadosAluno;
    QComboBox* DkcEstado;
    QLineEdit* MskInicio;
    QLineEdit* MskExames;
    QLineEdit* EdtMedia;
    QLineEdit* EdtNivelInicial;
    QLineEdit* EdtRegistro;

private:
    void Confirma();

    certificado::Valores v_;
};
