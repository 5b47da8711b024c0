#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QTableWidget;

// "ALTERAR VENCIMENTOS": the suggested due dates of instalments 2..n of a Lirvane plan, edited and checked
// against today and their neighbours before the plan is chosen. Writes nothing to the database.
class TFrmDigDatVen : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigDatVen(QWidget* parent = nullptr);

    // The plan n and the dates of instalments 2..n as dd/MM/yyyy texts (the caller fills the grid through it).
    void Prepara(const QString& siglaNivel, int plano, const QStringList& datas);

    // The dates of row 2 as shown, 1..n-1 (index 0 here is instalment 2); replaced on OK when a date changed.
    QStringList Datas;
    bool Alterou = false;

    QLineEdit* EdtNumNiv;
    QTableWidget* StgDatVen;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnOKClick();
    // Gives a refused cell its shown value back and makes it current.
    void Restaura(int coluna);
};
