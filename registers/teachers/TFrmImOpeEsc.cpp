/*
 * Lays out the exam scale report and renders it from the data set behind the scale grid. Gera
 * builds the bands from top to bottom: heading, title block, column titles and one detail line per
 * row. The scale kind picks the teacher titles and which pair of fields fills the two middle
 * columns. The helper copies the rows into a report source first, so rendering works on that copy
 * and not on the data set's cursor.
 */
#include "registers/teachers/TFrmImOpeEsc.h"

#include "core/data/Periodos.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"

namespace {

// The rows of a data set as a report source.
report::RowsSource linhas(db::DataSet& dados)
{
    QStringList colunas;
    for (int i = 0; i < dados.fieldCount(); ++i)
        colunas << dados.field(i).name;
    QList<QVariantList> rows;
    for (dados.first(); !dados.eof(); dados.next()) {
        QVariantList r;
        for (int i = 0; i < dados.fieldCount(); ++i)
            r << dados.value(i);
        rows << r;
    }
    // The copy loop leaves the cursor past the end, so it goes back to the first row for the
    // screen that shares this data set.
    dados.first();
    return report::RowsSource(colunas, rows);
}

}  // namespace

report::PageModel TFrmImOpeEsc::Gera(const Parametros& p, db::DataSet& escala)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Escala de Professores - FrmImOpeEsc");
    rpt.skipWhenEmpty = true;
    TImCabecalhoCadastro{QStringLiteral("ESCALA DE PROFESSORES")}.adiciona(rpt);

    report::Band& titulo = rpt.title(20);
    titulo.text({0, 0, 34, 5}, "Sigla da Filial : ").bold();
    titulo.text({34, 0, 20, 5}, p.sglUni);
    titulo.text({70, 0, 20, 5}, "Período : ").bold();
    titulo.text({90, 0, 30, 5}, ConvertePeriodo(p.periodo, 1));
    titulo.text({0, 7, 120, 5}, p.tituloEscala).bold();
    titulo.text({120, 7, 75, 5}, p.tituloProva).bold();

    const bool correcao = p.tipoEscala == QLatin1String("C");
    const QString titular = p.tipoEscala == QLatin1String("A") ? QStringLiteral("Professor da Turma") : QStringLiteral("Professor Titular");
    // "C" and "A" are tested by name, and whatever else arrives is titled as the written exam
    // scale.
    const QString designado = correcao                                ? QStringLiteral("Professor que Corrige")
                              : p.tipoEscala == QLatin1String("A") ? QStringLiteral("Examinador")
                                                                    : QStringLiteral("Professor Fiscal");
    // cima is printed above baixo, so a correction column reads "Provas" over "Levadas em ".
    const QStringList cima = correcao ? QStringList{"Provas", "Provas"} : QStringList{"Horário", "Horário"};
    const QStringList baixo = correcao ? QStringList{"Levadas em ", "Devolvidas em "} : QStringList{"Inicial", "Final"};
    // These names, like those in the detail band, must match the column aliases of the scale query
    // in TFrmOpeEsc.
    const QStringList campos = correcao ? QStringList{"Dat_Lev", "Dat_Dev"} : QStringList{"Hor_Ini", "Hor_Fim"};

    report::Band& colunas = rpt.columnHeader(11);
    colunas.text({0, 5, 40, 5}, titular).bold();
    colunas.text({42, 5, 20, 5}, "Turma").bold();
    colunas.text({64, 0, 22, 5}, "Data da").bold();
    colunas.text({64, 5, 22, 5}, "Prova").bold();
    for (int i = 0; i < 2; ++i) {
        // The two columns start at 88 and 88 + 26 = 114, so the second ends at 140, just before
        // "Sala" at 142.
        colunas.text({88 + i * 26.0, 0, 26, 5}, cima.at(i)).bold();
        colunas.text({88 + i * 26.0, 5, 26, 5}, baixo.at(i)).bold();
    }
    colunas.text({142, 5, 12, 5}, "Sala").bold();
    colunas.text({156, 5, 40, 5}, designado).bold();

    report::Band& linha = rpt.detail(5);
    linha.field({0, 0, 40, 5}, "Nom_Tit");
    linha.field({42, 0, 20, 5}, "Sgl_Tur");
    linha.field({64, 0, 22, 5}, "DatPrv");
    for (int i = 0; i < 2; ++i)
        linha.field({88 + i * 26.0, 0, 24, 5}, campos.at(i));
    linha.field({142, 0, 12, 5}, "Num_Sal");
    linha.field({156, 0, 40, 5}, "Nom_Fisc");

    report::RowsSource fonte = linhas(escala);
    return rpt.render(fonte);
}
