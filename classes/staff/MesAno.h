#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

class QLineEdit;

// The month typed in a "Mês/Ano" field (mask "99/9999"), as the staff screens read it.
namespace mesano {

inline constexpr const char* Mascara = "99/9999;_";

// True when nothing is typed ("  /    ").
bool EmBranco(const QString& texto);
// The first day of the month typed; after "Mês/Ano inválido." (not digits) or "Mês inválido." (outside 1 to
// 12) an invalid date.
QDate Le(const QString& texto);
// A date of the chosen month bound to a statement; null before a month is chosen.
inline QVariant DataOuNula(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
// A "Mês/Ano" edit with its mask and name.
QLineEdit* Campo(QWidget* dono, const char* nome);

}  // namespace mesano
