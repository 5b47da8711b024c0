/*
 * Offers the enrolments of one student that may still join a package and hands the chosen one
 * back. The first show runs CarregaMatriculas, which fills the grid and candidatos_ row by row;
 * Seleciona, reached by OK or a double click, copies the entry of the current row into Escolhida,
 * sets Selecionou and accepts. The caller reads both after the dialog has closed and does the
 * writing itself. Grade is a grid builder that TFrmOpePacMen uses as well.
 */
#include "enrolment/enrolbar/TFrmOpePacMenSel.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The rules of SpInsPacMat, so that only what the server accepts is offered.
const QString kCandidatos = QStringLiteral(R"(
SELECT DISTINCT
       CASE WHEN M.Num_Per = :NumPerLV THEN 'LV' ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END
           AS Periodo,
       CASE WHEN M.Num_Per = :NumPerLV THEN btrim(N.Sgl_Niv) ELSE btrim(N.Sgl_Niv) || '.' || M.Num_Tur END AS SGL_TUR,
       M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, N.Ord_Seq,
       coalesce((SELECT max(R.Dat_VigIni) FROM TbPrecos R
                  WHERE R.Num_Per = M.Num_Per AND R.Cod_Cur = M.Cod_Cur AND R.Num_Niv = M.Num_Niv
                    AND R.Cod_Grp = G.Grupo AND R.Dat_VigIni <= current_date), TIMESTAMP '1900-01-01') AS DatVig,
       G.Grupo
  FROM TbMatricula M
  JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
  JOIN TbPeriodos E ON E.Num_Per = M.Num_Per AND E.Dat_UltAul > current_date
 CROSS JOIN LATERAL (SELECT coalesce((SELECT U.Cod_Grp FROM TbGrpUni U
                                       WHERE U.Flg_Per::text = split_part(M.Num_Per, '/', 2)
                                         AND btrim(U.Sgl_Uni) = dbo.FnFilialPropria()), 0) AS Grupo) G
 WHERE M.Cod_Alu = :CodAlu AND M.Flg_FF = 'A' AND btrim(M.Flg_Mat) IN ('PM', 'MP')
   AND coalesce(M.Via_HE, 'N') = 'N' AND M.Pla_Pgto > 0
   AND NOT EXISTS (SELECT 1 FROM TbPacMat P
                    WHERE P.Num_Per = M.Num_Per AND P.Cod_Cur = M.Cod_Cur AND P.Num_Niv = M.Num_Niv
                      AND P.Num_Tur = M.Num_Tur AND P.Cod_Alu = M.Cod_Alu)
   AND NOT EXISTS (SELECT 1 FROM TbFF F
                    WHERE F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv
                      AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Bxa IS NOT NULL)
 ORDER BY M.Num_Per, N.Ord_Seq)");

}  // namespace

TFrmOpePacMenSel::TFrmOpePacMenSel(int codAlu, QWidget* parent) : QDialog(parent), codAlu_(codAlu)
{
    setObjectName(QStringLiteral("FrmOpePacMenSel"));
    setWindowTitle(QStringLiteral("SELEÇÃO - POSSÍVEIS PRÉ-MATRÍCULAS/MATRÍCULAS PARA PACOTE"));
    auto* layout = new QVBoxLayout(this);
    DbgMatriculas = Grade(this, "DbgMatriculas", {QStringLiteral("Período/Curso"), QStringLiteral("Nível/Turma")});
    layout->addWidget(DbgMatriculas, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnOK = Botao(this, "BtnOK", QStringLiteral("&OK"), QStringLiteral("Confirma inclusão da pré-matrícula/matrícula selecionada"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&CANCELAR"),
                        QStringLiteral("Cancelar inclusão da pré-matrícula/matrícula selecionada"));
    barra->addWidget(BtnOK);
    barra->addWidget(BtnCancelar);
    layout->addLayout(barra);
    resize(380, 300);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmOpePacMenSel::Seleciona);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(DbgMatriculas, &QAbstractItemView::doubleClicked, this, &TFrmOpePacMenSel::Seleciona);
}

// Builds a read-only grid in which whole rows are selected, one at a time. A negative elastica
// stretches the last column; otherwise it is the index of the column that takes the spare width.
// The columns must be created before the titles are set, because titles without a column are
// ignored.
QTableWidget* TFrmOpePacMenSel::Grade(QWidget* pai, const char* nome, const QStringList& titulos, int elastica)
{
    auto* g = new QTableWidget(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    g->verticalHeader()->hide();
    if (elastica < 0) {
        g->horizontalHeader()->setStretchLastSection(true);
    } else {
        // The first call applies to all columns and the second makes the exception. In the reverse
        // order the stretch would be overwritten.
        g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        g->horizontalHeader()->setSectionResizeMode(elastica, QHeaderView::Stretch);
    }
    return g;
}

void TFrmOpePacMenSel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list itself serves as the "loaded" mark, so a dialog that found no candidate asks the
    // database again when it is shown once more.
    if (candidatos_.isEmpty())
        CarregaMatriculas();
}

// Lists enrolments with status PM or MP that are in no package, have no instalment with Cod_Bxa
// set and belong to a period whose Dat_UltAul is after today. Each also carries the group, 0 when
// the branch has none, and the latest Dat_VigIni not after today: with price rows from 01/02 and
// 01/06, a load on 15/04 takes 01/02. Without such a row the date is 01/01/1900.
void TFrmOpePacMenSel::CarregaMatriculas()
{
    candidatos_.clear();
    DbgMatriculas->setRowCount(0);
    try {
        db::Query q(App::instance().DtbRADEZE(), kCandidatos);
        q.bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV).bind(QStringLiteral("CodAlu"), codAlu_);
        q.exec();
        while (q.next()) {
            const int linha = DbgMatriculas->rowCount();
            DbgMatriculas->insertRow(linha);
            DbgMatriculas->setItem(linha, 0, new QTableWidgetItem(q.value(0).asString()));
            DbgMatriculas->setItem(linha, 1, new QTableWidgetItem(q.value(1).asString()));
            // Each grid row gets exactly one entry here, in the same order, because Seleciona uses
            // the row number as the index. Sorting the grid would break this link.
            candidatos_.append({{q.value(2).asString().trimmed(), q.value(3).asInt(), q.value(4).asInt(), q.value(5).asInt(),
                                 q.value(6).asInt()},
                                q.value(9).asInt(),
                                q.value(8).asDateTime()});
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // With a row already selected, OK works at once. Without candidates it is disabled.
    if (!candidatos_.isEmpty())
        DbgMatriculas->selectRow(0);
    BtnOK->setEnabled(!candidatos_.isEmpty());
}

void TFrmOpePacMenSel::Seleciona()
{
    const int linha = DbgMatriculas->currentRow();
    // A double click can call this directly, so the row is checked here and not left to the state
    // of BtnOK.
    if (linha < 0 || linha >= candidatos_.size())
        return;
    // A copy is taken, and both fields are set before accept() because the caller goes on as soon
    // as the dialog closes.
    Escolhida = candidatos_.at(linha);
    Selecionou = true;
    accept();
}
