#pragma once

#include "platform/report/PageModel.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <functional>

namespace testsupport {

// Prints to the PDF file as a user does: `imprime` clicks the screen's print button, and the printer set-up is
// answered with the file (any other dialog on the way runs as it would). Gives the page model printed, `modelo`
// laid out around the print, and the print made again when the server's clock turned a minute in between.
inline report::PageModel imprimeEmPdf(ui::ScriptedPrompts& prompts, const QString& arquivo,
                                      const std::function<void()>& imprime,
                                      const std::function<report::PageModel()>& modelo)
{
    prompts.onDialog([&arquivo](QDialog& d) {
        auto* impressora = qobject_cast<QPrintDialog*>(&d);
        if (!impressora)
            return d.exec();
        impressora->printer()->setOutputFormat(QPrinter::PdfFormat);
        impressora->printer()->setOutputFileName(arquivo);
        return int(QDialog::Accepted);
    });
    const auto textos = [](const report::PageModel& m) {
        QStringList t;
        for (const report::Page& p : m.pages)
            t << p.texts();
        return t;
    };
    report::PageModel antes, depois;
    do {
        antes = modelo();
        imprime();
        depois = modelo();
    } while (textos(antes) != textos(depois));
    return depois;
}

// The pages of a PDF as poppler's pdftotext reads them laid out as on paper ("-layout"): a reader's own view of
// what the printer drew. On failure no page, and why in `erro` (pdftotext missing: scripts/deps.sh installs it).
inline QStringList paginasDoPdf(const QString& arquivo, QString* erro)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) {
        *erro = QStringLiteral("pdftotext não encontrado: instale poppler-utils (scripts/deps.sh)");
        return {};
    }
    QProcess leitor;
    leitor.start(programa, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), arquivo,
                            QStringLiteral("-")});
    if (!leitor.waitForFinished(60000) || leitor.exitStatus() != QProcess::NormalExit || leitor.exitCode() != 0) {
        *erro = QStringLiteral("pdftotext não leu %1: %2").arg(arquivo, QString::fromUtf8(leitor.readAllStandardError()));
        return {};
    }
    QStringList paginas = QString::fromUtf8(leitor.readAllStandardOutput()).split('\f');
    if (paginas.size() > 1 && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

// What a reader of the PDF of the model could not read whole, each as "página n: ...": a word of a text of the
// page that pdftotext does not read there as a word of its own (run into its neighbour, "505105" for 505 and 105,
// or cut), a text ended in "…", a page count other than the model's.
inline QStringList textosIlegiveisNoPdf(const report::PageModel& m, const QString& arquivo)
{
    QString erro;
    const QStringList lidas = paginasDoPdf(arquivo, &erro);
    if (!erro.isEmpty())
        return {erro};
    if (lidas.size() != m.pages.size())
        return {QStringLiteral("%1 páginas lidas do PDF, %2 impressas").arg(lidas.size()).arg(m.pages.size())};
    // The words of a text, a hyphenated one in its parts: a wrapped text may break its line after a hyphen.
    const QRegularExpression hifen(QStringLiteral("-(?=\\S)"));
    const auto palavras = [&hifen](QString texto) {
        return texto.replace(hifen, QStringLiteral("- ")).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    };
    QStringList achados;
    for (int p = 0; p < lidas.size(); ++p) {
        const QString pagina = QStringLiteral("página %1: ").arg(p + 1);
        QHash<QString, int> lidos;
        for (const QString& palavra : palavras(lidas[p]))
            ++lidos[palavra];
        for (const QString& linha : lidas[p].split('\n'))
            if (linha.contains(QChar(0x2026)))
                achados << pagina + "\"" + linha.trimmed() + "\" cortado";
        QHash<QString, int> impressos;
        for (const report::Item& i : m.pages.at(p).items)
            if (i.kind == report::ItemKind::Text)
                for (const QString& palavra : palavras(i.text))
                    if (++impressos[palavra] > lidos.value(palavra))
                        achados << pagina + "\"" + palavra + "\" de \"" + i.text + "\" não se lê sozinho";
    }
    return achados;
}

}  // namespace testsupport
