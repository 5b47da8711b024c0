#pragma once

#include <QString>

class QWidget;
class TListFF;

// The student's records the audit screens open for a chosen row, each modally and freed when it closes: the
// financial record "FF" (through the cash desk's service, on the screen's selection list and a preset period),
// the individual record "FI" and the school history "HE" (by their registry names). A record whose area is
// not in the program cannot be opened: its command stays disabled.
namespace fichas {

bool TemFF();
bool TemFI();
bool TemHE();
void AbreFF(QWidget* dono, TListFF& lista, int codAlu, const QString& periodo);
void AbreFI(QWidget* dono, int codAlu);
void AbreHE(QWidget* dono, int codAlu, const QString& nome);

}  // namespace fichas
