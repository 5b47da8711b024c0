/*
 * Shows the exam scheme of active regular levels in a read-only grid. The caller sets the course
 * and level before showing the dialog, and each showing empties the grid and runs the query again,
 * so changed fields take effect the next time it opens.
 */
#include "enrolment/frontdesk/TFrmProvas.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmProvas::TFrmProvas(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PROVAS - CURSOS REGULARES"));
    auto* layout = new QVBoxLayout(this);
    DbgProvas = new QTableWidget(this);
    DbgProvas->setObjectName(QStringLiteral("DbgProvas"));
    // The count, the labels and the SELECT list go together: column c shows the c-th selected
    // value, so a change to one needs the same change in the others.
    DbgProvas->setColumnCount(8);
    DbgProvas->setHorizontalHeaderLabels({QStringLiteral("Idioma"), QStringLiteral("Sigla"), QStringLiteral("Nível"),
                                          QStringLiteral("Curso"), QStringLiteral("Tipo de Prova - Meio de Período"),
                                          QStringLiteral("Tipo de Prova - Final de Período"), QStringLiteral("Nº de Provas"),
                                          QStringLiteral("Nota Mínima")});
    DbgProvas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgProvas->verticalHeader()->hide();
    ui::AjustaColunas(*DbgProvas);
    layout->addWidget(DbgProvas);
    resize(900, 360);
}

// A course 0 lists every active regular level.
void TFrmProvas::showEvent(QShowEvent* event)
{
    // Emptied before the query so that a database error leaves no rows of an earlier showing.
    DbgProvas->setRowCount(0);
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
            "SELECT I.DSC_IDI, N.SGL_NIV, N.NUM_NIV, C.DSC_CUR, N.TIP_PRVMP, N.TIP_PRVFP, N.NUM_PRVPER, N.NOT_APR "
            "FROM TBNIVEIS N JOIN TBCURSOS C ON C.COD_CUR = N.COD_CUR LEFT JOIN TBIDIOMAS I ON I.COD_IDI = C.COD_IDI "
            "WHERE N.FLG_SIT = 'A' AND C.TIP_CUR = 'R' AND (CAST(:COD_CUR AS integer) IS NULL "
            "OR (N.COD_CUR = CAST(:COD_CUR AS integer) AND N.NUM_NIV = CAST(:NUM_NIV AS integer))) ORDER BY N.ORD_SEQ"));
        // A null typed as integer switches the course filter off. Course 5 with level 2 lists that
        // level alone, if it is active and regular; course 0 binds both as null and NumNivel is
        // ignored.
        const QVariant nulo(QMetaType::fromType<int>());
        q.bind("COD_CUR", CodCurso != 0 ? QVariant(CodCurso) : nulo).bind("NUM_NIV", CodCurso != 0 ? QVariant(NumNivel) : nulo);
        q.exec();
        for (int linha = 0; q.next(); ++linha) {
            DbgProvas->insertRow(linha);
            for (int c = 0; c < 8; ++c)
                DbgProvas->setItem(linha, c, new QTableWidgetItem(q.value(c).asString()));
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}
