/*
 * Prints the fiscal coupon of a document on the ECF printer, then records the coupon's number in
 * the database. The document's rows become ItemCupom values, and a Cupom object sends their lines
 * while gathering the total and the footer texts, so the items must go before the total and the
 * total before the footer. The printer steps signal trouble by throwing AbortoECF, and the boolean
 * handed back tells the emission form whether to close. A coupon that was printed but not recorded
 * is cancelled again if it is still the printer's last one.
 */
#include "fiscal/CupomFiscal.h"

#include "core/data/TDmCaixa2.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "fiscal/TFrmEmiNF.h"
#include "fiscal/UtilitCupom.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Three kinds of row share one column list, with NULL where a column does not apply: products,
// instalments ('M' plus the key) and fees ('T'). An instalment of 102.00 with a fine of 2.00 comes
// out as Vlr_Men 100.00 and Vlr_Mul 2.00. The fee text loses its prefix, so "TAXA DE MATRICULA"
// becomes "MATRICULA". The "C" collation sorts by byte, which puts codes starting with a digit
// first, then M, then T. A document that does not exist leaves Doc empty, and the cross join then
// gives no rows.
const char* const kQryCupomFis = R"(
WITH Doc AS (SELECT N.Vlr_ISS, N.Cod_Alu FROM TbNFEmitida N WHERE N.Cod_NF = :CodNF),
LV AS (SELECT max(sNumPerLV) AS Per, max(Des_Cjt) AS Des_Cjt FROM TbParametros),
Itens AS (
  SELECT P.Cod_Prd, P.Qtd_Prd::text AS Qtd_Prd, P.Prc_Prd, coalesce(P.Per_ICMS, 0) <> 0 AS ComICMS,
         CASE WHEN R.Flg_TipPrd = 'C' THEN R.Dsc_NF || ' ' || coalesce(Nv.Sgl_Niv, '') ELSE R.Dsc_NF END AS Descr_Prod,
         R.Flg_TipPrd AS TipoProduto, R.Flg_TipPrd = 'C' AND coalesce(LV.Des_Cjt, 0) <> 0 AS DescontoConjunto,
         NULL::numeric AS Vlr_Men, NULL::numeric AS Vlr_Mul, NULL::integer AS Cod_Tax, NULL::integer AS Qtd,
         NULL::numeric AS Vlr_Tax, NULL::varchar AS Dsc_Tax
    FROM TbProdutosNFEmi P
    JOIN TbProdutos R ON R.Cod_Prd = P.Cod_Prd
    LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = R.Cod_Cur AND Nv.Num_Niv = R.Num_Niv
    CROSS JOIN LV
   WHERE P.Cod_NF = :CodNF
  UNION ALL
  SELECT 'M' || S.Cod_Cur || S.Num_Niv || S.Num_Tur || S.Num_Par || S.Pla_Pgto, NULL, NULL, false,
         CASE WHEN S.Num_Per = LV.Per THEN 'Mensalidade do nível ' || Nv.Sgl_Niv || '.' || S.Num_Par || '-' || S.Pla_Pgto
              ELSE 'Mensalidade da turma ' || Nv.Sgl_Niv || '.' || S.Num_Tur || ' ' || S.Num_Par || '-' || S.Pla_Pgto END,
         NULL, false, S.Vlr_Tot - coalesce(S.Vlr_Mul, 0), coalesce(S.Vlr_Mul, 0), NULL, NULL, NULL, NULL
    FROM TbServicosNFEmi S
    CROSS JOIN LV
    LEFT JOIN TbNiveis Nv ON Nv.Cod_Cur = S.Cod_Cur AND Nv.Num_Niv = S.Num_Niv
   WHERE S.Cod_NF = :CodNF AND S.Num_Par IS NOT NULL
  UNION ALL
  SELECT 'T', NULL, NULL, false, NULL, NULL, false, NULL, NULL, S.Cod_Tax, S.Qtd, S.Vlr_Tot,
         regexp_replace(X.Dsc_Tax, '^(TAXA DE |TAXA )', '')
    FROM TbServicosNFEmi S
    LEFT JOIN TbTaxas X ON X.Cod_Tax = S.Cod_Tax
   WHERE S.Cod_NF = :CodNF AND S.Cod_Tax IS NOT NULL)
SELECT I.*, coalesce(Doc.Vlr_ISS, 0) <> 0 AS ComISS, Doc.Cod_Alu FROM Itens I CROSS JOIN Doc
 ORDER BY I.Cod_Prd COLLATE "C")";

// "0.000" of a quantity as its digits: "2" gives "2000".
QString digitosQuantidade(const QString& qtd)
{
    // An empty quantity stays empty so that ImprItensCupom can refuse the item; padding it would
    // turn it into "000".
    if (qtd.isEmpty())
        return {};
    // The fraction is filled or cut to three places, never rounded: "1.5" gives "1500" and
    // "0.1234" gives "0123".
    const QStringList partes = qtd.split(QLatin1Char('.'));
    return SoDigitos(partes.value(0) + partes.value(1).leftJustified(3, QLatin1Char('0')).left(3));
}

QString digitos(db::Money m) { return SoDigitos(m.toString()); }

// a × b / divisor, rounded half away from zero (amounts are not negative here).
std::int64_t divideArredondando(std::int64_t a, std::int64_t divisor) { return (2 * a + divisor) / (2 * divisor); }

// The state of one coupon being printed.
class Cupom {
public:
    // Nine entries, because PoeRodape increments the index before storing and entry 0 stays
    // unused. The 41 blanks mark an entry as free, and TextoRodape compares against exactly that
    // string.
    Cupom(TFrmEmiNF& form, const QList<ItemCupom>& itens) : form_(form), itens_(itens) { Rodape.fill(QString(41, QLatin1Char(' ')), 9); }

    void ImprimeItens()
    {
        for (const ItemCupom& item : itens_)
            ImprItensCupom(item);
    }
    // Valid only after ImprimeItens, which builds up TotalCupom. A total with the digits 12345
    // goes out as ".1001000000012345".
    QString TextoTotal() const
    {
        return QStringLiteral(".100100") + CompletaEsquerda(digitos(TotalCupom), 10, QLatin1Char('0'));
    }
    QString TextoRodape() const;

    db::Money TotalCupom;
    int QtdServicos = 0, QtdProdutos = 0, DescConjImpresso = 0, IndRodape = 0;
    QStringList Rodape;  // lines 1..8

private:
    void ImprItensCupom(const ItemCupom& item);
    void PoeRodape(const QString& texto)
    {
        // Once eight texts are stored, further ones are dropped silently instead of writing past
        // the list.
        if (IndRodape < 8)
            Rodape[++IndRodape] = texto;
    }
    // Sends one item line, checking the printer's status before and after it, so that trouble
    // stops the sequence at the line concerned. The extra text is added only when there is some,
    // and is then filled to 40 characters.
    static void EnviaLinha(const QString& linha, const QString& extra)
    {
        VerificaStatusECF(9);
        EnviaComandoECF(QStringLiteral(".01") + linha + (extra.isEmpty() ? QString() : CompletaDireita(extra, 40, QLatin1Char(' '))));
        VerificaStatusECF(9);
    }
    static QString Linha(const QString& codigo, const QString& qtd, const QString& unitario, const QString& total,
                         const QString& descricao, const QString& tributo)
    {
        // The printer reads these fields by position: 13 + 7 + 1 + 8 + 4 + 8 + 24 + 3 = 68
        // characters when each value fits its width. A quantity of 2 arrives as "2000" and is sent
        // as "0002000" followed by the fixed "0". Changing one width shifts all the fields after
        // it.
        return CompletaEsquerda(codigo, 13, QLatin1Char('0')) + CompletaEsquerda(qtd, 7, QLatin1Char('0')) + QLatin1Char('0')
               + CompletaEsquerda(unitario, 8, QLatin1Char('0')) + QStringLiteral("0000") + CompletaEsquerda(total, 8, QLatin1Char('0'))
               + CompletaDireita(descricao, 24, QLatin1Char(' ')) + CompletaDireita(tributo, 3, QLatin1Char(' '));
    }

    TFrmEmiNF& form_;
    QList<ItemCupom> itens_;
};

// The first letter of the code chooses the branch: M for an instalment, T for a fee, anything else
// a product. Each branch fills the same fields and adds to TotalCupom; the common part below then
// settles the tax code, sends the line and gathers the footer texts.
void Cupom::ImprItensCupom(const ItemCupom& item)
{
    const QString ecf = sessao().Flg_ECF;
    QString codigo, qtd, unitario, total, descricao, extra, tributo;
    if (item.Cod_Prd.startsWith(QLatin1Char('M'))) {
        // Instalments and fees need S in Flg_ECF and products need P. Leaving here, before the
        // counters and the total change, keeps an item that is not printed out of the coupon's
        // total.
        if (!ecf.contains(QLatin1Char('S')))
            return;
        // The leading M only tells the kind of row apart and is not printed; the rest is cut to
        // the 13 characters of the code field.
        codigo = item.Cod_Prd.mid(1, 13);
        qtd = QStringLiteral("00001000");
        unitario = total = digitos(item.Vlr_Men);
        // The line holds 24 characters of the description; what follows travels as the extra text.
        descricao = item.Descr_Prod.left(24);
        extra = item.Descr_Prod.mid(24, 40).trimmed();
        ++QtdServicos;
        // The fine is included here although this line carries only Vlr_Men, because it gets a
        // line of its own further down. With 100.00 and a fine of 2.00 the two lines add up to the
        // 102.00 counted.
        TotalCupom += item.Vlr_Men + item.Vlr_Mul;
        if (item.ComISS)
            tributo = sessao().Cod_IssECf;
    } else if (item.Cod_Prd.startsWith(QLatin1Char('T'))) {
        if (!ecf.contains(QLatin1Char('S')))
            return;
        codigo = QStringLiteral("T") + QString::number(item.Cod_Tax);
        qtd = digitosQuantidade(QString::number(item.Qtd));
        // The unit price is worked back from the stored total: 10.00 for 3 gives (2 × 1000 + 3) /
        // 6 = 333 cents, while the total is still sent as 10.00. A quantity of zero skips the
        // division and leaves the price empty, which the check below refuses.
        if (item.Qtd != 0)
            unitario = digitos(db::Money::fromCents(divideArredondando(item.Vlr_Tax.cents(), item.Qtd)));
        total = digitos(item.Vlr_Tax);
        descricao = item.Dsc_Tax.left(24);
        extra = item.Dsc_Tax.mid(24, 5).trimmed();
        ++QtdServicos;
        TotalCupom += item.Vlr_Tax;
        if (item.ComISS)
            tributo = sessao().Cod_IssECf;
    } else {
        if (!ecf.contains(QLatin1Char('P')))
            return;
        codigo = item.Cod_Prd;
        descricao = item.Descr_Prod.left(24);
        extra = item.Descr_Prod.mid(24, 40).trimmed();
        ++QtdProdutos;
        qtd = digitosQuantidade(item.Qtd_Prd);
        unitario = digitos(item.Prc_Prd);
        // The quantity's digits are thousandths, hence the divisor of 1000. For 1.5 at 9.99 that
        // is 1500 × 999 = 1498500, which rounds to 1499 cents.
        const db::Money totalItem = db::Money::fromCents(divideArredondando(qtd.toLongLong() * item.Prc_Prd.cents(), 1000));
        total = digitos(totalItem);
        TotalCupom += totalItem;
        // Products take their tax code from their own ICMS flag, whereas instalments and fees
        // follow the ISS flag of the whole document.
        if (item.ComICMS)
            tributo = sessao().Cod_IcmsECf;
    }
    if (qtd.isEmpty() || total.isEmpty() || unitario.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Campos do Cupom estão Inválidos! \r\n   (quantidade, valor ou preço)"));
        return;
    }
    if (tributo.trimmed().isEmpty())
        tributo = QStringLiteral("I  ");
    // Applies when the first product counted is a book or a book set; rows of instalments and fees
    // carry no product type.
    if ((item.TipoProduto == QLatin1String("L") || item.TipoProduto == QLatin1String("C")) && QtdProdutos == 1) {
        tributo = QStringLiteral("I  ");
        PoeRodape(QStringLiteral("Imunidade Art.150, inc.VI, d da CF"));
        // Moves the counter past 1, so the condition cannot hold again and the immunity text
        // enters the footer once.
        ++QtdProdutos;
    }
    EnviaLinha(Linha(codigo, qtd, unitario, total, descricao, tributo), extra);
    // The fine goes out as a second line with the same quantity and tax code, its code being the
    // item's followed by the document number. The opening words take 20 of the 24 characters, so
    // only four of the description fit on the line and the rest moves to the extra text.
    if (item.Vlr_Mul.cents() != 0) {
        const QString texto = QStringLiteral("Multa por atraso de ") + descricao + extra;
        const QString multa = digitos(item.Vlr_Mul);
        EnviaLinha(Linha(CompletaEsquerda(codigo + QString::number(form_.CodNF), 13, QLatin1Char('0')), qtd, multa, multa,
                         texto.left(24), tributo),
                   texto.mid(24, 40));
    }
    // Several book sets may carry the discount flag, but the footer mentions it once per coupon.
    if (item.DescontoConjunto && DescConjImpresso == 0) {
        PoeRodape(QStringLiteral("Desconto promocional no Conjunto"));
        DescConjImpresso = 1;
    }
}

// Builds the footer as a run of entries, each a "0" followed by 40 characters. It has to run after
// the items are printed, since they supply the texts in Rodape.
QString Cupom::TextoRodape() const
{
    const QString aluno = itens_.isEmpty() ? QString() : itens_.first().Cod_Alu;
    // Thirty dashes, ": " and a nine-character code make 41, so right(40) drops one dash. The
    // first item will do as the source, because the query repeats the document's student on each
    // row.
    QString t = QStringLiteral("0") + (QString(30, QLatin1Char('-')) + QStringLiteral(": ") + CompletaEsquerda(aluno, 9, QLatin1Char(' '))).right(40);
    // The asterisks and the 38 characters between them fill the 40 of an entry.
    if (sessao().Flg_ImpNomECF == QLatin1String("S"))
        t += QStringLiteral("0*") + CompletaDireita(form_.EdtNom_Dst->text(), 38, QLatin1Char(' ')) + QLatin1Char('*');
    for (int i = 1; i <= 7; ++i)
        if (Rodape.at(i) != QString(41, QLatin1Char(' ')))
            t += QLatin1Char('0') + CompletaDireita(Rodape.at(i), 40, QLatin1Char(' '));
    if (!sessao().Msg_ECf.isEmpty())
        t += QLatin1Char('0') + CompletaDireita(sessao().Msg_ECf, 40, QLatin1Char(' '));
    return t;
}

// The readings of the first coupon of the day; false (after saying so, or when the user cancelled the wait
// for the Z) when no coupon may be printed.
bool LeiturasDoDia()
{
    try {
        // An unreadable printer number makes this call throw, which ends in the catch below and
        // stops the coupon.
        if (!PrimeiroCupomDia())
            return true;
        ui::Prompts::information(QStringLiteral("Este é o primeiro cupom do dia (ou houve intervenção técnica).  \r\rSerá realizada "
                                                "automaticamente a Leitura X . \r\rO cupom fiscal solicitado será impresso em seguida."));
        LeituraX(1);
        // The X reading comes first; only the status "F", read after it, leads on to the Z
        // reduction.
        if (LeStatusReducaoZ() != QLatin1String("F"))
            return true;
        ui::Prompts::information(QStringLiteral("Este é o primeiro cupom do dia. Será realizada \rautomaticamente a Redução Z . "
                                                "\r\rO cupom fiscal solicitado será impresso em seguida."));
        // A result of 0 counts as failure.
        if (ReducaoZ(1) == 0)
            throw AbortoECF();
        // Answering No asks again; only Yes goes on to the coupon, and Cancel gives it up.
        for (;;) {
            const ui::Answer a = ui::Prompts::show({ui::Icon::Question, ui::Buttons::YesNoCancel,
                                                    QStringLiteral("Para imprimir um cupom de venda é necessário \raguardar o término da "
                                                                   "impressão da Redução Z.\r\r\rA Impressão da Redução Z foi finalizada ?"),
                                                    {}});
            if (a == ui::Answer::Yes)
                return true;
            if (a == ui::Answer::Cancel)
                return false;
        }
    } catch (const std::exception&) {
        ui::Prompts::error(QStringLiteral("Dia anterior não foi finalizado, não é possível prosseguir."));
        return false;
    }
}

// Steps 11 to 13: the coupon recorded in one transaction, tried three times; the failure of the last try.
std::optional<QString> GravaCupom(TFrmEmiNF& form, const QString& codigo)
{
    QString falha;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            ui::WaitCursor espera;
            // Each try opens its own transaction and commits as its last step, so a failed try
            // leaves nothing half recorded for the next one. An empty result means success.
            db::Transaction t(conexao());
            db::Query q(conexao(), "SELECT SpGeraCupomFiscal(:CodNF, :NomDst, :NumCPFDst, :Flg_EntSai, :Flg_NFRec, :RB, "
                                   ":FlgECF, :Codcupom)");
            q.bind("CodNF", form.CodNF).bind("NomDst", form.EdtNom_Dst->text()).bind("NumCPFDst", form.EdtNum_CPFCGCDst->text());
            q.bind("Flg_EntSai", TDmCaixa2::instance().TipoCFO2(form.CodNF) == QLatin1String("S") ? "S" : "E");
            q.bind("Flg_NFRec", "N").bind("RB", "N").bind("FlgECF", sessao().Flg_ECF).bind("Codcupom", codigo).exec();
            t.commit();
            return std::nullopt;
        } catch (const db::DbError& e) {
            falha = erros::Mensagem(e);
        } catch (const std::exception&) {
            falha = QStringLiteral("Erro na atualização do número do Cupom Fiscal. ");
        }
    }
    return falha;
}

// A coupon printed but not recorded is cancelled on the printer while it is still the last one.
void CancelaNaoGravado(const QString& codigo, const QString& falha)
{
    QString resultado;
    try {
        // The printer was released before recording, so it is connected again here. The number is
        // compared because ".05" acts on the last coupon, which by now may be another one.
        if (ConectaECF() && LeNumeroCupom() == codigo) {
            EnviaComandoECF(QStringLiteral(".05"));
            resultado = QStringLiteral("O cupom ") + codigo + QStringLiteral(" foi cancelado no ECF; o documento continua a ser emitido.");
        }
    } catch (const AbortoECF&) {
    }
    // Still empty when the connection failed, the number differed or the printer aborted; the user
    // is then told to cancel the coupon on the printer itself.
    if (resultado.isEmpty())
        resultado = QStringLiteral("O cupom ") + codigo + QStringLiteral(" não pôde ser cancelado no ECF: cancele-o no próprio ECF.");
    FechaECF();
    ui::Prompts::error(falha + QStringLiteral("\r\r") + resultado);
}

}  // namespace

QList<ItemCupom> QryCupomFis(db::Connection& c, int codNF)
{
    db::Query q(c, kQryCupomFis);
    q.bind("CodNF", codNF).exec();
    QList<ItemCupom> itens;
    while (q.next()) {
        ItemCupom i;
        i.Cod_Prd = q.value("Cod_Prd").asString();
        i.Qtd_Prd = q.value("Qtd_Prd").asString();
        i.Prc_Prd = db::Money::fromVariant(q.value("Prc_Prd").variant());
        i.ComICMS = q.value("ComICMS").variant().toBool();
        i.Descr_Prod = q.value("Descr_Prod").asString();
        // Trimmed because ImprItensCupom compares it with exactly "L" or "C".
        i.TipoProduto = q.value("TipoProduto").asString().trimmed();
        i.DescontoConjunto = q.value("DescontoConjunto").variant().toBool();
        i.Vlr_Men = db::Money::fromVariant(q.value("Vlr_Men").variant());
        i.Vlr_Mul = db::Money::fromVariant(q.value("Vlr_Mul").variant());
        i.Cod_Tax = q.value("Cod_Tax").asInt();
        i.Qtd = q.value("Qtd").asInt();
        i.Vlr_Tax = db::Money::fromVariant(q.value("Vlr_Tax").variant());
        i.Dsc_Tax = q.value("Dsc_Tax").asString();
        i.ComISS = q.value("ComISS").variant().toBool();
        i.Cod_Alu = q.value("Cod_Alu").asString();
        itens << i;
    }
    return itens;
}

// Takes the printer's number from its totals and looks for a document issued today whose coupon
// code carries that number at positions 11 to 13.
bool PrimeiroCupomDia()
{
    bool ok = false;
    const QString numero = Trecho(LeTotaisECF(QStringLiteral("1")), 4, 6);
    const int n = numero.toInt(&ok);
    if (!ok)
        throw std::runtime_error("número do ECF inválido");
    // A number below 1 counts as not the first coupon, so LeiturasDoDia does no readings.
    if (n < 1)
        return false;
    db::Query q(conexao(), "SELECT 1 FROM TbNFEmitida WHERE Flg_Sit = 'E' AND Dat_Sai >= current_date AND Dat_Sai < current_date + 1 "
                           "AND Cod_CpmFis IS NOT NULL AND substr(Cod_CpmFis, 11, 3) = :pNumECF LIMIT 1");
    // Bound as the text read, not as n, because the comparison is with three characters: "007"
    // would not match as 7.
    q.bind("pNumECF", numero).exec();
    return !q.first();
}

namespace {

// Runs the whole sequence, with each check placed before the step that depends on it. Most
// failures return true after a message and let the form close; false is kept for a printer status
// problem, just before opening the coupon or while cancelling it.
bool ImprimeCupom(TFrmEmiNF& form)
{
    // Disabled before anything else, so a second click cannot start another coupon for the same
    // document.
    form.BtnConfirma->setEnabled(false);
    if (!ProcuraPortaECF())
        return true;
    const QList<ItemCupom> itens = QryCupomFis(conexao(), form.CodNF);
    if (itens.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não foi possivel localizar dados desta NF"));
        return true;
    }
    try {
        ui::WaitCursor espera;
        if (!ConectaECF())
            return true;
    } catch (const AbortoECF&) {
        return true;
    }
    try {
        // Checked before a coupon is opened, since each item line carries a tax code.
        if (!VerificaAliquotasECF()) {
            ui::Prompts::error(QStringLiteral("Erro na configuração das taxas de tributação.\r\rNão é possivel prosseguir.\r\rEntre na tela "
                                              "OPERAR CUPOM FISCAL, clique no botão\rCONFIGURAR ECF e utilize o botão TAXAS DE "
                                              "TRIBUTAÇÃO\rpara fazer as modificações necessárias."));
            return true;
        }
    } catch (const AbortoECF&) {
        return true;
    }
    Cupom cupom(form, itens);
    if (!LeiturasDoDia())
        return true;
    try {
        VerificaStatusECF(2);
    } catch (const AbortoECF&) {
        return false;
    }
    // Read after the dialogs of the day's readings, which can wait a long time, and just before
    // opening the coupon, so a document issued in the meantime is not printed twice.
    if (TDmCaixa2::instance().VerNFEmi(sessao().Sgl_Uni, form.CodNF).FlgSit == QLatin1String("E")) {
        ui::Prompts::error(QStringLiteral("Atenção: esta NF já foi emitida."));
        return true;
    }
    bool aberto = false;
    QString codigo;
    try {
        ui::WaitCursor espera;
        const QString cpf = form.EdtNum_CPFCGCDst->text().trimmed();
        // The number goes along only when names are to be printed and the field is filled;
        // otherwise ".17" is sent alone.
        EnviaComandoECF(QStringLiteral(".17") + (sessao().Flg_ImpNomECF == QLatin1String("S") && !cpf.isEmpty() ? cpf : QString()));
        // Set only once the command has returned: if ".17" throws, the handler below sends no
        // ".05".
        aberto = true;
        cupom.ImprimeItens();
        VerificaStatusECF(0);
        EnviaComandoECF(cupom.TextoTotal());
        const QString rodape = cupom.TextoRodape();
        VerificaStatusECF(0);
        const QString r = EnviaComandoECF(QStringLiteral(".12NN") + rodape);
        // The closing command can fail through its reply alone, so the text is examined and turned
        // into an AbortoECF, which leads to the cancelling below.
        if (Trecho(r, 7, 31) == QLatin1String("ERRO-CUPOM NAO TOTALIZADO")) {
            ui::Prompts::error(QStringLiteral("Ocorreu um erro ao totalizar o cupom. "));
            throw AbortoECF();
        }
        if (r.startsWith(QLatin1String(".-"))) {
            ui::Prompts::error(QStringLiteral("Ocorreu um erro fechar o cupom. "));
            throw AbortoECF();
        }
        // Read while the printer is still connected and this coupon is its last. Without a number
        // GravaCupom would have nothing to record, so an empty one cancels the coupon.
        codigo = LeNumeroCupom();
        if (codigo.isEmpty()) {
            ui::Prompts::error(QStringLiteral("Não foi possível obter número do cupom. Cupom Fiscal será cancelado!"));
            throw AbortoECF();
        }
    } catch (const std::exception&) {
        ui::Prompts::error(QStringLiteral("Erro na emissão do Cupom Fiscal. O Cupom não pode ser emitido."));
        try {
            // Only a coupon this sequence opened is cancelled: with none open, ".05" would cancel the last one
            // printed, which belongs to another document.
            if (aberto)
                EnviaComandoECF(QStringLiteral(".05"));
            VerificaStatusECF(1);
        } catch (const AbortoECF&) {
            return false;
        }
        FechaECF();
        return true;
    }
    // The printer is released before the database work, which may take three tries;
    // CancelaNaoGravado connects again if it needs to.
    FechaECF();
    if (const std::optional<QString> falha = GravaCupom(form, codigo))
        CancelaNaoGravado(codigo, *falha);
    return true;
}

}  // namespace

bool ImpCupomFiscal(TFrmEmiNF& form)
{
    bool fecha = true;
    // The result comes out through fecha, which starts as true, so the form closes unless
    // ImprimeCupom returns false.
    ImprimeDizendoOnde([&] { fecha = ImprimeCupom(form); });
    return fecha;
}

namespace {

// Initialising this constant at program start puts the function into the form's slot, so the form
// can call it without including this module. The comma operator supplies the value true.
const bool rotaRegistrada = (TFrmEmiNF::ImpCupomFiscal() = ImpCupomFiscal, true);

}  // namespace
