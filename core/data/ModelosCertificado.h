#pragma once

#include <QString>

// Certificate templates live in the folder "Certificados" beside the program and are named in the registers
// by their bare file name. A name is accepted only as a plain .odt or .docx file name: no folder separator,
// no "..", no drive and no control character; its resolved path must stay inside the folder.
namespace ModelosCertificado {

// The folder "Certificados" beside the program.
QString Pasta();
// Whether the name may name a template.
bool NomeValido(const QString& nome);
// The full path of an existing template of that name inside the folder (symbolic links resolved); empty when
// the name is not valid, the file does not exist or it resolves outside the folder.
QString Caminho(const QString& nome, const QString& pasta = Pasta());

}  // namespace ModelosCertificado
