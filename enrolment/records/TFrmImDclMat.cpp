/*
 * Lays out an enrolment letter and renders it over the student's row. The wording about class or
 * course comes from the chosen enrolment and is fixed while the bands are built; the name and the
 * gender agreement are read from the row during render. The query object has to stay alive until
 * render returns, since the report source reads from it.
 */
#include "enrolment/records/TFrmImDclMat.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/CartasAluno.h"
#include "platform/report/Report.h"

report::PageModel TFrmImDclMat::Gera(int codAlu, const TFrmPIDclMat::Selecao& m)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Declaração de Matrícula");
    // Without a row for codAlu the render gives no page, so no letter comes out with a blank name.
    rpt.skipWhenEmpty = true;
    report::Band& topo = rpt.pageHeader(20);
    topo.text({0, 0, 195.9, 6}, QStringLiteral(" PELX                                             DECLARAÇÃO DE MATRÍCULA"))
        .bold()
        .size(12);
    topo.text({0, 9, 150, 5}, App::instance().session().Nom_Ope).bold();
    topo.line({0, 17, 195.9, 0});

    report::Band& texto = rpt.detail(90);
    texto.text({0, 0, 195, 5}, QStringLiteral("Declaramos, para os devidos fins, que"));
    texto.field({0, 7, 195, 5}, QStringLiteral("Nom_Alu")).bold();
    // The value is trimmed first, so "M " still gives "matriculado"; an empty value or another
    // code falls to "matriculada".
    texto.expr({0, 14, 195, 5}, [](const report::Context& c) {
        return QStringLiteral("está ") + (c.text(QStringLiteral("Flg_Sxo")).trimmed() == QLatin1String("M")
                                              ? QStringLiteral("matriculado")
                                              : QStringLiteral("matriculada"));
    });
    // A class needs its days, hours and period, while "LV" uses only the level and the course.
    // Both branches fill the same three lines at 21, 28 and 35 mm, so the closing line at 60 fits
    // either.
    if (m.Periodo != QLatin1String("LV")) {
        texto.text({0, 21, 195, 5}, QStringLiteral("neste estabelecimento de ensino na turma"));
        texto.text({0, 28, 195, 5}, m.SglTur.trimmed() + QStringLiteral(" com aulas nos dias "));
        texto.text({0, 35, 195, 5}, m.DiasAula + QStringLiteral(" no horário das ") + m.HorIni + QStringLiteral(" às ") +
                                        m.HorFim + QStringLiteral(" para o período ") + m.Periodo + QStringLiteral("."));
    } else {
        texto.text({0, 21, 195, 5}, QStringLiteral("neste estabelecimento de ensino no nível"));
        texto.text({0, 28, 195, 5}, m.SglNiv.trimmed());
        texto.text({0, 35, 195, 5}, QStringLiteral(" para o Curso ") + m.DscCur);
    }
    texto.text({0, 60, 195, 5},
               QStringLiteral("Direção da Escola em ") + ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    CartasAluno::RodapeDestinatario(rpt);

    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}
