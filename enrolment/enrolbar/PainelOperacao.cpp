/*
 * Makes a framed panel act as a push button, with the frame's shadow as its only pressed state. A
 * left press sinks the frame, and a release over the panel raises it and emits clicked through
 * click().
 */
#include "enrolment/enrolbar/PainelOperacao.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

PainelOperacao::PainelOperacao(const QString& nomePainel, const QString& nomeRotulo, const QString& legenda, QWidget* pai)
    : QFrame(pai), rotulo_(new QLabel(legenda, this))
{
    setObjectName(nomePainel);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
    rotulo_->setObjectName(nomeRotulo);
    rotulo_->setAlignment(Qt::AlignCenter);
    rotulo_->setWordWrap(true);
    // Presses on the label reach the panel, so both act alike.
    rotulo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(rotulo_);
}

void PainelOperacao::DefineLegenda(const QString& legenda) { rotulo_->setText(legenda); }

void PainelOperacao::click()
{
    // A disabled widget gets no mouse events, so this test matters for calls made from code.
    if (isEnabled())
        emit clicked();
}

void PainelOperacao::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        setFrameShadow(QFrame::Sunken);
    QFrame::mousePressEvent(evento);
}

void PainelOperacao::mouseReleaseEvent(QMouseEvent* evento)
{
    // Read before the frame is raised again, which would erase the record of the press. Dragging
    // off the panel before releasing cancels the click.
    const bool estavaAbaixado = frameShadow() == QFrame::Sunken;
    setFrameShadow(QFrame::Raised);
    if (evento->button() == Qt::LeftButton && estavaAbaixado && rect().contains(evento->position().toPoint()))
        click();
    QFrame::mouseReleaseEvent(evento);
}
