#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TFrmIniSis;
}

// The first run of a branch database the program builds (empty, no demo): the person installing gives the
// supervisor's password, typed twice as the login window takes it; where the server's SUPERVISOR login exists
// already (loginExiste), that login's password, once and whatever its length, since the build keeps it. Returns
// its scrambled form; throws db::DbError when he cancels.
QString PedeSenhaSupervisor(bool loginExiste = false);

// The first-run dialog, shown by the login while the branch has no parameter row: it opens the branch
// register, the initial register or the backup form, and its OK shows the tips once the registers exist.
// OK always closes it with the OK result; the login then checks the parameter row again.
class TFrmIniSis : public QDialog {
    Q_OBJECT

public:
    explicit TFrmIniSis(QWidget* parent = nullptr);
    ~TFrmIniSis() override;

private:
    void abreTela(const QString& itemMenu);
    void BtnOkClick();

    std::unique_ptr<Ui::TFrmIniSis> ui;
};
