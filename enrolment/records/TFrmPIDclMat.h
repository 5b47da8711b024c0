#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;
class QTableWidget;

// The choice of one of a student's enrolments (core's QryMatriculasAlu: real enrolments of the own branch whose
// class exists) for the enrolment declaration or the service contract. OK starts disabled and is enabled by a
// click on the grid; the caller reads Selecionada after an accepted run.
class TFrmPIDclMat : public QDialog {
    Q_OBJECT

public:
    enum class Finalidade { Declaracao, Contrato };
    struct Selecao {
        QString Periodo;   // term/year, "LV" in the course line's pseudo-period
        QString SglTur;    // level "." class
        QString SglNiv;
        QString DiasAula;  // weekday abbreviations
        QString HorIni;    // "HH:mm"
        QString HorFim;
        QString DscCur;
        QString DscIdi;
        QString NumPer;    // stored form
        int CodCur = 0;
        int NumNiv = 0;
        int NumTur = 0;
    };

    TFrmPIDclMat(int codAlu, Finalidade finalidade, QWidget* parent = nullptr);

    // The student's enrolments as the dialog offers them.
    static QList<Selecao> Matriculas(int codAlu);

    Selecao Selecionada;
    QTableWidget* DbgMatriculas;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

private:
    QList<Selecao> matriculas_;
};
