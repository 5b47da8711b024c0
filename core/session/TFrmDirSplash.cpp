/*
 * Shows a wait window and keeps one override cursor on Qt's cursor stack while it is up. The flag
 * ampulheta_ ties the push in showEvent to a single pop in restauraCursor, which both closing and
 * destruction call.
 */
#include "core/session/TFrmDirSplash.h"

#include "core/session/Marca.h"
#include "ui_TFrmDirSplash.h"

#include <QApplication>
#include <QPixmap>

TFrmDirSplash::TFrmDirSplash(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmDirSplash>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    ui->Image1->setPixmap(QPixmap::fromImage(ImagemMarca()));
}

// A splash freed without being closed must not leave the hourglass behind.
TFrmDirSplash::~TFrmDirSplash()
{
    restauraCursor();
}

void TFrmDirSplash::setInfo(const QString& texto)
{
    ui->LbInfo->setText(texto);
}

void TFrmDirSplash::showEvent(QShowEvent* event)
{
    // A second show before a close must not push another cursor, since closing pops just one.
    if (!ampulheta_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ampulheta_ = true;
    }
    QDialog::showEvent(event);
}

void TFrmDirSplash::closeEvent(QCloseEvent* event)
{
    restauraCursor();
    QDialog::closeEvent(event);
}

void TFrmDirSplash::restauraCursor()
{
    // After a close the destructor comes here again; the flag keeps it from popping a cursor
    // someone else pushed.
    if (ampulheta_) {
        QApplication::restoreOverrideCursor();
        ampulheta_ = false;
    }
}
