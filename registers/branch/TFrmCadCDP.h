#pragma once

#include "core/kit/TFrmCadastro.h"

class QComboBox;
class QTableView;

namespace db {
class DataSetModel;
class QueryDataSet;
}

// "CADASTRO DE DESPESA DE PROFESSORES": the cost bases of the teacher-expense control, one register page per
// table: regular courses (TFrmCadCDPReg) and revision courses with extra activities (TFrmCadCDPRev).
class TFrmCadCDP : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadCDP(QWidget* parent = nullptr);
};

// The expected period cost of a regular-course class, by level, teacher letter and band of average students.
// The bands of one level and letter never share a value.
class TFrmCadCDPReg : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadCDPReg(QWidget* parent = nullptr);

protected:
    void FormShow() override;
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void AposGravar() override;
    void AposExcluir(bool excluido) override;
    void AposLimpar() override;
    void Imprime() override;

private:
    void DkcNivelClick();
    void LocalizaFaixa();
    void DbgCDPRegClick(int linha);
    void RecarregaGrade();

    QComboBox* DkcNivel;
    QLineEdit *EdtCodCur, *EdtNumNiv, *EdtLet, *EdtFxaIni, *EdtFxaFim, *EdtVlrTotPer;
    QTableView* DbgCDPReg;
    db::QueryDataSet* QryCDPReg;
    db::DataSetModel* modelo_;
};

// The hour value of revision courses and extra activities by teacher letter.
class TFrmCadCDPRev : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadCDPRev(QWidget* parent = nullptr);

protected:
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void Imprime() override;

private:
    QLineEdit *EdtLetRev, *EdtVlrHor;
};
