#pragma once

#include "classes/courseline/ReservasLV.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "CADASATRO DE RESERVA DE HORÁRIO PARA ATIVIDADES LV": a student's bookings of one activity in a level, a new
// one with a teacher's start on the date, and cancelling one. The server decides a booking; a refusal is shown
// and the dialog stays, read again.
class TFrmCadResHorAtvLV : public QDialog {
    Q_OBJECT

public:
    TFrmCadResHorAtvLV(const QString& atividade, const QString& descricao, const QDate& data, int codCur, int numNiv,
                       const QString& sglNiv, QWidget* parent = nullptr);

    QLineEdit* EdtAtividade;
    QLineEdit* EdtNivel;
    QLineEdit* EdtData;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QTableWidget* GrdReservas;
    QPushButton* BtnDesmarcar;
    QComboBox* CbxProfessor;
    QComboBox* CbxHoraIni;
    QLineEdit* EdtHoraFim;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

    // The student chosen (the search's choice).
    void DefineAluno(int codAlu, const QString& nome);
    void Marca();
    void Desmarca();

private:
    void PesquisaAluno();
    void CarregaReservas();
    void CarregaProfessores();
    void ProfessorEscolhido();
    void HoraEscolhida();
    void HabilitaOK();
    lirvane::ChaveLV chave() const;

    QString atividade_;
    QDate data_;
    int codCur_, numNiv_;
    QList<lirvane::HorarioLV> horarios_;
    QList<lirvane::ReservaLV> reservas_;
};
