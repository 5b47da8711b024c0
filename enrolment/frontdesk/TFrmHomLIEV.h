#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

class QPushButton;
class QTableWidget;

// One entry of the list of interested people marked in the same-name dialog.
struct TRegLIEV {
    QString NumPer;
    QDateTime Dat;
    QString FlgLIEV;
    int CodCur = 0;
    int NumNiv = 0;
    QString NomAlu;
};

// The marked entries, by key.
class TListLIEV {
public:
    bool Localiza(const QString& numPer, const QDateTime& dat);
    void Exclui(int indice) { registros.removeAt(indice); }
    QList<TRegLIEV> registros;
    int IndiceAtual = -1;
};

// "LIEV - Lista de Interessados / Espera de Vaga" after an enrolment: the entries whose name ends with the
// student's, so that the ones that are the student can be marked and deleted.
class TFrmHomLIEV : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHomLIEV(QWidget* parent = nullptr);
    ~TFrmHomLIEV() override;

    static TFrmHomLIEV* FrmHomLIEV;

    QString NomeAluno;
    TListLIEV Selecionados;

    // Shows the dialog modally when at least one entry matches.
    void CarregaHomonimos();
    // Marks or unmarks a row of the grid.
    void Marca(int linha);

private:
    // Reads the matching entries into the grid; false when none.
    bool carrega();
    void BtnExcluirClick();

    QTableWidget* wwDbgHomLIEV;
    QPushButton* BtnExcluir;
    QList<TRegLIEV> linhas_;
};
