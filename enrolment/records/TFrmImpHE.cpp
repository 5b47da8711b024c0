/*
 * Prints a student's school history, one record per enrolment, grouped by period. Each record is a
 * detail line followed by two child bands, one with the marks and one with the result. Two
 * opposite conditions, built from the session's Lirvane period code, decide which parts a record
 * shows: a class has absences, exams and a concept, a level only its course line and final result.
 * The layout is built first; the query runs last and feeds the render.
 */
#include "enrolment/records/TFrmImpHE.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace {

namespace RADEZE_UNIDADE {
// Trimming matters to the comparisons made with the result, such as "FRANQUIA", and not only to
// the look of the page.
QString Campo(const report::Context& c, const char* nome)
{
    return c.field(QString::fromLatin1(nome)).toString().trimmed();
}
}  // namespace RADEZE_UNIDADE

QString Nota(const report::Context& c, const char* nome)
{
    // A mark not given stays blank, which keeps it apart from a real zero, printed with two
    // decimals.
    const QVariant v = c.field(QString::fromLatin1(nome));
    return v.isNull() ? QString() : c.format(v, QStringLiteral("0.00"));
}

}  // namespace

// Joins the two status flags into one text, ignoring codes other than those tested. "MT" with "CR"
// gives "MT / CR"; "MT" with "MT" gives a single "MT"; an empty first flag with "MT" also gives
// "MT"; two unknown codes give an empty text.
QString TFrmImpHE::Situacao(const QString& flgMat, const QString& flgFec)
{
    const QString primeira = flgMat.trimmed() == QLatin1String("MT") ? QStringLiteral("MT") : QString();
    QString segunda;
    // "MT" in the second flag counts only when the first has not already supplied it, which
    // prevents "MT / MT".
    if (flgFec.trimmed() == QLatin1String("CR"))
        segunda = QStringLiteral("CR");
    else if (flgFec.trimmed() == QLatin1String("MT") && primeira.isEmpty())
        segunda = QStringLiteral("MT");
    // The separator is added only between two filled parts; otherwise the sum below returns the
    // one that is filled, or nothing.
    if (!primeira.isEmpty() && !segunda.isEmpty())
        return primeira + QStringLiteral(" / ") + segunda;
    return primeira + segunda;
}

report::PageModel TFrmImpHE::Gera(int codAlu)
{
    const SessionState& s = App::instance().session();
    const QString lv = s.sNumPerLV;
    // The code is captured by value and naoLirvane holds its own copy of this lambda, because the
    // bands keep these conditions and call them at render time. Num_Per is compared untrimmed, so
    // it must match the session's code exactly.
    const auto ehLirvane = [lv](const report::Context& c) { return c.field(QStringLiteral("Num_Per")).toString() == lv; };
    const auto naoLirvane = [ehLirvane](const report::Context& c) { return !ehLirvane(c); };

    report::Report rpt;
    rpt.documentName = QStringLiteral("Histórico Escolar");
    rpt.skipWhenEmpty = true;
    report::Band& topo = rpt.pageHeader(30);
    topo.text({0, 0, 60, 6}, QStringLiteral(" PELX  -  Marvesta")).bold();
    topo.text({120, 0, 40, 5}, ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    topo.expr({160, 0, 35.9, 5}, [](const report::Context& c) {
        return QStringLiteral("Página : ") + QString::number(c.pageNumber());
    }).alignRight();
    topo.text({0, 7, 195.9, 6}, QStringLiteral("HISTÓRICO ESCOLAR")).bold().size(12).centre();
    topo.text({0, 14, 195.9, 5}, s.Sgl_Uni + QStringLiteral(" - ") + s.Nom_Ope);
    // Number and name both come from the current row, so the heading relies on the query repeating
    // them in each record.
    topo.expr({0, 20, 195.9, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + RADEZE_UNIDADE::Campo(c, "Cod_Alu") + QStringLiteral(" - ")
               + RADEZE_UNIDADE::Campo(c, "Nom_Alu");
    }).bold();
    topo.line({0, 27, 195.9, 0});

    report::Group& periodo = rpt.group(QStringLiteral("Num_Per"));
    // Only the title is suppressed for Lirvane; its records still belong to a Num_Per group and
    // print without a period line.
    periodo.header(7).printIf(naoLirvane).expr({0, 1, 100, 5}, [](const report::Context& c) {
        return QStringLiteral("Período : ") + RADEZE_UNIDADE::Campo(c, "Periodo");
    }).bold();

    // A class record takes 6 + 24 + 7 = 37 mm: this line, the marks and the result.
    report::Band& linha = rpt.detail(6);
    linha.expr({5, 0, 18, 5}, [ehLirvane](const report::Context& c) {
        return ehLirvane(c) ? QStringLiteral("Nível :") : QStringLiteral("Turma :");
    }).fitText();
    linha.field({23, 0, 30, 5}, QStringLiteral("Turma"));
    linha.text({55, 0, 15, 5}, QStringLiteral("Curso :")).fitText();
    linha.field({70, 0, 60, 5}, QStringLiteral("Dsc_Cur"));
    linha.text({130, 0, 18, 5}, QStringLiteral("Unidade :")).fitText();
    linha.expr({148, 0, 48, 5}, [](const report::Context& c) {
        const QString unidade = RADEZE_UNIDADE::Campo(c, "Unidade");
        // The column is chosen by the unit's kind: "FRANQUIA" is followed by Nom_Fra, anything
        // else by Sgl_Uni.
        const QString nome = RADEZE_UNIDADE::Campo(c, unidade == QLatin1String("FRANQUIA") ? "Nom_Fra" : "Sgl_Uni");
        return unidade + QLatin1Char(' ') + nome;
    });

    report::Band& bloco = linha.child(24);
    // The condition is on the band, so a level record loses the whole block of marks, captions
    // included.
    bloco.printIf(naoLirvane);
    bloco.text({5, 0, 30, 5}, QStringLiteral("Nº de Faltas :")).fitText();
    bloco.field({35, 0, 15, 5}, QStringLiteral("Num_Fal"));
    bloco.text({55, 0, 20, 5}, QStringLiteral("Provas")).bold().fitText();
    bloco.text({100, 0, 15, 5}, QStringLiteral("Nota")).bold().fitText();
    bloco.text({116, 0, 21, 5}, QStringLiteral("Nova Chance")).bold().fitText();
    // Each exam pairs its caption with the columns of the first mark and of the "Nova Chance" one;
    // a new row here needs both columns in QryHE.
    const struct {
        const char* rotulo;
        const char* nota;
        const char* nova;
    } provas[] = {{"Meio Período Escrita", "Not_MPE", "Not_NovMPE"},
                  {"Meio Período Oral", "Not_MPO", "Not_NovMPO"},
                  {"Final Escrita", "Not_FE", "Not_NovFE"},
                  {"Final Oral", "Not_FO", "Not_NovFO"}};
    // The rows start at 5, 9.5, 14 and 18.5 mm and the last ends at 22.5, inside the band's 24. A
    // fifth row would need a taller band.
    double y = 5;
    for (const auto& p : provas) {
        bloco.text({55, y, 45, 4}, QString::fromUtf8(p.rotulo)).fitText();
        // The pointers are copied out so that the expressions capture them by value. They point to
        // string literals and stay valid after the table is gone, which a captured reference to p
        // would not.
        const char* nota = p.nota;
        const char* nova = p.nova;
        bloco.expr({100, y, 15, 4}, [nota](const report::Context& c) { return Nota(c, nota); });
        bloco.expr({116, y, 15, 4}, [nova](const report::Context& c) { return Nota(c, nova); });
        y += 4.5;
    }
    bloco.text({140, 0, 45, 5}, QStringLiteral("Média dos Trabalhos - QV :")).fitText();
    bloco.expr({185, 0, 11, 5}, [](const report::Context& c) { return Nota(c, "Not_MedTra"); });
    bloco.text({140, 7, 25, 5}, QStringLiteral("Notas CCLS")).bold().fitText();
    bloco.text({140, 12, 20, 4}, QStringLiteral("Escrita")).fitText();
    bloco.expr({165, 12, 15, 4}, [](const report::Context& c) { return Nota(c, "Not_CCLSEsc"); });
    bloco.text({140, 16.5, 20, 4}, QStringLiteral("Oral")).fitText();
    bloco.expr({165, 16.5, 15, 4}, [](const report::Context& c) { return Nota(c, "Not_CCLSOra"); });

    // This band prints for every record, so the conditions sit on single items: a level leaves out
    // the status and the concept but keeps the final mark, AprovRepr and the closing rule.
    report::Band& resultado = linha.child(7);
    resultado.expr({5, 0, 30, 5}, [](const report::Context& c) {
        return Situacao(RADEZE_UNIDADE::Campo(c, "Flg_Mat"), RADEZE_UNIDADE::Campo(c, "Flg_Fec"));
    }).showIf(naoLirvane);
    resultado.text({40, 0, 25, 5}, QStringLiteral("Média Final :")).fitText();
    resultado.expr({65, 0, 15, 5}, [](const report::Context& c) { return Nota(c, "Not_MF"); });
    resultado.field({85, 0, 30, 5}, QStringLiteral("AprovRepr"));
    resultado.text({120, 0, 20, 5}, QStringLiteral("Conceito :")).showIf(naoLirvane).fitText();
    resultado.field({140, 0, 10, 5}, QStringLiteral("Cod_Coe")).showIf(naoLirvane);
    resultado.line({0, 6, 195.9, 0});

    // The Lirvane code passed to the query is the one the conditions above compare with, so both
    // sides agree on which rows are levels. The query object is declared before its source and
    // thus outlives it.
    const auto he = TDmRelCadastros::QryHE(codAlu, lv);
    report::QuerySource fonte(*he);
    return rpt.render(fonte);
}

// Gera runs before the printer dialog opens, so a query error reaches the caller without the
// dialog having been shown.
void TFrmImpHE::Imprime(int codAlu, QWidget* pai) { report::printWithDialog(Gera(codAlu), pai); }
