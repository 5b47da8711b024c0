#pragma once

#include "enrolment/scholarships/DadosBolsas.h"

#include <QDialog>

class PainelClicavel;
class QFrame;
class QPushButton;
class QTableWidget;

// The operations the chain screen permits (TPermissoesCPB).
enum PermissaoCPB { pcNovo = 1, pcExcluir = 2, pcAltBase = 4, pcImprimir = 8 };
constexpr int PermissoesCPB = pcNovo | pcExcluir | pcAltBase | pcImprimir;

// "CPB - CADEIA DE PARENTES BOLSISTAS": the chain of one student in one period. Opened modally (registry name
// "TFrmCPB") by the financial record, the enrolment step (Modo "MAT") and the lock record (Modo "FTM": no entry
// or removal, and the base change only names the member chosen, as the property NovoBase, for the lock to do).
// A branch without the relatives' scholarship shows nothing. Every change is one transaction of server calls.
class TFrmCPB : public QDialog {
    Q_OBJECT

public:
    explicit TFrmCPB(QWidget* parent = nullptr);

    // The checks before showing (the branch's scholarship, the step's class discount); false: not shown.
    bool Prepara();
    int exec() override;
    void AtualizaCadeia();
    bool AlunoEmCadeia();
    void OperaDescontos(const bolsas::Membro& membro, bool obrigatorio);
    void Novo();
    void Exclui();
    void AlteraBase();

    QTableWidget* wwDbgCPB;
    QPushButton* BtnNovo;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;
    QFrame* PanAltBase;
    QPushButton* BtnAltBase;
    PainelClicavel* PanOpeDesCPB1;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void MontaTela();
    void LeAbridor();
    void HabilitaDescontos();
    const bolsas::Membro* Selecionado() const;

    int codAlu_ = 0;
    QString nomAlu_;
    QString numPer_;
    QString modo_;
    int permissoes_ = PermissoesCPB;
    bolsas::ParametrosCPB parametros_;
    QList<bolsas::Membro> membros_;
    bool preparado_ = false;
};
