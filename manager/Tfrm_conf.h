#pragma once

#include <QDialog>

class ConfiguracaoPaxtor;
class QCheckBox;
class QLineEdit;

// "Configurações": the database server and the two workstation options. Nothing is saved until a settings
// password exists.
class Tfrm_conf : public QDialog {
    Q_OBJECT

public:
    Tfrm_conf(ConfiguracaoPaxtor& configuracao, QWidget* parent);
    void btn_gravarClick();
    void btn_snhClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ConfiguracaoPaxtor& configuracao_;
    QLineEdit* edt_srv;
    QCheckBox* op_zev_files;
    QCheckBox* op_dat_form;
};
