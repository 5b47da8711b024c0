#pragma once

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TFrmCriEnq;
class TFrmIng11a;
class TFrmTabEnquadra;
class TFrmTabelaEnquadramento;

// "ENQUADRAMENTO": who speaks and for whom, the language and the age group; opens the franchise's placement
// table of that group as a child window of this modal bar. Created with the information service and reused.
class TFrmEnquadra : public QDialog {
    Q_OBJECT

public:
    explicit TFrmEnquadra(QWidget* parent);

    // Term number of the enquiry's period.
    int Termo = 0;
    // The table being shown, or none.
    QPointer<TFrmTabelaEnquadramento> TabelaAberta;

    // The name of the person who intends to study.
    QString NomeEstudante() const;
    TFrmCriEnq& Criterio() const { return *criterio_; }
    void LimpaEnquadramento();
    void HabilitaFaixas();
    void HabilitaConfirma();
    // A classified candidate speaking for himself.
    void DefineEstudante(const QString& nome);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int resultado) override;

private:
    QButtonGroup* faixas(QGroupBox* caixa, const QStringList& textos, const QStringList& nomes);
    void ChbProprioClick();
    void BtnConfInglesClick();
    void BtnConfEspClick();
    void BtnCCTClick();
    void AbreTabela(TFrmTabelaEnquadramento* tabela);
    // The contents viewer: the children's bar ("C") or the one content of a code ("G").
    void AbreConteudo(const QString& tipo, int codigo, const QString& titulo);
    QWidget* BarraConteudos();

    QCheckBox* ChbProprio;
    QLineEdit* EdtParentesco;
    QLineEdit* EdtNomEst;
    QLineEdit* EdtNomInterloc;
    QGroupBox* GrbIngles;
    QGroupBox* GrbEspanhol;
    QButtonGroup* ingles_;
    QButtonGroup* espanhol_;
    QPushButton* BtnConfIngles;
    QPushButton* BtnConfEsp;
    QPushButton* BtnCCT;
    TFrmCriEnq* criterio_;
    TFrmIng11a* ing11a_;
    TFrmTabEnquadra* ing1213N_;
    TFrmTabEnquadra* ing1213S_;
    TFrmTabEnquadra* ing16a_;
    TFrmTabEnquadra* esp12a_;
};
