/*
 * Checks the number format, short date and temporary folder against the user's settings store,
 * each value passing through storedOr for its default. The number check puts its result in App's
 * numberFormat and leaves the store alone, while the other two write a corrected value back.
 */
#include "core/session/VerificacoesAmbiente.h"

#include "core/session/App.h"
#include "core/session/TFrmConfNum.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Prompts.h"

#include <QDir>

namespace {

const char* const kDecimal = "International/sDecimal";
const char* const kThousand = "International/sThousand";
const char* const kShortDate = "International/sShortDate";
const char* const kTmp = "Environment/TMP";

// Where the user's store has no value the Brazilian forms hold, whatever the machine's locale (a fresh Debian
// runs in C.UTF-8, whose point decimal would print every amount wrongly).
QString storedOr(const settings::UserSettings& s, const char* key, const QString& fallback)
{
    // The fallback serves only an absent key; a key stored empty returns its empty value.
    return s.contains(key) ? s.value(key) : fallback;
}

}  // namespace

bool VerificaSimbolosNumericos()
{
    const settings::UserSettings s;
    const QString decimal = storedOr(s, kDecimal, ",").left(1);
    const QString thousands = storedOr(s, kThousand, ".").left(1);
    NumberFormat& format = App::instance().numberFormat;
    // Trimmed, so a blank and an empty symbol count as equal and lead to the warning.
    if (decimal.trimmed() != thousands.trimmed()) {
        format = {decimal.at(0), thousands.isEmpty() ? QChar(' ') : thousands.at(0)};
        return true;
    }
    // The session's format is set before the dialog opens, so the pair is already in force while
    // the warning shows.
    format = {',', '.'};
    TFrmConfNum warning;
    return ui::runModal(warning) == QDialog::Accepted;
}

bool VerificaFormatoData()
{
    settings::UserSettings s;
    const QString format = storedOr(s, kShortDate, "dd/MM/yyyy").trimmed();
    // Upper-casing lets "dd/mm/yyyy" pass as well, and the year may be written with A or Y;
    // "dd/MM/yy" fails and leads to the question.
    if (format.toUpper() == "DD/MM/AAAA" || format.toUpper() == "DD/MM/YYYY")
        return false;
    const QString question = QStringLiteral("O formato de data que está configurado neste computador (") + format
                             + ") não está em conformidade com o formato "
                             + "recomendado (dd/MM/yyyy) para uso com o Marvesta. "
                             + "Deseja que a formatação seja automaticamente alterada ?";
    // Keeps the year letter in use: "dd/MM/aa" becomes "dd/MM/aaaa", "dd/MM/yy" or an empty format
    // becomes "dd/MM/yyyy". A refusal writes nothing, so the next call asks again.
    if (ui::Prompts::confirm(question))
        s.setValue(kShortDate, !format.isEmpty() && !format.contains('y') ? "dd/MM/aaaa" : "dd/MM/yyyy");
    return true;
}

bool VerificaPastaTemp()
{
    settings::UserSettings s;
    const QString tmp = storedOr(s, kTmp, qEnvironmentVariable("TMPDIR")).trimmed();
    // An acceptable TMPDIR ends here too, without being stored.
    if (!tmp.isEmpty() && tmp.size() <= 32)
        return false;
    const QString folder = QStringLiteral("/tmp");
    s.setValue(kTmp, folder);
    QDir().mkpath(folder);
    return true;
}
