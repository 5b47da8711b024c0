#pragma once

#include "core/kit/TFrmPesquisa.h"

#include <QDate>
#include <QTime>

class QCheckBox;
class QFrame;

// "PESQUISAR TURMAS": the classes of a period, of a level and of the checked course types, optionally only
// those running on a date, of a teacher, of a student, after a period or of a language.
class TFrmConTurma : public TFrmPesquisa {
    Q_OBJECT

public:
    explicit TFrmConTurma(QWidget* parent = nullptr);

    // Inputs; FiltraData, FiltraProfessor and PeriodoMinimo are reset on close.
    bool FiltraData = false;
    QDate DataInicio;
    bool FiltraProfessor = false;
    QString PeriodoMinimo;
    // A fixed period (stored form) locks the period choice; after a choice, the class's period.
    QString Periodo;
    int CodAlu = 0;
    // Bits 0 "Regulares", 1 "Revisão", 2 "Atividades Extras"; 7 leaves only "Regulares" checked.
    quint8 TiposCurso = 7;
    bool TravaTiposCurso = false;
    QString CodIdioma;

    // Outputs of the chosen class (CodPro is also the teacher filter's input).
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;
    int CodPro = 0;
    QString SglNiv;
    QString SglTur;
    QString NomHor;
    QString NumSal;
    QString FlgDiaAul;
    QTime HorIni;
    QTime HorFim;

protected:
    std::optional<Consulta> MontaConsulta() override;
    void CopiaLinha() override;
    void Mostra() override;
    void Fecha() override;

private:
    // The course types checked, among "R", "V", "E".
    QStringList tiposMarcados() const;
    void AbreNiveis();

    QFrame* PanPeriodo;
    QComboBox* CbxPeriodo;
    TDkcNiveis* DkcNiveis;
    QGroupBox* GbxTiposCurso;
    QCheckBox* ChbRegulares;
    QCheckBox* ChbRevisao;
    QCheckBox* ChbAtvExtras;
    db::QueryDataSet* QryNiveis9;
};
