#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// The year change of one agenda: the real dates of the chosen months cleared, so the agenda is reused.
class TFrmDlgMudaAno : public QDialog {
    Q_OBJECT

public:
    TFrmDlgMudaAno(QChar agenda, const QString& nomeAgenda, QWidget* parent = nullptr);

    // The months chosen, 1 to 12.
    QList<int> Meses() const;
    // CONFIRMAR: one statement over the chosen months of the agenda; false after the error.
    bool Confirma();

private:
    void Atualiza();

    QChar agenda_;
    QList<QCheckBox*> meses_;
    QCheckBox* ChkTodos;
    QPushButton* BtnConfirmar;
    bool todos_ = false;
};
