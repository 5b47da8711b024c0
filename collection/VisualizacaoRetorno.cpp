/*
 * Turns the lines of a return file into display rows and prints them. VisualizaRetorno collects
 * the detail lines, looks up all their documents in one PesqDoc call and then builds a row per
 * line, mixing file fields with the student data found. TFrmRelVisRet::Relatorio feeds those rows
 * to the report by column name. Nothing is validated here: what cannot be found is shown as "-".
 */
#include "collection/VisualizacaoRetorno.h"

#include "collection/TDMTolbrin.h"
#include "collection/Tolbrin.h"
#include "core/kit/Valores.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/DataSource.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace tolbrin {

namespace {

// These names match the row values by position. A change of order here must also be made where
// VisualizaRetorno builds each row, or values print under the wrong titles.
const QStringList kColunas{"NNumDoc", "Cod_Alu", "NomeAlu", "DataCred", "Nivel", "Num_Par",
                           "Vlr_pago", "Dsc_Ocorr", "NumSeq", "CARTEIRA", "agencia", "conta"};

QString ouTraco(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("-") : t; }

// Puts slashes between three pairs of characters starting at inicio, without checking that they
// form a date: "150324" becomes "15/03/24".
QString dataBarras(const QByteArray& l, int inicio)
{
    return CampoRetorno(l, inicio, 2) + "/" + CampoRetorno(l, inicio + 2, 2) + "/" + CampoRetorno(l, inicio + 4, 2);
}

// The digits of the field as cents, "#,##0.00".
QString valorPago(const QByteArray& l)
{
    // Characters that are not digits are skipped, so "0000000012345" gives 12345 cents, or 123.45.
    // A field without digits converts to 0 and shows as a zero amount.
    QString digitos;
    for (QChar c : CampoRetorno(l, 254, 13))
        if (c.isDigit())
            digitos += c;
    return FormataMoeda(db::Money::fromCents(digitos.toLongLong()));
}

}  // namespace

VisualizacaoRetorno VisualizaRetorno(db::Connection& c, const QList<QByteArray>& linhas)
{
    VisualizacaoRetorno v;
    // Must come before linhas[0] is read, which needs at least one line.
    if (linhas.isEmpty())
        return v;
    v.credito = dataBarras(linhas[0], 380);
    QList<QByteArray> detalhes;
    // Stops at the first line starting with '9', so neither the trailer nor what follows it
    // becomes a row.
    for (qsizetype i = 1; i < linhas.size() && !linhas[i].startsWith('9'); ++i)
        detalhes << linhas[i];
    QStringList documentos;
    // Lines that end before position 117 have no document to look up. They still get a row below,
    // with "-" as the document.
    for (const QByteArray& l : detalhes)
        if (l.size() >= 117)
            documentos << CampoRetorno(l, 117, 10);
    const QHash<QString, DocumentoPesquisado> achados = TDMTolbrin(c).PesqDoc(documentos);
    for (const QByteArray& l : detalhes) {
        const QString doc = l.size() >= 117 ? CampoRetorno(l, 117, 10) : QStringLiteral("-");
        const auto d = achados.constFind(doc);
        // When the document is not found only the student's columns fall back to "-"; those read
        // from the file are still filled.
        const bool achou = d != achados.constEnd();
        v.linhas << QStringList{doc,
                                achou ? ouTraco(QString::number(d->Cod_Alu)) : "-",
                                achou ? ouTraco(d->Nom_Alu.left(50)) : "-",
                                dataBarras(l, 296),
                                achou ? ouTraco(d->Sgl_Niv.left(15)) : "-",
                                achou ? ouTraco(QString::number(d->Num_Par)) : "-",
                                valorPago(l),
                                TextoOcorrencia(CampoRetorno(l, 109, 2)).left(40),
                                l.size() >= 395 ? CampoRetorno(l, 395, 6) : QStringLiteral("-"),
                                CampoRetorno(l, 22, 3),
                                CampoRetorno(l, 25, 5),
                                CampoRetorno(l, 30, 7) + "-" + CampoRetorno(l, 37, 1)};
    }
    return v;
}

report::PageModel TFrmRelVisRet::Relatorio(const QString& arquivo, const ContaRetorno& conta, const VisualizacaoRetorno& v)
{
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    report::Report rpt;
    rpt.documentName = "Visualização do arquivo de Retorno";
    rpt.page.paper = QPageSize::A4;
    rpt.page.orientation = QPageLayout::Landscape;
    rpt.font.setPointSize(7);
    report::Band& cab = rpt.pageHeader(34);
    cab.text({0, 0, 20, 5}, " PELX ").bold();
    cab.text({20, 0, 25, 5}, " Tolbrin");
    cab.text({50, 0, 150, 5}, "VISUALIZADOR DE CONTEÚDO DE ARQUIVO DE RETORNO").bold();
    cab.expr({220, 0, 25, 5}, [](const report::Context& c) { return c.printedAt().date().toString("dd/MM/yyyy"); });
    cab.expr({250, 0, 30, 5}, [](const report::Context& c) { return "Página : " + QString::number(c.pageNumber()); });
    cab.text({0, 6, 150, 5}, login ? login->Sgl_Uni + ":" + login->Nom_Ope : QString());
    cab.text({0, 12, 120, 5}, "Arquivo:" + arquivo);
    cab.text({120, 12, 80, 5}, "Data de Crédito do Arquivo:" + v.credito);
    cab.text({0, 18, 50, 5}, "Agência:" + conta.AgCobBco);
    cab.text({50, 18, 70, 5}, "Conta Corrente:" + conta.CntCobBco + "-" + conta.DigCobBco);
    cab.text({120, 18, 50, 5}, "Carteira:" + conta.CartCobBco);
    // Column edges: 12 values for 11 titles, column i running from x[i] to x[i + 1]. The second
    // goes from 22 to 95, so its title is 73 wide and its detail 72, one less to keep columns
    // apart. A new column needs an entry in all three lists.
    const QList<double> x{0, 22, 95, 112, 135, 148, 168, 228, 240, 253, 266, 285};
    const QStringList titulos{"Documeto", "Referente ao aluno:", "Crédito", "Nível", "Parcela", "Valor Pago",
                              "Tipo de Ocorrência", "Linha", "Carteira", "Agencia", "C.Corrente"};
    // The empty name marks the student column, which is drawn after the loop by an expression
    // joining code and name. A document not found therefore prints "---".
    const QStringList campos{"NNumDoc", "", "DataCred", "Nivel", "Num_Par", "Vlr_pago", "Dsc_Ocorr", "NumSeq",
                             "CARTEIRA", "agencia", "conta"};
    report::Band& d = rpt.detail(4);
    for (qsizetype i = 0; i < titulos.size(); ++i) {
        cab.text({x[i], 27, x[i + 1] - x[i], 5}, titulos[i]).bold();
        if (!campos[i].isEmpty())
            d.field({x[i], 0, x[i + 1] - x[i] - 1, 4}, campos[i]);
    }
    d.expr({x[1], 0, x[2] - x[1] - 1, 4}, [](const report::Context& c) { return c.text("Cod_Alu") + "-" + c.text("NomeAlu"); });
    rpt.pageFooter(6).text({0, 0, 280, 5}, "Atenção: Este relatório somente tem suas informações válidas se estiver "
                                           "sido aprovado pela validação de retornos.");
    QList<QVariantList> linhas;
    for (const QStringList& l : v.linhas) {
        QVariantList r;
        for (const QString& t : l)
            r << t;
        linhas << r;
    }
    report::RowsSource fonte(kColunas, linhas);
    return rpt.render(fonte);
}

}  // namespace tolbrin
