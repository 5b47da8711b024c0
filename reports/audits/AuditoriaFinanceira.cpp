/*
 * Runs the financial audit's server functions and turns their results into plain values for the
 * screens and reports. Each call binds its arguments, executes one statement and copies the rows
 * out, so callers never handle a query. Group numbers become server letters through LetraGrupo,
 * and absent dates or years are sent as typed nulls.
 */
#include "reports/audits/AuditoriaFinanceira.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <numeric>

namespace auditoria {

namespace {

// The null keeps the date type, so the server still receives a date argument when the bound is
// missing.
QVariant dataOuNula(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }

// Expects a query already executed and not yet read; colunas must match the number of columns in
// its select list.
QList<QVariantList> linhas(db::Query& q, int colunas)
{
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList l;
        for (int i = 0; i < colunas; ++i)
            l << q.value(i).variant();
        out << l;
    }
    return out;
}

db::Money soma(const std::array<db::Money, 12>& meses)
{
    return std::accumulate(meses.begin(), meses.end(), db::Money());
}

}  // namespace

QString LetraGrupo(int grupo)
{
    static const QString letras[] = {QStringLiteral("D"), QStringLiteral("S"), QStringLiteral("O")};
    // The number is used directly as an index, so callers must pass 0, 1 or 2.
    return letras[grupo];
}

QList<AlunoAud> QryAlunosAudFin(db::Connection& c, const QString& periodo, int grupo, int janela, const QDate& inicio,
                                const QDate& fim, bool ordemNome)
{
    db::Query q(c, "SELECT Cod_Alu, Nom_Alu FROM FnGrupoAudFin(:Per, :Grupo, :Janela, :Ini, :Fim, :OrdNome)");
    q.bind("Per", periodo).bind("Grupo", LetraGrupo(grupo)).bind("Janela", janela);
    q.bind("Ini", dataOuNula(inicio)).bind("Fim", dataOuNula(fim)).bind("OrdNome", ordemNome).exec();
    QList<AlunoAud> alunos;
    while (q.next())
        alunos << AlunoAud{q.value(0).asInt(), q.value(1).asString()};
    return alunos;
}

void FechaFFGrupo(db::Connection& c, const QString& periodo, int grupo)
{
    db::Transaction t(c);
    db::Query q(c, "SELECT Erro FROM SpFechaFF(:Per, NULL, NULL, 'S', :Tipo, NULL)");
    q.bind("Per", periodo).bind("Tipo", LetraGrupo(grupo)).exec();
    // An error thrown by the statement skips this line, so a failed close is not committed.
    t.commit();
}

QList<QVariantList> QryDevolMensal(db::Connection& c, const QString& periodo)
{
    db::Query q(c, "SELECT Cod_Alu, Nom_Alu, Dat_Dvl, Num_Par, Pla_Pgto, Dsc_MotDvl, Nom_Usu FROM FnDevolMensal(:Per)");
    q.bind("Per", periodo).exec();
    return linhas(q, 7);
}

QList<QVariantList> QryRelLanSal(db::Connection& c, const QString& periodo)
{
    db::Query q(c, "SELECT Cod_Alu, Nom_Alu, Turma, Dat_FecFF FROM FnLanSalAposFechamento(:Per)");
    q.bind("Per", periodo).exec();
    return linhas(q, 4);
}

db::Money PassePrevisao::totalVencidas() const { return soma(vencidas); }
db::Money PassePrevisao::totalAVencer() const { return soma(aVencer); }

PassePrevisao Previsao(db::Connection& c, const QString& periodo, int ano)
{
    db::Query q(c, "SELECT Mes, Vencidas, AVencer, SemValor FROM FnPrevisaoMensalidades(:Per, :Ano)");
    // A year of zero or less is sent as null, which is how the default argument asks for a
    // forecast by period alone.
    q.bind("Per", periodo).bind("Ano", ano > 0 ? QVariant(ano) : QVariant(QMetaType::fromType<int>())).exec();
    PassePrevisao p;
    while (q.next()) {
        // Months arrive numbered from 1, so January goes to index 0 and December to index 11. A
        // month without a row keeps its default amount, while the instalments without an amount
        // add up over all the rows.
        const int i = q.value(0).asInt() - 1;
        p.vencidas[i] = q.value(1).asMoney();
        p.aVencer[i] = q.value(2).asMoney();
        p.semValor += q.value(3).asInt();
    }
    return p;
}

}  // namespace auditoria
