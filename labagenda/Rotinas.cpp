/*
 * Converts, rounds and checks the "HH:mm" times typed in the laboratory's windows, and builds the
 * time field and user-type buttons those windows use. The conversions rest on HoraDoTexto, whose
 * invalid QTime is the sign of a bad text. The field made by CriaEditHora has an input mask, and
 * HoraVazia knows what such a field returns when blank.
 */
#include "labagenda/Rotinas.h"

#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace quenor {

QString BoolParaSN(bool valor) { return valor ? QStringLiteral("S") : QStringLiteral("N"); }

QString FormataHora(const QTime& hora) { return hora.toString(QStringLiteral("HH:mm")); }

QTime HoraDoTexto(const QString& texto) { return QTime::fromString(texto.trimmed(), QStringLiteral("HH:mm")); }

bool HoraVazia(const QString& texto)
{
    const QString t = texto.trimmed();
    // A blank field with the mask "99:99" still returns its separator, so ":" counts as empty too.
    return t.isEmpty() || t == QLatin1String(":");
}

// Rounds to a multiple of five minutes, down for type 'I' and up for others: 08:03 becomes 08:00
// or 08:05. Text that is not a time comes back unchanged.
QString NormalizaHora(const QString& hhmm, QChar tipo)
{
    const QTime hora = HoraDoTexto(hhmm);
    if (!hora.isValid())
        return hhmm;
    const int minutos = hora.hour() * 60 + hora.minute();
    const int resto = minutos % 5;
    int novo = minutos;
    if (resto != 0)
        novo = tipo == QLatin1Char('I') ? minutos - resto : std::min(minutos + 5 - resto, 24 * 60 - 1);
    return FormataHora(QTime(novo / 60, novo % 60));
}

void NormalizaHoraEdit(QLineEdit* edit, QChar tipo) { edit->setText(NormalizaHora(edit->text(), tipo)); }

bool ValidaHoraLab(QLineEdit* edit)
{
    if (!HoraVazia(edit->text()) && HoraDoTexto(edit->text()).isValid())
        return true;
    ui::Prompts::error("Hora inválida !");
    edit->clear();
    edit->setFocus();
    return false;
}

// True only when the focus really moved on. Switching to another window or opening a popup also
// takes the focus away, but the user is still in the field.
bool SaiuDoCampo(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<const QFocusEvent*>(event)->reason();
    return motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
}

// The ids 0, 1 and 2 follow the order of TipoUsuario and are the kinds Escolhe expects, so the
// texts cannot be reordered alone. No button starts checked.
QButtonGroup* CriaGrupoUsuario(QWidget* pai, const QString& nome, const QString& prefixo)
{
    auto* caixa = new QGroupBox("Usuário", pai);
    caixa->setObjectName(nome);
    auto* linha = new QHBoxLayout(caixa);
    auto* grupo = new QButtonGroup(caixa);
    const char* const tipos[3] = {"Aluno desta Unidade", "Professor", "Aluno de outra Unidade"};
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(QString::fromUtf8(tipos[i]), caixa);
        rb->setObjectName(prefixo + QString::number(i));
        grupo->addButton(rb, i);
        linha->addWidget(rb);
    }
    return grupo;
}

QLineEdit* CriaEditHora(QWidget* pai, const QString& nome, const QString& dica)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The mask admits digits but not only valid hours: 99:99 can be typed and is refused later by
    // ValidaHoraLab.
    e->setInputMask(QStringLiteral("99:99;_"));
    e->setMaximumWidth(60);
    e->setToolTip(dica);
    return e;
}

}  // namespace quenor
