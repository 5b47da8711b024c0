#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmCadEscolasEscola;
class TFrmCadEscolasBairro;
class TFrmCadEscolasSerie;
}
namespace db {
class QueryDataSet;
class DataSetModel;
}
class QTabWidget;

// The regular schools the students attend, their districts and the school grades: one page each, each page
// a register of its own table. School and district codes come from their counters when saved.
class TFrmCadEscolas : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadEscolas(QWidget* parent = nullptr);

private:
    QTabWidget* PgcEscolas;
};

// The schools page.
class TFrmCadEscolasEscola : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadEscolasEscola(QWidget* parent = nullptr);
    ~TFrmCadEscolasEscola() override;
    // Shows the school of the code (after a search).
    void MostraEscola(int codigo);

protected:
    bool ValidaCampos() override;
    void FormShow() override;
    void Imprime() override;

private:
    void PreencheListas();
    std::unique_ptr<Ui::TFrmCadEscolasEscola> ui;
};

// The districts page.
class TFrmCadEscolasBairro : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadEscolasBairro(QWidget* parent = nullptr);
    ~TFrmCadEscolasBairro() override;

protected:
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadEscolasBairro> ui;
};

// The school grades page.
class TFrmCadEscolasSerie : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadEscolasSerie(QWidget* parent = nullptr);
    ~TFrmCadEscolasSerie() override;

protected:
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmCadEscolasSerie> ui;
};

// "PESQUISAR ESCOLA": schools whose name contains the typed text, in name order.
class TFrmBuscaEscola : public QDialog {
    Q_OBJECT

public:
    explicit TFrmBuscaEscola(QWidget* parent = nullptr);
    // The school chosen; valid when the dialog closed with OK.
    int Codigo = 0;
    QString Nome;

private:
    void Procura();
    void Seleciona();
    db::QueryDataSet* QryBuscaEscola;
    db::DataSetModel* modelo_;
};
