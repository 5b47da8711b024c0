#pragma once

#include "reports/statistics/TFrmEstatistica.h"

// "EOR - ESTATÍSTICA DE ORIGEM DE REMATRÍCULA": the old students of the period by language, from the previous
// period (and the other one chosen) or from other periods. The figures show after "&ATUALIZAR" only.
class TFrmEOR : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmEOR(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return StgEOR; }
    report::PageModel GeraImpressao() const override;

protected:
    void MostraEstatistica() override;
    QStringList ArgumentosAtualizacao() const override;
    void DepoisDeAtualizar() override;

private:
    void AtualizaOutroPeriodo();

    QComboBox* CbxNumPerAnt;
    QComboBox* CbxNumPerAntAnt;
    QTableWidget* StgEOR;
    QString ultimo_;
};

// "ECMP - ESTATÍSTICA DE COMPARAÇÃO DE MATRÍCULAS E PERDA": three consecutive periods side by side per language.
class TFrmECMP : public TFrmEstatistica {
    Q_OBJECT

public:
    explicit TFrmECMP(QWidget* parent = nullptr);
    QTableWidget* Grade() const { return StgECMP; }

protected:
    void MostraEstatistica() override;
    QList<estatisticas::Chamada> Chamadas() const override;

private:
    // The three periods, oldest first, stored form.
    QStringList Periodos() const;
    void AtualizaAnteriores();

    QComboBox* CbxNumPerAnt;
    QComboBox* CbxNumPerAntAnt;
    QLineEdit* EdtPeriodo1;
    QLineEdit* EdtPeriodo2;
    QLineEdit* EdtPeriodo3;
    QTableWidget* StgECMP;
};
