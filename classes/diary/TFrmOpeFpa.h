#pragma once

#include "classes/diary/ProgramaAulas.h"
#include "platform/report/PageModel.h"

#include <QDialog>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "OPERACAO FPA - INCLUSÃO" / "- ALTERAÇÃO": an extra activity added, or an activity dated and annotated. A
// failed save shows its message and keeps the dialog with what was typed.
class TFrmCadOpeFpa : public QDialog {
    Q_OBJECT

public:
    TFrmCadOpeFpa(QWidget* parent, const fch::Turma& turma, const std::optional<fpa::Atividade>& atividade);
    void BtnOkClick();
    const fpa::Atividade& Atividade() const { return atividade_; }

    QLineEdit* EdtTipAtv;
    QLineEdit* EdtDurAtv;
    QLineEdit* EdtDatAul;
    QLineEdit* EdtUltIte;
    QComboBox* CbxAndamento;
    QLineEdit* EdtNumLic;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

private:
    fch::Turma turma_;
    fpa::Atividade atividade_;
    bool inclusao_;
};

// "OPERAR FPA": the lesson programme of a class, copied from its level the first time it is opened.
class TFrmOpeFpa : public QWidget {
    Q_OBJECT

public:
    explicit TFrmOpeFpa(QWidget* parent = nullptr);
    // On the class, with the periods around the one given (stored form).
    static TFrmOpeFpa* CreateTurma(QWidget* owner, const fch::Turma& turma);

    void CarregaTurma(const fch::Turma& t);
    void BtnNovoClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    // The activity of the current row.
    std::optional<fpa::Atividade> Atual() const;
    // TFrmImOpeFPA over the activities shown.
    report::PageModel Impressao() const;

    QComboBox* cbxPeriodo;
    QLineEdit* wwDlcTurma;
    QPushButton* BtnTurma;
    QLineEdit* EdtProfessor;
    QTableWidget* GrdFPA;
    QPushButton* BtnNovo;
    QPushButton* BtnAlterar;
    QPushButton* BtnExcluir;
    QPushButton* BtnImprimir;

private:
    void MontaTela();
    void PesquisaTurma();
    void Recarrega();
    void AjustaBotoes();
    void Edita(const std::optional<fpa::Atividade>& atividade);

    fch::Turma turma_;
    bool temTurma_ = false;
    QList<fpa::Atividade> atividades_;
};
