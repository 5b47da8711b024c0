#pragma once

#include <QDialog>
#include <QTime>

class QLineEdit;
class QPushButton;

// "Hora": a time typed as HH:MM (00:00 to 23:59). OK is enabled only while the text is a complete, valid time.
class TFrmHoraDlg : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHoraDlg(QWidget* parent = nullptr);

    QLineEdit* EdtHora;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

    // The time typed; invalid while the text is not a time.
    QTime Hora() const { return hora_; }
    // The time of an "HH:MM" text; invalid for anything else (25:99, "1_:30").
    static QTime LeHora(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Mudou(const QString& texto);

    QTime hora_;
};
