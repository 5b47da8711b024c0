#pragma once

#include <QImage>
#include <QMdiArea>

// The client area of a program's MDI main window: white, with the program's brand picture at its place.
class AreaMdiMarca : public QMdiArea {
public:
    AreaMdiMarca(const QString& programa, QWidget* parent) : QMdiArea(parent), programa_(programa) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString programa_;
    QImage marca_;
};
