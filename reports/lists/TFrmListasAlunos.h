#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/TFrmControle.h"
#include "reports/lists/ListasAlunos.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "EMITIR LISTA DE ALUNOS": the period's enrolments with their status, last instalment paid and discounts,
// previewed.
class TFrmPIAluMat : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmPIAluMat(QWidget* parent = nullptr);

    QPushButton* BtnImprimir;

    std::optional<report::PageModel> ModeloImpressao();

protected:
    void Recarrega() override {}
};

// A list of students with the classes of the current one.
class TFrmListaAlunos : public TFrmControle {
    Q_OBJECT

public:
    QTableWidget* GrdAlunos;
    QTableWidget* GrdTurmas;
    QLabel* LbQtdReg;
    QPushButton* BtnImprimir;

    const QList<listas::AlunoLista>& Alunos() const { return alunos_; }
    // The current row's student; 0 when none.
    int AlunoAtual() const;
    std::optional<report::PageModel> ModeloImpressao();

protected:
    TFrmListaAlunos(const QString& titulo, bool comLinhaCurso, const QStringList& colunas, const QString& tituloTurmas,
                    const QString& contador, QWidget* parent);
    // The list's rows and the period their classes are read in.
    virtual QList<listas::AlunoLista> Le() = 0;
    virtual QStringList Colunas(const listas::AlunoLista& a) const = 0;
    virtual QString PeriodoDasTurmas(const listas::AlunoLista& a) const = 0;
    virtual QString TituloRelatorio() const = 0;
    virtual QString PeriodoRelatorio() const = 0;
    void Recarrega() override;
    QLayout* Filtros;

private:
    void MostraTurmas(int linha);

    QList<listas::AlunoLista> alunos_;
};

// "LISTA DE ALUNOS NOVOS".
class TFrmPINovAlu : public TFrmListaAlunos {
    Q_OBJECT

public:
    explicit TFrmPINovAlu(QWidget* parent = nullptr);

    QPushButton* BtnCarta;

    // "IMPRIMIR CARTA DE REUNIÃO DE PAIS" for the current student.
    void ImprimeCarta();

protected:
    void Recarrega() override;
    QList<listas::AlunoLista> Le() override;
    QStringList Colunas(const listas::AlunoLista& a) const override;
    QString PeriodoDasTurmas(const listas::AlunoLista& a) const override;
    QString TituloRelatorio() const override;
    QString PeriodoRelatorio() const override;
};

// "EMITIR LISTA DE EX-ALUNOS": enrolled neither in the base period nor in the previous one.
class TFrmPIExAlu : public TFrmListaAlunos {
    Q_OBJECT

public:
    explicit TFrmPIExAlu(QWidget* parent = nullptr);

    QComboBox* CbxNumPerAnt;
    QLineEdit* EdtNumPerAnt;

protected:
    QList<listas::AlunoLista> Le() override;
    QStringList Colunas(const listas::AlunoLista& a) const override;
    QString PeriodoDasTurmas(const listas::AlunoLista& a) const override;
    QString TituloRelatorio() const override;
    QString PeriodoRelatorio() const override;

private:
    void PreencheAnteriores();

    QString base_;
};
