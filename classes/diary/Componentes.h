#pragma once

#include "classes/diary/FichaChamada.h"

#include <QString>
#include <functional>
#include <optional>
#include <Qt>

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

// The small controls the diary's screens build alike.
namespace diario {

// A read-only grid cell.
QTableWidgetItem* Celula(const QString& texto, Qt::Alignment alinhamento = Qt::AlignLeft);

// A list grid: whole rows, one at a time, read-only, columns as wide as their titles.
void PreparaGrade(QTableWidget* grade);
// The period combo filled around the period (stored form) with it chosen, without signalling the change.
void MostraPeriodo(QComboBox* combo, const QString& periodo, int antes, int depois);

// Shows a screen opened from another as a child window of the main window's area when there is one (the
// origin's own area), else as a window of its own.
void MostraComoFilha(QWidget* origem, QWidget* tela);
// Brings a screen shown that way back to the front, maximised (restored when minimised).
void TrazParaFrente(QWidget* tela);

// "&OK" and "&CANCELAR" side by side (BtnOk, BtnCancelar); cancelling rejects the dialog.
QHBoxLayout* BotoesOkCancelar(QDialog* dialogo, QPushButton*& ok, QPushButton*& cancelar);

// The save of an entry dialog: accepted when it wrote; closed with "Registro não encontrado !" when the row is
// gone; kept open with what was typed, after the server's message, when the server refused.
void GravaDialogo(QDialog* dialogo, const std::function<bool()>& grava);

// "PESQUISAR TURMAS" on the period (stored form), regular and revision classes only; with a student, only his.
std::optional<fch::Turma> EscolheTurma(QWidget* pai, const QString& periodo, int codAlu = 0);

}  // namespace diario
