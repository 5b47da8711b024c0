#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The enrolment being transferred, as the transfer screen hands it to the destination dialog.
struct TDadosTROU {
    QString SglUniOri;  // the own branch
    // The current next unit of the enrolment; after a transfer the choice made: a branch code, or the
    // franchise name as typed (without "FRQ - ").
    QString Destino;
    QString NomUniOri;
    QString NumPer;  // stored form
    int CodCur = 0;
    int NumNiv = 0;
    int NumTur = 0;
    int CodAlu = 0;
};

// "SELECIONE A FILIAL/FRANQUIA": the destination of a transfer (another branch of TbUnidades, or a franchise
// by name) and its period; OK transfers through the server and, when asked, writes the transfer file into
// a folder the user chose. The file comes after the commit: the user is told where it was written, or that
// it was not while the transfer stays recorded.
class TFrmDigFilial : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDigFilial(QWidget* parent = nullptr);

    // Shows the dialog for the enrolment; the student's name names the file. `emPacote` adds the closing
    // reminder about the package's other enrolments. `soGuia`: the enrolment is already transferred; the
    // destination and period are the record's, frozen, and OK only prints the guide.
    int Executa(const TDadosTROU& dados, const QString& nomeAluno, bool emPacote, bool soGuia = false);

    bool DestinoEscolhido() const;
    void HabilitaOK();
    // The transfer guide (one printer dialog, then each report with rows).
    void ImprimeGuia();
    bool CongelaDestino();
    bool SoGuia = false;

    TDadosTROU Dados;
    // 0 a branch, 1 a franchise.
    int TipoDestino = 0;
    // The transfer was committed.
    bool Transferida = false;

    QGroupBox* GrbDestino;
    QRadioButton* RbtFilial;
    QRadioButton* RbtFranquia;
    QComboBox* DkcUnidade;
    QLineEdit* EdtNomFrq;
    QLabel* LblPerDst;
    QComboBox* CbxNumPer;
    QCheckBox* ChbMidElet;
    QGroupBox* GrbMidia;
    // The folder the file goes to (the folder chooser replaces the drive and folder lists).
    QLineEdit* DilMidia;
    QPushButton* BtnProcurar;
    QGroupBox* GrbGuia;
    QPushButton* BtnOK;
    QPushButton* BtnCancelar;

private:
    void montaTela();
    void DestinoMudou();
    void EscolhePasta();
    void Confirma();
    bool Lirvane() const;
    // Runs the transfer; false (message shown after the rollback) when the server refused it.
    bool Transfere();
    void GravaArquivoTROU();

    QString nomeAluno_;
    QDate dataTransferencia_;
    bool emPacote_ = false;
};
