/*
 * Builds two printable exam sheets: the control sheet of a class and the minutes of an oral exam.
 * Each Gera first gathers the students into rows of values, then describes the page as bands on a
 * Report, and at the end renders both together through a RowsSource. The fields in the detail band
 * find their values by column name, so a name has to agree between the field and the RowsSource
 * list. Boxes to be filled by hand are only shapes and take no data.
 */
#include "classes/exams/RelatoriosExames.h"

#include "classes/grades/MotorCDM.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

QString TFrmImpFCE::Condicao(const QString& codigo)
{
    // Trimming comes first so that a code padded with blanks, such as "S ", still matches.
    const QString c = codigo.trimmed();
    if (c == "S")
        return QStringLiteral(" SIM ");
    if (c == "N")
        return QStringLiteral(" NÃO ");
    return c == "A" ? QStringLiteral(" AUTORIZADO ") : QString();
}

report::PageModel TFrmImpFCE::Gera(const QString& numPer, int codCur, int numNiv, int numTur, const Cabecalho& cab)
{
    // The filter on Flg_Mat, Via_HE and the session's unit is the same one TFrmFCE::AbreAlunosFCE
    // uses, so the printed sheet lists the students seen on the screen. Change both queries
    // together.
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT count(*) OVER (ORDER BY A.Nom_Alu) AS NumSeq, M.Cod_Alu, A.Nom_Alu, M.Not_MedLic, M.Cod_CoeLic, "
                "M.Flg_ExeMP, M.Flg_PlnMP, M.Flg_ExeF, M.Flg_PlnF FROM TbMatricula M JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu "
                "WHERE M.Flg_Mat IN ('MP', 'MD') AND M.Sgl_Uni = :Sgl_Uni AND M.Via_HE = 'N' AND M.Num_Per = :Num_Per "
                "AND M.Cod_Cur = :Cod_Cur AND M.Num_Niv = :Num_Niv AND M.Num_Tur = :Num_Tur ORDER BY A.Nom_Alu, M.Cod_Alu");
    q.bind("Sgl_Uni", App::instance().session().Sgl_Uni).bind("Num_Per", numPer).bind("Cod_Cur", codCur)
        .bind("Num_Niv", numNiv).bind("Num_Tur", numTur).exec();
    QList<QVariantList> linhas;
    while (q.next())
        linhas << QVariantList{q.value(0).asString(), q.value(1).asString(), q.value(2).asString(),
                               q.value(3).isNull() ? QString() : cdm::FormataNota(q.value(3).asFloat()), q.value(4).asString(),
                               QStringLiteral("Meio Período Exercícios => ") + Condicao(q.value(5).asString()) +
                                   QStringLiteral("  Meio Período Plena => ") + Condicao(q.value(6).asString()) +
                                   QStringLiteral("Final Exercícios => ") + Condicao(q.value(7).asString()) +
                                   QStringLiteral("  Final Plena => ") + Condicao(q.value(8).asString())};
    report::Report rpt;
    rpt.documentName = QStringLiteral("FCE - FICHA DE CONTROLE PARA EXAMES");
    // The bands reach 259 mm across, wider than an upright A4 sheet of 210 mm.
    rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{QStringLiteral("FCE - FICHA DE CONTROLE PARA EXAMES")}.adiciona(rpt);
    report::Band& t = rpt.columnHeader(8);
    t.text({0, 0, 259, 5}, QStringLiteral("Período : %1   Turma : %2   Professor : %3   Sala : %4   Dias : %5   Horário : %6 às %7")
                               .arg(cab.periodo, cab.turma, cab.professor, cab.sala, cab.dias, cab.horaIni, cab.horaFim))
        .bold();
    report::Band& d = rpt.detail(34);
    d.field({0, 0, 8, 5}, "NumSeq");
    d.field({9, 0, 14, 5}, "Cod_Alu");
    d.field({24, 0, 80, 5}, "Nom_Alu");
    d.text({105, 0, 45, 5}, QStringLiteral("Nota Média das Lições"));
    d.field({150, 0, 15, 5}, "Not_MedLic");
    d.text({170, 0, 40, 5}, QStringLiteral("Conceito das Lições"));
    d.field({210, 0, 10, 5}, "Cod_CoeLic");
    d.text({0, 7, 120, 5}, QStringLiteral("Exercícios Escritos")).bold();
    d.text({130, 7, 120, 5}, QStringLiteral("Prática de Compreensão Auditiva")).bold();
    // Two strips of ten boxes, 12 mm each: the left one covers 0 to 120 and the right one 130 to
    // 250. The first box of each strip holds the row captions written below, which leaves nine for
    // lessons.
    for (int i = 0; i < 10; ++i) {
        d.box({12.0 * i, 12, 12, 12});
        d.box({130 + 12.0 * i, 12, 12, 12});
    }
    d.text({0, 12, 12, 4}, QStringLiteral("Lição")).size(6);
    d.text({0, 18, 12, 4}, QStringLiteral("Nota")).size(6);
    d.text({130, 12, 12, 4}, QStringLiteral("Lição")).size(6);
    d.text({130, 18, 12, 4}, QStringLiteral("Entregue")).size(6);
    // The conditions follow their caption as wide as it prints in bold.
    const QString rotulo = QStringLiteral(" Condição de Exame : ");
    // The caption is measured in the report's own font made bold, just as it is drawn. Measured in
    // the regular weight it would come out too narrow and the conditions would start on top of it.
    QFont negrito = rpt.font;
    negrito.setBold(true);
    const double largura = report::textWidthMm(negrito, rotulo) + 1;
    d.text({0, 26, largura, 5}, rotulo).bold();
    d.field({largura, 26, 259 - largura, 5}, "Condicoes");
    report::RowsSource fonte({"NumSeq", "Cod_Alu", "Nom_Alu", "Not_MedLic", "Cod_CoeLic", "Condicoes"}, linhas);
    return rpt.render(fonte);
}

// The layout depends on k.tipo, expected to be "1", "2" or "3". The choices below test it
// separately, so any other value would mix them: 20 questions from one line and boxes of 9 mm from
// the next.
report::PageModel TFrmImpAtaPO::Gera(const TdmOpePeriodo2::ChaveAta& k, const QString& sglUni, const QString& turma,
                                     const QString& examinador)
{
    TdmOpePeriodo2 dm(App::instance().DtbRADEZE());
    QList<QVariantList> linhas;
    for (const TdmOpePeriodo2::AlunoAta& a : dm.AlunosAta(k, sglUni, 0))
        linhas << QVariantList{a.conceito, a.codAlu, a.nome, a.leitura ? cdm::FormataNota(a.leitura) : QString()};
    report::Report rpt;
    rpt.documentName = QStringLiteral("ATA DE PROVA ORAL - TIPO ") + k.tipo;
    TImCabecalhoCadastro{rpt.documentName}.adiciona(rpt);
    report::Band& t = rpt.columnHeader(18);
    t.text({0, 0, 190, 5}, QStringLiteral("Turma : %1   Examinador : %2   Data : %3")
                               .arg(turma, examinador, k.data.toString(QStringLiteral("dd/MM/yyyy"))))
        .bold();
    const int perguntas = k.tipo == "1" ? 8 : k.tipo == "2" ? 2 : 20;
    const double largura = k.tipo == "3" ? 5 : k.tipo == "2" ? 19 : 9;
    // Type "3" has no reading mark, so its boxes start at 85, in the space where the other types
    // keep that column (82 to 98).
    const double inicio = k.tipo == "3" ? 85 : 100;
    // Two-line titles break where the minutes break them, so each stands in its column.
    t.text({0, 8, 16, 5}, QStringLiteral("Conceito")).bold();
    t.text({17, 8, 13, 5}, QStringLiteral("Código")).bold();
    t.text({31, 8, 50, 5}, QStringLiteral("Nome do Aluno")).bold();
    if (k.tipo != "3")
        t.text({82, 8, 16, 9}, QStringLiteral("Nota\nLeitura")).bold();
    t.text({inicio, 8, largura * perguntas, k.tipo == "1" ? 9.0 : 5.0},
           k.tipo == "1" ? QStringLiteral("Perguntas sobre\nGravuras")
           : k.tipo == "2" ? QStringLiteral("Perguntas ( 0 - 100 )")
                           : QStringLiteral("Perguntas ( 5 pontos cada )"))
        .bold();
    if (k.tipo == "2") {
        t.text({inicio, 13, largura, 5}, QStringLiteral("Gravuras")).bold();
        t.text({inicio + largura, 13, largura, 5}, QStringLiteral("Gerais")).bold();
    }
    // The total stands 1 mm after the last question box. Type "1" gives 100 + 9 * 8 + 1 = 173;
    // type "2" gives 100 + 19 * 2 + 1 = 139, with the final average 15 mm further on, at 154.
    const double total = inicio + largura * perguntas + 1;
    t.text({total, 8, 14, 5}, QStringLiteral("Total")).bold();
    if (k.tipo == "2") {
        t.text({total + 15, 8, 14, 5}, QStringLiteral("Média")).bold();
        t.text({total + 15, 13, 14, 5}, QStringLiteral("Final")).bold();
    }
    report::Band& d = rpt.detail(8);
    d.field({0, 1, 16, 5}, "Conceito");
    d.field({17, 1, 13, 5}, "Cod_Alu");
    d.field({31, 1, 50, 5}, "Nom_Alu");
    if (k.tipo != "3")
        d.field({82, 1, 16, 5}, "Not_Lei");
    for (int i = 0; i < perguntas; ++i)
        d.box({inicio + largura * i, 0, largura, 7});
    d.box({total, 0, 14, 7});
    if (k.tipo == "2")
        d.box({total + 15, 0, 14, 7});
    report::Band& notas = rpt.summary(12);
    notas.text({0, 2, 190, 5}, k.tipo == "3" ? QStringLiteral("* O total é o somatório das notas das perguntas")
                                             : QStringLiteral("* O total é o somatório da nota da leitura com as notas das perguntas"));
    // Three marks make up the total of type "2": the reading and the two question boxes, Gravuras
    // and Gerais.
    if (k.tipo == "2")
        notas.text({0, 7, 190, 5}, QStringLiteral("* A média final é o total dividido por 3"));
    report::RowsSource fonte({"Conceito", "Cod_Alu", "Nom_Alu", "Not_Lei"}, linhas);
    return rpt.render(fonte);
}
