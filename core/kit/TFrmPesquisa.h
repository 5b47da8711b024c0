#pragma once

#include "platform/db/DataSetModel.h"

#include <QComboBox>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QVariant>
#include <optional>

class QGroupBox;
class QPushButton;
class QTableView;

namespace db {
class QueryDataSet;
}

// The level look-up of the searches: the acronyms of a level list (COD_CUR, NUM_NIV, SGL_NIV), none chosen
// at first; the Delete key clears the choice.
class TDkcNiveis : public QComboBox {
    Q_OBJECT

public:
    explicit TDkcNiveis(QWidget* parent);
    // Reads the open list whole; the choice is cleared.
    void carrega(db::QueryDataSet& niveis);
    bool temNivel() const { return currentIndex() >= 0; }
    int codCur() const;
    int numNiv() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The shape and protocol shared by the search dialogs: a "Filtro" group of criteria on top, a read-only grid,
// and PROCURAR, SELECIONAR and CANCELAR at the bottom. PROCURAR rebuilds the statement from the criteria;
// SELECIONAR (or a double click on a row) is possible only while the result has a row, copies that row into
// the dialog's outputs and sets Selecionou. Typed values are always bound, never written into the statement.
class TFrmPesquisa : public QDialog {
    Q_OBJECT

public:
    ~TFrmPesquisa() override;

    // Runs the search with the criteria on the screen.
    void Procura();

    bool Selecionou = false;

protected:
    struct Consulta {
        QString sql;
        QList<QPair<QString, QVariant>> valores;
        void bind(const QString& nome, const QVariant& valor) { valores.append({nome, valor}); }
    };

    TFrmPesquisa(const QString& titulo, QWidget* parent);

    // The grid's columns and object name, over the dialog's query; called again when the columns change.
    void defineGrade(const QString& nomeGrade, QList<db::DataSetModel::Column> colunas);
    // The statement of the criteria, or none when the criteria can list nothing (the query then stays closed).
    virtual std::optional<Consulta> MontaConsulta() = 0;
    // Copies the query's current row into the outputs.
    virtual void CopiaLinha() = 0;
    // When the dialog shows (criteria reset) and when it closes (inputs reset).
    virtual void Mostra() {}
    virtual void Fecha() {}

    // The typed beginning of a name, matched literally and without regard to case (accents count).
    static QString comecaCom(const QString& coluna, const QString& parametro);
    static QString padraoPrefixo(const QString& texto);

    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

    QGroupBox* GbxFiltro;
    QTableView* grade;
    db::QueryDataSet* consulta;
    db::DataSetModel* modelo = nullptr;
    QPushButton* BtnExeQry;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

private:
    void Seleciona();
};
