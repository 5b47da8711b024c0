#pragma once

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "CRITÉRIO DE ENQUADRAMENTO": whether a placement follows the franchise's criterion or the enquirer's request.
// Asked by a placement table (the level is then written into the information service and logged) or by the
// enrolment bar (which reads the answer itself).
class TFrmCriEnq : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCriEnq(QWidget* parent = nullptr);

    // The placement table that asked; null when the enrolment bar asks.
    QPointer<QDialog> Chamador;
    bool NivelLV = false;
    // The shift of interest the table asked ("M", "T", "N"), empty when it asks none.
    QString Turno;

    void DefineNivel(const QString& sigla);
    bool PorSolicitacao() const;
    // One attendance-log row of the confirmed placement.
    void GravaLogAtendimento(const QString& numPer, int codCur, int numNiv, const QString& nomInt);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnRetBIClick();
    // Writes the placed level into the information service.
    void Enquadra();

    QLineEdit* EdtNivel;
    QRadioButton* RbtEnqPELX;
    QRadioButton* RbtEnqSol;
    QLineEdit* EdtOperador;
    QPushButton* BtnRetBI;
    QPushButton* BtnCancelar;
};
