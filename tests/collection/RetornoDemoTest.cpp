/*
 * Takes the return file stored by the demo data through the same two steps a user would, preparing
 * it and then booking it, and checks what reaches the database. The file's bytes are written to a
 * real file on disk, since PreparaRetorno reads from a path. Its result is handed on to
 * ProcessaRetorno together with an open cash book, so the test must open that book first.
 */
#include "collection/ProcessamentoRetorno.h"
#include "tests/collection/CobrancaFixture.h"

#include <QFile>

using namespace tolbrin;

// The bank's answer to the demo's sent batch, as the demo's first start writes it for the user: a file of the
// day the demo was built that the parser takes as the branch's, and that Tolbrin books in full on a bulletin of
// its own.
class RetornoDemoTest : public CobrancaTest {
protected:
    void SetUp() override
    {
        // Goes straight to CoreTest's set-up, passing over CobrancaTest's own, so that aplicaDemo
        // supplies the data for this class.
        CoreTest::SetUp();
        aplicaDemo();
    }
};

TEST_F(RetornoDemoTest, TheReturnFileOfTheSentBatchIsReadAsTheBranchsAndSettlesItsOpenTitles)
{
    if (HasFatalFailure())
        return;
    // Base64 carries the binary column as plain text, so the CR LF pairs and blanks arrive byte
    // for byte.
    db::Query q(*adminConnection, "SELECT Nom_Arq, encode(Conteudo, 'base64') FROM TbArquivoDemo");
    q.exec();
    ASSERT_TRUE(q.first());
    const QString nome = q.value(0).asString();
    const QByteArray bytes = QByteArray::fromBase64(q.value(1).asString().toLatin1());
    EXPECT_EQ(nome, "CB" + hojeDDMM() + "01.RET");
    EXPECT_EQ(bytes.count("\r\n"), 4);
    // Header, two details and trailer: four records of 400 columns plus CR LF, 4 * 402 = 1608
    // bytes.
    EXPECT_EQ(bytes.size(), 4 * 402);
    QFile arquivo(pasta.filePath(nome));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(bytes);
    arquivo.close();

    const QString usuario = criaUsuario("RETORNO", "RET123", {"MnuRetorno"});
    const int codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "'").toInt();
    sql(QStringLiteral("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni, Dat_BCX) "
                       "VALUES ('CEN', 70, %1, 'A', 0, current_date)")
            .arg(codUsu));
    db::Connection& c = sessao(usuario);
    const RetornoPreparado p = PreparaRetorno(c, arquivo.fileName());
    EXPECT_EQ(p.retorno.aviso, 46);
    EXPECT_FALSE(p.avisoInferior);
    EXPECT_EQ(p.retorno.credito, QDate::fromString(um("SELECT current_date"), Qt::ISODate));
    ASSERT_EQ(p.retorno.liquidacoes.size(), 2);
    EXPECT_EQ(p.retorno.liquidacoes[0].NNumDoc, "0000090002");
    EXPECT_EQ(p.retorno.liquidacoes[0].chave.Cod_Alu, 8002);
    EXPECT_EQ(p.retorno.liquidacoes[1].NNumDoc, "0000090003");

    const RetornoProcessado r = ProcessaRetorno(c, p, codUsu, ConferePreRequisitos(c, codUsu, "CEN"));
    for (const LiquidacaoProcessada& l : r.liquidacoes)
        EXPECT_FALSE(l.erroLiquidacao || l.erroValor) << l.linha.NNumDoc.toStdString();
    // The title is the instalment less its rounded percentage discount plus the bank's tariff. The
    // flag tells whether the paid amount equals it: 8001 is settled for another amount, while 8002
    // and 8003 match exactly.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Cod_Bxa || ':' || (Vlr_Pgt = l.Titulo), ' ' ORDER BY Cod_Alu) "
                 "FROM TbFF f CROSS JOIN LATERAL (SELECT coalesce(f.Vlr_Par, 0) - round(coalesce(f.Vlr_Par, 0) * "
                 "coalesce(f.Per_Des, 0) * 0.01, 2) + coalesce(f.VlrTarCob, 0) AS Titulo) l WHERE CodSeqRem = 900"),
              "8001:3:false 8002:3:true 8003:3:true");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbRetBcoErro WHERE CodSeqRet = %1").arg(r.CodSeqRet)), "0");
    // Credits and debits must cancel out. A sum over no rows would be null, so "0.00" also proves
    // that movements were booked.
    EXPECT_EQ(um("SELECT sum(Vlr_Cre) - sum(Vlr_Deb) FROM TbMovBcx WHERE Num_BCX = 70"), "0.00");
}
