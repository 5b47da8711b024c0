/*
 * Builds the settings dialog and moves values between its fields and the configuration object it
 * is lent. The fields are filled when the dialog is shown, and the server and options go back only
 * after btn_gravarClick has passed its checks in order: a stored password, then a valid address,
 * then a successful write. A failed check returns early and leaves the dialog open with what was
 * typed. The password dialog opens from its own button or from the first of those checks.
 */
#include "manager/Tfrm_conf.h"

#include "core/kit/PecasDialogo.h"
#include "manager/ConfiguracaoPaxtor.h"
#include "manager/DialogoPaxtor.h"
#include "manager/Tfrm_conf_alt_snh.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_conf::Tfrm_conf(ConfiguracaoPaxtor& configuracao, QWidget* parent) : QDialog(parent), configuracao_(configuracao)
{
    PreparaDialogo(*this, "frm_conf", "Configurações");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Servidor do Marvesta:", this));
    auto* linhaServidor = new QHBoxLayout;
    edt_srv = new QLineEdit(this);
    edt_srv->setObjectName("edt_srv");
    linhaServidor->addWidget(edt_srv);
    auto* dica = Botao(this, "btn_dica", "Dica");
    connect(dica, &QPushButton::clicked, this, [] {
        ui::Prompts::show({ui::Icon::Information, ui::Buttons::Ok,
                           "Preencha este campo com o nome NetBIOS, DNS ou ainda o endereço IP do servidor na rede. "
                           "(OBS: O mais aconselhável para redes ligadas por VPN é o endereço IP ou DNS)",
                           "Dica"});
    });
    linhaServidor->addWidget(dica);
    layout->addLayout(linhaServidor);
    op_zev_files = new QCheckBox("Checar se as DLLs do Marvesta estão na mesma pasta do programa", this);
    op_zev_files->setObjectName("op_zev_files");
    op_dat_form = new QCheckBox("Verificar e alterar o formato da data do Windows para dd/MM/yyyy", this);
    op_dat_form->setObjectName("op_dat_form");
    layout->addWidget(op_zev_files);
    layout->addWidget(op_dat_form);
    auto* senha = Botao(this, "btn_snh", "Mudar senha de acesso as configurações");
    connect(senha, &QPushButton::clicked, this, &Tfrm_conf::btn_snhClick);
    layout->addWidget(senha);
    layout->addLayout(BotoesOkCancelar(*this, "btn_gravar", "Gravar", "btn_cancelar", [this] { btn_gravarClick(); }));
}

// Filled here rather than in the constructor, so that a dialog shown again starts from the stored
// values and not from edits that were cancelled.
void Tfrm_conf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    edt_srv->setText(configuracao_.Servidor());
    op_zev_files->setChecked(configuracao_.VerificaBibliotecas());
    op_dat_form->setChecked(configuracao_.FormataData());
}

void Tfrm_conf::btn_snhClick()
{
    Tfrm_conf_alt_snh alterar(configuracao_, this);
    ui::runModal(alterar);
}

void Tfrm_conf::btn_gravarClick()
{
    // The save is not resumed after the password dialog, whether or not a password was set there:
    // the user presses "Gravar" again, and the typed values are still in the fields.
    if (!configuracao_.TemSenha()) {
        ui::Prompts::error("Ainda não existe uma senha definida para o acesso as configurações e você não pode "
                           "continuar sem uma. Clique em OK para cadastrar uma senha agora.");
        btn_snhClick();
        return;
    }
    const QString servidor = edt_srv->text().trimmed();
    if (!ConfiguracaoPaxtor::EnderecoValido(servidor)) {
        ui::Prompts::error(servidor.isEmpty() ? "Não foi digitado um endereço para o servidor do Marvesta!"
                                              : "O endereço digitado para o servidor do Marvesta não é válido! Use "
                                                "somente letras, números, pontos, hífens e dois-pontos.");
        edt_srv->setFocus();
        return;
    }
    // The three values go in one call; on failure the dialog stays open so that they are not lost.
    if (!configuracao_.GravaOpcoes(servidor, op_zev_files->isChecked(), op_dat_form->isChecked())) {
        ui::Prompts::error(kMensagemSemPermissao);
        return;
    }
    accept();
}
