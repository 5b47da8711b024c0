/*
 * Prints package lines grouped by student and then by package, and closes with the number of
 * distinct students. One pass over the input both builds the rows and collects the student codes.
 * The bands then refer to the row columns by name, while the closing total comes from the
 * collected codes and not from the report engine.
 */
#include "reports/controls/TFrmImCPM.h"

#include "core/kit/Valores.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "reports/controls/RelatorioControle.h"

#include <QSet>

report::PageModel TFrmImCPM(const QList<controles::LinhaCPA>& linhas, const QString& periodo, bool lirvane)
{
    QList<QVariantList> dados;
    QSet<int> alunos;
    for (const controles::LinhaCPA& l : linhas) {
        // The set keeps one entry per code: a student with three package lines adds three rows to
        // dados but one to the total.
        alunos.insert(l.chave.Cod_Alu);
        // These values are matched by position to the names given to fonte, so a new column needs
        // its place in both lists. A missing VlrParPacDes becomes an empty text, which leaves the
        // label "Valor c/ desconto : " with nothing after it instead of a zero amount.
        dados << QVariantList{l.chave.Cod_Alu, l.Nom_Alu, l.Pacote, l.Periodo, l.SGL_TUR, l.Flg_Mat, l.AprRepr,
                              l.VlrParPacDes ? FormataMoeda(*l.VlrParPacDes) : QString(), l.Dat_Venctos,
                              l.DataVigencia};
    }
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "Pacote", "Periodo", "SGL_TUR", "Flg_Mat", "AprRepr", "Valor",
                              "Dat_Venctos", "DataVigencia"},
                             dados);

    report::Report rpt;
    controles::CabecalhoControle(rpt, QStringLiteral("CPA - CONTROLE DE PACOTES DE MATRÍCULAS"), periodo, lirvane);

    // Students are grouped by code within the name order, so two students of the same name stay apart.
    report::Band& cabAluno = rpt.group(QStringLiteral("Cod_Alu")).header(7);
    cabAluno.expr({0, 1, 190, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + c.text("Cod_Alu") + QStringLiteral(" - ") + c.text("Nom_Alu");
    }).bold();
    report::Band& cabPacote = rpt.group(QStringLiteral("Pacote")).header(7);
    cabPacote.line({0, 1, 190, 0});
    cabPacote.field({0, 2, 120, 5}, QStringLiteral("Pacote"));

    report::Band& d = rpt.detail(17);
    d.stretch();
    d.expr({0, 0, 190, 5}, [](const report::Context& c) {
        return QStringLiteral("Período/Curso : ") + c.text("Periodo") + QStringLiteral(" Nível/Turma : ") +
               c.text("SGL_TUR") + QStringLiteral("   Status : ") + c.text("Flg_Mat") +
               QStringLiteral("   Aprovado/Repr. : ") + c.text("AprRepr");
    });
    d.expr({0, 5, 95, 5}, [](const report::Context& c) { return QStringLiteral("Valor c/ desconto : ") + c.text("Valor"); });
    d.expr({95, 5, 95, 5},
           [](const report::Context& c) { return QStringLiteral("Data vig. mens. : ") + c.text("DataVigencia"); });
    d.text({0, 10, 32, 5}, QStringLiteral("Datas vencimen. : "));
    d.field({32, 10, 158, 6}, QStringLiteral("Dat_Venctos")).wrap();

    // The total is already fixed as text here, since the loop over linhas has finished; an empty
    // list gives 0.
    report::Band& resumo = rpt.summary(8);
    resumo.text({0, 2, 190, 5},
                QStringLiteral("Total de alunos com pacote de matrículas : ") + QString::number(alunos.size()))
        .bold();
    return rpt.render(fonte);
}
