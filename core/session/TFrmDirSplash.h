#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmDirSplash;
}

// The small wait window shown while a long start-up step runs: the hourglass from its showing to its
// closing.
class TFrmDirSplash : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDirSplash(QWidget* parent = nullptr);
    ~TFrmDirSplash() override;

    void setInfo(const QString& texto);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void restauraCursor();

    std::unique_ptr<Ui::TFrmDirSplash> ui;
    bool ampulheta_ = false;
};
