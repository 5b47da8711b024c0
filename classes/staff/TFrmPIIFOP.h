#pragma once

#include <QDialog>

class QCheckBox;

// "SELEÇÃO PARA EMISSÃO DO RELATÓRIO DO IFOP": which sections the IFOP report prints.
class TFrmPIIFOP : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPIIFOP(QWidget* parent = nullptr);
    bool Administracao() const;
    bool Professores() const;

private:
    QCheckBox* ChkAdm;
    QCheckBox* ChkPro;
};
