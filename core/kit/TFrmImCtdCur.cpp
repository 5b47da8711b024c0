/*
 * Supplies the title and the query for one course-content topic to TFrmImTexto, which renders and
 * prints it.
 */
#include "core/kit/TFrmImCtdCur.h"

#include "core/kit/TFrmImTexto.h"

namespace {

const QString kTitulo = QStringLiteral("CONTEÚDO DOS CURSOS");
// TFrmImTexto::Gera relies on the names Titulo, Texto and :Codigo.
const char* const kQryCtdCur =
    "SELECT Dsc_Ctd AS Titulo, Txt_Ctd AS Texto FROM TbCtdCursos WHERE Cod_Ctd = :Codigo ORDER BY Cod_Ctd";

}  // namespace

namespace TFrmImCtdCur {

report::PageModel Gera(int codCtd) { return TFrmImTexto::Gera(kTitulo, kQryCtdCur, codCtd); }

void Imprime(QWidget* tela, int codCtd) { TFrmImTexto::Imprime(tela, kTitulo, kQryCtdCur, codCtd); }

}  // namespace TFrmImCtdCur
