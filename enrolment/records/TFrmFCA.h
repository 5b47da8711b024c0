#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TListFF;

// "FCA - FICHA COMPLETA DO ALUNO": the hub from which a secretary works on one student: the individual record, the
// enrolment bar, the financial record and the school history, the enrolment declaration, the parents' letter and
// the service contract. A maximised MDI child, a new window for each use of "MitOpeFCA"; every action uses this
// window's student.
class TFrmFCA : public QWidget {
    Q_OBJECT

public:
    explicit TFrmFCA(QWidget* parent = nullptr);
    ~TFrmFCA() override;

    // A new hub window, maximised in the main window's MDI area (shown alone without one).
    static TFrmFCA* Abre(QWidget* principal);

    // Puts a student into the window (as the search does) and sets the bar for him.
    void DefineAluno(int codAlu, const QString& nome);
    // New student (no history row before the current period) whose responsible party is not the student.
    bool AlunoNovoComResponsavel();
    bool TemMatriculas();
    void HabilitaBarra();

    void PesquisaAluno();
    void AbreFI();
    void AbreFM();
    void AbreFF();
    void AbreHE();
    void ImprimeDeclaracao();
    void ImprimeCarta();
    void GeraContrato();

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QPushButton* BtnPesquisar;
    QPushButton* BtnFI;
    QPushButton* BtnFM;
    QPushButton* BtnFF;
    QPushButton* BtnHE;
    QPushButton* BtnDclMat;
    QPushButton* BtnCrtE7R;
    QPushButton* BtnContrato;

private:
    int Aluno() const;

    std::unique_ptr<TListFF> listaFF_;
};
