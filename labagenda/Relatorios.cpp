/*
 * Builds the laboratory's two printed reports as page models: the list of computers, and the
 * booked sessions whose activity their computer has since stopped offering. Each function runs its
 * query, turns the rows into display values in a RowsSource, lets relatorio set up the common
 * page, adds its own bands and renders. The field names given to the RowsSource must match the
 * order of the values in each row and the names the bands ask for.
 */
#include "labagenda/Relatorios.h"

#include "labagenda/Agenda.h"
#include "labagenda/Rotinas.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace quenor {

namespace {

// Printable width in millimetres: Letter paper is 215.9 wide, less the two side margins of 10 set
// in relatorio, which leaves 195.9.
const double kLargura = 215.9 - 20;

// Reads four consecutive flag columns starting at primeira, which the SELECT must list in the
// order INTERNET, MULTIMÍDIA, CALL, LV. Only 'S' counts as set.
Atividades atividades(const db::Query& q, int primeira)
{
    auto sim = [&](int i) { return q.value(primeira + i).asString() == QLatin1String("S"); };
    return {sim(0), sim(1), sim(2), sim(3)};
}

// "Não há atividades" or the activities by name, joined by the separator.
QString nomesAtividades(const Atividades& a, bool colchetes)
{
    // Tested first because both formats below would give an empty text when nothing is ticked.
    if (!a.alguma())
        return "Não há atividades";
    // For INTERNET and CALL this gives "[ INTERNET ][ CALL ]", while the list below gives
    // "INTERNET / CALL".
    if (colchetes)
        return TextoAtividades(a);
    QStringList r;
    const std::pair<bool, const char*> nomes[] = {{a.itn, "INTERNET"}, {a.mtm, "MULTIMÍDIA"}, {a.call, "CALL"},
                                                  {a.lv, "LV"}};
    for (const auto& [marcada, nome] : nomes)
        if (marcada)
            r << QString::fromUtf8(nome);
    return r.join(" / ");
}

// Letter portrait, margins of 10 mm, the title band and "FIM DE RELATÓRIO".
void relatorio(report::Report& rpt, const QString& titulo, const QString& filial, const QDateTime& impressoEm)
{
    rpt.documentName = "Quenor - " + titulo;
    rpt.printedAt = impressoEm;
    rpt.page.paper = QPageSize::Letter;
    rpt.page.orientation = QPageLayout::Portrait;
    rpt.page.margins = {10, 10, 10, 10};
    report::Band& cabecalho = rpt.pageHeader(18);
    cabecalho.text({0, 0, 40, 6}, "PELX").bold().size(12);
    cabecalho.text({0, 6, 40, 5}, "Quenor");
    // The title ends at 28 + 125.9 = 153.9 mm, 2 mm before the right-hand column, which starts at
    // 155.9.
    cabecalho.text({28, 3, kLargura - 70, 6}, titulo).bold().size(9);
    // The page number differs from page to page, so it is worked out from the context during
    // rendering instead of being fixed as text here.
    cabecalho.expr({kLargura - 40, 0, 40, 5}, [](const report::Context& c) {
        return "Página " + QString::number(c.pageNumber());
    }).alignRight();
    cabecalho.expr({kLargura - 40, 5, 40, 5}, [](const report::Context& c) {
        return c.printedAt().toString("dd/MM/yyyy hh:mm");
    }).alignRight();
    cabecalho.text({kLargura - 40, 10, 40, 5}, filial).alignRight();
    rpt.summary(8).text({0, 2, kLargura, 5}, "FIM DE RELATÓRIO").bold();
}

}  // namespace

report::PageModel TRelComputadores(db::Connection& c, const QString& sglUni, const QDateTime& impressoEm)
{
    // Descending order puts 'S' before 'N', so active computers come first. As other states are
    // filtered out, whatever is not 'S' below is exactly 'N' and can be labelled "Inativo".
    db::Query q(c, "SELECT iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgSit FROM TbCpd\n"
                   "WHERE  Sgl_Uni = :uni AND sFlgSit IN ('S', 'N')\n"
                   "ORDER  BY sFlgSit DESC, iNumCpd");
    q.bind("uni", sglUni).exec();
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0).asInt(), nomesAtividades(atividades(q, 1), false),
                               q.value(5).asString() == QLatin1String("S") ? "Ativo" : "Inativo"};
    report::RowsSource dados({"iNumCpd", "Atividade", "Situacao"}, linhas);

    report::Report rpt;
    relatorio(rpt, "RELAÇÃO DE COMPUTADORES", sglUni, impressoEm);
    report::Band& titulos = rpt.columnHeader(7);
    report::Band& detalhe = rpt.detail(6);
    const std::tuple<double, double, const char*, const char*> colunas[] = {
        {0, 45, "Número do Computador", "iNumCpd"}, {48, 110, "Atividade", "Atividade"},
        {160, 35, "Situação", "Situacao"}};
    // Title and field are placed from the same x and width, so changing an entry of the table
    // moves both and keeps them aligned.
    for (const auto& [x, w, titulo, campo] : colunas) {
        titulos.text({x, 0, w, 5}, titulo).bold();
        detalhe.field({x, 0.5, w, 5}, campo);
    }
    titulos.line({0, 6, kLargura, 0});
    return rpt.render(dados);
}

report::PageModel TRpDiv(db::Connection& c, const QString& sglUni, const QDateTime& impressoEm)
{
    // The user's name is the student's, else the teacher's, else the one written in the session,
    // with an empty text treated as missing. The LEFT joins keep sessions that have no student or
    // no teacher. A session qualifies when at least one activity is 'S' on it and 'N' on its
    // computer: one booked for INTERNET and CALL is listed even if only CALL was switched off.
    // Today's sessions are included whatever their hour.
    db::Query q(c, "SELECT s.iNumCpd, s.dDatSes, coalesce(a.Nom_Alu, p.Nom_Cop, nullif(s.Nom_Alu, '')),\n"
                   "       s.sFlgItn, s.sFlgMtm, s.sFlgCALL, s.sFlgLV, c.sFlgItn, c.sFlgMtm, c.sFlgCALL, c.sFlgLV,\n"
                   "       s.dHorIni::time, s.dHorFim::time\n"
                   "FROM   TbSesAgn s\n"
                   "JOIN   TbCpd c ON c.Sgl_Uni = s.Sgl_Uni AND c.iNumCpd = s.iNumCpd\n"
                   "LEFT   JOIN TbAlunos a ON a.Cod_Alu = s.Cod_Alu\n"
                   "LEFT   JOIN TbProfessor p ON p.Cod_Pro = s.Cod_Pro\n"
                   "WHERE  s.Sgl_Uni = :uni AND s.sFlgAtv = 'S' AND c.sFlgSit = 'S' AND s.dDatSes >= current_date\n"
                   "  AND  ((c.sFlgItn = 'N' AND s.sFlgItn = 'S') OR (c.sFlgMtm = 'N' AND s.sFlgMtm = 'S')\n"
                   "     OR (c.sFlgCALL = 'N' AND s.sFlgCALL = 'S') OR (c.sFlgLV = 'N' AND s.sFlgLV = 'S'))\n"
                   "ORDER  BY s.iNumCpd, s.dDatSes, s.dHorIni");
    q.bind("uni", sglUni).exec();
    QList<QVariantList> linhas;
    // The flags of the session are in columns 3 to 6 and those of the computer in 7 to 10, so the
    // two calls start at 3 and 7. The times follow in 11 and 12.
    while (q.next())
        linhas << QVariantList{q.value(0).asInt(),
                               q.value(1).asDate().toString("dd/MM/yyyy"),
                               q.value(2).asString(),
                               nomesAtividades(atividades(q, 3), true),
                               nomesAtividades(atividades(q, 7), true),
                               FormataHora(q.value(11).variant().toTime()),
                               FormataHora(q.value(12).variant().toTime())};
    // Leaves before any layout, so the caller gets an empty model instead of a page with only the
    // title and the closing line.
    if (linhas.isEmpty())
        return {};
    report::RowsSource dados({"iNumCpd", "Data", "Usuario", "Sessao", "Computador", "HoraIni", "HoraFim"}, linhas);

    report::Report rpt;
    relatorio(rpt, "SESSÕES AGENDADAS EM ATIVIDADES DESABILITADAS NO COMPUTADOR", "FILIAL: " + sglUni, impressoEm);
    // Grouping by computer relies on the query being sorted by iNumCpd first, which keeps the
    // sessions of one computer together.
    report::Group& computador = rpt.group("iNumCpd");
    report::Band& cabecalho = computador.header(18);
    cabecalho.text({0, 1, 45, 5}, "Número do Computador:").bold();
    cabecalho.field({45, 1, 20, 5}, "iNumCpd");
    cabecalho.text({0, 6, 70, 5}, "Atividades habilitadas atualmente:").bold();
    // The group header can take this from a session row because the value comes from the computer
    // and is the same throughout its group.
    cabecalho.field({72, 6, kLargura - 72, 5}, "Computador");
    const std::tuple<double, double, const char*, const char*> colunas[] = {
        {0, 22, "Data ", "Data"},     {23, 60, "Usuário", "Usuario"}, {84, 78, "Atividades agendadas na sessão", "Sessao"},
        {163, 16, "Início", "HoraIni"}, {180, 16, "Fim", "HoraFim"}};
    report::Band& detalhe = rpt.detail(6);
    // The column titles go into the group header, under its two lines, so they are repeated for
    // each computer; the fields go into the detail band at the same x.
    for (const auto& [x, w, titulo, campo] : colunas) {
        cabecalho.text({x, 12, w, 5}, titulo).bold();
        detalhe.field({x, 0.5, w, 5}, campo);
    }
    return rpt.render(dados);
}

}  // namespace quenor
