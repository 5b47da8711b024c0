#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFrmCoPrvPgt;
}
class QTableWidgetItem;

// "CADASTRO DE CONDIÇÃO PROVA-PAGAMENTOS": per period and exam type, the instalment each payment plan must have
// paid, by due-date set, before the exam. Every cell is written as soon as it is left.
class TFrmCoPrvPgt : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCoPrvPgt(QWidget* parent = nullptr);
    ~TFrmCoPrvPgt() override;

    // Stored form of the chosen period; the exam type's code ("MPE", "MPO", "FE", "FO").
    QString Periodo() const;
    QString TipoProva() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Empties the grid and fills it again from the period's plans and stored conditions.
    void MontaGrade();
    // A cell was left with another text: checks it and writes, deletes or refuses it.
    void CelulaAlterada(QTableWidgetItem* item);
    void BtnImprimirClick();

    std::unique_ptr<Ui::TFrmCoPrvPgt> ui;
    bool montando_ = false;
};
