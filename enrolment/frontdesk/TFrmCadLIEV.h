#pragma once

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "CADASTRO LIEV": one entry of the list of interested people, added or changed. An inclusion always inserts a
// new row (the server gives its moment); an alteration changes only the row it loaded.
class TFrmCadLIEV : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCadLIEV(QWidget* parent = nullptr);

    // Set by the list before showing. Periodo: "LV" or the shown period.
    int Operacao = 0; // 0 inclusion, 1 alteration
    QString Periodo;
    QString FlgLIEV;
    int CodCurso = 0;
    int NumNivel = 0;
    QString FlgTno;
    QDateTime Data;  // the entry's moment (alteration; the saved one after an inclusion)
    QString TurmaInicial; // class text handed over by an enquiry
    int PlanoInicial = 0;
    bool Lirvane() const;

    QLineEdit* EdtNomAluno;
    QLabel* LblTurma;
    QComboBox* DkcTurmas;
    QLabel* LblTurno;
    QComboBox* CbxTurno;
    QGroupBox* GrbDias;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CarregaTurmas();
    bool CarregaRegistro();
    void DkcTurmasClick();
    void BtnOKClick();
    QString periodoGuardado() const;
    QString DiasParaCampo() const;
    void CampoParaDias(const QString& dias);
    bool NormalizaCEP();
    bool grava();

    QLineEdit* EdtPeriodo;
    QLineEdit* EdtTelEmail;
    QLineEdit* EdtDatUltCon;
    QLineEdit* EdtEnd;
    QLineEdit* EdtBai;
    QLineEdit* EdtCid;
    QComboBox* DkcUF;
    QLineEdit* MskCEP;
    QPlainTextEdit* MemRstCon;
    QLineEdit* EdtNomUsu;
    QComboBox* DkcPlanoPagto;
    QList<QCheckBox*> dias_;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;
    bool carregando_ = false;
};
