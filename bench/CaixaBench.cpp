// The cheque query and the incorporation grid of "ACX - ABRIR CAIXA" opened on a generated branch (GeradorFilial,
// with cheques on every bulletin and every bulletin offered for incorporation) and on a copy of it with twice its
// cash history, each beside the same screens on a new branch holding one hundred such bulletins, more than a page
// of both grids; the ratios are printed at the end (goal: at most 1.2 for both, the screens read what they show
// only, so their cost does not grow with the history).
// The bench makes its databases on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) and drops them afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/caixa_bench
// With RADEZE_BENCH_KEEP set the databases stay, for looking at the plans.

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

// The copy's older cash history: every bulletin and its cheques again under numbers past the last, so the
// screens' first pages stay the same rows. Written without the triggers: the rows are history only.
const char* const kHistoriaDobrada = R"(
SET session_replication_role = replica;
CREATE TEMP TABLE desvio AS SELECT max(Num_BCX) AS bcx, max(Num_CCF) AS ccf FROM TbBCX;
INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin, Vlr_SldChqDep,
                   Vlr_SldChqDev, Vlr_SldTot)
SELECT Sgl_Uni, Num_BCX + d.bcx, Num_CCF + d.ccf, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin,
       Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot
  FROM TbBCX, desvio d;
INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_CCF, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
                       Dat_Dep, Cod_Alu, Nom_Alu)
SELECT Sgl_Uni, Num_BCX + d.bcx, Num_CCF + d.ccf, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip,
       Dat_Dep, Cod_Alu, Nom_Alu
  FROM TbCheques, desvio d;
SET session_replication_role = origin;
ANALYZE;)";

// Five cheques on every bulletin, paid by someone who is not a student.
const char* const kCheques =
    "INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Nom_Alu) "
    "SELECT 'CTR', b.Num_BCX, '001', '0001', lpad(g::text, 6, '0'), lpad(b.Num_BCX::text, 8, '0'), 50, "
    "CASE WHEN g % 4 = 0 THEN 'A' ELSE 'D' END, 'N', 'PAGADOR' FROM TbBCX b, generate_series(1, 5) g";

// The small branch's closed bulletins of its last days, three a consolidated cash.
const char* const kBoletinsRecentes =
    "INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni, Vlr_SldDin, "
    "Vlr_SldChqDep, Vlr_SldChqDev, Vlr_SldTot) "
    "SELECT 'CTR', n, (n + 2) / 3, current_date - (100 - n) / 3, (SELECT min(Cod_Usu) FROM TbUsuarios), 'F', 'N', 0, "
    "100, 250, 0, 350 FROM generate_series(1, 100) n";

// Sized by wall-clock time: the work is mostly the server's, which this client's processor time leaves out.
void registra(const QString& banco, const std::string& nome)
{
    benchmark::RegisterBenchmark(("Cheques/" + nome).c_str(), [banco](benchmark::State& s) {
        usa(banco);
        TFrmConsCheques consulta;
        for (auto _ : s) {
            consulta.BtnExeQry->click();
            benchmark::DoNotOptimize(consulta.DbgCheques->model()->rowCount());
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(("Incorporacao/" + nome).c_str(), [banco](benchmark::State& s) {
        usa(banco);
        for (auto _ : s) {
            TfrmACX acx(nullptr, -1);
            benchmark::DoNotOptimize(acx.wwDbGrdIncorpora->model()->rowCount());
        }
    })->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString filial = QStringLiteral("radeze_caixa_bench_%1").arg(QCoreApplication::applicationPid());
    const QString dobrada = filial + QStringLiteral("_dobrada");
    const QString pequena = filial + QStringLiteral("_pequena");
    const bool mantem = qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP");
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder().create(servidor("postgres"), filial, false);
        server::DatabaseBuilder().create(servidor("postgres"), pequena, false);
        db::Connection& c = App::instance().DtbRADEZE();
        usa(pequena);
        c.execute(kBoletinsRecentes);
        c.execute(kCheques);
        c.execute("ANALYZE");
        usa(filial);
        GeradorFilial::gera(c, 7);
        c.execute("UPDATE TbBCX SET Flg_Icp = 'N'");
        c.execute(kCheques);
        c.execute("ANALYZE");
        c.close();
        {
            db::Connection postgres("bench-copia");
            postgres.open(servidor("postgres"));
            postgres.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(dobrada, filial));
        }
        usa(dobrada);
        c.execute(QString::fromLatin1(kHistoriaDobrada));
        std::printf("filiais geradas em %.1f s\n", relogio.elapsed() / 1000.0);
        App::instance().session().Sgl_Uni = "CTR";
        registra(filial, "Filial");
        registra(dobrada, "Dobrada");
        registra(pequena, "Pequena");
        Razoes relatorio;
        benchmark::RunSpecifiedBenchmarks(&relatorio);
        for (const std::string tela : {"Cheques/", "Incorporacao/"})
            for (const char* banco : {"Filial", "Dobrada"})
                relatorio.imprime(tela + banco + "_median", tela + "Pequena_median", {1.2});
        c.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    App::instance().DtbRADEZE().close();
    if (mantem) {
        std::printf("bancos %s, %s e %s mantidos\n", qPrintable(filial), qPrintable(dobrada), qPrintable(pequena));
    } else {
        for (const QString& banco : {filial, dobrada, pequena})
            bancada::removeBanco(banco);
    }
    benchmark::Shutdown();
    return saida;
}
