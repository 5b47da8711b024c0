/*
 * Prints the letter inviting a student's guardian to a parents' meeting. Gera lays out the page
 * and renders it with the student's data, and Imprime sends the result to the print dialog. The
 * letter is reached through a handler that this code places in ServicoCartas, so callers need not
 * know this class.
 */
#include "enrolment/records/TFrmImCrtE7R.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCartas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/PecasCarta.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCrtE7R::Gera(int codAlu)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Convite para Reunião de Pais");
    rpt.skipWhenEmpty = true;
    carta::CabecalhoFilial(rpt, QStringLiteral("CONVITE PARA REUNIÃO DE PAIS"));

    report::Band& corpo = rpt.detail(150);
    corpo.text({0, 0, 195, 5}, QStringLiteral("Data: ") + ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    corpo.expr({0, 10, 195, 5}, carta::SaudacaoResponsavel).bold();
    // Evaluated while rendering, since the pronoun depends on the guardian in the student's row;
    // the plain text lines are fixed when the layout is built.
    corpo.expr({0, 20, 195, 5}, [](const report::Context& c) {
        return QStringLiteral("Temos o prazer de ") + (carta::ResponsavelMasculino(c) ? QStringLiteral("convidá-lo") : QStringLiteral("convidá-la")) +
               QStringLiteral(" para a reunião de Pais que faremos realizar em nosso Curso.");
    });
    corpo.text({0, 30, 195, 5}, QStringLiteral("Solicitamos que entre em contato conosco para marcarmos dia e hora."));
    // The sentence runs on into the first entry of linhas, so the two must be changed together.
    corpo.expr({0, 40, 195, 5}, [](const report::Context& c) {
        return QStringLiteral("O objetivo da reunião é transmitir-lhe o plano que será  desenvolvido; ") +
               (carta::ResponsavelMasculino(c) ? QStringLiteral("informá-lo") : QStringLiteral("informá-la")) + QStringLiteral(" sobre o");
    });
    const char* const linhas[] = {
        "aproveitamento do aluno; dar-lhe uma  idéia de  como  poderá  ajudar  no  nosso  trabalho;",
        "enfim, promover entrosamento entre nós, o que só poderá ajudar a nossa meta comum, que",
        "é a educação de seu filho.",
        "A duração da reunião será de aproximadamente 1h.",
        "Na certeza de contar com sua presença, apresentamo-lhe nossas cordiais saudações."};
    // The five lines fall at 50, 60, 70, 80 and 90, leaving y at 100; the closing then goes at 105
    // and the signature at 125, inside the band's 150. Each further line pushes both down by 10.
    double y = 50;
    for (const char* linha : linhas) {
        corpo.text({0, y, 195, 5}, QString::fromUtf8(linha));
        y += 10;
    }
    corpo.text({0, y + 5, 195, 5}, QStringLiteral("Atenciosamente,"));
    corpo.text({0, y + 25, 195, 5}, QStringLiteral("Diretor"));
    carta::RodapeDestinatario(rpt);

    // Has to outlive fonte, which is built on the data set it points to and is read during render.
    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

void TFrmImCrtE7R::Imprime(int codAlu, QWidget* pai) { report::printWithDialog(Gera(codAlu), pai); }

namespace {

// The assignment happens as a side effect of initialising this constant; the comma expression only
// supplies its true. The handler takes the parent first and Imprime takes it last, so the lambda
// swaps them.
const bool cartaReuniaoRegistrada =
    (ServicoCartas::instance().ImprimeCartaReuniaoPais = [](QWidget* pai, int codAlu) { TFrmImCrtE7R::Imprime(codAlu, pai); },
     true);

}  // namespace
