#pragma once

#include "enrolment/scholarships/DadosBolsas.h"

#include <QDialog>
#include <QTableWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The classes of a chain member with a mark column ("S" ticked, "N" not) that a click toggles; the ticked
// classes are the dialog's list (TListTurmasAlu).
class GradeTurmasCPB : public QTableWidget {
    Q_OBJECT

public:
    explicit GradeTurmasCPB(const QString& nome, QWidget* parent = nullptr);
    void Carrega(const QList<bolsas::Turma>& turmas, bool marcavel);
    // Toggles the row's class in the ticked list.
    void Alterna(int linha);
    QList<bolsas::Turma> Marcadas() const;
    int Linhas() const { return static_cast<int>(turmas_.size()); }

signals:
    void marcasMudaram();

private:
    QList<bolsas::Turma> turmas_;
    QList<bool> marcas_;
};

// "CADASTRO CPB - INCLUSÃO": links the chain screen's student to a relative and gives him the discount on the
// ticked classes, in one transaction (SpInsCPB, then SpInsDesFF per class).
class TFrmCadCPB : public QDialog {
    Q_OBJECT

public:
    TFrmCadCPB(QWidget* parent, int codAlu, const QString& nomAlu, const QString& numPer);
    // False (after saying so) when the student has no class to discount.
    bool CarregaTurmas();
    bool Incluido = false;

    QComboBox* DkcFilPar;
    QLineEdit* EdtNomPar;
    QLineEdit* EdtParentesco;
    QLineEdit* EdtDesconto;
    QLineEdit* EdtAutorizado;
    QPushButton* BtnPesqPar;
    QPushButton* BtnOK;
    GradeTurmasCPB* wwDbgTurmas;

private:
    void PesquisaParente();
    void AtualizaNome();
    void Confirma();
    bool FilialPropria() const;

    int codAlu_;
    QString nomAlu_;
    QString numPer_;
    QVariant numCPBPar_;
    QVariant codAluPar_;
};

// "PESQUISAR PARENTE": a relative among the chain members of the period.
class TFrmConParente : public QDialog {
    Q_OBJECT

public:
    TFrmConParente(QWidget* parent, const QString& numPer);
    void Procura();
    void Seleciona();

    QLineEdit* EdtNome;
    QPushButton* BtnProcurar;
    QPushButton* BtnSelecionar;
    QTableWidget* wwDbgParentes;
    bolsas::Membro Escolhido;

private:
    QString numPer_;
    QList<bolsas::Membro> linhas_;
};

// "ALTERAÇÃO DO  ALUNO BASE DA CADEIA": another member becomes the base; the old base gets the discount on the
// ticked classes. In the lock variant nothing is written: the lock does the change with the member chosen.
class TFrmAltBase : public QDialog {
    Q_OBJECT

public:
    TFrmAltBase(QWidget* parent, const bolsas::Membro& novoBase, bool variante);
    void Confirma();
    bool Feita = false;

    QLineEdit* EdtBaseAtual;
    QLineEdit* EdtNovoBase;
    GradeTurmasCPB* wwDbgTurmas;
    QPushButton* BtnOK;

private:
    bolsas::Membro novo_;
    bolsas::Membro atual_;
    bool variante_;
};

// "OPERAR DESCONTOS CPB": a member's classes with and without the discount; the ticked ones get it, in one
// transaction.
class TFrmOpeDesCPB : public QDialog {
    Q_OBJECT

public:
    TFrmOpeDesCPB(QWidget* parent, int codAlu, const QString& nomAlu, const QString& numPer);
    void Confirma();
    bool Concedido = false;
    bool TemDesconto = false;

    GradeTurmasCPB* wwDbgSemDesconto;
    GradeTurmasCPB* wwDbgComDesconto;
    QPushButton* BtnConfirmar;

private:
    int codAlu_;
    QString numPer_;
};
