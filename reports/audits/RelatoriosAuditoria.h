#pragma once

#include "platform/report/PageModel.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The report forms of the audits, each under the register page header with its title. The forms read the server's
// clock for the header (throw db::DbError).

// "ALUNOS COM PARCELAS DEVOLVIDAS", landscape: rows of auditoria::QryDevolMensal.
report::PageModel TImpDevolMensal(const QList<QVariantList>& linhas, const QString& periodo, bool lirvane);
// "ALUNOS COM LANÇAMENTOS DE SALDO DB/CR APÓS FECHAMENTO DE FF": rows of auditoria::QryRelLanSal.
report::PageModel TQrImpLanSalFfFec(const QList<QVariantList>& linhas, bool lirvane);

// The forecast's screen as printed: the three column heads, the 12 x 6 cells, the totals of each pair (overdue,
// to fall due, both), the three grand totals, and the count of instalments without an amount.
struct QuadroPrevisao {
    bool lirvane = false;
    QString data;
    QString cabecalhos[3];
    QString celulas[12][6];
    QString totais[3][3];
    QString gerais[3];
    int semValor = 0;
};
report::PageModel TFrmImMenRec(const QuadroPrevisao& q);
// The line under the forecast's totals when instalments had no amount; empty when every one had.
QString AvisoValoresIncompletos(int semValor);

// "RELATÓRIO DE CAPTAÇÃO DE ALUNOS", landscape: the selection and one line per row (Seq, code, name, type text,
// class, date, user).
struct SelecaoCaptacao {
    QString periodo, idiomas, tipo, dataBase;
};
report::PageModel TFrmImCapAlu(const SelecaoCaptacao& selecao, const QList<QVariantList>& linhas);

// "RELATÓRIO DE PERDA DE ALUNOS ENTRE PERÍODOS", under " RAD-EZE ": the periods, deadlines and three counts.
struct PerdaAlunos {
    QString periodoAtual, periodoAnterior, dataAtual, dataAnterior, totAlu, totAluAtu, totAluAnt;
};
report::PageModel TFrmImPdaAluPer(const PerdaAlunos& p);
