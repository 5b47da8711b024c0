#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;
class TDkcNiveis;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// "HORÁRIO / TURMAS": the running classes of a level of a period, from which one is chosen; for the Lirvane
// line a level. In the mode "CR" (moving a written enrolment) the move is checked and confirmed first.
class TFrmHorTur : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHorTur(QWidget* parent = nullptr);
    ~TFrmHorTur() override;

    // Inputs.
    QString SiglaNivel;
    // Shown form (term/year).
    QString Periodo;
    QString Modo;
    int CodCurso = 0;
    int NumNivel = 0;
    int NumTurma = 0;
    int CodAluno = 0;
    // "CR": the state of the enrolment bar's current choice ("A" chosen, "F" recorded) and its class text.
    QString EstadoEscolha;
    QString TurmaAtual;

    // Outputs.
    int CodCursoEsc = 0;
    int NumNivelEsc = 0;
    int NumTurmaEsc = 0;
    QString DataInicio;
    QString DescTurma;
    int VagasDisp = 0;
    bool Selecionou = false;
    bool MesmoNivel = false;

    void CarregaTurmas();
    void Seleciona();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    bool periodoLirvane() const;
    QString periodoGuardado() const;
    // "CR": whether the move is allowed and confirmed; says why not.
    bool ConfirmaMudanca();

    TDkcNiveis* DkcNiveis;
    QTableView* DbgHorTur;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    db::QueryDataSet* QryNiveis1;
    db::QueryDataSet* QryHorTur;
    db::DataSetModel* modelo_;
};
