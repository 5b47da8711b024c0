// A bank return of 20,000 lines (12,000 acceptances, 6,000 liquidations, 1,500 rejections, 500 expiries and
// future-liquidation notices) answering a remittance of 10,000 titles on a generated branch: processed end to end
// (the file read and checked, the earlier returns looked up, then in one transaction the return recorded, the
// rejected titles freed, the liquidations booked into the user's bulletin and the acceptances counted) beside the
// bare set-based SQL that writes the same rows in one transaction (goal: at most 2). Each run is undone outside
// the timing.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/retorno_bench
#include "bench/BancadaCaixa.h"
#include "bench/FilialCobranca.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "collection/GeracaoRemessa.h"
#include "collection/ProcessamentoRetorno.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"
#include "tests/collection/RetornoFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::servidor;

// arquivoRetorno indexes the batch up to title 7,999, so this must stay at 8,000 or more. The
// 10,000 also decides how many of the 12,000 acceptances are repeats.
constexpr int kTitulos = 10000;
// The same number is written out as 999999 in desfaz, in kEscritaManual and in the INSERT into
// TbBCX in main, so all of them change together.
constexpr int kBcx = 999999;
const QDate kInicio(2030, 1, 1);
const QDate kFim(2030, 1, 31);
const QDate kCredito(2030, 1, 31);

// The batch's titles in document order with what the return's lines carry.
QList<retorno::Titulo> titulosDoLote(db::Connection& c, int lote)
{
    // The amount due is worked out in SQL, in cents: the instalment less its rounded discount,
    // plus the fee, plus the balance when Flg_DebCre is D or minus it when it is C. An instalment
    // of 500.00 with 10% discount, a fee of 2.50 and a debit of 20.00 gives (500 - 50 + 2.50 + 20)
    // * 100 = 47250. A null flag falls to the ELSE and leaves the balance out. The order by
    // NNumDoc fixes which title each index of arquivoRetorno picks.
    db::Query q(c, "SELECT NNumDoc, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dat_Ven::date, "
                   "(coalesce(Vlr_Par, 0) - round(coalesce(Vlr_Par, 0) * coalesce(Per_Des, 0) * 0.01, 2) "
                   " + coalesce(VlrTarCob, 0) + CASE Flg_DebCre WHEN 'D' THEN 1 WHEN 'C' THEN -1 ELSE 0 END "
                   " * coalesce(Vlr_DebCre, 0)) * 100 "
                   "FROM TbFF WHERE CodSeqRem = :l ORDER BY NNumDoc");
    q.bind("l", lote).exec();
    QList<retorno::Titulo> r;
    while (q.next()) {
        retorno::Titulo t;
        t.documento = q.value(0).asString().toLatin1();
        t.periodo = q.value(1).asString();
        t.aluno = q.value(2).asInt();
        t.curso = q.value(3).asInt();
        t.nivel = q.value(4).asInt();
        t.turma = q.value(5).asInt();
        t.plano = q.value(6).asInt();
        t.parcela = q.value(7).asInt();
        t.vencimento = q.value(8).asDate();
        // The product can come as text with decimals, such as 47250.0000, which toLongLong would
        // refuse and turn into 0, so only the part before the point is converted.
        t.valor = q.value(9).asString().section('.', 0, 0).toLongLong();
        t.credito = kCredito;
        t.ocorreu = t.vencimento;
        r << t;
    }
    return r;
}

// Builds the 20,000 lines from disjoint ranges of the batch: titles 0 to 5,999 are liquidated,
// 6,000 to 7,499 rejected and 7,500 to 7,999 get the remaining notices, while from 8,000 on a
// title has only its acceptance. A title is therefore never both paid and rejected. The batch must
// not be empty or shorter than 8,000 titles.
QByteArray arquivoRetorno(const QList<retorno::Titulo>& lote)
{
    QList<retorno::Titulo> linhas;
    // The title is taken by value, so the changes made for one line do not reach the batch or the
    // title's other lines.
    auto com = [](retorno::Titulo t, const char* ocorrencia) {
        t.ocorrencia = ocorrencia;
        return t;
    };
    // Every title accepted, the first 2,000 again a day later: a line repeated whole is refused as a damaged file.
    for (int i = 0; i < 12000; ++i) {
        retorno::Titulo t = com(lote[i % lote.size()], "02");
        t.ocorreu = t.ocorreu.addDays(i / lote.size());
        linhas << t;
    }
    for (int i = 0; i < 6000; ++i) {
        retorno::Titulo t = com(lote[i], "06");
        t.pago = t.valor;
        linhas << t;
    }
    // Odd indexes get one occurrence with its reasons and even ones the other, 750 lines of each.
    for (int i = 6000; i < 7500; ++i) {
        retorno::Titulo t = com(lote[i], i % 2 ? "03" : "24");
        t.motivos = i % 2 ? "080000000000" : "480000000000";
        linhas << t;
    }
    for (int i = 7500; i < 8000; ++i)
        linhas << com(lote[i], i % 2 ? "10" : "16");
    return retorno::arquivo(321, kCredito, linhas);
}

// What a processing changes, kept before it, and the rows it wrote, kept after it for the bare side.
void guarda(db::Connection& admin, int lote)
{
    // Must run after the remittance, so that the rows carry their batch numbers, and before the
    // first processing, since desfaz takes these copies as the state to return to.
    admin.execute(QStringLiteral("CREATE TABLE bench_ff AS SELECT * FROM TbFF WHERE CodSeqRem = %1").arg(lote));
    admin.execute("ALTER TABLE bench_ff ADD PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)");
    admin.execute("CREATE TABLE bench_acu AS SELECT * FROM TbValorAcuPago");
    admin.execute("CREATE TABLE bench_saldo AS SELECT * FROM TbSaldoDebCre");
}

void guardaEscritas(db::Connection& admin)
{
    // Keeps only the titles the processing changed: those settled with Cod_Bxa 3 and those whose
    // document number was cleared. They are found through the keys in bench_ff and not by
    // CodSeqRem, which is itself among the columns desfaz has to restore.
    admin.execute("CREATE TABLE bench_ff_apos AS SELECT f.* FROM TbFF f JOIN bench_ff b USING (Num_Per, Cod_Alu, Cod_Cur, "
                  "Num_Niv, Num_Tur, Pla_Pgto, Num_Par) WHERE f.Cod_Bxa = 3 OR f.NNumDoc IS NULL");
    admin.execute("ALTER TABLE bench_ff_apos ADD PRIMARY KEY (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par)");
    admin.execute("CREATE TABLE bench_ret AS SELECT * FROM TbRetBco");
    admin.execute("CREATE TABLE bench_erro AS SELECT * FROM TbRetBcoErro");
    admin.execute(QStringLiteral("CREATE TABLE bench_mov AS SELECT * FROM TbMovBcx WHERE Num_BCX = %1").arg(kBcx));
    admin.execute("CREATE TABLE bench_acu_apos AS SELECT * FROM TbValorAcuPago");
    admin.execute("CREATE TABLE bench_rem AS SELECT CodSeqRem, QtdTitAct FROM TbRemBco");
    // The copies were just created and have no statistics yet; without them the planner could
    // choose poor joins for the bare SQL and distort the ratio.
    admin.execute("ANALYZE");
}

// Returns the database to the state guarda copied, after a run of either side. With the return
// deleted and CodSeqRetAux back at 0, the same file can be processed again and draws the same
// number, which is also the one stored in the rows of bench_ret.
void desfaz(db::Connection& admin)
{
    // IS DISTINCT FROM compares nulls as values: an open title has a null Cod_Bxa, and a plain <>
    // against 3 would give null and leave the title settled. Untouched titles are not rewritten.
    // TbValorAcuPago is emptied and refilled, while TbSaldoDebCre only gets back the rows that are
    // gone, as ON CONFLICT skips those still there.
    for (const char* s : {
             "UPDATE TbFF f SET Cod_Bxa = b.Cod_Bxa, Dat_Pgt = b.Dat_Pgt, Dat_HorPgt = b.Dat_HorPgt, Vlr_Pgt = b.Vlr_Pgt, "
             "Vlr_Mul = b.Vlr_Mul, CodSeqRet = b.CodSeqRet, Num_BCX = b.Num_BCX, Cod_Usu = b.Cod_Usu, Num_Alt = b.Num_Alt, "
             "CodSeqRem = b.CodSeqRem, NNumBco = b.NNumBco, DigNNumBco = b.DigNNumBco, NNumDoc = b.NNumDoc "
             "FROM bench_ff b WHERE f.Num_Per = b.Num_Per AND f.Cod_Alu = b.Cod_Alu AND f.Cod_Cur = b.Cod_Cur "
             "AND f.Num_Niv = b.Num_Niv AND f.Num_Tur = b.Num_Tur AND f.Pla_Pgto = b.Pla_Pgto AND f.Num_Par = b.Num_Par "
             "AND (f.Cod_Bxa IS DISTINCT FROM b.Cod_Bxa OR f.NNumDoc IS DISTINCT FROM b.NNumDoc)",
             "DELETE FROM TbRetBcoErro", "DELETE FROM TbRetBco", "DELETE FROM TbMovBcx WHERE Num_BCX = 999999",
             "UPDATE TbBCX SET Num_AutUlt = 0 WHERE Num_BCX = 999999", "DELETE FROM TbValorAcuPago",
             "INSERT INTO TbValorAcuPago SELECT * FROM bench_acu",
             "INSERT INTO TbSaldoDebCre SELECT * FROM bench_saldo ON CONFLICT DO NOTHING",
             "UPDATE TbRemBco SET QtdTitAct = 0", "UPDATE TbSequencias SET CodSeqRetAux = 0"})
        admin.execute(s);
}

// Run in this order within one transaction, with the rows guardaEscritas kept as the source, so no
// value is calculated here. bench_acu_apos is a copy of the whole table, hence the upsert: rows
// that desfaz put back are updated and the others inserted. The bulletin's last number is taken
// from the highest Num_Aut of the copied movements.
const char* const kEscritaManual[] = {
    "UPDATE TbSequencias SET CodSeqRetAux = CodSeqRetAux + 1 RETURNING CodSeqRetAux - 1",
    "INSERT INTO TbRetBco SELECT * FROM bench_ret",
    "UPDATE TbFF f SET Cod_Bxa = a.Cod_Bxa, Dat_Pgt = a.Dat_Pgt, Dat_HorPgt = a.Dat_HorPgt, Vlr_Pgt = a.Vlr_Pgt, "
    "Vlr_Mul = a.Vlr_Mul, CodSeqRet = a.CodSeqRet, Num_BCX = a.Num_BCX, Cod_Usu = a.Cod_Usu, Num_Alt = a.Num_Alt, "
    "CodSeqRem = a.CodSeqRem, NNumBco = a.NNumBco, DigNNumBco = a.DigNNumBco, NNumDoc = a.NNumDoc "
    "FROM bench_ff_apos a WHERE f.Num_Per = a.Num_Per AND f.Cod_Alu = a.Cod_Alu AND f.Cod_Cur = a.Cod_Cur "
    "AND f.Num_Niv = a.Num_Niv AND f.Num_Tur = a.Num_Tur AND f.Pla_Pgto = a.Pla_Pgto AND f.Num_Par = a.Num_Par",
    "DELETE FROM TbSaldoDebCre s WHERE NOT EXISTS (SELECT 1 FROM bench_saldo b WHERE b.Num_Per = s.Num_Per "
    "AND b.Cod_Alu = s.Cod_Alu AND b.Cod_Cur = s.Cod_Cur AND b.Num_Niv = s.Num_Niv) "
    "AND EXISTS (SELECT 1 FROM bench_ff_apos a WHERE a.Num_Per = s.Num_Per AND a.Cod_Alu = s.Cod_Alu "
    "AND a.Cod_Cur = s.Cod_Cur AND a.Num_Niv = s.Num_Niv AND a.Vlr_DebCre <> 0)",
    "INSERT INTO TbValorAcuPago AS v SELECT * FROM bench_acu_apos ON CONFLICT (Num_Per, Cod_Alu) "
    "DO UPDATE SET Vlr_Acu = EXCLUDED.Vlr_Acu, Cod_Usu = EXCLUDED.Cod_Usu",
    "INSERT INTO TbRetBcoErro SELECT * FROM bench_erro",
    "INSERT INTO TbMovBcx SELECT * FROM bench_mov ORDER BY Num_Aut",
    "UPDATE TbBCX SET Num_AutUlt = (SELECT max(Num_Aut) FROM bench_mov) WHERE Num_BCX = 999999",
    "UPDATE TbRemBco r SET QtdTitAct = b.QtdTitAct FROM bench_rem b WHERE r.CodSeqRem = b.CodSeqRem",
};

}  // namespace

// The preparation has a fixed order: remittance, return file, guarda, one untimed processing,
// guardaEscritas, desfaz, and only then the benchmarks. The exit code is 2 when the options are
// refused, before any database exists, and 1 when a step throws one of the two errors caught
// below.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    // The process number in the database and user names keeps simultaneous runs on one server
    // apart.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_retorno_" + pid;
    const QString usuario = "retorno_bench_" + pid;
    const QString senha = "rt" + pid;
    QTemporaryDir pasta;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        PreparaFilialCobranca(admin, usuario, senha, pasta.path(), kTitulos, {"MnuRemessa", "MnuRetorno"});
        // Gives the cash operations their accounts and opens the bulletin for user 50, the same
        // user that processa passes on. Its last number starts at 0, the value desfaz resets it
        // to.
        for (const char* s : {
                 "UPDATE TbOpeCaixa SET Num_CntCre = '3.1.01' WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB')",
                 "UPDATE TbOpeCaixa SET Num_CntDeb = '1.1.02', Flg_Mtz = 'S' WHERE Tip_Ope = 'DC'",
                 "UPDATE TbOpeCaixa SET Flg_Mtz = 'S' WHERE Tip_Ope IN ('RU', 'TB')",
                 "INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) SELECT Sgl_Uni, '1.1.02', 'BANCO' FROM TbParametros "
                 "ON CONFLICT DO NOTHING",
                 "INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni, Num_AutUlt, Dat_BCX) "
                 "SELECT Sgl_Uni, 999999, 50, 'A', 0, 0, current_date FROM TbParametros"})
            admin.execute(s);
        db::Connection operador("bench-retorno");
        operador.open(servidor(banco, usuario, senha));

        // The titles need a real batch first: the return's lines are built from the document
        // numbers this generation assigns.
        const tolbrin::ResultadoRemessa remessa = tolbrin::GeraRemessa(operador, kInicio, kFim);
        const QByteArray bytes = arquivoRetorno(titulosDoLote(admin, remessa.lote));
        const QString arquivo = pasta.path() + "/CB310101.RET";
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        guarda(admin, remessa.lote);
        db::Query filial(admin, "SELECT Sgl_Uni FROM TbParametros");
        filial.exec();
        filial.first();
        const QString sglUni = filial.value(0).asString();
        // The whole path is repeated on each call, including the prerequisite check that gives the
        // bulletin and the reading of the file from disk, so both count in the measured time.
        auto processa = [&] {
            const int bcx = tolbrin::ConferePreRequisitos(operador, 50, sglUni);
            return tolbrin::ProcessaRetorno(operador, tolbrin::PreparaRetorno(operador, arquivo), 50, bcx);
        };
        const tolbrin::RetornoProcessado primeiro = processa();
        // Has to come before desfaz, which deletes the very rows being copied.
        guardaEscritas(admin);
        desfaz(admin);
        std::printf("filial gerada em %.1f s; retorno %d de %lld bytes, %lld liquidações\n", relogio.elapsed() / 1000.0,
                    primeiro.CodSeqRet, static_cast<long long>(bytes.size()),
                    static_cast<long long>(primeiro.liquidacoes.size()));

        benchmark::RegisterBenchmark("Retorno/Processa", [&](benchmark::State& s) {
            for (auto _ : s) {
                benchmark::DoNotOptimize(processa());
                s.PauseTiming();
                desfaz(admin);
                s.ResumeTiming();
            }
        });
        benchmark::RegisterBenchmark("Retorno/SQLManual", [&](benchmark::State& s) {
            for (auto _ : s) {
                // The bare side also pays for one commit, as the processing does; without the
                // explicit transaction each statement would commit by itself.
                admin.execute("BEGIN");
                for (const char* sql : kEscritaManual)
                    admin.execute(sql);
                admin.execute("COMMIT");
                s.PauseTiming();
                desfaz(admin);
                s.ResumeTiming();
            }
        });
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // The names must match the registered ones plus the _median suffix, which Google Benchmark
        // adds to the aggregate of repeated runs.
        razoes.imprime("Retorno/Processa_median", "Retorno/SQLManual_median", {2});
        operador.close();
        // PostgreSQL refuses to drop a role that still holds privileges, and DROP OWNED acts on
        // the connected database, so it runs here while admin is still open on it.
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(usuario));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    } catch (const tolbrin::RetornoRecusado& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
        saida = 1;
    }
    // Reached after success and after a caught error alike; the connections were declared inside
    // the try block and no longer exist at this point.
    bancada::removeBanco(banco, usuario);
    benchmark::Shutdown();
    return saida;
}
