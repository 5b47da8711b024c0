#include "reports/controls/TFrmControle.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "reports/controls/PeriodosSessao.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmControle::TFrmControle(const QString& titulo, bool comLinhaCurso, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    LblPeriodo = new QLabel(QStringLiteral("Período :"), this);
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    Topo = new QHBoxLayout;
    Topo->addWidget(LblPeriodo);
    Topo->addWidget(CbxPeriodo);
    if (comLinhaCurso) {
        RbtRegular = new QRadioButton(QStringLiteral("Curso Regular"), this);
        RbtLirvane = new QRadioButton(QStringLiteral("Curso Lirvane"), this);
        RbtRegular->setChecked(true);
        Topo->addWidget(RbtRegular);
        Topo->addWidget(RbtLirvane);
        connect(RbtRegular, &QRadioButton::toggled, this, &TFrmControle::PeriodoOuLinhaMudou);
    }
    Topo->addStretch();
    PeriodosAoRedor(3, 3);
    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmControle::PeriodoOuLinhaMudou);
}

void TFrmControle::PeriodosAoRedor(int antes, int depois) { controles::PeriodosDaSessao(CbxPeriodo, antes, depois); }

bool TFrmControle::CursoLirvane() const { return RbtLirvane && RbtLirvane->isChecked(); }

QString TFrmControle::PeriodoEfetivo() const
{
    if (CursoLirvane())
        return App::instance().session().sNumPerLV;
    return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

void TFrmControle::MontaMestreDetalhe(QWidget* mestre, QWidget* detalhe, int pesoDetalhe)
{
    LblQtde = new QLabel(this);
    LblQtde->setObjectName(QStringLiteral("LblQtde"));
    auto* meio = new QHBoxLayout;
    meio->addWidget(mestre, 1);
    meio->addWidget(detalhe, pesoDetalhe);
    auto* base = new QHBoxLayout;
    base->addWidget(new QLabel(QStringLiteral("Qtde. de alunos apresentados:"), this));
    base->addWidget(LblQtde);
    base->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Topo);
    layout->addLayout(meio, 1);
    layout->addLayout(base);
    resize(1100, 600);
}

void TFrmControle::Inicia()
{
    montando_ = false;
    PeriodoOuLinhaMudou();
}

void TFrmControle::PeriodoOuLinhaMudou()
{
    if (montando_)
        return;
    LblPeriodo->setEnabled(!CursoLirvane());
    CbxPeriodo->setEnabled(!CursoLirvane());
    Recarrega();
}
