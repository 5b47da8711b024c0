#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TFrmConfNum;
}

// Warning that the number symbols were forced to "," and ".".
class TFrmConfNum : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConfNum(QWidget* parent = nullptr);
    ~TFrmConfNum() override;

private:
    std::unique_ptr<Ui::TFrmConfNum> ui;
};
