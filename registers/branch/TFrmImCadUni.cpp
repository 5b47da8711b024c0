/*
 * Prints one block of captions and values per branch. A nested table of pairs gives the captions,
 * column names and positions, and one loop turns it into the detail band. The rows come from
 * TDmRelCadastros, whose query must supply the columns named in that table.
 */
#include "registers/branch/TFrmImCadUni.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCadUni::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório das Filiais - FrmImCadUni");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("FILIAIS DO GRUPO"), QStringLiteral(" P.E.L.X "), true}.adiciona(rpt);
    report::Band& filial = rpt.detail(38);
    // Caption and field pairs, line by line: {caption, field, left, caption width, field width}.
    struct Par {
        const char* rotulo;
        const char* campo;
        double x, rotuloLargura, campoLargura;
    };
    // Each inner list is one printed line. A field starts where its caption ends: "Razão Social"
    // has its caption at 30, 26 wide, so Raz_Soc starts at 56.
    const QList<QList<Par>> linhas = {
        {{"Sigla : ", "Sgl_Uni", 0, 14, 14}, {"Razão Social : ", "Raz_Soc", 30, 26, 110}},
        {{"CNPJ :", "CGC", 0, 14, 40}, {"Inscr. Estadual : ", "Ins_Est", 56, 30, 32}, {"Inscr. Municipal : ", "Ins_Mun", 120, 32, 44}},
        {{"Nome Operacional : ", "Nom_Ope", 0, 38, 110}},
        {{"Endereço : ", "End_Uni", 0, 20, 150}},
        {{"Bairro : ", "Bai", 0, 14, 40}, {"Cidade : ", "Cid", 56, 16, 44}, {"UF: ", "UF", 118, 8, 10}, {"CEP :", "CEP", 138, 10, 30}},
        {{"Telefone : ", "Tel", 0, 18, 46}, {"Código Contábil : ", "Cod_Cnt", 64, 34, 10}, {"Diretor : ", "Nom_Dir", 110, 16, 68}},
    };
    double y = 1;
    for (const QList<Par>& linha : linhas) {
        for (const Par& p : linha) {
            filial.text({p.x, y, p.rotuloLargura, 5}, QString::fromUtf8(p.rotulo)).bold();
            filial.field({p.x + p.rotuloLargura, y, p.campoLargura, 5}, QString::fromUtf8(p.campo));
        }
        y += 5.5;
    }
    filial.line({0, 36.5, 195.9, 0});
    const auto unidades = TDmRelCadastros::QryUnidades();
    report::QuerySource fonte(*unidades);
    return rpt.render(fonte);
}
