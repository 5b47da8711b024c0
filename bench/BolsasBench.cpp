// The payment booklet of the whole last period of a generated branch (GeradorFilial): the booklet's page model
// (TFrmImpCarne: its coupon statement, the branch and period read once, and the coupons laid out three to a page)
// beside the bare statement of the same coupons read to its last row; the ratio of the medians is printed at the
// end (goal: at most 1.5). The bench makes its own database on the server of RADEZE_TEST_PORT (administrator
// password in RADEZE_ADMIN_PASSWORD) and drops it:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/bolsas_bench

#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TFrmImpCarne.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;

// The coupons of the period as one plain statement: every open instalment still to pay with its amount.
const char* kCuponsSQL =
    "SELECT A.Cod_Alu, A.Nom_Alu, N.Ord_Seq, v.Num_Tur, v.Num_Par, v.Pla_Pgto, F.Dat_Ven, v.VlrPagar, F.Per_Des "
    "FROM (SELECT DISTINCT Cod_Alu FROM TbMatricula WHERE Num_Per = :p AND Flg_FF = 'A') S "
    "CROSS JOIN LATERAL dbo.FnValorParcelaAberta(:p, S.Cod_Alu, true, true) v "
    "JOIN TbFF F ON F.Num_Per = v.Num_Per AND F.Cod_Alu = v.Cod_Alu AND F.Cod_Cur = v.Cod_Cur AND F.Num_Niv = v.Num_Niv "
    " AND F.Num_Tur = v.Num_Tur AND F.Pla_Pgto = v.Pla_Pgto AND F.Num_Par = v.Num_Par "
    "JOIN TbAlunos A ON A.Cod_Alu = v.Cod_Alu JOIN TbNiveis N ON N.Cod_Cur = v.Cod_Cur AND N.Num_Niv = v.Num_Niv "
    "WHERE v.VlrPagar > 0 ORDER BY N.Ord_Seq, A.Nom_Alu, v.Cod_Alu, v.Num_Tur, v.Pla_Pgto, v.Num_Par";

int cupons(db::Connection& c, const QString& periodo)
{
    QSqlQuery q(c.handle());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QString::fromLatin1(kCuponsSQL));
    q.bindValue(":p", periodo);
    q.exec();
    // The last column's position read once: a record built on every row would charge the bare side with work the
    // statement does not need.
    const int ultima = q.record().count() - 1;
    int linhas = 0;
    for (; q.next(); ++linhas) {
        QString v = q.value(ultima).toString();
        benchmark::DoNotOptimize(v);
    }
    return linhas;
}

void registra(db::Connection& c, const QString& periodo, int esperados)
{
    benchmark::RegisterBenchmark("Carne/Regras", [=](benchmark::State& s) {
        for (auto _ : s) {
            const report::PageModel m = TFrmImpCarne({periodo, QVariant(), QVariant(), QVariant(), QVariant()}).Renderiza();
            if (m.pages.size() != (esperados + 2) / 3)
                s.SkipWithError("o carnê não tem os cupons do período");
            benchmark::DoNotOptimize(m.pages.size());
        }
    });
    benchmark::RegisterBenchmark("Carne/SQL", [&c, periodo](benchmark::State& s) {
        for (auto _ : s)
            benchmark::DoNotOptimize(cupons(c, periodo));
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString banco = QStringLiteral("radeze_bolsas_bench_%1").arg(QCoreApplication::applicationPid());
    int saida = 0;
    try {
        server::DatabaseBuilder().create(servidor("postgres"), banco, false);
        db::Connection& c = App::instance().DtbRADEZE();
        c.open(servidor(banco));
        GeradorFilial::gera(c, 7);
        SessionState& sessao = App::instance().session();
        sessao.Sgl_Uni = "CTR";
        sessao.sNumPerLV = "9999/9";
        const QString periodo = QString::fromLatin1(GeradorFilial::kUltimoPeriodo);
        const int esperados = cupons(c, periodo);
        std::printf("período %s: %d cupons\n", qPrintable(periodo), esperados);
        registra(c, periodo, esperados);
        Razoes relatorio;
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        relatorio.imprime("Carne/Regras_median", "Carne/SQL_median", {1.5});
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco);
    benchmark::Shutdown();
    return saida;
}
