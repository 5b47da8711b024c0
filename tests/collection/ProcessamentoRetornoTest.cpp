/*
 * Exercises a bank return file from its raw records to settled instalments, cash movements, error
 * rows, reports and screens, checked against a live database and a file folder. The fixtures build
 * on one another: the first sends a batch and opens bulletin 7, one adds a cashier who competes
 * with the return, and one adds a login and captured dialogs so that screens can be clicked.
 * Record helpers build lines, grava writes them to the folder, PreparaRetorno reads the file, and
 * ProcessaRetorno records and books it on the bulletin that ConferePreRequisitos returned.
 * Document numbers, due days and the return counter all come from the shared setup, so a change
 * there reaches the expected strings of many tests.
 */
#include "collection/ProcessamentoRetorno.h"
#include "collection/RelatoriosRetorno.h"
#include "collection/TDMTolbrin.h"
#include "collection/ConsultasCobranca.h"
#include "collection/EscolhaArquivoRetorno.h"
#include "collection/TFrmConsultaCobranca.h"
#include "collection/TFrmEstPagto.h"
#include "collection/TFrmSelecaoDicas.h"
#include "collection/TFrmLoteRetorno.h"
#include "collection/TFrmValidaRet.h"
#include "collection/ValidacaoRetorno.h"
#include "collection/VisualizacaoRetorno.h"
#include "collection/TFrmVisualret.h"
#include "collection/Tolbrin.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/PageModel.h"
#include "tests/collection/CobrancaFixture.h"
#include "tests/collection/RetornoFixture.h"
#include "tests/support/PaginaLegivel.h"
#include "tests/support/Recusa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <thread>

using namespace tolbrin;

namespace {
}  // namespace

// Batch 5 of students 10-16 (instalments 2 and 3, documents 1-14 in key order, each 250.00 + 2.50 fee; FABI's
// first open one carries a 100.00 credit) answered by the bank; the return's user holds only MnuRetorno and has
// bulletin 7 open.
class ProcessamentoRetornoTest : public CobrancaTest {
protected:
    // The order of the steps matters: the settled first instalment and the credit must be in place
    // before the batch is generated, because a title keeps the balance it carried when it was
    // sent.
    void SetUp() override
    {
        CobrancaTest::SetUp();
        // Seven students with two titles each give document = (student - 10) * 2 + instalment - 1.
        // So 13/2 is 3 * 2 + 1 = 7 and 16/3 is 6 * 2 + 2 = 14. The literal document numbers in the
        // tests rest on this, and a - 10 must stay within the seven names.
        for (int a = 10; a <= 16; ++a)
            aluno(a, QStringList{"ANA", "BETO", "CAIO", "DORA", "EDU", "FABI", "GIL"}[a - 10]);
        // With instalment 1 settled, the credit inserted next falls on instalment 2 of student 15.
        // That title is therefore paid with 152.50, which is 252.50 - 100.00.
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 15 AND Num_Par = 1");
        sql("INSERT INTO TbSaldoDebCre (Num_Per, Cod_Alu, Cod_Cur, Num_Niv, Flg_DebCre, Per_DebCreAcu) "
            "VALUES ('2026/3', 15, 1, 1, 'C', 10)");
        loteObtido(5);
        // Instalments fall due on days 0, 30 and 60 counted from today. The range from day 1 to
        // day 65 leaves out the first and takes in the other two, which gives the fourteen titles
        // of batch 5.
        TDMTolbrin(comoGerador()).GeraRemCobBco(5, dia(1), dia(65));
        // Each operation gets a history text made of H and its own type, so a movement read back
        // as HTB or HRU shows which operation booked it. RM and RF share one account, so there the
        // account number alone would not tell them apart.
        sql("UPDATE TbOpeCaixa SET Num_CntCre = CASE Tip_Ope WHEN 'RM' THEN '3.1.01' WHEN 'RF' THEN '3.1.01' "
            "WHEN 'RU' THEN '3.1.04' WHEN 'TB' THEN '3.1.05' END, Dsc_His = 'H' || Tip_Ope "
            "WHERE Tip_Ope IN ('RM', 'RF', 'RU', 'TB')");
        // The bank's deposit is booked on the debit side, so DC gets a debit account where the
        // four operations above get a credit one.
        sql("UPDATE TbOpeCaixa SET Num_CntDeb = '1.1.02', Dsc_His = 'HDC' WHERE Tip_Ope = 'DC'");
        // The deposit account must also exist in the unit's chart of accounts: pointing DC at an
        // account that is not there makes the prerequisites refuse the return.
        sql("INSERT INTO TbPlaConta (Sgl_Uni, Num_Cnt, Nom_Cnt) VALUES ('CTR', '1.1.02', 'BANCO')");
        usuario = criaUsuario("RETORNO", "RET123", {"MnuRetorno"});
        codUsu = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + usuario + "'").toInt();
        // Status A is an open bulletin. It belongs to codUsu because a return can be booked only
        // on a bulletin of the connected user, and ConferePreRequisitos finds number 7 through
        // this row.
        sql(QStringLiteral("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni, Dat_BCX) "
                           "VALUES ('CTR', 7, %1, 'A', 0, current_date)")
                .arg(codUsu));
        QDir(pasta.path()).mkdir("OLD");
    }

    // Takes today from the database rather than from the test process, so the dates written into
    // files agree with the current_date used in the SQL checks.
    QDate dia(int dias) { return QDate::fromString(um(QStringLiteral("SELECT current_date + %1").arg(dias)), Qt::ISODate); }

    // Builds a line without payment data, for acceptances, rejections and other notices. The
    // instalment's key and the document number are given separately, so a test can make them
    // disagree on purpose.
    retorno::Titulo titulo(const QString& ocorrencia, int aluno, int parcela, int doc)
    {
        retorno::Titulo t;
        t.ocorrencia = ocorrencia;
        t.aluno = aluno;
        t.parcela = parcela;
        // Documents are ten digits padded with zeros, so 7 becomes 0000000007, the form in which
        // TbFF keeps them.
        t.documento = QByteArray::number(doc).rightJustified(10, '0');
        t.credito = dia(31);
        return t;
    }
    // Adds the payment to a plain line. Amounts are whole cents: 25250 is 252.50, the 250.00
    // instalment plus the 2.50 fee. Pass juros only when the line is to state interest; pago must
    // then already include it, as in 25750 with 500.
    retorno::Titulo pago(const QString& ocorrencia, int aluno, int parcela, int doc, int diaPagto, qint64 pago,
                         qint64 juros = 0)
    {
        retorno::Titulo t = titulo(ocorrencia, aluno, parcela, doc);
        t.ocorreu = dia(diaPagto);
        // Instalment 1 is due today and each later one 30 days after the one before, so instalment
        // 3 is due on day 60. A payment day above this makes the line late.
        t.vencimento = dia(30 * (parcela - 1));
        t.valor = 25250;
        t.pago = pago;
        t.juros = juros;
        return t;
    }

    // Writes the bytes unchanged, so damaged files can be built too. The file is closed when f
    // leaves scope, before a caller can use the returned path. EXPECT is used because the fatal
    // ASSERT macros cannot stand in a function that returns a value.
    QString grava(const QString& nome, const QByteArray& bytes)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    // Runs the whole path without a screen. The prerequisites come first, so a missing account or
    // bulletin is reported before the file is read, and the bulletin they return is the one that
    // receives the booking.
    RetornoProcessado processa(db::Connection& c, const QString& arquivo)
    {
        const int bcx = ConferePreRequisitos(c, codUsu, "CTR");
        return ProcessaRetorno(c, PreparaRetorno(c, arquivo), codUsu, bcx);
    }

    // Turns the outcome into text that a test can compare. A refusal can come from the application
    // as RetornoRecusado or from the database as DbError. A file that goes through returns a
    // marker text, so an unexpected success fails the comparison visibly.
    QString recusa(db::Connection& c, const QString& arquivo)
    {
        try {
            processa(c, arquivo);
        } catch (const RetornoRecusado& e) {
            return e.mensagem();
        } catch (const db::DbError& e) {
            return testsupport::mensagemSemContexto(e);
        }
        return "<processado>";
    }

    // One file with sixteen lines: three acceptances (02), three rejections (03, 24, 03), eight
    // liquidations (06, 15, 17) and one line each of 10 and 16. The three rejected titles carry 2
    // + 2 + 1 nonzero two-digit reasons, which equals the 5 in the summary, while the screen
    // speaks of 3 rejected titles.
    QByteArray arquivoCompleto()
    {
        retorno::Titulo rej2 = titulo("03", 11, 2, 3);
        rej2.motivos = "080900000000";
        retorno::Titulo cep = titulo("24", 12, 2, 5);
        cep.motivos = "480077000000";
        // The line names instalment 12/3 but carries document 99, while the instalment holds
        // document 6. The rejection must therefore not free it.
        retorno::Titulo reenviado = titulo("03", 12, 3, 99);
        reenviado.motivos = "200000000000";
        // Student 0 and document 9999 match nothing in the database. The line must still be kept
        // as an unmatched liquidation with its 100.00 paid.
        retorno::Titulo desconhecido = pago("06", 0, 2, 9999, 20, 10000);
        desconhecido.periodo = "0000/0";
        return retorno::arquivo(
            123, dia(31),
            {titulo("02", 10, 2, 1), titulo("02", 10, 3, 2), titulo("02", 16, 3, 14), rej2, cep, reenviado,
             pago("06", 10, 2, 1, 30, 25250), pago("06", 10, 3, 2, 61, 25750, 500), pago("06", 13, 2, 7, 31, 25250),
             pago("15", 13, 3, 8, 20, 25000), pago("17", 14, 2, 9, 25, 25250), pago("06", 15, 2, 11, 25, 15250),
             pago("06", 16, 2, 13, 25, 25250), desconhecido, titulo("10", 11, 3, 4), titulo("16", 11, 3, 4)});
    }

    // Instalment 16/2 was paid at the desk meanwhile; 16/3 belongs to a batch that has no row; EDU pre-enrolled.
    void cenarioCompleto()
    {
        // The instalment is settled after its title was sent, so the bank's payment of document 13
        // finds nothing open and becomes a liquidation error.
        sql("UPDATE TbFF SET Cod_Bxa = 1 WHERE Cod_Alu = 16 AND Num_Par = 2");
        // Batch 77 has no row in TbRemBco, so the acceptance of 16/3 has no count to raise. The
        // batch must come back in remessasNaoAtualizadas instead of failing the return.
        sql("UPDATE TbFF SET CodSeqRem = 77 WHERE Cod_Alu = 16 AND Num_Par = 3");
        sql("UPDATE TbMatricula SET Flg_Mat = 'PM' WHERE Cod_Alu = 14");
        // A return is recorded under the file's notice number plus this counter. Notice 123 with
        // counter 4 becomes 127, and the counter then moves to 5.
        sql("UPDATE TbSequencias SET CodSeqRetAux = 4");
    }

    // Both are filled by SetUp and describe the same user. Sessions are opened by the name, while
    // the booking calls take the code that owns bulletin 7.
    QString usuario;
    int codUsu = 0;
};

// Follows one mixed file through everything it may touch: the return's row, freed titles, the
// batch count, settled instalments, balances, error rows, movements and finally the move of the
// file. The expected values depend on one another, so an amount changed in arquivoCompleto has to
// be carried through all of them.
TEST_F(ProcessamentoRetornoTest, AReturnIsRecordedFreesRejectionsCountsAcceptancesAndBooksTheLiquidations)
{
    cenarioCompleto();
    const QString arquivo = grava("CB141201.RET", arquivoCompleto());

    const RetornoPreparado p = PreparaRetorno(sessao(usuario), arquivo);
    EXPECT_FALSE(p.avisoInferior);
    EXPECT_EQ(ResumoRetorno(p.retorno),
              "Retorno processado com Sucesso!\r\n\r\nNeste Retorno Temos:\r\n"
              "----------------------------------------------------------\r\n"
              "Aceitos: 3\r\nRejeitados: 5\r\nLiquidados: 8\r\nCaducados: 1\r\nAviso de Liquidações Futuras: 1");
    const RetornoProcessado r = ProcessaRetorno(sessao(usuario), p, codUsu, ConferePreRequisitos(sessao(usuario), codUsu, "CTR"));

    // 123 from the file plus counter 4. The next check pins the counter value that was used, not
    // the one left behind.
    EXPECT_EQ(r.CodSeqRet, 127);
    EXPECT_EQ(r.CodSeqRetAux, 4);
    // Three titles were rejected but two are freed, because 12/3 was named by a document that is
    // not its own.
    EXPECT_EQ(r.liberados, 2);
    EXPECT_EQ(r.remessasNaoAtualizadas, QList<int>{77});
    EXPECT_EQ(MensagemRemessasNaoAtualizadas(r.remessasNaoAtualizadas).toStdString(),
              "ATENÇÃO!\r\n Não foi possível atualizar informações sobre a(s) remessa(s) .77.");
    // Writes each liquidation as its document plus L when no open instalment was found and V when
    // the amount differs. Document 7 was paid one day late without the 5.00 fine, and document 8
    // was paid 250.00 instead of 252.50. Document 2 was also a day late but included the fine, so
    // it stays unmarked.
    QStringList flags;
    for (const LiquidacaoProcessada& l : r.liquidacoes)
        flags << l.linha.NNumDoc + (l.erroLiquidacao ? "L" : "") + (l.erroValor ? "V" : "");
    EXPECT_EQ(flags, (QStringList{"0000000001", "0000000002", "0000000007V", "0000000008V", "0000000009",
                                  "0000000011", "0000000013L", "0000009999L"}));

    // The stored hash has 32 bytes, the length of a SHA-256 digest.
    EXPECT_EQ(um("SELECT CodSeqRet || ' ' || CodSeqRetAux || ' ' || CodEmpBco || ' ' || (DatRet = current_date + 31) "
                 "|| ' ' || Sgl_Uni || ' ' || Num_BCX || ' ' || length(Sha256) FROM TbRetBco"),
              "127 4 4321 true CTR 7 32");
    EXPECT_EQ(um("SELECT CodSeqRetAux FROM TbSequencias"), "5");
    // Rejected and freed: 11/2 and 12/2; 12/3 was named by another document and stays marked.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ':' || coalesce(NNumDoc, '-') || ':' || "
                 "coalesce(CodSeqRem::text, '-') || ':' || coalesce(NNumBco, '-'), ' ' ORDER BY Cod_Alu, Num_Par) "
                 "FROM TbFF WHERE Cod_Alu IN (11, 12) AND Num_Par IN (2, 3)"),
              "11/2:-:-:- 11/3:0000000004:5:00000000004 12/2:-:-:- 12/3:0000000006:5:00000000006");
    // Two of the three acceptances belong to batch 5, namely 10/2 and 10/3. The third, 16/3, now
    // points to batch 77 and must not be counted here.
    EXPECT_EQ(um("SELECT QtdTitAct FROM TbRemBco WHERE CodSeqRem = 5"), "2");

    // Cod_Bxa 3 marks instalments settled by the return, and six of the eight liquidations reach
    // it. 13/2 and 13/3 are settled at the amount actually paid in spite of their difference. 13/2
    // shows a fine of 0.00 although 5.00 was owed, because its line stated no interest.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || '/' || Num_Par || ' ' || Cod_Bxa || ' ' || (Dat_Pgt - current_date) || ' ' "
                 "|| Vlr_Pgt || ' ' || Vlr_Mul || ' ' || CodSeqRet || ' ' || Num_BCX || ' ' || Num_Alt || ' ' || "
                 "(Cod_Usu = " + QString::number(codUsu) + ") || ' ' || (Dat_HorPgt IS NOT NULL), ' | ' "
                 "ORDER BY Cod_Alu, Num_Par) FROM TbFF WHERE Cod_Bxa = 3"),
              "10/2 3 30 252.50 0.00 127 7 1 true true | 10/3 3 61 257.50 5.00 127 7 1 true true | "
              "13/2 3 31 252.50 0.00 127 7 1 true true | 13/3 3 20 250.00 0.00 127 7 1 true true | "
              "14/2 3 25 252.50 0.00 127 7 1 true true | 15/2 3 25 152.50 0.00 127 7 1 true true");
    // Settling 14/2 changes the enrolment flag from PM, set in cenarioCompleto, to MP.
    EXPECT_EQ(um("SELECT Flg_Mat FROM TbMatricula WHERE Cod_Alu = 14"), "MP");
    // The title carried the whole balance of 10, so nothing is left and the row is gone. When a
    // larger balance exists, the remainder stays.
    EXPECT_EQ(um("SELECT count(*) FROM TbSaldoDebCre WHERE Cod_Alu = 15"), "0");
    // Sums by student: 252.50 + 257.50 = 510.00 for student 10 and 252.50 + 250.00 = 502.50 for
    // student 13. The four totals add up to 1417.50, the same amount as the bank's deposit in the
    // bulletin.
    EXPECT_EQ(um("SELECT string_agg(Cod_Alu || ':' || Vlr_Acu, ' ' ORDER BY Cod_Alu) FROM TbValorAcuPago"),
              "10:510.00 13:502.50 14:252.50 15:152.50");

    // Code 1 with the line's values; code 2 with title, fine, paid and difference (due - paid).
    EXPECT_EQ(um("SELECT string_agg(CodSeqRet || ' ' || CodErroRet || ' ' || NNumDoc || ' ' || Cod_Alu || '/' || Num_Par || "
                 "' ' || Vlr_Titulo || ' ' || Vlr_Multa || ' ' || Vlr_Pago || ' ' || Vlr_Dif || ' ' || BcoCobrador, ' | ' "
                 "ORDER BY CodErroRet, NNumDoc) FROM TbRetBcoErro"),
              "127 1 0000000013 16/2 252.50 0.00 252.50 0.00 237/01234 | "
              "127 1 0000009999 0/2 252.50 0.00 100.00 0.00 237/01234 | "
              "127 2 0000000007 13/2 252.50 5.00 252.50 5.00 237/01234 | "
              "127 2 0000000008 13/3 252.50 0.00 250.00 2.50 237/01234");

    // Credits per settled line in file order (interest, fee, the rest), then the bank's deposit: the bulletin's
    // balance does not move.
    EXPECT_EQ(um("SELECT string_agg(Num_Aut || ' ' || Vlr_Cre || ' ' || Vlr_Deb || ' ' || Num_Cnt || ' ' || Dsc_His "
                 "|| ' ' || coalesce(Cod_Alu::text, '-'), ' | ' ORDER BY Num_Aut) FROM TbMovBcx WHERE Num_BCX = 7"),
              "1 2.50 0.00 3.1.05 HTB 10 | 2 250.00 0.00 3.1.01 HRM 10 | 3 5.00 0.00 3.1.04 HRU 10 | "
              "4 2.50 0.00 3.1.05 HTB 10 | 5 250.00 0.00 3.1.01 HRM 10 | 6 2.50 0.00 3.1.05 HTB 13 | "
              "7 250.00 0.00 3.1.01 HRM 13 | 8 2.50 0.00 3.1.05 HTB 13 | 9 247.50 0.00 3.1.01 HRM 13 | "
              "10 2.50 0.00 3.1.05 HTB 14 | 11 250.00 0.00 3.1.01 HRM 14 | 12 2.50 0.00 3.1.05 HTB 15 | "
              "13 150.00 0.00 3.1.01 HRM 15 | 14 0.00 1417.50 1.1.02 HDC -");
    // The bulletin's last number must equal the highest movement number: thirteen credits and one
    // deposit.
    EXPECT_EQ(um("SELECT Num_AutUlt FROM TbBCX WHERE Num_BCX = 7"), "14");

    // The file is moved only after processing has succeeded. The return number is passed as well
    // because it becomes part of the name when OLD already holds a file of that name.
    EXPECT_EQ(MoveParaOld(arquivo, r.CodSeqRet), pasta.filePath("OLD/CB141201.RET"));
    EXPECT_EQ(arquivos(), QStringList{});
}

// The interest a line states is booked only up to the fine the instalment owes: paid on its due date, none.
TEST_F(ProcessamentoRetornoTest, TheInterestBookedIsNeverMoreThanTheFineOwed)
{
    // The line states 250.00 of interest but was paid on day 30, the due date. No fine is owed, so
    // the whole 252.50 is split into the 2.50 fee and the 250.00 instalment, with no HRU movement.
    processa(sessao(usuario), grava("CB2.RET", retorno::arquivo(9, dia(31), {pago("06", 10, 2, 1, 30, 25250, 25000)})));
    EXPECT_EQ(um("SELECT Vlr_Pgt || ' ' || Vlr_Mul FROM TbFF WHERE Cod_Bxa = 3"), "252.50 0.00");
    EXPECT_EQ(um("SELECT string_agg(Vlr_Cre || ' ' || Vlr_Deb || ' ' || Dsc_His, ' | ' ORDER BY Num_Aut) FROM TbMovBcx "
                 "WHERE Num_BCX = 7"),
              "2.50 0.00 HTB | 250.00 0.00 HRM | 0.00 252.50 HDC");
}

// A credit entered on FABI's level after her title was sent stays for her later instalments: the title takes only
// the balance it carried.
TEST_F(ProcessamentoRetornoTest, ATitleTakesOnlyTheBalanceItCarried)
{
    // The title was sent while the balance stood at 10, so raising it to 15 now adds 5 that the
    // title does not know about. After settlement 15 - 10 = 5 must remain, and the amount taken
    // must still be 100.00.
    sql("UPDATE TbSaldoDebCre SET Per_DebCreAcu = 15 WHERE Cod_Alu = 15");
    processa(sessao(usuario), grava("CB3.RET", retorno::arquivo(9, dia(31), {pago("06", 15, 2, 11, 25, 15250)})));
    EXPECT_EQ(um("SELECT Vlr_DebCre || Flg_DebCre || ' ' || Vlr_Pgt FROM TbFF WHERE Cod_Bxa = 3"), "100.00C 152.50");
    EXPECT_EQ(um("SELECT Flg_DebCre || ' ' || Per_DebCreAcu FROM TbSaldoDebCre WHERE Cod_Alu = 15"), "C 5.0000000000");
}

// Covers the ways one notice can arrive twice: the same bytes under the same name, the same bytes
// renamed, other bytes with the same notice number, and two connections that both prepared the
// file before either had recorded it.
TEST_F(ProcessamentoRetornoTest, TheSameFileAgainRenamedOrFromTwoConnectionsIsBookedOnce)
{
    const QByteArray bytes = retorno::arquivo(40, dia(31), {pago("06", 10, 2, 1, 30, 25250)});
    const QString primeiro = grava("CB141201.RET", bytes);
    processa(sessao(usuario), primeiro);
    // Moving the first file away frees its name in the return folder, so the next step can write
    // the same name again.
    EXPECT_EQ(MoveParaOld(primeiro, 40), pasta.filePath("OLD/CB141201.RET"));

    const QString lote = "Lote 00040 já foi processado. Favor Verificar o Arquivo.";
    EXPECT_EQ(recusa(sessao(usuario), grava("CB141201.RET", bytes)), lote);
    EXPECT_EQ(recusa(sessao(usuario), grava("CB999999.RET", bytes)), lote);
    // Another file with the same notice.
    EXPECT_EQ(recusa(sessao(usuario), grava("CB141202.RET", retorno::arquivo(40, dia(31), {}))), lote);
    // Kept in OLD without replacing the first one.
    EXPECT_EQ(MoveParaOld(pasta.filePath("CB141201.RET"), 41), pasta.filePath("OLD/CB141201_41.RET"));

    // Two workstations at once: the second waits on the counter and is refused once the first commits.
    const QByteArray outro = retorno::arquivo(41, dia(31), {pago("06", 10, 3, 2, 30, 25250)});
    const QString a = grava("CB141203.RET", outro);
    db::Connection& c1 = sessao(usuario);
    // Both preparations happen before anything is recorded, so neither can notice the other. The
    // refusal therefore has to come from the database when the second one records its return.
    const RetornoPreparado p1 = PreparaRetorno(c1, a);
    const RetornoPreparado p2 = PreparaRetorno(c1, a);
    db::Transaction t(c1);
    // Only the recording step runs here, inside an open transaction, so the test decides when it
    // commits. No liquidation is booked for return 41, which is why a single instalment ends up
    // settled at the end.
    ExecutaSQL(c1, "SELECT * FROM SpGravaRetBco(:e, 41, :d, 7, decode(:s, 'hex'))",
               {{"e", "4321"}, {"d", dia(31)}, {"s", QString::fromLatin1(p1.sha256.toHex())}});
    QString erroSegunda;
    const db::ConnectParams params = database->as(usuario, CodificaSenha("RET123"));
    // The second workstation needs its own connection, because work done through c1 would join the
    // open transaction instead of waiting for it. The database's refusal is caught inside the
    // thread and carried out as text, since an exception that leaves a thread function ends the
    // process.
    std::thread th([&] {
        db::Connection segunda("retorno_segunda");
        segunda.open(params);
        try {
            ProcessaRetorno(segunda, p2, codUsu, 7);
        } catch (const db::DbError& e) {
            erroSegunda = testsupport::mensagemSemContexto(e);
        }
    });
    // Gives the thread time to reach the wait before the commit. Without the pause the commit
    // could come first, and the test would pass without ever making the two connections meet.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.commit();
    // erroSegunda is written by the thread, so it may be read only after the join.
    th.join();
    EXPECT_EQ(erroSegunda, "Lote 00041 já foi processado. Favor Verificar o Arquivo.");
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco"), "2");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Bxa = 3"), "1");
}

// A cashier receiving instalment 10/2 at the desk while the bank's return liquidates it: whichever commits first
// settles it; the other finds it settled (the return records a liquidation not found, the desk refuses).
class DeskERetornoTest : public ProcessamentoRetornoTest {
protected:
    // Adds what the desk needs on top of the sent batch: operation codes, the current period, a
    // cashier with the right to receive, and bulletin 8 in the cashier's name. With separate
    // bulletins, the movements show which side booked the instalment.
    void SetUp() override
    {
        ProcessamentoRetornoTest::SetUp();
        sql("UPDATE TbOpeCaixa SET Cod_CFO = '5.933' WHERE Tip_Ope IN ('RM', 'RF')");
        sql("UPDATE TbParametros SET Num_PerAtu = '2026/3', sNumPerLV = '9999/9'");
        // Instalment 1 is settled so that 10/2 is the first open one when the desk receives it.
        sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = current_date WHERE Cod_Alu = 10 AND Num_Par = 1");
        caixa = criaUsuario("CAIXA", "CX1234", {"MitOpeCxa"});
        codCaixa = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + caixa + "'").toInt();
        sql(QStringLiteral("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni, Dat_BCX) "
                           "VALUES ('CTR', 8, %1, 'A', 0, current_date)")
                .arg(codCaixa));
        arquivo = grava("CB1.RET", retorno::arquivo(60, dia(31), {pago("06", 10, 2, 1, 30, 25250)}));
    }

    // The desk's basket line of 10/2 at the amounts the financial record shows now.
    QString linhaCaixa()
    {
        return um("SELECT jsonb_build_array(jsonb_build_object('Num_Per', Num_Per, 'Cod_Alu', Cod_Alu, 'Tip_Alu', 'M', "
                  "'Nom_Alu', 'ANA', 'Cod_Cur', Cod_Cur, 'Num_Niv', Num_Niv, 'Num_Tur', Num_Tur, 'Plano', Pla_Pgto, "
                  "'Parcela', Num_Par, 'Vlr_Parc', VlrPar::text, 'Vlr_Dsc', VlrDsc::text, 'Vlr_Mul', VlrMul::text, "
                  "'Vlr_Pgr', VlrPagar::text, 'Vlr_DebCre', VlrDebCre::text, 'Flg_DebCre', coalesce(FlgDebCre, 'N'), "
                  "'Vlr_TarCob', VlrTarCob::text, 'Num_Alt', Num_Alt))::text "
                  "FROM FnValorParcelaAberta('2026/3', 10, true, true) WHERE Num_Par = 2");
    }
    // Static and given its connection, so it can run on the main thread or on a second one. It
    // books on bulletin 8, so codUsu must be the cashier who owns it.
    static void recebe(db::Connection& c, int codUsu, const QString& linha)
    {
        db::Query q(c, "SELECT Cod_NF FROM SpRecebeMovCaixa('2026/3', 'CTR', 8, '[]'::jsonb, '[]'::jsonb, '[]'::jsonb, "
                       ":Mens::jsonb, 'N', 10, 0, :Usu, 'N')");
        q.bind("Mens", linha).bind("Usu", codUsu).exec();
    }

    QString caixa;
    int codCaixa = 0;
    QString arquivo;
};

// The desk receives inside an open transaction while the bank's return runs on another connection.
// Once the desk commits, the return must finish without an exception and report the payment as
// unmatched, because one instalment settled elsewhere must not block a whole file.
TEST_F(DeskERetornoTest, TheDeskFirstLeavesTheReturnALiquidationNotFound)
{
    const RetornoPreparado p = PreparaRetorno(sessao(usuario), arquivo);
    // Read before the desk's transaction starts, while the instalment is still open.
    const QString linha = linhaCaixa();
    db::Connection& desk = sessao(caixa);
    db::Transaction t(desk);
    recebe(desk, codCaixa, linha);
    RetornoProcessado r;
    QString erro;
    const db::ConnectParams params = database->as(usuario, CodificaSenha("RET123"));
    // Runs the complete ProcessaRetorno on its own connection, so that it competes with the
    // uncommitted receipt. r and erro are shared with the main thread and are read only after the
    // join.
    std::thread th([&] {
        db::Connection banco("retorno_banco");
        banco.open(params);
        try {
            r = ProcessaRetorno(banco, p, codUsu, 7);
        } catch (const db::DbError& e) {
            erro = testsupport::mensagemSemContexto(e);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.commit();
    th.join();
    EXPECT_EQ(erro, "");
    ASSERT_EQ(r.liquidacoes.size(), 1);
    EXPECT_TRUE(r.liquidacoes[0].erroLiquidacao);
    // Code 1 is the desk's settlement, and the missing return number shows that the bank's return
    // did not overwrite it.
    EXPECT_EQ(um("SELECT Cod_Bxa || ' ' || coalesce(CodSeqRet::text, '-') FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 2"),
              "1 -");
    EXPECT_EQ(um("SELECT string_agg(CodErroRet || ':' || NNumDoc, ' ') FROM TbRetBcoErro"), "1:0000000001");
    // With its only liquidation unmatched, the return books no credit and no deposit either.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 7"), "0");
}

// The reverse order: the return holds the instalment uncommitted while the desk tries to receive
// it with a basket filled in beforehand.
TEST_F(DeskERetornoTest, TheReturnFirstLeavesTheDeskItsRefusal)
{
    const QString linha = linhaCaixa();
    const RetornoPreparado p = PreparaRetorno(sessao(usuario), arquivo);
    db::Connection& banco = sessao(usuario);
    QString erro;
    {
        // Recording and booking are called separately so that the commit can be delayed, but they
        // must share this transaction. A return recorded by an earlier transaction is refused any
        // further booking.
        db::Transaction t(banco);
        ExecutaSQL(banco, "SELECT * FROM SpGravaRetBco('4321', 60, :d, 7, decode(:s, 'hex'))",
                   {{"d", dia(31)}, {"s", QString::fromLatin1(p.sha256.toHex())}});
        LiquidacaoRetorno l;
        // The key has the same order as in the SQL rows: period, student, three level fields, then
        // plan 4 and instalment 2. It must name the very instalment that the cashier's basket
        // holds.
        l.chave = {"2026/3", 10, 1, 1, 1, 4, 2};
        l.NNumDoc = "0000000001";
        l.DatPagto = dia(30);
        l.Vlr_Titulo = l.Vlr_Pago = db::Money::fromCents(25250);
        TDMTolbrin(banco).RecebMovBco(codUsu, 7, {l}, 60, dia(31));
        const db::ConnectParams params = database->as(caixa, CodificaSenha("CX1234"));
        std::thread th([&] {
            db::Connection desk("retorno_caixa");
            desk.open(params);
            try {
                recebe(desk, codCaixa, linha);
            } catch (const db::DbError& e) {
                erro = testsupport::mensagemSemContexto(e);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        t.commit();
        // The join stays inside the block because the thread uses variables declared here and must
        // end before they are destroyed.
        th.join();
    }
    // Only the fact of a refusal is required, not its wording. The checks after it show that the
    // settlement of return 60 stands and that bulletin 8 received nothing.
    EXPECT_FALSE(erro.isEmpty()) << "the desk booked a settled instalment";
    EXPECT_EQ(um("SELECT Cod_Bxa || ' ' || CodSeqRet FROM TbFF WHERE Cod_Alu = 10 AND Num_Par = 2"), "3 60");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx WHERE Num_BCX = 8"), "0");
}

TEST_F(ProcessamentoRetornoTest, ALowerNoticeIsAskedTheCounterSkipsATakenNumberAndWithoutLiquidationsNothingIsBooked)
{
    // Row 50 makes notice 30 lower than the last one of company 4321. Row 31 with counter 1
    // amounts to notice 30 of another company: it must not make this file count as already
    // processed, but it does occupy return number 31.
    sql("INSERT INTO TbRetBco (CodSeqRet, CodSeqRetAux, CodEmpBco, DatRet, Sgl_Uni, Num_BCX) "
        "VALUES (50, 0, '4321', current_date, 'CTR', 7), (31, 1, '9999', current_date, 'CTR', 7)");
    const QString arquivo = grava("CB1.RET", retorno::arquivo(30, dia(31), {titulo("02", 10, 2, 1)}));
    const RetornoPreparado p = PreparaRetorno(sessao(usuario), arquivo);
    EXPECT_TRUE(p.avisoInferior);
    // Set after the file was prepared, so the number has to be worked out during processing. 30 +
    // 1 = 31 is taken, so the counter goes to 2 and the return becomes 32. The value left for the
    // next one is 3.
    sql("UPDATE TbSequencias SET CodSeqRetAux = 1");
    const RetornoProcessado r = ProcessaRetorno(sessao(usuario), p, codUsu, 7);
    EXPECT_EQ(r.CodSeqRet, 32);
    EXPECT_EQ(r.CodSeqRetAux, 2);
    EXPECT_EQ(um("SELECT CodSeqRetAux FROM TbSequencias"), "3");
    // Without liquidations not even a deposit of zero is written, while the single acceptance is
    // still counted on its batch.
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
    EXPECT_EQ(um("SELECT QtdTitAct FROM TbRemBco"), "1");
}

// Goes past the screens and calls the database with the user's own session, to show that rights,
// ownership, amounts and order are enforced there too. Later steps build on rows inserted by
// earlier ones, so the sequence should be kept.
TEST_F(ProcessamentoRetornoTest, PreconditionsAndGuardsRefuseAndWriteNothing)
{
    const QString arquivo = grava("CB1.RET", retorno::arquivo(8, dia(31), {pago("06", 10, 2, 1, 30, 25250)}));
    // This user may consult returns but not process them, and gets an open bulletin of his own.
    // The missing right is then the only possible cause of the refusal.
    const QString semDireito = criaUsuario("SEMRET", "SEM123", {"MnuConsultarRet"});
    sql("INSERT INTO TbBCX (Sgl_Uni, Num_BCX, Cod_Usu, Flg_Sta, Vlr_SldIni) SELECT 'CTR', 8, Cod_Usu, 'A', 0 "
        "FROM TbUsuarios WHERE Nom_Usu = '" + semDireito + "'");
    const int codSemDireito = um("SELECT Cod_Usu FROM TbUsuarios WHERE Nom_Usu = '" + semDireito + "'").toInt();
    const RetornoPreparado p = PreparaRetorno(sessao(usuario), arquivo);
    try {
        ProcessaRetorno(sessao(semDireito), p, codSemDireito, 8);
        ADD_FAILURE() << "processed without the right";
    } catch (const db::DbError& e) {
        // 42501 is PostgreSQL's code for insufficient privilege, so the check pins the kind of
        // error as well as its text.
        EXPECT_EQ(e.sqlState(), "42501");
        EXPECT_EQ(testsupport::mensagemSemContexto(e), "Usuário sem permissão para processar retorno de cobrança.");
    }
    // Another user's bulletin.
    try {
        ProcessaRetorno(sessao(usuario), p, codUsu, 8);
        ADD_FAILURE() << "booked on another user's bulletin";
    } catch (const db::DbError& e) {
        EXPECT_EQ(testsupport::mensagemSemContexto(e), "Este BCX não pertence ao usuário conectado.");
    }
    // Booking on a return not recorded on the bulletin.
    try {
        // The list of liquidations is empty and the call is still refused, so the return is
        // checked even when there is nothing to book.
        TDMTolbrin(sessao(usuario)).RecebMovBco(codUsu, 7, {}, 999, dia(31));
        ADD_FAILURE() << "booked on an unknown return";
    } catch (const db::DbError& e) {
        EXPECT_EQ(testsupport::mensagemSemContexto(e), "O retorno 999 não foi registrado neste BCX da filial.");
    }
    // Amounts no return file can carry (title, paid, interest; a missing one too), sent straight to the booking of a recorded return:
    // refused, nothing booked.
    sql("INSERT INTO TbRetBco (CodSeqRet, Sgl_Uni, Num_BCX) VALUES (5, 'CTR', 7)");
    // Titles are freed only for a return registered on the user's open bulletin: not another's, nor an unknown one.
    sql("INSERT INTO TbRetBco (CodSeqRet, Sgl_Uni, Num_BCX) VALUES (6, 'CTR', 8)");
    // A snapshot of the title marks, compared after both attempts, so that a call which refuses
    // but still frees something is noticed. Return 6 exists on another user's bulletin, and 999
    // does not exist at all.
    const QString marcasAntes = marcas();
    for (int retorno : {6, 999}) {
        try {
            sessao(usuario).execute(QStringLiteral("SELECT SpLiberaTitulosRet(ARRAY[ROW('2026/3', 10, 1, 1, 1, 4, 2, "
                                                   "'00000001')]::TpTituloRetorno[], %1)").arg(retorno));
            ADD_FAILURE() << "freed titles outside return " << retorno;
        } catch (const db::DbError& e) {
            EXPECT_EQ(testsupport::mensagemSemContexto(e),
                      QStringLiteral("O retorno %1 não foi registrado em um BCX aberto do usuário; nenhum título foi liberado.")
                          .arg(retorno));
        }
    }
    EXPECT_EQ(marcas(), marcasAntes);
    // Amounts beyond the file's ten digits and payment dates no file can carry are refused alike.
    for (const char* valores : {"252.50, 'NaN', 0", "252.50, -1, 0", "252.50, 252.505, 0", "'Infinity', 252.50, 0",
                                "252.50, 252.50, 0.001", "252.501, 252.50, 0", "252.50, NULL, 0", "NULL, 252.50, 0",
                                "252.50, 252.50, NULL", "252.50, 100000000.00, 0", "100000000.00, 252.50, 0",
                                "'infinity'::date, current_date, 252.50, 252.50, 0",
                                "'-infinity'::date, current_date, 252.50, 252.50, 0"}) {
        // Entries that begin with a date bring both dates themselves, and the others get two valid
        // ones in front. The search is case-sensitive, so the amount written Infinity with a
        // capital does not match and still receives its dates. Lower-casing that entry would leave
        // its row two values short.
        const QString datas = QString(valores).contains("infinity") ? QString() : QStringLiteral("current_date, current_date, ");
        // Ten digits in cents reach at most 99,999,999.99, so 100000000.00 is the first amount too
        // large for the file. Return 5 was recorded earlier, yet the refusal names the amount, so
        // the values are checked before the rule on returns already recorded.
        const QString chamada = QStringLiteral(
            "SELECT count(*) FROM SpRecebMovBco(%1, 7, 'S', ARRAY[ROW('2026/1', 10, 1, 1, 1, 4, 2, '00000001', %2%3, "
            "'RP', '001')]::TpLiquidacaoRetorno[], 5, current_date)").arg(codUsu).arg(datas, valores);
        try {
            sessao(usuario).execute(chamada);
            ADD_FAILURE() << "booked " << valores;
        } catch (const db::DbError& e) {
            EXPECT_EQ(testsupport::mensagemSemContexto(e), "Valor inválido na liquidação do documento 00000001.") << valores;
        }
    }
    // A return recorded before, by another transaction, books nothing more: only the processing of the file that
    // records it does.
    const QString baixasAntes = um("SELECT count(*) FILTER (WHERE Cod_Bxa IS NOT NULL) || '/' || "
                                   "(SELECT count(*) FROM TbMovBcx) FROM TbFF");
    try {
        // The amounts are well formed this time, which leaves the earlier recording of return 5 as
        // the reason for the refusal.
        sessao(usuario).execute(QStringLiteral(
            "SELECT count(*) FROM SpRecebMovBco(%1, 7, 'S', ARRAY[ROW('2026/3', 10, 1, 1, 1, 4, 2, '0000000001', "
            "current_date, current_date, 252.50, 1.00, 0, '06', '001')]::TpLiquidacaoRetorno[], 5, current_date)")
                                    .arg(codUsu));
        ADD_FAILURE() << "booked on a return recorded before";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.sqlState(), "42501");
        EXPECT_EQ(testsupport::mensagemSemContexto(e), "O retorno 5 já foi processado: suas liquidações só são lançadas pelo "
                                    "processamento do arquivo que o registra.");
    }
    EXPECT_EQ(um("SELECT count(*) FILTER (WHERE Cod_Bxa IS NOT NULL) || '/' || (SELECT count(*) FROM TbMovBcx) FROM TbFF"),
              baixasAntes);
    // Clears the rows inserted by hand, so that the count of zero at the end speaks only of what
    // the refused calls left behind.
    sql("DELETE FROM TbRetBco");
    // A direct insert by the application user must fail too: the tables are written through the
    // procedures. The counter update further down checks the same rule.
    EXPECT_THROW(sessao(usuario).execute("INSERT INTO TbRetBco (CodSeqRet) VALUES (1)"), db::DbError);
    // A batch's accepted count only grows.
    sql("INSERT INTO TbRemBco (CodSeqRem, DatRem, QtdTitAct) VALUES (88, current_date, 3)");
    EXPECT_THROW(sessao(usuario).execute("UPDATE TbRemBco SET QtdTitAct = 0 WHERE CodSeqRem = 88"), db::DbError);
    EXPECT_EQ(um("SELECT QtdTitAct FROM TbRemBco WHERE CodSeqRem = 88"), "3");
    EXPECT_THROW(sessao(usuario).execute("UPDATE TbSequencias SET CodSeqRetAux = 0"), db::DbError);

    // Accounts are broken one after another without repairing the earlier ones. Each new message
    // therefore shows that the newly broken account is checked first, which gives the order
    // deposit, fine, bank fee. Rearranging these steps would change the expected texts.
    sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'N' WHERE Tip_Ope = 'TB'");
    EXPECT_EQ(recusa(sessao(usuario), arquivo), "Não existe a Conta Contábil da Tarifa Bancária.");
    sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'N' WHERE Tip_Ope = 'RU'");
    EXPECT_EQ(recusa(sessao(usuario), arquivo), "Não existe a Conta Contábil da Multa.");
    sql("UPDATE TbOpeCaixa SET Num_CntDeb = '9.9' WHERE Tip_Ope = 'DC'");
    EXPECT_EQ(recusa(sessao(usuario), arquivo), "Não existe a Conta Contábil de Depósitos para a DG - Tolbrin.");
    // Repairs all three accounts so that the closed bulletin is the only obstacle left. The CASE
    // has no ELSE, so operations other than DC get a null debit account.
    sql("UPDATE TbOpeCaixa SET Flg_Mtz = 'S', Num_CntDeb = CASE Tip_Ope WHEN 'DC' THEN '1.1.02' END");
    sql("UPDATE TbBCX SET Flg_Sta = 'F' WHERE Num_BCX = 7");
    EXPECT_EQ(recusa(sessao(usuario), arquivo), "Não existe BCX aberto para o usuário logado.");
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco"), "0");
    EXPECT_EQ(um("SELECT count(*) FROM TbFF WHERE Cod_Bxa = 3"), "0");
    EXPECT_EQ(um("SELECT CodSeqRetAux FROM TbSequencias"), "0");
}

// The screen as the user drives it: the session's user with his bulletin, the file chosen in the return folder.
class TFrmLoteRetornoTest : public ProcessamentoRetornoTest {
protected:
    // The screens take user and unit from the global Tolbrin instance, so a login object is filled
    // by hand instead of being shown. Dialogs opened during a test are noted by class name and
    // closed as rejected; without this a modal preview would wait for a person.
    void SetUp() override
    {
        ProcessamentoRetornoTest::SetUp();
        entraComo(usuario);
        login = std::make_unique<TFrmLoginSatelite>(RegrasLoginTolbrin());
        login->Cod_Usu = codUsu;
        login->Sgl_Uni = "CTR";
        login->Nom_Ope = "UNIDADE CENTRO";
        Tolbrin::instance().FrmLogin = login.get();
        prompts.onDialog([this](QDialog& d) {
            previas << d.metaObject()->className();
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override
    {
        // The global pointer does not own the login, so it is cleared before the object is
        // destroyed and cannot be left pointing at freed memory.
        Tolbrin::instance().FrmLogin = nullptr;
        login.reset();
        ProcessamentoRetornoTest::TearDown();
    }
    // Refreshes the list, selects the file by its exact name and presses the button as a user
    // would. A name that is not listed leaves the selection as it was. This overload hides the
    // inherited processa, so tests of this fixture must qualify the other one with its class.
    void processa(TFrmLoteRetorno& tela, const QString& nome)
    {
        tela.AtualizaLista();
        auto* lista = tela.findChild<QListWidget*>("FileListBox1");
        const auto achados = lista->findItems(nome, Qt::MatchExactly);
        if (!achados.isEmpty())
            lista->setCurrentItem(achados.first());
        tela.findChild<QPushButton*>("BtnGravar")->click();
    }

    std::unique_ptr<TFrmLoginSatelite> login;
    QStringList previas;
};

// The same file as in the first test, now through the screen. The point here is the order of the
// messages, the three report previews and the state in which the screen is left.
TEST_F(TFrmLoteRetornoTest, AReturnIsProcessedReportedMovedAndSummed)
{
    cenarioCompleto();
    grava("CB141201.RET", arquivoCompleto());
    TFrmLoteRetorno tela;
    // Pressed before anything is selected, which must give a message and leave the files alone.
    // The prompts are then cleared so that the next comparison starts empty.
    tela.findChild<QPushButton*>("BtnGravar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"É Obrigatório a Escolha de um Arquivo."});
    prompts.clear();

    processa(tela, "CB141201.RET");
    // The 8 received titles are all the liquidation lines, including the two that matched nothing,
    // and the 3 rejected ones are titles, where the final summary shows 5.
    EXPECT_EQ(prompts.texts(),
              (QStringList{"ATENÇÃO!\r\n Não foi possível atualizar informações sobre a(s) remessa(s) .77.",
                           "8 título(s) foi(ram) recebido(s).\r\n3 título(s) foi(ram) rejeitado(s).\r\nTecle <OK> para "
                           "ver o relatório de títulos rejeitados.\r\n",
                           "Existem Alunos com problemas na Liquidação.",
                           "Existem Alunos com diferença no valor pago.\r\nEnvie este relatório, em envelope fechado, ao "
                           "departamento NORBA da franqueadora.",
                           "Retorno processado com Sucesso!\r\n\r\nNeste Retorno Temos:\r\n"
                           "----------------------------------------------------------\r\n"
                           "Aceitos: 3\r\nRejeitados: 5\r\nLiquidados: 8\r\nCaducados: 1\r\nAviso de Liquidações Futuras: 1"}));
    EXPECT_EQ(previas.size(), 3);
    EXPECT_EQ(arquivos(), QStringList{});
    EXPECT_EQ(tela.findChild<QListWidget*>("FileListBox1")->count(), 0);
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco"), "1");
    EXPECT_FALSE(tela.findChild<QCheckBox*>("ChkPasso5")->isChecked());
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtBCX")->text(), "");

    // The three reports of the return.
    const report::PageModel diferencas = TQRPPgtoDifBco::Relatorio(sessao(usuario), 127);
    ASSERT_EQ(diferencas.pages.size(), 1);
    const QStringList d = diferencas.pages[0].texts(report::BandKind::Detail);
    // Nine values per row, ending in title, paid, due and difference. Document 7 owes 252.50 +
    // 5.00 = 257.50 and paid 252.50, so 5.00 is missing. Document 8 lacks 2.50, and the summary
    // adds them to 7.50.
    EXPECT_EQ(d, (QStringList{"DORA", "237/01234", "0000000007", dia(30).toString("dd/MM/yyyy"),
                              dia(31).toString("dd/MM/yyyy"), "252,50", "252,50", "257,50", "5,00", "DORA", "237/01234",
                              "0000000008", dia(60).toString("dd/MM/yyyy"), dia(20).toString("dd/MM/yyyy"), "252,50",
                              "250,00", "252,50", "2,50"}));
    EXPECT_TRUE(diferencas.pages[0].texts(report::BandKind::Summary).contains("7,50"));
    EXPECT_TRUE(diferencas.pages[0].texts(report::BandKind::Title).contains("C/C: 56789-0"));
    EXPECT_EQ(testsupport::textosIlegiveis(diferencas), QStringList());
}

TEST_F(TFrmLoteRetornoTest, TheReportsOfRejectionsAndUnmatchedLiquidationsShowEveryRow)
{
    retorno::Titulo rej = titulo("03", 11, 2, 3);
    rej.motivos = "080900000000";
    // Analyses three records in memory without a file. The numbers passed to detalhe and trailer
    // continue from the header as record 1.
    Retorno r = AnalisaRetorno({retorno::header(1, dia(31)), retorno::detalhe(rej, 2), retorno::trailer(3)},
                               ContaParaRetorno(TDMTolbrin(sessao(usuario)).LeContaCobranca(nullptr), "/"));
    const report::PageModel rejeitados = TQRPCobErrRem::Relatorio(sessao(usuario), r.rejeicoes);
    ASSERT_EQ(rejeitados.pages.size(), 1);
    // One rejected title with two reasons gives two rows. Plan and instalment are printed as 4 / 2
    // here, while the report of unmatched liquidations prints instalment first, as 2 / 4.
    EXPECT_EQ(rejeitados.pages[0].texts(report::BandKind::Detail),
              (QStringList{"11", "BETO", "Nosso Número Inválido", "ADU1", "1", "4 / 2", "11", "BETO",
                           "Nosso Número Duplicado", "ADU1", "1", "4 / 2"}));
    EXPECT_EQ(testsupport::textosIlegiveis(rejeitados), QStringList());

    LiquidacaoProcessada semAluno;
    semAluno.linha.NNumDoc = "0000009999";
    semAluno.linha.chave.Num_Per = "0000/0";
    semAluno.linha.Vlr_Pago = db::Money::fromCents(10000);
    semAluno.linha.DatPagto = QDate(2026, 12, 1);
    semAluno.erroLiquidacao = true;
    LiquidacaoProcessada comAluno = semAluno;
    comAluno.linha.NNumDoc = "0000000013";
    comAluno.linha.chave = ChaveTitulo{"2026/3", 16, 1, 1, 1, 4, 2};
    LiquidacaoProcessada liquidada = comAluno;
    liquidada.erroLiquidacao = false;
    // The settled entry in the middle must be left out. The star marks the row whose student is 0,
    // and other rows begin with a blank in its place.
    const report::PageModel nao = TQRPLiqNaoEncII::Relatorio(sessao(usuario), {comAluno, liquidada, semAluno}, 127, 7);
    ASSERT_EQ(nao.pages.size(), 1);
    EXPECT_EQ(nao.pages[0].texts(report::BandKind::Detail),
              (QStringList{" 0000000013", "16", "GIL", "2026/3", "ADU1", "1", "2 / 4", "01/12/2026", "100,00",
                           "*0000009999", "0", "", "0000/0", "", "0", "0 / 0", "01/12/2026", "100,00"}));
    EXPECT_EQ(nao.pages[0].texts(report::BandKind::PageFooter),
              QStringList{"* Título não encontrado no Banco para liquidação"});
    EXPECT_TRUE(nao.pages[0].texts(report::BandKind::PageHeader).contains("Retorno: 127"));
    EXPECT_EQ(testsupport::textosIlegiveis(nao), QStringList());
    // A list without any unmatched liquidation gives a report with no pages at all, not an empty
    // page.
    EXPECT_TRUE(TQRPLiqNaoEncII::Relatorio(sessao(usuario), {liquidada}, 127, 7).pages.isEmpty());
}

// Three files that must stop before anything is recorded: a notice lower than the last one,
// declined by the user; a file without its closing record; and a file with a repeated line. The
// files must stay in the folder for another attempt.
TEST_F(TFrmLoteRetornoTest, ALowerNoticeAnsweredNoAndADamagedFileWriteNothing)
{
    sql("INSERT INTO TbRetBco (CodSeqRet, CodSeqRetAux, CodEmpBco, DatRet, Sgl_Uni, Num_BCX) "
        "VALUES (50, 0, '4321', current_date, 'CTR', 7)");
    grava("CB1.RET", retorno::arquivo(30, dia(31), {pago("06", 10, 2, 1, 30, 25250)}));
    grava("CB2.RET", retorno::header(51, dia(31)) + "\r\n" + retorno::detalhe(pago("06", 10, 2, 1, 30, 25250), 2));
    // A paid line sent twice: refused before anything is booked.
    const QByteArray paga = retorno::detalhe(pago("06", 10, 2, 1, 30, 25250), 2) + "\r\n";
    // Both copies carry record number 2, while the message names the second by its place in the
    // file, 000003. The trailer's 4 agrees with the real number of lines.
    grava("CB3.RET", retorno::header(52, dia(31)) + "\r\n" + paga + paga + retorno::trailer(4) + "\r\n");
    TFrmLoteRetorno tela;
    prompts.answer(ui::Answer::No);
    processa(tela, "CB1.RET");
    processa(tela, "CB2.RET");
    processa(tela, "CB3.RET");
    EXPECT_EQ(prompts.texts(), (QStringList{"Código do Lote Inferior ao Último Processado. Confirma a operação ?",
                                            "Arquivo está DANIFICADO! Arquivo está sem Trailler ou com registro após o "
                                            "Trailler. Favor verificar o arquivo.",
                                            "Arquivo está DANIFICADO! Linha 000003 repete a linha 000002. Favor "
                                            "verificar o arquivo."}));
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco"), "1");
    EXPECT_EQ(um("SELECT count(*) FROM TbMovBcx"), "0");
    EXPECT_EQ(arquivos(), (QStringList{"CB1.RET", "CB2.RET", "CB3.RET"}));
}

TEST_F(TFrmLoteRetornoTest, TheValidatorShowsTheAccountApprovesOrOffersTheLogOfEachFileAndWritesNothing)
{
    QByteArray agencia = retorno::detalhe(titulo("02", 10, 2, 1), 2);
    // Overwrites the five bytes of the branch number, counted from zero at 24. The replacement has
    // the same length, so the later fields keep their positions and only the branch differs from
    // the account.
    agencia.replace(24, 5, "09999");
    grava("CB1.RET", retorno::header(5, dia(31)) + "\r\n" + agencia + "\r\n" + retorno::trailer(3) + "\r\n");
    grava("CB2.RET", retorno::arquivo(6, dia(31), {pago("06", 10, 2, 1, 30, 25250)}));
    TFrmValidaRet tela;
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtCarteira")->text(), "009");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtAgencia")->text(), "01234");
    EXPECT_EQ(tela.findChild<QLineEdit*>("EdtCC")->text(), "0056789-0");
    // An unknown name gives an empty result, for which value(0) returns a null pointer, so no row
    // is current and the screen asks for a file. This is the CB9.RET case.
    auto valida = [&](const QString& nome) {
        auto* lista = tela.findChild<QListWidget*>("FileListBox1");
        lista->setCurrentItem(lista->findItems(nome, Qt::MatchExactly).value(0));
        tela.findChild<QPushButton*>("BtnValidar")->click();
    };
    valida("CB9.RET");
    prompts.answer(ui::Answer::Yes);
    valida("CB1.RET");
    valida("CB2.RET");
    prompts.answer(ui::Answer::No);
    valida("CB1.RET");
    EXPECT_EQ(prompts.texts(), (QStringList{"É Obrigatório a Escolha de um Arquivo.", kPerguntaLogValidacao,
                                            kRetornoAprovado, kPerguntaLogValidacao}));
    // The log was offered twice for CB1.RET and opened once, because the second offer was answered
    // with No.
    EXPECT_EQ(previas.size(), 1);
    EXPECT_EQ(um("SELECT count(*) FROM TbRetBco"), "0");

    const report::PageModel log = TFRMRelVal::Relatorio("CB1.RET", {"Linha nº 2: ", " - x"});
    ASSERT_EQ(log.pages.size(), 1);
    EXPECT_EQ(log.pages[0].texts(report::BandKind::Detail), (QStringList{" ", "Linha nº 2: ", " - x"}));
    EXPECT_TRUE(log.pages[0].texts(report::BandKind::Title)
                    .contains("Ocorrências de erros na validação do arquivo de retorno: CB1.RET"));
}

TEST_F(TFrmLoteRetornoTest, TheViewerShowsEachDetailWithTheStudentItsDocumentNames)
{
    // The doubled quote is SQL escaping for a single one. The name puts an apostrophe and an
    // accented letter through the viewer and its report.
    sql("UPDATE TbAlunos SET Nom_Alu = 'ANA D''ÁVILA' WHERE Cod_Alu = 10");
    // Six records for three expected rows: a normal payment, a document that nobody has, and a
    // line cut at 100 bytes. The detail after the trailer must not be shown.
    const QList<QByteArray> linhas{retorno::header(5, dia(31)), retorno::detalhe(pago("06", 10, 2, 1, 30, 12345), 2),
                                   retorno::detalhe(titulo("02", 10, 3, 99), 3),
                                   retorno::detalhe(titulo("02", 10, 3, 2), 4).left(100), retorno::trailer(5),
                                   retorno::detalhe(titulo("02", 10, 3, 2), 6)};
    const VisualizacaoRetorno v = VisualizaRetorno(sessao(usuario), linhas);
    const QString credito = dia(31).toString("dd/MM/yy");
    EXPECT_EQ(v.credito, credito);
    ASSERT_EQ(v.linhas.size(), 3);
    EXPECT_EQ(v.linhas[0], (QStringList{"0000000001", "10", "ANA D'ÁVILA", credito, "ADU1", "2", "123,45",
                                        "06-Liquidação normal do Título.", "000002", "009", "01234", "0056789-0"}));
    // The line itself names student 10, yet the row shows dashes, because the student is looked up
    // through the document number and 99 belongs to nobody.
    EXPECT_EQ(v.linhas[1], (QStringList{"0000000099", "-", "-", credito, "-", "-", "0,00",
                                        "02-Entrada confirmada...Aguardar Liquida", "000003", "009", "01234", "0056789-0"}));
    EXPECT_EQ(v.linhas[2].mid(0, 3), (QStringList{"-", "-", "-"}));
    // The cut line is still listed, but its record number lies beyond the 100 bytes kept, so a
    // dash takes its place.
    EXPECT_EQ(v.linhas[2][8], "-");

    // Leaves out the sixth record, so the file written for the screen ends with its trailer.
    grava("CB1.RET", linhas.mid(0, 5).join("\r\n"));
    TFrmVisualret tela;
    auto* lista = tela.findChild<QListWidget*>("FileListBox1");
    lista->setCurrentItem(lista->findItems("CB1.RET", Qt::MatchExactly).value(0));
    tela.findChild<QPushButton*>("BtnVisualizar")->click();
    EXPECT_EQ(previas.size(), 1);
    EXPECT_EQ(prompts.texts(), QStringList{});

    ContaRetorno conta{"4321", "009", "01234", "0056789", "0", "/"};
    const report::PageModel m = TFrmRelVisRet::Relatorio("CB1.RET", conta, v);
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::Detail).contains("10-ANA D'ÁVILA"));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("Data de Crédito do Arquivo:" + credito));
}

TEST_F(TFrmLoteRetornoTest, TheQueriesListTheBatchesAndReturnsAndPrintWhatTheyLeft)
{
    cenarioCompleto();
    // The class name is needed because this fixture's own processa, which takes the screen, hides
    // the inherited one.
    ProcessamentoRetornoTest::processa(sessao(usuario), grava("CB141201.RET", arquivoCompleto()));
    db::Connection& c = sessao(usuario);

    const ListaConsulta remessas = ListaRemessas(c);
    ASSERT_EQ(remessas.linhas.size(), 1);
    // Column 4 holds the 2 accepted titles and column 5 the titles still in the batch: 14 sent,
    // less 2 freed and 1 moved to batch 77, leaves 11.
    EXPECT_EQ(remessas.linhas[0].value(0), "5");
    EXPECT_EQ(remessas.linhas[0].value(4), "2");
    // The freed titles and the one moved to batch 77 are no longer counted.
    EXPECT_EQ(remessas.linhas[0].value(5), "11");
    const ListaConsulta retornos = ListaRetornos(c);
    ASSERT_EQ(retornos.linhas.size(), 1);
    EXPECT_EQ(retornos.linhas[0].value(0), "127");
    EXPECT_EQ(retornos.linhas[0].value(4), usuario);
    // The bank's notice number, which is the return number less the counter it was recorded with:
    // 127 - 4 = 123. The printed report of the return is headed with this number too.
    EXPECT_EQ(retornos.linhas[0].value(7), "123");

    const report::PageModel enviados = TQRPRemGerBnc::Relatorio(c, 5, dia(0));
    ASSERT_EQ(enviados.pages.size(), 1);
    EXPECT_TRUE(enviados.pages[0].texts(report::BandKind::Summary).contains("Qtde de documentos nesta remessa: 11"));
    const report::PageModel recebidos = TQRPCobRec::Relatorio(c, 127);
    ASSERT_EQ(recebidos.pages.size(), 1);
    EXPECT_TRUE(recebidos.pages[0].texts(report::BandKind::PageHeader).contains("Retorno Nº: 123"));
    EXPECT_EQ(recebidos.pages[0].texts(report::BandKind::Summary),
              (QStringList{"Qtde de Liquidações: 6", "Total do Valor Pago: 1.417,50"}));
    const report::PageModel naoEncontradas = TQRPLiqNaoEnc::Relatorio(c, 127);
    ASSERT_EQ(naoEncontradas.pages.size(), 1);
    const QStringList detalhe = naoEncontradas.pages[0].texts(report::BandKind::Detail);
    EXPECT_EQ(detalhe.value(0), "*0000009999");
    EXPECT_TRUE(detalhe.contains(" 0000000013"));
    EXPECT_TRUE(detalhe.contains("GIL"));
    // Adds what was paid on the two unmatched lines, 252.50 for document 13 and 100.00 for
    // document 9999, which gives 352.50.
    EXPECT_EQ(naoEncontradas.pages[0].texts(report::BandKind::Summary),
              (QStringList{"Qtde de liquidações não encontradas: 2", "Total do Valor Pago: 352,50"}));
    EXPECT_EQ(naoEncontradas.pages[0].texts(report::BandKind::PageFooter),
              QStringList{"* Título não encontrado no Banco para liquidação"});

    // Spaces around the typed document are ignored. The answer joins the student, the batch that
    // sent the title and the return that settled it.
    EXPECT_EQ(PesquisaDocumento(c, " 0000000002 "),
              (QStringList{"Código do Aluno: 10", "Nome do Aluno..: ANA", "Nível: ADU1", "Parcela: 3", " ",
                           "Localizado na remessa de número 5 na data " + dia(0).toString("dd/MM/yyyy"),
                           "Está localizado na retorno de número 127 na data " + dia(31).toString("dd/MM/yyyy")}));
    // Document 12 is instalment 15/3, which was sent in the batch but is not named by this file.
    EXPECT_EQ(PesquisaDocumento(c, "0000000012").last(), "Sem retorno.");
    // A rejected title's document was cleared; a document typed with its digit names nothing.
    EXPECT_EQ(PesquisaDocumento(c, "0000000003"), QStringList{});
    EXPECT_EQ(PesquisaDocumento(c, "00000000011"), QStringList{});

    TFrmConsRet tela;
    EXPECT_EQ(tela.grade()->rowCount(), 1);
    // The list has a single return and each of the three buttons opens one report for it. One of
    // them also gives a message, which is why the later comparison skips the first prompt.
    for (const char* b : {"BtnLiquidadas", "BtnErroLiquidacao", "BtnErroValor"})
        tela.findChild<QPushButton*>(b)->click();
    EXPECT_EQ(previas.size(), 3);
    EXPECT_EQ(prompts.texts(), QStringList{"Envie este relatório para o seu responsável de tesouraria."});

    // Goes through three searches on the same screen: nothing typed, a document nobody has, and
    // one that is found. The first two give a message, and the last fills the result text instead.
    TFrmPesqDoc pesquisa;
    pesquisa.findChild<QPushButton*>("BtnPesquisar")->click();
    pesquisa.findChild<QLineEdit*>("EdtDoc")->setText("0000000099");
    pesquisa.findChild<QPushButton*>("BtnPesquisar")->click();
    pesquisa.findChild<QLineEdit*>("EdtDoc")->setText("0000000001");
    pesquisa.findChild<QPushButton*>("BtnPesquisar")->click();
    EXPECT_EQ(prompts.texts().mid(1), (QStringList{"Informe um numero de documento.",
                                                   "NÃO FOI ENCONTRADO ALUNO P/ESTE DOCUMENTO."}));
    EXPECT_TRUE(pesquisa.findChild<QPlainTextEdit*>("MmoResult")->toPlainText().startsWith("Código do Aluno: 10\n"));
}

TEST_F(TFrmLoteRetornoTest, AnEmptyListLeavesItsButtonsIdle)
{
    TFrmConsRet retornos;
    EXPECT_EQ(retornos.grade()->rowCount(), 0);
    retornos.findChild<QPushButton*>("BtnErroValor")->click();
    EXPECT_EQ(previas.size(), 0);
    EXPECT_EQ(prompts.texts(), QStringList{});
    TFrmConsRem remessas;
    // Batch 5 from the shared setup is listed although no return exists, so this button still has
    // something to print.
    EXPECT_EQ(remessas.grade()->rowCount(), 1);
    remessas.findChild<QPushButton*>("BtnRemessas")->click();
    EXPECT_EQ(previas.size(), 1);
}

TEST_F(TFrmLoteRetornoTest, TheEfpCountsEachDayOfALeapFebruaryByChannel)
{
    // Clears all payments first, so that the totals come only from the dates set below.
    sql("UPDATE TbFF SET Cod_Bxa = NULL, Dat_Pgt = NULL");
    sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = '2028-02-01' WHERE Cod_Alu = 10 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = '2028-02-29' WHERE Cod_Alu = 11 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 3, Dat_Pgt = '2028-02-29' WHERE Cod_Alu = 12 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 3, Dat_Pgt = '2028-02-15' WHERE Cod_Alu IN (13, 14) AND Num_Par = 1");
    // Cod_Bxa 2 is neither counted nor shown, as the blank cell for day 16 proves. The two
    // payments of student 16, on 31 January and 1 March, test both edges of the month.
    sql("UPDATE TbFF SET Cod_Bxa = 2, Dat_Pgt = '2028-02-16' WHERE Cod_Alu = 15 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = '2028-03-01' WHERE Cod_Alu = 16 AND Num_Par = 1");
    sql("UPDATE TbFF SET Cod_Bxa = 1, Dat_Pgt = '2028-01-31' WHERE Cod_Alu = 16 AND Num_Par = 2");
    TFrmEstPagto tela;
    // The month list starts at zero, so index 1 is February. The year 2028 has a 29th, which a
    // fixed length of 28 days would lose.
    tela.findChild<QComboBox*>("CmbMes")->setCurrentIndex(1);
    tela.findChild<QSpinBox*>("SEdtAno")->setValue(2028);
    tela.findChild<QPushButton*>("BtnPesquisar")->click();
    // The days are spread over three grids that start at 1, 11 and 21. Row 8 of the last one is
    // therefore day 29, and row 4 of the middle one is day 15. Column 1 counts settlements with
    // code 1 and column 2 those with code 3.
    auto celula = [&](int grade, int linha, int coluna) { return tela.grade(grade)->item(linha, coluna)->text(); };
    EXPECT_EQ(tela.grade(2)->rowCount(), 11);
    EXPECT_EQ(celula(0, 0, 0), "1");
    EXPECT_EQ(celula(0, 0, 1), "1");
    EXPECT_EQ(celula(0, 0, 2), "");
    EXPECT_EQ(celula(1, 4, 2), "2");
    EXPECT_EQ(celula(1, 5, 1), "");
    EXPECT_EQ(celula(2, 8, 0), "29");
    EXPECT_EQ(celula(2, 8, 1), "1");
    EXPECT_EQ(celula(2, 8, 2), "1");
    // Day 1 has one payment, day 15 two and day 29 two, five in all. Two came through code 1 and
    // three through code 3, which gives 40,00 and 60,00 per cent.
    EXPECT_EQ(tela.findChild<QLabel*>("LaQtdAluPag")->text(), "5");
    EXPECT_EQ(tela.findChild<QLabel*>("LaPercPagCxa")->text(), "40,00");
    EXPECT_EQ(tela.findChild<QLabel*>("LaPercPagBco")->text(), "60,00");

    // Index 3 is April, which has no payments. Cells and totals must go blank instead of keeping
    // February's figures.
    tela.findChild<QComboBox*>("CmbMes")->setCurrentIndex(3);
    tela.findChild<QPushButton*>("BtnPesquisar")->click();
    EXPECT_EQ(celula(2, 8, 1), "");
    EXPECT_EQ(tela.findChild<QLabel*>("LaQtdAluPag")->text(), "");
}

TEST_F(TFrmLoteRetornoTest, TipsListTheTextFilesPrintTheCheckedOneAndReadEitherEncoding)
{
    EXPECT_EQ(LeDica("Atenção"), "Atenção");
    // These bytes are not valid UTF-8, so they are read as Windows-1252. The byte 80 shows the
    // difference from Latin-1, where it is a control character and not the euro sign.
    EXPECT_EQ(LeDica("Aten\xe7\xe3o \x80"), "Atenção €");

    const QString dicas = pasta.path() + "/Dicas";
    QDir().mkpath(dicas);
    {
        // Opened on an empty folder in a block of its own, so this screen is gone before the tips
        // are written and a new one reads the folder afresh.
        TFrmSelecaoDicas vazia(true, nullptr, dicas);
        EXPECT_FALSE(vazia.findChild<QPushButton*>("BtnVisualizar")->isEnabled());
    }
    EXPECT_EQ(prompts.texts(), QStringList{"Não foi encontrado nenhum arquivo de Dicas"});
    prompts.clear();
    // The image must be ignored, and Boletos is written first although Arquivos is expected at the
    // top, so the list is shown to be sorted. The blank after the hex escape matters, because a
    // hex digit directly behind it would be read as part of the character.
    for (const auto& [nome, texto] : {std::pair{"Boletos.txt", QByteArray("Linha 1\r\nLinha \xe9 2")},
                                      std::pair{"Arquivos.txt", QByteArray("Outra")},
                                      std::pair{"Imagem.png", QByteArray("x")}}) {
        QFile f(dicas + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    TFrmSelecaoDicas tela(false, nullptr, dicas);
    auto* lista = tela.findChild<QListWidget*>("RxCheckListBox1");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), "Arquivos");
    tela.findChild<QPushButton*>("BtnVisualizar")->click();
    lista->item(0)->setCheckState(Qt::Checked);
    lista->item(1)->setCheckState(Qt::Checked);
    // Checking the second tip unchecks the first, so at most one is selected when the button is
    // pressed.
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    tela.findChild<QPushButton*>("BtnVisualizar")->click();
    EXPECT_EQ(prompts.texts(), QStringList{"É necessário selecionar uma Dica da lista de Dicas"});
    EXPECT_EQ(previas.size(), 1);

    const report::PageModel m = TFrmRelDicas::Relatorio("Boletos", LeDica("Linha 1\r\nLinha \xe9 2"));
    ASSERT_EQ(m.pages.size(), 1);
    EXPECT_EQ(m.pages[0].texts(report::BandKind::Detail), (QStringList{"Linha 1", "Linha é 2"}));
    EXPECT_TRUE(m.pages[0].texts(report::BandKind::PageHeader).contains("DICAS: Boletos"));
    // The installed tips are found beside the program.
    TFrmSelecaoDicas instaladas(true);
    // Without a folder argument the screen looks in its default place, so this check depends on
    // the tips being installed with the test program.
    EXPECT_GT(instaladas.findChild<QListWidget*>("RxCheckListBox1")->count(), 0);
}

// The note of the starred rows prints under the first page that printed one and under every page after it; the
// column titles stand whole in their columns.
TEST_F(ProcessamentoRetornoTest, TheStarsNoteFromTheFirstPageWithAStarredRowOn)
{
    QList<QVariantList> linhas;
    // Enough rows for three pages or more; only row 70 has no student.
    for (int i = 1; i <= 140; ++i)
        linhas << QVariantList{QStringLiteral("%1").arg(i, 10, 10, QChar('0')), i == 70 ? 0 : 10, "ANA",
                               "2026/1", "ADU1", 1, 2, 4, QDate(2026, 12, 1), "252.50"};
    const report::PageModel m = RelatorioLiquidacoesNaoEncontradas(linhas, "127", 7, false);
    ASSERT_GE(m.pages.size(), 3);
    const QStringList nota{"* Título não encontrado no Banco para liquidação"};
    qsizetype estrelada = -1;
    for (qsizetype p = 0; p < m.pages.size(); ++p)
        if (m.pages[p].texts(report::BandKind::Detail).contains("*0000000070"))
            estrelada = p;
    // The starred row must fall on a page that is neither the first nor the last, so that pages
    // before and after it are both checked. A row that was not found leaves -1 and fails here as
    // well.
    ASSERT_GT(estrelada, 0);
    ASSERT_LT(estrelada, m.pages.size() - 1);
    for (qsizetype p = 0; p < m.pages.size(); ++p)
        EXPECT_EQ(m.pages[p].texts(report::BandKind::PageFooter), p >= estrelada ? nota : QStringList()) << p;
    EXPECT_EQ(testsupport::textosIlegiveis(m), QStringList());
}
