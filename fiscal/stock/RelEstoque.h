#pragma once

#include "platform/report/PageModel.h"

#include <QDate>
#include <QString>
#include <utility>

// The stock's lists and reports: what the hub, the movement lists and the monthly report read, each one
// statement over the stock tables.
namespace relestoque {

// Resale balances (wwQrySaldoEtq): books and other products active or holding stock, with Saldo general +
// secretary, or the secretary's alone in single-stock mode ("U").
extern const char* const wwQrySaldoEtq;
// Movements at the general ("G", wwQryMovGer) or secretary ("S", wwQryMovSec) stock of the products of a course
// and level (null: every level), newest first, with their operation ("E", "S", "TGS", "TSG", "TEC", "REC", "TCX",
// "RCX"), users' names and, for the secretary list, the destination branch of an exit without a bulletin.
extern const char* const wwQryMovEtq;
// Own consumption: per product (wwQrySldPrpRes), and per teacher holding it (wwQrySldPrp).
extern const char* const wwQrySldPrpRes;
extern const char* const wwQrySldPrp;
// The monthly balance report's rows (QrySldEtq) with its figures, for :DataAtual, :DataAnterior and :Modo.
extern const char* const QrySldEtq;

// The last day of a month and of the month before it.
std::pair<QDate, QDate> DatasDoMes(int mes, int ano);

// "RELATÓRIO DE SALDOS DE ESTOQUE" of the hub's balances; in single-stock mode only the secretary's.
report::PageModel RelatorioSaldos(bool unico);
// "RELATÓRIO DE MOVIMENTO DE ESTOQUE PARA REVENDA - GERAL" or "- SECRETARIA" of a list (the bulletin column only
// for the secretary's).
report::PageModel RelatorioMovimento(const QString& local, int codCur, int numNiv);
// "SALDO MENSAL DE ESTOQUE" of a month.
report::PageModel RelatorioMensal(int mes, int ano, bool unico);

}  // namespace relestoque
