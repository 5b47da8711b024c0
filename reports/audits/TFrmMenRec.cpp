/*
 * Computes a forecast in three passes and lays it out as pairs of columns, with pass k owning
 * columns 2k and 2k+1 and the panels of index k. The constructor puts a period or a year in each
 * EdtPeriodo, and Calcula later reads its input back from those fields. Calcular wraps that run
 * with the question, the error message and the release of the print button. Quadro then collects
 * the displayed texts for the report, so printing does not compute again. semValor_ carries the
 * count of instalments without an amount from the run to the printed sheet.
 */
#include "reports/audits/TFrmMenRec.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "reports/audits/AnoSpin.h"
#include "reports/audits/AuditoriaFinanceira.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {


QLabel* painel(QWidget* pai, const QString& nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Both variants share their beginning and end; lirvane changes only the month in which the first
// instalment is said to count.
QString aviso(bool lirvane)
{
    return QStringLiteral("São considerados apenas alunos com status Matriculado Pleno. ")
           + (lirvane ? QStringLiteral("A primeira parcela é computada no mês em ")
                            + QStringLiteral("que o aluno se matriculou. Isto é uma previsão e não ")
                      : QStringLiteral("A primeira parcela é computada no mês de ")
                            + QStringLiteral("início do período. Isto é uma previsão e não "))
           + QStringLiteral("leva em conta valores já recebidos. Também não")
           + QStringLiteral(" é considerada a receita de livros, taxas e ") + QStringLiteral("outros produtos.");
}

}  // namespace

TFrmMenRec::TFrmMenRec(bool lirvane, const QString& periodo, QWidget* parent) : QDialog(parent), lirvane_(lirvane)
{
    setWindowTitle(QStringLiteral("MENSALIDADES A RECEBER"));
    EdtData = new QLineEdit(ObtemDataServidor().toString(QString::fromLatin1(FormatoData)), this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtData->setReadOnly(true);
    SpeAno = new AnoSpin(this);
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    CbxNumPer->hide();
    // One row per month and two columns per pass. Calcula, LimpaPar and Quadro rely on these 12 by
    // 6 dimensions.
    StgMenRec = new QTableWidget(12, 6, this);
    StgMenRec->setObjectName(QStringLiteral("StgMenRec"));
    StgMenRec->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StgMenRec->horizontalHeader()->setDefaultSectionSize(75);
    StgMenRec->verticalHeader()->setDefaultSectionSize(24);
    StgMenRec->setHorizontalHeaderLabels({QStringLiteral("Vencidas"), QStringLiteral("A Vencer"), QStringLiteral("Vencidas"),
                                          QStringLiteral("A Vencer"), QStringLiteral("Vencidas"), QStringLiteral("A Vencer")});
    // The number is padded to two digits, so row 0 is headed 01 and row 11 is headed 12.
    for (int r = 0; r < 12; ++r)
        StgMenRec->setVerticalHeaderItem(r, new QTableWidgetItem(QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0'))));

    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data :"), this), 0, 0);
    topo->addWidget(EdtData, 0, 1);
    auto* lblAno = new QLabel(QStringLiteral("Ano para cálculo"), this);
    topo->addWidget(lblAno, 0, 2);
    topo->addWidget(SpeAno, 0, 3);
    auto* totais = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        LblPerAno[k] = new QLabel(lirvane ? QStringLiteral("Ano") : QStringLiteral("Período"), this);
        LblPerAno[k]->setObjectName(QStringLiteral("LblPerAno%1").arg(k + 1));
        EdtPeriodo[k] = new QLineEdit(this);
        EdtPeriodo[k]->setObjectName(QStringLiteral("EdtPeriodo%1").arg(k + 1));
        EdtPeriodo[k]->setReadOnly(true);
        // Each pass takes two grid columns: for k = 1 the caption is in column 2 and the field in
        // column 3.
        topo->addWidget(LblPerAno[k], 1, 2 * k);
        topo->addWidget(EdtPeriodo[k], 1, 2 * k + 1);
        PanVencidas[k] = painel(this, QStringLiteral("PanVencidas%1").arg(k + 1));
        PanVencer[k] = painel(this, QStringLiteral("PanVencer%1").arg(k + 1));
        PanTotal[k] = painel(this, QStringLiteral("PanTotal%1").arg(k + 1));
        totais->addWidget(PanVencidas[k], 0, 2 * k);
        totais->addWidget(PanVencer[k], 0, 2 * k + 1);
        // The pass total spans both columns under its two parts, so for k = 2 it covers columns 4
        // and 5.
        totais->addWidget(PanTotal[k], 1, 2 * k, 1, 2);
    }
    PanTotGerVencida = painel(this, QStringLiteral("PanTotGerVencida"));
    PanTotGerVencer = painel(this, QStringLiteral("PanTotGerVencer"));
    PanTotGerTotal = painel(this, QStringLiteral("PanTotGerTotal"));
    totais->addWidget(PanTotGerVencida, 2, 0, 1, 2);
    totais->addWidget(PanTotGerVencer, 2, 2, 1, 2);
    totais->addWidget(PanTotGerTotal, 2, 4, 1, 2);
    LblSemValor = new QLabel(this);
    LblSemValor->setObjectName(QStringLiteral("LblSemValor"));
    LblTexto = new QLabel(aviso(lirvane), this);
    LblTexto->setObjectName(QStringLiteral("LblTexto"));
    LblTexto->setWordWrap(true);
    auto* lblAnalise = new QLabel(
        QStringLiteral("Para analisar os valores recebidos, utilize a Análise Financeira, localizada na Auditoria de Caixa."), this);
    lblAnalise->setWordWrap(true);
    LblProgresso = new QLabel(QStringLiteral("Progresso"), this);
    PgbProgresso = new QProgressBar(this);
    LblProgresso->hide();
    PgbProgresso->hide();
    BtnExecuta = new QPushButton(QStringLiteral("CALCULAR"), this);
    BtnExecuta->setObjectName(QStringLiteral("BtnExecuta"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime a provisão orçamentária de mensalidades da tela"));
    // Stays disabled until a calculation has run to its end; Calcular enables it.
    BtnImprimir->setEnabled(false);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(LblProgresso);
    botoes->addWidget(PgbProgresso);
    botoes->addStretch();
    botoes->addWidget(BtnExecuta);
    botoes->addWidget(BtnImprimir);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(StgMenRec, 1);
    layout->addLayout(totais);
    layout->addWidget(LblSemValor);
    layout->addWidget(LblTexto);
    layout->addWidget(lblAnalise);
    layout->addLayout(botoes);
    layout->addWidget(CbxNumPer);
    resize(560, 640);

    // The combo box is never shown: it only holds the list of periods from which the fields below
    // are filled.
    PreenchePeriodos(periodo, CbxNumPer, 1, 0, 9);
    SpeAno->setEnabled(lirvane);
    lblAno->setEnabled(lirvane);
    if (lirvane) {
        // Called once by hand because the signal connected next reports later changes, and the
        // fields need their years from the start.
        Anos(SpeAno->value());
        connect(SpeAno, &AnoSpin::anoMudou, this, &TFrmMenRec::Anos);
    } else {
        // With fewer than three periods in the list the remaining fields stay empty, and Calcula
        // passes over them.
        for (int k = 0; k < 3 && k < CbxNumPer->count(); ++k)
            EdtPeriodo[k]->setText(CbxNumPer->itemText(k).trimmed());
    }
    connect(BtnExecuta, &QPushButton::clicked, this, &TFrmMenRec::Calcular);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        try {
            // The texts are collected at the moment of the click. Database errors are caught here
            // because an exception must not travel out of a slot into Qt's event loop.
            report::printWithDialog(TFrmImMenRec(Quadro()), this);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    });
}

// The chosen year sits in the middle: 2024 gives 2023, 2024 and 2025.
void TFrmMenRec::Anos(int ano)
{
    for (int k = 0; k < 3; ++k)
        EdtPeriodo[k]->setText(QString::number(ano - 1 + k));
}

// Empties what belongs to pass k and leaves the other passes alone; k = 1 touches columns 2 and 3.
// The table owns its items and deletes the old one when setItem puts another in its place.
void TFrmMenRec::LimpaPar(int k)
{
    for (int r = 0; r < 12; ++r)
        for (int c = 2 * k; c <= 2 * k + 1; ++c)
            StgMenRec->setItem(r, c, new QTableWidgetItem);
    PanVencidas[k]->clear();
    PanVencer[k]->clear();
    PanTotal[k]->clear();
}

// The result is true only after a complete run. A refused question and a failed read both give
// false, but only the second shows a message.
bool TFrmMenRec::Calcular()
{
    if (!ui::Prompts::confirm(QStringLiteral("Este operação pode demorar alguns miuntos. Confirma o cálculo?")))
        return false;
    try {
        Calcula();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    BtnImprimir->setEnabled(true);
    // The full bar stays in view for two seconds. Passing the dialog as context drops the call if
    // the dialog is destroyed before then.
    QTimer::singleShot(2000, this, [this] {
        LblProgresso->hide();
        PgbProgresso->hide();
    });
    return true;
}

void TFrmMenRec::Calcula()
{
    const ui::WaitCursor espera;
    LblProgresso->show();
    PgbProgresso->show();
    PgbProgresso->setValue(0);
    db::Money vencidas, aVencer;
    // The count is added up over the passes, so it must restart here or a second calculation would
    // include the first.
    semValor_ = 0;
    db::Connection& c = App::instance().DtbRADEZE();
    for (int k = 0; k < 3; ++k) {
        // Cleared before the field is tested, so that a pass without a period shows blanks and not
        // the figures of an earlier run.
        LimpaPar(k);
        const QString texto = EdtPeriodo[k]->text().trimmed();
        if (texto.isEmpty())
            continue;
        // With lirvane the field holds a year, which goes in as a number beside the session's
        // sNumPerLV; otherwise it holds a displayed period, which has to be converted before the
        // query can use it.
        const auditoria::PassePrevisao p = lirvane_ ? auditoria::Previsao(c, App::instance().session().sNumPerLV, texto.toInt())
                                                    : auditoria::Previsao(c, ConvertePeriodo(texto, 0));
        for (int r = 0; r < 12; ++r) {
            StgMenRec->setItem(r, 2 * k, new QTableWidgetItem(FormataMoeda(p.vencidas[r])));
            StgMenRec->setItem(r, 2 * k + 1, new QTableWidgetItem(FormataMoeda(p.aVencer[r])));
        }
        // The pass totals come from the result object and not from the formatted cells, so the
        // sums are made on Money values and not on text.
        PanVencidas[k]->setText(FormataMoeda(p.totalVencidas()));
        PanVencer[k]->setText(FormataMoeda(p.totalAVencer()));
        PanTotal[k]->setText(FormataMoeda(p.totalVencidas() + p.totalAVencer()));
        vencidas += p.totalVencidas();
        aVencer += p.totalAVencer();
        semValor_ += p.semValor;
        // Three passes move the bar from 0 to 30, to 60 and then straight to 100, since 60 already
        // meets the limit.
        PgbProgresso->setValue(PgbProgresso->value() >= 60 ? 100 : PgbProgresso->value() + 30);
    }
    // Written after the loop, so the grand totals cover all the passes that had a period.
    PanTotGerVencida->setText(FormataMoeda(vencidas));
    PanTotGerVencer->setText(FormataMoeda(aVencer));
    PanTotGerTotal->setText(FormataMoeda(vencidas + aVencer));
    LblSemValor->setText(AvisoValoresIncompletos(semValor_));
}

// Everything is taken as displayed text, so the sheet carries the same formatting and blanks as
// the screen. Changing how a cell is written in Calcula also changes the print.
QuadroPrevisao TFrmMenRec::Quadro() const
{
    QuadroPrevisao q;
    q.lirvane = lirvane_;
    q.data = EdtData->text();
    for (int k = 0; k < 3; ++k) {
        q.cabecalhos[k] = EdtPeriodo[k]->text();
        // The second index is 0 for overdue, 1 for still to fall due and 2 for their sum; gerais
        // below follows the same order.
        q.totais[k][0] = PanVencidas[k]->text();
        q.totais[k][1] = PanVencer[k]->text();
        q.totais[k][2] = PanTotal[k]->text();
    }
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 6; ++c)
            q.celulas[r][c] = StgMenRec->item(r, c) ? StgMenRec->item(r, c)->text() : QString();
    q.gerais[0] = PanTotGerVencida->text();
    q.gerais[1] = PanTotGerVencer->text();
    q.gerais[2] = PanTotGerTotal->text();
    q.semValor = semValor_;
    return q;
}
