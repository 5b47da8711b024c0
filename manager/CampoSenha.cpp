/*
 * Sets up the edit; its validator rewrites the input instead of refusing it.
 */
#include "manager/CampoSenha.h"

CampoSenha::CampoSenha(const QString& nome, int tamanhoMaximo, QWidget* parent) : QLineEdit(parent)
{
    setObjectName(nome);
    setMaxLength(tamanhoMaximo);
    setEchoMode(QLineEdit::Password);
    setValidator(new Minusculas(this));
}
