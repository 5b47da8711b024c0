#pragma once

#include <QDialog>
#include <QVariantList>
#include <memory>

namespace db {
class DataSetModel;
class QueryDataSet;
}

namespace Ui {
class TFrmConUsu;
}

// The chosen user: every column of the search's row in its order, the code first and the name second.
struct TObjTelaUsu {
    QVariantList Valores;
};

// "PESQUISAR USUÁRIO": finds users by the beginning of their group's name and of their own, teachers and
// others, in group or name order. SELECIONAR (or a double click on a row) closes it with the row chosen.
class TFrmConUsu : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConUsu(QWidget* parent = nullptr);
    ~TFrmConUsu() override;

    // Runs the search with the criteria on the screen.
    void Procura();

    bool Selecionou = false;
    TObjTelaUsu ObjTelaUsu;

private:
    void Seleciona();

    std::unique_ptr<Ui::TFrmConUsu> ui;
    db::QueryDataSet* QryConUsu;
    db::DataSetModel* modelo_;
};
