/*
 * Builds a dialog that shows a function and two columns of four shift times. The values are copied
 * into display fields in the constructor, so a later change to the Horario is not seen, and OK
 * only closes the window.
 */
#include "classes/staff/TFrmDadosFunc.h"

#include "core/kit/PecasDialogo.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Names each field from the prefix and its position, so "EdtSem" yields EdtSem1 to EdtSem4; the
// two groups need different prefixes to keep the names distinct. An invalid time, meaning a shift
// that is not set, leaves its field blank.
QGroupBox* turnos(QWidget* dono, const QString& titulo, const char* prefixo, const std::array<QTime, 4>& horas)
{
    auto* g = new QGroupBox(titulo, dono);
    auto* f = new QFormLayout(g);
    for (int i = 0; i < 4; ++i) {
        QLineEdit* e = CampoLeitura(g, QStringLiteral("%1%2").arg(QLatin1String(prefixo)).arg(i + 1).toLatin1().constData());
        e->setText(horas[i].isValid() ? horas[i].toString(QStringLiteral("HH:mm")) : QString());
        f->addRow(expediente::Rotulos[i], e);
    }
    return g;
}

}  // namespace

TFrmDadosFunc::TFrmDadosFunc(const QString& funcao, const expediente::Horario& horario, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDadosFunc"));
    setWindowTitle(QStringLiteral("HORÁRIO DE EXPEDIENTE"));
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    QLineEdit* edtFuncao = CampoLeitura(this, "EdtDscFun");
    edtFuncao->setText(funcao);
    f->addRow(QStringLiteral("Função"), edtFuncao);
    layout->addLayout(f);
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(turnos(this, QStringLiteral("Segunda a Sexta"), "EdtSem", horario.semana));
    grupos->addWidget(turnos(this, QStringLiteral("Sábado"), "EdtSab", horario.sabado));
    layout->addLayout(grupos);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(ok);
}
