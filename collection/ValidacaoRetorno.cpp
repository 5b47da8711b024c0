/*
 * Checks a bank return file line by line and prints the resulting log. ValidaRetorno passes the
 * first line to confereHeader and keeps the credit date it returns, then hands the following lines
 * to confereDetalhe up to the first one starting with '9'. The state they share is one
 * ValidacaoRetorno, to which a Linha object per line adds fault texts and counts. Totals close the
 * log only when something was written to it, so callers can tell an approved file by the empty
 * log. TFRMRelVal::Relatorio turns such a log into a report.
 */
#include "collection/ValidacaoRetorno.h"

#include "collection/Tolbrin.h"
#include "core/session/TFrmLoginSatelite.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"


namespace tolbrin {

const QString kRetornoAprovado = QStringLiteral(
    " ESTE ARQUIVO DE RETORNO FOI APROVADO PELA VALIDAÇÃO!\r\rSiga os passos abaixo:\r"
    "------------------------------------\r1) Processe este arquivo de retorno na opção do menu: Operar Cobrança, \r"
    "   Operar Retorno e Processar Retorno de Cobrança.\r\r2) Consulte as Liquidações de Cobrança deste arquivo na "
    "opção do menu:\r   Operar Cobrança, Operar Retorno e Consultar Retorno. Verifique se\r   há Erros de Liquidações "
    "e Liquidações Não Encontradas na FF do aluno.");
const QString kPerguntaLogValidacao = QStringLiteral(
    "Arquivo está DANIFICADO!\rDeseja visualizar o log de erros ocorridos na validação deste arquivo?");

namespace {


// The digit test comes with the zero test because toLongLong also yields 0 for text it cannot
// convert. Surrounding blanks are trimmed first, so "000123" passes as 123 while "000000" fails.
bool numeroNaoZero(const QString& t) { return CampoDeDigitos(t.trimmed()) && t.trimmed().toLongLong() != 0; }

// The checks of one line: each failing test adds its text under the line's title; a line with no failure leaves
// no title.
class Linha {
public:
    Linha(const QByteArray& l, ValidacaoRetorno& v, const QString& titulo) : l_(l), v_(v), inicio_(v.log.size())
    {
        // The title goes in before any test runs, and inicio_ holds the log size from before it,
        // so fecha can tell whether anything followed.
        v_.log << titulo;
    }
    QString campo(int pos, int tam) const { return CampoRetorno(l_, pos, tam); }
    // Positions count from 1, as in the messages. This only asks that the line reaches the field's
    // first position: a field filled with blanks still passes.
    bool presente(int pos) const { return l_.size() >= pos; }
    // Adds the text (with " - " + v + ": " in front when the value is to be shown) unless the test holds.
    void exige(bool ok, const QString& texto) { if (!ok) v_.log << texto; }
    // Builds the " - " prefix itself, so texts given here start with the message, while texts
    // given straight to exige carry their own " - ". A field "05" at 2,2 logs " - 05: Tipo de
    // inscrição...".
    void exigeValor(bool ok, int pos, int tam, const QString& texto) { exige(ok, " - " + campo(pos, tam) + ": " + texto); }
    void fecha()
    {
        // One entry more than inicio_ means that only the title was added, so it is taken back.
        // Otherwise the line counts once, however many faults it has. Each Linha must be closed on
        // every path, or its title stays and the count is short.
        if (v_.log.size() == inicio_ + 1)
            v_.log.removeLast();
        else
            ++v_.linhasComProblema;
    }

private:
    const QByteArray& l_;
    ValidacaoRetorno& v_;
    qsizetype inicio_;
};

// Tests the fixed literals and positions of the first line and returns the six characters at 380,
// which confereDetalhe compares with each line's credit date. The date is returned even when the
// header has faults.
QString confereHeader(const QByteArray& l, ValidacaoRetorno& v)
{
    Linha h(l, v, "Linha nº 1 (Header):");
    const QString credito = h.campo(380, 6);
    // A blank header gets this single fault instead of one for each field.
    if (l.trimmed().isEmpty()) {
        h.exige(false, " - Linha está em branco.");
    } else {
        h.exigeValor(h.campo(1, 1) == "0", 1, 1, "Dígito de Identificação \"0\" na linha de header está Inválido(posição: 1,1).");
        h.exigeValor(h.campo(2, 1) == "2", 2, 1, "Identificação do arquivo \"2\" na linha de header está Inválido(posição: 2,1). ");
        h.exigeValor(h.campo(3, 7).toUpper() == "RETORNO", 3, 7,
                     "Literal do arquivo \"Retorno\" linha de header está Inválido (posição: 3,7)");
        h.exige(h.campo(10, 2) == "01", " - Código do serviço na linha de header está Inválido(posição: 10,2.");
        // The field is 15 wide and the word has 8 letters, so the padding is trimmed before
        // comparing. The expected word is written without a cedilla.
        h.exigeValor(h.campo(12, 15).trimmed().toUpper() == "COBRANCA", 12, 15,
                     "Literal do serviço COBRANÇA na linha de header está Inválido (posição 12,15).");
        h.exigeValor(h.campo(77, 3) == "237", 77, 3,
                     "Nº do Bradesco na Câmara Conpensação(237) na linha de header está Inválido(Posição: 77,3).");
        h.exige(h.presente(40), " - Codigo da empresa no banco na linha de header está Inválido (posição: 40,7).");
        h.exige(h.campo(80, 15).trimmed().toUpper() == "BRADESCO",
                " - Nome do banco por extenso na linha de header está Inválido (posição: 80,15).");
        h.exige(h.presente(380), " - Data do pagamento do retorno na linha de header está Inválido (posição: 380,6).");
        h.exige(h.campo(395, 6) == "000001", " - 1o numero sequecial na linha de header está Inválido(posição: 395,6).");
    }
    h.fecha();
    return credito;
}

// Tallies the lines by occurrence code for the totals. Codes outside these groups are counted
// nowhere here, and the tally does not depend on whether the line passes its checks.
void contaOcorrencia(const QString& ocorrencia, ValidacaoRetorno& v)
{
    if (ocorrencia == "02")
        ++v.aceites;
    else if (ocorrencia == "06" || ocorrencia == "15" || ocorrencia == "16")
        ++v.liquidacoes;
    else if (ocorrencia == "10")
        ++v.caducados;
    else if (ocorrencia == "03")
        ++v.rejeicoes;
}

// Checks one detail line, where n is its number in the file counted from 1 and credito is the
// header's credit date. All tests run even after a failure, so a line can log several faults under
// one title.
void confereDetalhe(const QByteArray& l, int n, const QString& credito, const ContaRetorno& conta, ValidacaoRetorno& v)
{
    ++v.linhasDetalhe;
    Linha d(l, v, "Linha nº " + QString::number(n) + ": ");
    // A line this short has no fields worth testing. It still counts in linhasDetalhe, and fecha
    // has to run before the early return so that it counts as a problem line too.
    if (l.size() < 2) {
        d.exige(false, " - Linha está em branco.");
        d.fecha();
        return;
    }
    const QString ocorrencia = d.campo(109, 2);
    contaOcorrencia(ocorrencia, v);
    d.exigeValor(d.campo(1, 1) == "1", 1, 1, "Dígito de Identificação está Inválido(posição:1,1).");
    d.exigeValor(QStringList{"01", "02", "03", "98", "99"}.contains(d.campo(2, 2)), 2, 2,
                 "Tipo de inscrição da empresa está Inválido(na posição:2,2).");
    d.exigeValor(CampoDeDigitos(d.campo(4, 14)), 4, 14, "Nº de inscrição da empresa está Inválido(na posição:4,14).");
    d.exige(d.campo(18, 2) == "00", " - Campo está Inválido(na posição:18,2).");
    d.exige(d.campo(21, 1) == "0", " - Campo (na posição:21,1) está Inválido.");
    // This test and the next three compare text, not numbers, so the account's values must have
    // the file's widths and leading zeros: "12345" does not match "0012345".
    d.exigeValor(d.campo(22, 3) == conta.CartCobBco, 22, 3,
                 "Nº da Carteira no banco não confere com a da Franquia(na posição:22,3).");
    d.exigeValor(d.campo(25, 5) == conta.AgCobBco, 25, 5, "Agência não confere com a da Franquia(na posição:25,5).");
    d.exigeValor(d.campo(30, 7) == conta.CntCobBco, 30, 7,
                 "Conta corrente  não confere com a da Franquia(na posição:30,7).");
    d.exigeValor(d.campo(37, 1) == conta.DigCobBco, 37, 1, "Digito da conta não confere com a da Franquia(na posição:37,1).");
    d.exigeValor(d.presente(38), 38, 5, "Período do curso está Inválido(na posição:38,5).");
    d.exigeValor(numeroNaoZero(d.campo(43, 6)), 43, 6, "Código do aluno está Inválido(na posição:43,6).");
    d.exigeValor(numeroNaoZero(d.campo(49, 3)), 49, 3, "Código do curso está Inválido(na posição:49,3).");
    d.exigeValor(numeroNaoZero(d.campo(52, 3)), 52, 3, "Nível do curso está Inválido(na posição:52,3).");
    // The title key's payment plan: the message names it, so the plan's positions are the ones tested.
    d.exigeValor(numeroNaoZero(d.campo(58, 3)), 58, 3, "Plano de pagamento do aluno está Inválido(na posição:58,3).");
    d.exigeValor(numeroNaoZero(d.campo(61, 2)), 61, 2, "Parcela do pagamento do curso está Inválido(na posição:61,2).");
    // Here the field must be all zeros. The digit test is needed because letters would also
    // convert to 0 and pass.
    d.exigeValor(CampoDeDigitos(d.campo(63, 8)) && d.campo(63, 8).toLongLong() == 0, 63, 8,
                 "Campo zeros está Inválido(na posição:63,8).");
    d.exigeValor(numeroNaoZero(d.campo(108, 1)), 108, 1, "Carteira está Inválido(na posição:108,1).");
    const QString desconhecida = "Identificação de cobrança desconhecida(na posição:109,2).";
    d.exigeValor(OcorrenciaConhecida(ocorrencia), 109, 2, desconhecida);
    d.exigeValor(CampoDeDigitos(ocorrencia), 109, 2, desconhecida);
    d.exige(d.presente(117), " - Identificação do titulo no banco está em branco(na posição:117,10).");
    d.exige(d.presente(111), " - Data de ocorrência do boleto no banco está em branco(na posição:111,6).");
    d.exige(d.presente(166), " - Banco cobrador está em branco(na posição:166,3).");
    // Two different messages: one when the line ends before the field, the other when the field is
    // there but is not made of digits.
    if (!d.presente(169))
        d.exige(false, " - Agência cobradora está em branco(na posição:169,5).");
    else
        d.exigeValor(CampoDeDigitos(d.campo(169, 5)), 169, 5, "Agência cobradora está inválida (na posição:169,5).");
    d.exige(CampoDeDigitos(d.campo(254, 13)), " - Valor pago está Inválido(na posição:254,13).");
    const QString creditoLinha = d.campo(296, 6);
    // A blank or zeroed date is reported as such and not as a mismatch. Any other date must equal
    // the header's text exactly, for example "150324" on both.
    if (!numeroNaoZero(creditoLinha))
        d.exige(false, " - Data do crédito está em branco ou zerada(na posição:296,6)");
    else
        d.exigeValor(creditoLinha == credito, 296, 6,
                     "Data do crédito do boleto no banco está diferente da data de crédito do retorno(na posição:296,6).");
    d.exige(d.presente(395), " - Número sequencial de registro está em branco(na posição:395,6).");
    d.fecha();
}

void totais(ValidacaoRetorno& v)
{
    const QString pontos(180, '.');
    v.log << " " << pontos << "Total de registros neste retorno: " + QString::number(v.linhasDetalhe)
          << "Total de linhas c/ liquidação: " + QString::number(v.liquidacoes)
          << "Total de linhas c/ aceite de registros: " + QString::number(v.aceites)
          << "Total de linhas c/ registros rejeitados: " + QString::number(v.rejeicoes) << pontos
          << "Nº de linhas do arquivo que apresentaram problemas: " + QString::number(v.linhasComProblema);
}

}  // namespace

// Runs the whole validation. An empty list is accepted: value(0) then gives an empty line, which
// is logged as a blank header, and the trailer test below fails as well.
ValidacaoRetorno ValidaRetorno(const QList<QByteArray>& linhas, const ContaRetorno& conta)
{
    ValidacaoRetorno v;
    const QString credito = confereHeader(linhas.value(0), v);
    // The spacing is added only after header faults, since adding it always would leave the log of
    // a faultless file non-empty.
    if (!v.log.isEmpty())
        v.log << " " << " ";
    qsizetype i = 1;
    bool trailer = false;
    // The loop stops just after the trailer, leaving i as the trailer's number counted from 1.
    // Only the first character of that line is looked at.
    for (; i < linhas.size() && !trailer; ++i) {
        trailer = linhas[i].startsWith('9');
        if (!trailer)
            confereDetalhe(linhas[i], int(i + 1), credito, conta, v);
    }
    if (!trailer || i < linhas.size()) {
        v.log << " " << " Linha nº " + QString::number(i) + " (trailler):"
              << " - Arquivo está sem Trailler ou com registro após o Trailler.";
        // This fault is logged without a Linha object, so it has to be counted by hand.
        ++v.linhasComProblema;
    }
    if (!v.log.isEmpty())
        totais(v);
    return v;
}

// Lays the log out as one text column, one detail band per entry. FrmLogin may be null, in which
// case the unit and operator texts are left empty.
report::PageModel TFRMRelVal::Relatorio(const QString& arquivo, const QStringList& log)
{
    const TFrmLoginSatelite* login = Tolbrin::instance().FrmLogin;
    report::Report rpt;
    rpt.documentName = "Validador de Retorno";
    rpt.page.paper = QPageSize::A4;
    rpt.font.setPointSize(8);
    report::Band& t = rpt.title(30);
    t.expr({150, 0, 45, 5}, [](const report::Context& c) { return c.printedAt().toString("dd/MM/yyyy hh:mm"); });
    t.text({0, 0, 30, 5}, "PELX -").bold();
    t.text({0, 6, 190, 5}, "Ocorrências de erros na validação do arquivo de retorno: " + arquivo);
    t.text({0, 12, 190, 5}, "VALIDADOR DE ARQUIVO DE RETORNO PARA O SISTEMA Tolbrin").bold();
    t.text({0, 18, 15, 5}, login ? login->Sgl_Uni + ":" : QString());
    t.text({15, 18, 120, 5}, login ? login->Nom_Ope : QString());
    t.text({135, 18, 30, 5}, " Tolbrin");
    rpt.detail(4).field({0, 0, 190, 4}, "Linha");
    // The rows start with a blank one, which leaves a gap under the title and gives the report a
    // row even when the log is empty.
    QList<QVariantList> linhas{{QString(" ")}};
    for (const QString& l : log)
        linhas << QVariantList{l};
    // The column name must be the one the detail band's field asks for.
    report::RowsSource fonte({"Linha"}, linhas);
    return rpt.render(fonte);
}

}  // namespace tolbrin
