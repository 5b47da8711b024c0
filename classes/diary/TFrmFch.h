#pragma once

#include "classes/diary/FichaChamada.h"
#include "platform/report/PageModel.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "FCH - FICHA DE CHAMADA": the lesson days of a class as columns, a row per student, and one new day entered at
// a time. Confirming a day writes nothing; "LANÇAR PRESENÇAS" writes its lessons and absences at once.
class TFrmFch : public QWidget {
    Q_OBJECT

public:
    explicit TFrmFch(QWidget* parent = nullptr);
    // The sheet on the period (stored form) with the counts of periods around it; with a student, only the
    // classes he is enrolled in can be chosen.
    static TFrmFch* CreateTurma(QWidget* owner, Qt::WindowFlags estilo, const QString& numPer, int antes, int depois,
                                bool filtraAlu, int codAlu);

    // The class chosen: header, date list, students, columns and marks.
    void CarregaTurma(const fch::Turma& t);
    void ConfirmouData();
    void Marca(int linha, int coluna);
    void AbreFaltasAulas(int linha);
    void BtnOkFaltasClick();
    void BtnLancarClick();
    void BtnExcluirClick();
    void BtnCancelarClick();
    // The teacher's report on this class: the one already open when there is one, else a new one.
    void btnRitProClick();
    // The month's printout from the date; nothing, after saying so, when the class has no student to list.
    std::optional<report::PageModel> Impressao(const QDate& data);
    // A student's name wider than its column shows whole in a tip.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QComboBox* cbxPeriodo;
    QLineEdit* wwDlcTurma;
    QPushButton* BtnTurma;
    QLineEdit* EdtProfessor;
    QLineEdit* EdtDias;
    QLineEdit* EdtHorario;
    QLineEdit* EdtSala;
    QComboBox* cbxDatAul;
    QLineEdit* wwDbDatAul;
    QPushButton* pnlConfirmaData;
    QLabel* lblinfTela;
    QTableWidget* sgFch;
    QFrame* pnlFaltas;
    QCheckBox* cbAula1;
    QCheckBox* cbAula2;
    QCheckBox* cbAula3;
    QPushButton* BtnOkFaltas;
    QPushButton* BtnCancFaltas;
    QPushButton* BtnLancar;
    QPushButton* BtnExcluir;
    QPushButton* btnImprimir;
    QPushButton* BtnCancelar;
    QPushButton* btnOpeFPA;
    QPushButton* btnFCE;
    QPushButton* btnRitPro;
    QPushButton* btnLancConc;

private:
    void MontaTela();
    void PesquisaTurma();
    void PeriodoEscolhido();
    bool Carrega(const fch::Turma& t);
    void Recarrega();
    void MontaDatas();
    void MontaGrade();
    void EstadoTurma();
    void EstadoDiaNovo();
    void LimpaDia();
    void AjustaFaltas(int linha, const QString& antes, const QString& depois);
    QString PeriodoArmazenado() const;

    fch::Turma turma_;
    bool temTurma_ = false;
    int codPro_ = 0;
    bool filtraAlu_ = false;
    int codAlu_ = 0;
    QString flgFch_;
    QString flgDiaAul_;
    fch::Ficha ficha_;
    QDate hoje_;
    QDate diaNovo_;      // the day being entered, not yet written
    int aulasNovo_ = 1;
    int colEdicao_ = -1;
    QDate diaExistente_; // a confirmed day that had lessons already: "&EXCLUIR" deletes it
    int linhaFaltas_ = -1;
};
