/*
 * Supplies the addressee and the page footer of the student letters. The footer is laid out once,
 * and its expressions read the responsible party's fields from the context handed to them when the
 * report prints.
 */
#include "enrolment/CartasAluno.h"

#include "platform/report/Report.h"

namespace CartasAluno {

QString Destinatario(const report::Context& c)
{
    const QString res = c.field(QStringLiteral("Flg_Res")).toString().trimmed();
    // The match is case-sensitive, and a blank or other code selects the student. Only the code
    // decides: with "P" and an empty Nom_Pai the result is empty, not the student's name.
    const QString campo = res == QLatin1String("P")   ? QStringLiteral("Nom_Pai")
                          : res == QLatin1String("M") ? QStringLiteral("Nom_Mae")
                          : res == QLatin1String("O") ? QStringLiteral("Nom_Res")
                                                      : QStringLiteral("Nom_Alu");
    return c.field(campo).toString().trimmed();
}

void RodapeDestinatario(report::Report& rpt)
{
    // The height must hold the last line, which starts at 18 and is 5 high, so ends at 23.
    report::Band& rodape = rpt.pageFooter(24);
    rodape.line({0, 0, 195.9, 0});
    rodape.expr({0, 2, 150, 5}, Destinatario).bold();
    rodape.field({0, 8, 150, 5}, QStringLiteral("End_Res"));
    // The separators are fixed, so an empty district still leaves " - " before the city.
    rodape.expr({0, 13, 150, 5}, [](const report::Context& c) {
        return c.text(QStringLiteral("Bai_Res")).trimmed() + QStringLiteral(" - ") + c.text(QStringLiteral("Cid_Res")).trimmed() +
               QStringLiteral(" - ") + c.text(QStringLiteral("UF_Res")).trimmed();
    });
    rodape.expr({0, 18, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("CEP : ") + c.text(QStringLiteral("CEP_Res")).trimmed();
    });
}

}  // namespace CartasAluno
