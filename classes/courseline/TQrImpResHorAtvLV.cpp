/*
 * Lays out the week's bookings as nested groups, from the day through time, teacher, activity and
 * level down to the student. Gera turns the agenda lines into report rows in the order received
 * and does not sort them, so equal values must already stand together. A day without bookings
 * arrives as a line with empty fields, which the print conditions use to leave out all but the
 * day's own heading.
 */
#include "classes/courseline/TQrImpResHorAtvLV.h"

#include "core/data/Datas.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace {

// A group whose header prints its value under the heading of the level above, and the heading of the next.
void grupo(report::Report& rpt, const QString& campo, double x, const QString& titulo)
{
    // With a following heading the band is 10 high: the value takes the upper 5 and the heading
    // the lower 5, set 8 to the right. The innermost group has no such heading and needs only 5.
    report::Band& b = rpt.group(campo).header(titulo.isEmpty() ? 5 : 10);
    // The field name is captured by value because the report evaluates the condition after this
    // function has returned.
    b.printIf([campo](const report::Context& c) { return !c.field(campo).toString().isEmpty(); });
    b.field({x, 0, 190 - x, 5}, campo);
    if (!titulo.isEmpty())
        b.text({x + 8, 5, 190 - x - 8, 5}, titulo).bold();
}

}  // namespace

report::PageModel TQrImpResHorAtvLV::Gera(const QList<lirvane::LinhaAgendaLV>& linhas)
{
    const QString titulo = QStringLiteral("AGENDA SEMANAL PARA ATIVIDADES LIRVANE");
    report::Report rpt;
    rpt.documentName = titulo;
    rpt.page.paper = QPageSize::A4;
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& dia = rpt.group(QStringLiteral("Data")).header(12);
    dia.field({0, 1, 190, 5}, QStringLiteral("Dia")).bold();
    report::Band& cabecalho = dia.child(9);
    cabecalho.printIf([](const report::Context& c) { return !c.field(QStringLiteral("Hora")).toString().isEmpty(); });
    // The hours' title wraps in the hours' column, clear of the teacher's.
    cabecalho.text({0, 0, 29, 9}, QStringLiteral("Hora Inicial - Final")).bold().wrap();
    cabecalho.text({30, 0, 40, 5}, QStringLiteral("Professor(a)")).bold();
    grupo(rpt, QStringLiteral("Hora"), 0, {});
    grupo(rpt, QStringLiteral("Nom_Hor"), 30, QStringLiteral("Atividade"));
    grupo(rpt, QStringLiteral("Atividade"), 46, QStringLiteral("Nível"));
    grupo(rpt, QStringLiteral("Sgl_Niv"), 62, QStringLiteral("Aluno"));
    report::Band& d = rpt.detail(5);
    d.printIf([](const report::Context& c) { return !c.field(QStringLiteral("Aluno")).toString().isEmpty(); });
    d.field({78, 0, 112, 5}, QStringLiteral("Aluno"));

    QList<QVariantList> linhasRelatorio;
    for (const lirvane::LinhaAgendaLV& l : linhas) {
        // Qt numbers the days from Monday 1 to Sunday 7. The remainder turns Sunday into 0 and
        // leaves Monday to Saturday as 1 to 6.
        QString texto = QStringLiteral("Dia: ") + NomeDiaSemana(l.Dia.dayOfWeek() % 7) + QStringLiteral(" - ")
                        + l.Dia.toString(QString::fromLatin1(FormatoData));
        if (l.Hora.isEmpty())
            texto += QStringLiteral(" - Não há agendamento para este dia.");
        // The ISO date is the grouping value and the composed text is what gets printed, so the
        // caption can change without affecting how days are grouped.
        linhasRelatorio << QVariantList{l.Dia.toString(Qt::ISODate), texto, l.Hora, l.Nom_Hor, l.Atividade,
                                        l.Sgl_Niv, l.Aluno};
    }
    report::RowsSource fonte({"Data", "Dia", "Hora", "Nom_Hor", "Atividade", "Sgl_Niv", "Aluno"}, linhasRelatorio);
    return rpt.render(fonte);
}
