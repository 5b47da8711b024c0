#pragma once

#include "reports/controls/DevedoresCAD.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QTableWidget;

// "MENSALIDADES DEVIDAS": the open debt up to a date by instalment number, with the grand total; below, the
// instalments that could not be priced, which the figures leave out.
class TFrmMenDev : public QDialog {
    Q_OBJECT

public:
    TFrmMenDev(const controles::MensalidadesDevidas& devidas, const QString& data, QWidget* parent = nullptr);

    QLabel* LblTitulo;
    QTableWidget* GrdMenDev;
    QLabel* LblIncompletos;
    QListWidget* LstFalhas;
};
