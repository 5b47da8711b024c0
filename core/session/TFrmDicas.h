#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmDicas;
}

// The tips window: the tip text of TbDicas, read-only.
class TFrmDicas : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDicas(QWidget* parent = nullptr);
    ~TFrmDicas() override;

private:
    std::unique_ptr<Ui::TFrmDicas> ui;
};
