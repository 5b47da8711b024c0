#pragma once

#include <QString>

namespace db {
class QueryDataSet;
}
class QObject;
class TListFF;

// The period-operations data module: the instalment grid. Lists are data sets owned by the screen that opens
// them, so two windows never share a cursor.
class TDmOpePeriodo {
public:
    // The instalments of enrolments with their amounts, priced in one statement on opening. Parameters:
    // :NUM_PER, :COD_ALU, :Cod_Cur, :Num_Niv, :Num_Tur (null for any), :ABERTA (1 only open instalments).
    // Amount columns are texts "0.00": ValorParcela, PerDesconto, ValorDesconto, ValorMulta ("LIBERADA"),
    // ValorDebCre (" DB"/" CR"), ValorPagar ("ISENTO"), ValorTarifaBanco, ValorPgto, with ValorDebCreAux and
    // FlgDebCreAux for the cash desk. Of each student's course and level the lowest open instalment carries the
    // debit/credit balance. A row whose price fails has MsgErro set, empty amounts and Selecionavel 'N'.
    static db::QueryDataSet* wwQryFF(QObject* owner);
    // The financial record's hook. While that screen is active it hands the grid its selection list (nullptr
    // when it stops being active); every wwQryFF opened or re-read meanwhile keeps the list current through
    // AtualizaListaFF. Nothing else changes the list.
    static void DefineListaFF(TListFF* lista);
    static TListFF* ListaFF();
    // Applies a computed grid to a list: an operation of an open unpaid row whose amount to receive differs takes
    // the row's amounts; the operations of an exempt or written-off row leave the list (never to the basket).
    // Rows paid but not written off and rows whose price failed leave their operations as they are.
    static void AtualizaListaFF(db::QueryDataSet& grade, TListFF& lista);
    // The receipt report's twin: the registered branch's paid-enrolment rows, priced whatever their state, no bank
    // fee; parameters :NUM_PER, :Sgl_Uni, :COD_ALU, :ABERTA.
    static db::QueryDataSet* wwQryFF2(QObject* owner);
    // The book price table: active books and sets ('L', 'C') with their level, in level order, sets last, then
    // code; of one course and level when :Cod_Cur and :Num_Niv are not null. Prices from SpCalculaLivro as
    // texts "0.00" with the program's decimal separator, filled as the session's number of credit instalments
    // (Num_ParVndPrz) allows: CodPrd, PrcVis, PrcPrz, PrcVisCjt, DesPrcCjtVis, PrcVisCjtDes, PrcPrzCjt,
    // DesPrcCjtPrz, PrcPrzCjtDes, VlrParc1Cjt ("2 x ..."), VlrParc3Cjt ("3 x ..." or "1 x ... + 2 x ...") and
    // the empty Nada; PrecoVenda is the exact price a sale takes (the single price, or a set's net cash price).
    static db::QueryDataSet* wwQryPrcProd(QObject* owner);
    // The running classes of a level (:NUM_PER, :COD_CUR, :NUM_NIV): not cancelled, last lesson not before the
    // server's today; with the teacher, the course type and, except for the Lirvane line ("F"), the texts
    // CodTurma, DiasAula, VagasDisp and Num_Sala.
    static db::QueryDataSet* QryHorTur(QObject* owner);
    // The periods other than :NUM_PER in which the student :COD_ALU has open instalments: NUM_PER and Periodo
    // (shown form, "LV" for the Lirvane line), in period order.
    static db::QueryDataSet* QryFFAbe(QObject* owner);
    // The student's enrolments of the branch in :NUM_PER and in the Lirvane period :NUM_PERLV, in level order,
    // with NUMSEQ (their sequence across both periods) and the package of each.
    static db::QueryDataSet* QryBuscaMatric(QObject* owner);
    // The price failures of an open grid, each message once.
    static QStringList MensagensErro(db::QueryDataSet& grade);
};
