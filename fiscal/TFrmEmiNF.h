#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmPIEmiNF;

// "EMISSÃO DE NOTAS FISCAIS": one document of TbNFEmitida turned into a printed invoice or receipt (or, later,
// a fiscal coupon). The addressee is shown and may be completed; "&CONFIRMA EMISSÃO" asks for the printer,
// numbers the document in one transaction, prints it and only then marks it emitted, so that a document the
// printer or the file did not take stays, numbered, among the documents to emit.
class TFrmEmiNF : public QDialog {
    Q_OBJECT
public:
    TFrmEmiNF(QWidget* parent, int codNF);

    // Sets the captions, loads the document and shows the form modally; the caller reads the database after.
    void Emite();

    int CodNF = 0;
    QString Origem;                        // "OpeRcb", "ESEtq", "DevVlrDiv", "NFAvulsa", "LiqSaldo"
    QString TipoDoc = QStringLiteral("NF");  // "NF" or "RC"
    QString GeraNumero = QStringLiteral("S");
    int NumDoc = 0;
    QString ModoLiqSaldo = QStringLiteral("D");  // the settlement's mode: "D" debit, "C" credit
    QString OpcaoEstoque;                        // the stock form's choice: "D" return, "T" transfer

    // The fiscal-coupon route, filled by the coupon sequence: true when the form closes, false when a status
    // problem of the printer leaves it open.
    static std::function<bool(TFrmEmiNF&)>& ImpCupomFiscal();

    // The pages of the last document printed, as the printer, the preview or the PDF received them.
    report::PageModel UltimasPaginas;

    QGroupBox* GrbAluno = nullptr;
    QLineEdit* EdtCod_Alu = nullptr;
    QLineEdit* EdtNom_Alu = nullptr;
    QLineEdit* EdtNom_Res = nullptr;
    QLabel* LblTotPrd = nullptr;
    QLineEdit* EdtTotPrd = nullptr;
    QLabel* LblTotSer = nullptr;
    QLineEdit* EdtTotSer = nullptr;
    QGroupBox* GrbDestinatario = nullptr;
    QLineEdit* EdtNom_Dst = nullptr;
    QLineEdit* EdtNum_CPFCGCDst = nullptr;
    QLineEdit* EdtIns_EstDst = nullptr;
    QLineEdit* EdtEnd_Dst = nullptr;
    QLineEdit* EdtBai_Dst = nullptr;
    QLineEdit* EdtCid_Dst = nullptr;
    QComboBox* CbxUF_Dst = nullptr;
    QLineEdit* MskCEP_Dst = nullptr;
    QPushButton* BtnConfirma = nullptr;

private:
    bool CarregaNF();
    void ExibeAlunoFilial(int codAlu);
    void ExibeAlunoOutraFilial(const QString& nomDst);
    void AspectoEstoque();
    void BloqueiaDestinatario();
    bool ValidaDestinatario();
    void Confirma();
    void ImpNF();
    bool Numera();
    bool AtualizaLinha() const;
    void MarcaEmitido();
    // False (after saying so) when the document was not printed.
    bool ImprimeDocumento(TFrmPIEmiNF& impressora);
    void PreencheDestinatario(const QStringList& valores);
    QString MensagemNaoEncontrado() const;

    bool destinatarioProposto_ = false;
};
