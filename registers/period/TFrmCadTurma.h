#pragma once

#include "core/kit/TFrmCadastro.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class CampoData;
class TFrmAulasExtras;
struct TurmaAulasExtras;

// The classes of a period: level, number, teacher, room, days, hours, lesson dates and places. A save refuses
// a room or a teacher that another running class of the period holds on a common day at an overlapping hour.
// The second page, the extra lessons of activity classes, is hosted here and filled by its own screen.
class TFrmCadTurma : public TFrmCadastro {
    Q_OBJECT

public:
    explicit TFrmCadTurma(QWidget* parent = nullptr);

    QString TipoCurso = QStringLiteral("R");
    QDate DatIniPer;
    QDate DatFimPer;

    // The extra-lesson page: shows the lessons of the class on screen, and is enabled only for a stored
    // activity class. Its contents are the extra-lessons screen TFrmAulasExtras.
    void MostraAulasExtras();
    void HabilitaAulasExtras(bool habilita);
    QWidget* paginaAulasExtras() const { return TbsAulasExtras; }

    // Whether another running class of the period holds the room (column "Num_Sal") or the teacher
    // ("Cod_Pro") on a common class day at an overlapping hour; touching ends overlap. The class on screen
    // does not count against itself.
    struct Ocupacao {
        QString periodo;
        int codCur = 0, numNiv = 0, numTur = 0;
        QString dias;
        QTime inicio, fim;
    };
    static bool Ocupado(const QString& coluna, const QVariant& valor, const Ocupacao& turma);

protected:
    bool ValidaCampos() override;
    void FormataExibicao() override;
    bool TransfereChave() override;
    void AposGravar() override;
    void AposLimpar() override;
    void FormShow() override;
    void BtnExcluirClick() override;
    void BtnCancelarClick() override;
    void Imprime() override;

private:
    void montaTela();
    void TrocaTipoCurso();
    void CarregaNiveis();
    void CbxPeriodoChange();
    void LocalizaTurma();
    void MontaCampos();
    void MostraTurma();
    void LimpaTela(bool mantemChave);
    void ListaSalas();
    void CarregaProfessores();
    QString MontaDiasAula() const;
    void MostraDiasAula(const QString& dias);
    QString periodo() const;
    Ocupacao ocupacao() const;
    void CalculaIntervalo();

    QTabWidget* PgcTurmas;
    QWidget* TbsCadTurmas;
    QWidget* TbsAulasExtras;
    // The extra-lessons screen, made on first use, and the class it works on.
    TFrmAulasExtras* aulasExtras();
    TurmaAulasExtras turmaAulasExtras() const;
    TFrmAulasExtras* aulasExtras_ = nullptr;
    QGroupBox* GrbTipCurso;
    QRadioButton* RbtRegular;
    QRadioButton* RbtRevisao;
    QRadioButton* RbtAtividade;
    QComboBox* CbxPeriodo;
    QComboBox* DkcNiveis;
    QLineEdit* EdtNumTurma;
    QComboBox* DkcSalas;
    QSpinBox* SpeNumVagas;
    QLabel* LblProfessor;
    QComboBox* wwDlcProfessor;
    CampoData* wwDclPriAula;
    CampoData* wwDclUltAula;
    QGroupBox* GrbHorario;
    QLineEdit* MskHorIni;
    QLineEdit* MskHorFim;
    QLineEdit* MskHorIniInt;
    QLineEdit* MskHorFimInt;
    QLineEdit* EdtNumItv;
    QGroupBox* GrbDias;
    QList<QCheckBox*> dias_;
    QLabel* LblDatCanTur;
    CampoData* wwDclDatCanTur;
    QWidget* PanRevisao;
    QSpinBox* SpeQtdAulPvt;
    QLineEdit* EdtLetMedPro;
    QGroupBox* GrbPgtPro;
    QRadioButton* RbtSim;
    QRadioButton* RbtNao;
    QPushButton* BtnPesquisar;
    // The searches: the class search behind PESQUISAR, the teacher search beside the teacher combo.
    void ligaPesquisas();
    void PesquisaTurma();
    void PesquisaProfessor();
    QToolButton* BtnPesqProfessor;
    QPushButton* PanQuaHor;
    // Hidden edits the binding writes by position.
    QLineEdit *EdtPeriodo, *EdtCodCurso, *EdtNumNivel, *EdtCodPro, *EdtSala, *EdtNumVagas, *EdtHorIni, *EdtHorFim,
        *EdtDiasAula, *EdtPriAula, *EdtUltAula, *EdtDatCanTur, *EdtSalMesInt, *EdtSalPriAul, *EdtQtdAulPvt,
        *EdtFlgPgtPro, *EdtHorIniInt, *EdtHorFimInt, *EdtSglUni, *EdtCodUF;
};
