/*
 * Checks how errors become the Portuguese text a user reads. Errors are built by hand from a
 * server text and an SQLSTATE, so no database is needed, and erros::Mensagem turns each into a
 * message with the help of the operation and, if known, the caption of the field. Tables of cases
 * pair each error with its exact expected text. The last test covers the refusal to delete a
 * record in use, which names the screens of the tables that use it.
 */
#include "core/kit/MensagensErro.h"
#include "platform/db/DbError.h"
#include "tests/support/PrintQString.h"

#include <gtest/gtest.h>
#include <stdexcept>

// Registers a caption at namespace scope for a table used only by these tests, so that the naming
// test below can look up a table registered outside the program's own screens.
REGISTER_TABLE_SCREEN("TbProvaExtra", "PROVAS EXTRAS")

namespace {

// Expected for English and Portuguese server texts alike, and also when a field caption is passed.
const QString kJaCadastrado = "Registro já cadastrado: já existe outro com a mesma chave.\nConfira os dados digitados.";
// One text for a lock timeout, a row lock that could not be had and a deadlock: for the user all
// three mean waiting and trying again.
const QString kOutraEstacao =
    "Este registro está em uso por outra estação de trabalho.\nAguarde alguns instantes e tente novamente.";

}  // namespace

// The same SQLSTATE can lead to different texts. With 23503, a server text about a row in use
// gives the "in use" message, one about an insert or update says that a code is not registered,
// and a sentence already written for the user passes unchanged. For P0001 the severity prefix and
// the CONTEXT part are cut off, while "ATENÇÃO:" belongs to the message and stays.
TEST(MensagensErroTest, ServerClassesBecomePortugueseAndOurOwnMessagesStandAsWritten)
{
    using erros::Operacao;
    const struct {
        // The SQLSTATE; it is empty for a message of the program itself, which must come through
        // unchanged.
        const char* estado;
        // English or Portuguese, as the server's language may be either; the outcome must not
        // depend on it.
        const char* servidor;
        Operacao op;
        QString esperado;
    } casos[] = {
        {"", "O registro não existe mais: foi alterado ou excluído em outra estação.", Operacao::Gravacao,
         "O registro não existe mais: foi alterado ou excluído em outra estação."},
        {"23505", "duplicate key value violates unique constraint \"tbsalas_pkey\"", Operacao::Gravacao, kJaCadastrado},
        {"23505", "ERRO:  duplicar valor da chave viola a restrição de unicidade", Operacao::Gravacao, kJaCadastrado},
        {"23503", "update or delete on table \"tbuf\" violates foreign key constraint \"x\" on table \"tbunidades\"",
         Operacao::Exclusao, erros::MensagemEmUso({})},
        {"23503", "linha de tbsalas em uso em TbTurmas", Operacao::Exclusao, erros::MensagemEmUso({})},
        {"23503", "insert or update on table \"tbunidades\" violates foreign key constraint \"x\"", Operacao::Gravacao,
         "Gravação não permitida: um código informado não está cadastrado.\nConfira os dados digitados."},
        {"23503", "Este grupo possui usuários e não pode ser excluído.", Operacao::Exclusao,
         "Este grupo possui usuários e não pode ser excluído."},
        {"55P03", "canceling statement due to lock timeout", Operacao::Gravacao, kOutraEstacao},
        {"55P03", "Could not obtain lock on row in relation \"tbuf\"", Operacao::Exclusao, kOutraEstacao},
        {"40P01", "deadlock detected", Operacao::Gravacao, kOutraEstacao},
        {"P0001",
         "ERROR:  Saldo insuficiente em estoque do produto LIV1.\nCONTEXT:  PL/pgSQL function spupdmovetq line 64 at "
         "RAISE\n(P0001)",
         Operacao::Gravacao, "Saldo insuficiente em estoque do produto LIV1."},
        {"P0001", "ERRO:  \"Nº de Faltas\" maior que as aulas dadas.", Operacao::Gravacao,
         "\"Nº de Faltas\" maior que as aulas dadas."},
        {"P0001", "ATENÇÃO: nota já emitida.", Operacao::Gravacao, "ATENÇÃO: nota já emitida."},
        {"42501", "permission denied for table tbparametros", Operacao::Gravacao,
         "Você não tem permissão para esta operação.\nFale com o administrador do sistema."},
        {"42501", "Só um administrador pode alterar este grupo.", Operacao::Gravacao,
         "Só um administrador pode alterar este grupo."},
        {"22P02", "invalid input syntax for type integer: \"X\"", Operacao::Gravacao,
         "Valor inválido: \"X\".\nConfira os dados e grave novamente."},
        {"22007", "ERRO:  sintaxe de entrada é inválida para tipo date: \"31/02\"", Operacao::Gravacao,
         "Valor inválido: \"31/02\".\nConfira os dados e grave novamente."},
        {"22003", "value \"2147483648\" is out of range for type integer", Operacao::Gravacao,
         "O número 2147483648 está fora do limite do campo.\nConfira os dados e grave novamente."},
        {"22003", "numeric field overflow", Operacao::Gravacao,
         "Um número está fora do limite do campo.\nConfira os dados e grave novamente."},
        {"23514", "new row for relation \"tbsesagn\" violates check constraint \"cktbsesagn_fimaposinicio\"",
         Operacao::Gravacao, "Valor não permitido em um dos campos.\nConfira os dados e grave novamente."},
        {"22003", "O número \"2147483648\" informado em Qtd está fora dos limites do campo; recebimento não efetuado.",
         Operacao::Gravacao, "O número \"2147483648\" informado em Qtd está fora dos limites do campo; recebimento não efetuado."},
        {"22001", "value too long for type character varying(10)", Operacao::Gravacao,
         "Um texto é maior do que o campo permite.\nAbrevie-o e grave novamente."},
        {"08006", "server closed the connection unexpectedly", Operacao::Gravacao,
         "A conexão com o banco de dados foi perdida.\nFeche o programa e entre novamente."},
        {"XX000", "could not read block 0", Operacao::Gravacao,
         "Não foi possível concluir a operação no banco de dados.\nTente novamente; se o erro continuar, fale com o "
         "suporte."},
    };
    for (const auto& c : casos) {
        // Adds the server text to a failure, since the expected text alone would not tell which
        // row failed: several rows share one.
        SCOPED_TRACE(c.servidor);
        EXPECT_EQ(erros::Mensagem(db::DbError(QString::fromUtf8(c.servidor), QString::fromUtf8(c.estado)), c.op), c.esperado);
    }
    // An exception that is no DbError has no SQLSTATE, and its text is shown as it stands.
    EXPECT_EQ(erros::Mensagem(std::runtime_error("Chave de busca inválida.")), "Chave de busca inválida.");
    EXPECT_TRUE(erros::EmUsoPorOutraEstacao(db::DbError("canceling statement due to lock timeout", "55P03")));
    // The state decides and not the wording: "deadlock" with 23505 does not count as a record in
    // use elsewhere.
    EXPECT_FALSE(erros::EmUsoPorOutraEstacao(db::DbError("deadlock", "23505")));
}

// The caption of the field the error names takes the place of the value the server quotes.
TEST(MensagensErroTest, BadInputNamesTheFieldWhenItsCaptionIsKnown)
{
    // Without a caption the second row would quote the number 2147483648 and the third the value
    // "X"; with one, "Hora Final" stands in their place. The duplicate key message concerns the
    // whole key, so the caption does not change it.
    const struct {
        const char* estado;
        const char* servidor;
        QString esperado;
    } casos[] = {
        {"23514", "new row for relation \"tbsesagn\" violates check constraint \"cktbsesagn_fimaposinicio\"",
         "Valor não permitido em Hora Final.\nConfira os dados e grave novamente."},
        {"22003", "value \"2147483648\" is out of range for type integer",
         "O número informado em Hora Final está fora do limite do campo.\nConfira os dados e grave novamente."},
        {"22P02", "invalid input syntax for type integer: \"X\"", "Valor inválido em Hora Final.\nConfira os dados e grave novamente."},
        {"23505", "duplicate key value violates unique constraint \"x\"", kJaCadastrado},
    };
    for (const auto& c : casos)
        EXPECT_EQ(erros::Mensagem(db::DbError(c.servidor, c.estado), erros::Operacao::Gravacao, "Hora Final"), c.esperado)
            << c.servidor;
}

TEST(MensagensErroTest, TablesAreNamedByTheirScreensOnceEachNeverByTheirOwnNames)
{
    // The lookup ignores case, as the server reports table names in lower case. A table without a
    // screen gets a general phrase, so its own name never reaches the user.
    EXPECT_EQ(erros::TelaDaTabela("tbturmas"), "TURMAS");
    EXPECT_EQ(erros::TelaDaTabela("TbProvaExtra"), "PROVAS EXTRAS");
    EXPECT_EQ(erros::TelaDaTabela("TbQueNaoExiste"), "outro cadastro do sistema");
    // Four tables give only three names, TbValorAcuPago adding none of its own. Names are joined
    // by commas, with "e" before the last.
    EXPECT_EQ(erros::MensagemEmUso({"TbTurmas", "TbMatricula", "TbValorAcuPago", "TbProvaExtra"}),
              "Exclusão não permitida: este registro está em uso em TURMAS, MATRÍCULAS e PROVAS EXTRAS.\n"
              "Exclua ou altere antes o que o utiliza.");
    // An empty list reads the same as a table without a screen.
    EXPECT_EQ(erros::MensagemEmUso({}),
              "Exclusão não permitida: este registro está em uso em outro cadastro do sistema.\n"
              "Exclua ou altere antes o que o utiliza.");
}
