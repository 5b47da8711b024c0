/*
 * Lists payment plans as a sequence of text lines, each flagged as heading or plain, and prints
 * them through a single detail band. Gera walks the query and opens a new block whenever the plan
 * number changes. Regular courses show the stored due dates with four alternatives, while the
 * course line shows dates worked out from today by DataExemploLV.
 */
#include "registers/money/TFrmImPlaPgt.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace TFrmImPlaPgt {

QString DataExemploLV(int diaVencimento, int parcela, const QDate& hoje)
{
    // Counting from the first of the month keeps addMonths from shortening the date before the due
    // day is applied. With today 15 November 2024, due day 31 and instalment 4, the month is
    // February 2025 and the result is "28/2/2025".
    const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(parcela - 1);
    const int dia = std::min(diaVencimento, mes.daysInMonth());
    return QStringLiteral("%1/%2/%3").arg(dia).arg(mes.month()).arg(mes.year());
}

QString Percentual(const QVariant& valor)
{
    return db::formatNumber(valor, QStringLiteral("0.####"));
}

report::PageModel Gera(const QString& numPer, bool cursoLinha)
{
    const auto planos = TDmRelCadastros::QryPlaPagto(numPer);
    db::Query& q = *planos;
    const QDate hoje = ObtemDataServidor();
    // A null date becomes empty text, so an unset alternative prints its label with nothing after
    // it.
    auto data = [](const db::Value& v) { return v.isNull() ? QString() : v.asDate().toString("dd/MM/yyyy"); };

    // One line per row of the report: its text and whether it is a plan's header.
    QList<QVariantList> linhas;
    // Plan 1 is written as fixed text ahead of the query rows, because its one payment falls at
    // enrolment and has no date to look up.
    linhas.append({QStringLiteral("Plano Pgto : 1"), true});
    linhas.append({QStringLiteral("1º Vencimento : Na Matrícula"), false});
    // The start value matches no plan number that is zero or more, so the first row opens a block.
    int plano = -1;
    while (q.next()) {
        const int pla = q.value("Pla_Pgto").asInt();
        const int parcela = q.value("Num_Par").asInt();
        if (pla != plano) {
            plano = pla;
            QString cabecalho = QStringLiteral("Plano Pgto : %1    Percentual Acréscimo : %2").arg(pla).arg(Percentual(q.value("Per_Acr").variant()));
            if (cursoLinha)
                cabecalho += QStringLiteral("    Dia do Vencimento Padrão : ") + q.value("iDiaVntLV").asString();
            linhas.append({cabecalho, true});
            linhas.append({QStringLiteral("Datas de Vencimento"), true});
            // When a plan's rows begin at instalment 2, the enrolment line is supplied here; when
            // they begin at 1, it is produced below. Rows must therefore come by plan and then by
            // instalment.
            if (parcela == 2)
                linhas.append({QStringLiteral("1º Vencto.: Na Matrícula"), false});
        }
        // Instalment 1 is tested first, so it reads as due at enrolment for both kinds of course.
        // In the regular form the number fills %1, and the five dates then fill %2 to %6 in one
        // call.
        QString linha;
        if (parcela == 1)
            linha = QStringLiteral("1º Vencto. Padrão : Na Matrícula");
        else if (cursoLinha)
            linha = QStringLiteral("%1º Vencto. Padrão : %2").arg(parcela).arg(DataExemploLV(q.value("iDiaVntLV").asInt(), parcela, hoje));
        else
            linha = QStringLiteral("%1º Vencto. Padrão : %2   Alternat. 1 : %3   Alternat. 2 : %4   Alternat. 3 : %5   "
                                   "Alternat. 4 : %6")
                        .arg(parcela)
                        .arg(data(q.value("Dat_Ven")), data(q.value("Dat_Alt1")), data(q.value("Dat_Alt2")), data(q.value("Dat_Alt3")),
                             data(q.value("Dat_Alt4")));
        linhas.append({linha, false});
    }

    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório dos Planos de Pagamento");
    report::Band& cabecalho = TImCabecalhoCadastro{cursoLinha ? QStringLiteral("PLANOS DE PAGAMENTO - CURSOS LIRVANE")
                                                              : QStringLiteral("PLANOS DE PAGAMENTO - CURSOS REGULARES")}
                                  .adiciona(rpt);
    if (!cursoLinha) {
        // The header is raised to 31 to make room for the period line, which occupies 25 to 30.
        cabecalho.height(31);
        cabecalho.text({0, 25, 195.9, 5}, "Período : " + ConvertePeriodo(numPer, 1)).bold();
    }
    report::Band& detalhe = rpt.detail(5);
    // Two fields print the same text under opposite conditions, so exactly one shows per row:
    // headings bold at the margin, other lines indented by 6.
    detalhe.field({0, 0, 195.9, 5}, QStringLiteral("Texto")).bold().showIf([](const report::Context& c) {
        return c.field("Destaque").toBool();
    });
    detalhe.field({6, 0, 189.9, 5}, QStringLiteral("Texto")).showIf([](const report::Context& c) {
        return !c.field("Destaque").toBool();
    });
    // The names follow the order in which each pair was appended above: text first, flag second.
    report::RowsSource fonte({QStringLiteral("Texto"), QStringLiteral("Destaque")}, linhas);
    return rpt.render(fonte);
}

}  // namespace TFrmImPlaPgt
