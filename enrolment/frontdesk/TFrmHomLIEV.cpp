/*
 * Lists the LIEV entries that match NomeAluno and deletes the ones the user marks.
 * CarregaHomonimos reads them through carrega and opens the dialog only if there are any, so
 * NomeAluno must be set first. linhas_ holds one record per grid row in the same order, while
 * Selecionados holds copies of the marked records, found by period and timestamp rather than by
 * row. Marks therefore survive a reload of the grid.
 */
#include "enrolment/frontdesk/TFrmHomLIEV.h"

#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TDmAlunos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Like.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Points to the most recently constructed dialog, or is null.
TFrmHomLIEV* TFrmHomLIEV::FrmHomLIEV = nullptr;

// Besides answering, it leaves the position found in IndiceAtual, or -1 when the entry is absent.
// Period and timestamp together identify an entry, the same pair that the deletion uses.
bool TListLIEV::Localiza(const QString& numPer, const QDateTime& dat)
{
    for (int i = 0; i < registros.size(); ++i)
        if (registros.at(i).NumPer == numPer && registros.at(i).Dat == dat) {
            IndiceAtual = i;
            return true;
        }
    IndiceAtual = -1;
    return false;
}

TFrmHomLIEV::TFrmHomLIEV(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("LIEV - Lista de Interessados / Espera de Vaga"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Este nome  consta na LIEV nos registros abaixo. Selecione e apague os "
                                                "registros que deseja eliminar da LIEV."),
                                 this));
    wwDbgHomLIEV = new QTableWidget(this);
    wwDbgHomLIEV->setObjectName(QStringLiteral("wwDbgHomLIEV"));
    wwDbgHomLIEV->setColumnCount(5);
    wwDbgHomLIEV->setHorizontalHeaderLabels({QString(), QStringLiteral("Periodo/Curso"), QStringLiteral("Tipo"),
                                             QStringLiteral("Nome do Aluno"), QStringLiteral("Nível")});
    wwDbgHomLIEV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgHomLIEV->verticalHeader()->hide();
    ui::AjustaColunas(*wwDbgHomLIEV);
    layout->addWidget(wwDbgHomLIEV, 1);
    BtnExcluir = new QPushButton(QStringLiteral("&EXCLUIR NOMES SELECIONADOS DA LIEV"), this);
    BtnExcluir->setObjectName(QStringLiteral("BtnExcluir"));
    BtnExcluir->setToolTip(QStringLiteral("Exclui da LIEV os nomes selecionados"));
    BtnExcluir->setEnabled(false);
    layout->addWidget(BtnExcluir, 0, Qt::AlignRight);
    resize(640, 340);
    connect(wwDbgHomLIEV, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            Marca(linha);
    });
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmHomLIEV::BtnExcluirClick);
    FrmHomLIEV = this;
}

TFrmHomLIEV::~TFrmHomLIEV()
{
    // A newer dialog may have taken over the pointer, so it is cleared only if it still refers to
    // this one.
    if (FrmHomLIEV == this)
        FrmHomLIEV = nullptr;
}

bool TFrmHomLIEV::carrega()
{
    db::QueryDataSet* q = TDmAlunos::instancia().wwQryHomLIEV;
    // The data set belongs to the TDmAlunos instance and may still be open from an earlier read;
    // it is closed so that the new parameters take effect on open.
    q->close();
    q->bind(QStringLiteral("NOM_ALU"), db::semCuringas(NomeAluno.trimmed()));
    q->bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
    q->open();
    linhas_.clear();
    for (q->first(); !q->isEmpty() && !q->eof(); q->next())
        linhas_ << TRegLIEV{q->text(QStringLiteral("NUM_PER")), q->value(QStringLiteral("DAT")).toDateTime(),
                            q->text(QStringLiteral("FLG_LIEV")), q->value(QStringLiteral("COD_CUR")).toInt(),
                            q->value(QStringLiteral("NUM_NIV")).toInt(), q->text(QStringLiteral("NOM_ALU"))};
    wwDbgHomLIEV->setRowCount(0);
    int linha = 0;
    // The second pass rewinds the same open result, so row number and position in linhas_ agree.
    // Marca depends on that match to find the record behind a clicked row.
    for (q->first(); !q->isEmpty() && !q->eof(); q->next(), ++linha) {
        wwDbgHomLIEV->insertRow(linha);
        const TRegLIEV& r = linhas_.at(linha);
        auto* marca = new QTableWidgetItem;
        // Restores the tick of entries already marked before the reload.
        marca->setCheckState(Selecionados.Localiza(r.NumPer, r.Dat) ? Qt::Checked : Qt::Unchecked);
        // Without the user-checkable flag Qt does not toggle the box itself; otherwise a click
        // would change it once there and again in Marca.
        marca->setFlags(Qt::ItemIsEnabled);
        wwDbgHomLIEV->setItem(linha, 0, marca);
        const QStringList textos{q->text(QStringLiteral("Periodo")), q->text(QStringLiteral("TIPO")), r.NomAlu,
                                 q->text(QStringLiteral("SGL_NIV"))};
        for (int c = 0; c < textos.size(); ++c)
            wwDbgHomLIEV->setItem(linha, c + 1, new QTableWidgetItem(textos.at(c)));
    }
    q->close();
    // Depends on the marked entries, not on the rows shown: a full grid with nothing marked leaves
    // the button disabled.
    BtnExcluir->setEnabled(!Selecionados.registros.isEmpty());
    return !linhas_.isEmpty();
}

// Reads before showing, so neither an empty result nor a database error brings up an empty dialog.
void TFrmHomLIEV::CarregaHomonimos()
{
    try {
        if (!carrega())
            return;
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    ui::runModal(*this);
}

void TFrmHomLIEV::Marca(int linha)
{
    if (linha < 0 || linha >= linhas_.size())
        return;
    const TRegLIEV& r = linhas_.at(linha);
    // Also sets IndiceAtual, which the removal below relies on, so no other search may come
    // between them. r refers to linhas_, not to the marked list, and stays valid when an entry is
    // removed.
    const bool marcado = Selecionados.Localiza(r.NumPer, r.Dat);
    if (marcado)
        Selecionados.Exclui(Selecionados.IndiceAtual);
    else
        Selecionados.registros << r;
    wwDbgHomLIEV->item(linha, 0)->setCheckState(marcado ? Qt::Unchecked : Qt::Checked);
    BtnExcluir->setEnabled(!Selecionados.registros.isEmpty());
}

// The marked entries go together or not at all.
void TFrmHomLIEV::BtnExcluirClick()
{
    if (!ui::Prompts::confirm(QStringLiteral("Confirma Exclusão dos Registros Selecionados ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        return;
    }
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // If a deletion throws, the commit is not reached and the marks are kept, so the user can
        // try again with the same selection.
        db::Transaction t(c);
        for (const TRegLIEV& r : Selecionados.registros) {
            db::Query q(c, QStringLiteral("DELETE FROM TBLIEV WHERE NUM_PER = :NUM_PER AND DAT = :DAT"));
            q.bind("NUM_PER", r.NumPer).bind("DAT", r.Dat).exec();
        }
        t.commit();
        // Cleared before the reload because carrega takes both the ticks and the state of the
        // delete button from this list.
        Selecionados.registros.clear();
        carrega();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}
