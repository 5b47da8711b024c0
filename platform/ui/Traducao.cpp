/*
 * Installs two translators on the application: the toolkit's own Brazilian Portuguese file, when
 * it loads, and a small built-in table of file types. Qt asks the last one installed first, and a
 * null string from it passes the question on to the one before.
 */
#include "platform/ui/Traducao.h"

#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

// Texts of the file dialogs that the toolkit's own Portuguese translation lacks.
class TraducoesQueFaltam : public QTranslator {
public:
    using QTranslator::QTranslator;

    // No file is loaded here, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }

    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        static const QHash<QByteArray, QString> tiposDeArquivo = {{"Drive", QStringLiteral("Unidade")},
                                                                  {"File", QStringLiteral("Arquivo")},
                                                                  {"Folder", QStringLiteral("Pasta")},
                                                                  {"Shortcut", QStringLiteral("Atalho")},
                                                                  {"Unknown", QStringLiteral("Desconhecido")}};
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        // A type outside the table gives a null string, which Qt takes as no translation.
        return tiposDeArquivo.value(texto);
    }
};

}  // namespace

void instalaTraducoes(QApplication& app)
{
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QApplication::installTranslator(new TraducoesQueFaltam(&app));
}

}  // namespace ui
