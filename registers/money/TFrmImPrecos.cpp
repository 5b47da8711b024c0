/*
 * Prints the monthly fees of branch groups: one line per level with its full price and the
 * instalment amount under each payment plan. Linhas gathers the plan rows of a level into one
 * Linha and asks a stored procedure for each amount. Gera turns these into plain text rows and
 * lays them out, with an extra column and note for the course line.
 */
#include "registers/money/TFrmImPrecos.h"

#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Report.h"

namespace TFrmImPrecos {

namespace {

// Upper limit of plans shown for a level; further ones are skipped, not carried to a second line.
constexpr int kMaxPares = 9;

QString valor(const QVariant& v) { return FormataNumero(v); }

}  // namespace

QList<Linha> Linhas(const QString& numPer, int codGrp, const QDate& vigencia)
{
    db::Connection& c = App::instance().DtbRADEZE();
    const auto precos = TDmRelCadastros::QryPrecos(numPer, codGrp, vigencia);
    db::Query& q = *precos;
    QList<Linha> linhas;
    QString chave;
    while (q.next()) {
        // A level is identified by group, course and level number, although only its acronym is
        // printed. Only the previous key is compared, so its plan rows must arrive one after
        // another.
        const QString esta = q.value("Cod_Grp").asString() + '|' + q.value("Cod_Cur").asString() + '|' +
                             q.value("Num_Niv").asString();
        if (esta != chave) {
            chave = esta;
            linhas.append({q.value("Cod_Grp").asInt(), q.value("Dsc_Grp").asString(), q.value("Sgl_Niv").asString(),
                           valor(q.value("Vlr_Int").variant()), q.value("sFlgMatAntLV").asString(), {}});
        }
        // The reference is taken afresh for each row, because appending to the list may move its
        // elements.
        Linha& l = linhas.last();
        const int plano = q.value("Pla_Pgto").asInt();
        // A plan counts when the full price is not zero, its number is above 1 and its Flg_TipCur
        // contains the course's trimmed Tip_Cur; an empty Tip_Cur matches every plan. The Linha
        // was added before this test, so a level with no matching plan still prints its full
        // price.
        const bool aplica = q.value("Vlr_Int").asMoney().cents() != 0 && plano > 1 &&
                            q.value("Flg_TipCur").asString().contains(q.value("Tip_Cur").asString().trimmed());
        if (!aplica || l.pares.size() >= kMaxPares)
            continue;
        // The amount stays "0" when the procedure returns no row or raises a DbError, so one
        // failed calculation does not stop the report; plan 3 would then read "3 x 0".
        QString parcela = QStringLiteral("0");
        try {
            // This runs once for each accepted plan, so the number of database calls grows with
            // levels times plans.
            db::Query p(c, "SELECT VlrPar FROM SpCalculaParcela(:NumPer, :CodCur, :NumNiv, NULL, NULL, :PlaPgto, NULL)");
            p.bind("NumPer", numPer).bind("CodCur", q.value("Cod_Cur").asInt()).bind("NumNiv", q.value("Num_Niv").asInt())
                .bind("PlaPgto", plano)
                .exec();
            if (p.first())
                parcela = valor(p.value(0).variant());
        } catch (const db::DbError&) {
        }
        l.pares << QStringLiteral("%1 x %2").arg(plano).arg(parcela);
    }
    return linhas;
}

report::PageModel Gera(const QString& numPer, int codGrp, const QDate& vigencia, bool cursoLinha)
{
    const QList<Linha> linhas = Linhas(numPer, codGrp, vigencia);
    // Returning here gives an empty model before any header is built, so no page appears.
    if (linhas.isEmpty())
        return {};
    QList<QVariantList> dados;
    // The values must keep the order of the names given to RowsSource at the end. The asterisk,
    // set only for "S", refers to the note printed in the group header.
    for (const Linha& l : linhas)
        dados.append({l.codGrp, l.dscGrp, l.sglNiv, l.vlrInt, l.flgMatAntLV == "S" ? QStringLiteral("*") : QString(),
                      l.pares.join(QStringLiteral("   "))});

    report::Report rpt;
    rpt.documentName = QStringLiteral("Relatório de Mensalidades dos Grupos de Filiais");
    report::Band& cabecalho =
        TImCabecalhoCadastro{cursoLinha ? QStringLiteral("MENSALIDADES DOS GRUPOS DE FILIAIS - CURSOS LIRVANE")
                                        : QStringLiteral("MENSALIDADES DOS GRUPOS DE FILIAIS - CURSOS REGULARES")}
            .adiciona(rpt);
    // The taller header serves both kinds of course, since the Vigência line stands at 25 even
    // when the period is left out.
    cabecalho.height(31);
    if (!cursoLinha)
        cabecalho.text({0, 25, 60, 5}, "Período : " + ConvertePeriodo(numPer, 1)).bold();
    cabecalho.text({70, 25, 60, 5}, "Vigência : " + vigencia.toString("dd/MM/yyyy")).bold();
    report::Group& grupo = rpt.group(QStringLiteral("Cod_Grp"));
    // The course line needs 21 units because its note occupies 16 to 21; otherwise the column
    // titles end within 12.
    report::Band& titulo = grupo.header(cursoLinha ? 21 : 12);
    titulo.expr({0, 0, 120, 5}, [](const report::Context& c) { return "Grupo : " + c.text("Dsc_Grp"); }).bold();
    titulo.text({0, 6, 25, 5}, QStringLiteral("Nível")).bold();
    titulo.text({26, 6, 30, 5}, QStringLiteral("Valor Integral")).bold();
    titulo.text({66, 6, 130, 5}, QStringLiteral("Planos Pagamento e Preço das Parcelas")).bold();
    if (cursoLinha) {
        // Broken on three lines in its narrow column, clear of the plans' heading beside it.
        titulo.text({56, 6, 10, 10}, QStringLiteral("*Ap.\nMens.\nAb.")).bold().size(7);
        titulo.text({0, 16, 195, 5}, QStringLiteral("*Aplicar em todas as mensalidades em \"aberto\""));
    }
    // Prices arrive already formatted as text, so no number mask is given. The flag column, 56 to
    // 64, stays blank for rows without the asterisk.
    report::Band& detalhe = rpt.detail(5);
    detalhe.field({0, 0, 25, 5}, QStringLiteral("Sgl_Niv"));
    detalhe.field({26, 0, 25, 5}, QStringLiteral("Vlr_Int")).alignRight();
    detalhe.field({56, 0, 8, 5}, QStringLiteral("Flg"));
    detalhe.field({66, 0, 130, 5}, QStringLiteral("Pares"));
    report::RowsSource fonte({"Cod_Grp", "Dsc_Grp", "Sgl_Niv", "Vlr_Int", "Flg", "Pares"}, dados);
    return rpt.render(fonte);
}

}  // namespace TFrmImPrecos
