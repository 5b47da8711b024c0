#pragma once

#include "core/data/TDmOpePeriodo.h"
#include "platform/db/Money.h"

#include <QDialog>
#include <QList>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "OPERAR PACOTE DE MATRÍCULAS". For a student (the caller sets CodAlu and NomAlu, or the dynamic properties
// "CodAluno" and "NomAluno" when it opens the screen by name) it creates packages of his enrolments, adds and
// removes members through SpInsPacMat / SpDelPacMat and shows the package's instalment. With Origem "CONTPM"
// (the monthly-fee table of the information service) it lists the levels of the session's package simulation
// and the package's instalment, and changes nothing.
class TFrmOpePacMen : public QDialog {
    Q_OBJECT

public:
    explicit TFrmOpePacMen(QWidget* parent = nullptr);

    QString Origem;
    int CodAlu = 0;
    QString NomAlu;

    void CarregaPacotes();
    void CarregaMatriculasPacote();
    void BtnNovoClick();
    void BtnIncluirClick();
    void BtnExcluirClick();

    QComboBox* DkcPacotesAlu;
    QLineEdit* EdtCodAlu;
    QLineEdit* EdtNomAlu;
    QGroupBox* GrbPacMat;
    QTableWidget* DbgPacMen;
    QGroupBox* GrbPacNiv;
    QTableWidget* DbgPacMatVrt;
    QPushButton* BtnExcluir;
    QPushButton* BtnNovo;
    QPushButton* BtnIncluir;
    QLineEdit* EdtVlrPacMen;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing with a one-enrolment package asks first and then removes it.
    void done(int resultado) override;

private:
    // One enrolment of the package shown.
    struct Membro {
        TDmOpePeriodo::ChaveMatricula chave;
        int PlaPgto = 0;
        QString PerDes;
    };

    void montaAluno();
    void carregaSimulacao();
    // The instalment of the package's first member; empty (and the message kept in erro) when its price fails.
    void CalculaMensalidadePacote(QString& erro);
    // Selects the combo's row of a package number (the first row when it is not there).
    void posicionaPacote(int codPac);
    int pacoteEscolhido() const;
    bool pacoteTemPaga();
    // The package instalment of an enrolment less its discount (percent); nothing when the price fails.
    static std::optional<db::Money> parcelaComDesconto(const Membro& m, bool simulacao, const QString& perDes,
                                                       QString& erro);
    // SpDelPacMat for a member of the package chosen; its error is shown.
    void excluiDoPacote(const Membro& m, int pacote);

    bool carregado_ = false;
    int ListaSoPacotes = 1;
    QList<Membro> membros_;
};
