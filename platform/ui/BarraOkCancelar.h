#pragma once

class QDialog;
class QHBoxLayout;

namespace ui {

// The bar of a selection dialog: "OK" (BtnOk, the default button, accepts) and "CANCELAR" (BtnCancelar,
// rejects), centred. The caller adds the returned layout under its controls.
QHBoxLayout* barraOkCancelar(QDialog& dialogo);

}  // namespace ui
