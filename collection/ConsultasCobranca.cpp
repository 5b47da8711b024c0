/*
 * Answers the collection's queries in three shapes: text lists for a screen, page models of
 * reports, and the lines of a document search. Both lists pass through one helper that turns a
 * result set into text, column by column. Two of the reports run their queries, lay the header,
 * detail and summary on a Report and render it from a QuerySource; the report of liquidations not
 * found gathers its rows and hands them to a shared layout instead. The connection comes from the
 * caller, and no transaction is opened here.
 */
#include "collection/ConsultasCobranca.h"

#include "collection/RelatoriosRetorno.h"
#include "collection/TDMTolbrin.h"
#include "collection/PecasRelatorio.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace tolbrin {

namespace {

// The paid amount of each detail row and the total in the summary share this pattern, so both
// print with two decimals.
const QString kMoeda = QStringLiteral("#,##0.00");

// Titles and columns are matched by position alone, and the number of titles decides how many
// columns are read: sql must select at least that many, in the order of titulos. With no rows the
// list keeps its titles and linhas stays empty.
ListaConsulta lista(db::Connection& c, const QString& sql, const QStringList& titulos)
{
    db::Query q = ExecutaSQL(c, sql);
    ListaConsulta l{titulos, {}};
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < titulos.size(); ++i) {
            // The value's type chooses its text: a date of 5 March 2024 becomes 05/03/2024 and a
            // timestamp also gets its time, as in 05/03/2024 14:07:09. The date test needs the
            // variant, since asString() alone would not fix the format.
            const QVariant v = q.value(i).variant();
            linha << (v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy")
                      : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("dd/MM/yyyy hh:mm:ss")
                                                            : q.value(i).asString());
        }
        l.linhas << linha;
    }
    return l;
}

}  // namespace

ListaConsulta ListaRemessas(db::Connection& c)
{
    // The left joins keep a batch that has no matching user or no title in TbFF.
    // count(F.CodSeqRem) skips the null of an unmatched row, so such a batch shows 0 titles where
    // count(*) would show 1.
    return lista(c,
                 "SELECT R.CodSeqRem, R.DatRem, U.Nom_Usu, R.Dat_Cri, R.QtdTitAct,\n"
                 "       count(F.CodSeqRem) AS TotTit\n"
                 "FROM   TbRemBco R\n"
                 "LEFT   OUTER JOIN TbUsuarios U ON R.Cod_Usu = U.Cod_Usu\n"
                 "LEFT   OUTER JOIN TbFF F ON R.CodSeqRem = F.CodSeqRem\n"
                 "GROUP  BY R.CodSeqRem, R.DatRem, U.Nom_Usu, R.Dat_Cri, R.QtdTitAct\n"
                 "ORDER  BY 1 DESC",
                 {"Remessa", "Data", "Usuário", "Criada em", "Aceitos", "Títulos"});
}

ListaConsulta ListaRetornos(db::Connection& c)
{
    // Lote is the sequence less its counter: CodSeqRet 1250 with CodSeqRetAux 50 gives 1200. A
    // bulletin is matched by branch and number together, and the user is the one on the bulletin's
    // row. The joins are inner, so a return needs both rows to be listed.
    return lista(c,
                 "SELECT R.CodSeqRet, R.Sgl_Uni, R.DatRet, R.Num_BCX, U.Nom_Usu,\n"
                 "       R.Dat_Cri, R.CodSeqRetAux, (R.CodSeqRet - R.CodSeqRetAux) AS Lote\n"
                 "FROM   TbRetBco R, TbBcx B, TbUsuarios U\n"
                 "WHERE  B.Sgl_Uni = R.Sgl_Uni\n"
                 "AND    B.Num_BCX = R.Num_BCX\n"
                 "AND    U.Cod_Usu = B.Cod_Usu\n"
                 "ORDER  BY 1 DESC",
                 {"Retorno", "Filial", "Data", "BCX", "Usuário", "Processado em", "Contador", "Lote"});
}

report::PageModel TQRPRemGerBnc::Relatorio(db::Connection& c, int lote, QDate datRem)
{
    // A level is matched by course and level number together. A title without a student or level
    // row does not come back, so it is in neither the detail nor the count.
    db::Query q = ExecutaSQL(c,
                             "SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv,\n"
                             "       F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.NNumDoc,\n"
                             "       F.Dat_Ven, A.Nom_Alu, N.Sgl_Niv, A.End_Res, A.Cep_Res\n"
                             "FROM   TbFF F, TbAlunos A, TbNiveis N\n"
                             "WHERE  F.CodSeqRem = :pCodSeqRem\n"
                             "AND    A.Cod_Alu = F.Cod_Alu\n"
                             "AND    N.Cod_Cur = F.Cod_Cur\n"
                             "AND    N.Num_Niv = F.Num_Niv\n"
                             "ORDER  BY A.Nom_Alu",
                             {{"pCodSeqRem", lote}});
    report::Report rpt;
    rpt.documentName = "Remessas geradas para banco";
    rpt.font.setPointSize(8);
    report::Band& cab = CabecalhoCobranca(rpt, "REMESSAS GERADAS PARA BANCO",
                                  {"Nº da Remessa: " + QString::number(lote),
                                   "Data da Remessa: " + datRem.toString("dd/MM/yyyy")});
    report::Band& d = rpt.detail(5);
    // Nine positions bound eight columns, 195 being the right edge of the last. The 2 must equal
    // the number of lines given to CabecalhoCobranca, or the titles land at the wrong height. The
    // two columns with no field name get only a title here, and the expressions below fill them.
    ColunasCobranca(cab, 2, d, {0, 25, 40, 97, 115, 140, 152, 170, 195},
            {{"Nr.Documento", "NNumDoc"}, {"Código", "Cod_Alu"}, {"Nome", "Nom_Alu"}, {"Período", "Num_Per"},
             {"Curso/Nível", "Sgl_Niv"}, {"Turma", "Num_Tur"}, {"Pln.Pagto", ""}, {"Data Vencto", ""}}, rpt.font);
    // The width is 170 - 152 - 1 = 17, the same gap ColunasCobranca leaves after its own fields.
    // Instalment 3 of plan 10 prints as "3 / 10".
    d.expr({152, 0, 17, 5}, [](const report::Context& c) { return BarraDe(c, "Num_Par", "Pla_Pgto"); });
    d.expr({170, 0, 25, 5}, [](const report::Context& c) { return DataCampo(c, "Dat_Ven"); });
    // The summary reads the counter back by this name, so the two must change together.
    rpt.count("Qtd");
    rpt.summary(8).expr({0, 2, 100, 5}, [](const report::Context& c) {
        return "Qtde de documentos nesta remessa: " + QString::number(c.integer("Qtd"));
    });
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

report::PageModel TQRPCobRec::Relatorio(db::Connection& c, int codSeqRet)
{
    // The return's own row feeds the header. The number printed is the difference, the one
    // ListaRetornos shows as Lote, and not codSeqRet: 1250 less 50 prints 1200.
    db::Query r = ExecutaSQL(c, "SELECT CodSeqRet - CodSeqRetAux, DatRet, Num_BCX FROM TbRetBco WHERE CodSeqRet = :pCodSeqRet",
                             {{"pCodSeqRet", codSeqRet}});
    r.first();
    db::Query q = ExecutaSQL(c,
                             "SELECT F.Num_Per, F.Cod_Alu, F.Cod_Cur, F.Num_Niv,\n"
                             "       F.Num_Tur, F.Pla_Pgto, F.Num_Par, F.Vlr_Pgt,\n"
                             "       F.Dat_Pgt, A.Nom_Alu, N.Sgl_Niv\n"
                             "FROM   TbFF F, TbAlunos A, TbNiveis N\n"
                             "WHERE  F.CodSeqRet = :pCodSeqRet\n"
                             "AND    A.Cod_Alu = F.Cod_Alu\n"
                             "AND    N.Cod_Cur = F.Cod_Cur\n"
                             "AND    N.Num_Niv = F.Num_Niv\n"
                             "ORDER  BY A.Nom_Alu",
                             {{"pCodSeqRet", codSeqRet}});
    report::Report rpt;
    rpt.documentName = "Cobranças recebidas do banco";
    rpt.page.paper = QPageSize::A4;
    rpt.font.setPointSize(8);
    report::Band& cab = CabecalhoCobranca(rpt, "COBRANÇAS RECEBIDAS DO BANCO",
                                  {"Retorno Nº: " + r.value(0).asString(),
                                   "Data do Retorno: " + r.value(1).asDate().toString("dd/MM/yyyy"),
                                   "Número do BCX: " + r.value(2).asString()});
    report::Band& d = rpt.detail(5);
    // Three header lines were given above, hence the 3. The last three columns have no field name
    // because they need a joined text, a money format and a date format.
    ColunasCobranca(cab, 3, d, {0, 15, 80, 105, 120, 140, 165, 190},
            {{"Código", "Cod_Alu"}, {"Nome", "Nom_Alu"}, {"Curso / Nível", "Sgl_Niv"}, {"Turma", "Num_Tur"},
             {"Plano Pagto", ""}, {"Valor Pago", ""}, {"Data Pgto", ""}}, rpt.font);
    d.expr({120, 0, 19, 5}, [](const report::Context& c) { return BarraDe(c, "Num_Par", "Pla_Pgto"); });
    d.field({140, 0, 24, 5}, "Vlr_Pgt", kMoeda).alignRight();
    // Starts one unit past the column's edge of 165, which keeps the date apart from the
    // right-aligned amount ending at 164.
    d.expr({166, 0, 24, 5}, [](const report::Context& c) { return DataCampo(c, "Dat_Pgt"); });
    rpt.count("Qtd");
    rpt.sumMoney("Total", "Vlr_Pgt");
    // The two lines take 1 to 6 and 6 to 11 of the band's 12 units; another line needs a taller
    // band.
    report::Band& s = rpt.summary(12);
    s.expr({0, 1, 100, 5}, [](const report::Context& c) { return "Qtde de Liquidações: " + QString::number(c.integer("Qtd")); });
    s.expr({0, 6, 100, 5}, [](const report::Context& c) { return "Total do Valor Pago: " + c.format(c.money("Total"), kMoeda); });
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

report::PageModel TQRPLiqNaoEnc::Relatorio(db::Connection& c, int codSeqRet)
{
    // The left joins keep a liquidation whose student or level is not registered, with a null name
    // that NULLS FIRST puts at the top, ordered there by document. coalesce turns a missing
    // student code into 0.
    db::Query q = ExecutaSQL(c,
                             "SELECT T.NNumDoc, coalesce(T.Cod_Alu, 0), A.Nom_Alu, T.Num_Per, N.Sgl_Niv, T.Num_Tur,\n"
                             "       T.Num_Par, T.Pla_Pgto, T.DatPagto, T.Vlr_Pago,\n"
                             "       R.CodSeqRet - R.CodSeqRetAux AS Lote, R.Num_BCX\n"
                             "FROM   TbRetBcoErro T\n"
                             "JOIN   TbRetBco R ON R.CodSeqRet = T.CodSeqRet\n"
                             "LEFT   JOIN TbAlunos A ON A.Cod_Alu = T.Cod_Alu\n"
                             "LEFT   JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv\n"
                             "WHERE  T.CodSeqRet = :pCodSeqRet\n"
                             "AND    T.CodErroRet = 1\n"
                             "ORDER  BY A.Nom_Alu NULLS FIRST, T.NNumDoc",
                             {{"pCodSeqRet", codSeqRet}});
    QList<QVariantList> linhas;
    QString lote;
    int bcx = 0;
    while (q.next()) {
        QVariantList l;
        // Columns 0 to 9 form the row and keep the order of the SELECT, so moving a column there
        // also moves it in the list handed to the layout.
        for (int i = 0; i < 10; ++i)
            l << q.value(i).variant();
        linhas << l;
        // These repeat the return's own values on each row, so keeping the last is enough. With no
        // rows the layout gets an empty lote and bcx 0.
        lote = q.value(10).asString();
        bcx = q.value(11).asInt();
    }
    return RelatorioLiquidacoesNaoEncontradas(linhas, lote, bcx, true);
}

QStringList PesquisaDocumento(db::Connection& c, const QString& documento)
{
    // One document is asked for, so one entry of the hash is read below. Spaces around the typed
    // text are dropped before the search.
    const QHash<QString, DocumentoPesquisado> achados = TDMTolbrin(c).PesqDoc({documento.trimmed()});
    if (achados.isEmpty())
        return {};
    const DocumentoPesquisado& d = *achados.constBegin();
    QStringList r{"Código do Aluno: " + QString::number(d.Cod_Alu), "Nome do Aluno..: " + d.Nom_Alu,
                  "Nível: " + d.Sgl_Niv, "Parcela: " + QString::number(d.Num_Par), " ",
                  "Localizado na remessa de número " + QString::number(d.CodSeqRem) + " na data "
                      + d.DatRem.toString("dd/MM/yyyy")};
    // A CodSeqRet of 0 selects the message of no return, and DatRet is read only for another
    // number.
    r << (d.CodSeqRet != 0 ? "Está localizado na retorno de número " + QString::number(d.CodSeqRet) + " na data "
                                 + d.DatRet.toString("dd/MM/yyyy")
                           : QStringLiteral("Sem retorno."));
    return r;
}

}  // namespace tolbrin
