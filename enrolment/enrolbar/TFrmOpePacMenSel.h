#pragma once

#include "core/data/TDmOpePeriodo.h"

#include <QDateTime>
#include <QDialog>

class QPushButton;
class QTableWidget;

// "SELEÇÃO - POSSÍVEIS PRÉ-MATRÍCULAS/MATRÍCULAS PARA PACOTE": the student's enrolments that may join a
// package (pre-enrolled or enrolled, open instalments, none paid, not from a school history, in a period still
// running, in no package), with the price group and validity each would be priced by.
class TFrmOpePacMenSel : public QDialog {
    Q_OBJECT

public:
    explicit TFrmOpePacMenSel(int codAlu, QWidget* parent = nullptr);

    // The candidate chosen.
    struct Escolha {
        TDmOpePeriodo::ChaveMatricula chave;
        int Grupo = 0;
        QDateTime DatVig;
    };

    bool Selecionou = false;
    Escolha Escolhida;

    void CarregaMatriculas();
    void Seleciona();

    // A read-only grid of whole rows, as the package screens show them; the columns fit their contents and
    // the column `elastica` takes the rest (the last column when none is given).
    static QTableWidget* Grade(QWidget* pai, const char* nome, const QStringList& titulos, int elastica = -1);

    QTableWidget* DbgMatriculas;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int codAlu_;
    QList<Escolha> candidatos_;
};
