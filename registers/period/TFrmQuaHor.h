#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollArea;

// Where a class block goes on the timetable grid: one column per weekday, one row per ten minutes.
namespace QuadroHorario {

constexpr int kLinhasPorHora = 6;

// Grid column of a class-day digit: 2 (Monday) .. 7 (Saturday) are columns 1 .. 6, 1 (Sunday) column 7; 0 for
// anything else.
int colunaDoDia(QChar digito);

struct Bloco {
    int coluna = 0;
    int linha = 0;   // row of the start, counted from the first hour drawn
    int topo = 0;    // pixels from the top of the grid
    int altura = 0;  // pixels
    bool par = false;  // yellow with blue text; otherwise blue with white text
};
// A lesson from inicio to fim on the day digit, on a grid that starts at primeiraHora, whose rows are
// alturaLinha pixels high with a one-pixel line between them.
Bloco geometria(QChar dia, const QTime& inicio, const QTime& fim, int primeiraHora, int alturaLinha);

// The hours "Só Horário Ocupado" draws: the lowest start hour and the highest end hour, one more when the end
// has minutes; 7 to 8 without classes.
std::pair<int, int> faixaOcupada(const QList<std::pair<QTime, QTime>>& aulas);

}  // namespace QuadroHorario

// The week of one classroom in one period: a coloured block per class and class day, with its hours, its code
// with the number of fully enrolled students, and its teacher.
class TFrmQuaHor : public QWidget {
    Q_OBJECT

public:
    explicit TFrmQuaHor(QWidget* parent = nullptr);

    struct Turma {
        QString diasAula;
        QTime inicio, fim;
        QString sglTur;
        int qtdPleno = 0;
        QString nomHor;
    };
    // The running, not cancelled classes of a room in a period, by start time (wwQryQHor).
    static QList<Turma> wwQryQHor(const QString& numPer, int numSal);

    void DesenhaHorario();
    void Movimenta(bool proxima);

private:
    void MontaGrade(int primeira, int ultima);
    void DesenhaTurma(const Turma& t, QChar dia, int primeira);
    QString periodo() const;

    QComboBox* wwDlkSalas;
    QComboBox* CbxNumPer;
    QRadioButton* RbtHorCompleto;
    QRadioButton* RbtHorOcupado;
    QLabel* LblQtdTurmas;
    QScrollArea* SbxGrade;
    QWidget* g;
    int alturaLinha_ = 8;
    int larguraHoras_ = 40;
};
