#pragma once

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quenor {

class TFmAgenda;

// "CADASTRAR NOVA SESSÃO": one session for a person on an active computer, on the agenda's date and activities,
// inside one of the day's periods and no longer than the session length, booked after the server's check.
class TFmNovSes : public QWidget {
    Q_OBJECT

public:
    explicit TFmNovSes(TFmAgenda& agenda, QWidget* parent = nullptr);

    bool VerificaLimite(const QString& inicio, const QString& fim);
    void SaiHoraIni();
    void SaiHoraFim();
    void BbtPsqAgnClick();
    void BbtGrvClick();
    void BbtCanClick();
    bool HorarioAceito = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaTela();
    void carregaComputadores();
    void tipoMudou(int tipo);
    void limpaHoras();
    void avisoDePassado();

    TFmAgenda& agenda_;
    QButtonGroup* RgUsuAgn;
    QPushButton* BbtPsqAgn;
    QLineEdit* EdCodAgn;
    QLineEdit* EdNomAgn;
    QComboBox* DblcNumCpd;
    QLineEdit* MedHorIni;
    QLineEdit* MedHorFim;
    QLabel* LblMsg;
    QPushButton* BbtGrv;
};

}  // namespace quenor
