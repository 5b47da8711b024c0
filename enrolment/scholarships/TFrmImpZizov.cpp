/*
 * Lays out the printed list of authorisations a search found, working only from the period, total
 * and rows handed in, with no query of its own. Titles in the header band and fields in the detail
 * band take their positions from one shared column table.
 */
#include "enrolment/scholarships/TFrmImpZizov.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

const QStringList TFrmImpZizov::Campos{"Cod_AM", "Nom_Alu", "Nom_Fan", "Dat_AM", "Sgl_Niv", "Nom_Ope"};

report::PageModel TFrmImpZizov::Pesquisa(const QString& periodo, const QString& total, const QList<QVariantList>& linhas)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("FrmImpZizov - Imprime Pesquisa do Zizov");
    rpt.skipWhenEmpty = true;
    report::Band& cabecalho =
        TImCabecalhoCadastro{QStringLiteral("CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA"), QStringLiteral(" PELX "), true}
            .adiciona(rpt);
    cabecalho.text({0, 28, 60, 5}, QStringLiteral("Período : ") + periodo).bold();
    cabecalho.text({70, 28, 80, 5}, QStringLiteral("Total de Autorizações : ") + total).bold();
    // Column positions in millimetres: code, student, company, date, level, branch.
    const QList<QPair<double, double>> colunas{{0, 14}, {15, 55}, {71, 40}, {112, 20}, {133, 18}, {152, 43}};
    const QStringList titulos{"Cd.AM", "Aluno", "Empresa", "Data", "Nível", "Filial"};
    // Titles, positions and Campos are matched by index: entry 2 is "Empresa", at 71 mm, 40 mm
    // wide, fed by Nom_Fan. A new column needs an entry in all three.
    for (int i = 0; i < titulos.size(); ++i)
        cabecalho.text({colunas.at(i).first, 35, colunas.at(i).second, 5}, titulos.at(i)).bold();
    cabecalho.height(41);
    report::Band& detalhe = rpt.detail(5);
    for (int i = 0; i < Campos.size(); ++i)
        detalhe.field({colunas.at(i).first, 0, colunas.at(i).second, 5}, Campos.at(i));
    // Values are paired with the names in Campos, so each row must follow that order.
    report::RowsSource fonte(Campos, linhas);
    return rpt.render(fonte);
}
