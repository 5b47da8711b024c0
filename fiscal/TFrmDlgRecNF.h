#pragma once

#include "platform/db/Money.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;

// "EMISSÃO DE COMPROVANTE": the kinds of document the branch may issue for one document. The caller sets what
// it knows of the document, shows the dialog modally and reads the combo's text on OK.
class TFrmDlgRecNF : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDlgRecNF(QWidget* parent = nullptr);

    db::Money TotProdutos;
    db::Money TotServicos;
    QString EntSai;

    // The kinds offered for the session's fiscal flags, in the combo's order.
    QStringList Opcoes() const;
    QString Escolha() const;
    // Fills the combo from the values set and selects the first kind; run before the dialog is shown.
    void PreencheTipos();

    QComboBox* CbxTipComprovante = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// "NF" for "Cupom Fiscal" and "Nota Fiscal", "RC" for "Recibo", empty for anything else.
QString TipoDocDaEscolha(const QString& escolha);
