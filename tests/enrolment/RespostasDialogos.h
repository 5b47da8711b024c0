#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Answers to the modal dialogs a road opens, by the dialog's class; the answer given last for a class wins.
class RespostasDialogos {
public:
    template <class D>
    void ao(std::function<int(D&)> resposta)
    {
        respostas_.insert(respostas_.begin(), {D::staticMetaObject.className(), [resposta](QDialog& d) {
                                                   return resposta(static_cast<D&>(d));
                                               }});
    }
    // The answer to a dialog; Rejected when none was given for its class.
    int responde(QDialog& d) const
    {
        for (const auto& [tipo, resposta] : respostas_)
            if (d.inherits(tipo.c_str()))
                return resposta(d);
        return static_cast<int>(QDialog::Rejected);
    }

private:
    std::vector<std::pair<std::string, std::function<int(QDialog&)>>> respostas_;
};
