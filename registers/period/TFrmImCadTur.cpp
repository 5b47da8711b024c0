/*
 * Lists the classes of one period and course type, in a block per class or in a one-line summary.
 * The query's rows are first turned into rows of display text, with days, dates and the payment
 * mark already formatted, and both layouts then read that same set by column name. The complete
 * layout groups on Turma and uses the detail band for the lessons of activity classes; the summary
 * has a plain detail line under column titles.
 */
#include "registers/period/TFrmImCadTur.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/report/Report.h"
#include "platform/report/Table.h"

namespace TFrmImCadTur {

namespace {

// Anything but "V" and "E" is titled as regular courses.
QString tituloTipo(const QString& tipo)
{
    return tipo == "V" ? QStringLiteral("CURSOS DE REVISÃO")
                       : tipo == "E" ? QStringLiteral("ATIVIDADES EXTRAS") : QStringLiteral("CURSOS REGULARES");
}

// A null date becomes an empty string, which the lesson band below relies on to recognise a class
// without extra lessons.
QString data(const db::Value& v) { return v.isNull() ? QString() : v.asDate().toString("dd/MM/yyyy"); }

}  // namespace

// numPer comes in the stored form, as the query takes it; only the heading converts it for
// display.
report::PageModel Gera(const QString& numPer, const QString& tipoCurso, bool completo)
{
    const auto turmas = TDmRelCadastros::QryCadTur(numPer, tipoCurso);
    db::Query& q = *turmas;
    // One row per class (and per extra lesson of an activity class in the complete report).
    QList<QVariantList> linhas;
    QString anterior;
    while (q.next()) {
        const QString turma = q.value("Turma").asString();
        // Compares with the previous row only, so the rows of a class must arrive together. An
        // activity class with three lessons gives nova true, false, false: the summary keeps the
        // first row, the complete report all three.
        const bool nova = turma != anterior;
        anterior = turma;
        if (!nova && !completo)
            continue;
        // The order must match colunas below, position by position, 17 values for 17 names; a
        // value inserted in one list alone shifts every later field.
        linhas.append({turma, nova, DiasAulaParaTexto(q.value("Flg_DiaAul").asString()), q.value("Num_Sal").asString(),
                       q.value("Hor_Ini").asString(), q.value("Hor_Fim").asString(), q.value("Num_MaxVag").asString(),
                       q.value("Num_VagDsp").asString(), data(q.value("Dat_PriAul")), data(q.value("Dat_UltAul")),
                       q.value("Nom_Hor").asString(), q.value("Sal_MesInt").asString(), q.value("Sal_PriAul").asString(),
                       data(q.value("Dat_Can")), data(q.value("Dat_Aul")), q.value("Nom_HorAul").asString(),
                       q.value("Flg_Pgt").asString() == "S" ? QStringLiteral("X") : QString()});
    }
    if (linhas.isEmpty())
        return {};
    const QStringList colunas = {"Turma",   "Nova",     "Dias",      "Sala",       "HorIni",     "HorFim",
                                 "MaxVag",  "VagDsp",   "PriAul",    "UltAul",     "Professor",  "SalMesInt",
                                 "SalPriAul", "DatCan", "DatAulExt", "ProfAulExt", "PgtAulExt"};

    report::Report rpt;
    rpt.skipWhenEmpty = true;
    rpt.documentName = completo ? QStringLiteral("Relatório do Cadastro de Turmas - FrmImCadTur")
                                : QStringLiteral("Relatório do Cadastro de Turmas - QrImCadTurRes");
    report::Band& cabecalho = TImCabecalhoCadastro{QStringLiteral("TURMAS")}.adiciona(rpt);
    // Makes the common header tall enough for the period line, which runs from 25 to 30 mm.
    cabecalho.height(31);
    cabecalho.text({0, 25, 195.9, 5}, "Período : " + ConvertePeriodo(numPer, 1) + "   " + tituloTipo(tipoCurso)).bold();
    if (!completo) {
        // The titles (in a smaller bold) wrap in their columns and each value stands inside its cell.
        const QList<std::tuple<const char*, const char*, double>> cols = {
            {"Turma", "Turma", 23},        {"Dias de aula", "Dias", 40}, {"Início", "HorIni", 13},
            {"Fim", "HorFim", 13},         {"Sala", "Sala", 11},         {"Professor", "Professor", 35},
            {"Primeira", "PriAul", 20},    {"Última", "UltAul", 20},     {"Data do cancelamento", "DatCan", 21}};
        // The table supplies the geometry: each column is declared once, and the same cell index
        // places both the title and the value, keeping them aligned.
        report::Table tabela;
        for (const auto& [titulo, campo, largura] : cols)
            tabela.column(largura, QString::fromUtf8(titulo), Qt::AlignLeft);
        QFont fonte = rpt.font;
        fonte.setPointSizeF(7);
        tabela.layHeadings(rpt.columnHeader(0), 1, fonte);
        report::Band& detalhe = rpt.detail(5);
        for (int i = 0; i < cols.size(); ++i)
            detalhe.field(tabela.cell(i, 5), QString::fromLatin1(std::get<1>(cols[i])));
    } else {
        const bool regular = tipoCurso == "R";
        const bool atividade = tipoCurso == "E";
        report::Group& grupo = rpt.group(QStringLiteral("Turma"));
        // One step of 6 mm per printed line: three lines for activities (18), five for revision
        // courses (30), six for regular ones (36). A line added below needs a matching height
        // here.
        report::Band& turma = grupo.header(atividade ? 18 : regular ? 36 : 30);
        // Places a label and its field in the left half (x = 0, 94 mm wide) or the right half (100
        // mm). The inner function copies label and name because it runs at rendering, after the
        // arguments are gone.
        auto linha = [&turma](double x, double y, const QString& rotulo, const char* campo) {
            const QString nome = QString::fromLatin1(campo);
            turma.expr({x, y, x == 0 ? 94.0 : 100.0, 5}, [rotulo, nome](const report::Context& c) {
                return rotulo + c.text(nome);
            });
        };
        linha(0, 0, QStringLiteral("Turma : "), "Turma");
        linha(95, 0, QStringLiteral("Dias de Aula : "), "Dias");
        linha(0, 6, QStringLiteral("Nº da sala : "), "Sala");
        turma.expr({95, 6, 100, 5}, [](const report::Context& c) {
            return "Horário Início / Fim : " + c.text("HorIni") + " / " + c.text("HorFim");
        });
        linha(0, 12, QStringLiteral("Nº máximo de vagas : "), "MaxVag");
        linha(95, 12, QStringLiteral("Vagas Disponíveis : "), "VagDsp");
        // Activity classes leave these lines out; their dates and teachers are printed per lesson
        // in the detail band.
        if (!atividade) {
            linha(0, 18, QStringLiteral("1ª Aula : "), "PriAul");
            linha(95, 18, QStringLiteral("Última Aula : "), "UltAul");
            linha(0, 24, QStringLiteral("Nome no Horário do Professor : "), "Professor");
        }
        // The cancellation date fills the free right half of the line at 24, and the salaries add
        // the line at 30.
        if (regular) {
            linha(95, 24, QStringLiteral("Data do Cancelamento da Turma : "), "DatCan");
            linha(0, 30, QStringLiteral("Salário do Mês Integral : "), "SalMesInt");
            linha(95, 30, QStringLiteral("Salário a Partir da 1ª Aula : "), "SalPriAul");
        }
        report::Band& aula = rpt.detail(5);
        // Rows of other course types print nothing here, so their output is the group header
        // alone. An activity class without lessons is also left with just its header.
        aula.printIf([atividade](const report::Context& c) {
            return atividade && !c.field("DatAulExt").toString().isEmpty();
        });
        aula.expr({10, 0, 40, 5}, [](const report::Context& c) { return "Data da Aula " + c.text("DatAulExt"); });
        aula.expr({52, 0, 83, 5}, [](const report::Context& c) {
            return "Nome no Horário do Professor " + c.text("ProfAulExt");
        });
        // The mark is "X" when Flg_Pgt is "S"; otherwise the label stands with nothing after it.
        aula.expr({137, 0, 58, 5}, [](const report::Context& c) {
            return "Confirmação p/ Pagamento " + c.text("PgtAulExt");
        });
    }
    report::RowsSource fonte(colunas, linhas);
    return rpt.render(fonte);
}

}  // namespace TFrmImCadTur
