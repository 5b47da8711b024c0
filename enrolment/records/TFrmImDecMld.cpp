/*
 * Builds the letter stating what a student paid in a year, from two sources. The name, sex, year
 * and amount come ready in Dados, and the heading's registration lines are looked up by branch;
 * the student's row, read last, feeds the render and decides whether there is a page at all.
 */
#include "enrolment/records/TFrmImDecMld.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/CartasAluno.h"
#include "platform/report/Report.h"

#include <QStringList>

namespace {

// The branch's registration lines, "label : value".
QStringList DadosFilial(const QString& sglUni)
{
    const auto q = TDmRelCadastros::QryInfUnid(sglUni);
    // The cursor is placed once and the outcome kept, because the lambda runs for each column.
    // With no such branch the labels still print, each with nothing after it.
    const bool achou = q->first();
    const auto v = [&](const char* campo) { return achou ? q->value(QString::fromLatin1(campo)).asString().trimmed() : QString(); };
    return {QStringLiteral("Razão Social  : ") + v("Raz_Soc"), QStringLiteral("CNPJ : ") + v("CGC"),
            QStringLiteral("Inscr. estadual  : ") + v("Ins_Est"), QStringLiteral("Inscr. Municipal  : ") + v("Ins_Mun"),
            QStringLiteral("Endereço  : ") + v("End_Uni") + QStringLiteral("  ") + v("Resto_End")};
}

}  // namespace

report::PageModel TFrmImDecMld::Gera(const Dados& d)
{
    // Read once, so the heading and the closing line carry the same date.
    const QString hoje = ObtemDataServidor().toString(QString::fromLatin1(FormatoData));
    report::Report rpt;
    rpt.documentName = QStringLiteral("Declaração de Mensalidades Pagas");
    rpt.skipWhenEmpty = true;

    report::Band& topo = rpt.pageHeader(62);
    topo.text({0, 0, 195, 6}, QStringLiteral(" PELX                           DECLARAÇÃO DE MENSALIDADES PAGAS")).bold().size(12);
    topo.text({0, 9, 150, 5}, App::instance().session().Nom_Ope).bold();
    topo.text({150, 9, 45.9, 5}, hoje).alignRight();
    // Five lines at 6 mm steps start at 20, 26, 32, 38 and 44, so the last ends at 49, above the
    // rule at 52. Another line would need the rule and the band's 62 mm moved down.
    double y = 20;
    for (const QString& linha : DadosFilial(d.sglUni)) {
        topo.text({0, y, 195, 5}, linha);
        y += 6;
    }
    topo.line({0, 52, 195.9, 0});

    report::Band& texto = rpt.detail(70).stretch();
    // Dados is captured by value, so the sentence doesn't depend on the caller's object. A sexo of
    // "F " is trimmed and gives "à aluna"; an empty one gives "ao aluno".
    texto.expr({0, 0, 195, 40}, [d](const report::Context& c) {
        return QStringLiteral("Informamos que foi recebida, referente ") +
               (d.sexo.trimmed() == QLatin1String("F") ? QStringLiteral("à aluna ") : QStringLiteral("ao aluno ")) +
               d.nome.trimmed() + QStringLiteral(" a importância de R$ ") + c.format(d.valor, QStringLiteral("#,##0.00")) +
               QStringLiteral(" durante o ano ") + d.ano + QStringLiteral(".");
    }).wrap();
    texto.text({0, 50, 195, 5}, QStringLiteral("Direção da Escola em : ") + hoje);
    CartasAluno::RodapeDestinatario(rpt);

    const auto aluno = TDmRelCadastros::QryDadosAluno(d.codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}
