// Booking one receipt on the server (SpRecebeMovCaixa, as the cashier: three instalments of two students, one
// with a fine, two fees and two cheques) beside bare SQL writing the same rows in one transaction, the same
// triggers firing (goal: at most 1.5). Each side is one statement text sent once and rolled back, so both make
// one round trip; the ratio is printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/recebimento_bench
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

db::ConnectParams servidor(const QString& database, const QString& usuario = "sa", const QString& senha = {})
{
    return {"127.0.0.1", qEnvironmentVariableIntValue("RADEZE_TEST_PORT"), database, usuario,
            senha.isEmpty() ? qEnvironmentVariable("RADEZE_ADMIN_PASSWORD") : senha};
}

// Students 10 and 11 enrolled in level 1.1 of 2026/3 on plan 4 of 250.00, the receipt operations with accounts,
// and the cashier's open bulletin 900.
void preparaFilial(db::Connection& c, const QString& caixa, const QString& senha)
{
    c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(caixa, senha));
    const QStringList sql = {
        "INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, sNumPerLV, Flg_GruFran) VALUES ('CTR', '2026/3', '9999/9', 'G')",
        "INSERT INTO TbUnidades (Sgl_Uni, Raz_Soc, Nom_Ope, UF) VALUES ('CTR', 'PROPRIA', 'UNIDADE CENTRO', 'RJ')",
        QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit, Num_Cnt) "
                       "VALUES (50, 1, '%1', 'x', 'A', '1.1.05')").arg(caixa),
        "INSERT INTO TbCursos (Cod_Cur, Cod_Idi, Sgl_Cur, Dsc_Cur, Flg_Sit, Tip_Cur) VALUES (1, 'I', 'ADU', 'ADULTOS', 'A', 'R')",
        "INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (10, 'MARIA', 'F', 'CTR', 'A'), "
        "(11, 'JOÃO', 'M', 'CTR', 'A')",
        "INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Pla_Pgto, Flg_Mat, Flg_FF) VALUES "
        "('2026/3', 1, 1, 1, 10, 4, 'MP', 'A'), ('2026/3', 1, 1, 1, 11, 4, 'MP', 'A')",
        "INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Par, Per_Des, Num_Alt) "
        "SELECT '2026/3', a, 1, 1, 1, 4, g, 250, 0, 0 FROM generate_series(10, 11) a, generate_series(1, 4) g",
        "UPDATE TbOpeCaixa SET Num_CntCre = '3.1.0' || Cod_Ope, Dsc_His = 'RECEBIDO <NF>', "
        "Cod_CFO = CASE Tip_Ope WHEN 'RT' THEN '5.949' ELSE '5.933' END WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB', 'RT')",
        "INSERT INTO TbCCF (Sgl_Uni, Num_CCF, Dat_CCF, Flg_Sta) VALUES ('CTR', 1, current_date, 'A')",
        "INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Num_CCF, Dat_BCX, Cod_Usu, Flg_Sta, Flg_Icp, Vlr_SldIni) "
        "VALUES ('CTR', 900, 1, current_date, 50, 'A', 'N', 0)",
        "ANALYZE",
    };
    for (const QString& s : sql)
        c.execute(s);
}

const char* kRecebimento = R"(BEGIN;
SELECT count(*) FROM SpRecebeMovCaixa('2026/3', 'CTR', 900,
  '[{"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "1", "Vlr_Chq": 400.00, "Flg_Sta": "D", "Flg_Tip": "C", "Cod_Alu": 10},
    {"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "2", "Vlr_Chq": 378.00, "Flg_Sta": "D", "Flg_Tip": "C", "Cod_Alu": 10}]',
  '[]',
  '[{"Cod_Alu": 10, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 15.00, "Cod_Tax": 3},
    {"Cod_Alu": 10, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}]',
  '[{"Num_Per": "2026/3", "Cod_Alu": 10, "Tip_Alu": "M", "Cod_Cur": 1, "Num_Niv": 1, "Num_Tur": 1, "Plano": 4, "Parcela": 1,
     "Vlr_Parc": 250.00, "Vlr_Mul": 0, "Vlr_Dsc": 0, "Vlr_Pgr": 250.00, "Vlr_DebCre": 0, "Flg_DebCre": "N", "Vlr_TarCob": 0, "Num_Alt": 0},
    {"Num_Per": "2026/3", "Cod_Alu": 10, "Tip_Alu": "M", "Cod_Cur": 1, "Num_Niv": 1, "Num_Tur": 1, "Plano": 4, "Parcela": 2,
     "Vlr_Parc": 250.00, "Vlr_Mul": 5.00, "Vlr_Dsc": 0, "Vlr_Pgr": 255.00, "Vlr_DebCre": 0, "Flg_DebCre": "N", "Vlr_TarCob": 0, "Num_Alt": 0},
    {"Num_Per": "2026/3", "Cod_Alu": 11, "Tip_Alu": "M", "Cod_Cur": 1, "Num_Niv": 1, "Num_Tur": 1, "Plano": 4, "Parcela": 1,
     "Vlr_Parc": 250.00, "Vlr_Mul": 0, "Vlr_Dsc": 0, "Vlr_Pgr": 250.00, "Vlr_DebCre": 0, "Flg_DebCre": "N", "Vlr_TarCob": 0, "Num_Alt": 0}]',
  'N', 10, 0, 50, 'N');
ROLLBACK)";

const char* kSqlManual = R"(BEGIN;
UPDATE TbFF f SET Cod_Bxa = 1, Vlr_Par = v.parc, Vlr_Mul = v.mul, VlrTarCob = 0, Vlr_DebCre = 0, Flg_DebCre = 'N',
       Vlr_Pgt = v.pgr, Dat_Pgt = current_date, Dat_HorPgt = LOCALTIMESTAMP(0), Num_BCX = 900, Cod_Usu = 50,
       Num_Alt = coalesce(f.Num_Alt, 0) + 1
  FROM (VALUES (10, 1, 250.00, 0.00, 250.00), (10, 2, 250.00, 5.00, 255.00), (11, 1, 250.00, 0.00, 250.00))
       v (alu, par, parc, mul, pgr)
 WHERE f.Num_Per = '2026/3' AND f.Cod_Alu = v.alu AND f.Cod_Cur = 1 AND f.Num_Niv = 1 AND f.Num_Tur = 1
   AND f.Pla_Pgto = 4 AND f.Num_Par = v.par;
INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Cod_Alu)
VALUES ('CTR', 900, '001', '1', '1', '1', 400.00, 'D', 'C', 10), ('CTR', 900, '001', '1', '1', '2', 378.00, 'D', 'C', 10);
INSERT INTO TbValorAcuPago AS a (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu) VALUES ('2026/3', 10, 50, 505.00), ('2026/3', 11, 50, 250.00)
ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = a.Vlr_Acu + EXCLUDED.Vlr_Acu;
INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu) VALUES (10, 3, LOCALTIMESTAMP(0), 1, 50),
       (10, 4, LOCALTIMESTAMP(0), 1, 50);
WITH d AS (
  INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd,
                           Vlr_Ser, Vlr_Tot)
  VALUES ('CTR', 900, '5.933', 10, 'MARIA', current_date, LOCALTIMESTAMP(0), 'N', 'S', 0, 505.00, 505.00),
         ('CTR', 900, '5.933', 11, 'JOÃO', current_date, LOCALTIMESTAMP(0), 'N', 'S', 0, 250.00, 250.00),
         ('CTR', 900, '5.949', 10, 'MARIA', current_date, LOCALTIMESTAMP(0), 'N', 'S', 0, 23.00, 23.00)
  RETURNING Cod_NF, Cod_Alu, Cod_CFO),
i AS (
  INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Des,
                               Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
  SELECT d.Cod_NF, x.ite, c.per, d.Cod_Alu, c.cur, c.niv, c.tur, c.pla, x.par, x.des, x.tax, x.qtd, x.tot, x.mul,
         LOCALTIMESTAMP(0)
    FROM d JOIN (VALUES (10, '5.933', 1, 1, 0.00, NULL::integer, NULL::integer, 250.00, 0.00),
                        (10, '5.933', 2, 2, 0.00, NULL, NULL, 255.00, 5.00),
                        (11, '5.933', 1, 1, 0.00, NULL, NULL, 250.00, 0.00),
                        (10, '5.949', 1, NULL, NULL, 3, 1, 15.00, NULL),
                        (10, '5.949', 2, NULL, NULL, 4, 1, 8.00, NULL))
         x (alu, cfo, ite, par, des, tax, qtd, tot, mul) ON x.alu = d.Cod_Alu AND x.cfo = d.Cod_CFO
    LEFT JOIN (VALUES ('2026/3', 1, 1, 1, 4)) c (per, cur, niv, tur, pla) ON x.par IS NOT NULL),
n AS (UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + 4 WHERE Sgl_Uni = 'CTR' AND Num_BCX = 900 RETURNING Num_AutUlt)
INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu, Cod_NF,
                      Flg_Rec)
SELECT 'CTR', 900, n.Num_AutUlt - 4 + m.k, m.vlr, 0, m.cnt, 'RECEBIDO <NF>', d.Cod_Alu, m.nom, 'M', d.Cod_NF, 'S'
  FROM n, d JOIN (VALUES (1, 10, '5.933', 500.00, '3.1.01', 'MARIA'), (2, 10, '5.933', 5.00, '3.1.05', 'MARIA'),
                         (3, 11, '5.933', 250.00, '3.1.01', 'JOÃO'), (4, 10, '5.949', 23.00, '3.1.04', 'MARIA'))
       m (k, alu, cfo, vlr, cnt, nom) ON m.alu = d.Cod_Alu AND m.cfo = d.Cod_CFO;
ROLLBACK)";

void registra(const char* nome, db::Connection& c, const char* sql)
{
    benchmark::RegisterBenchmark(nome, [&c, sql](benchmark::State& s) {
        const QString texto = QString::fromUtf8(sql);
        for (auto _ : s)
            c.execute(texto);
    });
}

// On a shared machine the load drifts within seconds: both sides run in alternating short repetitions and are
// compared by their medians. Flags given on the command line come after these, so they win.
std::vector<char*> comPadroes(int argc, char** argv)
{
    static char repeticoes[] = "--benchmark_repetitions=15";
    static char alternadas[] = "--benchmark_enable_random_interleaving=true";
    static char agregados[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args{argv[0], repeticoes, alternadas, agregados};
    args.insert(args.end(), argv + 1, argv + argc);
    args.push_back(nullptr);
    return args;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<char*> args = comPadroes(argc, argv);
    int nArgs = int(args.size()) - 1;
    benchmark::Initialize(&nArgs, args.data());
    if (qEnvironmentVariableIsEmpty("RADEZE_TEST_PORT")) {
        std::fprintf(stderr, "RADEZE_TEST_PORT e RADEZE_ADMIN_PASSWORD indicam o servidor do benchmark.\n");
        return 2;
    }
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_recebimento_" + pid;
    const QString caixa = "caixa_bench_" + pid;
    const QString senha = "cx" + pid;
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        preparaFilial(admin, caixa, senha);
        db::Connection operador("bench-caixa");
        operador.open(servidor(banco, caixa, senha));
        registra("Recebimento/SpRecebeMovCaixa", operador, kRecebimento);
        registra("Recebimento/SQLManual", admin, kSqlManual);
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("Recebimento/SpRecebeMovCaixa_median", "Recebimento/SQLManual_median");
        razoes.imprime("Recebimento/SpRecebeMovCaixa", "Recebimento/SQLManual");
        operador.close();
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(caixa));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    try {
        server::dropDatabase(servidor("postgres"), banco);
        db::Connection postgres("bench-postgres");
        postgres.open(servidor("postgres"));
        postgres.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(caixa));
    } catch (const db::DbError&) {
    }
    benchmark::Shutdown();
    return saida;
}
