#pragma once

#include "core/data/Listas.h"

#include <QWidget>

class PainelClicavel;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrmFM1;

// "TRANSFERIR PARA OUTRA UNIDADE": finds a student, shows his enrolments of a period in the enrolment viewer
// and transfers the one shown, when paid, to another branch or a franchise (TFrmDigFilial). The transfer
// guide is not printed yet: its panel and the attendance sheet stay off.
class TFrmTROU : public QWidget {
    Q_OBJECT

public:
    explicit TFrmTROU(QWidget* parent = nullptr);
    ~TFrmTROU() override;

    // FCH, FI, FF, HE, transfer, guide: 0 off, 1 on, 2 unchanged. A button whose screen is not available
    // stays off.
    void HabilitaBotoes(int fch, int fi, int ff, int he, int transferir, int guia);
    int ContaMatriculas();
    void MostraMatriculas();
    void CarregaAluno(int codAlu, const QString& nomAlu);
    void Transfere();
    // The destination dialog: a transfer, or the guide of an enrolment already transferred.
    void AbreDestino(bool soGuia);

    QGroupBox* GrbAluno;
    QPushButton* BtnPesquisar;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QComboBox* CbxNumPer;
    QRadioButton* RdbCurReg;
    QRadioButton* RdbCurLV;
    QPushButton* BtnFCH;
    QPushButton* BtnFI;
    QPushButton* BtnFF;
    QPushButton* BtnHE;
    PainelClicavel* PanTROU;
    PainelClicavel* PanGerImpGuia;
    TFrmFM1* FrmFM1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void montaTela();
    void Pesquisa();
    void AbreFI();
    void AbreFF();
    void AbreHE();
    void MatriculaExibida(const QString& status);
    int CodAluno() const;
    QString PeriodoEscolhido() const;
    bool EmPacote() const;

    TListFF ListaFF;
    bool preparado_ = false;
    bool visorMostrado_ = false;
};
