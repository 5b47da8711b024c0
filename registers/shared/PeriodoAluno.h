#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Fills a period combo with the registered periods around the session's current one and selects it; a
// failure is shown.
void PreenchePeriodosAtual(QComboBox* combo);

// The period and student choice shared by the debit/credit and exemption entries: "Cursos Regulares" with
// the period combo or "Cursos Lirvane" (the course line's pseudo-period), and the student code with its name.
// A fixed student (a modal opener's AlunoFixo) cannot be changed.
class PeriodoAluno : public QObject {
    Q_OBJECT

public:
    PeriodoAluno(QRadioButton* regulares, QComboBox* periodos, QRadioButton* lirvane, QLineEdit* codAlu,
                 QLineEdit* nomAlu, QObject* parent);

    // Fills the combo around the current period and selects the opener's period (stored form; empty: the
    // current one; the course line's pseudo-period checks "Cursos Lirvane"). A period the combo lacks is
    // added. With an extra item (e.g. "<Outro>") it ends the list.
    void Prepara(const QString& periodoChamador, int alunoFixo, const QString& itemExtra = {});
    // Stored form; the course line's pseudo-period; empty when none is chosen.
    QString Periodo() const;
    bool Lirvane() const;
    // Selects a period (stored form), adding it when the combo lacks it.
    void SelecionaPeriodo(const QString& periodo);
    // The student code typed, 0 when none or not a number.
    int CodAlu() const;
    int AlunoFixo() const { return alunoFixo_; }
    // Shows the student's name, or the message when no student has the code; false in that case.
    bool MostraNome(const QString& naoCadastrado);

    // Leaving the student code: a typed code must be a number ("Código do aluno inválido !", the focus
    // stays); then its name is shown. False when there is no code or it is not a number.
    bool SaiCodigoAluno(const QString& naoCadastrado);

    // "&PESQUISAR ALUNO": the student search (for the course line only its students); the chosen code and
    // name fill the edits. Disabled with the code when a student is fixed.
    void LigaPesquisa(QPushButton* botao);

signals:
    // The course type or the period changed.
    void periodoAlterado();
    // A student was chosen in the search.
    void alunoEscolhido();

private:
    QRadioButton* regulares_;
    QComboBox* periodos_;
    QRadioButton* lirvane_;
    QLineEdit* codAlu_;
    QLineEdit* nomAlu_;
    QPushButton* pesquisar_ = nullptr;
    int alunoFixo_ = 0;
};
