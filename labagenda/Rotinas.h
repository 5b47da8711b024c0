#pragma once

#include <QString>
#include <QTime>

class QButtonGroup;
class QEvent;
class QLineEdit;
class QWidget;

namespace quenor {

// The routines the laboratory's screens share. Times are always "HH:mm" written by the program, whatever the
// desktop's style.

QString BoolParaSN(bool valor);
QString FormataHora(const QTime& hora);
// The time of an "HH:mm" text; invalid when it is not one.
QTime HoraDoTexto(const QString& texto);
// A time edit with nothing typed: its text is the mask's bare separator.
bool HoraVazia(const QString& texto);

// "HH:mm" moved to a multiple of five minutes: kind 'I' (a start) down, 'F' (an end) up, never past 23:59.
QString NormalizaHora(const QString& hhmm, QChar tipo);
void NormalizaHoraEdit(QLineEdit* edit, QChar tipo);
// An edit with nothing typed or no time: "Hora inválida !", the edit cleared and focused, false.
bool ValidaHoraLab(QLineEdit* edit);
// The user left a field for another one of its window: not a message box or another window taking the focus,
// which would check the field again while its own message is up.
bool SaiuDoCampo(const QEvent* event);
// "Usuário": the three kinds of person a session is for (0 student of this unit, 1 teacher, 2 student of another
// unit), as radio buttons named prefixo + id in a group box of that name.
QButtonGroup* CriaGrupoUsuario(QWidget* pai, const QString& nome, const QString& prefixo);
// A time mask edit "99:99".
QLineEdit* CriaEditHora(QWidget* pai, const QString& nome, const QString& dica = {});

}  // namespace quenor
