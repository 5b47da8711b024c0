/*
 * Lays out the performance report of one enrolment as a landscape A4 page model, with the student
 * and level data above the lesson table and the final average below it. Gera works only from the
 * labels and lessons handed to it, so a caller that already holds them needs no database.
 * GeraMatricula reads them for an enrolment key and passes them to Gera. It is also registered as
 * a service that other code can call through ServicoGuia.
 */
#include "classes/courseline/TFrmImPerfLV.h"

#include "core/data/Datas.h"
#include "core/data/ServicoGuia.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

report::PageModel TFrmImPerfLV::Gera(const Rotulos& r, const QList<lirvane::LicaoLV>& licoes)
{
    const QString titulo = QStringLiteral("CADASTRO DE PERFORMANCE LIRVANE - CP-LV");
    report::Report rpt;
    rpt.documentName = titulo;
    rpt.page.paper = QPageSize::A4;
    rpt.page.orientation = QPageLayout::Landscape;
    TImCabecalhoCadastro{titulo}.adiciona(rpt);
    report::Band& cab = rpt.columnHeader(34);
    cab.text({0, 0, 60, 5}, QStringLiteral("Código : ") + r.Codigo);
    cab.text({60, 0, 150, 5}, QStringLiteral("Nome do Aluno : ") + r.NomeAluno);
    cab.text({0, 6, 60, 5}, QStringLiteral("Telefone : ") + r.Telefone);
    cab.text({60, 6, 150, 5}, QStringLiteral("E-mail do aluno : ") + r.Email);
    cab.text({0, 12, 60, 5}, QStringLiteral("Nível : ") + r.Nivel);
    cab.text({60, 12, 80, 5}, QStringLiteral("Data da Matrícula : ") + r.DataMatricula);
    cab.text({140, 12, 80, 5}, r.TipoAvaliacao);
    cab.text({0, 18, 200, 5}, QStringLiteral("Prazo sugerido para o término do Nível : ") + r.Prazo + QLatin1Char(' ')
                                  + r.Vencido);
    // Each entry is a column's left edge and heading. Entry i pairs with campos item i and with
    // text i of a lesson's Textos(), so a column added or moved must change in all three.
    const QList<QPair<double, QString>> colunas = {
        {0, "Nº Lição"},   {16, "Início"},   {36, "Fim"}, {58, "Basic Vocabulary"}, {86, "Situation Text"},
        {114, "Acting Out"}, {136, "Action Drills"}, {160, "Written Ex."}, {182, "Listening"},
        {202, "Aval. Final"}, {224, "Situação"}};
    const QStringList campos = {"Licao", "DatIni", "DatFim", "BP", "RT", "AO", "AD", "EX", "LC", "Fin", "Situacao"};
    report::Band& d = rpt.detail(5);
    for (int i = 0; i < colunas.size(); ++i) {
        cab.text({colunas.at(i).first, 27, 30, 5}, colunas.at(i).second).bold();
        // A field reaches to 1 unit before the next column: the first runs from 0 to 15 because
        // the second starts at 16. The last has no neighbour and gets 40.
        const double largura = i + 1 < colunas.size() ? colunas.at(i + 1).first - colunas.at(i).first - 1 : 40;
        d.field({colunas.at(i).first, 0, largura, 5}, campos.at(i));
    }
    QList<QVariantList> linhas;
    for (const lirvane::LicaoLV& l : licoes) {
        QVariantList linha;
        for (const QString& t : l.Textos())
            linha << t;
        linhas << linha;
    }
    report::Band& resumo = rpt.summary(8);
    // The comparison ignores case, so "Reprovado" is red too; any other result, or none, is black.
    resumo.text({160, 2, 100, 5}, QStringLiteral("Média Final: ") + r.MediaFinal + QStringLiteral("  ") + r.Situacao)
        .bold()
        .color(r.Situacao.toUpper() == QLatin1String("REPROVADO") ? QColor(Qt::red) : QColor(Qt::black));
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

// Any value other than "I" or "P", including an empty one, reads as not informed.
QString TFrmImPerfLV::TipoAvaliacao(const QString& sFlgAvlLV)
{
    if (sFlgAvlLV == QLatin1String("I"))
        return QStringLiteral("Avaliação Informatizada");
    if (sFlgAvlLV == QLatin1String("P"))
        return QStringLiteral("Avaliação Personalizada");
    return QStringLiteral("Tipo de Avaliação não informada");
}

report::PageModel TFrmImPerfLV::GeraMatricula(db::Connection& c, const lirvane::ChaveLV& chave, const QString& nivel)
{
    // An enrolment without lessons gives an empty model, not a page with headings only, and the
    // remaining queries are skipped.
    const lirvane::ListaLicoesLV lista = lirvane::QryConsCadPerfLV(c, chave);
    if (lista.licoes.isEmpty())
        return {};
    Rotulos r;
    r.Codigo = QString::number(chave.Cod_Alu);
    r.Nivel = nivel;
    if (const auto aluno = lirvane::QryDadosAluLV(c, chave.Cod_Alu)) {
        r.NomeAluno = aluno->Nom_Alu;
        r.Telefone = aluno->Telefone;
        r.Email = aluno->Email;
    }
    // Without an enrolment record its labels stay empty, including the evaluation type, and the
    // report is still made.
    if (const auto m = lirvane::QryDadosMatAlu(c, chave)) {
        r.DataMatricula = lirvane::FormataData(m->DatMat);
        r.TipoAvaliacao = TipoAvaliacao(m->sFlgAvlLV);
        r.Prazo = lirvane::FormataData(m->dDatMaxLV);
        // The deadline is compared with the server's clock. A missing deadline is never shown as
        // overdue.
        if (m->dDatMaxLV.isValid() && ObtemDataHoraServidor() > m->dDatMaxLV)
            r.Vencido = QStringLiteral("Vencido");
    }
    const lirvane::MediaFinalLV media = lirvane::QryMediaFinalNivLV(c, chave);
    r.MediaFinal = lirvane::FormataNota(media.MediaFinal);
    r.Situacao = media.Flg_Apr;
    return Gera(r, lista.licoes);
}

namespace {
// The constant exists only so that its initialiser runs: the comma expression stores the function
// in ServicoGuia and then yields true. The database connection is fetched at each call, not at
// registration, when the session need not exist yet.
const bool servicoRegistrado =
    (ServicoGuia::instance().RelatorioPerfLV =
         [](const QString& periodo, int codCur, int numNiv, int codAlu, const QString& nivel) {
             return TFrmImPerfLV::GeraMatricula(App::instance().DtbRADEZE(), {periodo, codCur, numNiv, codAlu}, nivel);
         },
     true);
}
