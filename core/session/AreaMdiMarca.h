#pragma once

#include <QImage>
#include <QMdiArea>

// The client area of a program's MDI main window: white, with the brand picture at its place. The main windows
// of Marvesta and Tolbrin use it.
class AreaMdiMarca : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage marca_;
};
