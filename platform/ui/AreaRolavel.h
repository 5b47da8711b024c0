#pragma once

#include <QScrollArea>

namespace ui {

// A scroll area as large as its contents where there is room: a screen's page scrolls only on a screen too
// small to show it whole.
class AreaRolavel : public QScrollArea {
    Q_OBJECT

public:
    explicit AreaRolavel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

}  // namespace ui
