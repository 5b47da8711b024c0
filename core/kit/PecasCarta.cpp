/*
 * Supplies the text and bands that letters to a student or the responsible party have in common.
 * The functions taking a report context read the current row when called; CabecalhoFilial and
 * RodapeDestinatario lay out bands, the latter handing Destinatario to the report as an expression
 * so that the name follows the row.
 */
#include "core/kit/PecasCarta.h"

#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace carta {

namespace {

// Trimmed so that the comparisons with one-letter codes and the empty tests hold for padded
// columns.
QString campo(const report::Context& c, const char* nome) { return c.text(QString::fromLatin1(nome)).trimmed(); }

QString telefoneFilial(const QString& sglUni)
{
    const auto q = TDmRelCadastros::QryInfUnid(sglUni);
    // A branch with no row gives an empty telephone, and the heading is still printed.
    return q->first() ? q->value(QStringLiteral("Tel")).asString().trimmed() : QString();
}

}  // namespace

QString Destinatario(const report::Context& c)
{
    const QString res = campo(c, "Flg_Res");
    if (res == "P")
        return campo(c, "Nom_Pai");
    if (res == "M")
        return campo(c, "Nom_Mae");
    if (res == "O")
        return campo(c, "Nom_Res");
    // Reached by "A" and by unforeseen codes. A blank code with Nom_Res filled goes to that name,
    // while "A" goes to the student even then.
    if (res != "A" && !campo(c, "Nom_Res").isEmpty())
        return campo(c, "Nom_Res");
    return campo(c, "Nom_Alu");
}

bool ResponsavelMasculino(const report::Context& c)
{
    const QString res = campo(c, "Flg_Res");
    // Every other case, the mother and unforeseen codes included, gets the feminine salutation.
    return res == "P" || (res == "O" && campo(c, "Flg_SxoRes") == "M");
}

QString SaudacaoResponsavel(const report::Context& c)
{
    return ResponsavelMasculino(c) ? QStringLiteral("Prezado senhor responsável ") : QStringLiteral("Prezada senhora responsável");
}

QString SaudacaoAluno(const report::Context& c)
{
    return PeloSexo(c, QStringLiteral("Prezado aluno "), QStringLiteral("Prezada aluna "));
}

QString PeloSexo(const report::Context& c, const QString& masculino, const QString& feminino)
{
    return campo(c, "Flg_Sxo") == "F" ? feminino : masculino;
}

void CabecalhoFilial(report::Report& rpt, const QString& titulo)
{
    // The branch comes from the session, not from the student's row.
    const SessionState& s = App::instance().session();
    report::Band& topo = rpt.pageHeader(24);
    topo.text({0, 0, 195.9, 6}, QStringLiteral(" PELX  ") + s.Sgl_Uni + QStringLiteral(" - ") + s.Nom_Ope).bold().size(12);
    topo.text({0, 8, 195.9, 5}, QStringLiteral("Tels.: ") + telefoneFilial(s.Sgl_Uni));
    topo.text({0, 15, 195.9, 6}, titulo).bold().centre();
    topo.line({0, 22, 195.9, 0});
}

void RodapeDestinatario(report::Report& rpt)
{
    report::Band& rodape = rpt.pageFooter(24);
    rodape.line({0, 0, 195.9, 0});
    rodape.expr({0, 2, 150, 5}, Destinatario).bold();
    rodape.field({0, 8, 150, 5}, QStringLiteral("End_Res"));
    rodape.expr({0, 13, 150, 5}, [](const report::Context& c) {
        return campo(c, "Bai_Res") + QStringLiteral(" - ") + campo(c, "Cid_Res") + QStringLiteral(" - ") + campo(c, "UF_Res");
    });
    rodape.expr({0, 18, 150, 5}, [](const report::Context& c) { return QStringLiteral("CEP : ") + campo(c, "CEP_Res"); });
}

}  // namespace carta
