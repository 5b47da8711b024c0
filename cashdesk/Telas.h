#pragma once

#include <QString>

class QAbstractItemModel;
class QTableView;
class QWidget;

// A read-only grid of whole rows over a model, one row selected at a time.
QTableView* CriaGrade(QWidget* dono, const QString& nome, QAbstractItemModel* modelo);
// The registered screen of a menu item shown modally as a normal window; nothing when none is registered.
void AbreTelaModal(const QString& item, QWidget* dono);
