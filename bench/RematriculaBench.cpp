// The re-enrolment (CGR), pre-enrolment (CPM) and debtor (CAD) lists and the audit lists do not grow with the branch's history: each list of the
// generated branch's last periods is read on that branch (10 years) and on a copy of it whose history is twice as
// long (every enrolment before the campaign's period copied 30 years earlier), alternating in one run; the rows
// of both sides are compared before timing, and the ratio longer/shorter history is printed at the end (goal: at
// most 1.5). The CGR campaign is the period before the last, every enrolment of it flagged.
//
// The bench builds its databases on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops them afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/rematricula_bench
#include "bench/Bancada.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "reports/audits/AuditoriaFinanceira.h"
#include "reports/controls/DevedoresCAD.h"
#include "reports/lists/Auditorias.h"
#include "reports/controls/PreMatriculasCPV.h"
#include "reports/controls/RematriculaCGR.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char* const kCampanha = "2024/2";

// The copy's older history, written without the triggers: the rows are history only, no place or instalment.
const char* const kHistoriaDobrada = R"(
SET session_replication_role = replica;
INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat, Flg_Fec, Via_HE, Pla_Pgto)
SELECT (left(Num_Per, 4)::int - 30) || substr(Num_Per, 5), Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Sgl_Uni, Flg_Mat,
       Flg_Fec, Via_HE, Pla_Pgto
  FROM TbMatricula WHERE Num_Per < '2024/2';
INSERT INTO TbTurmas (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag, Num_VagDsp, Sgl_Uni)
SELECT (left(Num_Per, 4)::int - 30) || substr(Num_Per, 5), Cod_Cur, Num_Niv, Num_Tur, Flg_DiaAul, Num_MaxVag,
       Num_VagDsp, Sgl_Uni
  FROM TbTurmas WHERE Num_Per < '2024/2';
SET session_replication_role = origin;
ANALYZE;)";

QString data(const QDate& d) { return d.toString(Qt::ISODate); }

// The CGR class list of the campaign's first class, each student's later enrolments, and the report of every class.
QStringList cgr(db::Connection& c)
{
    const QList<controles::TurmaCGR> turmas = controles::QryTurmasdoPeriodo(c, kCampanha);
    QStringList linhas;
    for (const controles::AlunoCGR& a : controles::wwQryAluCGR(c, turmas.at(0), false)) {
        linhas << QString::number(a.chave.Cod_Alu) + ' ' + a.Nom_Alu + ' ' + a.Flg_Mat;
        for (const controles::ProxMatricula& p : controles::wwQryProxFM(c, a.chave.Num_Per, a.chave.Cod_Alu))
            linhas << "  " + p.NumPer + ' ' + p.SGL_TUR + ' ' + p.Status + ' ' + p.Num_VagDsp;
    }
    for (const controles::LinhaImpCGR& l : controles::QryImpCGR(c, kCampanha, nullptr, false))
        linhas << l.turma.SGL_TUR + ' ' + QString::number(l.aluno.chave.Cod_Alu) + ' ' + l.proxima.NumPer;
    return linhas;
}

// The CPM list of the last period, every kind and validity, with the current row's earlier enrolments.
QStringList cpm(db::Connection& c)
{
    QStringList linhas;
    const QList<controles::LinhaCPV> pre =
        controles::wwQryMatCPV(c, GeradorFilial::kUltimoPeriodo, controles::TipoCPV::Geral, 3);
    for (const controles::LinhaCPV& l : pre)
        linhas << l.SGL_TUR + ' ' + QString::number(l.chave.Cod_Alu) + ' ' + data(l.Dat_ValPreMat) + ' ' + l.Num_VagDsp;
    for (const controles::LinhaCPV& l : controles::wwQryMatCPV(c, GeradorFilial::kUltimoPeriodo,
                                                              controles::TipoCPV::Novas, 3))
        linhas << "nova " + QString::number(l.chave.Cod_Alu);
    if (!pre.isEmpty())
        for (const controles::MatriculaAnterior& m : controles::wwQryFMAnt(c, pre.at(0).chave.Cod_Alu, pre.at(0).chave.Num_Per))
            if (!m.Num_Per.startsWith("19"))
                linhas << "  " + m.Num_Per + ' ' + m.SGL_TUR + ' ' + m.Status;
    return linhas;
}

// The CAD list of the campaign's period at a limit date inside it, with the first debtor's overdue instalments,
// and its report.
QStringList cad(db::Connection& c)
{
    const controles::FiltroCAD filtro{kCampanha, QStringLiteral("CTR"), QDate(2024, 7, 21), std::nullopt, std::nullopt};
    QStringList linhas;
    const QList<controles::LinhaCAD> devedores = controles::wwQryMatCAD(c, filtro);
    for (const controles::LinhaCAD& l : devedores)
        linhas << QString::number(l.chave.Cod_Alu) + ' ' + l.SGL_TUR;
    if (!devedores.isEmpty())
        for (const controles::ParcelaCAD& p : controles::wwQryFFCAD(c, devedores.at(0).chave, filtro.Dat_Ven))
            linhas << "  " + p.Parcela + ' ' + data(p.Dat_Ven);
    for (const controles::LinhaImpCAD& l : controles::QryImpCAD(c, filtro))
        linhas << QString::number(l.Cod_Alu) + ' ' + l.Parcela;
    return linhas;
}

// The audits of the campaign's period: the financial audit's three groups, the locks and the transfers sent.
QStringList auditorias(db::Connection& c)
{
    QStringList linhas;
    for (int grupo = 0; grupo < 3; ++grupo)
        for (const auditoria::AlunoAud& a : auditoria::QryAlunosAudFin(c, kCampanha, grupo, 0, {}, {}, true))
            linhas << QString::number(grupo) + ' ' + QString::number(a.Cod_Alu);
    for (const listas::LinhaFTM& l : listas::QryAudFTM(c, kCampanha, {}, {}, true))
        linhas << "MT " + QString::number(l.Cod_Alu) + ' ' + l.SGL_TUR;
    for (const listas::LinhaTROU& l : listas::QryTrouEnv(c, kCampanha, std::nullopt))
        linhas << "TR " + QString::number(l.Cod_Alu) + ' ' + l.PeriodoDestino;
    return linhas;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    const QString banco = "radeze_bench_rematricula_" + QString::number(QCoreApplication::applicationPid());
    const QString longo = banco + "_longo";
    int saida = 0;
    try {
        server::DatabaseBuilder builder;
        builder.create(bancada::servidor("postgres"), banco, false);
        {
            db::Connection gerador("bench-gerador");
            gerador.open(bancada::servidor(banco));
            GeradorFilial::gera(gerador, 7);
            gerador.execute(QStringLiteral("UPDATE TbMatricula SET Flg_CGR = 'S' WHERE Num_Per = '%1'; "
                                           "UPDATE TbMatricula SET Flg_FF = 'A' WHERE Flg_FF IS NULL; "
                                           "INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra, Dat_Cri) "
                                           "SELECT Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, TIMESTAMP '2024-06-01' "
                                           "+ Cod_Alu % 60 * interval '1 day', now() FROM TbMatricula "
                                           "WHERE Num_Per = '%1' AND Flg_Mat = 'MT' ON CONFLICT DO NOTHING; "
                                           "UPDATE TbMatricula SET Dat_ValPreMat = current_date + Cod_Alu % 21 - 10 "
                                           "WHERE Num_Per = '%2' AND Flg_Mat = 'PM'; ANALYZE;")
                                .arg(kCampanha, GeradorFilial::kUltimoPeriodo));
        }
        {
            db::Connection postgres("bench-copia");
            postgres.open(bancada::servidor("postgres"));
            postgres.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(longo, banco));
        }
        db::Connection curta("bench-curta");
        curta.open(bancada::servidor(banco));
        db::Connection longa("bench-longa");
        longa.open(bancada::servidor(longo));
        longa.execute(QString::fromLatin1(kHistoriaDobrada));

        const QStringList cgrCurta = cgr(curta), cgrLonga = cgr(longa);
        const QStringList cpmCurta = cpm(curta), cpmLonga = cpm(longa);
        const QStringList cadCurta = cad(curta), cadLonga = cad(longa);
        const QStringList audCurta = auditorias(curta), audLonga = auditorias(longa);
        std::printf("CGR: %lld linhas, CPM: %lld linhas, CAD: %lld linhas, auditorias: %lld linhas; %s\n",
                    static_cast<long long>(cgrCurta.size()), static_cast<long long>(cpmCurta.size()),
                    static_cast<long long>(cadCurta.size()), static_cast<long long>(audCurta.size()),
                    cgrCurta == cgrLonga && cpmCurta == cpmLonga && cadCurta == cadLonga && audCurta == audLonga
                        ? "iguais dos dois lados"
                        : "DIFERENTES");
        if (cgrCurta != cgrLonga || cpmCurta != cpmLonga || cadCurta != cadLonga || audCurta != audLonga ||
            cgrCurta.isEmpty() || cpmCurta.isEmpty() || cadCurta.isEmpty() || audCurta.isEmpty())
            throw db::DbError(QStringLiteral("as duas histórias não deram as mesmas listas"));
        for (const auto& [nome, conexao] : {std::pair<const char*, db::Connection*>{"Curta", &curta}, {"Longa", &longa}}) {
            db::Connection* c = conexao;
            benchmark::RegisterBenchmark((std::string("CGR/") + nome).c_str(), [c](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(cgr(*c));
            });
            benchmark::RegisterBenchmark((std::string("CPM/") + nome).c_str(), [c](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(cpm(*c));
            });
            benchmark::RegisterBenchmark((std::string("CAD/") + nome).c_str(), [c](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(cad(*c));
            });
            benchmark::RegisterBenchmark((std::string("AUD/") + nome).c_str(), [c](benchmark::State& s) {
                for (auto _ : s)
                    benchmark::DoNotOptimize(auditorias(*c));
            });
        }
        Razoes razoes;
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        razoes.imprime("CGR/Longa_median", "CGR/Curta_median", {1.5});
        razoes.imprime("CPM/Longa_median", "CPM/Curta_median", {1.5});
        razoes.imprime("CAD/Longa_median", "CAD/Curta_median", {1.5});
        razoes.imprime("AUD/Longa_median", "AUD/Curta_median", {1.5});
        curta.close();
        longa.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    if (qEnvironmentVariableIsEmpty("RADEZE_BENCH_KEEP")) {
        bancada::removeBanco(longo);
        bancada::removeBanco(banco);
    }
    benchmark::Shutdown();
    return saida;
}
