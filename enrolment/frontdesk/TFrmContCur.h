#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The contents of the franchise's courses, read only: one topic, or the children's bar of topics 1 to 7. The
// caller sets Tipo, CodConteudo and Titulo before showing it.
class TFrmContCur : public QDialog {
    Q_OBJECT

public:
    explicit TFrmContCur(QWidget* parent = nullptr);

    QString Titulo;
    // "C" the children's bar, "G" one content.
    QString Tipo;
    int CodConteudo = 0;

    // The viewer's caption of a content code (TbCtdCursos.Cod_Ctd 1 to 12).
    static QString TituloDe(int codigo);
    void CarregaConteudo();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BotaoCriancasClick(int codigo);
    void BtnImprimirClick();

    QWidget* PanCriancas;
    QPlainTextEdit* DmeContCur;
    QPushButton* BtnImprimir;
    bool carregado_ = false;
};
