#pragma once

#include "core/data/Listas.h"
#include "reports/controls/ResultadoContato.h"

#include <QDate>
#include <QTableWidget>
#include <QWidget>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace controles {

// A date as typed in a field that re-reads a list: empty and a complete valid date read, a complete text that
// is no date ("31/02/2026") is refused, anything shorter waits for more typing.
enum class DataDigitada { Vazia, Valida, Incompleta, Invalida };
DataDigitada ClassificaData(const QString& texto, QDate* data = nullptr);

// The student's records opened from a control list, each modal: FI (with the caller's text, when given), FF on
// the period given (stored form) with the screen's own selection list, HE with the name, the attendance sheet
// FCH of the student's classes in the period, and the exam control sheet FCE of one class. A record whose area
// is not in the program opens nothing.
void AbreFI(QWidget* dono, int codAlu, const QString& origem = {});
// Whether the program holds the area of each record, so that the command that opens it can stay off.
bool TemFF();
bool TemFI();
bool TemHE();
void AbreFF(QWidget* dono, TListFF& lista, int codAlu, const QString& periodo);
void AbreHE(QWidget* dono, int codAlu, const QString& nome);
void AbreFCH(QWidget* dono, int codAlu, const QString& periodo);
void AbreFCE(QWidget* dono, const ChaveMatricula& turma);

// The list of interested people for one person (mode "BI") on a period in its shown form; nothing while the
// area that keeps it is not in the program.
void AbreLIEV(QWidget* dono, const QString& periodoMostrado, const QString& nome);

// The student a control's record buttons act on; code 0 when the list is empty.
struct AlunoAtual {
    int Cod_Alu = 0;
    QString Nom_Alu;
};

// The index of the first row whose enrolment is `chave`; -1 when none.
template <class Linha>
int LocalizaMatricula(const QList<Linha>& linhas, const ChaveMatricula& chave)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas.at(i).chave == chave)
            return i;
    return -1;
}

}  // namespace controles

// The base of the follow-up control screens: the period combo around the session's period, the optional
// "Curso Regular" / "Curso Lirvane" switch (the course line uses the session's pseudo-period and disables the
// combo), and a set-up guard so that building the screen reads its list once, at the end. It also keeps the
// screen's own selection list for the financial records it opens, the enrolment of the row to return to after
// a re-read, and the rule of typed dates that re-read the list.
class TFrmControle : public QWidget {
    Q_OBJECT

public:
    QLabel* LblPeriodo;
    QComboBox* CbxPeriodo;
    QRadioButton* RbtRegular = nullptr;
    QRadioButton* RbtLirvane = nullptr;
    // The count of the footer ("Qtde. de alunos apresentados:" by default).
    QLabel* LblQtde = nullptr;

    // The period the lists read (stored form): the course line's pseudo-period or the combo's period.
    QString PeriodoEfetivo() const;
    bool CursoLirvane() const;

protected:
    TFrmControle(const QString& titulo, bool comLinhaCurso, QWidget* parent);
    // Fills the combo again around the session's period (up to `antes` earlier and `depois` later ones, as
    // PreenchePeriodos counts them) and selects the current period; reads nothing.
    void PeriodosAoRedor(int antes, int depois);
    // The derived screen calls it at the end of its constructor: the one read of the set-up.
    void Inicia();
    // The usual layout: the period line, the master list beside its detail (widths 1 to `pesoDetalhe`), the
    // footer with the count after its caption.
    void MontaMestreDetalhe(QWidget* mestre, QWidget* detalhe, int pesoDetalhe,
                            const QString& legendaQtde = QStringLiteral("Qtde. de alunos apresentados:"));
    // Reads the screen again for the effective period.
    virtual void Recarrega() = 0;

    // The field re-reads the screen as its date is typed: only when empty or a complete valid date; a complete
    // text that is no date says "Data inválida." and reads nothing.
    void ReleAoDigitarData(QLineEdit* campo);

    // FF of the student on the effective period, with the screen's selection list.
    void AbreFF(int codAlu) { controles::AbreFF(this, ListaFF, codAlu, PeriodoEfetivo()); }
    void AbreFCH(int codAlu) { controles::AbreFCH(this, codAlu, PeriodoEfetivo()); }

    // The student's record buttons the screen has, of "FI", "FF", "HE" and "LIEV" (named "Btn" + the record),
    // added to the footer in that order; each acts on the student `atual` gives, FI with the caller's text when
    // given, LIEV on the effective period. They follow HabilitaRegistros; LIEV stays off without its area.
    void AdicionaRegistros(const QStringList& quais, std::function<controles::AlunoAtual()> atual,
                           const QString& origemFI = {});
    void HabilitaRegistros(bool comAlunos);

    // The row to return to after the list is read again.
    void LembraLinha(const controles::ChaveMatricula& chave) { lembrada_ = chave; }
    // Makes the remembered enrolment's row of the grid current, the first row when it is gone; `linhas` as the
    // grid shows them.
    template <class Linha>
    void VoltaLinha(QTableWidget* grade, const QList<Linha>& linhas)
    {
        if (!linhas.isEmpty())
            grade->setCurrentCell(std::max(0, controles::LocalizaMatricula(linhas, lembrada_)), 0);
    }

    QHBoxLayout* Topo;
    TListFF ListaFF;

private:
    void AbreRegistro(const QString& qual);
    void PeriodoOuLinhaMudou();
    void DataMudou(const QString& texto);

    bool montando_ = true;
    controles::ChaveMatricula lembrada_;
    QHBoxLayout* registrosLayout_;
    QList<QPushButton*> registros_;
    std::function<controles::AlunoAtual()> alunoAtual_;
    QString origemFI_;
};
