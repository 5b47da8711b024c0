#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;

// The settings dialogs' common frame: modal, without close or minimise buttons, named and captioned.
void PreparaDialogo(QDialog& dialogo, const QString& nome, const QString& titulo);

// The row of the confirming button (default) and "Cancelar", which closes without writing.
QHBoxLayout* BotoesOkCancelar(QDialog& dialogo, const QString& nomeOk, const QString& textoOk,
                              const QString& nomeCancelar, std::function<void()> aoConfirmar);
