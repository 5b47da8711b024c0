#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;

// The base of the follow-up control screens: the period combo around the session's period, the optional
// "Curso Regular" / "Curso Lirvane" switch (the course line uses the session's pseudo-period and disables the
// combo), and a set-up guard so that building the screen reads its list once, at the end.
class TFrmControle : public QWidget {
    Q_OBJECT

public:
    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo;
    QRadioButton* RbtRegular = nullptr;
    QRadioButton* RbtLirvane = nullptr;
    // "Qtde. de alunos apresentados:" of the footer.
    QLabel* LblQtde = nullptr;

    // The period the lists read (stored form): the course line's pseudo-period or the combo's period.
    QString PeriodoEfetivo() const;
    bool CursoLirvane() const;

protected:
    TFrmControle(const QString& titulo, bool comLinhaCurso, QWidget* parent);
    // Fills the combo again around the session's period (up to `antes` earlier and `depois` later ones, as
    // PreenchePeriodos counts them) and selects the current period; reads nothing.
    void PeriodosAoRedor(int antes, int depois);
    // The derived screen calls it at the end of its constructor: the one read of the set-up.
    void Inicia();
    // The usual layout: the period line, the master list beside its detail (widths 1 to `pesoDetalhe`), the
    // footer with the count.
    void MontaMestreDetalhe(QWidget* mestre, QWidget* detalhe, int pesoDetalhe);
    // Reads the screen again for the effective period.
    virtual void Recarrega() = 0;

    QHBoxLayout* Topo;

private:
    void PeriodoOuLinhaMudou();

    bool montando_ = true;
};
