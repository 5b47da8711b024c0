#pragma once

#include <QWidget>

class GradeEditavel;
class QRadioButton;

// "CADASTRO DE CERTIFICADOS POR NÍVEL": per level, the file names of the promotion and conclusion certificate
// templates (with and without frame, for both template generations), edited in a grid, and which generation
// the printing computer uses. A name is a bare .odt or .docx file name of the folder "Certificados".
class TFrmCadCtfNiv : public QWidget {
    Q_OBJECT

public:
    explicit TFrmCadCtfNiv(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Carrega();
    void Insere(int linha);
    bool Grava(int linha, bool nova);
    void Exclui(int linha);
    void BtnImprimirClick();
    void MostraVersao();

    GradeEditavel* wwDbgCertificados;
    QRadioButton* RbtVrsWin9X;
    QRadioButton* RbtVrsWinXP;
};
