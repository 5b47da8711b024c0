#pragma once

#include <QGroupBox>

// The legend of the enrolment status codes the audit, control and list screens show.
class LegendaStatus : public QGroupBox {
    Q_OBJECT

public:
    explicit LegendaStatus(QWidget* parent = nullptr);
};
