#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// "SELEÇÃO PARA IMPRIMIR PREÇOS DE LIVROS": the level shown on the book screen or every level, the sale
// variables or not, active and/or inactive books. OK needs at least one situation and keeps the dialog
// otherwise. TFrmPIPrcOut is the same choice for the other products, without levels and variables.
class TFrmPIPrcLiv : public QDialog {
    Q_OBJECT

public:
    // sglNiv: the level of the book screen (empty: none, so every level).
    explicit TFrmPIPrcLiv(const QString& sglNiv, QWidget* parent = nullptr);

    // Empty for every level.
    QString SglNiv() const;
    // "T" both situations, "A" active, "I" inactive.
    QString Situacao() const;
    bool Variaveis() const;
    // The report of the choice; without pages when nothing matches.
    virtual report::PageModel Relatorio() const;
    // The message when the choice has nothing to print.
    virtual QString SemDados() const;

    void accept() override;

protected:
    struct OutrosProdutos {};
    explicit TFrmPIPrcLiv(OutrosProdutos, QWidget* parent);

private:
    void monta(const QString& titulo, const QString& item);

    QString sglNiv_;
    QLineEdit* EdtNivel = nullptr;
    QRadioButton* RbtNivel = nullptr;
    QRadioButton* RbtTodos = nullptr;
    QRadioButton* RbtSim = nullptr;
    QRadioButton* RbtNao = nullptr;
    QCheckBox* ChbAtivos = nullptr;
    QCheckBox* ChbInativos = nullptr;
};

// "SELEÇÃO PARA IMPRIMIR PREÇOS DE OUTROS PRODUTOS".
class TFrmPIPrcOut : public TFrmPIPrcLiv {
    Q_OBJECT

public:
    explicit TFrmPIPrcOut(QWidget* parent = nullptr);

    report::PageModel Relatorio() const override;
    QString SemDados() const override;
};
