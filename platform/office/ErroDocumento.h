#pragma once

#include <QString>
#include <stdexcept>

namespace office {

// A template that cannot be read or a document that cannot be written; the message is for the user.
class ErroDocumento : public std::runtime_error {
public:
    explicit ErroDocumento(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

}  // namespace office
