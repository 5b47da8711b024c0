/*
 * Asks for the settings password and reports the outcome as the dialog's result: accepted once
 * ConfereSenha agrees with the typed text. A wrong password shows an error and keeps the dialog
 * open for another try, with no limit on the number of tries here.
 */
#include "manager/Tfrm_conf_senha.h"

#include "manager/CampoSenha.h"
#include "manager/ConfiguracaoPaxtor.h"
#include "manager/DialogoPaxtor.h"
#include "platform/ui/Prompts.h"

#include <QLabel>
#include <QVBoxLayout>

Tfrm_conf_senha::Tfrm_conf_senha(ConfiguracaoPaxtor& configuracao, QWidget* parent)
    : QDialog(parent), configuracao_(configuracao)
{
    PreparaDialogo(*this, "frm_conf_senha", "Configurações - Acesso");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Área restrita aos administradores do sistema.", this));
    layout->addWidget(new QLabel("Digite a senha de acesso:", this));
    edt_snh = new CampoSenha("edt_snh", 16, this);
    layout->addWidget(edt_snh);
    layout->addLayout(BotoesOkCancelar(*this, "BitBtn1", "OK", "BitBtn2", [this] { BitBtn1Click(); }));
}

void Tfrm_conf_senha::BitBtn1Click()
{
    if (configuracao_.ConfereSenha(edt_snh->text())) {
        accept();
        return;
    }
    // The typed text stays in the field, so that a slip can be corrected without typing it all
    // again.
    ui::Prompts::error("A senha digitada está incorreta! Verifique a digitação e tente novamente");
    edt_snh->setFocus();
}
