#pragma once

#include "reports/controls/PreMatriculasCPV.h"
#include "reports/controls/TFrmControle.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "CPM - CONTROLE DE PRÉ-MATRÍCULAS": the pre-enrolments of the period (or of the course line), expired, still
// valid or both, of new or returning students, with their contact results; below, the student's earlier
// enrolments. A validity date is changed and a pre-enrolment undone, which frees its place.
class TFrmCPV : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCPV(QWidget* parent = nullptr);

    QRadioButton* RbtNovas;
    QRadioButton* RbtRematriculas;
    QRadioButton* RbtGeral;
    QCheckBox* ChkVencidas;
    QCheckBox* ChkAVencer;
    QTableWidget* GrdPreMatriculas;
    QTableWidget* GrdAnteriores;
    QPushButton* BtnCancelar;

    static const int kColunaResultado = 6;
    static const int kColunaValidade = 9;

    const QList<controles::LinhaCPV>& Linhas() const { return linhas_; }
    const QList<controles::MatriculaAnterior>& Anteriores() const { return anteriores_; }

    // A double-click on a cell: the contact result records a contact, the validity opens the date picker.
    void CelulaClicada(int linha, int coluna);
    // Undoes the current pre-enrolment after the questions.
    void CancelaPreMatricula();

protected:
    void Recarrega() override;

private:
    void Carrega(const controles::ChaveMatricula& volta);
    void PreMatriculaAtual(int linha);
    void AlteraValidade(int linha);
    int validade() const;
    controles::TipoCPV tipo() const;

    QList<controles::LinhaCPV> linhas_;
    QList<controles::MatriculaAnterior> anteriores_;
};
