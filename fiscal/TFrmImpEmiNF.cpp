/*
 * Turns loaded document lines into printable pages in two ways. Receipts are laid out as report
 * bands: ItensRecibo flattens the lines into typed rows, Recibo draws them with heading, totals
 * and notes, and the result is repeated once per copy. Invoices go onto pre-printed forms, so
 * their texts are placed directly on a page at the positions held in pos_. Outgoing invoices are
 * built sheet by sheet into a model the caller keeps between calls, while the entry invoice is a
 * single sheet. In these layouts the heading data and the totals are read from the first line of
 * the list.
 */
#include "fiscal/TFrmImpEmiNF.h"

#include "core/data/Datas.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/Marca.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QTime>

namespace {

const QString kZ = QStringLiteral("ZZZZZZZZZ");
// The least number of item rows in a receipt; ItensRecibo pads shorter ones with blanks and does
// not cut longer ones.
constexpr int kLinhasRecibo = 8;
// Product lines beyond this are skipped on an outgoing sheet, so the number loaded per sheet has
// to stay within it.
constexpr int kLinhasProduto = 15;
// In millimetres, the unit of the page size set in modeloCarta.
constexpr double kAlturaLinha = 4.2;

QString percentual(const QVariant& v) { return FormataNumero(v); }
QString data(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Appends a text at a position of a sheet built directly on the page model (the pre-printed forms).
void texto(report::Page& p, QPointF em, const QString& t, double largura = 90, Qt::Alignment a = Qt::AlignLeft)
{
    // Empty fields add no item, so callers can pass optional columns without testing them first.
    if (t.isEmpty())
        return;
    report::Item i;
    i.kind = report::ItemKind::Text;
    i.band = report::BandKind::Detail;
    i.rect = QRectF(em, QSizeF(largura, kAlturaLinha));
    i.text = t;
    i.font = QFont(QStringLiteral("Sans Serif"), 8);
    i.alignment = a;
    p.items << i;
}

// The product lines of an invoice sheet, at most `maximo`.
void produtos(report::Page& p, const QList<LinhaEmiNF>& linhas, QPointF prd, int maximo)
{
    int linha = 0;
    for (const LinhaEmiNF& l : linhas) {
        // Other kinds of line are passed over without using up a row, since linha advances only
        // when a product is printed. The third product thus lands 2 x 4.2 = 8.4 mm below the
        // start, whatever stands between the products in the list.
        if (!l.produto() || linha == maximo)
            continue;
        const double y = prd.y() + linha++ * kAlturaLinha;
        texto(p, {prd.x(), y}, l.texto("Cod_Prd"), 20);
        texto(p, {prd.x() + 20, y}, l.texto("Descr_Prod"), 70);
        texto(p, {prd.x() + 92, y}, l.texto("Cod_Ori") + l.texto("Cod_SitTrb"), 10);
        texto(p, {prd.x() + 104, y}, db::formatNumber(l["Qtd_Prd"], QStringLiteral("#,##0.###")), 14, Qt::AlignRight);
        texto(p, {prd.x() + 120, y}, FormataMoeda(l.valor("Prc_Prd")), 22, Qt::AlignRight);
        texto(p, {prd.x() + 144, y}, FormataMoeda(l.valor("Vlr_Tot_1")), 22, Qt::AlignRight);
        texto(p, {prd.x() + 168, y}, db::formatNumber(l["Percent_ICMS"], QStringLiteral("##0")), 10, Qt::AlignRight);
    }
}

// The carrier ("O PRÓPRIO" unless one is named) and the volumes of an invoice.
void transporte(report::Page& p, const LinhaEmiNF& cab, QPointF trp, QPointF vol)
{
    texto(p, trp, cab.texto("Nom_Trp").isEmpty() ? QStringLiteral("O PRÓPRIO") : cab.texto("Nom_Trp"), 70);
    texto(p, {trp.x() + 72, trp.y()}, cab.texto("Frete"), 8);
    texto(p, {trp.x() + 82, trp.y()}, cab.texto("Placa"), 20);
    texto(p, {trp.x() + 104, trp.y()}, cab.texto("Uf_Placa"), 8);
    texto(p, {trp.x() + 114, trp.y()}, cab.texto("Cgc_Cpf"), 40);
    texto(p, {trp.x(), trp.y() + 6}, cab.texto("End_Trp"), 80);
    texto(p, {trp.x() + 82, trp.y() + 6}, cab.texto("Mun_Trp"), 40);
    texto(p, {trp.x() + 124, trp.y() + 6}, cab.texto("Uf_Trp"), 8);
    texto(p, {trp.x() + 134, trp.y() + 6}, cab.texto("Insc_Est"), 40);
    const char* volumes[] = {"Qtd", "Esp", "Mar", "Num", "Pes_Bru", "Pes_Liq"};
    // Columns are 30 mm apart and 28 mm wide, which leaves a gap of 2 mm.
    for (int i = 0; i < 6; ++i)
        texto(p, {vol.x() + i * 30, vol.y()}, cab.texto(volumes[i]), 28);
}

report::PageModel modeloCarta(const QString& titulo)
{
    report::PageModel m;
    m.documentName = titulo;
    m.size = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter);
    return m;
}

}  // namespace

// Counts printed rows rather than database lines: a late-payment fine has a row of its own, so it
// adds one more to both servicos and parcelas. One product, one instalment with a fine and one fee
// give produtos 1, servicos 3, parcelas 2 and taxas 1.
ContagemFolha ContaLinhas(const QList<LinhaEmiNF>& linhas)
{
    ContagemFolha c;
    for (const LinhaEmiNF& l : linhas) {
        if (l.produto()) {
            ++c.produtos;
            continue;
        }
        const bool parcela = l.parcela();
        if (parcela) {
            ++c.servicos;
            ++c.parcelas;
        } else if (l.taxa()) {
            ++c.servicos;
            ++c.taxas;
        }
        if (parcela && l.valor("Vlr_Mul") != db::Money()) {
            ++c.servicos;
            ++c.parcelas;
        }
    }
    return c;
}

// One receipt row before layout. The number of columns depends on tipo: seven for "P" and "CP",
// two for "S" and "CS", one for "TP" and "X", none for "B". Recibo fills up the missing ones.
struct TFrmImpEmiNF::LinhaRecibo {
    QString tipo;  // "TP" products' heading, "CP" product titles, "P" product, "CS" service titles, "S" service,
                   // "X" remark, "B" blank
    QStringList colunas;
};

TFrmImpEmiNF::TFrmImpEmiNF(db::Connection& c, QString origem, PosicoesNF posicoes)
    : c_(c), origem_(std::move(origem)), pos_(std::move(posicoes))
{
}

// Decides the wording alone: descriptions and notes say "Nível" for lines of this period and
// "Turma" for the others.
bool TFrmImpEmiNF::Lirvane(const LinhaEmiNF& l) const { return l.texto("Num_Per") == sessao().sNumPerLV; }

// With prefix "Mensalidade ", class "A1", instalment 2 and plan 6 the text is "Mensalidade Turma
// A1 Parcela 2/6".
QString TFrmImpEmiNF::DescricaoParcela(const LinhaEmiNF& l, const QString& prefixo) const
{
    return prefixo + (Lirvane(l) ? QStringLiteral("Nível ") : QStringLiteral("Turma ")) + l.texto("Turma")
           + QStringLiteral(" Parcela ") + l.texto("Num_Par") + '/' + l.texto("Pla_Pgto");
}

// Walks the lines once, adding each heading just before the first row that needs it; std::exchange
// returns the old flag and sets it in the same step. contadas follows the product and service rows
// only, so headings and remarks do not reduce the padding at the end.
QList<TFrmImpEmiNF::LinhaRecibo> TFrmImpEmiNF::ItensRecibo(const QList<LinhaEmiNF>& linhas, bool reembolso) const
{
    const QString parte = origem_ == QLatin1String("LiqSaldo") ? QStringLiteral("(PARTE)") : QString();
    QList<LinhaRecibo> itens;
    bool tituloProduto = false, tituloServico = false, tituloTaxa = false;
    int contadas = 0;
    for (const LinhaEmiNF& l : linhas) {
        if (l.produto()) {
            if (!std::exchange(tituloProduto, true)) {
                itens << LinhaRecibo{QStringLiteral("TP"), {QStringLiteral(" Descrição do produto")}};
                itens << LinhaRecibo{QStringLiteral("CP"),
                                     {QStringLiteral(" Cód. do produto"), QStringLiteral("Descrição"), QStringLiteral("Sit.Tr."),
                                      QStringLiteral("Quant."), QStringLiteral("Valor Unit."), QStringLiteral("Valor Tot."),
                                      QStringLiteral("Alq.ICMS")}};
            }
            itens << LinhaRecibo{QStringLiteral("P"),
                                 {l.texto("Cod_Prd"), l.texto("Descr_Prod"), l.texto("Cod_SitTrb") + l.texto("Cod_Ori"),
                                  db::formatNumber(l["Qtd_Prd"], QStringLiteral("#,##0.###")), FormataMoeda(l.valor("Prc_Prd")),
                                  FormataMoeda(l.valor("Vlr_Tot_1")), db::formatNumber(l["Percent_ICMS"], QStringLiteral("##0"))}};
            ++contadas;
        } else if (l.parcela()) {
            if (!std::exchange(tituloServico, true))
                itens << LinhaRecibo{QStringLiteral("CS"), {QStringLiteral(" Descrição do serviço"), QStringLiteral(" Valor")}};
            if (reembolso) {
                itens << LinhaRecibo{QStringLiteral("S"),
                                     {DescricaoParcela(l, QStringLiteral("Devolução de Mensalidade ")) + ' ' + parte,
                                      FormataMoeda(l.valor("Vlr_MenDev"))}};
                // The reference to the earlier invoice is left out when there is none, and for
                // "LiqSaldo", the origin that makes parte non-empty.
                if (l["NF_Anterior"].toInt() != 0 && parte.isEmpty())
                    itens << LinhaRecibo{QStringLiteral("X"),
                                         {QStringLiteral("Nota Fiscal Nº ") + l.texto("NF_Anterior") + QStringLiteral(" emitida em ")
                                          + data(l["DataNF_Anterior"])}};
            } else {
                itens << LinhaRecibo{QStringLiteral("S"),
                                     {DescricaoParcela(l, QStringLiteral("Mensalidade ")) + ' ' + l.texto("Parte_Mens") + ' ' + parte,
                                      FormataMoeda(l.valor("Vlr_Men"))}};
            }
            ++contadas;
            // A refund does not list the fine. On a receipt it counts as a row of its own, in step
            // with ContaLinhas.
            if (!reembolso && l.valor("Vlr_Mul") != db::Money()) {
                itens << LinhaRecibo{QStringLiteral("S"), {QStringLiteral("Multa por atraso no pagamento"), FormataMoeda(l.valor("Vlr_Mul"))}};
                ++contadas;
            }
        } else if (l.taxa()) {
            // On a receipt, fees share the service heading with the instalments, so it appears
            // once. A refund keeps a separate flag for fees, so they get a second heading after
            // the instalments.
            const bool titulo = reembolso ? !std::exchange(tituloTaxa, true) : !std::exchange(tituloServico, true);
            if (titulo)
                itens << LinhaRecibo{QStringLiteral("CS"), {QStringLiteral(" Descrição do serviço"), QStringLiteral(" Valor")}};
            itens << LinhaRecibo{QStringLiteral("S"), {l.texto("Dsc_Tax"), FormataMoeda(l.valor("Vlr_Tax"))}};
            ++contadas;
        }
    }
    // An instalment with a fine has counted 2 rows, so 6 blanks follow. Eight rows or more add
    // none.
    for (; contadas < kLinhasRecibo; ++contadas)
        itens << LinhaRecibo{QStringLiteral("B"), {}};
    return itens;
}

// Returns the timetable, the late-payment notice and the closing notice of a class, for its first
// instalment only, so a receipt with several instalments does not repeat them. Texts that do not
// apply are returned empty and dropped by Recibo.
QStringList TFrmImpEmiNF::DetalhesTurma(const LinhaEmiNF& l) const
{
    if (origem_ == QLatin1String("LiqSaldo") || !l.parcela() || l["Num_Par"].toInt() != 1)
        return {};
    db::Query t(c_, R"(
SELECT T.Flg_DiaAul, T.Hor_Ini, T.Hor_Fim, T.Dat_PriAul, P.Per_Mul, P.Per_JurMor, P.Num_DiaAtr
  FROM TbTurmas T
  LEFT JOIN TbPeriodos P ON P.Num_Per = T.Num_Per
 WHERE T.Num_Per = :Num_Per AND T.Cod_Cur = :Cod_Cur AND T.Num_Niv = :Num_Niv AND T.Num_Tur = :Num_Tur)");
    t.bind("Num_Per", l["Num_Per"]).bind("Cod_Cur", l["Cod_Cur"]).bind("Num_Niv", l["Num_Niv"]).bind("Num_Tur", l["Num_Tur"]);
    t.exec();
    if (!t.first())
        return {};
    QStringList textos;
    const auto hora = [](const QVariant& v) { return v.toTime().toString(QStringLiteral("HH:mm")); };
    textos << (Lirvane(l) ? QString()
                          : QStringLiteral("Dias de Aula: ") + DiasAulaParaTexto(t.value(0).asString())
                                + QStringLiteral(" Horário: ") + hora(t.value(1).variant()) + QStringLiteral(" / ")
                                + hora(t.value(2).variant()) + QStringLiteral(" Início : ") + data(t.value(3).variant()));
    const db::Money multa = t.value(4).asMoney(), mora = t.value(5).asMoney();
    QString aviso;
    // The sentence is put together from the parts that are not zero. With both, "e" joins them;
    // with one, it stands alone; with neither, the notice stays empty.
    if (multa != db::Money() || mora != db::Money()) {
        aviso = QStringLiteral("  Após o vencimento, há incidência de ");
        if (multa != db::Money())
            aviso += QStringLiteral("multa de ") + percentual(t.value(4).variant()) + '%';
        if (multa != db::Money() && mora != db::Money())
            aviso += QStringLiteral(" e ");
        if (mora != db::Money())
            aviso += QStringLiteral("mora de ") + percentual(t.value(5).variant()) + QStringLiteral("% a cada ")
                     + t.value(6).asString() + QStringLiteral(" dia(s) de atraso");
        aviso += '.';
    }
    textos << aviso;
    textos << (sessao().Flg_GruFran.trimmed() == QLatin1String("G")
                   ? QStringLiteral("  No caso de fechamento de turma/nível, oferecemos outras opções em nossa rede de filiais "
                                    "ou a devolução do valor pago.")
                   : QString());
    return textos;
}

// Explains the discounts class by class. ultimaTurma remembers only the class before, so one query
// per class depends on the instalments of a class standing next to each other: A, A, B asks twice,
// A, B, A three times.
QStringList TFrmImpEmiNF::Descontos(const QList<LinhaEmiNF>& linhas) const
{
    QStringList bloco;
    if (origem_ == QLatin1String("LiqSaldo"))
        return bloco;
    QString ultimaTurma;
    for (const LinhaEmiNF& l : linhas) {
        if (!l.parcela())
            continue;
        // Also executes the query, so the calls below can read rows straight after it.
        const auto bind = [&l](db::Query& q) {
            q.bind("Num_Per", l["Num_Per"]).bind("Cod_Cur", l["Cod_Cur"]).bind("Num_Niv", l["Num_Niv"]);
            q.bind("Num_Tur", l["Num_Tur"]).bind("Cod_Alu", l["Cod_Alu"]).exec();
        };
        if (l.valor("Bolsa") != db::Money() && l.texto("Turma") != ultimaTurma) {
            ultimaTurma = l.texto("Turma");
            // Joins the student's scholarships with the relatives' discount, which applies only if
            // the highest-numbered instalment in this class has Flg_DesCPB 'S'. Scholarships sort
            // by their own percentage, which is above zero, and the relatives' discount has Ordem
            // 0, so it comes last. With 10, 25 and a relatives' discount of 30 the order is 25,
            // 10, 30.
            db::Query d(c_, R"(
SELECT B.Per_FCB AS Per, T.Nom_Cam, B.Per_FCB AS Ordem
  FROM TbFCB B LEFT JOIN TbTipBolsa T ON T.Num_Per = B.Num_Per AND T.Cod_TipBol = B.Cod_TipBol
 WHERE B.Num_Per = :Num_Per AND B.Cod_Cur = :Cod_Cur AND B.Num_Niv = :Num_Niv AND B.Num_Tur = :Num_Tur
   AND B.Cod_Alu = :Cod_Alu AND B.Per_FCB > 0
UNION ALL
SELECT C.Per_Des, 'DESCONTO PARENTES', 0
  FROM TbCPB C
 WHERE C.Num_Per = :Num_Per AND C.Cod_Alu = :Cod_Alu AND C.Per_Des > 0
   AND EXISTS (SELECT 1 FROM TbFF F
                WHERE F.Num_Per = :Num_Per AND F.Cod_Alu = :Cod_Alu AND F.Cod_Cur = :Cod_Cur AND F.Num_Niv = :Num_Niv
                  AND F.Num_Tur = :Num_Tur AND F.Flg_DesCPB = 'S'
                  AND F.Num_Par = (SELECT max(G.Num_Par) FROM TbFF G
                                    WHERE G.Num_Per = F.Num_Per AND G.Cod_Alu = F.Cod_Alu AND G.Cod_Cur = F.Cod_Cur
                                      AND G.Num_Niv = F.Num_Niv AND G.Num_Tur = F.Num_Tur))
 ORDER BY Ordem DESC)");
            bind(d);
            QStringList linhasDesconto;
            while (d.next())
                linhasDesconto << QStringLiteral("  ") + percentual(d.value(0).variant()) + QStringLiteral("% - ") + d.value(1).asString();
            if (!linhasDesconto.isEmpty())
                bloco << (Lirvane(l) ? QStringLiteral("DESCONTO PROMOCIONAL NO NÍVEL ") : QStringLiteral("DESCONTO PROMOCIONAL NA TURMA "))
                                 + l.texto("Turma") + QStringLiteral(": ")
                      << linhasDesconto;
        }
        // The block above sets ultimaTurma, so a class whose instalment has just been treated
        // there does not reach the package query.
        if (l.texto("Turma") != ultimaTurma) {
            db::Query p(c_, "SELECT Cod_Pac FROM TbPacMat WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur "
                            "AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur AND Cod_Alu = :Cod_Alu");
            bind(p);
            if (p.first()) {
                // A single space, not an empty text: Recibo removes empty notes, and the separator
                // would vanish with them.
                if (!bloco.isEmpty())
                    bloco << QStringLiteral(" ");
                bloco << QStringLiteral("OBS.: ESTA MATRÍCULA FAZ PARTE DE UM PACOTE DE MATRÍCULAS.");
            }
        }
    }
    return bloco;
}

// Lays out both receipt kinds; reembolso switches the titles, the notes and the closing block. An
// empty list gives a default first line instead of an invalid access.
report::PageModel TFrmImpEmiNF::Recibo(const QList<LinhaEmiNF>& linhas, int copias, const QString& titulo, bool reembolso)
{
    const LinhaEmiNF cab = linhas.value(0);
    QList<QVariantList> rows;
    for (const LinhaRecibo& i : ItensRecibo(linhas, reembolso)) {
        QVariantList r{i.tipo};
        // value(k) yields an empty text beyond the end, so every row has the type and seven
        // columns, as the field names of the source require.
        for (int k = 0; k < 7; ++k)
            r << i.colunas.value(k);
        rows << r;
    }
    report::RowsSource fonte({QStringLiteral("Tipo"), QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"),
                              QStringLiteral("C4"), QStringLiteral("C5"), QStringLiteral("C6"), QStringLiteral("C7")},
                             rows);
    QStringList notas;
    if (!reembolso) {
        for (const LinhaEmiNF& l : linhas)
            notas << DetalhesTurma(l);
        notas << Descontos(linhas);
    }
    // Must come before the summary band is created, as its height is taken from the number of
    // notes.
    notas.removeAll(QString());

    report::Report rpt;
    rpt.documentName = (reembolso ? QStringLiteral("Recibo de reembolso ") : QStringLiteral("Recibo ")) + cab.texto("Num_NF");
    report::Band& h = rpt.pageHeader(72);
    // The brand's picture at the head, the branch's data beside it.
    h.image({0, 0, 30, 21.5}, ImagemMarca());
    const double e = 33;
    h.text({e, 0, 110, 5}, QStringLiteral("Unidade: ") + cab.texto("Raz_Soc")).bold();
    h.text({e, 5, 110, 5}, QStringLiteral("Endereço: ") + cab.texto("End_Uni") + ' ' + cab.texto("Bai"));
    h.text({e, 10, 60, 5}, QStringLiteral("Município: ") + cab.texto("Cid"));
    h.text({e + 60, 10, 50, 5}, QStringLiteral("Estado: ") + cab.texto("UF"));
    h.text({e, 15, 60, 5}, QStringLiteral("Telefone: ") + cab.texto("Tel"));
    h.text({e + 60, 15, 50, 5}, QStringLiteral("CEP: ") + cab.texto("CEP"));
    h.text({e, 20, 195 - e, 5}, QStringLiteral(" CNPJ ") + cab.texto("CGC") + QStringLiteral("   Inscr. Estadual ")
                                     + cab.texto("Ins_Est") + QStringLiteral("   Inscr. Municipal ") + cab.texto("Ins_Mun"));
    h.text({140, 0, 55, 5}, QStringLiteral("Nº do Recibo")).alignRight();
    h.text({140, 5, 55, 6}, cab.texto("Num_NF")).alignRight().bold().size(12);
    h.text({0, 28, 195, 6}, reembolso ? QStringLiteral("RECIBO DE REEMBOLSO") : titulo).centre().bold().size(11);
    h.text({0, 36, 130, 5}, QStringLiteral("Nome ") + cab.texto("Nom_Dst"));
    h.text({130, 36, 65, 5}, QStringLiteral("CGC / CPF ") + cab.texto("Num_CPFCGCDst"));
    h.text({0, 41, 110, 5}, QStringLiteral("Endereço ") + cab.texto("End_Dst"));
    h.text({110, 41, 55, 5}, QStringLiteral("Bairro ") + cab.texto("Bai_Dst"));
    h.text({165, 41, 30, 5}, QStringLiteral(" CEP ") + cab.texto("CEP_Dst"));
    h.text({0, 46, 110, 5}, QStringLiteral("Cidade ") + cab.texto("Cid_Dst"));
    h.text({110, 46, 30, 5}, QStringLiteral("UF ") + cab.texto("UF_Dst"));
    h.text({140, 46, 55, 5}, cab.texto("Cod_Alu")).alignRight();
    if (!reembolso)
        h.text({0, 52, 195, 5}, QStringLiteral("  Referente aluno(a) : ") + cab.texto("Nom_Alu"));
    h.line({0, 62, 195, 0});

    // Left edges and widths of the product table in millimetres. Each edge is the one before plus
    // its width, so 28 + 82 = 110, and the last column ends at 180 + 15 = 195, the full width.
    // Change both arrays together.
    static const double x[] = {0, 28, 110, 125, 140, 160, 180};
    static const double w[] = {28, 82, 15, 15, 20, 20, 15};
    // A product's description wraps in its column; the products' heading spans the table like the services' one.
    report::Band& d = rpt.detail(5).stretch();
    const auto tipo = [](const QString& t) {
        return [t](const report::Context& c) { return c.field(QStringLiteral("Tipo")).toString() == t; };
    };
    // The fields of all row types lie over each other in one band, and the conditions choose by
    // type which are drawn. Products and their titles use the seven columns, the others the wide
    // fields below. A "B" row meets none of the conditions and leaves an empty line.
    for (int k = 0; k < 7; ++k) {
        report::Element& coluna = d.field({x[k], 0, w[k], 5}, QStringLiteral("C%1").arg(k + 1)).showIf([](const report::Context& c) {
            const QString t = c.field(QStringLiteral("Tipo")).toString();
            return t == QLatin1String("P") || t == QLatin1String("CP");
        });
        if (k == 1)
            coluna.wrap();
    }
    d.field({0, 0, 160, 5}, QStringLiteral("C1")).showIf([](const report::Context& c) {
        const QString t = c.field(QStringLiteral("Tipo")).toString();
        return t == QLatin1String("S") || t == QLatin1String("CS") || t == QLatin1String("X") || t == QLatin1String("TP");
    });
    // Only services and their heading have an amount in the second column; it ends at 195 like the
    // product table.
    d.field({160, 0, 35, 5}, QStringLiteral("C2")).alignRight().showIf([tipo](const report::Context& c) {
        return tipo(QStringLiteral("S"))(c) || tipo(QStringLiteral("CS"))(c);
    });

    // Notes start at 25 and take 5 each. Three of them fill 25 to 40 of a band 55 high, so the
    // fixed 40 covers the closing lines and leaves 15 below the notes.
    report::Band& s = rpt.summary(40 + 5 * notas.size());
    s.line({0, 1, 195, 0});
    s.text({0, 3, 60, 5}, (reembolso ? QStringLiteral("Data do Rembolso ") : QStringLiteral("Data da emissão ")) + data(cab["Dat_Emi"]));
    if (reembolso) {
        s.text({0, 8, 120, 5}, QStringLiteral("Valor Total do Reembolso ") + FormataMoeda(cab.valor("Vlr_Tot")));
        s.text({0, 20, 80, 5}, QStringLiteral("Assinatura do Recebedor"));
        s.text({80, 20, 115, 5}, QStringLiteral("  _______________________________________________"));
        // The reason is taken from the last service line, products aside. If that line is a fee,
        // no reason is printed, even when an earlier instalment has one.
        const LinhaEmiNF* ultima = nullptr;
        for (const LinhaEmiNF& l : linhas)
            if (l.parcela() || l.taxa())
                ultima = &l;
        if (ultima && ultima->parcela() && !ultima->texto("Motivo_Dev").isEmpty() && origem_ != QLatin1String("LiqSaldo"))
            s.text({0, 13, 195, 5}, QStringLiteral("Motivo : ") + ultima->texto("Motivo_Dev"));
    } else {
        s.text({0, 8, 120, 5}, QStringLiteral("Valor total recebido ") + FormataMoeda(cab.valor("Vlr_Tot")));
        s.text({0, 13, 120, 5}, QStringLiteral("Valor total de produtos ") + FormataMoeda(cab.valor("Vlr_Prd")));
        s.text({0, 18, 120, 5}, QStringLiteral("Valor total de serviços ") + FormataMoeda(cab.valor("Vlr_Ser")));
        s.text({120, 3, 75, 5}, QStringLiteral("1ª Via Aluno / 2ª Via Caixa")).alignRight();
        for (int i = 0; i < notas.size(); ++i)
            s.text({0, 25.0 + 5 * i, 195, 5}, notas[i]).size(8);
    }

    // Rendered once and then repeated as whole sets: two copies of a two-page receipt come out as
    // 1, 2, 1, 2. A count of 1 or less gives one set.
    const report::PageModel umaVia = rpt.render(fonte);
    report::PageModel vias = umaVia;
    for (int i = 1; i < copias; ++i)
        vias.pages << umaVia.pages;
    return vias;
}

report::PageModel TFrmImpEmiNF::QRPImpEmiRcSai(const QList<LinhaEmiNF>& linhas, int copias, const QString& titulo)
{
    return Recibo(linhas, copias, titulo, false);
}

report::PageModel TFrmImpEmiNF::QRPImpEmiRcEnt(const QList<LinhaEmiNF>& linhas, int copias)
{
    // The title stays empty because a refund prints a fixed heading instead.
    return Recibo(linhas, copias, {}, true);
}

void TFrmImpEmiNF::Cabecalho(report::Page& p, const LinhaEmiNF& l, bool comCFO) const
{
    if (comCFO) {
        texto(p, pos_(QStringLiteral("Dsc_CFO")), l.texto("Dsc_CFO"), 65);
        texto(p, pos_(QStringLiteral("Cod_CFO")), l.texto("Cod_CFO"), 30);
    }
    // Each name serves both as the column of the line and as the key of its position, so the two
    // have to agree.
    for (const char* campo : {"Nom_Dst", "Num_CPFCGCDst", "End_Dst", "Bai_Dst", "CEP_Dst", "Cid_Dst", "UF_Dst", "Ins_EstDst",
                              "Cod_Alu"})
        texto(p, pos_(QString::fromLatin1(campo)), l.texto(campo), 60);
    texto(p, pos_(QStringLiteral("Dat_Emi")), data(l["Dat_Emi"]), 25);
}

// Adds one sheet to nota. The first call finds the document name empty and sets up the model;
// later calls must pass the same model, or the earlier pages are missing from the result. An empty
// sheet changes nothing.
void TFrmImpEmiNF::QRPImpEmiNFSai(const QList<LinhaEmiNF>& folha, bool ultima, report::PageModel& nota)
{
    if (folha.isEmpty())
        return;
    const LinhaEmiNF& cab = folha.first();
    if (nota.documentName.isEmpty())
        nota = modeloCarta(QStringLiteral("Nota Fiscal ") + cab.texto("Num_NF"));
    report::Page p;
    // With services and no product value the CFO fields are left blank.
    const bool soServicos = cab.valor("Vlr_Prd") == db::Money() && cab.valor("Vlr_Ser") != db::Money();
    Cabecalho(p, cab, !soServicos);
    texto(p, pos_(QStringLiteral("Num_NF")), cab.texto("Num_NF"), 25);

    // Products: fifteen lines, the unused ones left blank.
    produtos(p, folha, pos_(QStringLiteral("Produtos")), kLinhasProduto);

    // The service box: its lines, at least four, the ISS on the second and the services total on the fourth
    // (last sheet only), the special regime on the fifth.
    const QString parte = origem_ == QLatin1String("LiqSaldo") ? QStringLiteral("(PARTE)") : QString();
    QList<QPair<QString, QString>> servicos;
    QStringList bolsas;
    QString ultimaTurma;
    for (const LinhaEmiNF& l : folha) {
        if (l.parcela()) {
            servicos << qMakePair(DescricaoParcela(l, QStringLiteral("Mensalidade ")) + ' ' + l.texto("Parte_Mens") + ' ' + parte,
                                  FormataMoeda(l.valor("Vlr_Men")));
            if (l.valor("Vlr_Mul") != db::Money())
                servicos << qMakePair(QStringLiteral("Multa por atraso no pagamento"), FormataMoeda(l.valor("Vlr_Mul")));
            // One discount text per class, again relying on the instalments of a class being
            // adjacent. At most four are kept, because the fifth row of this area is taken by the
            // nature-of-services text on the last sheet.
            if (l.texto("Turma") != ultimaTurma && l.valor("Bolsa") != db::Money() && parte.isEmpty()) {
                ultimaTurma = l.texto("Turma");
                if (bolsas.size() < 4)
                    bolsas << percentual(l["Bolsa"])
                                  + (Lirvane(l) ? QStringLiteral(" % DESCONTO PROMOCIONAL NO NÍVEL ")
                                                : QStringLiteral(" % DESCONTO PROMOCIONAL NA TURMA "))
                                  + l.texto("Turma");
            }
        } else if (l.taxa()) {
            servicos << qMakePair(l.texto("Dsc_Tax"), FormataMoeda(l.valor("Vlr_Tax")));
        }
    }
    const QPointF srv = pos_(QStringLiteral("Servicos"));
    // With a single service the loop still runs to index 3, so the ISS is placed 4.2 mm and the
    // services total 12.6 mm below the start of the box.
    const int linhasCaixa = std::max<int>(servicos.size(), 4);
    for (int i = 0; i < linhasCaixa; ++i) {
        const double y = srv.y() + i * kAlturaLinha;
        if (i < servicos.size()) {
            texto(p, {srv.x(), y}, servicos[i].first, 120);
            texto(p, {srv.x() + 120, y}, servicos[i].second, 25, Qt::AlignRight);
        }
        if (ultima && i == 1)
            texto(p, {srv.x() + 150, y}, FormataMoeda(cab.valor("Vlr_ISS")), 25, Qt::AlignRight);
        if (ultima && i == 3)
            texto(p, {srv.x() + 150, y}, FormataMoeda(cab.valor("Vlr_Ser")), 25, Qt::AlignRight);
    }
    texto(p, pos_(QStringLiteral("RegEspecial")), sessao().RegEspecial, 60);

    const QPointF bol = pos_(QStringLiteral("Bolsas"));
    for (int i = 0; i < bolsas.size(); ++i)
        texto(p, {bol.x(), bol.y() + i * kAlturaLinha}, bolsas[i], 180);

    const QPointF rod = pos_(QStringLiteral("Rodape"));
    // Sheets before the last end here, with the continuation text and the number, so the totals,
    // the carrier and the additional texts are printed once per invoice.
    if (!ultima) {
        texto(p, {rod.x() - 80, rod.y()}, QStringLiteral("CONTINUA NO PRÓXIMO FORMULÁRIO"), 75);
        texto(p, rod, cab.texto("Num_NF"), 25);
        if (!cab.texto("Num_ISF").isEmpty())
            texto(p, {rod.x() + 25, rod.y()}, QStringLiteral("I.F.E."), 15);
        nota.pages << p;
        return;
    }
    // Row index 4, right under the four discount rows at most.
    if (cab.valor("Vlr_ISS") != db::Money())
        texto(p, {bol.x(), bol.y() + 4 * kAlturaLinha},
              QStringLiteral("Natureza dos Serviços: Ensino             Código Fiscal: XL"), 180);
    const QPointF tot = pos_(QStringLiteral("Totais"));
    const char* totais[] = {"Vlr_BasICMS", "Vlr_ICMS", "Vlr_BasICMSSbs", "Vlr_ICMSSbs", "Vlr_Prd",
                            "Vlr_Frt", "Vlr_Seg", "Vlr_Out", "Vlr_IPI", "Vlr_Tot"};
    // Two rows of five, 37 mm apart across and 6 mm down. Vlr_Out has index 7, so column 7 % 5 = 2
    // and row 7 / 5 = 1: 74 mm to the right and 6 mm down.
    for (int i = 0; i < 10; ++i)
        texto(p, {tot.x() + (i % 5) * 37, tot.y() + (i / 5) * 6}, FormataMoeda(cab.valor(totais[i])), 35, Qt::AlignRight);
    transporte(p, cab, pos_(QStringLiteral("Transportador")), pos_(QStringLiteral("Volumes")));
    const QPointF inf = pos_(QStringLiteral("InfCpl"));
    db::Query cpl(c_, "SELECT Dsc_InfCpl FROM TbCFO WHERE Cod_CFO = :Cod_CFO");
    cpl.bind("Cod_CFO", cab.texto("Cod_CFO")).exec();
    QStringList adicionais = cpl.first() ? cpl.value(0).asString().split('\n') : QStringList();
    // Aggregates without GROUP BY return one row even for an invoice without products; bool_or is
    // then null and neither text is added. A product of type 'C' brings both texts, one of type
    // 'L' only the first. The percentage loses its trailing zeros and is cut to five characters,
    // so 12.50 becomes "12.5".
    db::Query aux(c_, R"(
SELECT bool_or(R.Flg_TipPrd IN ('L', 'C')), bool_or(R.Flg_TipPrd = 'C'),
       (SELECT left(trim_scale(max(Des_Cjt))::text, 5) FROM TbParametros)
  FROM TbProdutosNFEmi P JOIN TbProdutos R ON R.Cod_Prd = P.Cod_Prd
 WHERE P.Cod_NF = :CodNF)");
    aux.bind("CodNF", cab["Cod_NF"]).exec();
    if (aux.first() && aux.value(0).asString() == QLatin1String("true"))
        adicionais << QStringLiteral("Imunidade Art. 150, Inc. VI,d da CF.");
    if (aux.first() && aux.value(1).asString() == QLatin1String("true"))
        adicionais << QStringLiteral("DESCONTO PROMOCIONAL ") + aux.value(2).asString() + QStringLiteral("% INCLUSO NO PRODUTO");
    // Blank lines from the stored text are taken out, so the rest print without gaps.
    adicionais.removeAll(QString());
    for (int i = 0; i < adicionais.size(); ++i)
        texto(p, {inf.x(), inf.y() + i * kAlturaLinha}, adicionais[i], 120);
    texto(p, rod, cab.texto("Num_NF"), 25);
    if (!cab.texto("Num_ISF").isEmpty())
        texto(p, {rod.x() + 25, rod.y()}, QStringLiteral("I.F.E."), 15);
    nota.pages << p;
}

// Builds the whole entry invoice on a single sheet, without a service box or continuation. An
// empty list returns a model without pages.
report::PageModel TFrmImpEmiNF::QRPImpEmiNFEnt(const QList<LinhaEmiNF>& linhas)
{
    report::PageModel nota;
    if (linhas.isEmpty())
        return nota;
    const LinhaEmiNF& cab = linhas.first();
    nota = modeloCarta(QStringLiteral("Nota Fiscal de entrada ") + cab.texto("Num_NF"));
    report::Page p;
    Cabecalho(p, cab, true);
    // The number of lines as the limit means no cut, since there cannot be more products than
    // lines.
    produtos(p, linhas, pos_(QStringLiteral("Produtos")), int(linhas.size()));
    const QPointF tot = pos_(QStringLiteral("Totais"));
    const char* totais[] = {"Vlr_BasICMS", "Vlr_ICMS", "Vlr_Prd", "Vlr_Tot"};
    for (int i = 0; i < 4; ++i)
        texto(p, {tot.x() + i * 37, tot.y()}, FormataMoeda(cab.valor(totais[i])), 35, Qt::AlignRight);
    transporte(p, cab, pos_(QStringLiteral("Transportador")), pos_(QStringLiteral("Volumes")));
    db::Query cpl(c_, "SELECT Dsc_InfCpl FROM TbCFO WHERE Cod_CFO = :Cod_CFO");
    cpl.bind("Cod_CFO", cab.texto("Cod_CFO")).exec();
    if (cpl.first())
        texto(p, pos_(QStringLiteral("InfCpl")), cpl.value(0).asString(), 120);
    const QPointF rod = pos_(QStringLiteral("Rodape"));
    if (!cab.texto("Num_ISF").isEmpty())
        texto(p, {rod.x() + 25, rod.y()}, QStringLiteral("I.F.E."), 15);
    // The number has its own place on the entry form; company "002" uses the position of the
    // outgoing one.
    texto(p, sessao().Cod_Emp.trimmed() == QLatin1String("002") ? pos_(QStringLiteral("Num_NF")) : pos_(QStringLiteral("Num_NF_Ent2")),
          cab.texto("Num_NF"), 25);
    nota.pages << p;
    return nota;
}
