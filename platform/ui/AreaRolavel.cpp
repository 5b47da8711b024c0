#include "platform/ui/AreaRolavel.h"

#include <QScrollBar>

namespace ui {

AreaRolavel::AreaRolavel(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

// The contents' own size, and room for the vertical bar so that the contents never need the horizontal one.
QSize AreaRolavel::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const int moldura = 2 * frameWidth();
    return widget()->sizeHint() + QSize(moldura + verticalScrollBar()->sizeHint().width(), moldura);
}

}  // namespace ui
