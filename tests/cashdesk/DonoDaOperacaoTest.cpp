/*
 * Checks which user may number, emit and authenticate cash desk documents by running the server's
 * functions over a connection logged in as that user. The order of the steps matters: usuario
 * creates the login, abreBcx opens a bulletin with it, and a receipt booked there gives a document
 * with a known owner. Commands that must fail go through recusa, which turns the error into text
 * to compare, and text snapshots taken before and after show that nothing was written. Commands
 * that must work run directly, so an error ends the test.
 */
#include "tests/cashdesk/RecebimentoFixture.h"
#include "tests/support/Recusa.h"

// Each cashier acts on what is his own: the documents of his bulletins, his bulletin's authentication numbers,
// his branch's consolidated cash. Cashiers are ordinary users made through the access register's functions,
// who open their cash books and book their receipts through the cash desk's functions.
class DonoDaOperacaoTest : public RecebimentoServidorTest {
protected:
    // The struct owns its connection through a unique_ptr, so it can be moved but not copied; this
    // is why the helpers and the table of cases hold it by reference.
    struct Caixa {
        QString nome;
        int codigo = 0;
        std::unique_ptr<db::Connection> conexao;
    };

    // Creates the login, gives it a cash account and opens its connection. The name returned by
    // criaUsuario is the one to use from there on, not base. The password is given plain when the
    // user is created and encoded when the connection is opened.
    Caixa usuario(const QString& base, const QStringList& direitos)
    {
        Caixa c;
        c.nome = criaUsuario(base, "SENHA1", direitos);
        sql(QStringLiteral("UPDATE TbUsuarios SET Num_Cnt = '1.1.05' WHERE Nom_Usu = '%1'").arg(c.nome));
        c.codigo = um(QStringLiteral("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '%1'").arg(c.nome)).toInt();
        c.conexao = std::make_unique<db::Connection>(c.nome);
        c.conexao->open(database->as(c.nome, CodificaSenha("SENHA1")));
        return c;
    }
    // The cashier's bulletin, opened in today's consolidated cash as the cash desk opens it.
    static int abreBcx(Caixa& c)
    {
        // The consolidated cash comes first because its number is a parameter of the new bulletin.
        // Both calls run on the cashier's own connection, with his own code as the user.
        const int ccf = c.conexao->execParams("SELECT Num_CCF FROM SpNovoCCF('CTR')", {}).value(0).toInt();
        return c.conexao->execParams("SELECT NovoBcx FROM SpIncBCX('CTR', 0, '', -1, $1, $2, current_date)", {ccf, c.codigo})
            .value(0)
            .toInt();
    }
    // "SQLSTATE message" of a statement that fails, or "" when it runs.
    static QString recusa(Caixa& c, const QString& sqlText)
    {
        try {
            c.conexao->execute(sqlText);
        } catch (const db::DbError& e) {
            // The SQLSTATE in front separates a refusal for lack of privilege, 42501 in
            // PostgreSQL, from a statement that failed for another reason.
            return e.sqlState() + " " + testsupport::mensagemServidor(e);
        }
        return {};
    }
    static QString numera(int codNF, const QString& tipo)
    {
        // This builds the statement without running it, so the same text serves the refusals and
        // the calls that must succeed.
        return QStringLiteral("SELECT NumGer FROM SpGeraNF(%1, 'ANA DA SILVA', '123.456.789-00', '', 'RUA A, 1', 'CENTRO', "
                              "'NITEROI', '24000-000', 'RJ', 'S', '%2', 'N')")
            .arg(codNF)
            .arg(tipo);
    }
    // What numbering and emission write: the documents, their movements and the fiscal counters.
    QString escritoDocumentos()
    {
        // The ordering inside string_agg makes two snapshots comparable. Without any document or
        // movement the aggregate is null and so is the whole string, so take the snapshot after a
        // receipt has been booked.
        return um("SELECT (SELECT string_agg(Cod_NF || ':' || coalesce(Num_NF::text, '-') || ':' || coalesce(Flg_Sit, '-') || "
                  "':' || coalesce(Nom_Dst, '-') || ':' || coalesce(Flg_Rec, '-'), ' ' ORDER BY Cod_NF) FROM TbNFEmitida) || ' | ' || "
                  "(SELECT string_agg(Num_BCX || '.' || Num_Aut || ':' || Dsc_His || ':' || coalesce(Num_NF::text, '-'), ' ' "
                  "ORDER BY Num_BCX, Num_Aut) FROM TbMovBcx) || ' | ' || "
                  "(SELECT count(*) FROM TbCtrSequencia WHERE Nom_Seq IN ('NUM_NF', 'NUM_REC'))");
    }
};

// Three logins cover the three limits: the owner of the bulletin, another cashier of the same
// branch, and a holder of the documents right, who is stopped at the border of the branch.
TEST_F(DonoDaOperacaoTest, AnotherCashiersDocumentsBulletinAndAnotherBranchsCashAreRefused)
{
    Caixa dono = usuario("DONO", {"MitOpeCxa"});
    Caixa outro = usuario("OUTRO", {"MitOpeCxa"});
    Caixa documentos = usuario("DOCS", {"MitOpeNF"});
    const int bcx = abreBcx(dono);
    // An error text turns into 0 here, so the assertion below also catches a receipt that failed.
    const int doc = recebeEm(*dono.conexao, dono.codigo, bcx, lista({Linha{10, 1}})).toInt();
    ASSERT_GT(doc, 0);
    sql("INSERT INTO TbNFEmitida (Sgl_Uni, Num_BCX, Cod_CFO, Nom_Dst, Flg_Sit, Flg_Rec) "
        "VALUES ('NOR', 900, '5.933', 'OUTRA FILIAL', 'N', 'S')");
    const int docNorte = um("SELECT Cod_NF FROM TbNFEmitida WHERE Sgl_Uni = 'NOR'").toInt();
    const QString documentosAntes = escritoDocumentos();
    // Num_AutUlt would reveal an authentication number used up by a refused call, and the list of
    // Num_CCF a consolidated cash opened for the other branch.
    const QString bulletinsAntes = um("SELECT string_agg(Sgl_Uni || Num_BCX || ':' || Num_AutUlt, ' ' ORDER BY Num_BCX) "
                                      "FROM TbBCX") + um("SELECT string_agg(Sgl_Uni || Num_CCF, ' ') FROM TbCCF");

    const QString deOutroUsuario = QStringLiteral("42501 O documento %1 é de um BCX de outro usuário.").arg(doc);
    const QString deOutraFilial = QStringLiteral("42501 O documento %1 é de outra filial.").arg(docNorte);
    const struct {
        Caixa& quem;
        QString comando;
        QString recusa;
    } casos[] = {
        {outro, numera(doc, "N"), deOutroUsuario},
        {outro, numera(doc, "R"), deOutroUsuario},
        {outro, QStringLiteral("SELECT SpEmiteNF(%1, 'NF')").arg(doc), deOutroUsuario},
        {documentos, numera(docNorte, "N"), deOutraFilial},
        {documentos, QStringLiteral("SELECT SpEmiteNF(%1, 'RC')").arg(docNorte), deOutraFilial},
        {outro, QStringLiteral("SELECT SpCalculaAutenticacao('CTR', %1)").arg(bcx),
         "42501 Este BCX não pertence ao usuário conectado."},
        {outro, "SELECT SpNovoCCF('NOR')", "42501 O caixa da filial NOR não pode ser operado nesta filial."},
        {outro, QStringLiteral("SELECT SpIncBCX('NOR', 0, '', -1, 1, %1, current_date)").arg(outro.codigo),
         "42501 O caixa da filial NOR não pode ser operado nesta filial."},
    };
    // A command that runs gives an empty string, which matches none of the expected texts.
    for (const auto& caso : casos)
        EXPECT_EQ(recusa(caso.quem, caso.comando), caso.recusa) << caso.comando.toStdString();
    EXPECT_EQ(escritoDocumentos(), documentosAntes);
    EXPECT_EQ(um("SELECT string_agg(Sgl_Uni || Num_BCX || ':' || Num_AutUlt, ' ' ORDER BY Num_BCX) FROM TbBCX")
                  + um("SELECT string_agg(Sgl_Uni || Num_CCF, ' ') FROM TbCCF"),
              bulletinsAntes);
}

// The cashier numbers and emits the documents of his own bulletin; the holder of the documents screen's right
// those of any bulletin of the branch.
TEST_F(DonoDaOperacaoTest, TheOwnerAndTheDocumentsScreenEmit)
{
    Caixa dono = usuario("DONO", {"MitOpeCxa"});
    Caixa documentos = usuario("DOCS", {"MitOpeNF"});
    const int bcx = abreBcx(dono);
    const int recibo = recebeEm(*dono.conexao, dono.codigo, bcx, lista({Linha{10, 1}})).toInt();
    const int nota = recebeEm(*dono.conexao, dono.codigo, bcx, lista({Linha{11, 1}})).toInt();
    // The final query sorts by Cod_NF, so its expected text depends on the receipt's code being
    // the lower one.
    ASSERT_GT(nota, recibo);

    // Types R and N count separately: each document here is the first of its kind, and both get
    // number 1.
    EXPECT_EQ(dono.conexao->execParams(numera(recibo, "R"), {}).value(0).toInt(), 1);
    dono.conexao->execute(QStringLiteral("SELECT SpEmiteNF(%1, 'RC')").arg(recibo));
    EXPECT_EQ(documentos.conexao->execParams(numera(nota, "N"), {}).value(0).toInt(), 1);
    documentos.conexao->execute(QStringLiteral("SELECT SpEmiteNF(%1, 'NF')").arg(nota));
    // Read as number, Flg_Sit and Flg_Rec: the document emitted as RC ends as 1, N, N and the one
    // emitted as NF as 1, E, N. The btrim drops padding that would break the comparison.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Num_NF || btrim(Flg_Sit) || Flg_Rec, ' ' ORDER BY Cod_NF) FROM TbNFEmitida "
                                "WHERE Cod_NF IN (%1, %2)").arg(recibo).arg(nota)),
              "1NN 1EN");
    // Numbering fills the mark of its own kind in the movement's text and leaves the other: type R
    // replaced <REC> and kept <NF>, type N did the reverse.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(Dsc_His, ' / ' ORDER BY Num_Aut) FROM TbMovBcx WHERE Num_BCX = %1").arg(bcx)),
              "RECEBIDO <NF>  1  / RECEBIDO  1  <REC>");
}
