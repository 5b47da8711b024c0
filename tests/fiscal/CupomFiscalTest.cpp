// The coupon road of the emission form on the emulator: the command texts in each mode, the readings of the
// first coupon of the day, the printer's refusals, and the record in the database with its failures.
#include "tests/fiscal/ECFFixture.h"

#include "fiscal/CupomFiscal.h"
#include "platform/fiscal/PortaECF.h"

#include <QFile>
#include <QLineEdit>


// Emits the same document once per mode and compares the exact commands, then checks what the last
// emission left in the document, its lines and the cash movements.
TEST_F(CupomTest, EachModePrintsItsLinesAndTheCouponIsRecorded)
{
    // After .01 come a 13-character code, the quantity in thousandths (7 digits), the unit price
    // in cents (9) and the line total in cents (12): 0001000, 000012000 and 000000012000 are 1 x
    // 120,00 = 120,00.
    const QString conjunto = ".0100000000CJT010001000000012000000000012000CONJUNTO ADULTOS ADU1   I  ";
    // The three-character tax field "I  " follows the first 24 characters of the description, and
    // the rest comes after it padded to 40. That is why NIVEL UM is split into N, "I  " and IVEL
    // UM.
    const QString livro = ".0100000000LIV010001000000008000000000008000LIVRO DO ALUNO ADULTOS NI  IVEL UM" + QString(33, ' ');
    const QString parcela = ".0100000000111140001000000025000000000025000Mensalidade da turma ADUI  1.1 1-4" + QString(33, ' ');
    // The fine is a line of its own, though it is stored in the Vlr_Mul of the instalment's row.
    const QString multa = ".0100000001111410001000000000500000000000500Multa por atraso de MensI  alidade da turma ADU1.1 1-4"
                          + QString(13, ' ');
    const QString taxa = ".0100000000000T30002000000001500000000003000MATERIAL                I  ";
    const QString aluno = "0-----------------------------:        10";
    // Each footer line is a 0 followed by exactly 40 characters, so shorter texts are padded.
    const QString imunidade = "0" + QString("Imunidade Art.150, inc.VI, d da CF").leftJustified(40);
    const QString desconto = "0" + QString("Desconto promocional no Conjunto").leftJustified(40);
    const QString mensagem = "0" + QString("OBRIGADO PELA PREFERENCIA").leftJustified(40);
    struct Caso {
        QString modo;
        QStringList venda;
    };
    // P sells the set and the book, S the instalment, its fine and the fee, PS both: 200,00 +
    // 285,00 = 485,00, sent as 48500. The immunity and discount lines appear only when products
    // are on the coupon.
    const Caso casos[] = {
        {"PS", {".17", conjunto, livro, parcela, multa, taxa, ".1001000000048500", ".12NN" + aluno + imunidade + desconto + mensagem}},
        {"P", {".17", conjunto, livro, ".1001000000020000", ".12NN" + aluno + imunidade + desconto + mensagem}},
        {"S", {".17", parcela, multa, taxa, ".1001000000028500", ".12NN" + aluno + mensagem}},
    };
    int cupom = 1;  // a fresh printer counts past the demo's coupons
    for (const Caso& c : casos) {
        App::instance().session().Flg_ECF = c.modo;
        // Puts the document back to be emitted again. Clearing Cod_CpmFis also takes away the
        // day's recorded coupon, so the next emission counts as the first.
        sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N', Flg_Rec = 'S', Cod_CpmFis = NULL WHERE Cod_NF = %1").arg(doc));
        const int antes = emu->Comandos.size();
        emiteCupom();
        EXPECT_TRUE(fechou);
        EXPECT_EQ(venda(antes), c.venda) << c.modo.toStdString();
        EXPECT_EQ(linhaDoc("Flg_Sit"), "E");
        EXPECT_EQ(linhaDoc("Flg_ECF"), c.modo);
        // The code is the COO and the coupon counter, four digits each, then the printer number;
        // the first emission gives 0004.0002/001.
        EXPECT_EQ(linhaDoc("Cod_CpmFis"), QStringLiteral("%1.%2/001").arg(emu->COO, 4, 10, QChar('0')).arg(++cupom, 4, 10, QChar('0')));
    }
    // The day's first coupon took the X reading (each, here, since every emission before was undone); with the
    // coupon recorded the next one is not the first.
    EXPECT_EQ(comandos().filter(".13N").size(), 3);
    conecta();
    EXPECT_FALSE(PrimeiroCupomDia());
    const QString codigo = linhaDoc("Cod_CpmFis");
    EXPECT_EQ(linhaDoc("Nom_Dst || '/' || Flg_Rec || '/' || Flg_NFCCFFec || '/' || (Dat_Sai IS NOT NULL)"), "JOSE DA SILVA/N/N/true");
    // Both product rows carry the last code although the last mode, S, printed only services: the
    // code is stored on the document's lines whatever the mode.
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbServicosNFEmi WHERE Cod_NF = %1 AND Cod_CpmFis = '%2'").arg(doc).arg(codigo)), "2");
    EXPECT_EQ(um(QStringLiteral("SELECT count(*) FROM TbProdutosNFEmi WHERE Cod_NF = %1 AND Cod_CpmFis = '%2'").arg(doc).arg(codigo)), "2");
    // The first emission put the first coupon into the histories; later ones found no "NF No. <NF>" left.
    EXPECT_EQ(um(QStringLiteral("SELECT string_agg(DISTINCT Dsc_His || '/' || Cod_CpmFis || '/' || Flg_Rec, ',') FROM TbMovBcx "
                                "WHERE Cod_NF = %1").arg(doc)),
              "RECEBIMENTO CUPOM FISCAL No.0002/001 COO: 0004/" + codigo + "/N");
}

TEST_F(CupomTest, AmountsAreSentInCentsAndTheAddresseeWhenTheBranchPrintsIt)
{
    App::instance().session().Flg_ECF = "S";
    App::instance().session().Flg_ImpNomECF = "S";
    App::instance().session().Msg_ECf.clear();
    // Leaves a single instalment without fine, so the total equals the line: 123.45 becomes 12345
    // in both.
    sql(QStringLiteral("UPDATE TbServicosNFEmi SET Vlr_Tot = 123.45, Vlr_Mul = 0 WHERE Cod_NF = %1 AND Num_Par IS NOT NULL; "
                       "DELETE FROM TbServicosNFEmi WHERE Cod_NF = %1 AND Cod_Tax IS NOT NULL").arg(doc));
    emiteCupom("ANA", "123.456.789-09");
    const QString aluno = "0-----------------------------:        10";
    // The CPF follows .17 just as typed, punctuation included. The name is padded to 38 between
    // two asterisks, which fills the 40 characters of a footer line.
    EXPECT_EQ(venda(), QStringList({".17123.456.789-09",
                                    ".0100000000111140001000000012345000000012345Mensalidade da turma ADUI  1.1 1-4" + QString(33, ' '),
                                    ".1001000000012345", ".12NN" + aluno + "0*" + QString("ANA").leftJustified(38) + "*"}));

    // Turns the remaining instalment into a fee by setting Cod_Tax and clearing Num_Par, so the
    // line now carries code T3 and the fee's own name.
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N' WHERE Cod_NF = %1; "
                       "UPDATE TbServicosNFEmi SET Cod_Tax = 3, Qtd = 1, Vlr_Tot = 5.50, Num_Par = NULL WHERE Cod_NF = %1").arg(doc));
    const int antes = emu->Comandos.size();
    emiteCupom("ANA", "");
    const QStringList v = venda(antes);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v.at(0), ".17");  // no CPF typed: the coupon opens without it, the name still in the footer
    EXPECT_EQ(v.at(1), ".0100000000000T30001000000000550000000000550MATERIAL                I  ");
    EXPECT_EQ(v.at(2), ".1001000000000550");
    EXPECT_TRUE(v.at(3).endsWith("0*" + QString("ANA").leftJustified(38) + "*"));
}

TEST_F(CupomTest, TheFirstCouponAfterADayWithoutZTakesTheReadingsAndWaitsForTheReduction)
{
    // Yesterday is taken from the database's clock, not the workstation's.
    emu->DiaAberto = QDate::fromString(um("SELECT current_date - 1"), Qt::ISODate);
    // The answers are used up in the order the questions come, so they must be queued before the
    // emission starts.
    prompts.answer(ui::Answer::Ok);   // the first coupon of the day
    prompts.answer(ui::Answer::Ok);   // the Z follows
    prompts.answer(ui::Answer::No);   // not finished yet
    prompts.answer(ui::Answer::Yes);
    emiteCupom();
    // Four prompts, not three: the No makes the question about the finished Z come up again until
    // it gets a Yes.
    EXPECT_EQ(prompts.texts().size(), 4);
    EXPECT_TRUE(prompts.texts().at(2).endsWith("A Impressão da Redução Z foi finalizada ?"));
    const QStringList c = comandos();
    // The X reading must come before the .14N reading, and both before the coupon is opened.
    EXPECT_LT(c.indexOf(".13N"), c.indexOf(QRegularExpression(R"(^\.14N\d{6}$)")));
    EXPECT_LT(c.indexOf(QRegularExpression(R"(^\.14N\d{6}$)")), c.indexOf(".17"));
    EXPECT_EQ(linhaDoc("Flg_Sit"), "E");

    // Cancel at the question: no coupon.
    sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'N', Dat_Sai = NULL WHERE Cod_NF = %1").arg(doc));
    emu->DiaAberto = QDate::fromString(um("SELECT current_date - 1"), Qt::ISODate);
    // A reduction dated today stops a coupon by itself, as the "day closed" case below shows; it
    // is cleared so that only the Cancel can be the cause here.
    emu->UltimaReducao = QDate();
    prompts.clear();
    prompts.answer(ui::Answer::Ok);
    prompts.answer(ui::Answer::Ok);
    prompts.answer(ui::Answer::Cancel);
    const int antes = emu->Comandos.size();
    emiteCupom();
    // The form closes even though no coupon was made, and the document stays at N to be emitted
    // later.
    EXPECT_TRUE(fechou);
    EXPECT_EQ(venda(antes), QStringList());
    EXPECT_EQ(linhaDoc("Flg_Sit"), "N");
}

TEST_F(CupomTest, RefusalsBeforeTheCouponPrintNothingAndLeaveTheDocumentToEmit)
{
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;  // the last shown
    };
    // The case that marks the document as emitted comes last, because the loop puts back session
    // and emulator settings but not the table.
    const Caso casos[] = {
        {"rates", [] { App::instance().session().Alq_Iss = 4; }, "Erro na configuração das taxas de tributação."},
        {"busy then No", [this] { emu->Ocupada = 1000; prompts.answer(ui::Answer::No); }, "Erro na configuração das taxas"},
        {"paper", [this] { emu->SemPapel = true; }, "Sem papel ou papel está acabando"},
        {"day closed", [this] { emu->UltimaReducao = agora.date(); },
         "Erro na emissão do Cupom Fiscal. O Cupom não pode ser emitido."},
        {"emitted meanwhile", [this] { sql(QStringLiteral("UPDATE TbNFEmitida SET Flg_Sit = 'E' WHERE Cod_NF = %1").arg(doc)); },
         "Atenção: esta NF já foi emitida."},
    };
    for (const Caso& c : casos) {
        // A fresh state and a closed port make every case connect anew. Three tries without
        // waiting keep the busy case short, and its 1000 busy replies outlast them.
        estadoECF() = EstadoECF{};
        estadoECF().Tentativas = 3;
        estadoECF().EsperaMs = 0;
        emu->Fecha();
        prompts.clear();
        emu->Comandos.clear();
        c.prepara();
        emiteCupom();
        // None of the commands for an item, the total, the closing or the cancelling may have gone
        // out.
        EXPECT_TRUE(comandos().filter(QRegularExpression(R"(^\.(01|10|12|05))")).isEmpty()) << c.nome;
        ASSERT_FALSE(prompts.texts().isEmpty()) << c.nome;
        EXPECT_TRUE(prompts.texts().last().startsWith(c.mensagem)) << c.nome << ": " << prompts.texts().join('#').toStdString();
        EXPECT_EQ(um(QStringLiteral("SELECT Cod_CpmFis IS NULL FROM TbNFEmitida WHERE Cod_NF = %1").arg(doc)), "true") << c.nome;
        // These settings outlive the case and would make the next one fail for the wrong reason.
        App::instance().session().Alq_Iss = 5;
        emu->Ocupada = 0;
        emu->SemPapel = false;
    }
}

TEST_F(CupomTest, ACouponTheDatabaseDoesNotTakeIsCancelledOnThePrinter)
{
    // Another workstation holds the document: every try waits for its lock in vain.
    App::instance().DtbRADEZE().setLockTimeout(300);
    // The row lock lasts as long as this transaction, so it is begun before the SELECT ... FOR
    // UPDATE and held in a pointer the test can reset.
    auto t = std::make_unique<db::Transaction>(*adminConnection);
    adminConnection->execute(QStringLiteral("SELECT 1 FROM TbNFEmitida WHERE Cod_NF = %1 FOR UPDATE").arg(doc));
    emiteCupom();
    const QStringList v = venda();
    ASSERT_GE(v.size(), 2);
    // The database is written only after the coupon is closed with .12, so a failure there can be
    // undone on paper only by cancelling the coupon that was just printed.
    EXPECT_EQ(v.last(), ".05");
    EXPECT_TRUE(v.at(v.size() - 2).startsWith(".12NN"));
    EXPECT_TRUE(prompts.texts().last().contains("foi cancelado no ECF; o documento continua a ser emitido.")) << prompts.texts().last().toStdString();
    t.reset();
    // Status N without a code means the document can be emitted again.
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || coalesce(Cod_CpmFis, '-')"), "N/-");
}

TEST_F(CupomTest, TwoWorkstationsOnOneDocumentStoreOneCodeAndTheOtherCouponIsCancelled)
{
    // The cashier's other workstation records its own coupon of the document while this one prints.
    emu->AoReceber = [this](const QByteArray& c) {
        // .12 is the last moment before this workstation records its coupon: the lines are
        // printed, and the other session's code gets into the table first.
        if (c.startsWith(".12"))
            sessao(caixa).execute(QStringLiteral("SELECT SpGeraCupomFiscal(%1, 'OUTRA', '', 'S', 'N', 'N', 'PS', '0099.0099/001')").arg(doc));
    };
    emiteCupom();
    // The callback captures the test object, so it is removed once the emission is over.
    emu->AoReceber = {};
    // The first code stored wins, together with its addressee; the later coupon overwrites
    // nothing.
    EXPECT_EQ(linhaDoc("Flg_Sit || '/' || Cod_CpmFis || '/' || Nom_Dst"), "E/0099.0099/001/OUTRA");
    EXPECT_EQ(venda().last(), ".05");
    EXPECT_EQ(prompts.texts().last(), "Atenção: esta NF já foi emitida.\r\rO cupom 0004.0002/001 foi cancelado no ECF; o documento "
                                      "continua a ser emitido.");
}

TEST_F(CupomTest, TheServerRecordsOneCouponPerDocumentOfTheRightShape)
{
    db::Connection& c = App::instance().DtbRADEZE();
    const auto grava = [&](const QString& codigo, const QString& modo) {
        // falha gives the server's message, or an empty text when the call succeeds.
        return falha(c, QStringLiteral("SELECT SpGeraCupomFiscal(%1, 'A', '', 'S', 'N', 'N', '%2', '%3')").arg(doc).arg(modo, codigo));
    };
    // The COO needs four digits, so 12 is refused where 0012 passes. The two invalid calls come
    // first and must leave the document unrecorded, or the valid one after them would fail.
    EXPECT_EQ(grava("12.0001/001", "PS"), "Código de cupom fiscal inválido: 12.0001/001.");
    EXPECT_EQ(grava("0012.0001/001", "X"), "Modo do emissor de cupom fiscal inválido: X.");
    // The mode letters are accepted in either order, SP as well as PS.
    EXPECT_EQ(grava("0012.0001/001", "SP"), "");
    // The code is new and well formed, so the refusal comes from the document alone, and the check
    // below finds the first code still there.
    EXPECT_EQ(grava("0013.0002/001", "SP"), "Atenção: esta NF já foi emitida.");
    EXPECT_EQ(linhaDoc("Cod_CpmFis"), "0012.0001/001");
    // Program users write documents only through the functions.
    EXPECT_NE(falha(c, QStringLiteral("UPDATE TbNFEmitida SET Cod_CpmFis = NULL WHERE Cod_NF = %1").arg(doc)), "");
}

// The emulator prints on no paper: the coupon, and the day's reading before it, go to its roll in the user's
// documents folder as readable lines, and the emission says where they went.
TEST_F(CupomTest, TheEmulatorsCouponGoesToItsRollAndTheUserIsToldWhere)
{
    QTemporaryDir casa;
    const QByteArray casaAnterior = qgetenv("HOME");
    // Moves the documents folder into a temporary one. On Linux Qt takes that folder from
    // user-dirs.dirs if it exists, so the file is removed to fall back to Documents under HOME.
    qputenv("HOME", casa.path().toLocal8Bit());
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
    // The roll's path depends on HOME, so it is asked for only after the change.
    emu->ArquivoBobina = ecf::bobinaEmulador();
    prompts.clear();
    emiteCupom();
    // Restored before the checks, since a failing ASSERT leaves the test at once and later tests
    // would keep the temporary HOME.
    qputenv("HOME", casaAnterior);
    EXPECT_TRUE(fechou);
    QFile bobina(casa.path() + "/Documents/Marvesta/ECF/Bobina do ECF 001.txt");
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly)) << prompts.texts().join('#').toStdString();
    const QString t = QString::fromUtf8(bobina.readAll());
    // The roll shows the command's fields in readable form: 0002000, 000001500 and 000000003000
    // become 2 x 15,00 = 30,00.
    for (const QString& linha : {QStringLiteral("LEITURA X  COO "), QStringLiteral("CUPOM FISCAL  COO "),
                                 QStringLiteral("00000000CJT01 CONJUNTO ADULTOS ADU1 1 x 120,00 = 120,00 I"),
                                 QStringLiteral("00000000000T3 MATERIAL 2 x 15,00 = 30,00 I"), QStringLiteral("TOTAL R$ 485,00"),
                                 QStringLiteral("OBRIGADO PELA PREFERENCIA")})
        EXPECT_TRUE(t.contains(linha)) << linha.toStdString() << "\n" << t.toStdString();
    EXPECT_LT(t.indexOf("LEITURA X"), t.indexOf("CUPOM FISCAL"));
    // The reading and the coupon both go to the roll, but the user is told only once.
    EXPECT_EQ(prompts.texts().filter("Documento gravado em Documentos/Marvesta/ECF/Bobina do ECF 001.txt.").size(), 1)
        << prompts.texts().join('#').toStdString();
}
