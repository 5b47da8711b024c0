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

    // The period the lists read (stored form): the course line's pseudo-period or the combo's period.
    QString PeriodoEfetivo() const;
    bool CursoLirvane() const;

protected:
    TFrmControle(const QString& titulo, bool comLinhaCurso, QWidget* parent);
    // The derived screen calls it at the end of its constructor: the one read of the set-up.
    void Inicia();
    // Reads the screen again for the effective period.
    virtual void Recarrega() = 0;

    QHBoxLayout* Topo;

private:
    void PeriodoOuLinhaMudou();

    bool montando_ = true;
};
