#pragma once

#include <QLineEdit>
#include <QWidget>

// Small builders of the controls the period set-up screens create in code.

// A named line edit; hidden ones carry the values a binding writes by position.
inline QLineEdit* campoTexto(QWidget* pai, const char* nome, bool visivel = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setVisible(visivel);
    return e;
}

inline QLineEdit* campoOculto(QWidget* pai, const char* nome) { return campoTexto(pai, nome, false); }
