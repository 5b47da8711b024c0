/*
 * Asks in a small modal dialog which kind of document to issue. The caller sets the two totals and
 * EntSai, then runs PreencheTipos, which fills the combo with what Opcoes derives from the
 * session's flags and those values. After OK the caller reads Escolha, and TipoDocDaEscolha
 * reduces that label to a short code.
 */
#include "fiscal/TFrmDlgRecNF.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDlgRecNF::TFrmDlgRecNF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDlgRecNF"));
    setWindowTitle(QStringLiteral("EMISSÃO DE COMPROVANTE"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selecione o tipo de documento que sua empresa está apta a emitir:"), this));
    CbxTipComprovante = new QComboBox(this);
    CbxTipComprovante->setObjectName(QStringLiteral("CbxTipComprovante"));
    layout->addWidget(CbxTipComprovante);
    auto* barra = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR IMPRESSÃO"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addStretch();
    barra->addWidget(BtnOk);
    barra->addWidget(BtnCancelar);
    barra->addStretch();
    layout->addLayout(barra);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFrmDlgRecNF::Opcoes() const
{
    const SessionState& s = App::instance().session();
    const QString ecf = s.Flg_ECF.trimmed().isEmpty() ? QStringLiteral("N") : s.Flg_ECF.trimmed();
    QStringList tipos;
    // A Flg_ECF other than "N" rules out "Nota Fiscal", even when Flg_ImpNF is "S". With "P" and
    // TotProdutos at zero, for instance, only "Recibo" is left; with "PS" the coupon comes first
    // whatever the totals, unless EntSai is "E".
    if (ecf != QLatin1String("N")) {
        const bool cupom = ecf == QLatin1String("PS") || ecf == QLatin1String("SP")
                           || (ecf == QLatin1String("P") && TotProdutos != db::Money())
                           || (ecf == QLatin1String("S") && TotServicos != db::Money());
        if (cupom && EntSai != QLatin1String("E"))
            tipos << QStringLiteral("Cupom Fiscal");
    } else if (s.Flg_ImpNF.trimmed() == QLatin1String("S")) {
        tipos << QStringLiteral("Nota Fiscal");
    }
    // Added unconditionally, so the list is never empty and PreencheTipos has an index 0 to
    // select.
    tipos << QStringLiteral("Recibo");
    return tipos;
}

QString TFrmDlgRecNF::Escolha() const { return CbxTipComprovante->currentText(); }

void TFrmDlgRecNF::PreencheTipos()
{
    CbxTipComprovante->clear();
    CbxTipComprovante->addItems(Opcoes());
    CbxTipComprovante->setCurrentIndex(0);
    BtnOk->setFocus();
}

// The labels must match those of Opcoes letter for letter. One reworded only there would give an
// empty code here, which EscolheTipoDoc also returns for a cancelled dialog.
QString TipoDocDaEscolha(const QString& escolha)
{
    if (escolha == QLatin1String("Cupom Fiscal") || escolha == QLatin1String("Nota Fiscal"))
        return QStringLiteral("NF");
    if (escolha == QLatin1String("Recibo"))
        return QStringLiteral("RC");
    return {};
}
