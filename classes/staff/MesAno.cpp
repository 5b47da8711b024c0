/*
 * Reads a month typed as text into the first day of that month, telling the user when it cannot be
 * read.
 */
#include "classes/staff/MesAno.h"

#include "platform/ui/Prompts.h"

#include <QLineEdit>

namespace mesano {

bool EmBranco(const QString& texto)
{
    return QString(texto).remove('/').trimmed().isEmpty();
}

QDate Le(const QString& texto)
{
    bool mesOk = false;
    bool anoOk = false;
    const int mes = texto.mid(0, 2).toInt(&mesOk);
    const int ano = texto.mid(3, 4).toInt(&anoOk);
    // The year needs all four digits: "05/2024" gives 1 May 2024, while "05/24" is refused
    // although 24 is a number.
    if (!mesOk || !anoOk || texto.mid(3, 4).trimmed().size() != 4) {
        ui::Prompts::error(QStringLiteral("Mês/Ano inválido."));
        return {};
    }
    if (mes < 1 || mes > 12) {
        ui::Prompts::error(QStringLiteral("Mês inválido."));
        return {};
    }
    return QDate(ano, mes, 1);
}

QLineEdit* Campo(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QString::fromLatin1(Mascara));
    e->setMaximumWidth(80);
    return e;
}

}  // namespace mesano
