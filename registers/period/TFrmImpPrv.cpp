/*
 * Prints a period's exam dates, Gera1 for the first call with its exceptions and Gera2 for the
 * later modes as a plain list. Both share the heading and the exam type text, and both render
 * straight from a query that stays alive until render returns.
 */
#include "registers/period/TFrmImpPrv.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"
#include "registers/shared/TiposProva.h"

namespace {

// Used as a cell expression by both reports, so each query must supply Tip_Prv.
QString tipo(const report::Context& c) { return TiposProva::Impresso(c.field("Tip_Prv").toString()); }

void cabecalho(report::Report& rpt, const QString& titulo, const QString& numPer)
{
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& periodo = rpt.title(8);
    periodo.text({0, 1, 20, 5}, "Período : ").bold();
    periodo.text({20, 1, 30, 5}, ConvertePeriodo(numPer, 1));
}

}  // namespace

report::PageModel TFrmImpPrv::Gera1(const QString& numPer)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Datas Provas 1ª Chamada - FrmImpPrv1");
    rpt.skipWhenEmpty = true;
    cabecalho(rpt, QStringLiteral("DATAS PROVAS 1ª CHAMADA"), numPer);
    report::Band& colunas = rpt.columnHeader(7);
    colunas.text({0, 1, 70, 5}, "Tipo de Prova").bold();
    colunas.text({72, 1, 40, 5}, "Dias de Aula").bold();
    colunas.text({114, 1, 30, 5}, "Data da Prova").bold();

    // One exam date per type and days; its exceptions under it.
    report::Band& data = rpt.group([](const report::Context& c) {
                                 // The separator keeps different pairs apart: without it "1" with
                                 // "23" and "12" with "3" would both give "123". Rows of a pair
                                 // must arrive together to share one header.
                                 return QVariant(c.field("Tip_Prv").toString() + "|" + c.field("Flg_DiaAul").toString());
                             }).header(6);
    data.expr({0, 0, 70, 5}, tipo);
    data.expr({72, 0, 40, 5}, [](const report::Context& c) { return DiasAulaParaTexto(c.field("Flg_DiaAul").toString()); });
    data.field({114, 0, 30, 5}, "Dat_Prv");
    // A date without exceptions comes with a null Turma; then neither this heading nor the
    // exception line below is printed.
    report::Band& excecoes = data.child(6).printIf([](const report::Context& c) { return !c.field("Turma").isNull(); });
    excecoes.text({10, 0, 30, 5}, "Exceções").bold().italic();
    excecoes.text({42, 0, 30, 5}, "Turma").bold();
    excecoes.text({74, 0, 30, 5}, "Nova Data").bold();
    // The detail itself has no height; the line is its child band, so a row without an exception
    // takes no space.
    report::Band& excecao = rpt.detail(0).child(5).printIf([](const report::Context& c) { return !c.field("Turma").isNull(); });
    excecao.field({42, 0, 30, 5}, "Turma");
    excecao.field({74, 0, 30, 5}, "Nov_DatPrv");

    const auto datas = TDmRelCadastros::QryPrv1(numPer);
    report::QuerySource fonte(*datas);
    return rpt.render(fonte);
}

report::PageModel TFrmImpPrv::Gera2(const QString& numPer, const QString& modo)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Datas Provas - FrmImpPrv2");
    rpt.skipWhenEmpty = true;
    // Any mode but "NC" is titled as second call, while the query below receives the mode
    // unchanged.
    cabecalho(rpt, modo == QLatin1String("NC") ? QStringLiteral("DATAS PROVAS NOVA CHANCE") : QStringLiteral("DATAS PROVAS 2ª CHAMADA"),
              numPer);
    report::Band& colunas = rpt.columnHeader(7);
    colunas.text({0, 1, 80, 5}, "Tipo de Prova").bold();
    colunas.text({82, 1, 30, 5}, "Data da Prova").bold();
    report::Band& linha = rpt.detail(5);
    linha.expr({0, 0, 80, 5}, tipo);
    linha.field({82, 0, 30, 5}, "Dat_Prv");

    const auto datas = TDmRelCadastros::QryPrv2(numPer, modo);
    report::QuerySource fonte(*datas);
    return rpt.render(fonte);
}
