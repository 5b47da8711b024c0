#pragma once

#include "platform/report/PageModel.h"

#include <QStringList>

// "CADASTRO DE CERTIFICADOS - ARQUIVOS COM OS MODELOS POR NÍVEL": each level with its eight template files.
class TFrmImCtfNiv {
public:
    // The template columns of TbCertificados in their order, and the titles the screen and the report give them
    // ("~" breaks a grid title).
    static const QStringList& Colunas();
    static const QStringList& Titulos();
    static report::PageModel Gera();
};
