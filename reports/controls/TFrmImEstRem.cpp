/*
 * Writes a letter inviting one student to enrol again. Fixed sentences are placed as plain text,
 * while the greeting and the "conduzi-lo" sentence are expressions, because they need the
 * student's name or sex from the query row. Gera runs that query only after all the bands are laid
 * out, and Imprime passes the finished pages to the print dialog.
 */
#include "reports/controls/TFrmImEstRem.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/PecasCarta.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace {

// "amigo"/"amiga" by the student's sex: masculine only for "M".
QString pelaLetraM(const report::Context& c, const QString& masculino, const QString& feminino)
{
    // Surrounding spaces are dropped, so "M " is masculine; an empty Flg_Sxo takes the feminine
    // form.
    return c.text(QStringLiteral("Flg_Sxo")).trimmed() == QLatin1String("M") ? masculino : feminino;
}

}  // namespace

namespace TFrmImEstRem {

report::PageModel Gera(int codAlu)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("FrmImEstRem - CARTA ESTÍMULO A REMATRÍCULA");
    // An unknown codAlu gives no row, and the letter would have no name to greet.
    rpt.skipWhenEmpty = true;
    carta::CabecalhoFilial(rpt, QStringLiteral("CARTA ESTÍMULO À REMATRÍCULA"));

    report::Band& corpo = rpt.detail(150);
    corpo.text({0, 0, 195, 5}, QStringLiteral("Data: ") + ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    corpo.expr({0, 10, 195, 5}, [](const report::Context& c) {
        return pelaLetraM(c, QStringLiteral("Prezado amigo, "), QStringLiteral("Prezada amiga, ")) +
               c.text(QStringLiteral("Nom_Alu")).trimmed();
    }).bold();
    corpo.text({0, 22, 195, 5}, QStringLiteral("Ainda não registramos a sua matrícula para o próximo período e sentimos "
                                               "falta da sua presença."));
    corpo.text({0, 30, 195, 5}, QStringLiteral("O que houve ?"));
    // The box is 10 high for two lines of wrapped text and ends at 48, short of the next paragraph
    // at 52.
    corpo.expr({0, 38, 195, 10}, [](const report::Context& c) {
        return QStringLiteral("Gostaríamos de continuar ao seu lado e ") +
               pelaLetraM(c, QStringLiteral("conduzi-lo"), QStringLiteral("conduzi-la")) +
               QStringLiteral(" ao sucesso em sua formação, no idioma que você escolheu.");
    }).wrap();
    corpo.text({0, 52, 195, 5},
               QStringLiteral("Há algum problema ? Estamos à sua disposição para conversarmos. Venha !"));
    corpo.text({0, 60, 195, 5}, QStringLiteral("Aguardamos a sua visita."));
    corpo.text({0, 75, 195, 5}, QStringLiteral("Atenciosamente,"));
    corpo.text({0, 95, 195, 5}, QStringLiteral("Diretor"));
    carta::RodapeDestinatario(rpt);

    // aluno and fonte are locals declared before the render, so both are still alive while the
    // expressions read the row.
    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

// Gera runs before the dialog opens, so a database error is thrown before the user is asked for a
// printer.
void Imprime(int codAlu, QWidget* pai) { report::printWithDialog(Gera(codAlu), pai); }

}  // namespace TFrmImEstRem
