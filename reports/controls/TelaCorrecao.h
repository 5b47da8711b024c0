#pragma once

#include "reports/controls/CorrecaoCSC.h"
#include "reports/controls/TFrmControle.h"

class QRadioButton;
class QTableWidget;

// What the second-call and new-chance controls share: the exam choice, the list of students with their booking
// and correction, and the writing of one item from a cell (a double-click opens the cell's dialog; the item is
// written at once, the list read again and the row found again).
class TelaCorrecao : public TFrmControle {
    Q_OBJECT

public:
    QRadioButton* RbtMPE;
    QRadioButton* RbtMPO;
    QRadioButton* RbtFE;
    QRadioButton* RbtFO;
    QTableWidget* GrdAlunos;

    // Columns both lists show, in this order.
    enum Coluna { ColTurma, ColCodigo, ColAluno, ColDatPrv, ColHorPrv, ColProfessor, ColDatEnt, ColSala, ColRstCon };

    const QList<controles::LinhaCorrecao>& Linhas() const { return linhas_; }
    // The exam chosen: "MPE", "MPO", "FE" or "FO".
    QString TipoProva() const;
    // A double-click on a cell of the list opens the dialog of its column.
    void CelulaClicada(int linha, int coluna);

protected:
    // `rotulos`: the captions of the four exams; `titulos`: the grid's columns.
    TelaCorrecao(const QString& titulo, const QStringList& rotulos, const QStringList& titulos, QWidget* parent);

    // The list of the exam in the period.
    virtual QList<controles::LinhaCorrecao> Le(const QString& tipPrv, const QString& numPer) = 0;
    // The code the record is kept under: the exam (CSC) or "N" and the exam (CNC).
    virtual QString CodigoProva() const = 0;
    // The cell's texts beyond the seven shared columns.
    virtual QStringList TextosExtras(const controles::LinhaCorrecao&) const { return {}; }
    // A double-click on a column beyond the shared ones.
    virtual void EditaExtra(const controles::LinhaCorrecao&, int) {}
    // The exam date the picker opens on for a row (the row's own date when recorded).
    virtual QDate DataInicialProva(const controles::LinhaCorrecao& l) { return l.DatPrvCalc; }
    // Something to do after each read (the buttons of the screen).
    virtual void Lida() {}

    void Recarrega() override;
    // The layout: the period and exam line, the list, the widgets given below it, and the footer with the
    // count and the buttons.
    void Monta(const QList<QWidget*>& abaixo, const QList<QWidget*>& botoes);
    // Writes the item of the row's record and reads the list again, back on the row; a failure is shown after
    // the list was read again. False when the write failed.
    bool Grava(const controles::LinhaCorrecao& l, controles::ItemCorrecao item, const QVariant& valor);
    // The date picker opened on `inicial`; invalid when cancelled.
    QDate EscolheData(const QDate& inicial);
    const controles::LinhaCorrecao* Atual() const;

private:
    void EditaHora(const controles::LinhaCorrecao& l);
    void EditaProfessor(const controles::LinhaCorrecao& l);

    QList<controles::LinhaCorrecao> linhas_;
};
