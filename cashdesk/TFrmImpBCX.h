#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>
#include <QList>
#include <QPageSize>

class QCheckBox;
class QPushButton;

// "SELEÇÃO PARA EMISSÃO DO BCX": what the bulletin's report prints, both ticked at first.
class TFrmPIBCXChq : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPIBCXChq(QWidget* parent = nullptr);

    QCheckBox* ChbBCX;
    QCheckBox* ChbCheques;
    QPushButton* BtnOK;
};

// The bulletin report ("FrmImpBCX - Imprime BCX"): the movements with their running balance and/or the cheques
// to deposit, with the summary and the composition of the balance when the movements print. Mode "BCX" from
// the bulletin's screen (the choices rule the title and the summary); mode "CCF" from the consolidated cash,
// which prints each bulletin whole.
struct TFrmImpBCX {
    QString Modo = QStringLiteral("BCX");

    // The pages of one bulletin of the session's branch (the server's clock and the branch in the header), on the
    // paper of the printer chosen.
    report::PageModel Monta(int numBcx, bool impBcx, bool impChq, QPageSize::PageSizeId papel = QPageSize::A4) const;
    // The bulletins one after the other, for one printer dialog.
    report::PageModel MontaVarios(const QList<int>& bulletins, QPageSize::PageSizeId papel = QPageSize::A4) const;
};
