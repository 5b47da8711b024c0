#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

// Screens of other areas opened by registry name; a screen not registered (not built into the program) opens
// nothing and its button stays disabled.
bool TelaRegistrada(const QString& nome);
// Creates the screen with the dynamic properties given, runs it modally and frees it; its properties after the
// run, with "Resultado" the dialog's result (no entry when nothing was opened).
QVariantMap AbreTelaRegistrada(const QString& nome, QWidget* dono, const QVariantMap& propriedades);
