// Rows only the server's own functions write: instalments, fees paid, the amounts paid per period, free places,
// an enrolment's status and existence, cheques of a closed bulletin and the exemptions a credit pays. Every
// refusal is proven on an ordinary user's connection by its SQLSTATE and the message the program shows, with
// the guarded rows as they were.
#include "core/kit/MensagensErro.h"
#include "platform/db/Connection.h"
#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"

namespace {

const QString kSemPermissao = "Você não tem permissão para esta operação.\nFale com o administrador do sistema.";
const QString kVagas = "As vagas disponíveis da turma são atualizadas somente pelas matrículas.";
const QString kEfetiva = "A matrícula só é efetivada com uma parcela paga ou isenta, ou com bolsa de 100% por um operador de "
                          "caixa.";
const QString kExclui = "Matrícula com Ficha Financeira não pode ser excluída.";
const QString kTranca = "O trancamento e a transferência de uma matrícula são feitos somente pelas suas operações.";
const QString kZEV = "A justificativa \"ZEV:\" é reservada às isenções geradas por crédito.";
const QString kIsencaoZEV = "INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, "
                            "Dsc_Jus, Dat_Ise, Cod_Usu) VALUES ('2026/1', 1, 1, 1, 2, 4, 1, "
                            "'ZEV: ISENÇÃO POR CRÉDITO MAIOR OU IGUAL A PARCELA', current_date, 1)";

// Student 1: a pre-enrolment with four open instalments; student 2: an enrolment with instalment 1 paid, a fee
// and the amount paid. Bulletin 900 is closed, 901 open, each with a cheque. The program user of a test is an
// ordinary one, holding only the rights it names.
class LinhasGuardadasTest : public EnrolmentTest {
protected:
    void SetUp() override
    {
        EnrolmentTest::SetUp();
        sql("INSERT INTO TbGrpUni (Cod_Grp, Flg_Per, Sgl_Uni) VALUES (1, 1, 'CTR')");
        sql("INSERT INTO TbPrecos (Num_Per, Cod_Grp, Cod_Cur, Num_Niv, Dat_VigIni, Vlr_Int) "
            "VALUES ('2026/1', 1, 1, 1, '2026-01-01', 1000)");
        matricula(1, 1, 2, "PM", 4);
        matricula(2, 1, 2, "PM", 4);
        sql("UPDATE TbFF SET Cod_Bxa = 1, Vlr_Par = 250, Vlr_Pgt = 250, Dat_Pgt = current_date WHERE Cod_Alu = 2 "
            "AND Num_Par = 1");
        sql("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 2");
        sql("INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Dat_Pgt, Qtd, Cod_Usu) "
            "VALUES (2, 1, LOCALTIMESTAMP(0), 1, 1)");
        sql("INSERT INTO TbValorAcuPago (Num_Per, Cod_Alu, Cod_Usu, Vlr_Acu) VALUES ('2026/1', 2, 1, 250)");
        const QString caixa = criaCaixa("caixa", "cx1");
        abreCCF(sessao(caixa), 900);
        abreBCX(sessao(caixa), 900, 900);
        sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 900");  // closed: no function of the server closes one
        abreBCX(sessao(caixa), 901, 900);
        sql("INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta, Flg_Tip) "
            "VALUES ('CTR', 900, '001', '1', '1', '10', 100, 'A', 'V'), "
            "('CTR', 901, '001', '1', '1', '11', 50, 'A', 'V')");
    }

    void entra(const QStringList& direitos)
    {
        const QString nome = criaUsuario("guarda", "g1", direitos);
        usuario.open(database->as(nome, CodificaSenha("g1")));
        codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + nome + "'");
    }

    // What the program shows for the user's statement, "" when it passed; a refusal must be one of rights.
    QString recusa(const QString& comando)
    {
        try {
            usuario.execute(comando);
            return {};
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "42501") << comando.toStdString() << ": " << e.message().toStdString();
            return erros::Mensagem(e);
        }
    }

    // A fingerprint of every guarded table.
    QString guardadas()
    {
        QStringList partes;
        for (const char* tabela : {"TbFF", "TbTaxasPagas", "TbValorAcuPago", "TbTurmas", "TbCheques", "TbMatricula",
                                   "TbIsePar", "TbFCB", "TbCPB", "TbCadeia", "TbFTM"})
            partes << QStringLiteral("(SELECT coalesce(string_agg(t::text, ';' ORDER BY t::text), '') FROM %1 t)")
                          .arg(tabela);
        return um("SELECT md5(concat_ws('|', " + partes.join(", ") + "))");
    }

    QString baixa(int codAlu, int numPar)
    {
        return um(QStringLiteral("SELECT coalesce(Cod_Bxa::text, '-') FROM TbFF WHERE Cod_Alu = %1 AND Num_Par = %2")
                      .arg(codAlu).arg(numPar));
    }

    db::Connection usuario{"LinhasGuardadas"};
    QString codUsu;
};

}  // namespace

TEST_F(LinhasGuardadasTest, DirectWritesOfGuardedRowsAndColumnsAreRefusedAndWriteNothing)
{
    entra({"MitMatPreMat", "MitOpeCxa", "MitIseParPer", "MitDebCrePer", "MitCadTur"});
    matricula(4, 1, 2, "MT", 4);
    const QString antes = guardadas();
    struct Caso {
        QString comando, mensagem;
    };
    const QList<Caso> casos{
        // An open instalment deleted and inserted back as paid; a paid one moved, deleted or rewritten.
        {"DELETE FROM TbFF WHERE Cod_Alu = 1 AND Num_Par = 1", kSemPermissao},
        {"INSERT INTO TbFF (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Cod_Bxa, Vlr_Pgt) "
         "VALUES ('2026/1', 1, 1, 1, 2, 4, 5, 1, 250)", kSemPermissao},
        {"UPDATE TbFF SET Cod_Alu = 1 WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Num_Par = 2 WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"DELETE FROM TbFF WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Vlr_Par = 1 WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Vlr_Pgt = 1 WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = current_date WHERE Cod_Alu = 1 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Cod_Bxa = NULL WHERE Cod_Alu = 2", kSemPermissao},
        {"INSERT INTO TbTaxasPagas (Cod_Alu, Cod_Tax, Qtd) VALUES (1, 1, 1)", kSemPermissao},
        {"UPDATE TbTaxasPagas SET Qtd = 5", kSemPermissao},
        {"DELETE FROM TbTaxasPagas", kSemPermissao},
        {"INSERT INTO TbValorAcuPago (Num_Per, Cod_Alu, Vlr_Acu) VALUES ('2026/1', 1, 900)", kSemPermissao},
        {"UPDATE TbValorAcuPago SET Vlr_Acu = 9000", kSemPermissao},
        {"DELETE FROM TbValorAcuPago", kSemPermissao},
        {"UPDATE TbTurmas SET Num_VagDsp = 99 WHERE Num_Tur = 1", kVagas},
        {"UPDATE TbTurmas SET Num_VagDsp = Num_VagDsp + 1, Num_MaxVag = 12 WHERE Num_Tur = 2", kVagas},
        {"UPDATE TbCheques SET Vlr_Chq = 1 WHERE Num_BCX = 900", kSemPermissao},
        {"UPDATE TbCheques SET Num_BCX = 901 WHERE Num_BCX = 900", kSemPermissao},
        {"UPDATE TbCheques SET Num_BCX = 900 WHERE Num_BCX = 901", kSemPermissao},
        {"DELETE FROM TbCheques WHERE Num_BCX = 900", kSemPermissao},
        // Cheques are written by the cash functions only, whatever the bulletin.
        {"DELETE FROM TbCheques WHERE Num_BCX = 901", kSemPermissao},
        {"UPDATE TbCheques SET Vlr_Chq = 1 WHERE Num_BCX = 901", kSemPermissao},
        // A discount or a chain mark set by hand, up to a free instalment; the fine and fee marks of a paid row;
        // proofs and chains written around their functions.
        {"UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = 1 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Per_Des = 0 WHERE Cod_Alu = 1 AND Num_Par = 2", kSemPermissao},
        {"UPDATE TbFF SET Flg_DesCPB = 'S' WHERE Cod_Alu = 1", kSemPermissao},
        {"UPDATE TbFF SET Flg_Mul = 'N' WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"UPDATE TbFF SET Flg_TarCob = 'N' WHERE Cod_Alu = 2 AND Num_Par = 1", kSemPermissao},
        {"INSERT INTO TbFCB (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Cod_TipBol, Per_FCB) "
         "VALUES ('2026/1', 1, 1, 2, 1, 1, 100)", kSemPermissao},
        {"INSERT INTO TbCPB (Num_Per, Num_CPB, Cod_Alu, Per_Des) VALUES ('2026/1', 1, 1, 100)", kSemPermissao},
        {"INSERT INTO TbCadeia (Num_CDA, Num_CPBPri) VALUES (1, 1)", kSemPermissao},
        {"INSERT INTO TbFTM (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Dat_Tra) "
         "VALUES ('2026/1', 1, 1, 2, 2, LOCALTIMESTAMP(0))", kSemPermissao},
        {"INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta) "
         "VALUES ('CTR', 900, '001', '1', '1', '12', 10, 'A')", kSemPermissao},
        {"INSERT INTO TbCheques (Sgl_Uni, Num_BCX, Num_Banco, Num_Agc, Num_Cnt, Num_Chq, Vlr_Chq, Flg_Sta) "
         "VALUES ('CTR', 999, '001', '1', '1', '12', 10, 'A')", kSemPermissao},
        // Enrolled without paying; a paid enrolment taken to another student; enrolments with instalments deleted.
        {"UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 1", kEfetiva},
        {"UPDATE TbMatricula SET Flg_Mat = 'MD', Flg_MatDep = 'O' WHERE Cod_Alu = 1", kEfetiva},
        {"UPDATE TbMatricula SET Cod_Alu = 3 WHERE Cod_Alu = 2", kEfetiva},
        {"INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, "
         "Via_HE) VALUES ('2026/1', 1, 1, 1, 3, 'F', 'CTR', 'MP', 3, 'N')", kEfetiva},
        // Locked or transferred without the lock's or the transfer's records, or let out of either.
        {"UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 2", kTranca},
        {"UPDATE TbMatricula SET Flg_Mat = 'TR' WHERE Cod_Alu = 1", kTranca},
        {"UPDATE TbMatricula SET Flg_Mat = 'PM' WHERE Cod_Alu = 4", kTranca},
        {"INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Via_HE) "
         "VALUES ('2026/1', 1, 1, 1, 3, 'F', 'CTR', 'MT', 'N')", kTranca},
        {"DELETE FROM TbMatricula WHERE Cod_Alu = 2", kExclui},
        {"DELETE FROM TbMatricula WHERE Cod_Alu = 1", kExclui},
        {kIsencaoZEV, kZEV},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(recusa(c.comando), c.mensagem) << c.comando.toStdString();
        EXPECT_EQ(guardadas(), antes) << c.comando.toStdString();
    }
}

TEST_F(LinhasGuardadasTest, TheScreensOwnWritesStayOpen)
{
    entra({"MitCadTur", "MitMatPreMat"});
    // The record's due date; the register's maximum moves the free places by itself.
    EXPECT_EQ(recusa("UPDATE TbFF SET Dat_Ven = DATE '2026-03-15' WHERE Cod_Alu = 1 AND Num_Par = 2"), "");
    EXPECT_EQ(vagas(1, 2), "8");
    EXPECT_EQ(recusa("UPDATE TbTurmas SET Num_MaxVag = 12 WHERE Num_Tur = 2"), "");
    EXPECT_EQ(vagas(1, 2), "10");
    // A cheque of the user's own open bulletin is deleted by the cash screens, through the server.
    sql("UPDATE TbBCX SET Cod_Usu = " + codUsu + " WHERE Num_BCX = 901");
    EXPECT_EQ(recusa("SELECT SpDelCheque('CTR', 901, '001', '1', '1', '11')"), "");
    EXPECT_EQ(um("SELECT count(*) FROM TbCheques WHERE Num_BCX = 901"), "0");
    // An enrolment becomes one once an instalment is settled (the record's repair too, whoever runs it), or with
    // its instalment 1 discounted in full by a cash operator: a user with a salary-advance account.
    sql("UPDATE TbFF SET Cod_Bxa = 2 WHERE Cod_Alu = 1 AND Num_Par = 1");
    EXPECT_EQ(recusa("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 1"), "");
    matricula(3, 1, 2, "PM", 2);
    sql("UPDATE TbFF SET Per_Des = 100 WHERE Cod_Alu = 3 AND Num_Par = 1");
    EXPECT_EQ(recusa("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 3"), kEfetiva);
    sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.77', 'ADIANTAMENTO GUARDA')");
    sql("UPDATE TbUsuarios SET Num_Cnt = '1.1.77' WHERE Cod_Usu = " + codUsu);
    EXPECT_EQ(recusa("UPDATE TbMatricula SET Flg_Mat = 'MP' WHERE Cod_Alu = 3"), "");
    // History lines and enrolments without instalments stay the screens'.
    EXPECT_EQ(recusa("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, "
                     "Via_HE) VALUES ('2025/2', 1, 1, 1, 4, 'F', 'CTR', 'MP', 'S')"), "");
    EXPECT_EQ(recusa("UPDATE TbMatricula SET Flg_Mat = 'MT' WHERE Cod_Alu = 4"), "");
    EXPECT_EQ(recusa("DELETE FROM TbMatricula WHERE Cod_Alu = 4"), "");
    matricula(5, 1, 2, "PM", 0);
    EXPECT_EQ(recusa("DELETE FROM TbMatricula WHERE Cod_Alu = 5"), "");
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || Flg_Mat, ' ' ORDER BY Cod_Alu) FROM TbMatricula"), "1MP 2MP 3MP");
}

TEST_F(LinhasGuardadasTest, ACreditsExemptionCannotBeForged)
{
    // A login with no right, through a trigger of his own: refused, and the instalment stays open.
    entra({});
    EXPECT_EQ(recusa("CREATE TEMP TABLE Gatilho (x integer); "
                     "CREATE FUNCTION pg_temp.Isenta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + kIsencaoZEV +
                     "; RETURN NULL; END $$; "
                     "CREATE TRIGGER TgIsenta AFTER INSERT ON pg_temp.Gatilho FOR EACH ROW "
                     "EXECUTE FUNCTION pg_temp.Isenta()"),
              "");
    EXPECT_EQ(recusa("INSERT INTO pg_temp.Gatilho VALUES (1)"), kZEV);
    EXPECT_EQ(baixa(1, 1), "-");
    EXPECT_EQ(um("SELECT count(*) FROM TbIsePar"), "0");
}

TEST_F(LinhasGuardadasTest, ExemptionsAreTheirWritersAndACreditsStays)
{
    entra({"MitIseParPer", "MitDebCrePer"});
    // A credit of one instalment exempts it under the entry's user; an ordinary exemption is the user's own.
    EXPECT_EQ(recusa("INSERT INTO TbDebCrePer (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Dat_DebCre, Vlr_DebCre, Flg_DebCre, "
                     "Dsc_Jus, Cod_Usu) VALUES ('2026/1', 1, 1, 1, now(), 250, 'C', 'DEVOLUÇÃO', 1)"), "");
    EXPECT_EQ(baixa(1, 1), "2");
    EXPECT_EQ(recusa("INSERT INTO TbIsePar (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Num_Tur, Pla_Pgto, Num_Par, Dsc_Jus) "
                     "VALUES ('2026/1', 1, 1, 1, 2, 4, 2, 'BOLSA')"), "");
    EXPECT_EQ(baixa(1, 2), "2");
    EXPECT_EQ(um("SELECT count(DISTINCT Cod_Usu) || ' ' || bool_and(Cod_Usu <> 1) FROM TbIsePar"), "1 true");

    // Neither is relabelled into the other; the ordinary one is deleted and reopens its instalment.
    const QString antes = guardadas();
    EXPECT_EQ(recusa("UPDATE TbIsePar SET Dsc_Jus = 'ZEV: BOLSA' WHERE Num_Par = 2"), kZEV);
    EXPECT_EQ(recusa("UPDATE TbIsePar SET Dsc_Jus = 'BOLSA' WHERE Num_Par = 1"), kZEV);
    EXPECT_EQ(guardadas(), antes);
    EXPECT_EQ(recusa("DELETE FROM TbIsePar WHERE Num_Par = 2"), "");
    EXPECT_EQ(baixa(1, 2), "-");
    try {
        usuario.execute("DELETE FROM TbIsePar WHERE Num_Par = 1");
        ADD_FAILURE();
    } catch (const db::DbError& e) {
        EXPECT_EQ(erros::Mensagem(e), "Isenção gerada por crédito; lance um débito para corrigir.");
    }
    EXPECT_EQ(baixa(1, 1), "2");
}

TEST_F(LinhasGuardadasTest, TheUsersFunctionsWriteOnlyWhatTheirRoadsWrite)
{
    entra({"MitMatPreMat"});
    // Student 3's row of class 2 is history: it gets no instalments.
    sql("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, Sgl_Uni, Flg_Mat, Pla_Pgto, Via_HE) "
        "VALUES ('2026/1', 1, 1, 2, 3, 'F', 'CTR', 'MP', 4, 'S')");
    struct Caso {
        QString comando, mensagem;
    };
    for (const Caso& c : QList<Caso>{
             {"SELECT SpGeraFF('2026/1', 2, 1, 1, 2, 4, 'PA')",
              "Erro na geracao da FF. Matricula inexistente neste plano ou com parcelas ja geradas."},
             {"SELECT SpGeraFF('2026/1', 3, 1, 1, 2, 4, 'PA')",
              "Erro na geracao da FF. Matricula inexistente neste plano ou com parcelas ja geradas."},
             {"SELECT SpAcumulaValorTROU('2026/1', 1, " + codUsu + ", 'Infinity')", "Valor total de mensalidades pagas inválido."},
             {"SELECT SpAcumulaValorTROU('2026/1', 1, " + codUsu + ", 900)",
              "O valor pago na origem só é lançado com a pré-matrícula do aluno transferido."},
             {"SELECT SpDelValorAcuPago('2026/1', 2)",
              "O aluno possui matrículas; o valor pago acumulado não foi excluído."}}) {
        const QString antes = guardadas();
        try {
            usuario.execute(c.comando);
            ADD_FAILURE() << c.comando.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(erros::Mensagem(e), c.mensagem);
        }
        EXPECT_EQ(guardadas(), antes) << c.comando.toStdString();
    }
}
