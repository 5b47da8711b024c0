#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The bottom bar of a dialog whose confirming button runs its own checks: the confirming button (BtnOK unless
// named otherwise) and "&CANCELAR" (BtnCancelar, rejects), right-aligned. The caller connects the first one.
QHBoxLayout* BarraConfirmaCancela(QDialog& dialogo, const QString& texto, QPushButton*& confirma,
                                  QPushButton*& cancela, const QString& nome = QStringLiteral("BtnOK"));
