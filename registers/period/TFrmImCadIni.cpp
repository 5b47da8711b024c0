/*
 * Prints the school's parameter row as a list of labelled values, followed by the current period's
 * days without class. One query returns the parameters repeated on a row per day off, and Gera
 * undoes the repetition: the values stand in the header of a group on Num_PerAtu, and the detail
 * band prints the days alone. Values are read by field name while the report renders, so a column
 * renamed in the query must be renamed in Gera too.
 */
#include "registers/period/TFrmImCadIni.h"

#include "core/data/Periodos.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/report/Report.h"

std::unique_ptr<db::Query> TFrmImCadIni::QryCadIni()
{
    // The inner join gives no row at all when Num_PerAtu has no entry in TbPeriodos. The outer
    // join keeps the parameters when the period has no day off, with a null Dat_SemAul; three days
    // off give three rows with the same parameters.
    auto q = std::make_unique<db::Query>(
        App::instance().DtbRADEZE(),
        "SELECT P.Sgl_Uni, P.Flg_ExeEsc, P.Flg_Etq, "
        "       CASE WHEN P.Flg_OpcCurAdu = 'S' THEN 'SIM' ELSE 'NÃO' END AS Flg_OpcCurAdu, "
        "       CASE WHEN P.Flg_FCH = 'S' THEN 'SIM' ELSE 'NÃO' END AS Flg_Fch, "
        "       P.Num_PerAtu, P.RegEspecial, P.Alq_ISS, P.Atv_Eco, P.Per_AnuPro, P.Per_Liv3CW, P.Per_Liv3TB, "
        "       P.Per_Liv3LCP, P.Per_Liv2CW, P.Per_Liv2TB, P.Dia_BasIFOP, P.Flg_ImpNF, P.Flg_ECF, "
        "       Pe.Dat_PriAul, Pe.Dat_UltAul, D.Dat_SemAul "
        "FROM TbParametros P JOIN TbPeriodos Pe ON Pe.Num_Per = P.Num_PerAtu "
        "LEFT JOIN TbDatSemAula D ON D.Num_Per = P.Num_PerAtu "
        "ORDER BY D.Dat_SemAul");
    q->exec();
    return q;
}

namespace {

// Any code other than L or N, an empty one included, gets the last text.
QString exercicios(const QString& f)
{
    if (f == QLatin1String("L"))
        return QStringLiteral("LANÇA LETRA");
    if (f == QLatin1String("N"))
        return QStringLiteral("LANÇA NOTA");
    return QStringLiteral("CONTROLA PARTICIPAÇÃO");
}

// The whole code is compared, so "PS" is not taken for "P"; an unknown or empty code reads as
// "Não".
QString cupomFiscal(const QString& f)
{
    if (f == QLatin1String("P"))
        return QStringLiteral("Sim - somente para produtos.");
    if (f == QLatin1String("S"))
        return QStringLiteral("Sim - somente para serviços.");
    if (f == QLatin1String("PS"))
        return QStringLiteral("Sim - para produtos e serviços.");
    return QStringLiteral("Não");
}

}  // namespace

report::PageModel TFrmImCadIni::Gera()
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório do Cadastro Inicial");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("CADASTRO INICIAL")}.adiciona(rpt);

    using Texto = std::function<QString(const report::Context&)>;
    // Returns a reader that runs only at rendering. It keeps the bare pointer to the name, so pass
    // string literals; the mask is copied.
    auto campo = [](const char* nome, const QString& mascara = {}) -> Texto {
        return [nome, mascara](const report::Context& c) { return c.text(QLatin1String(nome), mascara); };
    };
    // Trimmed so that a flag padded with blanks still equals its one-letter code.
    auto letra = [](const report::Context& c, const char* nome) { return c.field(QLatin1String(nome)).toString().trimmed(); };
    const QString pct = QStringLiteral("##0.00 %");
    // Printed in this order, one line each. An empty function marks a heading that has no value of
    // its own.
    const QList<QPair<QString, Texto>> linhas = {
        {"Período Atual / Ano : ", [](const report::Context& c) { return ConvertePeriodo(c.field("Num_PerAtu").toString(), 1); }},
        {"Data Início : ", campo("Dat_PriAul", "dd/MM/yyyy")},
        {"Data Fim : ", campo("Dat_UltAul", "dd/MM/yyyy")},
        {"Sigla desta Unidade : ", campo("Sgl_Uni")},
        {"Exercícios Escritos : ", [letra](const report::Context& c) { return exercicios(letra(c, "Flg_ExeEsc")); }},
        {"Estoque : ",
         [letra](const report::Context& c) {
             // Only "D" means two stocks; any other value prints as the single one.
             return letra(c, "Flg_Etq") == QLatin1String("D") ? QStringLiteral("OPERA COM 2 ESTOQUES ( GERAL E SECRETARIA )")
                                                              : QStringLiteral("OPERA COM ESTOQUE ÚNICO ( SECRETARIA )");
         }},
        {"Interessados e iniciantes de 12 ou 13 anos podem ter opção de cursos de adultos? ", campo("Flg_OpcCurAdu")},
        {"Opera com FCH (ficha de chamada) informatizada? ", campo("Flg_Fch")},
        {"Regime Especial para a Nota Fiscal:", campo("RegEspecial")},
        {"Alíquota de ISS:", campo("Alq_ISS", "##0.00")},
        {"Cod. Atividade Econômica (a ser impresso na folha de ponto): ", campo("Atv_Eco")},
        {"Percentual anual de anuênio de professores ( % ):", campo("Per_AnuPro", "##0.00")},
        {"Percentuais para cálculo do preço unitário de compra dos produtos que compõem o conjunto : ", {}},
        {"     Conjunto com 3 livros - CW: ", campo("Per_Liv3CW", pct)},
        {"     Conjunto com 3 livros - TB: ", campo("Per_Liv3TB", pct)},
        {"     Conjunto com 3 livros - LCP: ", campo("Per_Liv3LCP", pct)},
        {"     Conjunto com 2 livros - CW: ", campo("Per_Liv2CW", pct)},
        {"     Conjunto com 2 livros - TB: ", campo("Per_Liv2TB", pct)},
        {"Dia base para geração da IFOP (para efeito de AFA, AFP e Atividades Extras):", campo("Dia_BasIFOP")},
        {"Imprime nota fiscal pelo sistema? ",
         [letra](const report::Context& c) { return letra(c, "Flg_ImpNF") == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"); }},
        {"Imprime cupom fiscal pelo sistema? ", [letra](const report::Context& c) { return cupomFiscal(letra(c, "Flg_ECF")); }},
    };
    const double linha = 5.5;
    // Room for the lines plus a blank one and the "Dias Sem Aula" title: with 21 lines, 23 * 5.5 +
    // 2 = 128.5 mm. The title starts at 1 + 21 * 5.5 + 5.5 = 122 and ends at 127, inside the band.
    report::Band& periodo = rpt.group(QStringLiteral("Num_PerAtu")).header(linha * (linhas.size() + 2) + 2);
    QFont negrito = rpt.font;
    negrito.setBold(true);
    const double largura = 195.9;  // the Letter page inside its margins
    double y = 1;
    // Each value follows its label and has the rest of the line.
    for (const auto& [rotulo, valor] : linhas) {
        // Measured in bold because the label is printed in bold; the normal font would give too
        // small a width and the value could run into the label.
        const double fim = report::textWidthMm(negrito, rotulo) + 1;
        periodo.text({0, y, fim, 5}, rotulo).bold();
        // Calling an empty std::function throws, so a heading gets no expression.
        if (valor)
            periodo.expr({fim, y, largura - fim, 5}, valor);
        y += linha;
    }
    periodo.text({0, y + linha, 60, 5}, QStringLiteral("Dias Sem Aula")).bold();
    // The single row of a period without days off has a null date and prints no line, though the
    // title above still appears.
    rpt.detail(5)
        .printIf([](const report::Context& c) { return !c.field(QStringLiteral("Dat_SemAul")).isNull(); })
        .field({10, 0, 40, 5}, QStringLiteral("Dat_SemAul"), QStringLiteral("dd/MM/yyyy"));
    const auto cadIni = QryCadIni();
    // The source works on the query held by cadIni, which therefore has to live until render
    // returns.
    report::QuerySource fonte(*cadIni);
    return rpt.render(fonte);
}
