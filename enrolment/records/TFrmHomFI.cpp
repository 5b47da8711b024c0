/*
 * Finds the students whose name matches a typed one, shows them with their enrolments, and hands
 * back the code of the one picked. PesquisaHomonimos fills the upper grid; moving through its rows
 * moves the data set cursor, and MostraTurmas reloads the lower grid from that cursor. A caller
 * may run the search before showing the dialog, or set the NomAlu property and let showEvent run
 * it. Both queries belong to TDmAlunos, so the dialog opens and closes them but does not own them,
 * and done closes both on the way out.
 */
#include "enrolment/records/TFrmHomFI.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/records/TDmAlunos.h"
#include "enrolment/enrolbar/TFrmFM.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Like.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Builds a read-only grid where a click selects one whole row, so the current index can stand for
// one record. The parent widget owns the grid.
QTableView* grade(QWidget* pai, const char* nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    return g;
}

}  // namespace

TFrmHomFI::TFrmHomFI(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHomFI"));
    setWindowTitle(QStringLiteral("ALUNOS COM O MESMO NOME NA FILIAL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Se desejar aproveitar a FI de um aluno abaixo, basta selecioná-lo."), this));
    DbgAlunos = grade(this, "DbgAlunos");
    layout->addWidget(DbgAlunos, 2);
    auto* matriculas = new QGroupBox(QStringLiteral("Matrículas"), this);
    auto* lm = new QVBoxLayout(matriculas);
    DbgTurmas = grade(matriculas, "DbgTurmas");
    lm->addWidget(DbgTurmas);
    layout->addWidget(matriculas, 1);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&SELECIONAR"), BtnOK, BtnCancelar));
    // Stays off until PesquisaHomonimos has found at least one student.
    BtnOK->setEnabled(false);
    resize(560, 420);

    TDmAlunos& dm = TDmAlunos::instancia();
    QryHomFI = dm.QryHomFI;
    QryTurmasAluFI = dm.QryTurmasAluFI;
    modeloAlunos_ = new db::DataSetModel(*QryHomFI,
                                         {{QStringLiteral("Cod_Alu"), QStringLiteral("Código")},
                                          {QStringLiteral("Nom_Alu"), QStringLiteral("Nome Completo do Aluno")},
                                          {QStringLiteral("NASCIMENTO"), QStringLiteral("Nascimento")}},
                                         this);
    modeloTurmas_ = new db::DataSetModel(*QryTurmasAluFI,
                                         {{QStringLiteral("Periodo"), QStringLiteral("Período/Curso")},
                                          {QStringLiteral("Turma"), QStringLiteral("Turma/Nível")}},
                                         this);
    DbgAlunos->setModel(modeloAlunos_);
    DbgTurmas->setModel(modeloTurmas_);
    ui::AjustaColunas(*DbgAlunos);
    ui::AjustaColunas(*DbgTurmas);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmHomFI::Seleciona);
    connect(DbgAlunos, &QAbstractItemView::doubleClicked, this, [this] { Seleciona(); });
    // Must come after setModel, which gives the view a new selection model; a connection made
    // earlier would be to the old one. An invalid index arrives when the grid loses its current
    // row, and then the cursor stays where it is.
    connect(DbgAlunos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (i.isValid()) {
            modeloAlunos_->moveTo(i.row());
            MostraTurmas();
        }
    });
}

TFrmHomFI::~TFrmHomFI() = default;

bool TFrmHomFI::PesquisaHomonimos()
{
    // Cleared first so that a repeated search does not keep the answer of an earlier one.
    Selecionou = false;
    try {
        QryHomFI->close();
        // The typed name matches literally at the end of the name, whatever its case.
        QryHomFI->bind(QStringLiteral("NOM_ALU"), db::semCuringas(NomePesquisa.trimmed()));
        QryHomFI->open();
        if (QryHomFI->isEmpty()) {
            // Closed again so that showEvent does not take an empty result for a search already
            // done.
            QryHomFI->close();
            return false;
        }
        // MostraTurmas reads Cod_Alu from the current record, so the cursor has to be on a row
        // before it runs.
        QryHomFI->first();
        MostraTurmas();
    } catch (const std::exception& e) {
        // A database error is shown here and then reported as false, so to the caller it looks the
        // same as no match.
        erros::Mostra(e);
        return false;
    }
    BtnOK->setEnabled(true);
    return true;
}

// Reloads the enrolments of the student under the QryHomFI cursor, which must be open and on a
// row. The old result is closed before the new values are bound.
void TFrmHomFI::MostraTurmas()
{
    QryTurmasAluFI->close();
    QryTurmasAluFI->bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
    QryTurmasAluFI->bind(QStringLiteral("COD_ALU"), QryHomFI->value(QStringLiteral("Cod_Alu")));
    QryTurmasAluFI->open();
}

void TFrmHomFI::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Opened by name (the student record), it searches for itself and goes away when nobody matches.
    if (!QryHomFI->isOpen() && property("NomAlu").isValid()) {
        NomePesquisa = property("NomAlu").toString();
        if (!PesquisaHomonimos()) {
            // Queued because the dialog is still in the middle of being shown; the rejection runs
            // once control is back in the event loop.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    // Selecting the first row fires currentRowChanged, which lines up the cursor and the
    // enrolments with what the grid shows.
    if (QryHomFI->isOpen() && !QryHomFI->isEmpty())
        DbgAlunos->selectRow(0);
}

void TFrmHomFI::Seleciona()
{
    if (!QryHomFI->isOpen() || QryHomFI->isEmpty())
        return;
    // Puts the cursor on the highlighted row before its fields are read; with no current row, the
    // record already under the cursor is taken.
    if (DbgAlunos->currentIndex().isValid())
        modeloAlunos_->moveTo(DbgAlunos->currentIndex().row());
    AlunoSelecionado = QryHomFI->value(QStringLiteral("Cod_Alu")).toInt();
    // The answer for whoever opened the screen by name and has no access to the members.
    setProperty("CodAluEscolhido", AlunoSelecionado);
    // The bar is filled in only when one is open. Its fields are read from QryHomFI, so this has
    // to happen before accept, which reaches done and closes the query.
    if (TFrmFM* barra = TFrmFM::Aberta()) {
        barra->EdtCodAlu->setText(QString::number(AlunoSelecionado));
        barra->EdtNomAlu->setText(QryHomFI->text(QStringLiteral("Nom_Alu")).trimmed());
    }
    Selecionou = true;
    accept();
}

void TFrmHomFI::done(int resultado)
{
    // Accepting, cancelling and closing the window all pass through here, so the queries are left
    // closed and the next showing can search afresh.
    QryHomFI->close();
    QryTurmasAluFI->close();
    QDialog::done(resultado);
}

REGISTER_SCREEN("TFrmHomFI", OpenMode::Modal, TFrmHomFI)
