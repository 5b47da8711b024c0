#pragma once

#include "enrolment/scholarships/DadosBolsas.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "FCB - FICHA DE COMPROVAÇÃO DE BOLSA": the scholarship proofs of a period, one per enrolment and scholarship
// type. Opened modally (registry name "TFrmFCB") by the financial record and by the enrolment step with the
// dynamic properties CodAluno, NomAluno, Periodo (stored form), Lirvane, Turma (the step's class text) and Modo
// ("MAT" from the step: the form starts empty and closes once the step's discounts are all justified). A save is
// one transaction around SpGravaFCB, a deletion around SpExcluiFCB; the server derives the instalment discount.
class TFrmFCB : public QDialog {
    Q_OBJECT

public:
    explicit TFrmFCB(QWidget* parent = nullptr);

    // GRAVAR, CANCELAR, EXCLUIR, NOVO, IMPRIMIR, navigator: 0 off, 1 on, 2 unchanged.
    void HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navegador);
    void FiltraFCB();
    void ProcuraFCB();
    void ExibeFCB(int indice);
    void LimpaCampos();
    void CarregaTurmas();
    void CarregaTiposBolsa();
    bool ExibeNomeAluno();
    void PesquisaAluno();
    bool Grava();
    void Exclui();
    void Novo();
    void Cancela();
    void Anterior();
    void Proximo();

    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QComboBox* CbxPeriodo;
    QLineEdit* EdtCodAluno;
    QPushButton* BtnPesqAluno;
    QLineEdit* EdtNomAluno;
    QLabel* LblTurma;
    QComboBox* DkcTurmas;
    QComboBox* CbxTipBolsa;
    QLineEdit* EdtPerBolsa;
    QLineEdit* EdtEmpEsc;
    QLineEdit* EdtDatFCB;
    QLineEdit* EdtNomUsu;
    QPushButton* BtnGravar;
    QPushButton* BtnCancelar;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnImprimir;
    QPushButton* BtnAnterior;
    QPushButton* BtnProximo;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    // The period in stored form: the combo's, or the Lirvane pseudo-period.
    QString Periodo() const;
    int CodAluno() const;
    // The proof the fields describe; false while a key part is missing.
    bool PreparaCampos(bolsas::Prova& prova) const;
    void SelecionaTurma(const QString& texto);
    void EdtCodAlunoExit();
    void EdtPerBolsaExit();
    void MudaCurso();
    void Editou();
    void Imprime();
    int Indice(const bolsas::Prova& chave) const;

    QList<bolsas::Prova> provas_;
    int atual_ = -1;
    QString filtro_;
    bool carregando_ = false;
    bool mostrado_ = false;
    int alunoAbridor_ = -1;
    QString turmaAbridor_;
    QString modo_;
};
