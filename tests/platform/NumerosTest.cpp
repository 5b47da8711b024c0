#include "platform/db/Numeros.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(NumerosTest, MasksRoundExactlyWithTheGivenSeparators)
{
    const db::NumberSeparators br{',', '.'};
    const db::NumberSeparators us{'.', ','};
    const struct {
        QVariant value;
        const char* mask;
        db::NumberSeparators seps;
        const char* expected;
    } cases[] = {
        {"1234567.891", "#,##0.00", br, "1.234.567,89"},
        {"1234567.895", "#,##0.00", us, "1,234,567.90"},
        {"2.005", "0.00", br, "2,01"},
        {"-2.005", "0.00", br, "-2,01"},
        {"-0.001", "0.00", br, "0,00"},
        {"0.5", "0", br, "1"},
        {"999.995", "#,##0.00", br, "1.000,00"},
        {12.5, "##0.00 %", br, "12,50 %"},
        {0.1 + 0.2, "0.00", br, "0,30"},
        {7, "00", br, "07"},
        {qint64(1234), "#,##0", br, "1.234"},
        {"3.10", "0.##", br, "3,1"},
        {"3", "R$ #,##0.00", br, "R$ 3,00"},
        {QVariant(), "0.00", br, ""},
        {"ABC", "0.00", br, "ABC"},
        // Numeric text: blanks around, a sign, either decimal mark, a side of the mark left out.
        {" +12,5 ", "0.00", br, "12,50"},
        {".5", "0.00", br, "0,50"},
        {"12.", "0", br, "12"},
        {"12a", "0.00", br, "12a"},
        {"1.2.3", "0.00", br, "1.2.3"},
        {".", "0", br, "."},
        {"- 1", "0", br, "- 1"},
        {"-7.5", "(#,##0.0)", br, "-(7,5)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::formatNumber(c.value, c.mask, c.seps), c.expected)
            << c.mask << " " << c.value.toString().toStdString();
}

// The named forms every screen, report and the fiscal printer's roll show numbers with, under the program's
// separators: the Brazilian ones, and others when the user's settings give them.
TEST(NumerosTest, ShownFormsFollowTheProgramsSeparators)
{
    using db::Money;
    db::programSeparators() = {};
    const struct {
        QString shown;
        const char* expected;
    } cases[] = {
        {db::FormataMoeda(Money::fromCents(102060)), "1.020,60"},
        {db::FormataMoeda(Money::fromCents(-123456789)), "-1.234.567,89"},
        {db::FormataMoeda(Money::fromCents(-5)), "-0,05"},
        {db::FormataMoeda(Money()), "0,00"},
        {db::MoedaMaisLarga(), "99.999,99"},
        {db::TextoMoeda(QStringLiteral("594.00")), "594,00"},
        {db::TextoMoeda(QVariant()), ""},
        {db::FormataValor(Money::fromCents(102060)), "1020,60"},
        {db::FormataValor(Money::fromCents(-7)), "-0,07"},
        {db::FormataNumero(4.5), "4,50"},
        {db::FormataNumero(QStringLiteral("12345.678"), 1), "12.345,7"},
        {db::FormataNumero(7, 0), "7"},
        {db::FormataPercentual(QStringLiteral("23.456")), "23,46 %"},
        {db::FormataPercentual(-2.5), "-2,50 %"},
        {db::FormataPercentual(0), "0,00 %"},
        {db::FormataPercentual(QVariant()), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected);

    db::programSeparators() = {'.', ','};
    EXPECT_EQ(db::FormataMoeda(Money::fromCents(102060)), "1,020.60");
    EXPECT_EQ(db::FormataValor(Money::fromCents(102060)), "1020.60");
    EXPECT_EQ(db::FormataPercentual(23.456), "23.46 %");
    db::programSeparators() = {};
}

// No code but the formatter writes a number for a person: a search of the suite's sources for the ways a number
// was written by hand (the C locale's point, a locale of its own, the point swapped for the decimal separator)
// finds only what is written for a machine, each named here with its reason.
TEST(NumerosTest, OnlyTheFormatterWritesNumbersForAPerson)
{
    const QRegularExpression aMao(
        R"re(QString::number\([^;]*'[fg]'|\.arg\([^;]*'f'|QLocale[^;]*toString\([^;]*'f'|)re"
        R"re(replace\((QLatin1Char\()?'\.'\)?, *(App::instance\(\)\.numberFormat\.decimal|(QLatin1Char\()?',')re");
    const QHash<QString, QString> paraMaquinas{
        {"platform/db/Numeros.cpp", "the formatter itself"},
        {"platform/db/Money.cpp", "a floating-point value read as an amount"},
        {"platform/db/DataSet.cpp", "a floating-point field's stored text"},
        {"fiscal/TFrmTAXAStRIB.cpp", "rates sent to the server as parameters"},
        {"classes/exams/TdmOpePeriodo2.cpp", "marks sent to the server as an array"},
        {"enrolment/records/TFrmFF.cpp", "the bank fee read as an amount"},
        {"enrolment/changes/ArquivoTransferencia.cpp", "the transfer file's own form"},
        {"enrolment/frontdesk/TFrmLIEV.cpp", "the plan's description, stored in the server's form"},
        {"registers/money/TFrmPrecos.cpp", "a typed value sent to the server as a parameter"},
        {"core/admin/AtualizaBanco.cpp", "a database version"},
        {"core/session/VersaoBanco.cpp", "a database version"},
        {"core/kit/Utilit.cpp", "the rounding's own digits"},
        {"core/kit/TDBInterFace.cpp", "a field's text put into its edit, read back by the same binding"},
        {"core/data/TDmOpePeriodo.cpp", "percentages sent to the server as parameters"},
    };
    const QDir raiz(QStringLiteral(RADEZE_SOURCE_DIR));
    QStringList achados;
    // The folders are listed too, or the name filters would keep the search out of them.
    QDirIterator fontes(raiz.path(), {"*.cpp", "*.h"}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
    int lidos = 0;
    while (fontes.hasNext()) {
        const QString caminho = raiz.relativeFilePath(fontes.next());
        if (!fontes.fileInfo().isFile() || caminho.startsWith("build") || caminho.startsWith("tests/")
            || caminho.startsWith("bench/") || paraMaquinas.contains(caminho))
            continue;
        ++lidos;
        QFile f(raiz.filePath(caminho));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
        for (qsizetype i = 0; i < linhas.size(); ++i)
            if (aMao.match(linhas.at(i)).hasMatch())
                achados << QStringLiteral("%1:%2: %3").arg(caminho).arg(i + 1).arg(linhas.at(i).trimmed());
    }
    EXPECT_GT(lidos, 500);
    EXPECT_EQ(achados, QStringList()) << achados.join('\n').toStdString();
    for (const QString& caminho : paraMaquinas.keys())
        EXPECT_TRUE(raiz.exists(caminho)) << caminho.toStdString();
}
