/*
 * Lets the user pick one of a student's enrolments and hands it back as a self-contained Selecao.
 * Matriculas runs the query and converts each row to display text plus the numeric keys; the
 * constructor calls it, shows two of the fields in a grid and keeps the full list in matriculas_.
 * The grid row number links both, and the OK handler copies the chosen entry to Selecionada before
 * accepting.
 */
#include "enrolment/records/TFrmPIDclMat.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/AjustesTela.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {

// Formats a time column without seconds, 19:30:00 as "19:30"; a null gives an empty string.
QString Hora(const db::Value& v) { return v.isNull() ? QString() : v.variant().toTime().toString(QStringLiteral("HH:mm")); }

}  // namespace

// Being static, it can be used without opening the dialog. It catches nothing, so a caller must
// handle database errors itself, as the constructor does.
QList<TFrmPIDclMat::Selecao> TFrmPIDclMat::Matriculas(int codAlu)
{
    const auto q = TDmRelCadastros::QryMatriculasAlu(codAlu, App::instance().session().sNumPerLV);
    QList<Selecao> lista;
    while (q->next()) {
        Selecao s;
        s.Periodo = q->value(QStringLiteral("Periodo")).asString();
        s.SglTur = q->value(QStringLiteral("Sgl_Tur")).asString().trimmed();
        s.SglNiv = q->value(QStringLiteral("Sgl_Niv")).asString().trimmed();
        s.DiasAula = DiasAulaParaTexto(q->value(QStringLiteral("Flg_DiaAul")).asString());
        s.HorIni = Hora(q->value(QStringLiteral("Hor_Ini")));
        s.HorFim = Hora(q->value(QStringLiteral("Hor_Fim")));
        s.DscCur = q->value(QStringLiteral("Dsc_Cur")).asString().trimmed();
        s.DscIdi = q->value(QStringLiteral("Dsc_Idi")).asString().trimmed();
        // The period is carried twice: Periodo is the text shown in the grid, NumPer the key form
        // for further queries.
        s.NumPer = q->value(QStringLiteral("Num_Per")).asString();
        s.CodCur = q->value(QStringLiteral("Cod_Cur")).asInt();
        s.NumNiv = q->value(QStringLiteral("Num_Niv")).asInt();
        s.NumTur = q->value(QStringLiteral("Num_Tur")).asInt();
        lista << s;
    }
    return lista;
}

// The purpose changes only the window title; the list and the result are the same for both.
TFrmPIDclMat::TFrmPIDclMat(int codAlu, Finalidade finalidade, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIDclMat"));
    setWindowTitle(finalidade == Finalidade::Declaracao
                       ? QStringLiteral("SELEÇÃO PARA IMPRESSÃO DA DECLARAÇÃO DE MATRÍCULA")
                       : QStringLiteral("SELEÇÃO PARA IMPRESSÃO DO CONTRATO DE PRESTAÇÃO DE SERVIÇO"));
    auto* layout = new QVBoxLayout(this);
    DbgMatriculas = new QTableWidget(0, 2, this);
    DbgMatriculas->setObjectName(QStringLiteral("DbgMatriculas"));
    DbgMatriculas->setHorizontalHeaderLabels({QStringLiteral("Período/Curso"), QStringLiteral("Turma/Nível")});
    DbgMatriculas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgMatriculas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgMatriculas->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgMatriculas->verticalHeader()->hide();
    DbgMatriculas->setToolTip(QStringLiteral("Clique para selecionar e habilitar o Botão OK."));
    layout->addWidget(DbgMatriculas);
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    BtnOK->setEnabled(false);
    try {
        matriculas_ = Matriculas(codAlu);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // Sized from matriculas_, so after a failed load the grid is empty and OK has nothing to
    // return.
    DbgMatriculas->setRowCount(int(matriculas_.size()));
    for (int i = 0; i < matriculas_.size(); ++i) {
        DbgMatriculas->setItem(i, 0, new QTableWidgetItem(matriculas_.at(i).Periodo));
        DbgMatriculas->setItem(i, 1, new QTableWidgetItem(matriculas_.at(i).SglTur));
    }
    ui::AjustaColunas(*DbgMatriculas);
    resize(420, 300);
    // Moving through the grid with the keyboard does not enable OK; a click on a cell does, and it
    // then stays enabled.
    connect(DbgMatriculas, &QTableWidget::cellClicked, this, [this] { BtnOK->setEnabled(true); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        const int linha = DbgMatriculas->currentRow();
        // currentRow is -1 when no cell is current, so the index is checked before at() is used,
        // which requires a valid one.
        if (linha < 0 || linha >= matriculas_.size())
            return;
        Selecionada = matriculas_.at(linha);
        accept();
    });
}
