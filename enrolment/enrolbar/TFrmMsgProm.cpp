/*
 * Edits a single text in a small dialog. The first showEvent reads it from TbParametros, and Grava
 * sends it to SpAltMsgPrmPMC and closes the dialog once the call has gone through. The flag
 * carregado_ ties the two together: until it is set, changes of the text do not enable OK.
 */
#include "enrolment/enrolbar/TFrmMsgProm.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmMsgProm::TFrmMsgProm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("MENSAGEM PROMOCIONAL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("A ser impressa no comprovante de pré-matrícula coletiva."), this));
    MemMsgPrmPMC = new QPlainTextEdit(this);
    MemMsgPrmPMC->setObjectName(QStringLiteral("MemMsgPrmPMC"));
    MemMsgPrmPMC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemMsgPrmPMC->setStyleSheet(QStringLiteral("QPlainTextEdit { background: navy; color: yellow; font-weight: bold; }"));
    layout->addWidget(MemMsgPrmPMC, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnGravar = new QPushButton(QStringLiteral("OK"), this);
    BtnGravar->setObjectName(QStringLiteral("BtnGravar"));
    BtnGravar->setDefault(true);
    BtnGravar->setEnabled(false);
    auto* cancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    barra->addWidget(BtnGravar);
    barra->addWidget(cancelar);
    barra->addStretch();
    layout->addLayout(barra);
    connect(MemMsgPrmPMC, &QPlainTextEdit::textChanged, this, [this] { BtnGravar->setEnabled(carregado_); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmMsgProm::Grava);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 260);
}

void TFrmMsgProm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later show keeps the text as it stands in the editor instead of reading it again.
    if (carregado_)
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT Msg_PrmPMC FROM TbParametros LIMIT 1"));
        q.exec();
        // Without a parameter row the editor starts empty. Filling it fires textChanged while
        // carregado_ is still false, so the loading itself does not count as a change by the user.
        MemMsgPrmPMC->setPlainText(q.first() ? q.value(0).asString() : QString());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    carregado_ = true;
    BtnGravar->setEnabled(false);
}

void TFrmMsgProm::Grava()
{
    const QString texto = MemMsgPrmPMC->toPlainText();
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT SpAltMsgPrmPMC(:msg)"));
        q.bind("msg", texto).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // Leaving before accept() keeps the dialog open with the typed text, so the user can try
        // again or cancel.
        return;
    }
    accept();
}
