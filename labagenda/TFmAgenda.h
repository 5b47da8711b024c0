#pragma once

#include "labagenda/Agenda.h"

#include <QDialog>
#include <QPointer>

class CampoData;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace quenor {

class TFmMain;
class TFmNovSes;

// A session of the cancel page's list.
struct SessaoListada {
    ChaveSessao chave;
    Atividades atividades;
    bool computadorAtivo = true;
};

// "AGENDA DO LABORATÓRIO": the day's grid of the computers offering the ticked activities ("MARCAR SESSÃO"),
// from which a session is booked, and one person's sessions to cancel ("DESMARCAR SESSÃO").
class TFmAgenda : public QDialog {
    Q_OBJECT

public:
    TFmAgenda(TFmMain& principal, QWidget* parent = nullptr);
    ~TFmAgenda() override;

    // The chosen date's hours into the window's state. Throws db::DbError.
    void CarregaHorario();
    void BbtConAgnClick();
    void BbtNovSesClick();
    void BbtConHorClick();
    void BbtPsqCanClick();
    void BbtConSesClick();
    void BbtCanSesClick();

    QDate Data() const;
    void setData(const QDate& data);
    Atividades AtividadesMarcadas() const;
    const HorarioDoDia& Horario() const { return horario_; }
    TFmMain& Principal() const { return principal_; }
    const QList<SessaoListada>& SessoesListadas() const { return listadas_; }

private:
    QWidget* montaMarcar();
    QWidget* montaDesmarcar();
    void dataMudou();
    void tipoCanMudou(int tipo);
    void fechaLista();
    void limpaGrade();

    TFmMain& principal_;
    HorarioDoDia horario_;
    QList<SessaoListada> listadas_;
    QPointer<TFmNovSes> novaSessao_;
    int tipoCan_ = -1;

    QTabWidget* PgcAgenda;
    CampoData* EdData;
    QCheckBox* ChbItn;
    QCheckBox* ChbMtm;
    QCheckBox* ChbCALL;
    QCheckBox* ChbLV;
    QLabel* LaHorIniFimMha;
    QLabel* LaHorIniFimTde;
    QLabel* LaHorIniFimNte;
    QLabel* LblDur;
    QPushButton* BbtConAgn;
    QTableWidget* StgGridAgn;

    QButtonGroup* RgUsuCan;
    QPushButton* BbtPsqCan;
    QLineEdit* EdCodCan;
    QLineEdit* EdNomCan;
    QCheckBox* ChbFuturos;
    QTableWidget* DbgCan;
};

}  // namespace quenor
