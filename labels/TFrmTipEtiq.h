#pragma once

#include "platform/report/PageModel.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QRadioButton;
class TFmMain;

// "ETIQUETAS": address labels of the search's students, or student-card labels of the class of the search.
class TFrmTipEtiq : public QDialog {
    Q_OBJECT

public:
    explicit TFrmTipEtiq(TFmMain& principal);

    void BbtEiqEndClick();
    void BbtEiqCardClick();

    // The sheets the buttons print: the search's students by code; the class's students by name (only those
    // chosen, when so asked). Throw db::DbError.
    report::PageModel EtiquetasEndereco();
    report::PageModel EtiquetasCard();

private:
    QWidget* montaEndereco();
    QWidget* montaCard();
    // Fills the class, the names and the proposed validity when the search was for a class's enrolled or
    // pre-enrolled students.
    void FormShow();
    // The codes of the names chosen, in list order.
    QStringList codigosEscolhidos() const;

    TFmMain& principal_;
    QLineEdit* EdtTur;
    QLineEdit* EdDatVal;
    QRadioButton* RbTodos;
    QRadioButton* RbSelecionados;
    QListWidget* LbxNomAlu;
};
