// Booking one receipt on the server (SpRecebeMovCaixa, as the cashier, on his bulletin opened through the
// cash-book functions of a generated branch: three open instalments of two students of the last period, one
// carrying its level's balance, one late with the bank fee, two fees and two cheques) beside bare SQL writing the
// same rows in one transaction, the same triggers firing (goal: at most 1.3). The receipt's amounts are those the
// financial record shows, so the server's recomputation runs in full. Each side is one statement text sent once
// and rolled back, so both make one round trip; the ratio is printed at the end.
//
// The bench builds its database on the server of RADEZE_TEST_PORT (administrator password in
// RADEZE_ADMIN_PASSWORD) from database/ and drops it afterwards:
//   RADEZE_TEST_PORT=... RADEZE_ADMIN_PASSWORD=... bench/recebimento_bench
// With RADEZE_BENCH_KEEP set the database and the cashier stay, and both sides' statements are written to
// recebimento.sql and manual.sql in the current folder, for looking at the plans.
#include "bench/BancadaCaixa.h"
#include "bench/GeradorFilial.h"
#include "bench/Razoes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "platform/server/DatabaseBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using bancada::abreBoletim;
using bancada::comPadroes;
using bancada::registra;
using bancada::servidor;

// User code of the cashier in TbUsuarios. Both sides write it as Cod_Usu and the bulletin is
// opened under it, so the two stay comparable only while they share this value.
constexpr int kCaixa = 50;

// The cashier (code 50, group 1) with his salary-advance account, the receipt operations with accounts and fiscal
// codes, the fees 3 and 4 and the bank fee of the branch.
void preparaFilial(db::Connection& c, const QString& caixa, const QString& senha)
{
    // A role belongs to the whole server, not to the database, so dropping the database leaves it
    // behind; main has to hand its name to removeBanco as well. The statement runs first because
    // the TbUsuarios row below names the same login.
    c.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE \"Usuarios\"").arg(caixa, senha));
    // The credit account is '3.1.0' followed by the operation code, so code 1 gives 3.1.01 and
    // code 17 gives 3.1.017. sqlManual has these accounts and the codes 5.933 and 5.949 written
    // out, as well as the fee prices 15.00 and 8.00: a change here must be repeated there. ANALYZE
    // stays last so that the planner's statistics cover the rows just written.
    const QStringList sql = {
        QStringLiteral("INSERT INTO TbUsuarios (Cod_Usu, Cod_Grp, Nom_Usu, Dsc_Snh, Flg_Sit, Num_Cnt) "
                       "VALUES (%1, 1, '%2', 'x', 'A', '1.1.05')").arg(kCaixa).arg(caixa),
        "INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.05', 'ADIANTAMENTO CAIXA')",
        "UPDATE TbOpeCaixa SET Num_CntCre = '3.1.0' || Cod_Ope, Dsc_His = 'RECEBIDO <NF>', "
        "Cod_CFO = CASE Tip_Ope WHEN 'RT' THEN '5.949' ELSE '5.933' END WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB', 'RT')",
        "INSERT INTO TbTaxas (Cod_Tax, Dsc_Tax, Vlr_Tax) VALUES (3, 'TAXA DE MATERIAL', 15.00), (4, 'SEGUNDA VIA', 8.00)",
        "UPDATE TbParametros SET TaxBcoCob = 2.50",
        "ANALYZE",
    };
    for (const QString& s : sql)
        c.execute(s);
}

// One instalment of the receipt with the amounts the financial record shows.
struct Parcela {
    // Together with the numbers alu to par, the period forms the key by which TbFF rows are found.
    QString per, nome;
    // alt is the row's Num_Alt, with NULL read as 0; it travels in the receipt, while the manual
    // side increments the column itself.
    int alu, cur, niv, tur, pla, par, alt;
    // pgr is the amount to pay as the pricing function returns it, not a sum made here. debCre
    // carries no direction of its own: flg gives it.
    db::Money vlrPar, dsc, mul, tar, debCre, pgr;
    // "D" adds debCre to what is owed and another value subtracts it; empty stands for a NULL
    // flag.
    QString flg;
};

// The first two open instalments of the enrolment of a student of the last period that carries a balance (the
// second one with the bank fee), and the first open instalment of an enrolled student without one.
std::vector<Parcela> escolheParcelas(db::Connection& c)
{
    // Picks the lowest student code with a balance and the lowest without one, then numbers each
    // one's open instalments by plan and number. If either student does not exist, min gives NULL,
    // which matches no row, and main stops on the count of three.
    c.execute(QStringLiteral(
        "CREATE TEMP TABLE escolhidas AS WITH a AS (SELECT min(m.Cod_Alu) AS c FROM TbMatricula m JOIN TbSaldoDebCre s "
        "  ON s.Num_Per = m.Num_Per AND s.Cod_Alu = m.Cod_Alu AND s.Cod_Cur = m.Cod_Cur AND s.Num_Niv = m.Num_Niv "
        "  WHERE m.Num_Per = '%1' AND m.Flg_Mat = 'MP' AND m.Cod_Alu > 1), "
        "b AS (SELECT min(m.Cod_Alu) AS c FROM TbMatricula m WHERE m.Num_Per = '%1' AND m.Flg_Mat = 'MP' AND m.Cod_Alu > 1 "
        "  AND NOT EXISTS (SELECT 1 FROM TbSaldoDebCre s WHERE s.Num_Per = m.Num_Per AND s.Cod_Alu = m.Cod_Alu)) "
        "SELECT f.*, row_number() OVER (PARTITION BY f.Cod_Alu ORDER BY f.Pla_Pgto, f.Num_Par) AS n "
        "FROM TbFF f WHERE f.Num_Per = '%1' AND f.Cod_Bxa IS NULL AND f.Cod_Alu IN (SELECT c FROM a UNION SELECT c FROM b)")
                  .arg(GeradorFilial::kUltimoPeriodo));
    // Keeps rows 1 and 2 of the student with the balance and row 1 of the other: with five and
    // four open instalments, 2 + 1 = 3 remain.
    c.execute("DELETE FROM escolhidas WHERE n > CASE WHEN Cod_Alu = (SELECT min(e.Cod_Alu) FROM escolhidas e "
              "JOIN TbSaldoDebCre s ON s.Num_Per = e.Num_Per AND s.Cod_Alu = e.Cod_Alu) THEN 2 ELSE 1 END");
    // After the deletion only the student with the balance still has a row numbered 2, so one
    // instalment gets the bank fee. This must come before the pricing query, whose amounts have to
    // include it.
    c.execute("UPDATE TbFF f SET Flg_TarCob = 'S' FROM escolhidas e WHERE e.n = 2 AND f.Num_Per = e.Num_Per "
              "AND f.Cod_Alu = e.Cod_Alu AND f.Cod_Cur = e.Cod_Cur AND f.Num_Niv = e.Num_Niv AND f.Num_Tur = e.Num_Tur "
              "AND f.Pla_Pgto = e.Pla_Pgto AND f.Num_Par = e.Num_Par");
    // The function prices all the open instalments of a student, and the join back to escolhidas
    // narrows them to the chosen ones. False sorts before true, so "VlrDebCre = 0" puts the row
    // with the balance first; the callers take the student of the first row as the payer of the
    // cheques and fees.
    db::Query q(c, "SELECT v.Num_Per, a.Nom_Alu, v.Cod_Alu, v.Cod_Cur, v.Num_Niv, v.Num_Tur, v.Pla_Pgto, v.Num_Par, "
                   "coalesce(e.Num_Alt, 0), v.VlrPar, v.VlrDsc, v.VlrMul, v.VlrTarCob, v.VlrDebCre, v.VlrPagar, "
                   "coalesce(v.FlgDebCre, '') "
                   "FROM (SELECT DISTINCT Num_Per, Cod_Alu FROM escolhidas) k "
                   "CROSS JOIN LATERAL FnValorParcelaAberta(k.Num_Per, k.Cod_Alu, true, true) v "
                   "JOIN escolhidas e ON e.Num_Per = v.Num_Per AND e.Cod_Alu = v.Cod_Alu AND e.Cod_Cur = v.Cod_Cur "
                   "AND e.Num_Niv = v.Num_Niv AND e.Num_Tur = v.Num_Tur AND e.Pla_Pgto = v.Pla_Pgto AND e.Num_Par = v.Num_Par "
                   "JOIN TbAlunos a ON a.Cod_Alu = v.Cod_Alu "
                   "ORDER BY v.VlrDebCre = 0, v.Cod_Alu, v.Pla_Pgto, v.Num_Par");
    q.exec();
    std::vector<Parcela> linhas;
    while (q.next()) {
        const auto m = [&q](int i) { return q.value(i).asMoney(); };
        // The fields are filled by position, so the SELECT list and the members of Parcela must
        // keep the same order.
        linhas.push_back({q.value(0).asString(), q.value(1).asString(), q.value(2).asInt(), q.value(3).asInt(),
                          q.value(4).asInt(), q.value(5).asInt(), q.value(6).asInt(), q.value(7).asInt(),
                          q.value(8).asInt(), m(9), m(10), m(11), m(12), m(13), m(14), q.value(15).asString()});
    }
    c.execute("DROP TABLE escolhidas");
    // The flag update changed TbFF after the first ANALYZE; its statistics are refreshed before
    // anything is timed.
    c.execute("ANALYZE TbFF");
    return linhas;
}

QString texto(const db::Money& m) { return m.toString(); }

// Doubles the quotes inside the text, so D'Ávila becomes 'D''Ávila'. The replacement works on a
// copy because replace changes the string in place.
QString sqlTexto(const QString& s) { return "'" + QString(s).replace('\'', "''") + "'"; }

// The receipt as the cash desk sends it.
QString recebimento(const std::vector<Parcela>& linhas, int bcx, const db::Money& total)
{
    // Each arg call fills the lowest marker left, so the calls must follow the marker numbers. The
    // amounts go in the order of the JSON keys, fine before discount, which is not the order of
    // the fields in Parcela.
    QStringList mens;
    for (const Parcela& p : linhas)
        mens << QStringLiteral(R"({"Num_Per": "%1", "Cod_Alu": %2, "Tip_Alu": "M", "Nom_Alu": "%3", "Cod_Cur": %4,
 "Num_Niv": %5, "Num_Tur": %6, "Plano": %7, "Parcela": %8, "Vlr_Parc": %9, "Vlr_Mul": %10, "Vlr_Dsc": %11,
 "Vlr_Pgr": %12, "Vlr_DebCre": %13, "Flg_DebCre": "%14", "Vlr_TarCob": %15, "Num_Alt": %16})")
                    .arg(p.per).arg(p.alu).arg(p.nome).arg(p.cur).arg(p.niv).arg(p.tur).arg(p.pla).arg(p.par)
                    .arg(texto(p.vlrPar), texto(p.mul), texto(p.dsc), texto(p.pgr), texto(p.debCre), p.flg, texto(p.tar))
                    .arg(p.alt);
    const int aluno = linhas.front().alu;
    // The first cheque is fixed and the second takes the rest, so the two always add up to the
    // total: 1,453.00 gives 400.00 and 1,053.00. The total has to exceed 400.00 for the second to
    // be positive.
    const db::Money primeiro = db::Money::parse("400.00");
    // The rollback reopens the instalments, without which a second iteration would find them
    // already paid. The fees come to 15.00 + 8.00 = 23.00, the amount main starts its total from.
    return QStringLiteral(R"(BEGIN;
SELECT count(*) FROM SpRecebeMovCaixa('%1', 'CTR', %2,
  '[{"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "1", "Vlr_Chq": %3, "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": %4},
    {"Num_Banco": "001", "Num_Agc": "1", "Num_Cnt": "1", "Num_Chq": "2", "Vlr_Chq": %5, "Flg_Sta": "A", "Flg_Tip": "N", "Cod_Alu": %4}]',
  '[]',
  '[{"Cod_Alu": %4, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 15.00, "Cod_Tax": 3},
    {"Cod_Alu": %4, "Tip_Alu": "M", "Qtd": 1, "Pco_Unit": 8.00, "Cod_Tax": 4}]',
  '[%6]',
  'N', %4, 0, %7, 'N');
ROLLBACK)")
        .arg(GeradorFilial::kUltimoPeriodo)
        .arg(bcx)
        .arg(texto(primeiro))
        .arg(aluno)
        .arg(texto(total - primeiro), mens.join(",\n    "))
        .arg(kCaixa);
}

// The same rows written by hand: instalments settled, cheques, the balance consumed, the paid amounts, the fees
// paid, the documents with their items, the movements and the bulletin's counter.
QString sqlManual(const std::vector<Parcela>& linhas, int bcx, const db::Money& total)
{
    const QString per = GeradorFilial::kUltimoPeriodo;
    const int aluno = linhas.front().alu;
    QStringList baixas, itens, saldos;
    // Totals per student; operator[] starts a missing one at db::Money(), which the code uses as
    // zero.
    std::map<int, db::Money> pagos, liquidos, multas, tarifas;
    std::map<int, QString> nomes;
    std::map<int, int> itensDoAluno;
    // Keeps the students in order of first appearance, since the maps would sort them by code.
    std::vector<int> alunos;
    for (const Parcela& p : linhas) {
        // Tested before the name is stored below; the other way round, no student would ever be
        // added.
        if (!nomes.count(p.alu))
            alunos.push_back(p.alu);
        nomes[p.alu] = p.nome;
        // The values follow the column names of v in the UPDATE. The cast gives the flag column
        // its type even when the flags are all NULL.
        baixas << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12)")
                      .arg(p.alu).arg(p.cur).arg(p.niv).arg(p.tur).arg(p.pla).arg(p.par)
                      .arg(texto(p.vlrPar), texto(p.mul), texto(p.tar), texto(p.debCre),
                           p.flg.isEmpty() ? QStringLiteral("NULL::char(1)") : sqlTexto(p.flg), texto(p.pgr));
        // The item number restarts at 1 for each student, because each has a document of his own:
        // the one with two instalments gets 1 and 2, the other gets 1.
        itens << QStringLiteral("(%1, '5.933', %2, %3, %4, %5, %6, %7, NULL::integer, NULL::integer, %8, %9, %10)")
                     .arg(p.alu).arg(++itensDoAluno[p.alu]).arg(p.cur).arg(p.niv).arg(p.tur).arg(p.pla).arg(p.par)
                     .arg(texto(p.dsc), texto(p.pgr), texto(p.mul));
        // Only instalments with a balance consume one. The list must not end empty, as VALUES
        // without rows is a syntax error.
        if (p.debCre != db::Money())
            saldos << QStringLiteral("(%1, %2, %3)").arg(p.alu).arg(p.cur).arg(p.niv);
        pagos[p.alu] = pagos[p.alu] + p.pgr;
        // Fine and bank fee are left out because they go to their own accounts. With 500.00, a
        // discount of 50.00 and a balance of 30.00, flag "D" gives 480.00 and another flag 420.00.
        liquidos[p.alu] = liquidos[p.alu] + p.vlrPar - p.dsc + (p.flg == "D" ? p.debCre : db::Money() - p.debCre);
        multas[p.alu] = multas[p.alu] + p.mul;
        tarifas[p.alu] = tarifas[p.alu] + p.tar;
    }
    // The fees belong to a second document of the first student, so their numbering starts again
    // at 1. The NULL instalment number makes the INSERT leave the period NULL too.
    itens << QStringLiteral("(%1, '5.949', 1, NULL, NULL, NULL, NULL, NULL, 3, 1, NULL, 15.00, NULL)").arg(aluno)
          << QStringLiteral("(%1, '5.949', 2, NULL, NULL, NULL, NULL, NULL, 4, 1, NULL, 8.00, NULL)").arg(aluno);
    QStringList notas, acumulados, movimentos;
    int k = 0;
    for (int a : alunos) {
        notas << QStringLiteral("(%1, '5.933', %2, %3)").arg(a).arg(sqlTexto(nomes[a]), texto(pagos[a]));
        acumulados << QStringLiteral("('%1', %2, %3, %4)").arg(per).arg(a).arg(kCaixa).arg(texto(pagos[a]));
        // One movement per account, and none for a zero amount. k runs on across the students,
        // since the numbers of the bulletin are derived from it.
        for (const auto& [valor, conta] : {std::pair{liquidos[a], "3.1.01"}, {multas[a], "3.1.05"}, {tarifas[a], "3.1.017"}})
            if (valor != db::Money())
                movimentos << QStringLiteral("(%1, %2, '5.933', %3, '%4', %5)")
                                  .arg(++k).arg(a).arg(texto(valor), conta, sqlTexto(nomes[a]));
    }
    // Items and movements find their document by student and fiscal code, so that pair must stay
    // unique in notas; a repeated one would duplicate them.
    notas << QStringLiteral("(%1, '5.949', %2, 23.00)").arg(aluno).arg(sqlTexto(nomes[aluno]));
    movimentos << QStringLiteral("(%1, %2, '5.949', 23.00, '3.1.04', %3)").arg(++k).arg(aluno).arg(sqlTexto(nomes[aluno]));
    const db::Money primeiro = db::Money::parse("400.00");
    // The counter is raised by the number of movements and the numbers are counted back from the
    // result: from 10 with 6 movements it returns 16, and 16 - 6 + k gives 11 to 16. The document
    // codes reach the items and movements through RETURNING, because parts of one WITH statement
    // do not see each other's new rows in the tables. The items are inserted although the final
    // SELECT never reads i, as PostgreSQL runs a data-modifying WITH to its end.
    return QStringLiteral(R"(BEGIN;
UPDATE TbFF f SET Cod_Bxa = 1, Vlr_Par = v.parc, Vlr_Mul = v.mul, VlrTarCob = v.tar, Vlr_DebCre = v.dc,
       Flg_DebCre = v.flg, Vlr_Pgt = v.pgr, Dat_Pgt = current_date, Dat_HorPgt = LOCALTIMESTAMP(0), Num_BCX = %2,
       Cod_Usu = %3, Num_Alt = coalesce(f.Num_Alt, 0) + 1
  FROM (VALUES %4) v (alu, cur, niv, tur, pla, par, parc, mul, tar, dc, flg, pgr)
 WHERE f.Num_Per = '%1' AND f.Cod_Alu = v.alu AND f.Cod_Cur = v.cur AND f.Num_Niv = v.niv AND f.Num_Tur = v.tur
   AND f.Pla_Pgto = v.pla AND f.Num_Par = v.par;
INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip, Cod_Alu)
VALUES ('CTR', %2, '001', '1', '1', '1', %5, 'A', 'N', %6), ('CTR', %2, '001', '1', '1', '2', %7, 'A', 'N', %6);
DELETE FROM TbSaldoDebCre s USING (VALUES %8) v (alu, cur, niv)
 WHERE s.Num_Per = '%1' AND s.Cod_Alu = v.alu AND s.Cod_Cur = v.cur AND s.Num_Niv = v.niv;
INSERT INTO TbValorAcuPago AS a (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu) VALUES %9
ON CONFLICT (Num_Per, Cod_Alu) DO UPDATE SET Vlr_Acu = a.Vlr_Acu + EXCLUDED.Vlr_Acu;
INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu) VALUES (%6, 3, LOCALTIMESTAMP(0), 1, %3),
       (%6, 4, LOCALTIMESTAMP(0), 1, %3);
WITH d AS (
  INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Cod_Alu, Nom_Dst, Dat_Emi, Dat_Cri, Flg_Sit, Flg_Rec, Vlr_Prd,
                           Vlr_Ser, Vlr_Tot)
  SELECT 'CTR', %2, v.cfo, v.alu, v.nom, current_date, LOCALTIMESTAMP(0), 'N', 'S', 0, v.tot, v.tot
    FROM (VALUES %10) v (alu, cfo, nom, tot)
  RETURNING Cod_NF, Cod_Alu, Cod_CFO),
i AS (
  INSERT INTO TbServicosNFEmi (Cod_NF, Num_Ite, Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Vlr_Des,
                               Cod_Tax, Qtd, Vlr_Tot, Vlr_Mul, Dat_Cri)
  SELECT d.Cod_NF, x.ite, CASE WHEN x.par IS NOT NULL THEN '%1' END, d.Cod_Alu, x.cur, x.niv, x.tur, x.pla, x.par,
         x.des, x.tax, x.qtd, x.tot, x.mul, LOCALTIMESTAMP(0)
    FROM d JOIN (VALUES %11) x (alu, cfo, ite, cur, niv, tur, pla, par, tax, qtd, des, tot, mul)
      ON x.alu = d.Cod_Alu AND x.cfo = d.Cod_CFO),
n AS (UPDATE TbBCX SET Num_AutUlt = Num_AutUlt + %12 WHERE Sgl_Uni = 'CTR' AND Num_BCX = %2 RETURNING Num_AutUlt)
INSERT INTO TbMovBcx (Sgl_Uni, Num_BCX, Num_Aut, Vlr_Cre, Vlr_Deb, Num_Cnt, Dsc_His, Cod_Alu, Nom_Alu, Tip_Alu, Cod_NF,
                      Flg_Rec)
SELECT 'CTR', %2, n.Num_AutUlt - %12 + m.k, m.vlr, 0, m.cnt, 'RECEBIDO <NF>', d.Cod_Alu, m.nom, 'M', d.Cod_NF, 'S'
  FROM n, d JOIN (VALUES %13) m (k, alu, cfo, vlr, cnt, nom) ON m.alu = d.Cod_Alu AND m.cfo = d.Cod_CFO;
ROLLBACK)")
        .arg(per)
        .arg(bcx)
        .arg(kCaixa)
        .arg(baixas.join(", "), texto(primeiro))
        .arg(aluno)
        .arg(texto(total - primeiro), saldos.join(", "), acumulados.join(", "), notas.join(", "), itens.join(", "))
        .arg(movimentos.size())
        .arg(movimentos.join(", "));
}

// Existing files are overwritten, and one that cannot be opened is skipped without stopping the
// bench. The texts keep their BEGIN and ROLLBACK, so running them leaves the rows as they were.
void guardaTextos(const QString& recebimento, const QString& manual)
{
    for (const auto& [nome, texto] : {std::pair{"recebimento.sql", recebimento}, {"manual.sql", manual}}) {
        QFile f(nome);
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
    }
}

}  // namespace

// Returns 2 when the bench setup refuses to start, 1 after a database error and 0 otherwise; a
// ratio above its goal is printed but does not change the code.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!bancada::inicia(argc, argv))
        return 2;
    // The process number goes into the names of the database and the role, so runs going on at the
    // same time on one server do not collide.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString banco = "radeze_bench_recebimento_" + pid;
    const QString caixa = "caixa_bench_" + pid;
    const QString senha = "cx" + pid;
    const bool mantem = qEnvironmentVariableIsSet("RADEZE_BENCH_KEEP");
    int saida = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        server::DatabaseBuilder builder;
        // Connects to the postgres database because the bench's own does not exist yet.
        builder.create(servidor("postgres"), banco, false);
        db::Connection admin("bench-admin");
        admin.open(servidor(banco));
        GeradorFilial::gera(admin, 7);
        // Has to precede escolheParcelas, which prices the instalments with the bank fee set here,
        // and the cashier's login further down.
        preparaFilial(admin, caixa, senha);
        const std::vector<Parcela> linhas = escolheParcelas(admin);
        // Both statement builders take the first row without checking for one. The exception goes
        // to the handler below, so the cleanup still takes place.
        if (linhas.size() != 3)
            throw db::DbError(QStringLiteral("a filial gerada não deu as três parcelas do recebimento"));
        // The two fees; adding instalments of 450.00, 480.00 and 500.00 would give 1,453.00.
        db::Money total = db::Money::parse("23.00");
        for (const Parcela& p : linhas)
            total = total + p.pgr;
        db::Connection operador("bench-caixa");
        // The procedure runs under the cashier's own login, while the manual statements use the
        // administrator's connection.
        operador.open(servidor(banco, caixa, senha));
        const int bcx = abreBoletim(operador, kCaixa);
        std::printf("filial gerada em %.1f s; recebimento de %s\n", relogio.elapsed() / 1000.0, qPrintable(texto(total)));
        registra("Recebimento/SpRecebeMovCaixa", operador, recebimento(linhas, bcx, total));
        registra("Recebimento/SQLManual", admin, sqlManual(linhas, bcx, total));
        if (mantem)
            guardaTextos(recebimento(linhas, bcx, total), sqlManual(linhas, bcx, total));
        Razoes razoes;
        // Both connections stay open until this returns.
        benchmark::RunSpecifiedBenchmarks(&razoes);
        std::printf("\n");
        // Each line is printed only if the reporter collected both of its names, so medians appear
        // when the run was repeated and the plain names when single runs were reported.
        razoes.imprime("Recebimento/SpRecebeMovCaixa_median", "Recebimento/SQLManual_median", {1.3});
        razoes.imprime("Recebimento/SpRecebeMovCaixa", "Recebimento/SQLManual", {1.3});
        operador.close();
        // PostgreSQL refuses to drop a role that still owns objects or holds privileges. The
        // command acts on the connected database, so it must run before admin closes.
        if (!mantem)
            admin.execute(QStringLiteral("DROP OWNED BY %1").arg(caixa));
        admin.close();
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        saida = 1;
    }
    // Placed after the try block so that it also runs after an error, when the connections
    // declared inside are already destroyed.
    if (mantem)
        std::printf("banco %s e caixa %s (senha %s) mantidos\n", qPrintable(banco), qPrintable(caixa), qPrintable(senha));
    else
        bancada::removeBanco(banco, caixa);
    benchmark::Shutdown();
    return saida;
}
