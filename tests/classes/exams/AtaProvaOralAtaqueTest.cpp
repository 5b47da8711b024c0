// An oral exam's marks from psql: only the minutes' functions write them, and only the examiner is changed on
// the user's connection, with the minutes' right.
#include "classes/exams/TdmOpePeriodo2.h"
#include "platform/db/Query.h"
#include "tests/classes/GradesFixture.h"
#include "tests/support/Recusa.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to GradesTest; it only gives these tests a suite of their own.
class AtaProvaOralAtaqueTest : public GradesTest {};

TEST_F(AtaProvaOralAtaqueTest, MarksAreWrittenOnlyThroughTheMinutes)
{
    matricula(1, 1, 1);
    db::Connection& ata = usuario("ATAATQ", {"MitOpeEmiAtaPrvOra"});
    db::Connection& exames = usuario("FCEATQ", {"MitOpeFCE"});
    const TdmOpePeriodo2::ChaveAta k{"2026/1", 1, 1, 1, "2", QDate(2026, 5, 4)};
    // The one legitimate save, through the minutes' own path. It gives the statements below real
    // rows to aim at, as an UPDATE or DELETE on empty tables would prove little.
    TdmOpePeriodo2(ata).GravaAta(k, "PROF X", {{1, 40, 40, {30, 50}}});
    const QString antes = linhas("SELECT * FROM TbAtaPrvOral") + linhas("SELECT * FROM TbNotPegPO ORDER BY Num_Peg");
    const char* notas[] = {
        "UPDATE TbAtaPrvOral SET Not_Med = 100",
        "UPDATE TbNotPegPO SET Not_Peg = 100",
        "DELETE FROM TbNotPegPO",
        "INSERT INTO TbNotPegPO (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Flg_TipPrv, Dat_Prv, Cod_Alu, Num_Peg, Not_Peg) "
        "VALUES ('2026/1', 1, 1, 1, '2', '2026-05-04', 1, 3, 100)",
        "UPDATE TbPrvOral SET Dat_Prv = '2026-05-05'",
        "DELETE FROM TbPrvOral",
    };
    // 42501 is PostgreSQL's code for insufficient privilege. The user with the minutes' right gets
    // it too: that right opens the functions, not the tables.
    for (db::Connection* quem : {&ata, &exames})
        for (const char* escrita : notas)
            EXPECT_TRUE(testsupport::recusa([&] { quem->execute(escrita); }).startsWith("42501")) << escrita;
    // The examiner's name may be updated directly, but this user lacks the minutes' right, so the
    // refusal is a different one from the loop's.
    EXPECT_EQ(testsupport::recusa([&] { exames.execute("UPDATE TbPrvOral SET Nom_Exa = 'OUTRO'"); }),
              testsupport::kSemDireitoCadastro);
    // Compares with the copy taken before the attempts, so a statement that reported an error and
    // still changed a row would show.
    EXPECT_EQ(linhas("SELECT * FROM TbAtaPrvOral") + linhas("SELECT * FROM TbNotPegPO ORDER BY Num_Peg"), antes);
    EXPECT_EQ(um("SELECT Nom_Exa || ' ' || Dat_Prv FROM TbPrvOral"), "PROF X 2026-05-04");
}

// A reading or question mark goes up to its exam type's maximum (100 in type 2, else 20), whoever writes it.
TEST_F(AtaProvaOralAtaqueTest, AMarkAboveItsTypesMaximumIsRefused)
{
    matricula(1, 1, 1);
    TdmOpePeriodo2 ata(usuario("ATAESC", {"MitOpeEmiAtaPrvOra"}));
    struct Caso {
        const char* tipo;
        double leitura;
        double pergunta;
        bool aceita;
    };
    // Each type is tried at its maximum and just above it, once in the reading and once in the
    // question: in type 1, 20 passes while 21 and 20.5 fail.
    for (const Caso& c : {Caso{"1", 20, 20, true}, Caso{"1", 21, 20, false}, Caso{"1", 20, 20.5, false},
                          Caso{"2", 100, 100, true}, Caso{"2", 100.5, 100, false}, Caso{"2", 100, 101, false}}) {
        const TdmOpePeriodo2::ChaveAta k{"2026/1", 1, 1, 1, c.tipo, QDate(2026, 5, 4)};
        const QString recusa = testsupport::recusa([&] { ata.GravaAta(k, "PROF X", {{1, c.leitura, {}, {c.pergunta}}}); });
        // An accepted save gives an empty text, whose first five characters are also empty; 23514
        // is PostgreSQL's code for a violated check constraint.
        EXPECT_EQ(recusa.left(5), c.aceita ? "" : "23514") << c.tipo << " " << c.leitura << " " << c.pergunta;
        // Removes the accepted minutes so that the next case starts from none. The final count of
        // 0 then also shows that the refused saves stored nothing.
        if (c.aceita)
            ata.ExcluiAta(k);
    }
    EXPECT_EQ(um("SELECT count(*) FROM TbAtaPrvOral"), "0");
}

}  // namespace
