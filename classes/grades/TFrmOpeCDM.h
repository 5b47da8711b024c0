#pragma once

#include "classes/grades/Certificados.h"
#include "classes/grades/MotorCDM.h"
#include "platform/report/PageModel.h"

#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TFrmDigFaltas;
class TFrmDigNota;

// "CDM - CÁLCULO DE MÉDIA": the marks, absences and closing statuses of one class, the grid of its kind, and
// what is printed from them. Each window keeps its own class and rows.
class TFrmOpeCDM : public QWidget {
    Q_OBJECT

public:
    explicit TFrmOpeCDM(QWidget* parent = nullptr);

    // The class of the period (stored form) loaded and brought up to date.
    void Carrega(const QString& numPer, int codCur, int numNiv, int numTur);
    const cdm::Turma& Turma() const { return turma_; }
    // The grid showing and the row of a student in it (-1 when absent).
    QTableWidget* Grade() const;
    int LinhaDoAluno(int codAlu) const;

    // What a double click or the popup does on the current cell of the grid showing.
    void EditaCelula();
    void LancaFalta();
    void LimpaNota();
    void MudaStatus(const QString& item);
    // The popup's items for the current cell.
    void AtualizaPopup();
    void AbreHE();
    void AbreCDMab();
    // The letter (14R support lesson, 12A revision-course dependant, 13A failed) of the current student, or the
    // CDM report; nothing, with the refusal shown, when it is not printed for him or for the class.
    std::optional<report::PageModel> Carta(const QString& qual);
    std::optional<report::PageModel> RelatorioCDM();
    // The certificates of the current student or of every approved one: each written and handed to the word
    // processor; the files written.
    QStringList EmiteCertificados();

    QComboBox* CbxNumPer;
    QLineEdit* MskPeriodo;
    QLineEdit* wwDlcTurma;
    QPushButton* BtnTurma;
    QLineEdit* EdtProfessor;
    QLineEdit* EdtHorario;
    QLineEdit* EdtDias;
    QGroupBox* GrbNormal;
    QGroupBox* GrbAACS;
    QGroupBox* GrbDD;
    QGroupBox* GrbLG;
    QTableWidget* wwDbgNormal;
    QTableWidget* wwDbgAACS;
    QTableWidget* wwDbgDD;
    QTableWidget* wwDbgLG;
    QComboBox* wwDbcGeral;
    QMenu* PnuCDM;
    QAction* MitLancarNota;
    QAction* MitLancarFalta;
    QAction* MitLimparNota;
    QLabel* PnInfFalta;
    QPushButton* PanHE;
    QPushButton* PanCDMab;
    QPushButton* PanCrtApoio;
    QPushButton* PanCrtDependente;
    QPushButton* PanCrtReprovado;
    QPushButton* PanImprimirCDM;
    QPushButton* PanCertificados;
    QGroupBox* GrbEstatistica;
    QLineEdit* EdtMedMPE;
    QLineEdit* EdtMedMPO;
    QLineEdit* EdtMedFE;
    QLineEdit* EdtMedFO;
    QLineEdit* EdtMedMF;
    QLineEdit* EdtNumMT;
    QLineEdit* EdtNumTROU;
    QLineEdit* EdtNumTR;
    TFrmDigNota* FrmDigNota;
    TFrmDigFaltas* FrmDigFaltas;

private:
    void MontaTela();
    QGroupBox* MontaGrade(const QString& nome, const QString& grade, QTableWidget** tabela);
    void PeriodoEscolhido(int indice);
    void PeriodoDigitado();
    void PesquisaTurma();
    void CarregaTurmaCDM();
    // Opens the rows of the class; with recalcula, brings them up to date first.
    void AbreTurmaCDM(bool recalcula);
    void PreencheGrade();
    void EstatisticaTurma();
    void LimpaEstatistica();
    // The field of the grid's current column (upper case) and the current row's values; false without a row.
    bool CelulaAtual(QString* campo, cdm::Linha* linha) const;
    bool ColunaDeProva(const QString& campo) const;
    bool ColunaDeTrabalho(const QString& campo) const;
    // Writes a dialog's value and returns to the student and column.
    void Grava(const QString& campo, int codAlu, double valor);
    // Reopens the rows without recomputing and puts the grid back on the student's cell.
    void VoltaAoAluno(int codAlu, int coluna);
    QString PeriodoArmazenado() const;
    // One certificate of a row (its review shown); the file, or empty when skipped.
    QString GeraCertificado(const cdm::Linha& linha, const QString& modelo, const QString& dscCur,
                            certificado::Tipo tipo, QString* conclusao, QString* exames);

    cdm::Turma turma_;
    QList<cdm::Linha> linhas_;
    QString turmaMostrada_;
};
