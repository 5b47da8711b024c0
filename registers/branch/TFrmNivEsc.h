#pragma once

#include "core/kit/TFrmCadastro.h"

#include <memory>

namespace db {
class DataSetModel;
class QueryDataSet;
}
namespace Ui {
class TFrmNivEscEscolaridade;
class TFrmNivEscNiveis;
}
class QTabWidget;

// "NÍVEIS POR ESCOLARIDADE": the schooling grades of the branch's public and, for each, the regular-course
// levels recommended with the term of the year and the appropriate course; one register page each.
class TFrmNivEsc : public QWidget {
    Q_OBJECT

public:
    explicit TFrmNivEsc(QWidget* parent = nullptr);

private:
    QTabWidget* PgcNivEsc;
};

// The schooling grades page; a new grade's code comes from the counter "Cod_Esc" inside the save.
class TFrmNivEscEscolaridade : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmNivEscEscolaridade(QWidget* parent = nullptr);
    ~TFrmNivEscEscolaridade() override;

protected:
    void Imprime() override;

private:
    std::unique_ptr<Ui::TFrmNivEscEscolaridade> ui;
};

// The levels of a grade: the lookups, the grid and the navigator keep to the grade chosen.
class TFrmNivEscNiveis : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmNivEscNiveis(QWidget* parent = nullptr);
    ~TFrmNivEscNiveis() override;
    // Shows the first level row of the grade (or an empty page for it).
    void MostraEscolaridade(const QString& codEsc);
    // The grade the page shows; empty when none.
    const QString& Escolaridade() const { return escolaridade_; }

protected:
    void FormShow() override;
    void FormataExibicao() override;
    void AposGravar() override;
    void AposExcluir(bool excluido) override;
    void BtnCancelarClick() override;
    void DbnNavegaClick() override;
    void Imprime() override;

private:
    void PreencheListas();
    void SincronizaListas();
    void LocalizaNivel();
    void CarregaGrade();
    void SelecionaNaGrade();
    void GradeMovida();
    // Whether the table stands on a row of the page's grade.
    bool NaEscolaridade() const;

    std::unique_ptr<Ui::TFrmNivEscNiveis> ui;
    db::QueryDataSet* QryEscNiv;
    db::DataSetModel* modeloEscNiv_;
    QString escolaridade_;
    bool sincronizando_ = false;
};
