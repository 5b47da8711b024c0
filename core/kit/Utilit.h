#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QGroupBox;
class QWidget;

// Pure text, number and control routines shared by every screen.

// The text without surrounding blanks, every inner blank replaced by "_" (user names become login names).
QString TrocaEspacos(const QString& text);
// Lower case except the first character and every character after a blank, which stay as typed.
QString NomeProprio(const QString& texto);
QString RepeteCaractere(QChar caractere, int quantidade);
// Padded on the right to the width, or cut to its first width characters.
QString CompletaDireita(const QString& texto, int largura, QChar caractere);
// Padded on the left to the width, or cut to its last width characters.
QString CompletaEsquerda(const QString& texto, int largura, QChar caractere);
QString PrimeirosCaracteres(const QString& texto, int n);
QString UltimosCaracteres(const QString& texto, int n);
inline QString TextoEsquerda(const QString& texto, int n) { return PrimeirosCaracteres(texto, n); }
inline QString TextoDireita(const QString& texto, int n) { return UltimosCaracteres(texto, n); }
QString SoDigitos(const QString& texto);
// A franchise name typed where a branch code of at most three characters is expected.
bool MaisDeTresCaracteres(const QString& texto);
QString TextoAPartirDoSetimo(const QString& texto);

// The number typed, read as NumeroDigitado (core/kit/Valores) reads it.
// Throws std::invalid_argument when it is not a number.
double TextoParaReal(const QString& texto);
// Money to cents: cut to three decimals, add a cent when the third decimal is 5 or more, cut to two. Cuts go
// towards zero and the cent is added whatever the sign (-1.235 gives -1.22). The cuts work on the binary value,
// so 2.005 gives 2.00.
double Arredonda2(double valor);
// 100 * a / b; 0 when b is 0.
double Percentual(double a, double b);
// Includes (marca) or removes element 0..7 of a byte-sized set.
void AlteraBit(quint8& conjunto, int elemento, bool marca);

// Radio buttons carry their value in the dynamic property "Tag".
// The Tag of the first checked radio button directly inside the group box; -1 when none is checked.
int ObtemRadioMarcado(QGroupBox* grupo);
// Checks the radio button whose Tag equals the tag (the last one when several do) and unchecks the others.
void MarcaRadioPorTag(QGroupBox* grupo, int tag);
// A row of panels (frames named "Pan...") used as tab buttons: the panel "Pan" + nome of the container's window
// takes the highlight colours, every other panel directly inside the container whose upper-case name is not
// in manter is reset (window background, blue text). An empty nome only resets. A missing panel throws
// std::runtime_error with the message for the user.
void DestacaPainel(QWidget* container, const QString& nome, const QStringList& manter);
// Resets every panel of the container except the named one; an error is shown instead of thrown.
void DestacaPainelUnico(QWidget* container, const QString& nome);

// The typed text without surrounding blanks, or null when nothing is left: an optional column left empty.
QVariant NuloSeVazio(const QString& texto);
