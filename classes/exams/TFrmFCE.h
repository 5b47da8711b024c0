#pragma once

#include "platform/report/PageModel.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

class GradeEditavel;
namespace db {
class Connection;
}
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "FCE - FICHA DE CONTROLE PARA EXAMES": the homework of each student of a class and the exam conditions that
// follow from it and from the payments. Each window keeps its own class and student.
class TFrmFCE : public QWidget {
    Q_OBJECT

public:
    explicit TFrmFCE(QWidget* parent = nullptr);
    // A window on the class (period in stored form; empty or zero arguments: none), its conditions refreshed.
    static TFrmFCE* CreateTurma(QWidget* owner, const QString& numPer, int codCur, int numNiv, int numTur);

    void CarregaTurma(const QString& numPer, int codCur, int numNiv, int numTur);
    // The students grid's row of a student (-1 when absent) and the current student.
    int LinhaDoAluno(int codAlu) const;
    void MostraAluno();
    // A condition list chosen: "MP" or "F", the exercises (true) or the full condition.
    void MudaCondicao(const QString& exame, bool exercicios, const QString& item);
    void MudaConceitoLicoes(const QString& item);
    QString CondicaoPlena(const QString& plena, const QString& exercicios, const QString& prova);
    // The printed sheet of the class.
    report::PageModel Relatorio() const;

    QComboBox* CbxNumPer;
    QLineEdit* MskPeriodo;
    QLineEdit* wwDlcTurma;
    QPushButton* BtnTurma;
    QLineEdit* EdtProfessor;
    QLineEdit* EdtHorario;
    QLineEdit* EdtDias;
    QLineEdit* EdtSala;
    QLineEdit* EdtDatMPE;
    QLineEdit* EdtDatMPO;
    QLineEdit* EdtDatFE;
    QLineEdit* EdtDatFO;
    QTableWidget* wwDbgAlunos;
    QComboBox* wwDbcCoeLic;
    QGroupBox* GrbExercicios;
    GradeEditavel* wwDbgExercicios;
    QGroupBox* GrbAudicao;
    GradeEditavel* wwDbgAudicao;
    QGroupBox* GrbCondicao;
    QComboBox* CbxExeMP;
    QComboBox* CbxExeF;
    QComboBox* CbxPlnMP;
    QComboBox* CbxPlnF;
    QLineEdit* EdtPlnMP;
    QLineEdit* EdtPlnF;
    QPushButton* BtnImprimir;

protected:
    void changeEvent(QEvent* e) override;

private:
    void MontaTela();
    void MontaListasCondicao();
    void MostraCondicoes();
    void PeriodoEscolhido(int indice);
    void PesquisaTurma();
    void AtualizaCondicoesTurma();
    void AbreAlunosFCE();
    void CarregaLicoes(GradeEditavel* grade, const QString& tipo);
    void InsereLicao(GradeEditavel* grade, int linha);
    bool GravaLicao(GradeEditavel* grade, const QString& tipo, int linha, bool nova);
    void ExcluiLicao(GradeEditavel* grade, const QString& tipo, int linha);
    // Not_MedLic of the current student: the mean of his written-exercise marks, 0 without any (mode "N").
    void GravaMediaLicoes(db::Connection& c);
    // Writes the pending values (Flg_ExeMP, Flg_ExeF, Flg_PlnMP, Flg_PlnF, Not_MedLic, Cod_CoeLic; null keeps the
    // column) of the current student and reloads the students on him.
    void GravaCondicoes(const QVariantList& pendentes);
    QString PeriodoArmazenado() const;

    QString numPer_;
    int codCur_ = 0;
    int numNiv_ = 0;
    int numTur_ = 0;
    int codAlu_ = 0;
    bool direitoCondicao_ = false;
    QString modo_;
};
