/*
 * Turns the list of students into a paged report. The list is first flattened into rows with named
 * columns, then the bands are laid out against those names, and the render at the end joins the
 * two. A column name is thus a plain string shared by the source, the groups and the fields, and
 * must be changed in all of them together.
 */
#include "reports/controls/TFrmImCAV.h"

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "reports/controls/RelatorioControle.h"

report::PageModel TFrmImCAV(const QList<controles::AlunoCAV>& alunos, const QString& periodo, bool lirvane)
{
    QList<QVariantList> linhas;
    // Rows keep the order of alunos and nothing here sorts them; the values must follow the order
    // of the names given to fonte.
    for (const controles::AlunoCAV& a : alunos)
        linhas << QVariantList{a.Pla_Pgto, a.SGL_TUR, a.chave.Cod_Alu, a.Nom_Alu, a.Status, a.Vencto, a.Dat_Venctos};
    report::RowsSource fonte({"Pla_Pgto", "SGL_TUR", "Cod_Alu", "Nom_Alu", "Status", "Vencto", "Dat_Venctos"}, linhas);

    report::Report rpt;
    controles::CabecalhoControle(rpt, QStringLiteral("CAV - CONTROLE DE ALUNOS POR VENCIMENTOS"), periodo, lirvane);

    rpt.count(QStringLiteral("alunos"));
    report::Group& plano = rpt.group(QStringLiteral("Pla_Pgto"));
    report::Band& cabPlano = plano.header(7);
    cabPlano.text({0, 1, 45, 5}, QStringLiteral("Plano de pagamento : ")).bold();
    cabPlano.field({45, 1, 20, 5}, QStringLiteral("Pla_Pgto")).bold();
    report::Band& rodPlano = plano.footer(8);
    rodPlano.text({0, 1, 85, 5}, QStringLiteral("Total de alunos no plano de pagamento : ")).bold();
    // Reads the counter by the name registered above, so both strings must stay equal.
    rodPlano.expr({85, 1, 20, 5}, [](const report::Context& c) { return QString::number(c.integer("alunos")); })
        .bold();

    report::Band& cabTurma = rpt.group(QStringLiteral("SGL_TUR")).header(8);
    cabTurma.line({0, 1, 190, 0});
    cabTurma.text({0, 2, 28, 5}, QStringLiteral("Turma/Nível : ")).bold();
    cabTurma.field({28, 2, 60, 5}, QStringLiteral("SGL_TUR"));

    // The last box starts at 10 and is 6 high, ending at 16 within the 17 of the band.
    report::Band& d = rpt.detail(17);
    d.stretch();
    d.expr({0, 0, 120, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + c.text("Cod_Alu") + QStringLiteral(" - ") + c.text("Nom_Alu");
    });
    // A long situation ("Transferido para Outra Unidade") wraps in its box, beside the due-date scheme.
    d.expr({120, 0, 70, 5}, [](const report::Context& c) { return QStringLiteral("Situação FM : ") + c.text("Status"); })
        .wrap();
    // The lines below keep their fixed positions, so without this one the strip from 5 to 10 is
    // blank on the left.
    if (!lirvane)
        d.expr({0, 5, 120, 5}, [](const report::Context& c) { return QStringLiteral("Vencimento : ") + c.text("Vencto"); });
    d.text({0, 10, 25, 5}, QStringLiteral("Datas venc. : "));
    d.field({25, 10, 165, 6}, QStringLiteral("Dat_Venctos")).wrap();
    return rpt.render(fonte);
}
