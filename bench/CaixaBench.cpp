// The cheque query and the incorporation grid of "ACX - ABRIR CAIXA" opened on a generated branch (GeradorFilial,
// with cheques on every bulletin and every bulletin offered for incorporation) beside the same screens on an
// empty branch; the ratios are printed at the end (goal: at most 1.2, the grids read their first page only).
// The bench makes its databases on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops them afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/caixa_bench

#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "cashdesk/TFrmConsCheques.h"
#include "cashdesk/TfrmACX.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/server/DatabaseBuilder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;

void usa(const QString& banco)
{
    db::Connection& c = App::instance().DtbRADEZE();
    c.close();
    c.open(servidor(banco));
}

void registra(const QString& banco, const std::string& nome)
{
    benchmark::RegisterBenchmark(("Cheques/" + nome).c_str(), [banco](benchmark::State& s) {
        usa(banco);
        TFrmConsCheques consulta;
        for (auto _ : s) {
            consulta.BtnExeQry->click();
            benchmark::DoNotOptimize(consulta.DbgCheques->model()->rowCount());
        }
    });
    benchmark::RegisterBenchmark(("Incorporacao/" + nome).c_str(), [banco](benchmark::State& s) {
        usa(banco);
        for (auto _ : s) {
            TfrmACX acx(nullptr, -1);
            benchmark::DoNotOptimize(acx.wwDbGrdIncorpora->model()->rowCount());
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT")) {
        std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
        return 2;
    }
    const QString filial = QStringLiteral("radeze_caixa_bench_%1").arg(QCoreApplication::applicationPid());
    const QString vazia = filial + QStringLiteral("_vazia");
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder().create(servidor("postgres"), filial, false);
        server::DatabaseBuilder().create(servidor("postgres"), vazia, false);
        usa(filial);
        db::Connection& c = App::instance().DtbRADEZE();
        GeradorFilial::gera(c, 7);
        c.execute("UPDATE TbBCX SET Flg_Icp = 'N'");
        c.execute("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, "
                  "Nom_Alu) SELECT 'CTR', b.Num_BCX, '001', '0001', lpad(g::text, 6, '0'), lpad(b.Num_BCX::text, 8, '0'), 50, "
                  "CASE WHEN g % 4 = 0 THEN 'A' ELSE 'D' END, 'N', 'PAGADOR' FROM TbBCX b, generate_series(1, 5) g");
        c.execute("ANALYZE");
        std::printf("filial gerada em %.1f s\n", relogio.elapsed() / 1000.0);
        App::instance().session().Sgl_Uni = "CTR";
        registra(filial, "Filial");
        registra(vazia, "Vazia");
        Razoes relatorio("Filial", "Vazia");
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        relatorio.imprimeRazoes({1.2});
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    App::instance().DtbRADEZE().close();
    db::Connection admin("bench-admin");
    admin.open(servidor("postgres"));
    for (const QString& banco : {filial, vazia})
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    benchmark::Shutdown();
    return saida;
}
