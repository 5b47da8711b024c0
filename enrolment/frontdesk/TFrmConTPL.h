#pragma once

#include "platform/db/Money.h"

#include <QDialog>

class QPushButton;
class QTableView;
namespace db {
class DataSetModel;
class QueryDataSet;
}

// "TABELA DE PREÇOS DOS LIVROS PARA VENDA A ALUNOS": the active books and sets with their cash and credit
// prices, of one level when CodCurso and NumNivel are set. Read only; SELECIONAR (or a double click) hands back
// the price a sale takes: a single book's price, a set's net cash price.
class TFrmConTPL : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConTPL(QWidget* parent = nullptr);

    int CodCurso = 0;
    int NumNivel = 0;

    bool Selecionou = false;
    db::Money PrecoLivro;

    void Seleciona();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    db::QueryDataSet* wwQryPrcProd;
    db::DataSetModel* modelo_;
    QTableView* wwDbgPrcProd;
    QPushButton* BtnOK;
};
