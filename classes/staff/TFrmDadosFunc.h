#pragma once

#include "classes/staff/Expediente.h"

#include <QDialog>

// "HORÁRIO DE EXPEDIENTE": an employee's function and shifts, read only.
class TFrmDadosFunc : public QDialog {
    Q_OBJECT

public:
    TFrmDadosFunc(const QString& funcao, const expediente::Horario& horario, QWidget* parent = nullptr);
};
