#pragma once

#include <QDialog>

class ConfiguracaoPaxtor;
class QLineEdit;

// "Configurações - Acesso": the settings password, asked before the settings open when one is stored.
class Tfrm_conf_senha : public QDialog {
    Q_OBJECT

public:
    Tfrm_conf_senha(ConfiguracaoPaxtor& configuracao, QWidget* parent);
    void BitBtn1Click();

private:
    ConfiguracaoPaxtor& configuracao_;
    QLineEdit* edt_snh;
};
