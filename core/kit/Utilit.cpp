/*
 * Formats text, converts and rounds numbers, and drives radio groups and rows of panels for the
 * screens. Nothing is kept between calls: the text and number functions return new values, while
 * the control functions read and change the widgets they are given, finding them by object name or
 * by the "Tag" property.
 */
#include "core/kit/Utilit.h"

#include "core/kit/Valores.h"
#include "platform/ui/Prompts.h"

#include <QFrame>
#include <QGroupBox>
#include <QRadioButton>
#include <cmath>
#include <stdexcept>

QString TrocaEspacos(const QString& text)
{
    QString t = text.trimmed();
    t.replace(' ', '_');
    return t;
}

QString NomeProprio(const QString& texto)
{
    QString r = texto;
    // A character is lowered only when neither it nor the one before it is a blank: "MARIA DA
    // SILVA" gives "Maria Da Silva", while "maria" stays as it is.
    for (int i = 1; i < r.size(); ++i)
        if (r.at(i - 1) != ' ' && r.at(i) != ' ')
            r[i] = r.at(i).toLower();
    return r;
}

QString RepeteCaractere(QChar caractere, int quantidade) { return QString(qMax(quantidade, 0), caractere); }

QString CompletaDireita(const QString& texto, int largura, QChar caractere)
{
    // Pads by the full width first and then cuts: "AB" to width 5 with '0' becomes "AB00000", then
    // "AB000".
    return (texto + RepeteCaractere(caractere, largura)).left(qMax(largura, 0));
}

QString CompletaEsquerda(const QString& texto, int largura, QChar caractere)
{
    return (RepeteCaractere(caractere, largura) + texto).right(qMax(largura, 0));
}

// left() and right() return the whole text for a negative count, so the floor of 0 is what makes
// it give an empty one.
QString PrimeirosCaracteres(const QString& texto, int n) { return texto.left(qMax(n, 0)); }

QString UltimosCaracteres(const QString& texto, int n) { return texto.right(qMax(n, 0)); }

QString SoDigitos(const QString& texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

bool MaisDeTresCaracteres(const QString& texto) { return texto.trimmed().size() > 3; }

QString TextoAPartirDoSetimo(const QString& texto) { return texto.mid(6); }

double TextoParaReal(const QString& texto)
{
    const std::optional<QString> numero = NumeroDigitado(texto);
    bool ok = numero.has_value();
    const double valor = ok ? numero->toDouble(&ok) : 0;
    // A number too large for a double is refused like text that is no number.
    if (!ok || !std::isfinite(valor))
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido.").arg(texto).toStdString());
    return valor;
}

double Arredonda2(double valor)
{
    // The steps work in extended precision, where 2.005 * 1000 stays just below 2005 and the cut drops it.
    long double v = std::trunc(static_cast<long double>(valor) * 1000) / 1000;
    // The third decimal is the last digit of the value's decimal text, as the cut left it.
    const QString milesimos = QString::number(static_cast<double>(v * 1000), 'g', 15);
    const QChar ultimo = milesimos.isEmpty() ? QChar('0') : milesimos.back();
    // 0.625 arrives as "625": the 5 adds a cent, making 0.635, and the last cut gives 0.63. 1.25
    // arrives as "1250", whose 0 adds nothing.
    if (ultimo >= '5' && ultimo <= '9')
        v += 0.01L;
    return static_cast<double>(std::trunc(v * 100) / 100);
}

double Percentual(double a, double b) { return b == 0 ? 0 : 100 * a / b; }

void AlteraBit(quint8& conjunto, int elemento, bool marca)
{
    if (elemento < 0 || elemento > 7)
        return;
    const quint8 bit = quint8(1u << elemento);
    // The operators work on int, so the result is cast back to a byte. From a set of 5, including
    // element 1 gives 7 and removing element 0 gives 4.
    conjunto = marca ? quint8(conjunto | bit) : quint8(conjunto & ~bit);
}

namespace {

QList<QRadioButton*> radiosDe(QGroupBox* grupo)
{
    return grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// A missing "Tag" reads as 0, so a button without one answers to tag 0.
int tagDe(const QObject* o) { return o->property("Tag").toInt(); }

bool ehPainel(QObject* o)
{
    return qobject_cast<QFrame*>(o) && o->objectName().startsWith("Pan", Qt::CaseInsensitive);
}

}  // namespace

int ObtemRadioMarcado(QGroupBox* grupo)
{
    for (QRadioButton* r : radiosDe(grupo))
        if (r->isChecked())
            return tagDe(r);
    return -1;
}

void MarcaRadioPorTag(QGroupBox* grupo, int tag)
{
    QRadioButton* escolhido = nullptr;
    for (QRadioButton* r : radiosDe(grupo)) {
        if (tagDe(r) == tag)
            escolhido = r;
        // An exclusive radio button refuses to be unchecked directly.
        const bool exclusivo = r->autoExclusive();
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(exclusivo);
    }
    // When no button carries the tag, the whole group is left unchecked.
    if (escolhido)
        escolhido->setChecked(true);
}

void DestacaPainel(QWidget* container, const QString& nome, const QStringList& manter)
{
    QString destacado;
    if (!nome.isEmpty()) {
        const QString procurado = "Pan" + nome;
        QWidget* painel = nullptr;
        // The search covers the whole window, so the highlighted panel may lie outside the
        // container; the reset below touches only the container's direct children.
        for (QWidget* w : container->window()->findChildren<QWidget*>())
            if (w->objectName().compare(procurado, Qt::CaseInsensitive) == 0) {
                painel = w;
                break;
            }
        if (!painel)
            throw std::runtime_error(
                QStringLiteral("Erro: Componente \"%1\" não existe. Chame o suporte técnico.").arg(procurado).toStdString());
        QPalette p = painel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
        painel->setPalette(p);
        painel->setAutoFillBackground(true);
        destacado = painel->objectName().toUpper();
    }
    QStringList mantidos;
    for (const QString& m : manter)
        mantidos << m.toUpper();
    for (QObject* o : container->children()) {
        if (!ehPainel(o))
            continue;
        auto* painel = static_cast<QWidget*>(o);
        const QString n = painel->objectName().toUpper();
        // The highlighted panel is skipped here, or the reset would undo its colours. Entries of
        // manter are compared with the whole object name, "Pan" included, whereas nome comes
        // without that prefix.
        if (n == destacado || mantidos.contains(n))
            continue;
        QPalette p = painel->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Base));
        p.setColor(QPalette::WindowText, Qt::blue);
        painel->setPalette(p);
        painel->setAutoFillBackground(true);
    }
}

void DestacaPainelUnico(QWidget* container, const QString& nome)
{
    try {
        // The empty name skips the highlight, so the named panel is merely spared and keeps its
        // current colours. It has to be given by its full object name.
        DestacaPainel(container, QString(), {nome.toUpper()});
    } catch (const std::exception& e) {
        ui::Prompts::error(QString::fromStdString(e.what()));
    }
}

QVariant NuloSeVazio(const QString& texto)
{
    const QString limpo = texto.trimmed();
    return limpo.isEmpty() ? QVariant() : QVariant(limpo);
}
