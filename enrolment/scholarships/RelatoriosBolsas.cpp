/*
 * Builds the two printed scholarship reports: a student's proofs in one period, and the chain of
 * relatives the student belongs to. Both functions run a bound query, wrap it as the data source,
 * lay out bands over its columns and return the rendered pages, leaving the printing to the
 * caller. They share one page header, which reads Cod_Aluno and Nom_Aluno, so both queries must
 * return columns under those names. Neither function catches errors, so a caller has to be ready
 * for a failed query.
 */
#include "enrolment/scholarships/RelatoriosBolsas.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QDateTime>

namespace {

// Trimming lets padded text columns print without stray blanks and lets a comparison such as
// Flg_Bas with "S" hold.
QString campo(const report::Context& c, const char* nome) { return c.field(QString::fromLatin1(nome)).toString().trimmed(); }

QString percentual(double v) { return FormataPercentual(v); }

// The house header with the title, the branch and the student and period lines.
void cabecalho(report::Report& rpt, const QString& titulo, const QString& numPer)
{
    const SessionState& s = App::instance().session();
    // The Lirvane course is kept under a period value of its own; when numPer equals it, the
    // header prints the course name in place of a period.
    const bool lirvane = numPer == s.sNumPerLV;
    report::Band& topo = rpt.pageHeader(32);
    topo.text({0, 0, 60, 6}, QStringLiteral(" PELX  -  Marvesta")).bold();
    topo.text({110, 0, 50, 5}, ObtemDataHoraServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // Page number and student are expressions, worked out from the report context, because neither
    // is known while the layout is being built.
    topo.expr({160, 0, 35.9, 5}, [](const report::Context& c) { return QStringLiteral("Página : ") + QString::number(c.pageNumber()); })
        .alignRight();
    topo.text({0, 7, 195.9, 6}, titulo).bold().size(12).centre();
    topo.text({0, 14, 195.9, 5}, s.Sgl_Uni.trimmed() + QStringLiteral(" - ") + s.Nom_Ope.trimmed());
    topo.expr({0, 20, 130, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + campo(c, "Cod_Aluno") + QStringLiteral(" - ") + campo(c, "Nom_Aluno");
    }).bold();
    topo.text({130, 20, 65.9, 5}, lirvane ? QStringLiteral("CURSO LIRVANE") : QStringLiteral("Período : ") + ConvertePeriodo(numPer, 1));
    topo.line({0, 27, 195.9, 0});
}

}  // namespace

// Prints the proofs under two nested groups, class and then scholarship type. The group names
// Turma and Tipo are aliases from the query, so a renamed alias must be changed in both places.
report::PageModel RelatorioFCB(const QString& numPer, int codAlu)
{
    const bool lirvane = numPer == App::instance().session().sNumPerLV;
    // The ordering keeps rows of one class and type together, which the groups need to avoid
    // repeated headings. Level 5A with class 2 gives "5A.2", or just "5A" for Lirvane. The left
    // joins keep a proof whose type or user has no matching row.
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
        "SELECT B.Cod_Alu AS Cod_Aluno, A.Nom_Alu AS Nom_Aluno, "
        "       btrim(N.Sgl_Niv) || CASE WHEN :lv THEN '' ELSE '.' || B.Num_Tur END AS Turma, "
        "       btrim(coalesce(T.Nom_Cam, '')) || ' ' || btrim(coalesce(T.Nom_Org, '')) AS Tipo, "
        "       B.Dat_FCB, B.Per_FCB, U.Nom_Usu, B.Nom_EmpEsc "
        "FROM TbFCB B JOIN TbNiveis N ON N.Cod_Cur = B.Cod_Cur AND N.Num_Niv = B.Num_Niv "
        "JOIN TbAlunos A ON A.Cod_Alu = B.Cod_Alu LEFT JOIN TbUsuarios U ON U.Cod_Usu = B.Cod_Usu "
        "LEFT JOIN TbTipBolsa T ON T.Num_Per = B.Num_Per AND T.Cod_TipBol = B.Cod_TipBol "
        "WHERE B.Num_Per = :p AND B.Cod_Alu = :a ORDER BY N.Ord_Seq, B.Num_Tur, B.Cod_TipBol"));
    q.bind(QStringLiteral("lv"), lirvane).bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    report::QuerySource fonte(q);
    report::Report rpt;
    rpt.documentName = QStringLiteral("FCB - Ficha de Comprovação de Bolsa");
    rpt.skipWhenEmpty = true;
    cabecalho(rpt, QStringLiteral("FCB - FICHA DE COMPROVAÇÃO DE BOLSA"), numPer);
    rpt.group(QStringLiteral("Turma")).header(7).expr({0, 1, 120, 5}, [lirvane](const report::Context& c) {
        return (lirvane ? QStringLiteral("Nível : ") : QStringLiteral("Turma : ")) + campo(c, "Turma");
    }).bold();
    rpt.group(QStringLiteral("Tipo")).header(6).expr({5, 0, 150, 5}, [](const report::Context& c) {
        return QStringLiteral("Tipo de Bolsa : ") + campo(c, "Tipo");
    });
    report::Band& d = rpt.detail(12);
    d.expr({10, 0, 50, 5}, [](const report::Context& c) {
        return QStringLiteral("Data : ") + c.field(QStringLiteral("Dat_FCB")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    });
    d.expr({60, 0, 50, 5}, [](const report::Context& c) {
        return QStringLiteral("Bolsa de : ") + percentual(c.field(QStringLiteral("Per_FCB")).toDouble());
    });
    d.expr({110, 0, 85, 5}, [](const report::Context& c) { return QStringLiteral("Decidido por : ") + campo(c, "Nom_Usu"); });
    d.expr({10, 6, 185, 5}, [](const report::Context& c) { return QStringLiteral("Empresa/Escola : ") + campo(c, "Nom_EmpEsc"); });
    return rpt.render(fonte);
}

// Prints one detail block for each chain member, while the page header keeps naming the student
// the report was asked for.
report::PageModel RelatorioCPB(const QString& numPer, int codAlu)
{
    // S is the requested student and supplies the header columns; E holds the members returned by
    // dbo.FnCadeiaCPB for the chain number found in TbCPB. Both have a name, hence the separate
    // aliases Nom_Aluno and Nom_Alu.
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
        "SELECT S.Cod_Alu AS Cod_Aluno, S.Nom_Alu AS Nom_Aluno, E.Nom_Alu, E.Gra_Par, E.Flg_Bas, E.Per_Des, E.Sgl_Uni, E.Nom_Usu "
        "FROM TbAlunos S JOIN TbCPB C ON C.Num_Per = :p AND C.Cod_Alu = S.Cod_Alu "
        "CROSS JOIN LATERAL dbo.FnCadeiaCPB(C.Num_CDA) E WHERE S.Cod_Alu = :a ORDER BY E.Ordem"));
    q.bind(QStringLiteral("p"), numPer).bind(QStringLiteral("a"), codAlu).exec();
    report::QuerySource fonte(q);
    report::Report rpt;
    rpt.documentName = QStringLiteral("CPB - Cadeia de Parentes Bolsistas");
    rpt.skipWhenEmpty = true;
    cabecalho(rpt, QStringLiteral("RELATÓRIO DA CADEIA DE PARENTES BOLSISTAS"), numPer);
    report::Band& d = rpt.detail(13);
    d.expr({0, 0, 110, 5}, [](const report::Context& c) { return campo(c, "Nom_Alu"); }).bold();
    d.expr({110, 0, 85, 5}, [](const report::Context& c) { return QStringLiteral("Parentesco : ") + campo(c, "Gra_Par"); });
    d.expr({0, 6, 45, 5}, [](const report::Context& c) {
        return campo(c, "Flg_Bas") == QLatin1String("S") ? QStringLiteral("Aluno Base :") : QStringLiteral("Aluno :");
    });
    d.expr({45, 6, 50, 5}, [](const report::Context& c) {
        return QStringLiteral("Desconto : ") + percentual(c.field(QStringLiteral("Per_Des")).toDouble());
    });
    d.expr({95, 6, 30, 5}, [](const report::Context& c) { return QStringLiteral("Filial : ") + campo(c, "Sgl_Uni"); });
    d.expr({125, 6, 70, 5}, [](const report::Context& c) { return QStringLiteral("Autorizada por : ") + campo(c, "Nom_Usu"); });
    return rpt.render(fonte);
}
