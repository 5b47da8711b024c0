#pragma once

#include <QGroupBox>

// The legend of the enrolment status codes the audit, control and list screens show.
class LegendaStatus : public QGroupBox {
    Q_OBJECT

public:
    // One code per line, or all on one line for a footer.
    explicit LegendaStatus(QWidget* parent = nullptr, Qt::Orientation orientacao = Qt::Vertical);
};
