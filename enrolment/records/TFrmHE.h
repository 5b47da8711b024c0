#pragma once

#include "enrolment/records/TDmAlunos.h"

#include <QDialog>
#include <QVariantHash>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "HE - HISTÓRICO ESCOLAR": one student's TbMatricula rows as school history, per period and class: the unit,
// the exam marks, averages, concept, absences and the lock/close marks. Rows of the current and later periods of
// regular courses and the course line's real enrolments are shown but cannot be changed. Opened modally (registry
// name "TFrmHE") with the dynamic properties CodAluno and NomAluno, or with CodAluno and EdtNomAlu set directly.
//
// Saving is one transaction: SpGravaHE (new row, and the MT/CR marks only when their box was changed on screen),
// the row's other columns, then QryUpdNotas.
class TFrmHE : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHE(QWidget* parent = nullptr);

    QString CodAluno;
    // Set while a row is being shown, so that the change handlers do not mark it changed.
    bool Carregando = false;

    // Tri-state per control (0 off, 1 on, 2 leave): GRAVAR, CANCELAR, EXCLUIR, NOVO, IMPRIMIR, navigator. GRAVAR
    // and EXCLUIR go on only when the row may be changed.
    void HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navegador);
    bool Grava();
    void Exclui();
    void Novo();
    void Cancela();
    void Anterior();
    void Proximo();
    void Imprime();

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QLineEdit* EdtPeriodo;
    QComboBox* CmbNivel;
    QLineEdit* EdtTurma;
    QRadioButton* RdbFilial;
    QRadioButton* RdbFranquia;
    QComboBox* CmbUni;
    QLineEdit* EdtFranquia;
    QGroupBox* PanStatus;
    QCheckBox* ChkMT;
    QCheckBox* ChkCR;
    QRadioButton* RdbAprovado;
    QRadioButton* RdbReprovado;
    QLineEdit* EdtNotMF;
    QComboBox* CmbConceito;
    QLineEdit* EdtNumFal;
    QLineEdit* EdtNotMPE;
    QLineEdit* EdtNotNovMPE;
    QLineEdit* EdtNotMPO;
    QLineEdit* EdtNotNovMPO;
    QLineEdit* EdtNotFE;
    QLineEdit* EdtNotNovFE;
    QLineEdit* EdtNotFO;
    QLineEdit* EdtNotNovFO;
    QLineEdit* EdtNotMedTra;
    QLineEdit* EdtNotCCLSEsc;
    QLineEdit* EdtNotCCLSOra;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnImprimir;
    QPushButton* BtnAnterior;
    QPushButton* BtnProximo;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void ligaAlteracoes();
    int Aluno() const;
    bool Lirvane() const;
    void CarregaNiveis();
    void CursoClicado();
    void LimpaTela();
    void LimpaNaoChave();
    void MostraLinha(const QVariantHash& linha);
    void MostraUltima();
    void HabilitaUnidade();
    void HabilitaStatus();
    void MarcaAlterado();
    std::optional<TDmAlunos::ChaveHE> ChaveDigitada(bool avisa);
    void ProcuraChave();
    bool PodeAlterar() const;
    void ProtegeDados();
    bool ConfereMedia();
    bool ConfereCampos();
    void Navega(int passo);

    QGroupBox* GrpUnidade_ = nullptr;
    QWidget* escolhasResultado_ = nullptr;  // the result's radios and concept, disabled with a protected row
    QList<QVariantHash> linhas_;  // the student's rows, in key order
    qsizetype Indice(const TDmAlunos::ChaveHE& chave) const;
    std::optional<TDmAlunos::ChaveHE> atual_;  // the stored row shown
    bool chaveGravada_ = false;
    QString viaHE_;
    bool mtMudou_ = false;
    bool crMudou_ = false;
};
