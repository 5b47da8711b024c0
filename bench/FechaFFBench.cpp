// Closing one student's financial record with the conversion of what is left to pay (SpFechaFF, as a program user
// holding "MitExcFF") beside bare SQL doing the same work in one transaction: the open instalments and the
// enrolments locked in the receipt's order, the amounts due per level, the records closed and one debit per level
// with something to pay, the same triggers firing (goal: at most 1.3). The student is the one of the last period of
// a generated branch with the most open instalments. Each side is one statement text sent once and rolled back, so
// both make one round trip; the ratio is printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/fecha_ff_bench
#include "bench/BancadaCaixa.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using bancada::comPadroes;
using bancada::registra;
using bancada::servidor;

constexpr int kUsuario = 50;

// The program user (code 50, group 1, which holds every right) on a login of his own.
void criaUsuario(db::Connection& c, const QString& login, const QString& senha)
{
    c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(login, senha));
    c.execute(QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit) "
                             "VALUES (%1, 1, '%2', 'x', 'A')").arg(kUsuario).arg(login));
    c.execute("ANALYZE");
}

// The student of the last period with an open record and the most open instalments.
int escolheAluno(db::Connection& c)
{
    db::Query q(c, "SELECT f.Cod_Alu FROM TbFF f JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu "
                   "AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur "
                   "WHERE f.Num_Per = :p AND f.Cod_Bxa IS NULL AND m.Flg_FF = 'A' "
                   "GROUP BY f.Cod_Alu ORDER BY count(*) DESC, f.Cod_Alu LIMIT 1");
    q.bind("p", QString::fromLatin1(GeradorFilial::kUltimoPeriodo)).exec();
    if (!q.first())
        throw db::DbError(QStringLiteral("a filial gerada não tem FF aberta no último período"));
    return q.value(0).asInt();
}

QString fechamento(int aluno)
{
    return QStringLiteral("BEGIN;\nSELECT count(*) FROM SpFechaFF('%1', NULL, NULL, '', '', %2, true);\nROLLBACK")
        .arg(GeradorFilial::kUltimoPeriodo)
        .arg(aluno);
}

QString sqlManual(int aluno)
{
    return QStringLiteral(R"(BEGIN;
SELECT count(*) FROM (SELECT 1 FROM TbFF f
  JOIN TbMatricula m ON m.Num_Per = f.Num_Per AND m.Cod_Alu = f.Cod_Alu AND m.Cod_Cur = f.Cod_Cur
                    AND m.Num_Niv = f.Num_Niv AND m.Num_Tur = f.Num_Tur
 WHERE f.Num_Per = '%1' AND f.Cod_Alu = %2 AND f.Cod_Bxa IS NULL AND m.Flg_FF = 'A'
 ORDER BY f.Num_Per, f.Cod_Alu, f.Cod_Cur, f.Num_Niv, f.Num_Tur, f.Pla_Pgto, f.Num_Par FOR UPDATE OF f) x;
SELECT count(*) FROM (SELECT 1 FROM TbMatricula m WHERE m.Num_Per = '%1' AND m.Cod_Alu = %2 AND m.Flg_FF = 'A'
 ORDER BY m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu FOR UPDATE) x;
WITH t AS (SELECT v.Cod_Cur, v.Num_Niv, sum(v.VlrPagar) AS Total FROM FnValorParcelaAberta('%1', %2, true, false) v
            GROUP BY v.Cod_Cur, v.Num_Niv),
f AS (UPDATE TbMatricula m SET Flg_FF = 'F', Dat_FecFF = localtimestamp(0)
       WHERE m.Num_Per = '%1' AND m.Cod_Alu = %2 AND m.Flg_FF = 'A' RETURNING 1)
INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, Dsc_Jus, Cod_Usu)
SELECT '%1', %2, t.Cod_Cur, t.Num_Niv, localtimestamp(0), t.Total, 'D',
       'PARCELA(S) NÃO PAGA(S). PER. ' || FnPeriodoExibido('%1') || ' NÍV. ' || btrim(n.Sgl_Niv), %3
  FROM t JOIN TbNiveis n ON n.Cod_Cur = t.Cod_Cur AND n.Num_Niv = t.Num_Niv
 WHERE t.Total > 0
 ORDER BY n.Ord_Seq, t.Cod_Cur, t.Num_Niv;
ROLLBACK)")
        .arg(GeradorFilial::kUltimoPeriodo)
        .arg(aluno)
        .arg(kUsuario);
}

// What a side leaves, read inside its transaction before it is rolled back: the debits written and the records
// closed. Both sides must leave the same.
QString resultado(db::Connection& c, const QString& texto, int aluno)
{
    QString sql = texto;
    sql.replace(QStringLiteral("ROLLBACK"), QString());
    c.execute(sql);
    db::Query q(c, "SELECT string_agg(Cod_Cur || '.' || Num_Niv || '=' || Vlr_DebCre, ' ' ORDER BY Cod_Cur, Num_Niv) "
                   "FROM TbDebCrePer WHERE Num_Per = :p AND Cod_Alu = :a AND Dat_DebCre >= localtimestamp(0) - interval '1 minute' "
                   "AND Flg_DebCre = 'D'");
    q.bind("p", QString::fromLatin1(GeradorFilial::kUltimoPeriodo)).bind("a", aluno).exec();
    q.first();
    db::Query fechadas(c, "SELECT count(*) FROM TbMatricula WHERE Num_Per = :p AND Cod_Alu = :a AND Flg_FF = 'F'");
    fechadas.bind("p", QString::fromLatin1(GeradorFilial::kUltimoPeriodo)).bind("a", aluno).exec();
    fechadas.first();
    const QString r = q.value(0).asString() + QStringLiteral(" / fechadas ") + fechadas.value(0).asString();
    c.execute("ROLLBACK");
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_fecha_ff_" + pid;
    const QString login = "fecha_bench_" + pid;
    const QString senha = "ff" + pid;
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder().create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        criaUsuario(admin, login, senha);
        const int aluno = escolheAluno(admin);
        db::Connection usuario("bench-usuario");
        usuario.open(servidor(banco, login, senha));
        const QString pelaFuncao = resultado(usuario, fechamento(aluno), aluno);
        const QString manual = resultado(admin, sqlManual(aluno), aluno);
        std::printf("filial gerada em %.1f s; aluno %d: %s\n", relogio.elapsed() / 1000.0, aluno, qPrintable(pelaFuncao));
        if (pelaFuncao != manual)
            throw db::DbError(QStringLiteral("o SQL manual não dá os débitos da função: ") + manual);
        registra("FechaFF/SpFechaFF", usuario, fechamento(aluno));
        registra("FechaFF/SQLManual", admin, sqlManual(aluno));
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("FechaFF/SpFechaFF_median", "FechaFF/SQLManual_median", {1.3});
        usuario.close();
        admin.execute(QStringLiteral("DROP OWNED BY %1").arg(login));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    bancada::removeBanco(banco, login);
    benchmark::Shutdown();
    return saida;
}
