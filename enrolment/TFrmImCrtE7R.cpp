/*
 * Builds and prints an invitation to a parents' meeting, worded for the person responsible for one
 * student. Gera lays out a page header and a letter band, then fetches the student and renders the
 * page model from that query; Imprime passes the model to the printer dialog. Branch, telephone
 * and date are fixed while the bands are built, whereas the gendered sentences are lambdas that
 * read the student's row at rendering.
 */
#include "enrolment/TFrmImCrtE7R.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/CartasAluno.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace {

// Flg_Res "P" is masculine outright and "O" depends on Flg_SxoRes, so "O" with "M" gives "Prezado"
// and "O" with anything else "Prezada". Every other value, a blank included, takes the feminine
// wording.
bool Masculino(const report::Context& c)
{
    const QString res = c.text(QStringLiteral("Flg_Res")).trimmed();
    return res == QLatin1String("P") ||
           (res == QLatin1String("O") && c.text(QStringLiteral("Flg_SxoRes")).trimmed() == QLatin1String("M"));
}

// A branch without a row yields an empty text, and the header then shows "Tels.: " alone.
QString TelefoneFilial(const QString& sglUni)
{
    const auto q = TDmRelCadastros::QryInfUnid(sglUni);
    return q->first() ? q->value(QStringLiteral("Tel")).asString().trimmed() : QString();
}

}  // namespace

report::PageModel TFrmImCrtE7R::Gera(int codAlu)
{
    const SessionState& s = App::instance().session();
    report::Report rpt;
    rpt.documentName = QStringLiteral("Convite para Reunião de Pais");
    rpt.skipWhenEmpty = true;
    report::Band& topo = rpt.pageHeader(24);
    topo.text({0, 0, 195.9, 6}, QStringLiteral(" PELX  ") + s.Sgl_Uni + QStringLiteral(" - ") + s.Nom_Ope).bold().size(12);
    topo.text({0, 8, 195.9, 5}, QStringLiteral("Tels.: ") + TelefoneFilial(s.Sgl_Uni));
    topo.text({0, 15, 195.9, 6}, QStringLiteral("CONVITE PARA REUNIÃO DE PAIS")).bold().centre();
    topo.line({0, 22, 195.9, 0});

    report::Band& carta = rpt.detail(150);
    carta.text({0, 0, 195, 5}, QStringLiteral("Data: ") + ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    carta.expr({0, 10, 195, 5}, [](const report::Context& c) {
        return Masculino(c) ? QStringLiteral("Prezado senhor responsável ") : QStringLiteral("Prezada senhora responsável");
    }).bold();
    carta.expr({0, 20, 195, 5}, [](const report::Context& c) {
        return QStringLiteral("Temos o prazer de ") + (Masculino(c) ? QStringLiteral("convidá-lo") : QStringLiteral("convidá-la")) +
               QStringLiteral(" para a reunião de Pais que faremos realizar em nosso Curso.");
    });
    carta.text({0, 30, 195, 5}, QStringLiteral("Solicitamos que entre em contato conosco para marcarmos dia e hora."));
    carta.expr({0, 40, 195, 5}, [](const report::Context& c) {
        return QStringLiteral("O objetivo da reunião é transmitir-lhe o plano que será  desenvolvido; ") +
               (Masculino(c) ? QStringLiteral("informá-lo") : QStringLiteral("informá-la")) + QStringLiteral(" sobre o");
    });
    // These lines finish the sentence left open by "sobre o" at height 40, so their order matters.
    // Five lines in steps of 10 occupy 50 to 90 and leave y at 100, which puts the closing at 105
    // and the signature at 125, inside the band's 150.
    const char* const linhas[] = {
        "aproveitamento do aluno; dar-lhe uma  idéia de  como  poderá  ajudar  no  nosso  trabalho;",
        "enfim, promover entrosamento entre nós, o que só poderá ajudar a nossa meta comum, que",
        "é a educação de seu filho.",
        "A duração da reunião será de aproximadamente 1h.",
        "Na certeza de contar com sua presença, apresentamo-lhe nossas cordiais saudações."};
    double y = 50;
    for (const char* linha : linhas) {
        carta.text({0, y, 195, 5}, QString::fromUtf8(linha));
        y += 10;
    }
    carta.text({0, y + 5, 195, 5}, QStringLiteral("Atenciosamente,"));
    carta.text({0, y + 25, 195, 5}, QStringLiteral("Diretor"));
    CartasAluno::RodapeDestinatario(rpt);

    // The lambdas above read Flg_Res and Flg_SxoRes from this result, so the query must keep
    // returning both columns.
    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

void TFrmImCrtE7R::Imprime(int codAlu, QWidget* pai) { report::printWithDialog(Gera(codAlu), pai); }
