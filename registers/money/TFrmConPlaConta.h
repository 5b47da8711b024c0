#pragma once

#include "platform/db/DataSetModel.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QRadioButton;
class QTableView;


// The searches of the chart screen: a number or code typed finds that one exactly (a name filter is then
// dropped), a name or description typed finds those beginning with it whatever the case; typed wildcards are
// plain characters. "&SELECIONAR" or a double click returns the row's texts in column order.
class TFrmConCaixa : public QDialog {
    Q_OBJECT

public:
    // True when closed with a row chosen; Resultado then holds its texts.
    bool Selecionado = false;
    QStringList Resultado;

    // Runs the search with what is typed and the order chosen.
    void BtnProcurarClick();

protected:
    TFrmConCaixa(const QString& titulo, const QString& rotuloChave, int tamanhoChave, const QString& rotuloNome,
                 int tamanhoNome, QWidget* parent);
    // Binds the typed values to the statement; false when the key typed can name nothing (the list stays empty).
    virtual bool Prepara(db::QueryDataSet& consulta, const QString& chave, const QString& nome, bool porChave) = 0;
    void configuraGrade(const QList<db::DataSetModel::Column>& colunas);

    QLineEdit* EdtChave;
    QLineEdit* EdtNome;
    QRadioButton* RdbOrdChave;
    QRadioButton* RdbOrdNome;

private:
    void BtnSelecionarClick();

    QTableView* DbgConsulta;
    db::QueryDataSet* consulta_ = nullptr;
};

// "PESQUISAR PLANO DE CONTAS": the session branch's accounts.
class TFrmConPlaConta : public TFrmConCaixa {
    Q_OBJECT

public:
    explicit TFrmConPlaConta(QWidget* parent = nullptr);

protected:
    bool Prepara(db::QueryDataSet& consulta, const QString& chave, const QString& nome, bool porChave) override;
};

// "PESQUISAR OPERAÇÕES DO CAIXA": every cash operation with its language, fiscal code and type text.
class TFrmConOpeCaixa : public TFrmConCaixa {
    Q_OBJECT

public:
    explicit TFrmConOpeCaixa(QWidget* parent = nullptr);

protected:
    bool Prepara(db::QueryDataSet& consulta, const QString& chave, const QString& nome, bool porChave) override;
};
