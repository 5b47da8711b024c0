#pragma once

#include "classes/exams/TdmOpePeriodo2.h"
#include "platform/report/PageModel.h"

#include <QWidget>

class CampoData;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// "ATA DE PROVA ORAL": the minutes of one class, type and exam date, printed or typed in a grid and saved
// whole on closing.
class TfrmAtaPO : public QWidget {
    Q_OBJECT

public:
    explicit TfrmAtaPO(QWidget* parent = nullptr);
    // Opens the choice dialog; the window shows only when a choice is made.
    static TfrmAtaPO* CreateAta(QWidget* parent);

    // Shows the choice dialog and rebuilds the window for it; false when cancelled.
    bool EscolheAtaPO();
    void ConfirmaData();
    void EscolheExaminador();
    // Saves the minutes when something changed; false (the message shown, the edits kept) when the save failed.
    bool Grava();
    void Exclui();
    // The printed minutes of the class, type and date.
    report::PageModel Impressao() const;
    // The column of the total, of the final average (-1 for types without it) and of the first question.
    int ColunaTotal() const;
    int ColunaMedia() const;
    int PrimeiraPergunta() const;

    CampoData* EdtDatPrv;
    QPushButton* BtnConfirmaData;
    QLineEdit* EdtExaminador;
    QPushButton* BtnExaminador;
    QLabel* LblTurma;
    QLabel* LblGrupo;
    QTableWidget* StgAta;
    QLabel* LblNota1;
    QLabel* LblNota2;
    QPushButton* BtnOutro;
    QPushButton* BtnCancelar;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;
    QPushButton* BtnGravar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void MontaTela();
    void MontaGrade();
    void EstadoInicial();
    void CelulaEditada(QTableWidgetItem* item);
    void CalculaTotaisAtaPO(int linha);
    void PosicionaGrupo();
    void AlargaTotais();
    void Fecha();
    int Perguntas() const;
    double Maximo() const;
    TdmOpePeriodo2::ChaveAta Chave() const;

    TdmOpePeriodo2::ChaveAta chave_;
    QString turma_;
    bool operar_ = false;
    bool existe_ = false;
    bool alterada_ = false;
    bool preenchendo_ = false;
    bool cancelando_ = false;
    QList<int> alunos_;
};
