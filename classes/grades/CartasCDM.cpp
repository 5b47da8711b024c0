/*
 * Lays out three letters to a student and returns them as rendered pages. Each Gera passes a
 * title, a paper size and a body function to gera, which adds the heading, date and footer and
 * renders over the student's record. The body functions stack their parts downwards: linhas,
 * tabela and assinatura take a starting y and return the next one. Marks and absences come from
 * DadosCarta, while the name and the wording by sex are read from the record during rendering.
 */
#include "classes/grades/CartasCDM.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/PecasCarta.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace {

QString data() { return QStringLiteral("Data: ") + ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")); }

// Lines of text from y down, 7 mm apart; the next free y.
double linhas(report::Band& b, double y, const QList<report::TextOf>& textos)
{
    for (const report::TextOf& t : textos) {
        b.expr({0, y, 195, 5}, t);
        y += 7;
    }
    // Three lines starting at 20 sit at 20, 27 and 34, and 41 is returned.
    return y;
}

report::TextOf fixo(const QString& s)
{
    // The text is captured by value, since the function is called during rendering, after the
    // argument is gone.
    return [s](const report::Context&) { return s; };
}

// The table of the class, the four exams and the absences.
double tabela(report::Band& b, double y, const DadosCarta& d)
{
    // Titles and values are paired by index, so d.provas must hold exactly four marks, in the
    // order MPE, MPO, FE, FO: class, four marks and absences make the six columns.
    const QStringList titulos = {"Turma", "MPE", "MPO", "FE", "FO", "Faltas"};
    QStringList valores = {d.turma};
    for (const auto& p : d.provas)
        valores << NotaCarta(p);
    // Unknown absences leave the cell blank, unlike a missing mark, which NotaCarta writes as "0".
    valores << (d.faltas ? QString::number(*d.faltas) : QString());
    for (int i = 0; i < titulos.size(); ++i) {
        // Columns are 25 wide from x = 20, so the sixth spans 145 to 170. The title and the value
        // share one 12-high box.
        b.box({20.0 + 25 * i, y, 25, 12});
        b.text({20.0 + 25 * i, y + 1, 25, 5}, titulos.at(i)).bold().centre();
        b.text({20.0 + 25 * i, y + 6, 25, 5}, valores.at(i)).centre();
    }
    // The 12 of the box plus a gap of 6 before whatever follows.
    return y + 18;
}

// The body is laid out before the student's query is opened, so it can only register texts; those
// that take a Context get their values when render walks the record. The detail band is 190 high,
// which the y positions of a body must fit.
report::PageModel gera(const DadosCarta& d, const QString& titulo, QPageSize::PageSizeId papel,
                       const std::function<void(report::Band&, const DadosCarta&)>& corpo)
{
    report::Report rpt;
    rpt.documentName = titulo;
    rpt.page.paper = papel;
    rpt.skipWhenEmpty = true;
    carta::CabecalhoFilial(rpt, titulo);
    report::Band& b = rpt.detail(190);
    b.text({0, 0, 195, 5}, data());
    corpo(b, d);
    carta::RodapeDestinatario(rpt);
    // The query is held in a local variable because the source is built over it and render still
    // reads from it.
    const auto aluno = TDmRelCadastros::QryDadosAluno(d.codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

// Leaves 20 between the closing words and the signatory's title as room for the signature.
double assinatura(report::Band& b, double y)
{
    b.text({0, y + 5, 195, 5}, QStringLiteral("Atenciosamente,"));
    b.text({0, y + 25, 195, 5}, QStringLiteral("Diretor"));
    return y + 30;
}

}  // namespace

QString NotaCarta(std::optional<double> nota)
{
    // Null and zero share this exit, so a letter does not tell an exam not taken from one marked
    // zero.
    if (!nota || *nota == 0)
        return QStringLiteral("0");
    return db::formatNumber(*nota, QStringLiteral("0.##"));
}

report::PageModel TFrmImCrt14R::Gera(const DadosCarta& d)
{
    return gera(d, QStringLiteral("CONVITE PARA AULA DE APOIO APÓS PROVA DE MEIO PERÍODO"), QPageSize::Letter,
                [](report::Band& b, const DadosCarta& d) {
                    b.expr({0, 10, 195, 5}, carta::SaudacaoResponsavel).bold();
                    // The first mark is the MPE one; value(0) yields a null mark for an empty
                    // list, which prints as "0". This text and the class name are copied into the
                    // closures below, which run after this body has returned.
                    const QString nota = NotaCarta(d.provas.value(0));
                    const QString turma = d.turma;
                    const double y = linhas(
                        b, 20,
                        {[turma](const report::Context& c) {
                             return QStringLiteral("Informamos que ") + carta::PeloSexo(c, "o aluno ", "a aluna ") +
                                    c.text("Nom_Alu").trimmed() + QStringLiteral(", da turma ") + turma + ",";
                         },
                         [nota](const report::Context&) {
                             return QStringLiteral("obteve na prova de meio período a nota ") + nota + ".";
                         },
                         [](const report::Context& c) {
                             return QStringLiteral("Para compensar na prova final, ") + carta::PeloSexo(c, "o aluno", "a aluna") +
                                    QStringLiteral(" precisa frequentar as aulas de apoio gratuitas do PELX.");
                         },
                         [](const report::Context& c) {
                             return QStringLiteral("Pedimos que ") + carta::PeloSexo(c, "o aluno", "a aluna") +
                                    QStringLiteral(" ou o responsável entre em contato conosco para marcar dia e horário.");
                         }});
                    // Four lines from 20 leave y at 48, so the closing words print at 53 and the
                    // title at 73.
                    assinatura(b, y);
                });
}

report::PageModel TFrmImCrt12A::Gera(const DadosCarta& d)
{
    return gera(d, QStringLiteral("CARTA PARA DEPENDENTE DE CURSO DE REVISÃO"), QPageSize::A4,
                [](report::Band& b, const DadosCarta& d) {
                    b.expr({0, 10, 195, 5}, [](const report::Context& c) {
                        return carta::SaudacaoAluno(c) + c.text("Nom_Alu").trimmed();
                    }).bold();
                    double y = linhas(b, 20,
                                      {fixo(QStringLiteral("Seus resultados no período não permitem a rematrícula "
                                                           "imediata no próximo nível.")),
                                       fixo(QStringLiteral("Você poderá frequentar o curso de revisão gratuito do PELX, "
                                                           "de no máximo 16 horas,")),
                                       fixo(QStringLiteral("com a matrícula já autorizada."))});
                    // The three lines end at 41, the table starts at 44 and the signature block at
                    // 62.
                    y = tabela(b, y + 3, d);
                    assinatura(b, y);
                });
}

report::PageModel TFrmImCrt13A::Gera(const DadosCarta& d)
{
    return gera(d, QStringLiteral("CARTA PARA REPROVADO"), QPageSize::Letter, [](report::Band& b, const DadosCarta& d) {
        b.expr({0, 10, 195, 5}, [](const report::Context& c) { return carta::SaudacaoAluno(c) + c.text("Nom_Alu").trimmed(); })
            .bold();
        // Here the table comes first: it starts at 20 and returns 38, the three lines then run to
        // 59, and the signature block follows from there.
        double y = tabela(b, 20, d);
        y = linhas(b, y,
                   {fixo(QStringLiteral("Seus resultados mostram que é preciso consolidar o que foi estudado antes dos "
                                        "próximos níveis.")),
                    fixo(QStringLiteral("O PELX oferece o curso de férias, de janeiro a meados de fevereiro.")),
                    fixo(QStringLiteral("Venha conversar conosco."))});
        assinatura(b, y);
    });
}
