/*
 * Sends SQL straight to the server, with no screen involved, and checks what its constraints and
 * access rules accept. The helper recusa runs a statement and returns an empty text when it
 * succeeds, or the refusal, beginning with the PostgreSQL error code. Tests about rights use
 * connections of users created with just the rights named, while sql() prepares the rows
 * beforehand. After the refusals a query confirms which rows are really there.
 */
#include "tests/classes/StaffFixture.h"
#include "tests/support/Recusa.h"

// The rules the staff screens rely on hold on the server, for any client.
class RegrasPessoalTest : public StaffTest {};

TEST_F(RegrasPessoalTest, TeacherAbsenceRowsAreCheckedByTheServer)
{
    // The columns up to the date are the same for all cases; each case supplies the last five,
    // from Qde_Min to Flg_TipSbs.
    const QString cabeca = "INSERT INTO TbFaltProf (Cod_Pro, Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Qde_Min, "
                           "Flg_TipFal, Flg_Abo, Cod_ProSbs, Flg_TipSbs) VALUES (10, '2005/1', 1, 1, 1, '2005-03-02', ";
    // Lateness and partial absences need minutes, while an integral absence takes 0 or NULL. The
    // NULL cases matter because a SQL CHECK passes when its condition comes out as NULL, so a
    // constraint has to deal with NULL explicitly to refuse them.
    const struct {
        const char* valores;
        const char* restricao;  // "" when the row is accepted
    } casos[] = {
        {"15, NULL, NULL, NULL, NULL", ""},                 // lateness
        {"0, NULL, NULL, NULL, NULL", "ckTbFaltProfMinutos"},  // lateness without minutes
        {"0, 'I', 'D', NULL, NULL", ""},                    // integral absence, no substitute
        {"NULL, 'I', 'A', 11, 'CB'", ""},                   // with its substitute
        {"30, 'I', 'D', NULL, NULL", "ckTbFaltProfMinutos"},   // integral with minutes
        {"30, 'P', 'A', 12, 'SB'", ""},                     // partial
        {"0, 'P', 'A', NULL, NULL", "ckTbFaltProfMinutos"},    // partial without minutes
        {"30, 'X', 'A', NULL, NULL", "ckTbFaltProfTipo"},
        {"NULL, NULL, NULL, NULL, NULL", "ckTbFaltProfMinutos"},
        {"0, 'I', NULL, NULL, NULL", "ckTbFaltProfAbono"},     // an absence is excused or discounted
        {"0, 'I', 'X', NULL, NULL", "ckTbFaltProfAbono"},
        {"0, 'I', 'D', 11, NULL", "ckTbFaltProfSubstituto"},   // substitute without type
        {"0, 'I', 'D', NULL, 'SB'", "ckTbFaltProfSubstituto"}, // type without substitute
        {"0, 'I', 'D', 11, 'XX'", "ckTbFaltProfSubstituto"},
    };
    for (const auto& caso : casos) {
        const QString recusa = testsupport::recusa([&] { sql(cabeca + caso.valores + ")"); });
        // PostgreSQL folds unquoted names to lower case, hence the toLower on the constraint name.
        // 23514 is its code for a check violation, so a failure of another kind does not pass as
        // the expected refusal.
        if (QString(caso.restricao).isEmpty())
            EXPECT_EQ(recusa, "") << caso.valores;
        else
            EXPECT_TRUE(recusa.startsWith("23514") && recusa.contains(QString(caso.restricao).toLower()))
                << caso.valores << " " << recusa.toStdString();
    }
    // Each row has its own key, so a lateness and a partial absence of one lesson are told apart.
    EXPECT_EQ(um("SELECT count(DISTINCT Cod_FalPro) FROM TbFaltProf"), "4");
}

TEST_F(RegrasPessoalTest, AnEmployeeWithRecordedDaysIsNotDeleted)
{
    sql("INSERT INTO TbFuncionarios (Num_REM, Nom_Func) VALUES ('F1', 'FABIO'), ('F2', 'GINA')");
    // F1 gets a recorded day and F2 none, which is the only difference that matters to the two
    // deletions.
    sql("INSERT INTO TbFaltFunc (Num_REM, Dat_Falt, Flg_Abo, Flg_Des, Flg_Afs, Tot_Atr) "
        "VALUES ('F1', '2005-03-01', 'N', 'N', 'N', 10)");
    // This user may delete employees, as F2's deletion shows, so F1's refusal comes from the
    // foreign key (23503) and not from a missing right.
    db::Connection& c = usuario("FUNC", {"MitFunAdmFil"});
    EXPECT_TRUE(testsupport::recusa([&] { c.execute("DELETE FROM TbFuncionarios WHERE Num_REM = 'F1'"); })
                    .startsWith("23503"));
    EXPECT_EQ(testsupport::recusa([&] { c.execute("DELETE FROM TbFuncionarios WHERE Num_REM = 'F2'"); }), "");
    EXPECT_EQ(um("SELECT string_agg(Num_REM, ',') FROM TbFuncionarios"), "F1");
}

TEST_F(RegrasPessoalTest, OnlyHoldersOfTheRightWriteTheDirectorsAgenda)
{
    sql("INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dat_Rea, Dsc_Ass) VALUES "
        "('D', 3, 1, 'INÍCIO DO MÊS', '2005-03-02', 'REUNIÃO')");
    // Code and message are compared whole, so a plain lack of table privileges, which has the same
    // code, would not match.
    const QString naoPode = "42501 Usuário sem acesso à agenda do diretor.";
    db::Connection& secretaria = usuario("SECAGD", {"MitAgendas"});
    // The third command has no WHERE and would move the director's entry to 'S'. A rule that
    // looked just at the new value would let it through, so the old value has to be checked as
    // well.
    for (const auto& comando : {"INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dsc_Ass) "
                                "VALUES ('D', 3, 2, 'X', 'Y')",
                                "UPDATE TbAgendas SET Dat_Rea = NULL WHERE Flg_DirSec = 'D'",
                                "UPDATE TbAgendas SET Flg_DirSec = 'S'",
                                "DELETE FROM TbAgendas WHERE Flg_DirSec = 'D'"})
        EXPECT_EQ(testsupport::recusa([&] { secretaria.execute(comando); }), naoPode) << comando;
    // The same user writes an 'S' entry with the month and sequence number the 'D' entry already
    // has, so the two agendas are numbered apart.
    EXPECT_EQ(testsupport::recusa([&] {
                  secretaria.execute("INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dsc_Ass) "
                                     "VALUES ('S', 3, 1, 'X', 'Y')");
              }),
              "");
    // The 'D' entry still has its date, so none of the refused commands changed it.
    EXPECT_EQ(linhas("SELECT Flg_DirSec, Ord_Seq, Dat_Rea FROM TbAgendas ORDER BY 1"), "D 1 2005-03-02 | S 1 -");

    db::Connection& diretor = usuario("DIRAGD", {"MitAgendas", "BtAgdDir"});
    diretor.execute("UPDATE TbAgendas SET Dat_Rea = NULL WHERE Flg_DirSec = 'D'");
    // The two are the director's entry, just cleared, and the 'S' entry, inserted without a date.
    EXPECT_EQ(um("SELECT count(*) FROM TbAgendas WHERE Dat_Rea IS NULL"), "2");
}
