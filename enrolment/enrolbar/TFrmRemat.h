#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "REMATRICULAR ALUNO  MT / TROU": finds a student, lists his enrolments of a period (and of the Lirvane line)
// and brings the locked ("MT") or transferred ("TR") one on the current row back through SpRematricula. The
// server re-checks everything; the screen only asks first.
class TFrmRemat : public QWidget {
    Q_OBJECT

public:
    explicit TFrmRemat(QWidget* parent = nullptr);

    // Loads the student's enrolments of the combo's period.
    void CarregaAluno(int codAlu, const QString& nomAlu);
    void Rematricula();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Pesquisa();
    void Recarrega();
    // The rules of the row on screen: REMATRICULAR only for "MT"/"TR" of a running class with a place
    // (the Lirvane line keeps no count), with the warning of the one that fails.
    void AvaliaLinha();
    QString PeriodoEscolhido() const;
    int NumParcelasAbertas() const;
    bool EmPacote() const;
    void Posiciona(int codCur, int numNiv);

    bool preparado_ = false;
    QGroupBox* GrbAluno;
    QPushButton* BtnPesquisar;
    QWidget* PanAluno;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QComboBox* CbxNumPer;
    QTableView* GrdMatric;
    QPushButton* BtnRemat;
    db::QueryDataSet* QryBuscaMatric;
    db::DataSetModel* modelo_;
};
