#pragma once

#include <QDialog>
#include <QPointer>

class CampoData;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrmTAXAStRIB;

// "CONFIGURAÇÃO  DO EMISSOR DE CUPOM FISCAL ( ECF )": the daily X reading and Z reduction, fiscal-memory readings,
// the daylight-saving clock change, the parameter print, the coupon footer and the addressee flag, and the way
// to the tax rates. One instance at most; it opens only when the printer answers.
class TFrmConfigECF : public QDialog {
    Q_OBJECT
public:
    // The open instance shown again, or a new one; null when no printer answered.
    static TFrmConfigECF* Mostra(QWidget* parent);
    static TFrmConfigECF* Instancia();
    ~TFrmConfigECF() override;

    QPushButton* BtnLeituraX = nullptr;
    QPushButton* BtnReducaoZ = nullptr;
    QRadioButton* RdbData = nullptr;
    QRadioButton* RdbFaixa = nullptr;
    CampoData* wwDlcDatIni = nullptr;
    CampoData* wwDlcDatFin = nullptr;
    QLineEdit* EdtRedIni = nullptr;
    QLineEdit* EdtRedFin = nullptr;
    QPushButton* BtnImprLeituraMem = nullptr;
    QRadioButton* RdbEntraVerao = nullptr;
    QRadioButton* RdbSaiVerao = nullptr;
    QPushButton* BtnMudaHorVerao = nullptr;
    QPushButton* BtnImpParam = nullptr;
    QLineEdit* EdtMsgRodape = nullptr;
    QPushButton* BtnGrvMsg = nullptr;
    QCheckBox* ChBnomecpf = nullptr;
    QPushButton* BitBtn3 = nullptr;
    // The tax-rate form while it lives.
    QPointer<TFrmTAXAStRIB> FrmTaxas;

private:
    explicit TFrmConfigECF(QWidget* parent);
    bool Conecta();
    void ImprimeLeituraMemoria();
    void MudaHorario();
    void GravaRodape();
    void GravaNomeCPF();
    void AbreTaxas();
};
