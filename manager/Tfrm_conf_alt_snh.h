#pragma once

#include <QDialog>

class ConfiguracaoPaxtor;
class QLineEdit;

// "Alterar senha": defines the settings password, or replaces it for one who knows the current one.
class Tfrm_conf_alt_snh : public QDialog {
    Q_OBJECT

public:
    Tfrm_conf_alt_snh(ConfiguracaoPaxtor& configuracao, QWidget* parent);
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ConfiguracaoPaxtor& configuracao_;
    QLineEdit* edt_snh_atu;
    QLineEdit* edt_snh_nova;
    QLineEdit* edt_snh_conf;
};
