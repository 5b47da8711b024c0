#pragma once

#include <QSpinBox>

// The year spin "SpeAno" of the audit, control and list screens that filter the course line by a calendar year:
// it starts on the server's year, within fifty years either side, and announces a year only once four digits
// are typed, so that typing does not read a list per keystroke.
class AnoSpin : public QSpinBox {
    Q_OBJECT

public:
    // Reads the server's date (throws db::DbError).
    explicit AnoSpin(QWidget* parent = nullptr);

signals:
    void anoMudou(int ano);
};
