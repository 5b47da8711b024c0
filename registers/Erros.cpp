/*
 * Trims an exception's text to its main message and shows it in an error box.
 */
#include "registers/Erros.h"

#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QRegularExpression>

void MostraErro(const std::exception& e)
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    QString texto = dbe ? dbe->message() : QString::fromUtf8(e.what());
    static const QRegularExpression prefixo(QStringLiteral("^(ERROR|ERRO):\\s+"));
    texto.remove(prefixo);
    for (const QString& corte : {QStringLiteral("\nCONTEXT:"), QStringLiteral("\nCONTEXTO:"), QStringLiteral("\nDETAIL:")})
        texto = texto.section(corte, 0, 0);
    // Anchored to the end, so it must follow the cuts above: "duplicate key (23505)" becomes
    // "duplicate key".
    static const QRegularExpression estado(QStringLiteral("\\s*\\(\\w{5}\\)\\s*$"));
    ui::Prompts::error(texto.remove(estado).trimmed());
}
