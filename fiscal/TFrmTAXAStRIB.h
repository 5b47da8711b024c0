#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A rate programmed in the printer: its code ("T18") and the rate in hundredths.
struct AliquotaECF {
    QString codigo;
    int centesimos = 0;
};

// "TAXAS DE TRIBUTAÇÃO CADASTRADAS NO ECF": the ICMS and ISS rates programmed in the printer, read again each time
// the form becomes active, the choice of the rate of each kind the system uses (written when the form closes,
// ICMS rate and code in one transaction on the own branch's state and row), and new rates programmed.
class TFrmTAXAStRIB : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTAXAStRIB(QWidget* parent = nullptr);
    // False when the system lacks a rate of its own: the form said so and does not open.
    bool Valido() const { return valido_; }

    void VerificaTxTributacao();
    void GuardaAliquota(const QString& codigo, const QString& taxa);
    // Reloads the session's tax fields from the parameter row and the branch's state.
    static void AtualizaParametros();
    // Adds a rate of a kind ("ICMS" or "ISS") through the rate dialog.
    void IncluiTaxa(const QString& tipo);

    QString TipoIncluido;  // the kind being added, read by the rate dialog
    double AliquotaICMS = 0, AliquotaISS = 0;
    QString SiglaICMS, SiglaISS;
    QList<AliquotaECF> TabICMS, TabISS;  // 15 at most

    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QComboBox* CbxIcms = nullptr;
    QComboBox* CbxIss = nullptr;
    QPushButton* BtnIncTaxaICMS = nullptr;
    QPushButton* BtnIncTaxaIss = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool FaltaAliquotaSistema();
    bool Grava();
    void Escolhe(QComboBox* combo, const QList<AliquotaECF>& tabela, double& aliquota, QString& sigla);

    bool valido_ = true;
    bool semGravar_ = false;  // closed after a failure: nothing is written
};

// "INCLUIR TAXA DE TRIBUTAÇÃO": a new rate of the kind being added, with the code part proposed from it.
class TFrmGrvtaxa : public QDialog {
    Q_OBJECT
public:
    TFrmGrvtaxa(const QString& tipo, QWidget* parent = nullptr);
    // Checks and rewrites the rate typed; false (after saying so) when it is not one.
    bool ValidaAliquota();
    // The rate accepted, in hundredths.
    int Centesimos() const { return centesimos_; }

    QGroupBox* GrbAliquota = nullptr;
    QLineEdit* EdtLetra = nullptr;
    QLineEdit* EdtSglAliq = nullptr;
    QLineEdit* EdtAliquota = nullptr;
    QPushButton* BtnOk = nullptr;

private:
    int centesimos_ = 0;
};
