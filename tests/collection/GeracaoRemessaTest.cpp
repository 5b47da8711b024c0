#include "collection/GeracaoRemessa.h"
#include "tests/collection/CobrancaFixture.h"

#include <QFile>
#include <sys/stat.h>
#include <thread>

using tolbrin::GeraRemessa;
using tolbrin::ResultadoRemessa;

// Students 10 to 13 with instalments 2, 3 and 4 due 30, 60 and 90 days from today.
class GeracaoRemessaTest : public CobrancaTest {
protected:
    void SetUp() override
    {
        CobrancaTest::SetUp();
        for (int aluno = 10; aluno <= 13; ++aluno)
            this->aluno(aluno, QStringLiteral("ALUNO %1").arg(aluno));
    }
    QDate dia(int dias) { return QDate::fromString(um(QStringLiteral("SELECT current_date + %1").arg(dias)), Qt::ISODate); }
    QString nome(int numero) { return "CB" + hojeDDMM() + QString::number(numero).rightJustified(2, '0') + ".REM"; }
    QByteArray conteudo(const QString& arquivo)
    {
        QFile f(pasta.filePath(arquivo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The document numbers of a file's detail records, in order.
    QStringList documentos(const QByteArray& arquivo)
    {
        QStringList docs;
        for (const QByteArray& linha : arquivo.split('\n'))
            if (linha.startsWith('1'))
                docs << QString::fromLatin1(linha.mid(110, 10));
        return docs;
    }
    QStringList documentosDoLote(int lote)
    {
        const QString docs = um(QStringLiteral("SELECT string_agg(NNumDoc, ' ' ORDER BY Num_Per, Cod_Alu, Cod_Cur, Num_Niv, "
                                               "Num_Tur, Pla_Pgto, Num_Par) FROM TbFF WHERE CodSeqRem = %1")
                                    .arg(lote));
        return docs.split(' ', Qt::SkipEmptyParts);
    }
    QString escrito()
    {
        return um("SELECT (SELECT count(*) FROM TbRemBco) || ' ' || (SELECT count(*) FROM TbFF WHERE CodSeqRem IS NOT NULL) "
                  "|| ' ' || (SELECT count(*) FROM TbCtrSequencia WHERE Nom_Seq = 'NNUMDOC')");
    }
    // A generation on a connection of its own, for another thread.
    ResultadoRemessa geraEmOutraConexao(const QString& nomeConexao, QDate inicio, QDate fim, QString* erro)
    {
        db::Connection c(nomeConexao);
        c.open(database->as(gerador(), CodificaSenha("REM123")));
        try {
            return GeraRemessa(c, inicio, fim);
        } catch (const db::DbError& e) {
            *erro = e.message();
        }
        return {};
    }
};

TEST_F(GeracaoRemessaTest, TheFileTakesTheDaysNameAndCarriesTheMarkedTitlesInKeyOrder)
{
    const ResultadoRemessa r = GeraRemessa(comoGerador(), dia(1), dia(65));
    EXPECT_EQ(r.titulos, 8);
    EXPECT_EQ(r.arquivo, pasta.filePath(nome(1)));
    EXPECT_EQ(arquivos(), QStringList{nome(1)});
    const QByteArray arquivo = conteudo(nome(1));
    EXPECT_EQ(arquivo.size(), 18 * 402);
    EXPECT_EQ(arquivo.mid(110, 7), QByteArray::number(r.lote).rightJustified(7, '0'));
    EXPECT_EQ(documentos(arquivo), documentosDoLote(r.lote));
    EXPECT_EQ(documentos(arquivo).first(), "0000000001");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbRemBco WHERE CodSeqRem = %1 AND DatRem = current_date").arg(r.lote)), "1");
}

// The file takes the permissions of any new file of the user (umask 022: readable by all), not those of the
// temporary file it was written to (its owner's alone): the bank's program may read the folder as another user.
TEST_F(GeracaoRemessaTest, TheFileIsReadableAsAnyNewFileOfTheUser)
{
    const mode_t anterior = ::umask(022);
    const ResultadoRemessa r = GeraRemessa(comoGerador(), dia(1), dia(65));
    ::umask(anterior);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(r.arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A failure after the file was written (the commit itself refuses here) leaves no file, no temporary file and
// nothing in the database.
TEST_F(GeracaoRemessaTest, AnErrorAfterTheWriterLeavesNoFileAndNothingWritten)
{
    sql("CREATE FUNCTION dbo.TgRecusaLote() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN RAISE EXCEPTION 'Recusado na confirmação.'; END$$");
    sql("CREATE CONSTRAINT TRIGGER TgRecusaLote AFTER INSERT ON dbo.TbRemBco DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION dbo.TgRecusaLote()");
    try {
        GeraRemessa(comoGerador(), dia(1), dia(65));
        ADD_FAILURE() << "generated";
    } catch (const tolbrin::ErroRenomeacao&) {
        ADD_FAILURE() << "failed after the commit";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("Recusado na confirmação.")) << e.message().toStdString();
    }
    EXPECT_EQ(arquivos(), QStringList{});
    EXPECT_EQ(escrito(), "0 0 0");
}

TEST_F(GeracaoRemessaTest, ATakenNameIsRefusedNamingTheFileAndTheHundredthBatchOfTheDayIsZeroZero)
{
    QFile tomado(pasta.filePath(nome(1)));
    ASSERT_TRUE(tomado.open(QIODevice::WriteOnly));
    tomado.write("do banco");
    tomado.close();
    try {
        GeraRemessa(comoGerador(), dia(1), dia(65));
        ADD_FAILURE() << "replaced";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "O arquivo " + pasta.filePath(nome(1)) + " já existe: a remessa não foi gerada.");
    }
    EXPECT_EQ(conteudo(nome(1)), "do banco");
    EXPECT_EQ(arquivos(), QStringList{nome(1)});
    EXPECT_EQ(escrito(), "0 0 0");

    sql("INSERT INTO TbRemBco (CodSeqRem, DatRem) SELECT 1000 + g, current_date FROM generate_series(1, 99) g");
    const ResultadoRemessa r = GeraRemessa(comoGerador(), dia(1), dia(65));
    EXPECT_EQ(r.arquivo, pasta.filePath(nome(0)));
    EXPECT_EQ(arquivos(), (QStringList{nome(0), nome(1)}));
}

// Two workstations generate overlapping intervals at once: they take turns, no title goes in both, and the
// files are the day's first and second.
TEST_F(GeracaoRemessaTest, TwoGenerationsAtOnceShareNoTitle)
{
    gerador();
    ResultadoRemessa a, b;
    QString erroA, erroB;
    const QDate d1 = dia(1), d31 = dia(31), d65 = dia(65), d95 = dia(95);
    std::thread ta([&] { a = geraEmOutraConexao("geracao_a", d1, d65, &erroA); });
    std::thread tb([&] { b = geraEmOutraConexao("geracao_b", d31, d95, &erroB); });
    ta.join();
    tb.join();
    ASSERT_EQ(erroA, "");
    ASSERT_EQ(erroB, "");
    EXPECT_EQ(arquivos(), (QStringList{nome(1), nome(2)}));
    const QStringList docsA = documentos(conteudo(QFileInfo(a.arquivo).fileName()));
    const QStringList docsB = documentos(conteudo(QFileInfo(b.arquivo).fileName()));
    EXPECT_EQ(docsA, documentosDoLote(a.lote));
    EXPECT_EQ(docsB, documentosDoLote(b.lote));
    EXPECT_EQ(docsA.size() + docsB.size(), 12);
    for (const QString& d : docsA)
        EXPECT_FALSE(docsB.contains(d)) << d.toStdString();
}

// A receipt settles an instalment while the generation runs: the generation waits for it and leaves the
// instalment out of the file and the marks alike.
TEST_F(GeracaoRemessaTest, AReceiptRacingTheGenerationKeepsFileAndMarksInAgreement)
{
    gerador();
    const QDate inicio = dia(1), fim = dia(65);
    adminConnection->begin();
    adminConnection->execute("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = current_date WHERE Cod_Alu = 10 AND Num_Par = 2");
    ResultadoRemessa r;
    QString erro;
    std::thread t([&] { r = geraEmOutraConexao("geracao_corrida", inicio, fim, &erro); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    adminConnection->commit();
    t.join();
    ASSERT_EQ(erro, "");
    EXPECT_EQ(r.titulos, 7);
    EXPECT_EQ(documentos(conteudo(QFileInfo(r.arquivo).fileName())), documentosDoLote(r.lote));
    EXPECT_EQ(um("SELECT coalesce(CodSeqRem::text, 'livre') FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 2"), "livre");
}

// The folder is resolved and checked when the file is written, whatever was stored since the settings were saved:
// a folder that climbs out with "..", a missing one, a file and a relative path are each refused in Portuguese,
// before a batch number is drawn, and nothing is written anywhere.
TEST_F(GeracaoRemessaTest, AStoredFolderThatIsNoExistingDirectoryOrClimbsIsRefusedAndNothingIsWritten)
{
    QDir(pasta.path()).mkdir("sub");
    QFile arquivo(pasta.filePath("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QString existente = "Escolha uma pasta existente para os arquivos de remessa.";
    const struct {
        QString pasta;
        QString mensagem;
    } casos[] = {
        {pasta.filePath("sub/.."), "não pode conter \"..\""},
        {pasta.filePath("sub/../../"), "não pode conter \"..\""},
        {pasta.filePath("falta"), existente},
        {pasta.filePath("arquivo"), existente},
        {"remessa", existente},
        {"", existente},
    };
    const QString contador = "SELECT coalesce(max(Num_Seq), 0) FROM TbCtrSequencia WHERE Nom_Seq = 'CODSEQREM'";
    const QString antes = um(contador);
    for (const auto& caso : casos) {
        db::Query q(*adminConnection, "UPDATE TbParametros SET PathArqCobRem = :p");
        q.bind("p", caso.pasta).exec();
        try {
            GeraRemessa(comoGerador(), dia(1), dia(65));
            ADD_FAILURE() << caso.pasta.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().startsWith("A pasta dos arquivos de remessa (" + caso.pasta + ")"))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(caso.mensagem)) << e.message().toStdString();
        }
        EXPECT_EQ(escrito(), "0 0 0") << caso.pasta.toStdString();
        EXPECT_EQ(um(contador), antes);
    }
    EXPECT_EQ(arquivos(), QStringList{"arquivo"});
}
