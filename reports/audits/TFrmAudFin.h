#pragma once

#include "core/data/Listas.h"
#include "platform/report/PageModel.h"
#include "reports/audits/AuditoriaFinanceira.h"
#include "reports/controls/TFrmControle.h"

#include <optional>

class CampoData;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

// "AUDITORIA FINANCEIRA": the students of a period in three disjoint groups (with a discount, with a history of
// balances or exemptions, the others), by the payments of the period, of an interval or of one day; the records
// FF, FI and HE of a listed or searched student; the close of every open record of a group; the reports of
// returned instalments and of balance entries after the close; the monthly-fee forecast.
class TFrmAudFin : public TFrmControle {
    Q_OBJECT

public:
    explicit TFrmAudFin(QWidget* parent = nullptr);

    QRadioButton *RbtAluDesc, *RbtAluSaldoIsePar, *RbtAluOutros;
    QGroupBox* GrbRecebimento;
    QRadioButton *RbtnoPeriodo, *RbtIntervalo, *RbtData;
    QWidget *PanIntTempo, *PanData;
    CampoData *wwDlcDatIni, *wwDlcDatFim, *wwDlcData;
    QRadioButton *RbtOrdCod, *RbtOrdNom;
    QTableWidget* GrdAlunos;
    QLabel* PanNumAlu;
    QPushButton *BtnFF, *BtnFI, *BtnHE;
    // Selection per record: 0 FF, 1 FI, 2 HE; "Seleção Livre" searches, "Seleção no Grupo" takes the current row.
    QRadioButton* RbtSelLivre[3];
    QRadioButton* RbtSelGrp[3];
    QTabWidget* PgcOperacoes;
    QPushButton *BtnPrevisao, *BtnRelDevol, *BtnRelLanSal;
    QPushButton* BtnFechar[3];

    const QList<auditoria::AlunoAud>& Alunos() const { return alunos_; }
    int Janela() const { return janela_; }

    // The two reports of the period; none when reading fails.
    std::optional<report::PageModel> RelatorioDevolucoes();
    std::optional<report::PageModel> RelatorioLancamentos();
    // Closes the open records of a group after the confirmation, then reads the list again.
    void FechaGrupo(int grupo);

protected:
    void Recarrega() override;

private:
    void MontaFiltros(QLayout* destino);
    void MontaFichas(QLayout* destino);
    void MontaOperacoes(QLayout* destino);
    void LinhaDeCursoMudou();
    void JanelaMudou();
    // The student of a record command: the current row, or the one searched; false when there is none.
    bool Aluno(int registro, int& codAlu, QString& nome);
    void AbreRegistro(int registro);
    void AbrePrevisao();
    int Grupo() const;
    bool DatasDigitadasValidas() const;

    TListFF lista_;
    QList<auditoria::AlunoAud> alunos_;
    int janela_ = 0;
};
