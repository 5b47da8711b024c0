#pragma once

#include "classes/courseline/ReservasLV.h"

#include <QWidget>
#include <functional>

class CampoData;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

// "RESERVAR HORÁRIO PARA ATIVIDADES LIRVANE": for an activity, a level and a date, the level's teachers and
// their slots with the places left; booking and cancelling in TFrmCadResHorAtvLV, the week's agenda, the CFE
// capacity and the laboratory program Quenor.
class TFrmResHorAtvLV : public QWidget {
    Q_OBJECT

public:
    explicit TFrmResHorAtvLV(QWidget* parent = nullptr);

    QRadioButton* RbtTDP;
    QRadioButton* RbtCFE;
    QComboBox* CbxNivel;
    CampoData* EdtData;
    QSpinBox* SpnQtdAluCFE;
    QPushButton* BtnMarcar;
    QPushButton* BtnAgenda;
    QPushButton* BtnQuenor;
    QTableWidget* GrdHorarios;

    // Empties and, with a level and a date, fills the grid: a column per teacher (by code), a row per slot.
    void MontaGrade();
    void MarcaDesmarca();
    void ConsultaAgenda();
    // Starts Quenor from the program's own folder (never the current one), detached and without a shell.
    void IniciaQuenor();
    // How a program is started, and the folder it is looked for in (empty: the program's own); tests replace them.
    static std::function<bool(const QString&)>& Iniciador();
    static QString& PastaProgramas();

private:
    void CapacidadeMudou(int valor);
    QString atividade() const;
    bool dataInformada(QDate* data) const;

    QList<lirvane::NivelAluLV> niveis_;
    int capacidade_ = 0;
};
