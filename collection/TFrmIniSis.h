#pragma once

#include <QDialog>

class QLabel;

namespace tolbrin {

// The first-run dialog of Tolbrin, shown by the login while the remittance folder is empty: "CADASTRO
// &INICIAL" opens the initial register; OK and CANCELAR close it with their results.
class TFrmIniSis : public QDialog {
    Q_OBJECT

public:
    explicit TFrmIniSis(QWidget* parent = nullptr);

private:
    QLabel* LblAlerta;
};

}  // namespace tolbrin
