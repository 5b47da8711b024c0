/*
 * Turns a list of group, branch and term rows into a grid with one line per branch and an X under
 * each term found. Linhas does the pivoting and Gera lays out the result, so the order of the
 * values in a line and the order of the column names have to agree.
 */
#include "registers/money/TFrmImGrpUni.h"

#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace TFrmImGrpUni {

QList<QVariantList> Linhas()
{
    const auto grupos = TDmRelCadastros::QryGrpUnid();
    db::Query& q = *grupos;
    QList<QVariantList> linhas;
    QString chave;
    while (q.next()) {
        // Only the previous key is compared, so rows of one group and branch must arrive together.
        // The separator keeps group 1 with branch "2A" apart from group 12 with branch "A".
        const QString esta = q.value("Cod_Grp").asString() + '|' + q.value("Sgl_Uni").asString();
        if (esta != chave) {
            chave = esta;
            QVariantList linha{q.value("Cod_Grp").asInt(), q.value("Dsc_Grp").asString(), q.value("Sgl_Uni").asString()};
            for (int t = 1; t <= 9; ++t)
                linha << QString();
            linhas.append(linha);
        }
        // The marks follow three leading values, so term 1 goes to index 3 and term 9 to index 11.
        // Other numbers leave no mark, but the branch keeps its line. A line always exists here,
        // because the first key contains the separator and differs from the empty start value.
        const int termo = q.value("Flg_Per").asInt();
        if (termo >= 1 && termo <= 9)
            linhas.last()[2 + termo] = QStringLiteral("X");
    }
    return linhas;
}

report::PageModel Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Grupos de Filiais por Mensalidades");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("GRUPOS DE FILIAIS POR MENSALIDADES")}.adiciona(rpt);
    QStringList colunas = {"Cod_Grp", "Dsc_Grp", "Sgl_Uni"};
    report::Group& grupo = rpt.group(QStringLiteral("Cod_Grp"));
    report::Band& titulo = grupo.header(12);
    titulo.expr({0, 0, 150, 5}, [](const report::Context& c) { return "GRUPO : " + c.text("Dsc_Grp"); }).bold();
    titulo.text({0, 6, 18, 5}, QStringLiteral("Filiais")).bold();
    report::Band& detalhe = rpt.detail(5);
    detalhe.field({0, 0, 18, 5}, QStringLiteral("Sgl_Uni"));
    for (int t = 1; t <= 9; ++t) {
        const QString campo = QStringLiteral("Per%1").arg(t);
        colunas << campo;
        // Columns are 19 wide from 20 onwards: term 1 stands at 20 and term 9 at 172, ending at
        // 191.
        const double x = 20 + (t - 1) * 19;
        titulo.text({x, 6, 19, 5}, t == 9 ? QStringLiteral("CURSO LIRVANE") : QStringLiteral("%1º PERÍODO").arg(t))
            .bold()
            .size(6);
        detalhe.field({x, 0, 19, 5}, campo).centre();
    }
    report::RowsSource fonte(colunas, Linhas());
    return rpt.render(fonte);
}

}  // namespace TFrmImGrpUni
