/*
 * Builds the printed reports that follow a bank return: titles the bank rejected, liquidations not
 * found in a student's account, and payments whose amount differs from the amount due. The first
 * two start from lists already in memory and use the database only for names and level
 * abbreviations, through NomesENiveis; the third reads its rows by return number. Each lays out
 * bands, columns and totals on a report::Report and then renders it over a row source. Fields and
 * lambdas find values by column name, so the names given to the source, the order of the values in
 * each row and the names used in the bands must change together.
 */
#include "collection/RelatoriosRetorno.h"

#include "collection/TDMTolbrin.h"
#include "collection/PecasRelatorio.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tolbrin {

namespace {

// Shared by the amount columns and the printed totals, so that both show money in the same form.
const QString kMoeda = QStringLiteral("#,##0.00");

}  // namespace

QList<QPair<QString, QString>> NomesENiveis(db::Connection& c, const QList<ChaveTitulo>& chaves)
{
    // The keys travel as one JSON array in a single parameter, so the statement stays the same for
    // one key or thousands. The property names "a", "c" and "n" must match the columns declared in
    // jsonb_to_recordset, which pairs them by name.
    QJsonArray a;
    for (const ChaveTitulo& k : chaves)
        a << QJsonObject{{"a", k.Cod_Alu}, {"c", k.Cod_Cur}, {"n", k.Num_Niv}};
    // WITH ORDINALITY numbers the keys from 1 in array order, and sorting by that number returns
    // the rows in the same order: students 7, 9 and 7 again give three rows numbered 1, 2 and 3.
    // The LEFT JOINs keep a row for a key with no student or level. Callers look names up by the
    // key's position, so an inner join that dropped one row would put the following names on the
    // wrong titles.
    db::Query q = ExecutaSQL(c,
                             "SELECT A.Nom_Alu, N.Sgl_Niv\n"
                             "FROM   ROWS FROM (jsonb_to_recordset(CAST(:pChaves AS jsonb)) AS (a integer, c integer, n integer))\n"
                             "       WITH ORDINALITY K(a, c, n, o)\n"
                             "LEFT   JOIN TbAlunos A ON A.Cod_Alu = K.a\n"
                             "LEFT   JOIN TbNiveis N ON N.Cod_Cur = K.c AND N.Num_Niv = K.n\n"
                             "ORDER  BY K.o",
                             {{"pChaves", QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact))}});
    QList<QPair<QString, QString>> r;
    while (q.next())
        r << qMakePair(q.value(0).asString(), q.value(1).asString());
    return r;
}

report::PageModel TQRPCobErrRem::Relatorio(db::Connection& c, const QList<RejeicaoRetorno>& rejeicoes)
{
    // One key is added per rejection, repeated titles included, so that nomes[i] belongs to
    // rejeicoes[i] in the loop below.
    QList<ChaveTitulo> chaves;
    for (const RejeicaoRetorno& r : rejeicoes)
        chaves << r.chave;
    const auto nomes = NomesENiveis(c, chaves);
    QList<QVariantList> linhas;
    // A rejection with two reasons gives two rows that differ only in the reason; one without
    // reasons gives no row at all.
    for (qsizetype i = 0; i < rejeicoes.size(); ++i) {
        const ChaveTitulo& k = rejeicoes[i].chave;
        for (const QString& motivo : rejeicoes[i].motivos)
            linhas << QVariantList{k.Cod_Alu, nomes[i].first, motivo, nomes[i].second, k.Num_Tur, k.Pla_Pgto, k.Num_Par};
    }
    report::Report rpt;
    rpt.documentName = "Cobranças com erro na remessa";
    rpt.skipWhenEmpty = true;
    rpt.font.setPointSize(8);
    report::Band& cab = CabecalhoCobranca(rpt, "COBRANÇAS COM ERRO NA REMESSA", {});
    report::Band& d = rpt.detail(5);
    // The seven positions are the edges of six columns, the last one running from 175 to 195. The
    // empty field name leaves "Plano Pagto" to the expression below, because that cell joins two
    // values.
    ColunasCobranca(cab, 0, d, {0, 15, 75, 135, 160, 175, 195},
                    {{"Código", "Cod_Alu"}, {"Nome", "Nom_Alu"}, {"Descrição do Erro", "DescErro"},
                     {"Curso / Nível", "Sgl_Niv"}, {"Turma", "Num_Tur"}, {"Plano Pagto", ""}}, rpt.font);
    d.expr({175, 0, 20, 5}, [](const report::Context& c) { return BarraDe(c, "Pla_Pgto", "Num_Par"); });
    // The names follow the order in which the values were put into each row above; moving one
    // without the other would print values under the wrong heading.
    report::RowsSource fonte({"Cod_Alu", "Nom_Alu", "DescErro", "Sgl_Niv", "Num_Tur", "Pla_Pgto", "Num_Par"}, linhas);
    return rpt.render(fonte);
}

report::PageModel TQRPLiqNaoEncII::Relatorio(db::Connection& c, const QList<LiquidacaoProcessada>& liquidacoes,
                                             int codSeqRet, int numBCX)
{
    QList<ChaveTitulo> chaves;
    // Holds pointers into the caller's list instead of copies, which is valid because that list is
    // neither changed nor released while this method runs.
    QList<const LiquidacaoRetorno*> problemas;
    // Both lists grow together, so index i means the same liquidation in problemas, chaves and
    // nomes. A liquidation flagged only with erroValor is left out here.
    for (const LiquidacaoProcessada& l : liquidacoes)
        if (l.erroLiquidacao) {
            chaves << l.linha.chave;
            problemas << &l.linha;
        }
    const auto nomes = NomesENiveis(c, chaves);
    QList<QVariantList> linhas;
    for (qsizetype i = 0; i < problemas.size(); ++i) {
        const LiquidacaoRetorno& l = *problemas[i];
        // Ten values in the order the shared layout expects: it takes position 0 as the document
        // and position 1 as the student's code, and names the others by their place.
        linhas << QVariantList{l.NNumDoc, l.chave.Cod_Alu, nomes[i].first, l.chave.Num_Per, nomes[i].second,
                               l.chave.Num_Tur, l.chave.Num_Par, l.chave.Pla_Pgto, l.DatPagto, l.Vlr_Pago.toString()};
    }
    return RelatorioLiquidacoesNaoEncontradas(linhas, QString::number(codSeqRet), numBCX, false);
}

report::PageModel RelatorioLiquidacoesNaoEncontradas(QList<QVariantList> linhas, const QString& retorno, int numBCX,
                                                     bool comResumo)
{
    // The rows were received by value, so marking them leaves the caller's list alone. A student
    // code of zero, or one that does not convert to a number, counts as no student. Document "123"
    // with code 0 becomes "*123" and the row gains a final 1; with code 45 it becomes " 123" and
    // gains a 0. That last value is the "Estrela" column, whose running sum decides whether the
    // footer note prints.
    for (QVariantList& l : linhas) {
        const bool semAluno = l[1].toInt() == 0;
        l[0] = QString(semAluno ? "*" : " ") + l[0].toString();
        l << int(semAluno);
    }
    report::Report rpt;
    rpt.documentName = "Liquidações não encontradas";
    rpt.skipWhenEmpty = true;
    rpt.font.setPointSize(8);
    report::Band& cab = CabecalhoCobranca(rpt, "LIQUIDAÇÕES NÃO ENCONTRADAS NA FICHA FINANCEIRA DO ALUNO",
                                          {"Retorno: " + retorno, "Número do BCX: " + QString::number(numBCX)});
    report::Band& d = rpt.detail(5);
    ColunasCobranca(cab, 2, d, {0, 22, 35, 85, 100, 120, 130, 145, 165, 195},
                    {{"Nr.~Documento", "NNumDoc"}, {"Código", "Cod_Alu"}, {"Nome", "Nom_Alu"}, {"Período", "Num_Per"},
                     {"Curso/Nível", "Sgl_Niv"}, {"Tur", "Num_Tur"}, {"Pln.~Pagto", ""}, {"Data Pagto", ""},
                     {"Valor Pago", ""}}, rpt.font);
    d.expr({130, 0, 15, 5}, [](const report::Context& c) { return BarraDe(c, "Parcela", "Plano"); });
    d.expr({145, 0, 20, 5}, [](const report::Context& c) { return DataCampo(c, "DatPagto"); });
    d.field({165, 0, 29, 5}, "Vlr_Pago", kMoeda).alignRight();
    // The note a starred row needs, under the first page that printed one and every page after it.
    rpt.sumInteger("Estrelas", "Estrela");
    rpt.pageFooter(6)
        .printIf([](const report::Context& c) { return c.integer("Estrelas") > 0; })
        .text({0, 0, 190, 5}, "* Título não encontrado no Banco para liquidação");
    // The count and the total are declared only when the summary band that reads them is printed.
    if (comResumo) {
        rpt.count("Qtd");
        rpt.sumMoney("Total", "Vlr_Pago");
        report::Band& r = rpt.summary(12);
        r.expr({0, 1, 100, 5}, [](const report::Context& c) {
            return "Qtde de liquidações não encontradas: " + QString::number(c.integer("Qtd"));
        });
        r.expr({0, 6, 100, 5}, [](const report::Context& c) {
            return "Total do Valor Pago: " + c.format(c.money("Total"), kMoeda);
        });
    }
    // Callers supply the first ten columns; "Estrela" is the value appended by the loop at the
    // top, so it has to stay last.
    report::RowsSource fonte({"NNumDoc", "Cod_Alu", "Nom_Alu", "Num_Per", "Sgl_Niv", "Num_Tur", "Parcela", "Plano",
                              "DatPagto", "Vlr_Pago", "Estrela"},
                             linhas);
    return rpt.render(fonte);
}

report::PageModel TQRPPgtoDifBco::Relatorio(db::Connection& c, int codSeqRet)
{
    // The LEFT JOIN on students keeps payments without a registered student; their name is null,
    // and PostgreSQL sorts nulls last in ascending order. The branch is reached through the
    // return's own row, so every line carries the branch data that the letter's heading needs.
    // Vlr_Devido is the title plus the fine: 100.00 and 2.00 give 102.00.
    db::Query q = ExecutaSQL(c,
                             "SELECT T.CodSeqRet, T.CodErroRet, T.NNumDoc, T.Num_Per, T.Cod_Alu, T.Cod_Cur,\n"
                             "       T.Num_Niv, T.Num_Tur, T.Pla_Pgto, T.Num_Par, T.Dat_Venc, T.DatPagto,\n"
                             "       T.Vlr_Pago, T.Vlr_Titulo, T.Vlr_Multa, T.Dat_Cri, T.Vlr_Dif, A.Nom_Alu,\n"
                             "       T.BcoCobrador, T.Vlr_Titulo + T.Vlr_Multa AS Vlr_Devido,\n"
                             "       U.Raz_Soc, U.Nom_Ope, U.CntCobBco, U.DigCobBco\n"
                             "FROM   TbRetBcoErro T\n"
                             "LEFT   JOIN TbAlunos A ON A.Cod_Alu = T.Cod_Alu\n"
                             "LEFT   JOIN TbRetBco R ON R.CodSeqRet = T.CodSeqRet\n"
                             "LEFT   JOIN TbUnidades U ON U.Sgl_Uni = R.Sgl_Uni\n"
                             "WHERE  T.CodSeqRet = :pCodSeqRet\n"
                             "AND    T.CodErroRet = 2\n"
                             "ORDER  BY A.Nom_Alu, T.NNumDoc",
                             {{"pCodSeqRet", codSeqRet}});
    report::Report rpt;
    rpt.documentName = "Pagamentos com diferença no valor pago";
    rpt.skipWhenEmpty = true;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.font.setPointSize(8);
    report::Band& t = rpt.title(46);
    t.field({0, 0, 200, 6}, "Raz_Soc").bold();
    t.text({0, 10, 100, 5}, "AO BRADESCO");
    t.text({0, 15, 100, 5}, "A/C: SETOR DE COBRANÇA");
    t.text({0, 22, 200, 5}, "REF. PAGAMENTOS COM DIFERENÇA NO VALOR PAGO").bold();
    t.field({0, 29, 150, 5}, "Nom_Ope");
    t.expr({150, 29, 80, 5}, [](const report::Context& c) { return "C/C: " + c.text("CntCobBco") + "-" + c.text("DigCobBco"); });
    // Ten edges for nine headings: each width is the next edge minus its own, so "Nome" gets 60 -
    // 0 = 60 and "Banco Cobrador" 85 - 60 = 25. A new heading needs a new edge, or x[i + 1] runs
    // past the end of the list. The detail fields use the same edges to stay under their headings.
    const QList<double> x{0, 60, 85, 110, 132, 154, 180, 205, 230, 255};
    const QStringList titulos{"Nome", "Banco Cobrador/~Agência", "Número do Documento", "Data do Vencimento",
                              "Data do Pagamento", "Valor do Título", "Valor Pago", "Valor Devido", "Diferença"};
    report::Table colunas;
    for (qsizetype i = 0; i < titulos.size(); ++i)
        colunas.column(x[i + 1] - x[i], titulos[i]);
    colunas.layHeadings(t, 37, rpt.font);
    report::Band& d = rpt.detail(5);
    d.field({x[0], 0, 59, 5}, "Nom_Alu");
    d.field({x[1], 0, 24, 5}, "BcoCobrador");
    d.field({x[2], 0, 24, 5}, "NNumDoc");
    d.expr({x[3], 0, 21, 5}, [](const report::Context& c) { return DataCampo(c, "Dat_Venc"); });
    d.expr({x[4], 0, 21, 5}, [](const report::Context& c) { return DataCampo(c, "DatPagto"); });
    d.field({x[5], 0, 25, 5}, "Vlr_Titulo", kMoeda).alignRight();
    d.field({x[6], 0, 24, 5}, "Vlr_Pago", kMoeda).alignRight();
    d.field({x[7], 0, 24, 5}, "Vlr_Devido", kMoeda).alignRight();
    d.field({x[8], 0, 24, 5}, "Vlr_Dif", kMoeda).alignRight();
    // Adds up the differences stored in Vlr_Dif; nothing is recalculated from the paid and due
    // columns.
    rpt.sumMoney("TotalDif", "Vlr_Dif");
    report::Band& s = rpt.summary(40);
    s.text({x[7], 2, 24, 5}, "TOTAL").bold();
    s.expr({x[8], 2, 24, 5}, [](const report::Context& c) { return c.format(c.money("TotalDif"), kMoeda); }).alignRight();
    s.text({0, 12, 60, 5}, "Atenciosamente,");
    s.line({0, 30, 80, 0});
    s.text({0, 32, 80, 5}, "PROCURADORA");
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

}  // namespace tolbrin
