#pragma once

#include "classes/courseline/TDmLirvane.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "CADASTRO DE PERFORMANCE LIRVANE - CP-LV": one student's course-line levels lesson by lesson. Each window
// keeps its own student, levels, lesson list and current lesson, and hands them to the dialogs it opens.
// Opened empty from the menu, or on a student's level (CreateAluno, or the registry's "TFrmCadPerfLV" with the
// properties CodAluno, NomAluno, CodCurso, NumNivel).
class TFrmCadPerfLV : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadPerfLV(QWidget* parent = nullptr);
    static TFrmCadPerfLV* CreateAluno(QWidget* parent, const QString& nomAluno, int numNiv, int codCur, int codAlu);

    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QPushButton* BtnPesquisar;
    QComboBox* CbxNivel;
    QLineEdit* EdtDatMat;
    QLineEdit* EdtTelefone;
    QLineEdit* EdtEmail;
    QLabel* LblTipoAval;
    QLineEdit* EdtPrazo;
    QLabel* LblVencido;
    QPushButton* BtnAlterar;
    QTableWidget* GrdLicoes;
    QPushButton* BtnFI;
    QPushButton* BtnLancarNotas;
    QPushButton* BtnLiberar;
    QPushButton* BtnImprimir;
    QPushButton* BtnCertificado;
    QLineEdit* EdtMediaFinal;
    QLabel* LblSituacao;

    // The enrolment shown: the session's pseudo-period, the chosen level and the student.
    lirvane::ChaveLV Chave() const;
    const lirvane::ListaLicoesLV& Licoes() const { return lista_; }
    // Loads a student and his levels, positioned on the course and level given (0: the first).
    void CarregaAluno(int codAlu, const QString& nomAluno, int codCur = 0, int numNiv = 0);
    // The lesson list read again, positioned on the lesson (0: the first row).
    void CarregaLicoes(int iNumLic = 0);

    void LancaNotas();
    void LiberaLicao();
    void Alterar();
    void Imprimir();
    // One certificate of the level for this student through the grades' certificate machinery; the file
    // written, empty when none.
    QString ImprimeCertificado();
    // "mm/yyyy" of the last lesson with an end date less than a hundred years old; empty when none has one.
    QString MesAnoConclusao() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum Estado { Off = 0, On = 1, Mantem = 2 };
    // Sets the five buttons together; all but FI stay off while no evaluation type is held.
    void Botoes(Estado fi, Estado lancar, Estado certificado, Estado imprimir, Estado liberar);
    void RegraLinha();
    void CarregaDadosAluno();
    void CarregaNiveis(int codCur, int numNiv);
    void NivelEscolhido();
    void CarregaMatricula();
    void MostraMedia();
    void MostraLicoes();
    void PesquisaAluno();
    void AbreFI();
    const lirvane::LicaoLV* licaoAtual() const;

    QList<lirvane::NivelAluLV> niveis_;
    lirvane::ListaLicoesLV lista_;
    QString tipo_;
    bool preparado_ = false;
};
