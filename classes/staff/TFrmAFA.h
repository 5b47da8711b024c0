#pragma once

#include "classes/staff/Expediente.h"

#include <QDate>
#include <QDialog>
#include <QFrame>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// One day of the month on the AFA screen ("PanDia" + day): the clock times of both shifts, the day's lateness
// and the whole-day absence boxes.
class TLinha : public QFrame {
    Q_OBJECT

public:
    TLinha(int dia, QWidget* parent);
    void MudaData(const QDate& data, bool habilitada);
    const QDate& Data() const { return data_; }
    bool Domingo() const { return data_.dayOfWeek() == 7; }
    void Limpa();

    std::array<QLineEdit*, 4> horas;
    QLineEdit* EdtTotAtr;
    std::array<QCheckBox*, 3> faltas;  // excused, to discount, on leave
    std::array<int, 4> minutos{};

private:
    QLabel* LblSem;
    QDate data_;
};

// "AFA - ATRASOS E FALTAS DA ADMINISTRAÇÃO": one employee's irregularities of a month, day by day, stored
// together by CONFIRMA.
class TFrmAFA : public QDialog {
    Q_OBJECT

public:
    explicit TFrmAFA(QWidget* parent = nullptr);

    // Leaving "Mês/Ano": the rows follow the month; false after a message.
    bool MudaMes();
    // The employee chosen (his REM), as the staff search returns him: the month is loaded.
    void EscolheFuncionario(const QString& numREM);
    // Stores every day but Sundays in one transaction; false after the error, the typing kept.
    bool Confirma();
    TLinha* Linha(int dia) const { return linhas_.value(dia - 1); }

private:
    void CarregaMes();
    void RecalculaLinha(TLinha& linha, int posicao);
    bool ValidaHora(TLinha& linha, int posicao);
    void MarcaFalta(TLinha& linha, int caixa);
    void Totaliza();
    void MostraHorario();
    void Alterado();

    QLineEdit* EdtMesAno;
    QLineEdit* EdtREM;
    QLineEdit* EdtNomFunc;
    QPushButton* BtnFunc;
    QPushButton* BtnHorExp;
    QPushButton* BtnConfirma;
    std::array<QLineEdit*, 4> totais_;
    QVBoxLayout* dias_;
    QList<TLinha*> linhas_;
    QDate mes_;
    QString funcao_;
    expediente::Horario horario_;
    bool carregando_ = false;
};
