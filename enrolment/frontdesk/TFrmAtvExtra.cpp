/*
 * Shows the extra-activities text of one course, chosen in a combo that is refilled at each
 * showing. The caller sets TipoCurso and CodCurso beforehand, because showEvent reads them to
 * filter the list and preselect the course. That preselection and a choice by the user both end in
 * CarregaAtividades, which takes the course code from the combo's current item.
 */
#include "enrolment/frontdesk/TFrmAtvExtra.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmAtvExtra::TFrmAtvExtra(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ATIVIDADES EXTRAS"));
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DkcCursos = new QComboBox(this);
    DkcCursos->setObjectName(QStringLiteral("DkcCursos"));
    f->addRow(QStringLiteral("Curso"), DkcCursos);
    layout->addLayout(f);
    DmeAtvExtra = new QPlainTextEdit(this);
    DmeAtvExtra->setObjectName(QStringLiteral("DmeAtvExtra"));
    DmeAtvExtra->setReadOnly(true);
    layout->addWidget(DmeAtvExtra, 1);
    resize(520, 360);
    connect(DkcCursos, &QComboBox::activated, this, [this] {
        if (DkcCursos->currentIndex() >= 0)
            CarregaAtividades();
    });
}

void TFrmAtvExtra::showEvent(QShowEvent* event)
{
    try {
        DkcCursos->clear();
        db::Query q(App::instance().DtbRADEZE(),
                    QStringLiteral("SELECT COD_CUR, SGL_CUR FROM TBCURSOS WHERE CAST(:t AS text) IS NULL OR TIP_CUR = CAST(:t AS text) "
                                   "ORDER BY DSC_CUR"));
        // An empty TipoCurso is bound as a typed null, so the IS NULL test holds for every row and
        // no course is filtered out.
        q.bind("t", TipoCurso.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(TipoCurso)).exec();
        while (q.next())
            DkcCursos->addItem(q.value(1).asString(), q.value(0).asInt());
        // findData gives -1 for a course the filter left out, so nothing is selected. Setting the
        // index in code does not emit activated, hence the explicit load below.
        DkcCursos->setCurrentIndex(CodCurso != 0 ? DkcCursos->findData(CodCurso) : -1);
        if (DkcCursos->currentIndex() >= 0)
            CarregaAtividades();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    DkcCursos->setFocus();
    QDialog::showEvent(event);
}

void TFrmAtvExtra::CarregaAtividades()
{
    ui::WaitCursor espera;
    // Cleared first, so a course without a row shows blank text instead of the previous course's.
    DmeAtvExtra->clear();
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT TXT_ATVEXT FROM TBATVEXTRA WHERE COD_CUR = :COD_CUR"));
        q.bind("COD_CUR", DkcCursos->currentData()).exec();
        if (q.first())
            DmeAtvExtra->setPlainText(q.value(0).asString());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}
