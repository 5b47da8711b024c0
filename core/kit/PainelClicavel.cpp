/*
 * Makes a framed panel of captions act as one button by filtering its own mouse events together
 * with those of its labels. A press sinks the frame; a release raises it and, for the left button
 * inside the panel, calls click, which emits clicked while the panel is enabled.
 */
#include "core/kit/PainelClicavel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

PainelClicavel::PainelClicavel(const QString& nome, const QList<QPair<QString, QString>>& rotulos, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(nome);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    for (const auto& [nomeRotulo, texto] : rotulos) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nomeRotulo);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        // The mouse events of a label go to the label first, so the panel watches each of them.
        l->installEventFilter(this);
        layout->addWidget(l);
        rotulos_ << l;
    }
    installEventFilter(this);
}

void PainelClicavel::setHabilitado(bool on) { setEnabled(on); }

void PainelClicavel::click()
{
    if (isEnabled())
        emit clicked();
}

void PainelClicavel::changeEvent(QEvent* event)
{
    // The style sheet fixes the colour, so the labels would not turn grey by themselves when
    // disabled.
    if (event->type() == QEvent::EnabledChange)
        for (QLabel* l : rotulos_)
            l->setStyleSheet(isEnabled() ? QStringLiteral("color: blue; font-weight: bold;")
                                         : QStringLiteral("color: grey; font-weight: bold;"));
    QFrame::changeEvent(event);
}

bool PainelClicavel::eventFilter(QObject* watched, QEvent* event)
{
    // The cast pointer is only compared, not dereferenced, so any watched object may come here.
    if (watched == this || rotulos_.contains(static_cast<QLabel*>(watched))) {
        if (event->type() == QEvent::MouseButtonPress && isEnabled()) {
            setFrameShadow(QFrame::Sunken);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Raised even when disabled, so that a panel disabled during a press does not stay
            // sunk.
            setFrameShadow(QFrame::Raised);
            const auto* m = static_cast<QMouseEvent*>(event);
            // The event's own position is relative to the label that got it, hence the way through
            // global coordinates. Releasing outside the panel gives up the click.
            if (m->button() == Qt::LeftButton && rect().contains(mapFromGlobal(m->globalPosition().toPoint())))
                click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
