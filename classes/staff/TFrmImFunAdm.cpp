#include "classes/staff/TFrmImFunAdm.h"

#include "classes/staff/Expediente.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

report::PageModel TFrmImFunAdm::Gera()
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Num_REM, Nom_Func, to_char(Dat_Nas, 'DD/MM/YYYY') AS Dat_Nas, Dsc_Fun, "
                               "Hor_Ini1Exp, Hor_Fim1Exp, Hor_Ini2Exp, Hor_Fim2Exp, Hor_Ini1ExpSab, Hor_Fim1ExpSab, "
                               "Hor_Ini2ExpSab, Hor_Fim2ExpSab FROM TbFuncionarios ORDER BY Nom_Func, Num_REM"));
    q.exec();
    const QStringList campos{"Num_REM", "Nom_Func", "Dat_Nas", "Dsc_Fun", "H1", "H2", "H3", "H4", "H5", "H6", "H7", "H8"};
    QList<QVariantList> linhas;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < 4; ++i)
            l << q.value(i).asString();
        for (int i = 4; i < 12; ++i)
            l << expediente::Texto(q.value(i).variant());
        linhas << l;
    }
    report::Report rpt;
    rpt.documentName = QStringLiteral("FUNCIONÁRIOS DA ADMINISTRAÇÃO");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("FUNCIONÁRIOS DA ADMINISTRAÇÃO")}.adiciona(rpt);
    report::Band& titulos = rpt.columnHeader(10);
    const QList<QPair<double, QString>> colunas{{0, "Nº REM"}, {18, "Nome"}, {78, "Nascimento"}, {98, "Função"},
                                                {134, "Segunda a Sexta"}, {164, "Sábado"}};
    for (const auto& [x, t] : colunas)
        titulos.text({x, 0, 40, 5}, t).bold();
    report::Band& d = rpt.detail(5);
    d.field({0, 0, 17, 5}, "Num_REM");
    d.field({18, 0, 59, 5}, "Nom_Func");
    d.field({78, 0, 19, 5}, "Dat_Nas");
    d.field({98, 0, 35, 5}, "Dsc_Fun");
    const auto turnos = [](int primeiro) {
        return [primeiro](const report::Context& c) {
            const auto h = [&](int i) { return c.text(QStringLiteral("H%1").arg(primeiro + i)); };
            return h(0) + "-" + h(1) + " " + h(2) + "-" + h(3);
        };
    };
    d.expr({134, 0, 30, 5}, turnos(1));
    d.expr({164, 0, 30, 5}, turnos(5));
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}
