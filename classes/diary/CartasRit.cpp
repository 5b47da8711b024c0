/*
 * Builds the letters sent about a student's missing exercises, support lessons and absences. Le
 * reads the figures for one irregularity, Recusa tells whether the letter can be printed from
 * them, and Gera renders it. They must be used in that order, because Gera does not repeat the
 * checks. Title, paper and wording come from texto, and a single flag in Dados decides whether the
 * student or the responsible is addressed.
 */
#include "classes/diary/CartasRit.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/PecasCarta.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace cartarit {

namespace {

using report::Context;

// Chooses the wording by the student's sex. Only "M" gives the masculine form; a blank or any
// other value gives the feminine.
QString masculino(const Context& c, const QString& m, const QString& f)
{
    return c.text(QStringLiteral("Flg_Sxo")).trimmed() == "M" ? m : f;
}

QString nome(const Context& c) { return c.text(QStringLiteral("Nom_Alu")).trimmed(); }

// What sets one letter apart from another. Gera prints four body lines at most, so a longer list
// would lose its end.
struct Texto {
    QString titulo;
    QPageSize::PageSizeId papelAluno;
    QPageSize::PageSizeId papelResponsavel;
    // The lines of the body after the salutation, for the student and for the responsible.
    std::function<QStringList(const Context&, const Dados&)> aluno;
    std::function<QStringList(const Context&, const Dados&)> responsavel;
};

// The bodies are functions, not finished text, because the name and the sex are known only when
// the report reads the student's row. They capture nothing and take all they need from their
// arguments.
Texto texto(Carta carta)
{
    switch (carta) {
    case Carta::Escrita:
        return {QStringLiteral("ALERTA POR FALTA DE EXERCÍCIOS DE PRÁTICA DE ESCRITA"), QPageSize::Letter, QPageSize::Letter,
                [](const Context&, const Dados& d) {
                    return QStringList{
                        "Com a finalidade de cuidar do seu aproveitamento, lembramos que você não nos  entregou  exercício  de",
                        "prática de escrita das lições " + d.numLicAtr + ".",
                        "A falta destes exercícios prejudica o seu resultado e poderá impedi-lo de fazer a prova."};
                },
                [](const Context& c, const Dados& d) {
                    return QStringList{
                        "Informamos que " + masculino(c, "o nosso aluno ", "a nossa aluna ") + nome(c) +
                            " não  entregou  os  exercícios  de  prática  de  escrita das lições " + d.numLicAtr + ".",
                        "Contamos com a sua colaboração para que os exercícios sejam entregues."};
                }};
    case Carta::Auditiva:
        return {QStringLiteral("ALERTA POR FALTA DE EXERCÍCIOS DE PRÁTICA DE COMPREENSÃO AUDITIVA"), QPageSize::Letter,
                QPageSize::Letter,
                [](const Context&, const Dados& d) {
                    return QStringList{"Lembramos que ainda não constam como feitos os exercícios de prática de "
                                       "compreensão auditiva da(s) lição(ões) " + d.numLicAtr + ".",
                                       "Procure o laboratório para realizá-los."};
                },
                [](const Context& c, const Dados& d) {
                    return QStringList{"Informamos que ainda não constam como feitos, " +
                                           masculino(c, "pelo aluno ", "pela aluna ") + nome(c) + ",",
                                       "os exercícios de prática de compreensão auditiva da(s) lição(ões) " + d.numLicAtr + ".",
                                       "Contamos com a sua colaboração."};
                }};
    case Carta::Apoio:
        // The paper depends on the recipient here: A4 for the student, Letter for the responsible.
        return {QStringLiteral("CONVITE PARA AULA DE APOIO"), QPageSize::A4, QPageSize::Letter,
                [](const Context&, const Dados&) {
                    return QStringList{"O PELX oferece a você uma aula de apoio gratuita.",
                                       "Procure a secretaria para marcar o dia e o horário, sem nenhum pagamento extra."};
                },
                [](const Context& c, const Dados&) {
                    // Two independent agreements meet in this body: the student's sex comes from
                    // masculino and the responsible's from ResponsavelMasculino, so a male student
                    // may well have a female responsible.
                    return QStringList{"Informamos que " + masculino(c, "o aluno acima citado ", "a aluna acima citada ") +
                                           "necessita de Aula de Apoio.",
                                       "Pedimos " + QString(carta::ResponsavelMasculino(c) ? "ao senhor próprio"
                                                                                          : "à senhora própria") +
                                           " ou ao aluno que marque o dia e o horário na secretaria,",
                                       "sem nenhum pagamento extra."};
                }};
    case Carta::Consecutivas:
        // This letter quotes the consecutive absences (numFalCos), while the period letter below
        // quotes the total (numFal).
        return {QStringLiteral("COMUNICAÇÃO DE FALTAS CONSECUTIVAS"), QPageSize::A4, QPageSize::A4,
                [](const Context&, const Dados& d) {
                    return QStringList{"Verificamos que você teve " + QString::number(d.numFalCos) +
                                           " faltas consecutivas, o que é prejudicial ao seu desenvolvimento no Curso.",
                                       "Oferecemos uma aula de apoio gratuita; se o seu retorno for demorar, avise-nos."};
                },
                [](const Context& c, const Dados& d) {
                    return QStringList{"Verificamos que " + masculino(c, "o aluno acima citado, ele teve ", "a aluna acima citada, ela teve ") +
                                           QString::number(d.numFalCos) +
                                           " faltas consecutivas, o que é prejudicial ao seu desenvolvimento no Curso.",
                                       "Oferecemos uma aula de apoio gratuita; se o retorno for demorar, pedimos que nos avise."};
                }};
    // Leaves the switch for the return after it, so the function also returns a value on the path
    // that no case handles.
    case Carta::Periodo:
        break;
    }
    // There is no body for the student: this letter goes only to a responsible. Recusa turns it
    // down otherwise, and without that check Gera would call an empty function.
    return {QStringLiteral("COMUNICAÇÃO DE FALTAS NO PERÍODO"), QPageSize::A4, QPageSize::A4, nullptr,
            [](const Context& c, const Dados& d) {
                return QStringList{"Verificamos que " + masculino(c, "o aluno acima citado, ele teve ", "a aluna acima citada, ela teve ") +
                                       QString::number(d.numFal) +
                                       " faltas até o presente momento, o que poderá ser prejudicial ao seu desenvolvimento no  Curso.",
                                   "Contamos com a sua colaboração."};
            }};
}

}  // namespace

// Returns nothing when the enrolment is not found or, for the two exercise letters, when no RIT
// with this code and date exists.
std::optional<Dados> Le(db::Connection& c, const rit::Irregularidade& r, Carta carta)
{
    // Only the two exercise letters quote lessons from the RIT. For the others the flag is false,
    // which makes the query's last condition true, so the enrolment alone is enough.
    const bool comRit = carta == Carta::Escrita || carta == Carta::Auditiva;
    // The columns are total absences, consecutive absences, late lessons and whether there is a
    // responsible. Missing counts become 0, and a null Flg_Res counts as having a responsible,
    // since only 'A' says otherwise.
    db::Query q(c, QStringLiteral("SELECT coalesce(M.Num_Fal, 0), coalesce(M.Num_FalCos, 0), "
                                  "(SELECT R.Num_LicAtr FROM TbRit R WHERE R.Cod_RIT = :Cod_RIT), "
                                  "coalesce(A.Flg_Res, '') <> 'A' "
                                  "FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                                  "WHERE M.Num_Per = :Num_Per AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv "
                                  "AND M.Num_Tur = :Num_Tur AND M.Cod_Alu = :Cod_Alu AND (NOT CAST(:ComRit AS boolean) "
                                  "OR EXISTS (SELECT 1 FROM TbRit R WHERE R.Cod_RIT = :Cod_RIT AND R.Dat_Irg = :Dat_Irg))"));
    // BindTurma supplies the class's part of the key. Cod_RIT appears twice in the statement but
    // is bound once by name.
    fch::BindTurma(q, r.turma).bind("Cod_Alu", r.codAlu).bind("Cod_RIT", r.codRit).bind("Dat_Irg", r.datIrg).bind("ComRit", comRit);
    q.exec();
    if (!q.first())
        return std::nullopt;
    // The values are matched to the fields of Dados by position, and the order differs from the
    // query's columns: the lessons, column 2, come before the absences, columns 0 and 1.
    // Reordering either side needs the other checked.
    return Dados{r.codAlu, r.sglTur, comRit ? q.value(2).asString().trimmed() : QString(), q.value(0).asInt(),
                 q.value(1).asInt(), q.value(3).variant().toBool()};
}

// An empty result means the letter may be printed; otherwise it is the message for the user. The
// exercise letters need at least one lesson to name, and the period letter needs a responsible.
QString Recusa(Carta carta, const std::optional<Dados>& d)
{
    if (!d || ((carta == Carta::Escrita || carta == Carta::Auditiva) && d->numLicAtr.isEmpty()))
        return QStringLiteral("Não há carta para imprimir.");
    if (carta == Carta::Periodo && !d->responsavel)
        return QStringLiteral("Esta carta só é impressa quando há responsável pelo aluno.");
    return {};
}

report::PageModel Gera(Carta carta, const Dados& d)
{
    const Texto t = texto(carta);
    const bool responsavel = d.responsavel;
    report::Report rpt;
    rpt.documentName = t.titulo;
    // Paper and body are chosen by the same flag, so the page always matches the recipient.
    rpt.page.paper = responsavel ? t.papelResponsavel : t.papelAluno;
    rpt.skipWhenEmpty = true;
    carta::CabecalhoFilial(rpt, t.titulo);
    report::Band& b = rpt.detail(190);
    // The salutation changes with the recipient, but the name that follows it is the student's in
    // both cases.
    b.expr({0, 0, 195, 5}, [responsavel](const Context& c) {
        return (responsavel ? carta::SaudacaoResponsavel(c) : masculino(c, "Caro aluno ", "Cara aluna ")) + nome(c);
    }).bold();
    const QString turma = d.turma;
    b.text({0, 7, 195, 5}, QStringLiteral("da turma ") + turma);
    b.text({0, 14, 195, 5}, QStringLiteral("Data: ") + ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    const auto corpo = responsavel ? t.responsavel : t.aluno;
    // The lines stand 7 apart, at 28, 35, 42 and 49, clear of the closing at 62. For a body of two
    // or three lines, value(i) gives an empty string past the end, so the remaining places stay
    // blank.
    for (int i = 0; i < 4; ++i)
        b.expr({0, 28.0 + 7 * i, 195, 5}, [corpo, d, i](const Context& c) { return corpo(c, d).value(i); });
    b.text({0, 62, 195, 5}, QStringLiteral("Atenciosamente,"));
    b.text({0, 82, 195, 5}, QStringLiteral("Diretor"));
    carta::RodapeDestinatario(rpt);
    // The student's row supplies the fields the expressions above read, such as Nom_Alu and
    // Flg_Sxo. The query is held in this scope so that it is still alive while render reads from
    // it.
    const auto aluno = TDmRelCadastros::QryDadosAluno(d.codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

}  // namespace cartarit
