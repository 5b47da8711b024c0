/*
 * Prints the slip for one lesson chosen by the caller. Only the teacher's Num_REM and name are
 * looked up; class, date and times are printed as they come in aula.
 */
#include "registers/period/TFrmImCmpPro.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCmpPro::Gera(const Aula& aula)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT prf.Num_REM, prf.Nom_Cop FROM TbProfessor prf WHERE prf.Cod_Pro = :Cod_Pro");
    q.bind("Cod_Pro", aula.codPro).exec();
    // An unknown teacher ends here with an empty page model, before the server date is asked for.
    if (!q.first())
        return {};
    const QString hoje = ObtemDataServidor().toString(FormatoData);
    // One row, so that the detail band holding the whole slip prints exactly once; the names must
    // match those read by the expressions below.
    report::RowsSource fonte({"Num_REM", "Nom_Cop"}, {{q.value(0).asString(), q.value(1).asString()}});

    report::Report rpt;
    rpt.documentName = QStringLiteral("Comprovante do Professor");
    report::Band& b = rpt.detail(120);
    b.text({0, 0, 190, 7}, QStringLiteral(" PELX               COMPROVANTE DE AULA DE ATIVIDADE EXTRA")).bold().size(12);
    b.text({0, 12, 190, 6}, App::instance().session().Nom_Ope).bold();
    b.expr({0, 26, 190, 6}, [](const report::Context& c) { return "Nº da REM : " + c.text("Num_REM"); });
    b.expr({0, 34, 190, 6}, [](const report::Context& c) { return "Professor : " + c.text("Nom_Cop"); });
    b.text({0, 42, 190, 6}, "Turma : " + aula.turma);
    b.text({0, 50, 190, 6}, "Data da Aula : " + aula.data.toString(FormatoData));
    b.text({0, 58, 95, 6}, "Hora Início : " + aula.horIni);
    b.text({95, 58, 95, 6}, "Hora Fim : " + aula.horFim);
    b.text({0, 90, 190, 6}, "Direção da Escola em " + hoje);
    return rpt.render(fonte);
}
