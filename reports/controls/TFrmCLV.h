#pragma once

#include "core/data/Listas.h"
#include "reports/controls/ProgressoCLV.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "CLV - CONTROLE DE ANDAMENTO LIRVANE": the course line's enrolments with their pace figures and contact
// results; FI, FF and the performance register (opened through the registry, beside the list) for the row.
class TFrmCLV : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCLV(QWidget* parent = nullptr);

    QRadioButton* RbtAtivas;
    QRadioButton* RbtGeral;
    QLabel* LblExplicacao;
    QTableWidget* wwDBGridMat;
    QLabel* LblQtde;
    QPushButton* BtnFI;
    QPushButton* BtnFF;
    QPushButton* BtnCPLV;

    const QList<controles::LinhaCLV>& Linhas() const { return linhas_; }
    // Reads the list again, returning to the row of the level acronym and student (the first row when gone).
    void Carrega(const QString& sglTur = {}, int codAlu = 0);
    // A double-click on a cell: the contact result column records a contact.
    void CelulaClicada(int linha, int coluna);
    void AbreCPLV();
    void AbreFF();
    void AbreFI();

    static const int kColunaResultado = 11;

private:
    void Mostra();
    const controles::LinhaCLV* atual() const;

    QList<controles::LinhaCLV> linhas_;
    TListFF listaFF_;
};
