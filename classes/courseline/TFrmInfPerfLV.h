#pragma once

#include "classes/courseline/TDmLirvane.h"

#include <QDialog>

class CampoData;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "INFORMAÇÕES PARA O CP-LV": the enrolment's evaluation type and suggested deadline. Opened through the screen
// registry; the opener sets the properties Modo ("MA" the enrolment step, "PA" the performance register),
// SiglaNivel, CodAluno, CodCurso, NumNivel and, in "PA", TipoAvaliacao and Prazo; it reads Gravou afterwards.
// An enrolment that passed through here always has a type: closing without one stores "I" (with the deadline
// typed when it is a valid one, not before today).
class TFrmInfPerfLV : public QDialog {
    Q_OBJECT

public:
    explicit TFrmInfPerfLV(QWidget* parent = nullptr);

    QLineEdit* EdtNivel;
    QRadioButton* RbtInformatizada;
    QRadioButton* RbtPersonalizada;
    CampoData* EdtPrazo;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A deadline before the server's date is refused; true when the field holds none or a valid one.
    bool ConferePrazo();
    void Grava();
    // Writes type and deadline; a refusal is shown (no transaction is open) and false returned.
    bool GravaMatricula(const QString& tipo, const QDate& prazo);
    QString tipoEscolhido() const;

    lirvane::ChaveLV chave_;
};
