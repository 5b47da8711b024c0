#pragma once

#include "platform/report/PageModel.h"
#include "reports/controls/RematriculaCGR.h"
#include "reports/controls/TFrmControle.h"

#include <optional>

class QCheckBox;
class QPushButton;
class QTableWidget;

// "CGR - CONTROLE GERAL DE REMATRÍCULA": the classes of the period, the students of the current class flagged
// for the campaign with their contact results, and the current student's enrolments in later periods. From it a
// student who re-enrolled leaves the control, and the letter and the control's report are printed.
class TFrmCGR : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCGR(QWidget* parent = nullptr);

    QComboBox* CbxNivel;
    QCheckBox* ChkReprovados;
    QTableWidget* GrdTurmas;
    QTableWidget* GrdAlunos;
    QTableWidget* GrdProxFM;
    QPushButton* BtnCancelar;
    QPushButton* BtnCarta;
    QPushButton* BtnImprimir;

    static const int kColunaResultado = 7;

    const QList<controles::TurmaCGR>& Turmas() const { return turmas_; }
    const QList<controles::AlunoCGR>& Alunos() const { return alunos_; }
    const QList<controles::ProxMatricula>& Proximas() const { return proximas_; }

    // A double-click on a cell: the contact result column records a contact.
    void CelulaClicada(int linha, int coluna);
    // Takes the current student out of the control after the check and the question.
    void CancelaAluno();
    // The letter of the current student after the question.
    void ImprimeCarta();
    // The print choice, then the current class's report or one print job per class with students; the number of
    // jobs printed.
    int Imprimir();
    // The report of the current class; none (after saying so) when it has no flagged students.
    std::optional<report::PageModel> ModeloTurma();
    // The reports of every class of the period with flagged students, in the class list's order.
    QList<std::pair<QString, report::PageModel>> ModelosPorTurma();

protected:
    void Recarrega() override;

private:
    void NivelEscolhido(int indice);
    // The row of the period's first class with students in the control; none: the first class.
    int PrimeiraTurmaComAlunos(db::Connection& c) const;
    void TurmaAtual(int linha);
    void CarregaAlunos(int codAluVolta);
    void AlunoAtual(int linha);
    void AtualizaBotoes();
    int ImprimeTodas();
    const controles::TurmaCGR* turma() const;
    const controles::AlunoCGR* aluno() const;

    QList<controles::TurmaCGR> turmas_;
    QList<controles::NivelCGR> niveis_;
    QList<controles::AlunoCGR> alunos_;
    QList<controles::ProxMatricula> proximas_;
};
