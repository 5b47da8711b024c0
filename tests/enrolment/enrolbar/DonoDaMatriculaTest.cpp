#include "platform/db/Senha.h"
#include "tests/enrolment/EnrolmentFixture.h"

// The enrolment changes a program user may call, each proven on the user's own connection: a user made through
// the access register's functions with the rights a case names, a login with no user row, an inactive user.
class DonoDaMatriculaTest : public EnrolmentTest {
protected:
    std::unique_ptr<db::Connection> conecta(const QString& login)
    {
        auto c = std::make_unique<db::Connection>(login);
        c->open(database->as(login, CodificaSenha("SENHA12")));
        return c;
    }
    static QString recusa(db::Connection& c, const QString& sqlText)
    {
        try {
            c.execute(sqlText);
        } catch (const db::DbError& e) {
            return e.message();
        }
        return {};
    }
    QString matriculas()
    {
        return um("SELECT string_agg(Num_Per || ' ' || Num_Tur || ' ' || Cod_Alu || btrim(Flg_Mat) || coalesce(Pla_Pgto::text, '-'), "
                  "',' ORDER BY Num_Per, Num_Tur, Cod_Alu) FROM TbMatricula") + " | " +
               um("SELECT count(*) || ' ' || coalesce(string_agg(DISTINCT Num_Tur::text, ','), '') FROM TbFF") + " | " +
               um("SELECT (SELECT count(*) FROM TbFTT) || ' ' || (SELECT count(*) FROM TbPMC)");
    }
    QString codigo(const QString& login) { return um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + login + "'"); }
};

// A class move needs the right of a screen that moves a class: the enrolment bar or the class change.
TEST_F(DonoDaMatriculaTest, AClassMoveNeedsTheRightOfTheBarOrOfTheClassChange)
{
    matricula(1, 1, 1, "PM", 2);
    matricula(2, 1, 1, "PM", 2);
    const QString semDireito = criaUsuario("SEMTUR", "SENHA12", {"MitOpeFCA"});
    const QString antes = matriculas();
    EXPECT_EQ(recusa(*conecta(semDireito),
                     QStringLiteral("SELECT SpTransfTurma('2026/1', 1, %1, 1, 1, 1, 1, 1, 2)").arg(codigo(semDireito))),
              "Usuário sem direito de transferir alunos de turma.");
    EXPECT_EQ(matriculas(), antes);

    const QString barra = criaUsuario("BARRA", "SENHA12", {"MitMatPreMat"});
    const QString troca = criaUsuario("TROCA", "SENHA12", {"MitTraTurFil"});
    conecta(barra)->execute(QStringLiteral("SELECT SpTransfTurma('2026/1', 1, %1, 1, 1, 1, 1, 1, 2)").arg(codigo(barra)));
    conecta(troca)->execute(QStringLiteral("SELECT SpTransfTurma('2026/1', 2, %1, 1, 1, 1, 1, 1, 2)").arg(codigo(troca)));
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Num_Tur, ',' ORDER BY Cod_Alu) FROM TbMatricula"), "1:2,2:2");
    EXPECT_EQ(um("SELECT string_agg(Cod_Usu::text, ',' ORDER BY Cod_Alu) FROM TbFTT"), codigo(barra) + "," + codigo(troca));
}

// A plan change of an enrolment that does not exist writes no instalment; one of a stored enrolment replaces
// its instalments.
TEST_F(DonoDaMatriculaTest, APlanChangeOfAMissingEnrolmentWritesNothing)
{
    matricula(1, 1, 1, "PM", 2);
    const QString secretaria = criaUsuario("PLANO", "SENHA12", {"MitMatPreMat"});
    auto c = conecta(secretaria);
    const QString antes = matriculas();
    EXPECT_EQ(recusa(*c, "SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 2, 3, '3 X', 0, 0, 0, 0, 'PA', '')"),
              "Matrícula não encontrada. O plano de pagamento não foi alterado.");
    EXPECT_EQ(recusa(*c, "SELECT * FROM SpAlteraPlanoPgto('2026/1', 9, 1, 1, 1, 3, '3 X', 0, 0, 0, 0, 'PA', '')"),
              "Matrícula não encontrada. O plano de pagamento não foi alterado.");
    // A plan the period does not have would leave the enrolment with no instalment, or priced at nothing; typed
    // due dates are the course line's only.
    for (const char* plano : {"0", "-3", "6"})
        EXPECT_EQ(recusa(*c, QStringLiteral("SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 1, %1, 'X', 0, 0, 0, 0, 'PA', '')")
                                 .arg(plano)),
                  "Plano de pagamento não cadastrado para o período.")
            << plano;
    EXPECT_EQ(recusa(*c, "SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 1, 3, 'X', 0, 0, 0, 0, 'PA', "
                         "'01/01/2099,01/01/2099')"),
              "As datas de vencimento são as do período para este curso.");
    EXPECT_EQ(matriculas(), antes);

    c->execute("SELECT * FROM SpAlteraPlanoPgto('2026/1', 1, 1, 1, 1, 3, '3 X', 0, 0, 0, 0, 'PA', '')");
    EXPECT_EQ(parcelas(1), "1:-,2:12/03,3:11/04");
}

// What prices and places an enrolment is not a column a user writes: its plan and branches change through the
// enrolment's functions only, its record is closed or reopened under the financial record's right, and its
// package through the screens that keep packages.
TEST_F(DonoDaMatriculaTest, PlanBranchesRecordAndPackageAreNotTheUsersToWrite)
{
    matricula(1, 1, 1, "PM", 2);
    matricula(1, 2, 1, "PM", 2);
    auto c = conecta(criaUsuario("ALHEIO", "SENHA12", {"MitOpeCDM"}));
    const QString antes = matriculas();
    for (const char* mudanca : {"Pla_Pgto = 1", "Sgl_Uni = 'NOR'", "Sgl_UniAnt = 'NOR'", "Sgl_UniPro = 'NOR'"})
        EXPECT_EQ(recusa(*c, QStringLiteral("UPDATE TbMatricula SET %1 WHERE Cod_Alu = 1").arg(mudanca)),
                  "O plano e as filiais de uma matrícula são alterados somente pelas operações da matrícula.")
            << mudanca;
    // Nor its discounts, which print on the enrolment's receipt and price every instalment: not even for the
    // enrolment screen's right.
    const QString descontos = um("SELECT string_agg(concat_ws(' ', Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Dsc_TPM), "
                                 "',') FROM TbMatricula");
    auto secretaria = conecta(criaUsuario("MATRIC", "SENHA12", {"MitMatPreMat"}));
    for (const char* mudanca : {"Per_Des = 100", "Per_DesAdc1 = 100", "Per_DesAdc2 = 50", "Per_DesAdc3 = 50",
                                "Dsc_TPM = 'BOLSA'"}) {
        for (db::Connection* usuario : {c.get(), secretaria.get()})
            EXPECT_EQ(recusa(*usuario, QStringLiteral("UPDATE TbMatricula SET %1 WHERE Cod_Alu = 1").arg(mudanca)),
                      "Os descontos de uma matrícula são alterados somente pelas operações da matrícula.")
                << mudanca;
    }
    EXPECT_EQ(um("SELECT string_agg(concat_ws(' ', Per_Des, Per_DesAdc1, Per_DesAdc2, Per_DesAdc3, Dsc_TPM), ',') "
                 "FROM TbMatricula"),
              descontos);
    // A new enrolment gets them only from a holder of the enrolment screen's right, as its function asks.
    for (const char* desconto : {"Per_Des", "Per_DesAdc1", "Per_DesAdc2", "Per_DesAdc3", "Dsc_TPM"})
        EXPECT_EQ(recusa(*c, QStringLiteral("INSERT INTO TbMatricula (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Cod_Alu, Flg_Uni, "
                                            "Sgl_Uni, Flg_Mat, Pla_Pgto, %1) VALUES ('2026/1', 1, 1, 1, 2, 'F', 'CTR', "
                                            "'PM', 2, %2)")
                                 .arg(desconto, QString(desconto) == "Dsc_TPM" ? "'BOLSA'" : "100")),
                  "Os descontos de uma matrícula são definidos somente pelas operações da matrícula.")
            << desconto;
    EXPECT_EQ(um("SELECT count(*) FROM TbMatricula WHERE Cod_Alu = 2"), "0");
    for (const char* mudanca : {"Flg_FF = 'F'", "Dat_FecFF = current_date"})
        EXPECT_EQ(recusa(*c, QStringLiteral("UPDATE TbMatricula SET %1 WHERE Cod_Alu = 1").arg(mudanca)),
                  "Você não tem permissão para alterar este cadastro.")
            << mudanca;
    for (const char* pacote : {"SELECT SpInsPacMat(1, '2026/1', 1, 1, 1, 1, 0, NULL, false)",
                               "SELECT SpDelPacMat(1, '2026/1', 1, 1, 1, 1, false)"})
        EXPECT_EQ(recusa(*c, pacote), "Usuário sem direito de alterar os pacotes de matrículas.") << pacote;
    EXPECT_EQ(matriculas(), antes);
    EXPECT_EQ(um("SELECT count(*) FROM TbPacMat"), "0");

    // The record's panel reopens a record on the user's connection.
    sql("UPDATE TbMatricula SET Flg_FF = 'F' WHERE Cod_Alu = 1");
    auto ficha = conecta(criaUsuario("FICHA", "SENHA12", {"MitExcFF"}));
    EXPECT_EQ(recusa(*ficha, "UPDATE TbMatricula SET Flg_FF = 'A' WHERE Cod_Alu = 1"), "");
    EXPECT_EQ(um("SELECT string_agg(Flg_FF, '') FROM TbMatricula WHERE Cod_Alu = 1"), "AA");
}

// The collective pre-enrolment writes nothing for a login with no user row nor for an inactive user, and runs for
// an active one.
TEST_F(DonoDaMatriculaTest, TheCollectivePreEnrolmentRunsOnlyForAnActiveUser)
{
    matricula(1, 1, 1, "MP", 1);
    matricula(2, 1, 1, "MD", 1);
    const QString chamada = "SELECT SpUpdPMC('2026/1', 1, 1, 1, ARRAY[1, 2], 'CTR', current_date + 10, '2026/1', 1, 1, 2)";
    const QString antes = matriculas();
    for (const QString& login : {createUser("SEMFICHA", "SENHA12", "A", true), createUser("INATIVO", "SENHA12", "I")})
        EXPECT_EQ(recusa(*conecta(login), chamada), "Usuário inativo ou não cadastrado no sistema.") << login.toStdString();
    EXPECT_EQ(matriculas(), antes);

    conecta(criaUsuario("COLETIVA", "SENHA12", {"MitPreMatCol"}))->execute(chamada);
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || btrim(Flg_Mat), ',' ORDER BY Cod_Alu) FROM TbMatricula WHERE Num_Tur = 2"),
              "1PM,2PM");
}
