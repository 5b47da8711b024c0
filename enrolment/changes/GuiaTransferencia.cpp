/*
 * Gathers the printed pages that go with a student leaving for another branch and sends them to
 * the printer as one job. Imprime asks Paginas for the list; Paginas reads the enrolment once,
 * lays out the guide page from it and appends the reports built elsewhere for the same student.
 * Empty page models are dropped on the way, so a report without content adds nothing to the job.
 * No exception is caught here: a failed query reaches the caller, which has to report it.
 */
#include "enrolment/changes/GuiaTransferencia.h"

#include "core/data/Periodos.h"
#include "core/data/ServicoGuia.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/RelatoriosBolsas.h"
#include "enrolment/records/TFrmImpFF.h"
#include "enrolment/records/TFrmImpFI.h"
#include "enrolment/records/TFrmImpHE.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDate>
#include <optional>

namespace guia {

namespace {

// The transferred enrolment as the guide names it (QryFM with the student's name).
struct MatriculaGuia {
    QString nome;
    // The level acronym alone for the course line, else acronym "." class as two digits.
    QString turma;
};

// Looks the enrolment up by its full key: period, course, level, class and student. The joins are
// inner, so a missing level or student row also gives nullopt, not a half-filled name.
std::optional<MatriculaGuia> LeMatricula(const TDadosTROU& d)
{
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
        "SELECT A.Nom_Alu, btrim(N.Sgl_Niv) || CASE WHEN M.Num_Per = :lv THEN '' ELSE '.' || M.Num_Tur::text END "
        "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
        "JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
        "WHERE M.Num_Per = :p AND M.Cod_Cur = :c AND M.Num_Niv = :n AND M.Num_Tur = :t AND M.Cod_Alu = :a"));
    // The course-line period is bound beside the enrolment's own so that the query itself decides
    // whether the class number follows the level acronym.
    q.bind(QStringLiteral("lv"), App::instance().session().sNumPerLV).bind(QStringLiteral("p"), d.NumPer).bind(QStringLiteral("c"), d.CodCur);
    q.bind(QStringLiteral("n"), d.NumNiv).bind(QStringLiteral("t"), d.NumTur).bind(QStringLiteral("a"), d.CodAlu).exec();
    if (!q.first())
        return std::nullopt;
    return MatriculaGuia{q.value(0).asString().trimmed(), q.value(1).asString()};
}

// The guide page (TFrmImpTROU): one page-header band naming the student, the origin and the destination.
report::PageModel PaginaGuia(const TDadosTROU& d, const MatriculaGuia& m)
{
    const SessionState& s = App::instance().session();
    const bool lirvane = d.NumPer == s.sNumPerLV;
    report::Report rpt;
    rpt.documentName = QStringLiteral("Guia de Transferência de Unidade");
    report::Band& b = rpt.pageHeader(80);
    b.text({0, 0, 60, 8}, QStringLiteral("PELX")).bold().size(16);
    b.text({95.9, 0, 100, 8}, QStringLiteral("GUIA DE TRANSFERÊNCIA")).bold().size(14).alignRight();
    b.text({0, 12, 195.9, 6}, s.Nom_Ope.trimmed()).bold();
    // Takes this machine's current date, not the date of the transfer: a guide printed again later
    // carries the day of that printing.
    b.text({0, 20, 195.9, 5}, QStringLiteral("Direção da Escola em ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    b.text({0, 30, 195.9, 5}, QStringLiteral("Aluno : ") + QString::number(d.CodAlu) + QStringLiteral(" - ") + m.nome);
    // Paired texts share the 195.9 width of the full lines: the left one takes 95, the right one
    // starts there and takes 100.9.
    b.text({0, 38, 95, 5}, QStringLiteral("Do PELX : ") + d.SglUniOri.trimmed());
    // The destination "Q" is printed as FRANQUIA; other destinations appear as given, trimmed.
    b.text({95, 38, 100.9, 5}, QStringLiteral("Para PELX : ") + (d.Destino.trimmed() == QLatin1String("Q") ? QStringLiteral("FRANQUIA")
                                                                                                         : d.Destino.trimmed()));
    b.text({0, 46, 95, 5}, lirvane ? QStringLiteral("Curso : LIRVANE") : QStringLiteral("Período : ") + ConvertePeriodo(d.NumPer, 1));
    b.text({95, 46, 100.9, 5}, (lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ")) + m.turma);
    // The whole page lives in the header band, so it is rendered over a source with no columns and
    // no rows.
    report::RowsSource vazia({}, {});
    return rpt.render(vazia);
}

// A report another area registered; nothing while it is not.
template <typename Funcao, typename... Args>
report::PageModel Registrado(const Funcao& relatorio, Args&&... args)
{
    // The function object is tested first because calling an unset one would throw; the empty page
    // it yields instead is discarded by junta.
    return relatorio ? relatorio(std::forward<Args>(args)...) : report::PageModel();
}

}  // namespace

QList<report::PageModel> Paginas(const TDadosTROU& dados, bool comFI, bool comHE)
{
    const bool lirvane = dados.NumPer == App::instance().session().sNumPerLV;
    QList<report::PageModel> r;
    // Every report passes through here, which keeps empty models out of the list and the order of
    // the calls as the order of printing.
    const auto junta = [&r](report::PageModel m) {
        if (!m.isEmpty())
            r << std::move(m);
    };
    // Read once and used twice: for the guide page and for the class shown on the performance
    // report. Without a matching enrolment the guide page is left out, but the other reports are
    // still tried.
    const std::optional<MatriculaGuia> matricula = LeMatricula(dados);
    if (matricula)
        junta(PaginaGuia(dados, *matricula));
    if (comFI)
        junta(TFrmImpFI::Gera(QStringLiteral("TROU"), TFrmImpFI::ValoresTransferencia(dados.CodAlu)));
    const ServicoGuia& outros = ServicoGuia::instance();
    // One option serves two reports: for the course line it selects the performance report, for
    // other periods the HE.
    if (comHE && lirvane)
        junta(Registrado(outros.RelatorioPerfLV, dados.NumPer, dados.CodCur, dados.NumNiv, dados.CodAlu,
                         matricula ? matricula->turma : QString()));
    else if (comHE)
        junta(TFrmImpHE::Gera(dados.CodAlu));
    // From here on the reports do not depend on the options passed in; content alone decides
    // whether they are printed.
    junta(TFrmImpFF::Renderiza(QStringLiteral("TROU"), dados.NumPer, dados.CodAlu));
    junta(RelatorioFCB(dados.NumPer, dados.CodAlu));
    junta(RelatorioCPB(dados.NumPer, dados.CodAlu));
    junta(Registrado(outros.RelatorioDebCre, dados.NumPer, dados.CodAlu));
    junta(Registrado(outros.RelatorioIsePar, dados.NumPer, dados.CodAlu));
    return r;
}

void Imprime(const TDadosTROU& dados, bool comFI, bool comHE, QWidget* pai)
{
    report::printWithDialog(Paginas(dados, comFI, comHE), pai);
}

}  // namespace guia
