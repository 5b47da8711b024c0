// The fiscal-printer command layer against the emulator: how replies are judged, the link it holds and loses,
// busy retries, the status checks, the tax tables, the readings and the command log.
#include "tests/fiscal/ECFFixture.h"

#include "platform/fiscal/PortaECF.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct CasoResposta {
    QByteArray resposta;
    QString mensagem;  // empty: none shown
    bool aborta;
    bool mandaLimpeza;  // ".41N" follows
};

}  // namespace

TEST_F(ECFTest, RepliesAreJudgedByTheirClassAndOnlyClassOneErrorsAreCleared)
{
    const CasoResposta casos[] = {
        {".-0001ERRO DE SEQUENCIA}", "Houve um erro em .-0001ERRO DE SEQUENCIA}", true, true},
        {".-0001DIA ENCERRADO !!}", "Houve um erro em .-0001DIA ENCERRADO !!}", true, false},
        {".-0008}", "Houve um erro ao totalizar o Cupom Fiscal", true, false},
        {".-0010IMPRESSORA FORA DE LINHA}", "", false, false},  // the communication test answers: no error
        // Busy although the command was sent: the user is asked at once (and answers to send it again).
        {".-P002}", "O comando não pode ser enviado pois a impressora está ocupada. Deseja enviar o comando novamente? ",
         false, false},
        {".-0003OUTRO}", "", false, false},
    };
    conecta();
    for (const CasoResposta& c : casos) {
        prompts.clear();
        emu->ErroComando = ".18";
        emu->RespostaErro = c.resposta;
        const int antes = emu->Comandos.size();
        EXPECT_EQ(aborta([] { ImprimeParametrosECF(); }), c.aborta) << c.resposta.constData();
        EXPECT_EQ(prompts.texts().join('|'), c.mensagem);
        EXPECT_EQ(comandos(antes).contains(".41N"), c.mandaLimpeza) << c.resposta.constData();
    }

    // The off-line command was sent again once the printer answered the communication test; one that stays
    // off-line ends the operation.
    emu->ErroComando = ".18";
    emu->RespostaErro = ".-0010IMPRESSORA FORA DE LINHA}";
    int antes = emu->Comandos.size();
    EXPECT_FALSE(aborta([] { ImprimeParametrosECF(); }));
    EXPECT_EQ(comandos(antes), QStringList({".18", ".23", ".18"}));
    emu->ForaDeLinha = true;
    prompts.clear();
    EXPECT_TRUE(aborta([] { ImprimeParametrosECF(); }));
    EXPECT_EQ(prompts.texts(), QStringList({"Impressora está OFF-Line (0IMPRESSORA FORA DE LINHA})"}));
    emu->ForaDeLinha = false;

    // Intervention aborts every operation, its text shown once.
    prompts.clear();
    emu->Intervencao = true;
    EXPECT_TRUE(aborta([] { VerificaStatusECF(2); }));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("ECF está em modo de intervenção."));
    EXPECT_TRUE(prompts.texts().first().contains("INTERVENCAO TECNICA")) << prompts.texts().first().toStdString();
}

TEST_F(ECFTest, TheLinkIsHeldOnceOpenAndAFailedOpenOrSendIsALostLinkNeverSuccess)
{
    // A printer that does not answer on open: the question, and No ends the operation.
    emu->FalhaLink = '1';
    ASSERT_TRUE(ProcuraPortaECF());
    prompts.answer(ui::Answer::No);
    EXPECT_TRUE(aborta([] { ConectaECF(); }));
    EXPECT_TRUE(prompts.texts().first().endsWith("Deseja tentar conectar novamente? "));
    // Answered Yes once the printer answers again: connected, and later calls keep the link.
    emu->FalhaLink = 0;
    FechaECF();
    emu->FalhaLink = '6';
    prompts.clear();
    bool conectou = false;
    prompts.onShow([&](const ui::Prompt&) { emu->FalhaLink = 0; });
    EXPECT_FALSE(aborta([&] { conectou = ConectaECF(); }));
    prompts.onShow({});
    EXPECT_TRUE(conectou);
    EXPECT_TRUE(prompts.texts().first().startsWith("Timeout de recepção do impressor ECF"));
    EXPECT_TRUE(ConectaECF());
    EXPECT_EQ(emu->Eventos.filter("ABRE").size(), 4);  // the probe, two opens, the reopening after Yes

    // A port already taken by someone else while the layer holds nothing is a failed link, not "already open".
    FechaECF();
    emu->Abre(1);
    prompts.clear();
    prompts.answer(ui::Answer::No);
    EXPECT_TRUE(aborta([] { ConectaECF(); }));
    EXPECT_TRUE(prompts.texts().first().startsWith("Não foi possível se comunicar"));
    EXPECT_FALSE(estadoECF().Conectado);
    emu->Fecha();

    // A send the port refuses, or no reply, loses the link.
    conecta();
    emu->Fecha();
    prompts.clear();
    EXPECT_TRUE(aborta([] { LeStatusReducaoZ(); }));
    EXPECT_FALSE(estadoECF().Conectado);
    EXPECT_TRUE(prompts.texts().first().startsWith("Não foi possível se comunicar"));
    conecta();
    emu->Muda = true;
    EXPECT_TRUE(aborta([] { LeStatusReducaoZ(); }));
    EXPECT_FALSE(estadoECF().Conectado);

    // Paper out: the off-line reply leads to the communication test, which reports the paper.
    emu->Muda = false;
    conecta();
    emu->SemPapel = true;
    prompts.clear();
    EXPECT_TRUE(aborta([] { LeituraX(1); }));
    EXPECT_TRUE(prompts.texts().last().startsWith("Sem papel ou papel está acabando"));
}

// A send the busy printer refused goes again unasked, then the user decides; a busy reply to a send the printer
// took is put to the user at once.
TEST_F(ECFTest, ABusyPrinterIsTriedAgainOnlyWhenItRefusedTheSend)
{
    conecta();
    emu->OcupadaSemEnvio = 3;
    EXPECT_EQ(Trecho(EnviaComandoECF(".28"), 1, 2), ".+");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_EQ(estadoECF().ListaLogECF.filter("P00").size(), 0);  // busy replies are not logged

    emu->OcupadaSemEnvio = 100;
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    EXPECT_EQ(EnviaComandoECF(".13N").left(4), ".-P0");  // No gives the busy reply back
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(comandos().filter(".13N").size(), 10);

    emu->OcupadaSemEnvio = 0;
    emu->Ocupada = 2;
    prompts.clear();
    const int antes = int(emu->Comandos.size());
    prompts.answer(ui::Answer::Yes);
    prompts.answer(ui::Answer::No);
    EXPECT_EQ(EnviaComandoECF(".13N").left(6), ".-P006");
    EXPECT_EQ(comandos(antes), QStringList({".13N", ".13N"}));
    EXPECT_EQ(prompts.texts(), QStringList(2, "O comando não pode ser enviado pois a impressora está ocupada. Deseja enviar o "
                                              "comando novamente? "));
}

TEST_F(ECFTest, StatusChecksCancelAPendingSaleBeforeANewCoupon)
{
    conecta();
    EnviaComandoECF(".17");
    EXPECT_TRUE(VerificaStatusECF(0));
    EXPECT_TRUE(aborta([] { VerificaStatusECF(1); }));
    prompts.clear();
    const int antes = emu->Comandos.size();
    EXPECT_TRUE(VerificaStatusECF(2));
    EXPECT_EQ(comandos(antes), QStringList({".28", ".05", ".28"}));
    EXPECT_TRUE(prompts.texts().first().startsWith("Última venda não foi concluída com êxito."));
    EXPECT_TRUE(aborta([] { VerificaStatusECF(0); }));

    emu->Leitura = true;
    const int depois = emu->Comandos.size();
    EXPECT_TRUE(VerificaStatusECF(2));
    EXPECT_EQ(comandos(depois), QStringList({".28", ".08"}));
}

TEST_F(ECFTest, TaxTablesAreReadAtTheirPositionsAndComparedWithTheSystemsRates)
{
    SessionState& s = App::instance().session();
    s.Alq_Iss = 5;
    s.Alq_ICMSCtb = 18;
    s.Cod_IcmsECf = "T18";
    s.Cod_IssECf = "S05";
    emu->Aliquotas[10] = "S100300";  // the second place of table 5, which is read twice
    conecta();
    EXPECT_TRUE(VerificaAliquotasECF());
    EXPECT_EQ(estadoECF().TabAliquotasICMS, QStringList({"T1818.00", "T1212.00"}));
    EXPECT_EQ(estadoECF().TabAliquotasISS, QStringList({"S0505.00", "S1003.00", "S1003.00"}));

    struct Caso {
        double iss, icms;
        QString codIcms, mensagem;
    };
    const Caso casos[] = {
        {4, 18, "T18", "A alíquota de ISS do sistema está diferente da alíquota configurada no ECF. "},
        {5, 17, "T18", "A alíquota de ICMS do sistema está diferente da alíquota configurada no ECF.  "},
        {5, 18, "T25", "A alíquota de ICMS do sistema está diferente da alíquota configurada no ECF.  "},
        {0, 18, "T18", "Não há aliquota de ISS cadastrada no sistema.\rInclua uma aliquota de ISS no menu INICIAR PERÍODO item INICIAL."},
    };
    for (const Caso& c : casos) {
        prompts.clear();
        s.Alq_Iss = c.iss;
        s.Alq_ICMSCtb = c.icms;
        s.Cod_IcmsECf = c.codIcms;
        EXPECT_FALSE(VerificaAliquotasECF());
        EXPECT_EQ(prompts.texts(), QStringList{c.mensagem});
    }

    EXPECT_TRUE(ProgramaAliquotaECF("T7", "7.00"));
    EXPECT_EQ(comandos().last(), ".33T7 0700");
    for (int i = 0; i < 8; ++i)
        ProgramaAliquotaECF("T3" + QString::number(i), "3000");
    EXPECT_FALSE(ProgramaAliquotaECF("T40", "4000"));  // every place taken
}

TEST_F(ECFTest, ReadingsSendTheirCommandsOnlyForAcceptedRanges)
{
    conecta();
    const int antes = emu->Comandos.size();
    LeMemoriaFiscalDatas(QDate(2026, 1, 31), QDate(1994, 12, 1));
    LeMemoriaFiscalDatas(QDate(2031, 1, 1), QDate(2026, 1, 1));
    LeMemoriaFiscalDatas(QDate(2026, 1, 1), QDate(2026, 2, 1));
    LeMemoriaFiscalReducoes("0", "5");
    LeMemoriaFiscalReducoes("7", "3");
    EXPECT_EQ(comandos(antes), QStringList());
    EXPECT_EQ(prompts.texts(), QStringList({"Ano da data inicial informada não é aceito pelo ECF",
                                            "Ano da data final informada não é aceito pelo ECF",
                                            "Data inicial maior que a data final informada.",
                                            "Sequencia inicial informada não é aceita pelo ECF.",
                                            "Sequência inicial informada é maior que a final."}));
    LeMemoriaFiscalReducoes("12", "34");
    LeMemoriaFiscalDatas(QDate(2030, 12, 31), QDate(1995, 1, 1));
    EXPECT_EQ(comandos(antes), QStringList({".15  12  34", ".16010195311230"}));

    // The Z of a day already reduced is refused by the layer itself; the X asks first.
    prompts.clear();
    prompts.answer(ui::Answer::No);
    EXPECT_TRUE(LeituraX(0));
    prompts.answer(ui::Answer::Yes);
    EXPECT_EQ(ReducaoZ(0), 1);
    EXPECT_EQ(ReducaoZ(0), 0);
    EXPECT_EQ(prompts.texts().last(), QString(" ATENÇÃO: A Redução Z já foi efetuada hoje."));
    EXPECT_EQ(comandos().filter(".13N").size(), 0);
    EXPECT_EQ(comandos().filter(".14N").size(), 1);
}

TEST_F(ECFTest, TheCommandLogKeepsItsNewestThousandLinesInAPrivateFile)
{
    conecta();
    CriaLogECF();
    EnviaComandoECF(".17");
    EnviaComandoECF(".05");
    const QStringList& log = estadoECF().ListaLogECF;
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.at(0), "| Cupom |-" + QString(90, '-'));
    EXPECT_TRUE(log.at(1).contains(QRegularExpression(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d  Comando: \.17\} Status :\.\+\}$)")))
        << log.at(1).toStdString();

    LeTotaisECF("1");  // the printer's number names the file; with the link closed, the last one read
    FechaECF();
    estadoECF().ListaLogECF.clear();
    for (int i = 0; i < 1500; ++i)
        estadoECF().ListaLogECF << QStringLiteral("linha %1").arg(i);
    GravaLogECF();
    const QString arquivo = ArquivoLogECF("001");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    f.close();
    EXPECT_EQ(linhas.size(), 1000);
    EXPECT_EQ(linhas.first(), "linha 500");
    EXPECT_TRUE(estadoECF().ListaLogECF.isEmpty());
    EXPECT_EQ(QFileInfo(arquivo).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QFileInfo(QFileInfo(arquivo).path()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    for (int i = 0; i < 10; ++i)
        estadoECF().ListaLogECF << QStringLiteral("nova %1").arg(i);
    GravaLogECF();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.size(), 1000);
    EXPECT_EQ(linhas.first(), "linha 510");
    EXPECT_EQ(linhas.last(), "nova 9");
}
