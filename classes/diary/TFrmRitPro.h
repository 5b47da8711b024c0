#pragma once

#include "classes/diary/Irregularidades.h"
#include "platform/report/PageModel.h"

#include <QDialog>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "INCLUSÃO/ALTERAÇÃO": a teacher's irregularity on a student of the class. A failed save shows its message
// and keeps the dialog with what was typed.
class TFrmCadRitPro : public QDialog {
    Q_OBJECT

public:
    TFrmCadRitPro(QWidget* parent, const fch::Turma& turma);
    void BtnOkClick();
    int CodRit() const { return codRit_; }

    QComboBox* CbxAluno;
    QComboBox* CbxIrregularidade;
    QLineEdit* EdtDatIrg;
    QLineEdit* EdtNumLicAtr;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

private:
    fch::Turma turma_;
    int codRit_ = 0;
};

// "RIT - RELATÓRIO DAS IRREGULARIDADES NA TURMA - PROFESSOR": the irregularities of a teacher's class.
class TFrmRitPro : public QWidget {
    Q_OBJECT

public:
    explicit TFrmRitPro(QWidget* parent = nullptr);
    // On a class of a teacher (the attendance sheet's), with the periods around it.
    static TFrmRitPro* CreateTurma(QWidget* owner, const fch::Turma& turma, int codPro, const QString& nomHor);
    // The teacher's report already open, if any.
    static TFrmRitPro* Aberto();
    void MostraTurma(const fch::Turma& turma, int codPro, const QString& nomHor);

    void EscolheProfessor(int codPro, const QString& nomHor);
    void BtnNovoClick();
    void BtnExcluirClick();
    // The row of an irregularity (-1 when not listed).
    int LinhaDe(int codRit) const;
    // TFrmImRitPro over the list shown.
    report::PageModel Impressao() const;

    QComboBox* cbxPeriodo;
    QLineEdit* EdtProfessor;
    QPushButton* BtnProfessor;
    QComboBox* wwDkcTur;
    QCheckBox* ChbMtTrou;
    QTableWidget* DbGridRitPro;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnImprimir;
    QPushButton* BtnFI;
    QPushButton* BtnHE;

private:
    void MontaTela();
    void CarregaTurmas();
    void Recarrega(int codRit);
    void AjustaBotoes();
    QString Periodo() const;
    // A registered screen of the current row's student, modally, with the properties drawn from the row.
    void AbreDoAluno(const QString& tela, const std::function<QVariantMap(const rit::Irregularidade&)>& propriedades);

    int codPro_ = -1;
    QList<rit::TurmaProfessor> turmas_;
    QList<rit::Irregularidade> linhas_;
};
