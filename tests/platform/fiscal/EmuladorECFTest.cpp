// The printer emulator: what it answers at the positions the program reads, the life of a coupon and a fiscal
// day, the failures it gives on demand, and its state kept in its file.
#include "platform/fiscal/EmuladorECF.h"
#include "platform/db/Numeros.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ecf::EmuladorECF;

namespace {

// Characters p to q (1-based) of a reply, as the program reads them.
QByteArray em(const QByteArray& r, int p, int q) { return r.mid(p - 1, q - p + 1); }

class EmuladorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        emu = std::make_unique<EmuladorECF>(pasta.filePath("ecf.json"));
        emu->Relogio = [this] { return agora; };
        ASSERT_EQ(emu->Abre(1), 0);
    }
    QByteArray manda(const QByteArray& c)
    {
        EXPECT_EQ(emu->Envia(c), 0);
        return emu->Le();
    }
    QByteArray item(int centavos)
    {
        return ".01" + QByteArray("0000000000001") + "0001000" + "0" + QByteArray::number(centavos).rightJustified(8, '0')
               + "0000" + QByteArray::number(centavos).rightJustified(8, '0') + QByteArray("LIVRO").leftJustified(24, ' ')
               + "I  ";
    }
    void cupom(int centavos)
    {
        ASSERT_EQ(manda(".17"), ".+}");
        ASSERT_EQ(manda(item(centavos)), ".+}");
        ASSERT_EQ(manda(".100100" + QByteArray::number(centavos).rightJustified(10, '0')), ".+}");
        ASSERT_EQ(manda(".12NN0" + QByteArray(40, ' ')), ".+}");
    }

    QTemporaryDir pasta;
    QDateTime agora{QDate(2026, 12, 14), QTime(10, 0)};
    std::unique_ptr<EmuladorECF> emu;
};

}  // namespace

TEST_F(EmuladorTest, RepliesCarryTheirFieldsWhereTheProgramReadsThem)
{
    EXPECT_EQ(manda(".23"), ".+23}");
    QByteArray st = manda(".28");
    EXPECT_EQ(em(st, 1, 2), ".+");
    EXPECT_EQ(em(st, 10, 10), "C");
    EXPECT_EQ(em(st, 21, 21), "N");
    EXPECT_EQ(em(st, 47, 52), "141226");
    EXPECT_NE(em(st, 82, 82), "S");
    EXPECT_TRUE(st.endsWith('}'));

    cupom(12345);
    const QByteArray tot = manda(".271");
    EXPECT_EQ(em(tot, 4, 6), "001");
    // A new emulator goes on past the demo's coupons (COO 2, coupon 1).
    EXPECT_EQ(em(tot, 14, 17), "0003");
    EXPECT_EQ(em(tot, 121, 124), "0002");

    // The three tables hold the printer's rates where the reads take them whole: "T18" at 49/52 of table 3.
    const QByteArray t3 = manda(".293");
    EXPECT_EQ(em(t3, 49, 51), "T18");
    EXPECT_EQ(em(t3, 52, 55), "1800");
    EXPECT_EQ(em(t3, 56, 58), "T12");
    EXPECT_EQ(em(t3, 63, 65), "S05");
    EXPECT_EQ(em(t3, 66, 69), "0500");
    EXPECT_EQ(em(t3, 70, 72).trimmed(), "");
}

TEST_F(EmuladorTest, ACouponGoesThroughItsStatesAndRefusesWhatIsOutOfSequence)
{
    EXPECT_EQ(em(manda(".01" + QByteArray(68, '0')), 1, 6), ".-0001");  // no coupon open
    EXPECT_EQ(manda(".17"), ".+}");
    QByteArray st = manda(".28");
    EXPECT_EQ(em(st, 10, 10), "P");
    EXPECT_EQ(em(st, 12, 17), "VENDAS");
    EXPECT_EQ(em(manda(".17"), 1, 6), ".-0001");
    EXPECT_EQ(manda(item(1000)), ".+}");
    EXPECT_EQ(manda(".12NN"), ".-0002ERRO-CUPOM NAO TOTALIZADO}");
    EXPECT_EQ(manda(".1001000000000999"), ".-0008}");  // not the lines' sum
    EXPECT_EQ(manda(".1001000000001000"), ".+}");
    EXPECT_EQ(manda(".12NN"), ".+}");
    st = manda(".28");
    EXPECT_EQ(em(st, 10, 10), "C");
    EXPECT_NE(em(st, 12, 17), "VENDAS");

    // The last coupon may be cancelled once, and not after a Z.
    EXPECT_EQ(manda(".05"), ".+}");
    EXPECT_EQ(em(manda(".05"), 1, 6), ".-0001");
    cupom(500);
    EXPECT_EQ(manda(".14N141226"), ".+}");
    EXPECT_EQ(em(manda(".05"), 1, 6), ".-0001");
    EXPECT_EQ(em(manda(".271"), 14, 17), "0006");  // past the demo's two: two coupons, a cancellation and the Z
}

TEST_F(EmuladorTest, TheFiscalDayClosesWithItsZAndAPendingDayIsShown)
{
    EXPECT_EQ(em(manda(".36S"), 1, 6), ".-0001");  // the clock changes only after a Z
    cupom(500);
    EXPECT_EQ(manda(".14N141226"), ".+}");
    QByteArray st = manda(".28");
    EXPECT_EQ(em(st, 11, 17), "REDUCAO");
    EXPECT_EQ(em(st, 21, 21), "S");
    EXPECT_EQ(manda(".36S"), ".+}");
    EXPECT_EQ(manda(".17"), ".-0001DIA ENCERRADO !!}");

    agora = agora.addDays(1);
    cupom(500);
    EXPECT_NE(em(manda(".28"), 11, 17), "REDUCAO");
    agora = agora.addDays(1);  // yesterday has no Z
    EXPECT_EQ(em(manda(".28"), 21, 21), "F");
    EXPECT_EQ(em(manda(".17"), 1, 6), ".-0001");
    EXPECT_EQ(manda(".14N161226"), ".+}");
    EXPECT_EQ(em(manda(".28"), 21, 21), "N");
    EXPECT_EQ(manda(".17"), ".+}");
}

TEST_F(EmuladorTest, RatesAreProgrammedIntoTheFreePlacesUntilFull)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(manda(".33T" + QByteArray::number(20 + i) + QByteArray::number(20 + i) + "00"), ".+}");
    EXPECT_EQ(em(manda(".33T300300"), 1, 2), ".-");
    const QByteArray t4 = manda(".294");
    EXPECT_EQ(em(t4, 8, 10), "T21");
    EXPECT_EQ(em(t4, 15, 17), "T22");
    EXPECT_EQ(em(t4, 18, 21), "2200");
    const QByteArray t5 = manda(".295");
    EXPECT_EQ(em(t5, 30, 32), "T29");
    EXPECT_EQ(em(t5, 33, 36), "2900");
}

TEST_F(EmuladorTest, FailuresComeOnDemand)
{
    emu->Ocupada = 2;
    EXPECT_EQ(manda(".28"), ".-P002}");
    EXPECT_EQ(manda(".28"), ".-P006}");
    EXPECT_EQ(em(manda(".28"), 1, 2), ".+");
    emu->OcupadaSemEnvio = 1;
    EXPECT_NE(emu->Envia(".28"), 0);
    EXPECT_EQ(emu->Le(), ".-P006}");
    EXPECT_EQ(em(manda(".28"), 1, 2), ".+");

    emu->ForaDeLinha = true;
    EXPECT_EQ(em(manda(".28"), 5, 5), "1");
    EXPECT_EQ(manda(".23"), ".+23}");
    emu->ForaDeLinha = false;

    emu->SemPapel = true;
    EXPECT_EQ(em(manda(".28"), 5, 5), "1");
    EXPECT_EQ(em(manda(".23"), 6, 6), "5");
    emu->SemPapel = false;

    for (char c : {'1', '2', '6'}) {
        emu->FalhaLink = c;
        EXPECT_EQ(em(manda(".23"), 6, 6), QByteArray(1, c));
    }
    emu->FalhaLink = 0;

    emu->Intervencao = true;
    QByteArray st = manda(".28");
    EXPECT_EQ(em(st, 82, 82), "S");
    EXPECT_EQ(em(st, 117, 117), "S");
    emu->Intervencao = false;

    emu->Leitura = true;
    EXPECT_EQ(em(manda(".28"), 11, 14), "LEIT");
    manda(".08");
    EXPECT_NE(em(manda(".28"), 11, 14), "LEIT");

    emu->ErroComando = ".13N";
    emu->RespostaErro = ".-0001ERRO X}";
    EXPECT_EQ(manda(".13N"), ".-0001ERRO X}");
    EXPECT_EQ(manda(".13N"), ".+}");

    emu->Muda = true;
    EXPECT_EQ(manda(".28"), "");
    emu->Muda = false;

    EXPECT_NE(emu->Abre(1), 0);  // already open
    emu->Fecha();
    EXPECT_NE(emu->Abre(2), 0);  // no printer there
    EXPECT_NE(emu->Envia(".28"), 0);
    EXPECT_EQ(emu->Eventos, QStringList({"ABRE 1", "FECHA"}));
    EXPECT_EQ(emu->Comandos.first(), ".28");
}

TEST_F(EmuladorTest, ItsStateLivesInItsFileBetweenRuns)
{
    cupom(700);
    manda(".33T070700");
    emu.reset();
    EXPECT_EQ(QFile::permissions(pasta.filePath("ecf.json")) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EmuladorECF outro(pasta.filePath("ecf.json"));
    outro.Relogio = [this] { return agora; };
    ASSERT_EQ(outro.Abre(1), 0);
    outro.Envia(".271");
    EXPECT_EQ(em(outro.Le(), 14, 17), "0003");
    outro.Envia(".293");
    EXPECT_EQ(em(outro.Le(), 70, 72), "T07");
    outro.Envia(".05");  // the coupon printed before is still the last one
    EXPECT_EQ(outro.Le(), ".+}");
}

// The roll is the printer's paper: its amounts read the Brazilian way, thousands grouped, whatever the
// workstation's separators.
TEST_F(EmuladorTest, TheRollShowsAmountsTheBrazilianWay)
{
    db::programSeparators() = {'.', ','};
    emu->ArquivoBobina = pasta.filePath("bobina.txt");
    cupom(102060);
    db::programSeparators() = {};
    QFile bobina(emu->ArquivoBobina);
    ASSERT_TRUE(bobina.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString roll = QString::fromUtf8(bobina.readAll());
    EXPECT_TRUE(roll.contains(QStringLiteral("0000000000001 LIVRO 1 x 1.020,60 = 1.020,60 I"))) << roll.toStdString();
    EXPECT_TRUE(roll.contains(QStringLiteral("TOTAL R$ 1.020,60"))) << roll.toStdString();
}
