#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLineEdit;
class QWidget;
class QPushButton;

// Small pieces the screens are built from: named controls and a dialog's bottom bar.

// The bottom bar of a dialog whose confirming button runs its own checks: the confirming button (BtnOK unless
// named otherwise, the dialog's default button: Enter in its edits presses it) and "&CANCELAR" (BtnCancelar,
// rejects), right-aligned. The caller connects the first one.
QHBoxLayout* BarraConfirmaCancela(QDialog& dialogo, const QString& texto, QPushButton*& confirma,
                                  QPushButton*& cancela, const QString& nome = QStringLiteral("BtnOK"));

// A text edit of at most `maximo` characters, in upper case when asked.
QLineEdit* CampoTexto(QWidget* dono, const char* nome, int maximo, bool maiusculas);

// A push button with its name and hint.
QPushButton* Botao(QWidget* dono, const QString& nome, const QString& texto, const QString& dica = {});

// A read-only edit that shows a value.
QLineEdit* CampoLeitura(QWidget* dono, const QString& nome, const QString& valor = {});
