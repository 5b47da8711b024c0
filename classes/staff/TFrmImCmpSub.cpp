/*
 * Prints the receipt for one substituted lesson: the absence is read by its key, copied as text
 * into a one-row source and rendered through a single tall band.
 */
#include "classes/staff/TFrmImCmpSub.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

report::PageModel TFrmImCmpSub::Gera(db::Connection& c, qint64 codFalPro)
{
    // The left joins keep the absence even when the substitute, level or class has no match; inner
    // joins would lose the whole receipt. Turma joins level and class number with a dot, and is
    // null if either part is null.
    db::Query q(c, QStringLiteral(R"(
SELECT T.Nom_Cop AS Titular, S.Nom_Cop AS Substituto, S.Num_Rem AS REMSbs, N.Sgl_Niv || '.' || F.Num_Tur AS Turma,
       to_char(F.Dat_Aul, 'DD/MM/YYYY') AS Data, to_char(C.Hor_Ini, 'HH24:MI') AS HorIni,
       to_char(C.Hor_Fim, 'HH24:MI') AS HorFim
  FROM TbFaltProf F
  LEFT JOIN TbProfessor T ON T.Cod_Pro = F.Cod_Pro
  LEFT JOIN TbProfessor S ON S.Cod_Pro = F.Cod_ProSbs
  LEFT JOIN TbNiveis N ON N.Cod_Cur = F.Cod_Cur AND N.Num_Niv = F.Num_Niv
  LEFT JOIN TbTurmas C ON C.Num_Per = F.Num_Per AND C.Cod_Cur = F.Cod_Cur AND C.Num_Niv = F.Num_Niv
                      AND C.Num_Tur = F.Num_Tur
 WHERE F.Cod_FalPro = :Chave)"));
    q.bind("Chave", codFalPro).exec();
    // An unknown key gives an empty page model instead of a receipt with blank fields.
    if (!q.first())
        return {};
    // These names must match the aliases in the SELECT and the fields asked for below; the values
    // are added in the same order.
    const QStringList campos{"Titular", "Substituto", "REMSbs", "Turma", "Data", "HorIni", "HorFim"};
    QVariantList linha;
    for (const QString& campo : campos)
        linha << q.value(campo).asString();
    report::RowsSource fonte(campos, {linha});

    report::Report rpt;
    rpt.documentName = QStringLiteral("COMPROVANTE DE SUBSTITUIÇÃO DO PROFESSOR");
    report::Band& b = rpt.detail(130);
    b.text({0, 0, 190, 7}, QStringLiteral(" PELX               COMPROVANTE DE SUBSTITUIÇÃO DO PROFESSOR")).bold().size(12);
    b.text({0, 12, 190, 6}, App::instance().session().Nom_Ope).bold();
    // The label and field name are captured by value because the returned function is called
    // during rendering, after these arguments are gone.
    const auto rotulo = [](const QString& texto, const QString& campo) {
        return [texto, campo](const report::Context& ctx) { return texto + ctx.text(campo); };
    };
    b.expr({0, 26, 190, 6}, rotulo(QStringLiteral("Professor Titular : "), "Titular"));
    b.expr({0, 34, 190, 6}, rotulo(QStringLiteral("Professor Substituto : "), "Substituto"));
    b.expr({0, 42, 190, 6}, rotulo(QStringLiteral("Nº REM do Substituto : "), "REMSbs"));
    b.expr({0, 50, 190, 6}, rotulo(QStringLiteral("Turma : "), "Turma"));
    b.expr({0, 58, 190, 6}, rotulo(QStringLiteral("Data da Aula : "), "Data"));
    b.expr({0, 66, 95, 6}, rotulo(QStringLiteral("Hora Início : "), "HorIni"));
    b.expr({95, 66, 95, 6}, rotulo(QStringLiteral("Hora Fim : "), "HorFim"));
    // The issue date comes from the server, so a wrong clock on the workstation does not reach the
    // receipt.
    b.text({0, 100, 190, 6}, "Direção da Escola em " + ObtemDataServidor().toString(FormatoData));
    return rpt.render(fonte);
}
