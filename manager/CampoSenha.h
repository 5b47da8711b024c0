#pragma once

#include <QLineEdit>
#include <QValidator>

// A settings-password edit: letters turn lower case as they are typed, the text is masked.
class CampoSenha : public QLineEdit {
public:
    CampoSenha(const QString& nome, int tamanhoMaximo, QWidget* parent);

private:
    class Minusculas : public QValidator {
    public:
        using QValidator::QValidator;
        State validate(QString& input, int&) const override
        {
            input = input.toLower();
            return Acceptable;
        }
    };
};
