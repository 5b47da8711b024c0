#pragma once

#include <QDateTime>
#include <QDialog>

class CampoData;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDkcNiveis;

namespace db {
class QueryDataSet;
}

// "CADASTRO CCT": one classification-test candidate, added (the server gives its moment) or changed (its key
// never changes).
class TFrmCadCCT : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCadCCT(QWidget* parent = nullptr);

    int Operacao = 0; // 0 inclusion, 1 alteration
    // "LV" or the shown period; NumPer its stored form.
    QString Periodo;
    QString NumPer;
    QDateTime Data;

    // Outputs after OK: the typed name and the chosen level (empty when none).
    QString NomeAluno;
    QString SiglaNivel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool CarregaRegistro();
    bool ValidaCampos();
    void wwDlcProfessorCustomDlg();
    void BtnOKClick();
    bool lirvane() const { return Periodo == QLatin1String("LV"); }

    QLineEdit* EdtPeriodo;
    CampoData* wwDclDatTeste;
    QLineEdit* MskHorTeste;
    QLineEdit* EdtNomAluno;
    QLineEdit* EdtTelEmail;
    QRadioButton* RbtFez;
    QRadioButton* RbtVaiFazer;
    QLineEdit* wwDlcProfessor;
    CampoData* wwDclDatEnt;
    QLabel* LblClass;
    TDkcNiveis* DkcNiveis;
    QLineEdit* EdtTipTst;
    QLineEdit* EdtNotTst;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    db::QueryDataSet* QryNiveis1;
};
