#pragma once

#include <QDialog>
#include <QWidget>

namespace db {
class QueryDataSet;
class DataSetModel;
}
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "FPA - FICHA DE PROGRAMAÇÃO DE AULAS": the lesson programme of a level of a regular course, one line per
// fraction of time of each lesson, and the level's lesson length.
class TFrmFPA : public QWidget {
    Q_OBJECT

public:
    explicit TFrmFPA(QWidget* parent = nullptr);

private:
    void DkcDscCurClick();
    void DkcNivelClick();
    void RecarregaFPA(int codFPA = 0);
    void AtualizaBotoes();
    void GravaDuracao();
    void Edita(bool novo);
    void BtnExcluirClick();
    void BtnImprimirClick();
    bool linhaAtual();

    QComboBox *DkcDscCur, *DkcNivel;
    QLineEdit* EdtDurAul;
    QTableView* GrdFPA;
    QPushButton *BtnNovo, *BtnAlterar, *BtnExcluir, *BtnImprimir;
    db::QueryDataSet* QryFPA;
    db::DataSetModel* modelo_;
    int codCur_ = 0, numNiv_ = 0, duracao_ = 0;
};

// "CADASTRO FPA": one line of the programme, new (its code from the counter "Cod_FPA") or altered.
class TFrmCadFPA : public QDialog {
    Q_OBJECT

public:
    // codFPA 0: a new line of the level.
    TFrmCadFPA(int codCur, int numNiv, int codFPA, QWidget* parent = nullptr);
    int CodFPA() const { return codFPA_; }

private:
    void BtnOKClick();

    int codCur_, numNiv_, codFPA_;
    QLineEdit *EdtNumAul, *EdtNumLic, *EdtTipAtv, *EdtDurAtv;
};
