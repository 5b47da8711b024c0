#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QHash>
#include <memory>

namespace Ui {
class TFrmCadProf;
}
namespace db {
class QueryDataSet;
class DataSetModel;
}
class QCheckBox;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class ListaProfessor;

// The teachers of the branch: the teacher record, his teaching data, his availability for regular classes
// per period and his classes. The record is browsed in timetable-name order and located by code. The
// timetable name is also the login of the teacher's program user: renaming the teacher renames that login on
// the server, in the save's transaction.
class TFrmCadProf : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadProf(QWidget* parent = nullptr);
    ~TFrmCadProf() override;

    // The name shown when the record was last displayed, saved or cleared.
    QString NomHorAnterior;
    // The period (stored form) whose availability the grid shows.
    QString PeriodoDisponibilidade;
    bool EnsinoAlterado = false;
    bool DisponibilidadeAlterada = false;

    // Saves the teaching data (checked first); false when they were not saved.
    bool GravaEnsino();
    // Stores the availability grid for the period shown; false (after the message) on failure.
    bool GravaDisponibilidade();

protected:
    bool ValidaCampos() override;
    void FormataExibicao() override;
    void GravaComplementos() override;
    void AposGravar() override;
    void AposExcluir(bool excluido) override;
    void AposLimpar() override;
    Estado EstadoTabelaVazia() const override { return kSemRegistro; }
    void Imprime() override;
    void FormShow() override;
    void BtnGravarClick() override;
    void BtnExcluirClick() override;
    void BtnCancelarClick() override;
    void BtnPesquisarClick();
    void FormClose() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int codigo() const;
    // Runs a step of the pattern with the table in code order, then goes back to the timetable-name order.
    template <typename F> void emOrdemDeCodigo(F passo);
    bool ValidaEnsino();
    void CalculaMedia();
    void EdtNomHorExit();
    void MarcaEnsino();
    void PgcProfessorChange(int aba);
    bool PgcProfessorChanging();
    void CbxPeriodoChange();
    void CarregaDisponibilidade();
    void AbreTurmas();
    void MostraLetra();
    QCheckBox* slot(int dia, int turno) const;
    QList<QCheckBox*> dispensas() const;
    // The teacher's lists: a new tab at the index, and a list on a tab.
    QVBoxLayout* novaAba(int indice, const char* nome, const QString& titulo, const char* edtNomHor);
    ListaProfessor* adicionaLista(QWidget* aba, QLayout* layout, ListaProfessor* lista);
    void criaListas();
    void AbreListas(QWidget* aba);

    std::unique_ptr<Ui::TFrmCadProf> ui;
    db::QueryDataSet* QryProfTur;
    db::DataSetModel* modeloTurmas_;
    QComboBox* CbxDispDiaSemLV;
    QPushButton* BtnPesquisar;
    QHash<QWidget*, QList<ListaProfessor*>> listas_;
    int abaAtual_ = 0;
    bool mudandoAba_ = false;
};
