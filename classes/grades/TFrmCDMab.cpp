/*
 * Lists the classes of one period that still have an open enrolment in the session's branch, and
 * hands back the one chosen. The caller sets Periodo before showing the dialog, because the query
 * runs with it on each show. The class key travels unseen in the first cell of each row; Seleciona
 * copies it to the public fields, sets Selecionou and accepts. Cancelling leaves those fields as
 * they were.
 */
#include "classes/grades/TFrmCDMab.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCDMab::TFrmCDMab(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCDMab"));
    setWindowTitle(QStringLiteral("CDM'S EM ABERTO"));
    auto* l = new QVBoxLayout(this);
    wwDbgCDMab = new QTableWidget(0, 6, this);
    wwDbgCDMab->setObjectName(QStringLiteral("wwDbgCDMab"));
    wwDbgCDMab->setHorizontalHeaderLabels({QStringLiteral("Turma"), QStringLiteral("Dias de Aula"),
                                           QStringLiteral("Horário Início"), QStringLiteral("Horário Fim"),
                                           QStringLiteral("Sala"), QStringLiteral("Professor")});
    wwDbgCDMab->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgCDMab->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgCDMab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgCDMab->horizontalHeader()->setStretchLastSection(true);
    ui::AjustaColunas(*wwDbgCDMab);
    l->addWidget(wwDbgCDMab);
    auto* b = new QHBoxLayout;
    BtnSelecionar = new QPushButton(QStringLiteral("&SELECIONAR"), this);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    b->addStretch();
    b->addWidget(BtnSelecionar);
    b->addWidget(BtnCancelar);
    l->addLayout(b);
    resize(640, 360);
    connect(BtnSelecionar, &QPushButton::clicked, this, &TFrmCDMab::Seleciona);
    // The signal's row and column are dropped, as Seleciona takes no arguments and goes by the
    // current row, the same as for the button.
    connect(wwDbgCDMab, &QTableWidget::cellDoubleClicked, this, &TFrmCDMab::Seleciona);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmCDMab::showEvent(QShowEvent* e)
{
    // Qt also sends a show event when a minimised window is restored, so the list is then read
    // again and the first row selected.
    Abre();
    QDialog::showEvent(e);
}

// An enrolment counts as open when Flg_Fec is null or blank, Via_HE is 'N' and Flg_Mat is not
// 'PM'. The coalesce keeps rows with a null Flg_Mat, which a bare <> would drop. A class without a
// professor is still listed, thanks to the LEFT JOIN.
void TFrmCDMab::Abre()
{
    // QryCDMab: classes with an open row of the branch.
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, N.Sgl_Niv || '.' || T.Num_Tur, T.Flg_DiaAul, "
                "to_char(T.Hor_Ini, 'HH24:MI'), to_char(T.Hor_Fim, 'HH24:MI'), T.Num_Sal, P.Nom_Hor "
                "FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                "LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro "
                "WHERE T.Num_Per = :Num_Per AND EXISTS (SELECT 1 FROM TbMatricula M WHERE M.Num_Per = T.Num_Per "
                "AND M.Cod_Cur = T.Cod_Cur AND M.Num_Niv = T.Num_Niv AND M.Num_Tur = T.Num_Tur "
                "AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND coalesce(M.Flg_Mat, '') <> 'PM' "
                "AND coalesce(btrim(M.Flg_Fec), '') = '') ORDER BY T.Cod_Cur, N.Ord_Seq, T.Num_Tur");
    q.bind("Num_Per", Periodo).bind("Sgl_Uni", App::instance().session().Sgl_Uni).exec();
    wwDbgCDMab->setRowCount(0);
    while (q.next()) {
        const int r = wwDbgCDMab->rowCount();
        wwDbgCDMab->insertRow(r);
        // Result columns 0 to 2 are the key and are not shown; the texts begin at column 3 and
        // follow the order of the headers.
        const QStringList textos = {q.value(3).asString(), DiasAulaParaTexto(q.value(4).asString()),
                                    q.value(5).asString(), q.value(6).asString(), q.value(7).asString(),
                                    q.value(8).asString()};
        for (int c = 0; c < textos.size(); ++c)
            wwDbgCDMab->setItem(r, c, new QTableWidgetItem(textos.at(c)));
        // Seleciona reads this list by position: course, level, class.
        wwDbgCDMab->item(r, 0)->setData(Qt::UserRole, QList<QVariant>{q.value(0).asInt(), q.value(1).asInt(),
                                                                     q.value(2).asInt()});
    }
    BtnSelecionar->setEnabled(wwDbgCDMab->rowCount() > 0);
    if (wwDbgCDMab->rowCount() > 0)
        wwDbgCDMab->selectRow(0);
}

void TFrmCDMab::Seleciona()
{
    const int r = wwDbgCDMab->currentRow();
    if (r < 0)
        return;
    const QList<QVariant> chave = wwDbgCDMab->item(r, 0)->data(Qt::UserRole).toList();
    CodCur = chave.at(0).toInt();
    NumNiv = chave.at(1).toInt();
    NumTur = chave.at(2).toInt();
    Selecionou = true;
    accept();
}
