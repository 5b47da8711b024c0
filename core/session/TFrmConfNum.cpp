/*
 * Builds the dialog from its form; closing and results are plain QDialog behaviour.
 */
#include "core/session/TFrmConfNum.h"

#include "ui_TFrmConfNum.h"

TFrmConfNum::TFrmConfNum(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmConfNum>())
{
    ui->setupUi(this);
}

TFrmConfNum::~TFrmConfNum() = default;
