/*
 * Prepares the arguments of the student intake and loss reports and reads their results from the
 * server. The helpers turn check boxes and displayed periods such as "2/2024" into the codes and
 * earlier periods to compare with. SpCaptacaoAluno and FnPerdaAlunos then bind those values and
 * return plain rows or totals.
 */
#include "reports/audits/CaptacaoPerda.h"

#include "core/data/Periodos.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace captacao {

namespace {

// The term is the first character of the displayed period, so "3/2023" gives "3".
QString termo(const QString& mostrado) { return mostrado.trimmed().left(1); }

}  // namespace

// Finds the latest listed period before the chosen one, passing over first terms when per1 is set.
// It relies on the list running from oldest to newest. With 3/2023, 1/2024 and 2/2024 listed and
// 2/2024 chosen, the result is 3/2023 with per1 and 1/2024 without it.
QString PeriodoAnterior(const QStringList& itens, const QString& escolhido, bool per1)
{
    // Periods are compared in their stored form, because the displayed form begins with the term
    // and would sort by it before the year.
    const QString limite = ConvertePeriodo(escolhido.trimmed(), 0);
    QStringList anteriores;
    for (const QString& item : itens)
        if (ConvertePeriodo(item.trimmed(), 0) < limite)
            anteriores << item.trimmed();
    if (anteriores.isEmpty())
        return {};
    for (auto it = anteriores.crbegin(); it != anteriores.crend(); ++it)
        if (termo(*it) != QLatin1String("1") || !per1)
            return *it;
    // Reached when per1 is set and each earlier period is a first term; the latest of them is then
    // used after all.
    return anteriores.last();
}

QString Idiomas(bool ingles, bool espanhol, bool portugues)
{
    if (ingles && espanhol && portugues)
        return QStringLiteral("T");
    // The letters keep the order I, E, P, so English with Portuguese gives "IP"; with nothing
    // marked the text is empty.
    return QString(ingles ? "I" : "") + (espanhol ? "E" : "") + (portugues ? "P" : "");
}

QString Tipo(bool geral, bool especiais)
{
    if (geral && especiais)
        return QStringLiteral("T");
    return geral ? QStringLiteral("G") : especiais ? QStringLiteral("E") : QString();
}

QString TipoAluno(const QString& tipo)
{
    if (tipo == QLatin1String("N"))
        return QStringLiteral("NOVO");
    // Any code other than "N" and "X" is shown as "ANTIGO".
    return tipo == QLatin1String("X") ? QStringLiteral("EX-ALUNO") : QStringLiteral("ANTIGO");
}

QList<QVariantList> SpCaptacaoAluno(db::Connection& c, const QString& idioma, const QString& periodo,
                                    const QString& periodoAnt, const QString& tipo, const QDate& dataBase, bool per1)
{
    db::Query q(c, "SELECT Seq, Cod_Alu, Nom_Alu, Tipo, Turma, Dat_Pgt, Nom_Usu "
                   "FROM SpCaptacaoAluno(:Idioma, :Per, :PerAnt, :Tipo, :DatBase, :Per1)");
    q.bind("Idioma", idioma).bind("Per", periodo).bind("PerAnt", periodoAnt);
    // An empty type, which Tipo returns when neither box is marked, goes to the server as null.
    q.bind("Tipo", tipo.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(tipo));
    q.bind("DatBase", dataBase).bind("Per1", per1 ? QStringLiteral("S") : QStringLiteral("N")).exec();
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0).asInt(), q.value(1).asInt(), q.value(2).asString(),
                               TipoAluno(q.value(3).asString()), q.value(4).asString(), q.value(5).asDateTime(),
                               q.value(6).asString()};
    return linhas;
}

QString PeriodoAnteriorPerda(const QString& periodo)
{
    const QString t = periodo.trimmed();
    const int ano = t.mid(2).toInt();
    // Terms 1 and 2 both go back to term 3 of the year before, so "1/2024" and "2/2024" give
    // "3/2023". Term 3 goes back to term 2 of its own year, and any other text gives an empty
    // period.
    if (termo(t) == QLatin1String("1") || termo(t) == QLatin1String("2"))
        return QStringLiteral("3/%1").arg(ano - 1);
    return termo(t) == QLatin1String("3") ? QStringLiteral("2/%1").arg(ano) : QString();
}

Perda FnPerdaAlunos(db::Connection& c, const QString& periodo, const QString& periodoAnt, const QDate& dataAtual,
                    const QDate& dataAnterior)
{
    db::Query q(c, "SELECT TotAlu, TotAluAtu, TotAluAnt FROM FnPerdaAlunos(:Per, :PerAnt, :DatAtu, :DatAnt)");
    q.bind("Per", periodo).bind("PerAnt", periodoAnt).bind("DatAtu", dataAtual).bind("DatAnt", dataAnterior).exec();
    Perda p;
    if (q.first())
        p = {q.value(0).asInt(), q.value(1).asInt(), q.value(2).asInt()};
    return p;
}

}  // namespace captacao
