/*
 * Loads a branch's laboratory hours, computers and day grid from the database, and books or
 * cancels sessions in it. The span of hours returned by CarregaHorario can bound MontaGrade, which
 * takes its columns from ComputadoresDasAtividades and fills its cells from the rows of a server
 * function. GravaSessao and DesmarcaSessao leave the booking rules to the server and only
 * translate its answer. No state is kept between calls: each function works on the connection it
 * is given.
 */
#include "labagenda/Agenda.h"

#include "platform/db/Query.h"

#include <QHash>

namespace quenor {

namespace {

// PostgreSQL's SQLSTATE for an exclusion constraint violation, here two bookings whose intervals
// collide. GravaSessao turns this one code into Ocupada and lets other errors through.
const QString kHorarioOcupado = QStringLiteral("23P01");

// Binds the four flags under the names :itn, :mtm, :call and :lv, so a statement passed here must
// use those names. Returning the query lets callers go on chaining their own binds.
db::Query& bindAtividades(db::Query& q, const Atividades& a)
{
    return q.bind("itn", a.itn).bind("mtm", a.mtm).bind("call", a.call).bind("lv", a.lv);
}

// Gives the code only when the session is of the kind asked for, otherwise a NULL typed as
// integer. For a teacher :alu is NULL and :pro holds the code; for a student of another unit both
// are NULL.
QVariant codigoSe(const Sessao& s, TipoUsuario tipo)
{
    return s.tipo == tipo ? QVariant(s.codigo) : QVariant(QMetaType(QMetaType::Int));
}

}  // namespace

QTime HorarioDoDia::primeiroInicio() const
{
    for (const QTime& t : inicio)
        if (t.isValid() && t != QTime(0, 0))
            return t;
    // With no period in use the result is an invalid QTime, not midnight, so callers can tell the
    // two apart.
    return {};
}

// Walks back from the night period, so ends of 12:00, 18:00 and 00:00 give 18:00. The invalid time
// returned when nothing is found is what makes temPeriodo false.
QTime HorarioDoDia::ultimoFim() const
{
    for (int i = 2; i >= 0; --i)
        if (fim[i].isValid() && fim[i] != QTime(0, 0))
            return fim[i];
    return {};
}

HorarioDoDia CarregaHorario(db::Connection& c, const QString& sglUni, QDate data)
{
    // Qt numbers Saturday 6; Sunday, 7, reads the same columns as the weekdays.
    const QString sufixo = data.dayOfWeek() == 6 ? QStringLiteral("Sab") : QString();
    QStringList colunas;
    for (const char* p : {"Mha", "Tde", "Nte"})
        colunas << QStringLiteral("d%1HorIni%2::time, d%1HorFim%2::time").arg(QLatin1String(p), sufixo);
    // Column names come from the fixed list above, never from input.
    db::Query q(c, "SELECT " + colunas.join(", ") + ", dDrcSes::time FROM TbParametros WHERE Sgl_Uni = :uni");
    q.bind("uni", sglUni).exec();
    HorarioDoDia h;
    const bool achou = q.first();
    // A branch without a parameter row and a NULL column both end as 00:00, the mark of an unused
    // period. achou is tested first so that no value is read without a row.
    auto hora = [&](int i) { return achou && !q.value(i).isNull() ? q.value(i).variant().toTime() : QTime(0, 0); };
    // Starts and ends alternate in the select list: the afternoon, p = 1, is in columns 2 and 3,
    // and the session length follows the six of them in column 6.
    for (int p = 0; p < 3; ++p) {
        h.inicio[p] = hora(2 * p);
        h.fim[p] = hora(2 * p + 1);
    }
    h.duracao = hora(6);
    return h;
}

QString CabecalhoComputador(const Computador& c)
{
    return QStringLiteral("Computador - %1%2").arg(c.numero).arg(c.ativo ? QString() : QStringLiteral(" (Desativado)"));
}

QString TextoAtividades(const Atividades& a)
{
    QString r;
    if (a.itn)
        r += "[ INTERNET ]";
    if (a.mtm)
        r += "[ MULTIMÍDIA ]";
    if (a.call)
        r += "[ CALL ]";
    if (a.lv)
        r += "[ LV ]";
    return r;
}

QList<Computador> ComputadoresDasAtividades(db::Connection& c, const Atividades& a, const QString& sglUni,
                                            bool soAtivos)
{
    // With soAtivos false the first condition holds for every status. With no activity ticked the
    // OR group is false and the list comes back empty.
    db::Query q(c, "SELECT iNumCpd, sFlgSit, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV FROM TbCpd\n"
                   "WHERE  Sgl_Uni = :uni AND (NOT CAST(:soAtivos AS boolean) OR sFlgSit = 'S')\n"
                   "  AND  ((CAST(:itn AS boolean) AND sFlgItn = 'S') OR (CAST(:mtm AS boolean) AND sFlgMtm = 'S')\n"
                   "     OR (CAST(:call AS boolean) AND sFlgCALL = 'S') OR (CAST(:lv AS boolean) AND sFlgLV = 'S'))\n"
                   "ORDER  BY iNumCpd");
    bindAtividades(q, a).bind("uni", sglUni).bind("soAtivos", soAtivos).exec();
    QList<Computador> r;
    auto sim = [&](int i) { return q.value(i).asString() == QLatin1String("S"); };
    while (q.next())
        r << Computador{q.value(0).asInt(), q.value(1).asString() != QLatin1String("N"),
                        {sim(2), sim(3), sim(4), sim(5)}};
    return r;
}

Grade MontaGrade(db::Connection& c, const Atividades& a, const QString& sglUni, QTime inicio, QTime fim, QDate data)
{
    Grade g;
    g.computadores = ComputadoresDasAtividades(c, a, sglUni);
    QHash<int, int> coluna;
    // Computer numbers may have gaps, so each is mapped to its position: computers 3, 7 and 9
    // become columns 0, 1 and 2.
    for (int i = 0; i < g.computadores.size(); ++i)
        coluna.insert(g.computadores.at(i).numero, i);

    db::Query q(c, "SELECT Horario, iNumCpd, Texto\n"
                   "FROM   SpMontaAgenda(CAST(:itn AS boolean), CAST(:mtm AS boolean), CAST(:call AS boolean),\n"
                   "                     CAST(:lv AS boolean), :uni, CAST(:ini AS time), CAST(:fim AS time),\n"
                   "                     CAST(:dat AS date))");
    bindAtividades(q, a).bind("uni", sglUni).bind("ini", inicio).bind("fim", fim).bind("dat", data).exec();
    while (q.next()) {
        const QString horario = q.value(0).asString();
        // A new grid row starts whenever the slot text changes, which relies on the rows of one
        // slot arriving together; a slot that came back later would get a second row.
        if (g.horarios.isEmpty() || g.horarios.last() != horario) {
            g.horarios << horario;
            // Each row is created at full width, so a computer without a text for the slot keeps
            // an empty cell and indexing by column stays in range.
            g.celulas << QStringList(QList<QString>(g.computadores.size()));
        }
        const auto k = coluna.constFind(q.value(1).asInt());
        // A row for a computer that is not among the columns adds its slot but no cell.
        if (k != coluna.cend())
            g.celulas.last()[*k] = q.value(2).asString();
    }
    return g;
}

ResultadoReserva GravaSessao(db::Connection& c, const Sessao& s)
{
    // The statement outlives the transaction, so that a refusal is rolled back before it is freed.
    db::Query grava(c, "SELECT SpGravaSessao(:uni, :cpd, CAST(:dat AS date), CAST(:ini AS time), CAST(:fim AS time),\n"
                       "                     CAST(:itn AS boolean), CAST(:mtm AS boolean), CAST(:call AS boolean),\n"
                       "                     CAST(:lv AS boolean), CAST(:alu AS integer), CAST(:pro AS integer), :nom)");
    try {
        // Declared inside the try, so it is destroyed before the handler runs and the caller gets
        // Ocupada or the exception with the transaction already ended.
        db::Transaction t(c);
        bindAtividades(grava, s.atividades).bind("uni", s.sglUni).bind("cpd", s.numCpd).bind("dat", s.data);
        grava.bind("ini", s.inicio).bind("fim", s.fim);
        grava.bind("alu", codigoSe(s, TipoUsuario::Aluno)).bind("pro", codigoSe(s, TipoUsuario::Professor));
        grava.bind("nom", s.tipo == TipoUsuario::AlunoOutraUnidade ? QVariant(s.nome)
                                                                   : QVariant(QMetaType(QMetaType::QString)));
        grava.exec();
        t.commit();
    } catch (const db::DbError& e) {
        if (e.sqlState() == kHorarioOcupado)
            return ResultadoReserva::Ocupada;
        throw;
    }
    return ResultadoReserva::Gravada;
}

bool DesmarcaSessao(db::Connection& c, const ChaveSessao& k)
{
    // The CASE turns both false and NULL into 0, so only a true answer from the server counts as
    // cancelled.
    db::Query q(c, "SELECT CASE WHEN SpDesmarcaSessao(:uni, :cpd, CAST(:dat AS date), CAST(:ini AS time),\n"
                   "                                  CAST(:fim AS time)) THEN 1 ELSE 0 END");
    q.bind("uni", k.sglUni).bind("cpd", k.numCpd).bind("dat", k.data).bind("ini", k.inicio).bind("fim", k.fim).exec();
    return q.first() && q.value(0).asInt() == 1;
}

}  // namespace quenor
