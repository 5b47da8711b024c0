#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// On a generated branch: its collection account and folders, a program user holding the rights named (group and
// user 50), and `titulos` open instalments of enrolled students with good addresses due in January 2030.
void PreparaFilialCobranca(db::Connection& c, const QString& usuario, const QString& senha, const QString& pasta,
                           int titulos, const QStringList& direitos);
