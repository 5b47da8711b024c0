#pragma once

#include "core/data/Listas.h"

#include <QWidget>
#include <optional>

class CampoData;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TFrmImCmpPre;

// "FAZER PRÉ-MATRÍCULA COLETIVA": the "MP"/"MD" students of a class of the current period are given, in one
// go, a pre-enrolment in a class of a later period. Each destination is written by one call of SpUpdPMC (all
// its students or none); destinations stay independent. The memory of the destinations given is TbPMC.
class TFrmPMC : public QWidget {
    Q_OBJECT

public:
    explicit TFrmPMC(QWidget* parent = nullptr);

    // A class chosen in the class search: course, level, number and its code.
    struct Turma {
        QString Periodo;
        int CodCur = 0;
        int NumNiv = 0;
        int NumTur = 0;
        QString SglTur;
    };

    QString ObtemStatusNaTurma(int codAlu, int codCur, int numNiv, int numTur) const;
    static int LeVagas(const QString& numPer, int codCur, int numNiv, int numTur);
    bool AvisaStatus(int codAlu, const QString& situacao, bool mostra) const;
    bool TemAlunos() const;
    void AtualizaConfirma();
    void RecalculaDestinos();

    // The choices of the screen, as its buttons make them after the class search.
    void EscolheTurmaAtual(const Turma& turma);
    void EscolhePeriodoNovo(const QString& numPer);
    void EscolheTurmaNova(const Turma& turma);
    void EscolheDestinoAluno(int linha, const Turma& turma);
    // A press on the "Pré-Matricular" cell of a grid row.
    void MarcaAluno(int linha);
    void Confirma();
    // The receipts of the confirmed lines, each priced for the branch's group of its term; false without one.
    bool MontaFichas(TFrmImCmpPre& recibo);
    void ImprimeFichas();

    const TListaPMC& Lista() const { return lista_; }

private:
    void montaTela();
    std::optional<Turma> PesquisaTurma(const QString& periodo);
    // The stored destination of a student of the current class; empty period without one.
    Turma LeDestinoGravado(int codAlu) const;
    void AbreAlunos();
    void MostraGrade();
    TPMC* LinhaDoAluno(int linha);
    QString TextoLinha(const TPMC& p) const;
    void ConfirmaDestino(const QList<TPMC*>& linhas);

    TListaPMC lista_;
    // The current class (period = the session's current period) and the new one.
    Turma atual_;
    QString numPerNov_;
    Turma nova_;
    // Students of the current class in query order: code and name.
    QList<QPair<int, QString>> alunos_;

    QLineEdit* EdtPerAtu;
    QLineEdit* wwDlcTurAtual;
    QPushButton* BtnTurAtual;
    QComboBox* CbxPeriodo;
    QLineEdit* wwDlcTurNova;
    QPushButton* BtnTurNova;
    CampoData* wwDlcDatValPMC;
    QTableWidget* wwDbgAlunos;
    QPushButton* wwDlcNovTurAlu;
    QPushButton* BtnConfPMC;
    QPushButton* BtnImprimir;
    QPushButton* BtnMsgPrmPMC;
};
