#pragma once

#include "reports/audits/RevisaoCCR.h"
#include "reports/controls/TFrmControle.h"

#include <QMap>

class QPushButton;
class QTableWidget;

// "CCR - CONTROLE DE CURSOS DE REVISÃO": the students of a period sent to a revision course and not yet enrolled
// in one of the language; a revision class is chosen per row ("Turma CR") and the student enrolled in it, the
// failed enrolment's marks copied by the server. Choices live until enrolled or the screen closes.
class TFrmCCR : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmCCR(QWidget* parent = nullptr);

    QTableWidget* GrdAlunos;
    QPushButton* BtnTurmaCR;
    QPushButton* PanMatCR;

    const QList<ccr::AlunoCCR>& Alunos() const { return alunos_; }
    // Takes the class for the current row (what the class search returns).
    void EscolheTurma(const ccr::Turma& turma, const QString& sigla);
    // Opens the class search for the current row.
    void PesquisaTurma();
    // Enrols the current student in his chosen class after the confirmation; reads the list again.
    void MatriculaCR();

protected:
    void Recarrega() override;

private:
    struct Escolha {
        ccr::Turma turma;
        QString sigla;
    };
    using Chave = std::pair<QString, int>;
    static Chave chave(const ccr::AlunoCCR& a);
    const ccr::AlunoCCR* atual() const;
    void Mostra();
    void AtualizaComando();

    QList<ccr::AlunoCCR> alunos_;
    // Keyed by the failed enrolment (its key as text, the student).
    QMap<Chave, Escolha> escolhas_;
};
