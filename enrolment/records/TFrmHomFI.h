#pragma once

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// "ALUNOS COM O MESMO NOME NA FILIAL": the students whose name ends with the typed name, with their
// enrolments, so that an existing record is reused instead of a second one being created. Shown only when
// there is such a student. Reads the dynamic property "NomAlu" and answers "CodAluEscolhido".
class TFrmHomFI : public QDialog {
    Q_OBJECT

public:
    explicit TFrmHomFI(QWidget* parent = nullptr);
    ~TFrmHomFI() override;

    QString NomePesquisa;
    bool Selecionou = false;
    int AlunoSelecionado = 0;

    // Opens the students of the name; false (nothing shown) when there is none.
    bool PesquisaHomonimos();
    void Seleciona();

    QTableView* DbgAlunos;
    QTableView* DbgTurmas;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    void MostraTurmas();

    db::QueryDataSet* QryHomFI;
    db::QueryDataSet* QryTurmasAluFI;
    db::DataSetModel* modeloAlunos_;
    db::DataSetModel* modeloTurmas_;
};
