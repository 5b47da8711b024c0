#pragma once

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;

// The user and password edits of every login window of the suite: only letters, digits, blank and "_" may be
// typed, letters go in upper case; OK, Enter in the user edit and Enter in the password edit with a user name
// run an attempt; CANCELAR closes the dialog; F12 in the user edit fills the supervisor's login from the
// settings Marvesta's login reads (a machine where the demo is installed holds the demo's), and nothing when
// there is no such setting.
void LigaCamposLogin(QDialog* dialogo, QLineEdit* usuario, QLineEdit* senha, QPushButton* ok, QPushButton* cancelar,
                     std::function<void()> autentica);
