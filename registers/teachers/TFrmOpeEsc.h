#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TFrmOpeEsc;
}
namespace db {
class Query;
class QueryDataSet;
class DataSetModel;
}

// The teachers' exam scales of a period: who corrects the written exams, applies the oral exam or
// invigilates the written exam of each class, with a warning when a teacher would be busy twice at the same
// time, and the dates the corrected exams were taken and returned.
class TFrmOpeEsc : public QWidget {
    Q_OBJECT

public:
    explicit TFrmOpeEsc(QWidget* parent = nullptr);
    ~TFrmOpeEsc() override;

    // The scale kind ("C", "A", "F") and the exam code ("MPE", "MPO", "FE", "FO") shown; empty while not chosen.
    QString TipoEscala;
    QString TipoProva;

private:
    QString periodo() const;
    void SelecionaEscala();
    void SelecionaEpoca();
    void AtualizaEscala();
    void EdtNomHorChange();
    bool ProfessorLivreNaEscala(int codPro, const QVariant& codCur, const QVariant& numNiv, const QVariant& numTur);
    void SpeedButton2Click();
    void SpeedButton1Click();
    void EditaDataCorrecao(const QModelIndex& indice);
    void BtnImprimirClick();
    void reabre(db::QueryDataSet* dados, db::DataSetModel* modelo);
    // Binds the key of the scale grid's current row to a statement on it.
    db::Query& bindLinhaEscala(db::Query& q) const;
    db::DataSetModel* criaModeloEscala(const QString& designado, const QString& titular);

    std::unique_ptr<Ui::TFrmOpeEsc> ui;
    QString sufixo_;
    QString epoca_;
    db::QueryDataSet* wwQryProEcl;
    db::QueryDataSet* wwQryTurEcl;
    db::QueryDataSet* wwQryEclPrv;
    db::DataSetModel* modeloProfessores_;
    db::DataSetModel* modeloTurmas_;
    db::DataSetModel* modeloEscala_;
};
