/*
 * Sets or replaces the settings password through three fields: current, new and confirmation.
 * Showing the dialog decides whether the current password is asked for, and BitBtn2Click then
 * checks the current one, the match of the new pair and the length, in that order. Each failure
 * returns with the focus on a field to correct; only a successful GravaSenha accepts the dialog.
 */
#include "manager/Tfrm_conf_alt_snh.h"

#include "manager/CampoSenha.h"
#include "manager/ConfiguracaoPaxtor.h"
#include "manager/DialogoPaxtor.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace {
constexpr int kTamanhoSenha = 16;
// The message in BitBtn2Click states this number in its own text, so the two change together.
constexpr int kMinimoSenha = 4;
}  // namespace

Tfrm_conf_alt_snh::Tfrm_conf_alt_snh(ConfiguracaoPaxtor& configuracao, QWidget* parent)
    : QDialog(parent), configuracao_(configuracao)
{
    PreparaDialogo(*this, "frm_conf_alt_snh", "Alterar senha");
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    edt_snh_atu = new CampoSenha("edt_snh_atu", kTamanhoSenha, this);
    edt_snh_nova = new CampoSenha("edt_snh_nova", kTamanhoSenha, this);
    edt_snh_conf = new CampoSenha("edt_snh_conf", kTamanhoSenha, this);
    campos->addRow("Senha atual:", edt_snh_atu);
    campos->addRow("Nova senha:", edt_snh_nova);
    campos->addRow("Confirmação:", edt_snh_conf);
    layout->addLayout(campos);
    layout->addLayout(BotoesOkCancelar(*this, "BitBtn2", "Gravar", "BitBtn1", [this] { BitBtn2Click(); }));
}

void Tfrm_conf_alt_snh::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const bool temSenha = configuracao_.TemSenha();
    // With no password stored there is nothing to confirm: the field is disabled, and BitBtn2Click
    // skips its check by the same test.
    edt_snh_atu->setEnabled(temSenha);
    (temSenha ? edt_snh_atu : edt_snh_nova)->setFocus();
}

void Tfrm_conf_alt_snh::BitBtn2Click()
{
    if (configuracao_.TemSenha() && !configuracao_.ConfereSenha(edt_snh_atu->text())) {
        ui::Prompts::error("A senha digitada como atual não é válida! Verifique a digitação e tente novamente.");
        edt_snh_atu->clear();
        edt_snh_atu->setFocus();
        return;
    }
    const QString nova = edt_snh_nova->text();
    if (nova != edt_snh_conf->text() || nova.isEmpty()) {
        ui::Prompts::error("A senha digitada como nova e a sua confirmação não são iguais, ou estão em branco! "
                           "Verifique a digitação e tente novamente.");
        edt_snh_nova->clear();
        edt_snh_conf->clear();
        edt_snh_nova->setFocus();
        return;
    }
    // Outer spaces do not count towards the length, yet the text is handed on as typed: "  abc "
    // counts as 3 and is refused, while " abcd " passes and goes to GravaSenha with its spaces.
    if (nova.trimmed().size() < kMinimoSenha) {
        ui::Prompts::error("A senha deve ter no mínimo 4 caracteres.");
        edt_snh_nova->setFocus();
        return;
    }
    if (!configuracao_.GravaSenha(nova)) {
        ui::Prompts::error(kMensagemSemPermissao);
        return;
    }
    accept();
}
