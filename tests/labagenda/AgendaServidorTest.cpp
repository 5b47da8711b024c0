/*
 * Checks the laboratory agenda from three sides: the client functions that load the hours, build
 * the grid, book and cancel; the database functions beneath them; and the table's own constraints.
 * SetUp books seven sessions around one Monday, and the expected texts and counts rest on them.
 * Reads and bookings go through the laboratory user's connection, while the constraints are
 * reached through the administrator's, since direct writes by the user are refused earlier.
 * Refusals are compared by SQLSTATE or full message, so that a refusal for another reason fails
 * the test.
 */
#include "platform/db/Query.h"
#include "tests/labagenda/QuenorFixture.h"
#include "tests/support/Recusa.h"

#include <thread>

using namespace quenor;

namespace {

// Gives the SQLSTATE of a refused statement or "aceito". An accepted statement stays in effect, so
// later checks of the same test see its rows.
QString refusal(db::Connection& c, const QString& texto)
{
    try {
        db::Query(c, texto).exec();
    } catch (const db::DbError& e) {
        return e.sqlState();
    }
    return "aceito";
}

// The grid as "slot: cell | cell" lines.
QStringList linhas(const Grade& g)
{
    QStringList r;
    for (int i = 0; i < g.horarios.size(); ++i)
        r << g.horarios.at(i) + ": " + g.celulas.at(i).join(" | ");
    return r;
}

}  // namespace

class AgendaServidorTest : public QuenorTest {
protected:
    // Six of the seven sessions are active; the "N" one is cancelled. The two half hours from
    // 14:00 share one slot, and the session of OUT lies on the same computer number and time as
    // the cancelled one of CTR.
    void SetUp() override
    {
        QuenorTest::SetUp();
        sessao("CTR", 1, segunda(), "13:00", "14:00", "A10");
        sessao("CTR", 1, segunda(), "14:00", "14:30", "A11");
        sessao("CTR", 1, segunda(), "14:30", "15:00", "P7");
        sessao("CTR", 1, segunda(), "15:00", "15:30", "A10", "N");
        sessao("CTR", 1, segunda(), "18:00", "19:00", "A11");
        sessao("CTR", 2, segunda(), "13:00", "14:00", "JOAO DA SILVA");
        sessao("OUT", 1, segunda(), "15:00", "15:30", "FULANO");
    }

    // Loads the day's hours first and builds the grid over their whole span. The default asks for
    // the first activity alone, which computers 1 and 2 have and 3 lacks.
    Grade grade(const QDate& dia, Atividades a = {true, false, false, false})
    {
        const HorarioDoDia h = CarregaHorario(usuario(), "CTR", dia);
        return MontaGrade(usuario(), a, "CTR", h.primeiroInicio(), h.ultimoFim(), dia);
    }

    Sessao reserva(int cpd, const QString& inicio, const QString& fim, TipoUsuario tipo = TipoUsuario::Aluno,
                   int codigo = 10, const QString& nome = {})
    {
        // Internet on computer 1, multimedia on 3: what each has.
        return Sessao{"CTR", cpd, segunda(), hora(inicio), hora(fim), {cpd != 3, cpd == 3, false, false}, tipo, codigo, nome};
    }
};

// Weekday, short last slot, an unused morning, an inactive computer, one and two bookings in a slot, a cancelled
// one and another branch's: cell by cell, as the ordinary user sees them.
TEST_F(AgendaServidorTest, TheWeekdayGridTellsEachSlotOfEachComputer)
{
    // Slots last one hour and the afternoon closes at 15:30, hence the short third slot. Computer
    // 2 is inactive but still shows the booking it has; its other cells say so. At 15:00 computer
    // 1 is free, because neither a cancelled session nor one of another branch occupies it.
    const Grade g = grade(segunda());
    ASSERT_EQ(g.computadores.size(), 2);
    EXPECT_EQ(CabecalhoComputador(g.computadores.at(0)), "Computador - 1");
    EXPECT_EQ(CabecalhoComputador(g.computadores.at(1)), "Computador - 2 (Desativado)");
    EXPECT_EQ(linhas(g), (QStringList{
                             "13:00-14:00: 13:00-14:00 ANA PAULA | 13:00-14:00 JOAO DA SILVA",
                             "14:00-15:00: 2 sessões 14:00-15:00 | Desativado",
                             "15:00-15:30: Livre | Desativado",
                             "18:00-19:00: 18:00-19:00 BRUNO DE ALBUQUERQ | Desativado",
                         }));

    // A narrower span keeps only the slots inside it.
    const Grade meio = MontaGrade(usuario(), {false, false, true, false}, "CTR", hora("14:00"), hora("15:00"), segunda());
    EXPECT_EQ(linhas(meio), QStringList{"14:00-15:00: Desativado"});
}

TEST_F(AgendaServidorTest, SaturdayTakesItsOwnHoursAndSundayTheWeekdays)
{
    // Five days after the Monday.
    const QDate sabado = segunda().addDays(5);
    const HorarioDoDia h = CarregaHorario(usuario(), "CTR", sabado);
    EXPECT_EQ(h.primeiroInicio(), hora("08:00"));
    EXPECT_EQ(h.ultimoFim(), hora("10:00"));
    // Asking for two activities lists the computers that have either one: 1 and 2 for the first, 3
    // for the second. A booking is stricter and needs one computer with all the activities chosen.
    EXPECT_EQ(linhas(grade(sabado, {true, true, false, false})),
              (QStringList{"08:00-09:00: Livre | Desativado | Livre", "09:00-10:00: Livre | Desativado | Livre"}));
    // Sunday has no hours of its own; asking for multimedia alone leaves computer 3 as the single
    // column.
    EXPECT_EQ(linhas(grade(sabado.addDays(1), {false, true, false, false})),
              (QStringList{"13:00-14:00: Livre", "14:00-15:00: Livre", "15:00-15:30: Livre", "18:00-19:00: Livre"}));
}

TEST_F(AgendaServidorTest, NoLengthOrNoPeriodGivesNoRows)
{
    // A session length of zero gives no slots, even though the day has opening hours.
    sql("UPDATE TbParametros SET dDrcSes = '1900-01-01 00:00'");
    EXPECT_TRUE(grade(segunda()).horarios.isEmpty());
    sql("UPDATE TbParametros SET dDrcSes = '1900-01-01 01:00', dTdeHorIni = '1900-01-01 00:00', "
        "dTdeHorFim = '1900-01-01 00:00', dNteHorIni = '1900-01-01 00:00', dNteHorFim = '1900-01-01 00:00'");
    // With the length restored, periods that start and end at the same time count as none.
    EXPECT_FALSE(CarregaHorario(usuario(), "CTR", segunda()).temPeriodo());
}

TEST_F(AgendaServidorTest, TheCheckRefusesOverlapsAndBackwardIntervalsOnly)
{
    // Intervals are half-open, so one that ends where another starts is free. This check looks at
    // sessions and order only: 12:00-13:00 passes here although a booking at that hour is refused
    // as outside the opening hours.
    const struct {
        const char* uni;
        int cpd;
        const char* inicio;
        const char* fim;
        bool livre;
    } casos[] = {
        {"CTR", 1, "12:00", "13:00", true},   // touches the first session
        {"CTR", 1, "15:00", "15:30", true},   // only a cancelled session there
        {"CTR", 3, "13:00", "14:00", true},   // another computer
        {"CTR", 1, "13:59", "14:10", false},  // meets two sessions
        {"CTR", 1, "14:10", "14:20", false},  // inside one
        {"CTR", 1, "16:00", "16:00", false},  // end not after start
        {"CTR", 1, "17:00", "16:00", false},
        {"OUT", 1, "15:10", "15:20", false},  // the other unit's computer 1
    };
    for (const auto& c : casos) {
        QString r = "livre";
        try {
            db::Query q(usuario(), "SELECT SpVerificaHorario(CAST(:i AS time), CAST(:f AS time), :c, :u, :d)");
            q.bind("i", c.inicio).bind("f", c.fim).bind("c", c.cpd).bind("u", c.uni).bind("d", segunda()).exec();
        } catch (const db::DbError& e) {
            // Another error keeps its own message, which matches neither expected word and so
            // shows up in the failure.
            r = e.message().contains("Horário Ocupado.") ? "ocupado" : e.message();
        }
        EXPECT_EQ(r, c.livre ? "livre" : "ocupado") << c.uni << c.cpd << " " << c.inicio << "-" << c.fim;
    }
}

TEST_F(AgendaServidorTest, ABookingRecordsItsUserAndIsRefusedOnOverlap)
{
    // Takes the slot of the cancelled session, which no longer counts.
    EXPECT_EQ(GravaSessao(usuario(), reserva(1, "15:00", "15:30")), ResultadoReserva::Gravada);
    EXPECT_EQ(GravaSessao(usuario(), reserva(3, "13:00", "14:00", TipoUsuario::Professor, 7)),
              ResultadoReserva::Gravada);
    EXPECT_EQ(GravaSessao(usuario(), reserva(3, "14:00", "15:00", TipoUsuario::AlunoOutraUnidade, 0, "ZECA")),
              ResultadoReserva::Gravada);
    const QString antes = sessoes();
    // Meets both the 14:30-15:00 session and the one just booked from 15:00. The conflict comes
    // back as a result, not as an exception.
    EXPECT_EQ(GravaSessao(usuario(), reserva(1, "14:45", "15:15")), ResultadoReserva::Ocupada);
    EXPECT_EQ(sessoes(), antes);
    // The refused booking must not leave a transaction open on the connection, or the user's next
    // statement would fail.
    EXPECT_FALSE(usuario().inTransaction());

    const QString codigo = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + usuario_ + "'");
    // concat_ws skips nulls, so a row shows just the person it has: student 10, teacher 7 or the
    // name ZECA. The sessions of SetUp are recorded under user 1 and stay out; the new ones must
    // carry the code of the user who booked.
    EXPECT_EQ(um("SELECT string_agg(concat_ws('/', iNumCpd, Cod_Alu, Cod_Pro, Nom_Alu, Cod_Usu, sFlgItn || sFlgMtm || "
                 "sFlgCALL || sFlgLV), ' ' ORDER BY iNumCpd, dHorIni) FROM TbSesAgn WHERE Cod_Usu <> 1"),
              QString("1/10/%1/SNNN 3/7/%1/NSNN 3/ZECA/%1/NSNN").arg(codigo));
}

TEST_F(AgendaServidorTest, TheDatabaseRefusesOverlapsAndSessionsWithoutTheirPeriod)
{
    const QString insere = "INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgAtv, Cod_Alu, dHorIni, dHorFim, dDatSes) "
                           "VALUES ('CTR', 1, 'S', 10, '1900-01-01 %1', '1900-01-01 %2', '2026-12-14')";
    // The administrator may write to the table directly, which lets the statements reach the
    // constraints instead of stopping at the missing right.
    db::Connection& dono = *adminConnection;
    // 23P01 is PostgreSQL's exclusion violation, for the overlap with 13:00-14:00; 23514 below is
    // a check violation, for a row wrong in itself.
    EXPECT_EQ(refusal(dono, insere.arg("13:30", "13:45")), "23P01");
    EXPECT_EQ(refusal(dono, insere.arg("14:00", "13:00")), "23514");
    // Accepted rows keep their times on the date 1900-01-01 and the day in dDatSes. This one has
    // the day inside the times and names nobody.
    EXPECT_EQ(refusal(dono, "INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgAtv, dHorIni, dHorFim, dDatSes) VALUES "
                            "('CTR', 1, 'S', '2026-12-14 16:00', '2026-12-14 17:00', '2026-12-14')"),
              "23514");
    // An active session without its day or one of its times would hold the computer on every day.
    for (const char* semPeriodo : {"NULL, '1900-01-01 18:00', '2026-12-14'", "'1900-01-01 18:00', NULL, '2026-12-14'",
                                   "'1900-01-01 18:00', '1900-01-01 19:00', NULL"})
        EXPECT_EQ(refusal(dono, QStringLiteral("INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgAtv, Cod_Alu, dHorIni, "
                                               "dHorFim, dDatSes) VALUES ('CTR', 2, 'S', 10, %1)")
                                    .arg(semPeriodo)),
                  "23514")
            << semPeriodo;
    // This row must go in first: it is what the cancelled session collides with when it is set
    // active again.
    EXPECT_EQ(refusal(dono, insere.arg("15:00", "15:30")), "aceito");
    // The cancelled session of the same slot cannot come back.
    EXPECT_EQ(refusal(dono, "UPDATE TbSesAgn SET sFlgAtv = 'S' WHERE iNumCpd = 1 AND sFlgAtv = 'N'"), "23P01");
    EXPECT_EQ(refusal(dono, "UPDATE TbSesAgn SET sFlgAtv = 'X' WHERE Sgl_Uni = 'OUT'"), "23514");
}

// Even the laboratory's own user books and cancels only through the agenda's functions: on the own branch as its
// code is stored, on a registered and active computer, inside the day's opening periods.
TEST_F(AgendaServidorTest, BookingsOutsideTheOwnBranchTheComputersOrTheOpeningHoursAreRefused)
{
    const QString antes = sessoes();
    for (const char* escrita : {"INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgAtv, Cod_Alu, dHorIni, dHorFim, dDatSes) "
                                "VALUES ('CTR', 3, 'S', 10, '1900-01-01 18:00', '1900-01-01 19:00', '2026-12-14')",
                                "UPDATE TbSesAgn SET sFlgAtv = 'N'", "UPDATE TbSesAgn SET Nom_Alu = 'X'",
                                "DELETE FROM TbSesAgn"})
        EXPECT_EQ(refusal(usuario(), escrita), "42501") << escrita;
    // The activities follow from the computer number: "%2 <> 3" asks for the first on any but 3,
    // and "%2 = 3" for the second on 3, so the cases are not refused for an activity.
    const QString grava = "SELECT SpGravaSessao('%1', %2, DATE '%3', TIME '%4', TIME '%5', %2 <> 3, %2 = 3, false, false, "
                          "10, NULL, NULL)";
    const QString sabado = segunda().addDays(5).toString(Qt::ISODate);
    // One rule is broken at a time. "ctr" shows that the branch code is compared by case, computer
    // 2 is inactive and 9 unknown, 15:00-16:00 runs past the closing at 15:30, and Saturday's
    // hours end at 10:00.
    const struct {
        QString uni, cpd, dia, ini, fim, resposta;
    } casos[] = {
        {"OUT", "1", "2026-12-14", "13:00", "14:00", "42501 A agenda do laboratório é só da própria unidade."},
        {"ctr", "1", "2026-12-14", "13:00", "14:00", "42501 A agenda do laboratório é só da própria unidade."},
        {"CTR", "9", "2026-12-14", "18:00", "19:00", "22023 Computador não cadastrado ou desativado."},
        {"CTR", "2", "2026-12-14", "18:00", "19:00", "22023 Computador não cadastrado ou desativado."},
        {"CTR", "3", "2026-12-14", "12:00", "13:00",
         "22023 O horário solicitado está fora do período de funcionamento do Laboratório."},
        {"CTR", "3", "2026-12-14", "15:00", "16:00",
         "22023 O horário solicitado está fora do período de funcionamento do Laboratório."},
        {"CTR", "3", sabado, "13:00", "14:00",
         "22023 O horário solicitado está fora do período de funcionamento do Laboratório."},
        {"CTR", "3", "2026-12-14", "14:00", "13:00", "22023 Verifique o horário."},
        {"CTR", "1", "2026-12-14", "13:30", "14:00", "23P01 Horário Ocupado."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(testsupport::recusa([&] { usuario().execute(grava.arg(c.uni, c.cpd, c.dia, c.ini, c.fim)); }),
                  c.resposta)
            << c.uni.toStdString() << c.cpd.toStdString() << c.dia.toStdString() << c.ini.toStdString();
    EXPECT_EQ(testsupport::recusa([&] {
                  usuario().execute("SELECT SpDesmarcaSessao('OUT', 1, DATE '2026-12-14', TIME '15:00', TIME '15:30')");
              }),
              "42501 A agenda do laboratório é só da própria unidade.");
    // Nobody, two people, an unknown student or teacher, no activity, or one the computer lacks.
    const QString pessoa = "SELECT SpGravaSessao('CTR', 3, DATE '2026-12-14', TIME '18:00', TIME '19:00', %1, %2)";
    // Computer 3 is free and open at 18:00, so only the person or the activities can cause a
    // refusal. A name of blanks counts as nobody, and a booking with no activity gets the same
    // answer as one with an activity the computer lacks.
    const struct {
        const char* atividades;
        const char* pessoa;
        const char* resposta;
    } semPessoa[] = {
        {"false, true, false, false", "NULL, NULL, '  '", "22023 Verifique se digitou todos os campos."},
        {"false, true, false, false", "10, 7, NULL", "22023 Verifique se digitou todos os campos."},
        {"false, true, false, false", "99, NULL, NULL", "22023 Aluno não cadastrado."},
        {"false, true, false, false", "NULL, 99, NULL", "22023 Professor não cadastrado."},
        {"false, false, false, false", "10, NULL, NULL", "22023 O computador 3 não reúne as atividades selecionadas."},
        {"false, true, true, false", "10, NULL, NULL", "22023 O computador 3 não reúne as atividades selecionadas."},
    };
    for (const auto& c : semPessoa)
        EXPECT_EQ(testsupport::recusa([&] { usuario().execute(pessoa.arg(c.atividades, c.pessoa)); }), c.resposta)
            << c.atividades << " " << c.pessoa;
    // None of the refused calls changed a row.
    EXPECT_EQ(sessoes(), antes);
    // The same statement with a Saturday hour inside the opening period is accepted, so the
    // refusals above came from the values and not from the call.
    usuario().execute(grava.arg("CTR", "3", sabado, "08:00", "09:00"));
    EXPECT_EQ(um("SELECT count(*) FROM TbSesAgn WHERE iNumCpd = 3 AND sFlgAtv = 'S'"), "1");
}

TEST_F(AgendaServidorTest, TwoWorkstationsBookingTheSameIntervalLeaveOneRow)
{
    const Sessao s = reserva(3, "18:00", "19:00");
    db::Connection& primeira = usuario();
    // Keeps the first booking uncommitted while the second workstation tries an interval that
    // overlaps it.
    db::Transaction t(primeira);
    db::Query(primeira, "SELECT SpGravaSessao('CTR', 3, DATE '2026-12-14', TIME '18:30', TIME '19:00', false, true, "
                        "false, false, 11, NULL, NULL)")
        .exec();
    ResultadoReserva segunda = ResultadoReserva::Gravada;
    // Copied before the thread starts, so that the thread opens a connection of its own and does
    // not touch the first one.
    const db::ConnectParams outra = primeira.params();
    std::thread estacao([&] {
        db::Connection c("segunda_estacao");
        c.open(outra);
        segunda = GravaSessao(c, s);
    });
    // Gives the second booking time to reach the database while the first is still open. If it
    // arrives later it meets the committed row instead, and the expected result is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t.commit();
    // The result is written by the thread and may be read only after this join.
    estacao.join();
    EXPECT_EQ(segunda, ResultadoReserva::Ocupada);
    EXPECT_EQ(um("SELECT count(*) FROM TbSesAgn WHERE iNumCpd = 3 AND sFlgAtv = 'S'"), "1");
}

TEST_F(AgendaServidorTest, CancellingMarksTheRowsAndTellsOneCancelledMeanwhile)
{
    const ChaveSessao a{"CTR", 1, segunda(), hora("13:00"), hora("14:00")};
    const ChaveSessao b{"CTR", 1, segunda(), hora("14:00"), hora("14:30")};
    EXPECT_TRUE(DesmarcaSessao(usuario(), a));
    EXPECT_TRUE(DesmarcaSessao(usuario(), b));
    // The session is already cancelled, so nothing is marked and the answer is false.
    EXPECT_FALSE(DesmarcaSessao(usuario(), a));
    // No row is deleted: the seven of SetUp remain, with the one cancelled there and the two
    // cancelled here.
    EXPECT_EQ(um("SELECT count(*) || '/' || count(*) FILTER (WHERE sFlgAtv = 'N') FROM TbSesAgn"), "7/3");
}

TEST_F(AgendaServidorTest, AnInactiveUserGetsNoGrid)
{
    // "I" makes the user inactive. Opening his connection is part of the tested expression, so a
    // DbError raised there counts as well.
    const QString inativo = createUser("LABI", "SENHA12", "I");
    EXPECT_THROW(MontaGrade(CoreTest::sessao(inativo), {true, true, true, true}, "CTR", hora("08:00"), hora("19:00"),
                            segunda()),
                 db::DbError);
}
