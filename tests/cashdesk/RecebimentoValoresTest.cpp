// The server judges the money of a receipt: an ordinary cashier (a member of "Usuarios" holding only the cash
// desk's right, on his own cash book opened through the cash-book functions) sends amounts of his own choosing
// and each is refused with its message, nothing written; the amounts the financial record shows still book.
#include "tests/cashdesk/RecebimentoFixture.h"

// Drives the receipt call as a real cashier would, over a database login of his own, and checks
// both the answer text and what was written. Setup creates the cashier and opens his cash book,
// and each receipt is sent on that connection under that book. Small builders turn amounts into
// rows and JSON, so a case can state any figure. The test runs a table of refusals, then tries a
// foreign book and a user without the right, and books one valid receipt last, all against the
// same data.
class RecebimentoValoresTest : public RecebimentoServidorTest {
protected:
    void SetUp() override
    {
        RecebimentoServidorTest::SetUp();
        // The returned name is kept and used for every later lookup and login, rather than the
        // literal passed in.
        operador = criaUsuario("operador", "op1", {"MitOpeCxa"});
        sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(operador));
        codOperador = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(operador)).toInt();
        // Receipts go through this login, so the server sees the cashier himself; sql() and um()
        // take no connection and only prepare or inspect data.
        conexao.open(database->as(operador, CodificaSenha("op1")));
        // This number must be obtained first, because opening the book below takes it as the Ccf
        // argument.
        db::Query ccf(conexao, "SELECT Num_CCF FROM SpNovoCCF('CTR')");
        ccf.exec();
        // A fatal failure here ends SetUp and googletest skips the test body, so no case runs
        // without a book.
        ASSERT_TRUE(ccf.first());
        db::Query bcx(conexao, "SELECT NovoBcx FROM SpIncBCX('CTR', 0, '', -1, :Ccf, :Usu, current_date::timestamp)");
        bcx.bind("Ccf", ccf.value(0).asInt()).bind("Usu", codOperador).exec();
        ASSERT_TRUE(bcx.first());
        numBcx = bcx.value(0).asInt();
    }
    void TearDown() override
    {
        // As a member, the connection would otherwise outlive TearDown and still be open while the
        // base class cleans up.
        conexao.close();
        RecebimentoServidorTest::TearDown();
    }

    // Returns the answer as text: a refusal starts with "erro: ", anything else means the receipt
    // was booked. A bcx of 0 selects the cashier's own book, so 0 itself cannot be sent as a book
    // number. The receipt's student is fixed at 10, even when the lines belong to student 11.
    QString recebeComo(const std::vector<Linha>& linhas, const QString& taxas = "[]", const QString& cheques = "[]",
                       const QString& flg = "N", const QString& vlrDebCre = "0", int bcx = 0)
    {
        return recebeEm(conexao, codOperador, bcx ? bcx : numBcx, lista(linhas), taxas, cheques, flg, 10, vlrDebCre);
    }

    QString operador;
    int codOperador = 0;
    // Stays 0 until SetUp has opened the book.
    int numBcx = 0;
    db::Connection conexao{QStringLiteral("operador_caixa")};
};

namespace {

// Amounts are text, so a case can send a negative or inconsistent figure exactly as written.
// Fields not set here keep the defaults of Linha.
Linha linha(int aluno, int parcela, const QString& parc, const QString& dsc, const QString& pgr)
{
    Linha l{aluno, parcela};
    l.parc = parc;
    l.dsc = dsc;
    l.pgr = pgr;
    return l;
}

// The debit and the amount paid are given separately. The server expects 250.00 + 10.00 = 260.00;
// a case sending 1.00 and 251.00 adds up in itself, yet must be refused because the debit differs
// from the record.
Linha comSaldo(const QString& valor, const QString& pgr)
{
    Linha l{10, 1};
    l.debCre = valor;
    l.flgDebCre = "D";
    l.pgr = pgr;
    return l;
}

// Quantity and price enter the JSON unquoted, so a caller wanting a JSON string brings its own
// quotes, as with "NaN". Some cases alter the result with replace() on the exact key text and
// spacing; if this template changes, those replacements silently match nothing.
QString taxa(const QString& qtd, const QString& preco, int codTax = 3)
{
    return QStringLiteral(R"([{"Cod_Alu": 10, "Tip_Alu": "M", "Nom_Alu": "MARIA", "Qtd": %1, "Pco_Unit": %2, "Cod_Tax": %3}])")
        .arg(qtd, preco)
        .arg(codTax);
}

// The deposit date enters the JSON as it stands, so it must be null or a date already in quotes,
// while status and type are quoted here.
QString cheque(const QString& valor, const QString& sta = "A", const QString& tip = "N", const QString& deposito = "null",
               int aluno = 10)
{
    return QStringLiteral(R"([{"Num_Banco": "001", "Num_Agc": "1234", "Num_Cnt": "55555", "Num_Chq": "000101",
                               "Vlr_Chq": %1, "Flg_Sta": "%2", "Flg_Tip": "%3", "Dat_Dep": %4, "Cod_Alu": %5}])")
        .arg(valor, sta, tip, deposito)
        .arg(aluno);
}

// The figures quoted are the server's own, not those sent, which is why three different wrong
// amounts share this one message.
const QString kValoresParcela1 = "Os valores da parcela 1 do aluno JOÃO SOUZA (11) não conferem com a ficha financeira "
                                 "(parcela 250,00, desconto 0,00, multa 0,00, tarifa de cobrança 0,00). Refaça a seleção "
                                 "das parcelas.";
const QString kSaldoMudou = "O saldo de débito/crédito do aluno MARIA DA SILVA (10) mudou desde a seleção. Refaça a seleção "
                            "das parcelas.";

}  // namespace

TEST_F(RecebimentoValoresTest, AmountsOtherThanTheServersAreRefusedAndNothingIsWritten)
{
    // Student 10 carries a debit of 1 % of his level (10.00) on his first open instalment.
    sql("INSERT INTO TbSaldoDebCre VALUES ('2026/3', 10, 1, 1, 'D', 1)");
    // Initialised by position, so a case that needs antes or depois must spell out every field
    // before them. The defaults stand for no fees, no cheques and no settlement. Fee and cheque
    // cases leave linhas empty, so that no instalment can cause the refusal.
    struct Caso {
        const char* nome;
        std::vector<Linha> linhas;
        QString esperado;
        QString taxas = "[]", cheques = "[]", flg = "N", vlrDebCre = "0", antes = {}, depois = {};
    };
    // Today is the boundary: a pre-dated cheque must fall later than the current date, and the
    // valid receipt at the end uses tomorrow.
    const QString hoje = "\"" + QDate::currentDate().toString(Qt::ISODate) + "\"";
    // Several cases sit just past a limit or balance on purpose. The negative discount pays 250.00
    // + 100.00 = 350.00, the shortfall of 260.01 is one cent above the net 260.00, and a cheque of
    // 0.004 is above zero but rounds to 0.00.
    const Caso casos[] = {
        {"an instalment for a cent", {linha(11, 1, "0.01", "0", "0.01")}, kValoresParcela1},
        {"a discount of its whole value", {linha(11, 1, "250.00", "250.00", "0.00")}, kValoresParcela1},
        {"a negative discount", {linha(11, 1, "250.00", "-100.00", "350.00")}, kValoresParcela1},
        {"its carried debit as a cent", {comSaldo("1.00", "251.00")}, kSaldoMudou},
        {"its carried debit negative", {comSaldo("-10.00", "240.00")}, kSaldoMudou},
        {"its carried debit left out", {Linha{10, 1}}, kSaldoMudou},
        {"the same instalment twice", {comSaldo("10.00", "260.00"), comSaldo("10.00", "260.00")},
         "A parcela 1 do aluno MARIA DA SILVA (10) está mais de uma vez neste recebimento."},
        {"a later instalment before the first", {Linha{11, 1}, Linha{11, 3}},
         "O aluno JOÃO SOUZA (11) tem parcela anterior à 3 em aberto; receba as parcelas em ordem."},
        // Failures are reported in key order, not in the order the lines came.
        {"two wrong lines", {linha(11, 1, "0.01", "0", "0.01"), Linha{10, 1}}, kSaldoMudou},
        {"another branch's enrolment", {Linha{11, 1}},
         "A parcela 1 do aluno JOÃO SOUZA (11) é de uma matrícula de outra filial e não pode ser recebida aqui.", "[]",
         "[]", "N", "0", "UPDATE TbMatricula SET Sgl_Uni = 'OUT' WHERE Cod_Alu = 11",
         "UPDATE TbMatricula SET Sgl_Uni = 'CTR' WHERE Cod_Alu = 11"},
        {"a history row", {Linha{11, 1}},
         "A parcela 1 do aluno JOÃO SOUZA (11) é de uma matrícula do histórico escolar e não pode ser recebida.", "[]",
         "[]", "N", "0", "UPDATE TbMatricula SET Via_HE = 'S' WHERE Cod_Alu = 11",
         "UPDATE TbMatricula SET Via_HE = 'N' WHERE Cod_Alu = 11"},
        {"a fee for a cent", {}, "O preço da taxa 3 (0,01) não confere com o cadastro (15,00). Refaça a seleção das taxas.",
         taxa("1", "0.01")},
        {"a fee that does not exist", {}, "A taxa 999 não está cadastrada.", taxa("1", "15.00", 999)},
        {"a fee of a student that does not exist", {}, "Aluno 98765 não encontrado; recebimento não efetuado.",
         taxa("1", "15.00").replace("\"Cod_Alu\": 10", "\"Cod_Alu\": 98765")},
        {"a fee of no quantity", {}, "A quantidade da taxa 3 deve ser de pelo menos 1.", taxa("0", "15.00")},
        {"a fee of another person without a name", {}, "Informe o nome da pessoa (\"O\") da taxa 3.",
         taxa("1", "15.00").replace("\"Tip_Alu\": \"M\", \"Nom_Alu\": \"MARIA\"", "\"Tip_Alu\": \"O\", \"Nom_Alu\": \" \"")},
        {"a fee of -1 x -50", {}, "A quantidade da taxa 3 deve ser de pelo menos 1.", taxa("-1", "-50.00")},
        {"an amount that is not a number", {},
         "O valor \"NaN\" informado em Pco_Unit não é um número finito; recebimento não efetuado.", taxa("1", "\"NaN\"")},
        {"an amount that is no number at all", {},
         "O valor \"15,00\" informado em Pco_Unit não é um número finito; recebimento não efetuado.", taxa("1", "\"15,00\"")},
        {"an infinite amount", {comSaldo("10.00", "\"Infinity\"")},
         "O valor \"Infinity\" informado em Vlr_Pgr não é um número finito; recebimento não efetuado."},
        {"an infinite settlement", {comSaldo("10.00", "260.00")},
         "O valor do acerto de débito/crédito (Infinity) não é um número finito; recebimento não efetuado.", "[]", "[]", "C",
         "Infinity"},
        {"a shortfall beyond the instalment", {comSaldo("10.00", "260.00")},
         "A falta de valor de 260,01 a lançar como débito na FF é maior que o valor líquido das mensalidades do aluno "
         "MARIA DA SILVA (10) neste recebimento (260,00).", "[]", "[]", "D", "260.01"},
        {"fees that are no list", {}, "Os dados do recebimento não são listas de linhas; recebimento não efetuado.", "{}"},
        {"fees that are no rows", {}, "Os dados do recebimento não são listas de linhas; recebimento não efetuado.", "[1, 2]"},
        {"a cheque of nothing", {}, "O valor do cheque 000101 deve ser maior que zero.", taxa("1", "15.00"), cheque("0")},
        {"a negative cheque", {}, "O valor do cheque 000101 deve ser maior que zero.", taxa("1", "15.00"), cheque("-15.00")},
        {"a cheque under half a cent", {}, "O valor do cheque 000101 deve ser maior que zero.", taxa("1", "15.00"),
         cheque("0.004")},
        {"a cheque already deposited", {},
         "O cheque 000101 deve ser um cheque (\"N\") ou pré-datado (\"P\") a depositar (\"A\").", taxa("1", "15.00"),
         cheque("15.00", "D")},
        {"a pre-dated cheque for today", {}, "Data do cheque pré-datado deve ser maior que a data atual.",
         taxa("1", "15.00"), cheque("15.00", "A", "P", hoje)},
        {"another student's cheque", {}, "O cheque 000101 não é do aluno deste recebimento.", taxa("1", "15.00"),
         cheque("15.00", "A", "N", "null", 11)},
    };
    for (const Caso& c : casos) {
        if (!c.antes.isEmpty())
            sql(c.antes);
        // A non-fatal check, so after a mismatch depois still runs and the remaining cases are
        // still tried.
        EXPECT_EQ(recebeComo(c.linhas, c.taxas, c.cheques, c.flg, c.vlrDebCre), "erro: " + c.esperado) << c.nome;
        EXPECT_EQ(escrito(), "0 0 0 0 0 0 0 0") << c.nome;
        // Without this undo, the history case would still meet the enrolment of the other branch.
        if (!c.depois.isEmpty())
            sql(c.depois);
    }
    // The refusals must leave the carried debit in place; the valid receipt below depends on it.
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "1");

    // A receipt of nothing, its cheque of no student, would only put the cheque in the bulletin in place of cash.
    const QString semAluno = cheque("15.00").replace("\"Cod_Alu\": 10", "\"Cod_Alu\": null");
    // Calls recebeEm directly because recebeComo always names student 10, while this receipt has
    // -1 as its student.
    EXPECT_EQ(recebeEm(conexao, codOperador, numBcx, "[]", "[]", semAluno, "N", -1), "erro: Não há valores a receber.");
    EXPECT_EQ(escrito(), "0 0 0 0 0 0 0 0");

    // Nor on another cashier's book, nor without the cash desk's right.
    EXPECT_EQ(recebeComo({comSaldo("10.00", "260.00")}, "[]", "[]", "N", "0", 900),
              "erro: Este BCX não pertence ao usuário conectado.");
    const QString semDireito = criaUsuario("semdireito", "sd1");
    db::Connection outra(QStringLiteral("sem_direito"));
    outra.open(database->as(semDireito, CodificaSenha("sd1")));
    const int codSemDireito = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(semDireito)).toInt();
    // The amounts are the valid ones and the book is the other cashier's, so the message expected
    // also shows that the missing right is reported ahead of the ownership of the book.
    EXPECT_EQ(recebeEm(outra, codSemDireito, numBcx, lista({comSaldo("10.00", "260.00")})),
              "erro: Usuário sem permissão para operar o caixa.");
    outra.close();
    EXPECT_EQ(escrito(), "0 0 0 0 0 0 0 0");

    // What the record shows books, at the server's amounts: the instalment with its debit, a fee, a cheque.
    const QString docs = recebeComo({comSaldo("10.00", "260.00")}, taxa("2", "15.00"),
                                    cheque("290.00", "A", "P", "\"" + QDate::currentDate().addDays(1).toString(Qt::ISODate) + "\""));
    // Stops here on a refusal, since the checks below read rows that only a booked receipt
    // creates.
    ASSERT_FALSE(docs.startsWith("erro")) << docs.toStdString();
    EXPECT_EQ(um("SELECT Vlr_Par || ' ' || Vlr_DebCre || Flg_DebCre || ' ' || Vlr_Pgt || ' ' || Num_BCX FROM TbFF "
                 "WHERE Cod_Bxa IS NOT NULL"),
              QStringLiteral("250.00 10.00D 260.00 %1").arg(numBcx));
    // Booking uses up the carried debit, so it cannot be charged again on a later instalment.
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre"), "0");
    // The instalment comes first with 260.00, then the fee with 2 x 15.00 = 30.00; together they
    // make the 290.00 of the cheque.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Vlr_Cre::text, ' ' ORDER BY Num_Aut) FROM TbMovBcx WHERE Num_BCX = %1")
                     .arg(numBcx)),
              "260.00 30.00");
    EXPECT_EQ(um("SELECT Vlr_Chq || Flg_Tip || ' ' || Cod_Alu FROM TbCheques"), "290.00P 10");
}
