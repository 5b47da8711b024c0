#pragma once

#include "reports/lists/RelatoriosZIZOV.h"
#include "platform/report/PageModel.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFrmDigFaltas;

// "EMITIR RELATÓRIOS DO ZIZOV": the three reports, each opened modally.
class TFrmEmiRelZIZOV : public QWidget {
    Q_OBJECT

public:
    explicit TFrmEmiRelZIZOV(QWidget* parent = nullptr);

    QPushButton* BtnPgtSX;
    QPushButton* BtnPgtAlu;
    QPushButton* BtnBalanco;
};

// A list of the ZIZOV report rows of a period (the current one and up to nine later), written from the
// authorisations before each read.
class TFrmConsRelZIZOV : public QDialog {
    Q_OBJECT

public:
    QComboBox* CbxNumPer;
    QLineEdit* EdtDatCon;
    QTableWidget* GrdLista;
    QPushButton* BtnImprimir;

    const QList<listas::LinhaZIZOV>& Linhas() const { return linhas_; }
    // The period chosen, stored form.
    QString Periodo() const;
    // The report of the list as shown; none when it cannot be made (the error shown).
    virtual std::optional<report::PageModel> ModeloImpressao() = 0;

protected:
    TFrmConsRelZIZOV(const QString& titulo, const QString& flgPgt, const QStringList& colunas, QWidget* parent);
    // Writes the rows and reads the list again, the cursor on the student given when he is still listed.
    void Le(int codAlu = 0);
    virtual QStringList Colunas(const listas::LinhaZIZOV& l) const = 0;
    virtual void LinhaAtual(int) {}
    QLayout* Corpo;

private:
    void Imprimir();

    QString flgPgt_;
    QList<listas::LinhaZIZOV> linhas_;
};

// "RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ZIZOV": marks, absences and the attendance of the
// current student; a double-click corrects his absence count.
class TFrmConsRelZIZOVPgtSX : public TFrmConsRelZIZOV {
    Q_OBJECT

public:
    explicit TFrmConsRelZIZOVPgtSX(QWidget* parent = nullptr);

    QTableWidget* GrdFrequencia;
    TFrmDigFaltas* FrmDigFaltas;

    void AlteraFaltas();
    std::optional<report::PageModel> ModeloImpressao() override;

protected:
    QStringList Colunas(const listas::LinhaZIZOV& l) const override;
    void LinhaAtual(int linha) override;
};

// "RELATÓRIO DE FREQUÊNCIA E NOTAS - ALUNOS ZIZOV - PAGOS PELO ALUNO": the status of each enrolment.
class TFrmConsRelZIZOVPgtAlu : public TFrmConsRelZIZOV {
    Q_OBJECT

public:
    explicit TFrmConsRelZIZOVPgtAlu(QWidget* parent = nullptr);
    std::optional<report::PageModel> ModeloImpressao() override;

protected:
    QStringList Colunas(const listas::LinhaZIZOV& l) const override;
};

// "RELATÓRIO ZIZOV PARA BALANCO": the year's revenue per language and period.
class TFrmConsZIZOVBal : public QDialog {
    Q_OBJECT

public:
    explicit TFrmConsZIZOVBal(QWidget* parent = nullptr);

    QLineEdit* EdtAno;
    QLineEdit* EdtDatUltAtz;
    QLabel* PanTot[3][3];
    QPushButton* BtnConfPMC;
    QPushButton* BtnImprimir;

    void Atualiza();
    void Le();
    std::optional<report::PageModel> ModeloImpressao();
};
