/*
 * Builds a credit letter for one student and hooks it into ServicoDebCre, whose callers open it as
 * a preview. Amount, percentage, dates and class come from the declaration passed in, while names
 * and address come from the student's row, read by callbacks during rendering. The period number
 * chooses between two wordings of the letter.
 */
#include "registers/money/TFrmImDclCre.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace {

// The addressee by the student's responsible party: father, mother, another responsible or the student.
QString destinatario(const report::Context& c)
{
    // Trimming lets a padded code still match. P picks Nom_Pai, M picks Nom_Mae and O picks
    // Nom_Res; any other value, an empty one included, falls back to the student's own name.
    const QString res = c.field(QStringLiteral("Flg_Res")).toString().trimmed();
    const char* campo = res == QLatin1String("P")   ? "Nom_Pai"
                        : res == QLatin1String("M") ? "Nom_Mae"
                        : res == QLatin1String("O") ? "Nom_Res"
                                                    : "Nom_Alu";
    return c.field(QString::fromLatin1(campo)).toString();
}

}  // namespace

report::PageModel TFrmImDclCre::Gera(const ServicoDebCre::Declaracao& d)
{
    const SessionState& s = App::instance().session();
    // The session's sNumPerLV is the period number that stands for the course line, so this
    // comparison settles both variable passages of the letter.
    const bool lirvane = d.periodo == s.sNumPerLV;
    const QDate hoje = ObtemDataServidor();

    report::Report rpt;
    rpt.documentName = QStringLiteral("Declaração de Crédito");
    rpt.skipWhenEmpty = true;
    report::Band& topo = rpt.pageHeader(30);
    topo.text({0, 0, 40, 6}, QStringLiteral(" PELX ")).bold().size(12);
    topo.text({40, 0, 110, 6}, QStringLiteral("DECLARAÇÃO DE CRÉDITO")).bold().size(12).centre();
    topo.text({0, 10, 150, 5}, s.Nom_Ope).bold();
    topo.text({0, 16, 150, 5}, QStringLiteral("Direção da Escola em ") + hoje.toString(QString::fromLatin1(FormatoData)));
    topo.line({0, 24, 195.9, 0});

    // The letter is one stretching band with wrapped text, so long names or a long class can run
    // over more lines than the 60 units of the box.
    report::Band& carta = rpt.detail(90).stretch();
    carta.expr({0, 0, 150, 6}, destinatario).bold();
    // The callback runs while the report renders and therefore holds its own copies of the
    // declaration and the flag.
    carta.expr({0, 14, 195, 60}, [d, lirvane](const report::Context& c) {
        // The course line quotes the enrolment date, since its period is not printed; other
        // students get the period in words from ConvertePeriodo.
        const QString quando = lirvane
            ? QStringLiteral("matriculado(a) neste estabelecimento de ensino em ") + d.dataMatricula.toString(QString::fromLatin1(FormatoData))
            : QStringLiteral("matriculado(a) neste estabelecimento de ensino durante o período ") + ConvertePeriodo(d.periodo, 1);
        // This must follow the same flag as the passage above, or the letter would speak of a
        // period total without having named a period.
        const QString total = lirvane ? QStringLiteral("do  valor  total, referente  ao  nível ")
                                      : QStringLiteral("do  valor  total  do período, referente  ao  nível ");
        return QStringLiteral("Declaramos para os devidos fins que o(a) aluno(a) ") + c.field(QStringLiteral("Nom_Alu")).toString() +
               ", " + quando + QStringLiteral(", trancou matrícula no dia ") +
               d.dataTrancamento.toString(QString::fromLatin1(FormatoData)) + QStringLiteral(", ficando com crédito de $ ") +
               c.format(d.credito, QStringLiteral("##,##0.00")) + QStringLiteral(", correspondente a ") +
               c.format(QVariant(d.percentual), QStringLiteral("##0.00%")) + ' ' + total + d.turma +
               QStringLiteral(" para qualquer época que retorne. ");
    }).wrap();

    report::Band& rodape = rpt.pageFooter(12);
    rodape.line({0, 0, 195.9, 0});
    rodape.expr({0, 2, 195, 5}, [](const report::Context& c) {
        return c.field(QStringLiteral("End_Res")).toString() + " - " + c.field(QStringLiteral("Bai_Res")).toString() + " - " +
               c.field(QStringLiteral("Cid_Res")).toString() + " - " + c.field(QStringLiteral("UF_Res")).toString() +
               QStringLiteral(" - CEP : ") + c.field(QStringLiteral("CEP_Res")).toString();
    });

    const auto aluno = TDmRelCadastros::QryDadosAluno(d.codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

namespace {
// The comma expression stores the handler and then yields true, so initialising this constant
// performs the registration during static initialisation. ServicoDebCre::instance() must therefore
// be usable that early, and nothing has to call this code explicitly. The lambda captures nothing;
// it builds the pages and passes the caller's widget on to the preview.
const bool servicoRegistrado = (ServicoDebCre::instance().ImprimeDeclaracaoCredito =
                                    [](QWidget* pai, const ServicoDebCre::Declaracao& dados) {
                                        report::preview(TFrmImDclCre::Gera(dados), pai);
                                    },
                                true);
}  // namespace
