#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "CADASTRO DE IDENTIFICAÇÃO DE ACESSO DO ALUNO": the student's identification and password for the
// franchise's site. CONFIRMAR checks them and hands back the identification and the scrambled password; the
// caller writes them.
class TFrmCadIdAlu : public QDialog {
    Q_OBJECT

public:
    TFrmCadIdAlu(int codAlu, const QString& nomAlu, const QString& idnAsoAtual, QWidget* parent = nullptr);

    QString IdnAso() const;
    // The typed password in the scrambled form; empty until CONFIRMAR succeeded.
    const QString& SnhAsoCodificada() const { return snhCodificada_; }

private:
    void VerificaIdentificacao();
    void Confirma();

    int codAlu_;
    QString snhCodificada_;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QLineEdit* EdtIdnAso;
    QLineEdit* EdtSnhAso;
    QLineEdit* EdtConSnhAso;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
};
