#pragma once

#include <QDate>
#include <QWidget>
#include <functional>

class CampoData;
namespace db {
class Query;
}
class GradeEditavel;
class QLabel;
class QPushButton;

// The class the extra-lesson page works on, as the classes register has it on screen.
struct TurmaAulasExtras {
    QString numPer;          // stored form
    QString periodoExibido;  // as the period combo shows it
    int codCur = 0, numNiv = 0, numTur = 0;
    QString sglNiv;
    // The register's date fields of the first and last lesson (read when a lesson is posted).
    CampoData* priAula = nullptr;
    CampoData* ultAula = nullptr;
    QString dias;  // class-day digits, 1 = Sunday
    QString horIni, horFim;
};

// "AULAS DE ATIVIDADES EXTRAS": the dated lessons of an activity class, each with its teacher, edited in a grid.
// A lesson is stored first; only then may its teacher confirm it for payment with his own password (the server
// checks it and marks the lesson), after which the server keeps the lesson as it is.
class TFrmAulasExtras : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAulasExtras(std::function<TurmaAulasExtras()> turma, QWidget* parent = nullptr);

    // Reads the lessons of the class on screen.
    void Mostra();
    // Enables the page (blue titles and the class in the panel) or disables it (grey, panel cleared).
    void Habilita(bool habilita);

private:
    // Binds the class's key (Num_Per, Cod_Cur, Num_Niv, Num_Tur).
    db::Query& daTurma(db::Query& q) const;
    void Carrega();
    void Insere(int linha);
    bool Grava(int linha, bool nova);
    void Exclui(int linha);
    void ConfirmaPagamento(int linha);
    void BtnImpCmpClick();
    bool EscolheProfessor();

    std::function<TurmaAulasExtras()> turma_;
    TurmaAulasExtras atual_;
    GradeEditavel* wwDbgAulaExtra;
    QLabel* LblPeriodo;
    QLabel* LblTurma;
    QPushButton* BtnImpCmp;
    CampoData* wwDclDatAula = nullptr;
    QWidget* wwDclProfessor = nullptr;
    int codProNovo_ = 0;
};
