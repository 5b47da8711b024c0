// A figure travels as a value from the query to its use: no source of the suite turns what a screen shows into a
// number. Money::parse reads the database's form in the data layer and in the one reader of typed amounts only;
// a grid cell's shown text, a view's display text and a label's text are never read as numbers (the cell keeps
// its value in a data role, the model gives it as EditRole, the screen keeps what it showed).
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct Regra {
    const char* descricao;
    QRegularExpression padrao;
    QStringList permitidos;  // files, relative to the tree, where the pattern is right: a file's own form, a mark
};

const QString kNumero = QStringLiteral(R"((\.to(Int|UInt|LongLong|Double|Float)\(|\bLeValor\(|\bTextoParaReal\(|Money::))");

}  // namespace

TEST(LeituraDeValores, NoSourceReadsAShownFigureAsANumber)
{
    const Regra regras[] = {
        {"Money::parse outside the data layer and LeValor", QRegularExpression(R"(\bMoney::parse\()"),
         {"platform/db/Money.cpp", "core/kit/Valores.cpp"}},
        {"a grid cell's shown text read as a number",
         QRegularExpression(R"(item\([^;]*\)->text\(\)[^;]*)" + kNumero + "|" + R"((LeValor|TextoParaReal)\([^;]*item\([^;]*\)->text\(\))"),
         {}},
        {"a view's display text read as a number", QRegularExpression(R"(DisplayRole[^;]*)" + kNumero), {}},
        // A mark of the exam minutes and of the course line is read with either separator: it has no thousands.
        {"a number read with a locale of its own", QRegularExpression(R"(QLocale[^;]*\.to(Double|Float)\()"),
         {"classes/courseline/TDmLirvane.cpp"}},
        {"the decimal separator swapped for a point by hand",
         QRegularExpression(R"(replace\(\s*(App::instance\(\)\.numberFormat\.decimal|\w*[dD]ecimal\w*(\(\))?|(QLatin1Char\()?','\)?)\s*,\s*(QLatin1Char\()?'\.')"),
         {"enrolment/changes/ArquivoTransferencia.cpp", "classes/grades/MotorCDM.cpp", "classes/courseline/TDmLirvane.cpp"}},
        {"an edit's text read as a number by hand",
         QRegularExpression(R"((->|\.)(text|currentText|displayText)\(\)[^;]*\.to(Double|Float)\()"), {}},
        {"a label's text read as a number",
         QRegularExpression(R"(\b(lbl|Lbl|Lb|Pan)[A-Z]\w*->text\(\)[^;]*)" + kNumero + "|"
                            + R"((LeValor|TextoParaReal)\(\s*(lbl|Lbl|Lb|Pan)[A-Z]\w*->text\(\))"),
         {}},
    };
    const QDir raiz(QStringLiteral(RADEZE_SOURCE_DIR));
    QStringList achados;
    int arquivos = 0;
    QDirIterator fontes(raiz.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (fontes.hasNext()) {
        const QString caminho = raiz.relativeFilePath(fontes.next());
        if (caminho.startsWith("build") || caminho.startsWith("tests/") || caminho.startsWith("bench/") || caminho.startsWith('.'))
            continue;
        QFile f(raiz.filePath(caminho));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        ++arquivos;
        const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
        for (int i = 0; i < linhas.size(); ++i)
            for (const Regra& r : regras)
                if (!r.permitidos.contains(caminho) && r.padrao.match(linhas.at(i)).hasMatch())
                    achados << QStringLiteral("%1:%2: %3: %4").arg(caminho).arg(i + 1).arg(r.descricao, linhas.at(i).trimmed());
    }
    EXPECT_GT(arquivos, 500) << "the sources were not found under " RADEZE_SOURCE_DIR;
    EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();
}
