/*
 * Lays out the printed enrolment report as bands and renders it at once to a page model. The
 * header carries the choice, each employee gets a group with column titles and a total line, each
 * pay band fills one detail line, and a summary closes with the branch's totals. The bands hold
 * only positions, column names and callbacks; the values arrive at the end, when the rows are
 * handed to render.
 */
#include "reports/expenses/TFrmImMatFxaRem.h"

#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

report::PageModel TFrmImMatFxaRem(const QList<faixas::LinhaRelatorio>& linhas, const CabecalhoMatFxaRem& c)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("RELATÓRIO DE MATRÍCULAS POR FAIXAS DE REMUNERAÇÃO");
    report::Band& cab = TImCabecalhoCadastro{rpt.documentName}.adiciona(rpt);
    cab.text({0, 25, 60, 5}, QStringLiteral("Período: ") + c.periodo).bold();
    cab.text({60, 25, 40, 5}, QStringLiteral("Filial: ") + c.filial).bold();
    cab.text({100, 25, 40, 5}, QStringLiteral("Tipo: GERAL")).bold();
    cab.text({0, 30, 140, 5}, QStringLiteral("Idiomas: ") + c.idiomas).bold();
    cab.text({140, 30, 50, 5}, QStringLiteral("Data base:") + c.dataBase).bold();
    // The choice shares the band that the register header started. Its last line starts at 30 and
    // is 5 high, so it ends at 35 and the height of 37 leaves 2 below it.
    cab.height(37);

    rpt.sumInteger(QStringLiteral("Qtd"), QStringLiteral("TotFaixa"));
    // The net count goes through the money sum because it can hold halves: two enrolments, one of
    // them TROU, make 1.5, which an integer sum would lose.
    rpt.sumMoney(QStringLiteral("Liq"), QStringLiteral("TotLiq"));
    rpt.sumMoney(QStringLiteral("Vlr"), QStringLiteral("TotVlrTot"));
    // The sum's name is copied into the inner lambda, since the string passed in is gone by the
    // time render evaluates the expression.
    const auto valor = [](const QString& total) {
        return [total](const report::Context& x) { return x.format(x.money(total), QStringLiteral("#,##0.00")); };
    };

    report::Group& funcionario = rpt.group(QStringLiteral("Cod_Usu"));
    report::Band& cabFun = funcionario.header(13);
    cabFun.text({0, 1, 30, 5}, QStringLiteral("Funcionário : ")).bold();
    cabFun.field({30, 1, 80, 5}, QStringLiteral("Nom_Usu")).bold();
    cabFun.text({0, 7, 30, 5}, QStringLiteral("Nº da faixa")).bold();
    cabFun.text({40, 7, 40, 5}, QStringLiteral("Qtde. de matrículas")).bold();
    cabFun.text({90, 7, 45, 5}, QStringLiteral("Valor da remuneração")).bold();
    cabFun.text({140, 7, 50, 5}, QStringLiteral("Qtde. líquida de matrículas *")).bold();
    report::Band& rodFun = funcionario.footer(8);
    rodFun.text({0, 1, 40, 5}, QStringLiteral("Total do funcionário : ")).bold();
    rodFun.expr({40, 1, 30, 5}, [](const report::Context& x) { return QString::number(x.integer("Qtd")); }).alignRight().bold();
    rodFun.expr({90, 1, 40, 5}, valor(QStringLiteral("Vlr"))).alignRight().bold();
    rodFun.expr({140, 1, 40, 5}, valor(QStringLiteral("Liq"))).alignRight().bold();

    report::Band& d = rpt.detail(5);
    d.field({0, 0, 30, 5}, QStringLiteral("Faixa"));
    d.field({40, 0, 30, 5}, QStringLiteral("TotFaixa")).alignRight();
    d.field({90, 0, 40, 5}, QStringLiteral("TotVlrTot"), QStringLiteral("#,##0.00")).alignRight();
    d.field({140, 0, 40, 5}, QStringLiteral("TotLiq"), QStringLiteral("#,##0.00")).alignRight();

    report::Band& soma = rpt.summary(9);
    soma.line({0, 1, 190, 0});
    soma.text({0, 2, 40, 5}, QStringLiteral("TOTAL DA FILIAL:")).bold();
    soma.expr({40, 2, 30, 5}, [](const report::Context& x) {
        return x.format(QVariant(x.integer("Qtd")), QStringLiteral("#,##0.00"));
    }).alignRight().bold();
    soma.expr({90, 2, 40, 5}, valor(QStringLiteral("Vlr"))).alignRight().bold();
    soma.expr({140, 2, 40, 5}, valor(QStringLiteral("Liq"))).alignRight().bold();

    QList<QVariantList> rows;
    // The values follow the order of the names given to the source below, not that on paper: the
    // net count is fifth and the value sixth, though the detail prints the value first.
    for (const faixas::LinhaRelatorio& l : linhas)
        rows << QVariantList{l.funcionario.codUsu, l.funcionario.nome, l.linha.faixa, l.linha.totais.qtd,
                             l.linha.totais.liquida, l.linha.totais.valor.toString()};
    report::RowsSource fonte({"Cod_Usu", "Nom_Usu", "Faixa", "TotFaixa", "TotLiq", "TotVlrTot"}, rows);
    return rpt.render(fonte);
}
