/*
 * Draws the student's record as a fixed form whose positions, captions and value keys sit in one
 * table. Gera walks that table to print whatever map it is given, and ValoresTransferencia walks
 * it to fill such a map from the database, so the two agree on the keys. The mode decides only how
 * empty values look. Imprime sends the result of Gera to the printer dialog.
 */
#include "enrolment/records/TFrmImpFI.h"

#include "core/data/Datas.h"
#include "core/data/TDmOpePeriodo3.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QFont>

#include <algorithm>
#include <memory>

namespace {

// One label and the value that follows it on the form; `linha` underscores are what an empty value prints in
// mode "FI".
struct Campo {
    // UTF-8 text, decoded with fromUtf8 when drawn because captions have accents.
    const char* rotulo;
    // Serves as the key in the values map and as the column name in QryFI, so it must exist in
    // both.
    const char* chave;
    int linha;
    // Millimetres from the left of the detail band; y below is measured from its top.
    double x;
    double y;
};

// An entry added here is both printed and read for a transfer. Entries with an equal y form one
// line, whatever their order in the table. Flg_Res and Dsc_Cmt are absent because they are drawn
// differently, as tick boxes and as a wrapped block.
const Campo kCampos[] = {
    {"Código : ", "Cod_Alu", 6, 0, 0},
    {"Nome do Aluno : ", "Nom_Alu", 50, 40, 0},
    {"ID Acesso : ", "sIdnAso", 20, 190, 0},
    {"Sexo : ", "Flg_Sxo", 4, 0, 8},
    {"Data Nascimento : ", "Dat_Nas", 10, 40, 8},
    {"Telefones : Residência - ", "Tel_Rsd", 15, 100, 8},
    {"Trabalho - ", "Tel_Tra", 15, 190, 8},
    {"Pai : ", "Nom_Pai", 45, 0, 16},
    {"Mãe : ", "Nom_Mae", 45, 130, 16},
    {"E-mail do aluno :", "Email_Alu", 50, 0, 24},
    {"Nome : ", "Nom_Res", 35, 155, 34},
    {"Sexo : ", "Flg_SxoRes", 4, 235, 34},
    {"C.P.F. : ", "Num_CPFRes", 14, 0, 42},
    {"E-mail do responsável :", "Email_Res", 50, 70, 42},
    {"Endereço para correspondência : ", "End_Res", 60, 0, 50},
    {"Bairro : ", "Bai_Res", 25, 0, 58},
    {"Cidade : ", "Cid_Res", 25, 80, 58},
    {"UF : ", "UF_Res", 4, 160, 58},
    {"CEP : ", "CEP_Res", 10, 190, 58},
    {"Telefones : Residência - ", "Tel_RsdRes", 15, 0, 66},
    {"Trabalho - ", "Tel_TraRes", 15, 90, 66},
    {"Enviar cobrança bancária:", "Flg_Cob", 4, 170, 66},
    {"Nome:", "sNomEsc", 50, 20, 76},
    {"Série:", "sDscSer", 20, 160, 76},
};

// One tick box of the responsible party: its caption, the Flg_Res code that marks it, and its left
// edge.
struct Escolha {
    const char* texto;
    const char* codigo;
    double x;
};

// The last box starts at 115 and is 40 mm wide, so it ends at 155, exactly where the caption of
// Nom_Res begins on the same line.
const Escolha kResponsaveis[] = {
    {"O PRÓPRIO", "A", 25}, {"PAI", "P", 65}, {"MÃE", "M", 90}, {"OUTRO ==>", "O", 115}};

QString Sublinhado(int n) { return QString(n, QLatin1Char('_')); }

QString Valor(const QString& modo, const QVariantMap& valores, const Campo& c)
{
    // A missing key and a value of spaces both count as empty.
    const QString v = valores.value(QString::fromLatin1(c.chave)).toString().trimmed();
    // For an empty Num_CPFRes, mode "FI" gives 14 underscores and another mode gives nothing.
    // Flg_Cob is exempt in both.
    const bool sempre = modo != QLatin1String("FI") || qstrcmp(c.chave, "Flg_Cob") == 0;
    return v.isEmpty() && !sempre ? Sublinhado(c.linha) : v;
}

// Where a value's room ends: at the next caption of its line, or at the paper's width, so an e-mail of fifty
// characters prints whole.
double FimDoValor(const Campo& campo)
{
    constexpr double kLarguraUtil = 259.4;
    constexpr double kVao = 2;
    // The gap is added here because it is taken off again on return, so a value with no caption to
    // its right ends at the full 259.4 mm. For Cod_Alu at x 0 the captions to the right are at 40
    // and 190; the nearer wins and the value ends at 38.
    double fim = kLarguraUtil + kVao;
    for (const Campo& c : kCampos)
        if (c.y == campo.y && c.x > campo.x)
            fim = std::min(fim, c.x);
    return fim - kVao;
}

// Goes into the page header band, so it is repeated if the form runs to a second page.
void Cabecalho(report::Report& rpt)
{
    const SessionState& s = App::instance().session();
    report::Band& topo = rpt.pageHeader(24);
    topo.text({0, 0, 60, 6}, QStringLiteral(" PELX  -  Marvesta")).bold();
    topo.text({180, 0, 40, 5}, ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    topo.expr({225, 0, 34.4, 5}, [](const report::Context& c) {
        return QStringLiteral("Página : ") + QString::number(c.pageNumber());
    }).alignRight();
    topo.text({0, 8, 259.4, 6}, QStringLiteral("FI - FICHA INDIVIDUAL DO ALUNO")).bold().size(12).centre();
    topo.text({0, 16, 259.4, 5}, s.Sgl_Uni + QStringLiteral(" - ") + s.Nom_Ope);
    topo.line({0, 22, 259.4, 0});
}

}  // namespace

report::PageModel TFrmImpFI::Gera(const QString& modo, const QVariantMap& valores)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("FI - Ficha Individual do Aluno");
    rpt.page.orientation = QPageLayout::Landscape;
    Cabecalho(rpt);

    report::Band& corpo = rpt.detail(120);
    // The value follows its caption, which prints bold: measured in the bold font, as the caption is drawn.
    QFont negrito = rpt.font;
    // Set on a copy, so the report's own font stays regular for the values.
    negrito.setBold(true);
    for (const Campo& c : kCampos) {
        const QString rotulo = QString::fromUtf8(c.rotulo);
        // The extra millimetre separates caption and value. If "Código : " measured 16 mm, its
        // value would start at 17 and be 38 - 17 = 21 mm wide.
        const double largura = report::textWidthMm(negrito, rotulo) + 1;
        corpo.text({c.x, c.y, largura, 5}, rotulo).bold();
        corpo.text({c.x + largura, c.y, FimDoValor(c) - c.x - largura, 5}, Valor(modo, valores, c));
    }
    corpo.text({0, 34, 25, 5}, QStringLiteral("Responsável:")).bold().fitText();
    // With an empty or unknown code no box matches and all four print "( )", ready to be marked by
    // hand.
    const QString res = valores.value(QStringLiteral("Flg_Res")).toString().trimmed();
    for (const Escolha& e : kResponsaveis)
        corpo.text({e.x, 34, 40, 5}, (res == QLatin1String(e.codigo) ? QStringLiteral("(X)") : QStringLiteral("( )")) +
                                         QString::fromUtf8(e.texto)).fitText();
    corpo.text({0, 76, 20, 5}, QStringLiteral("Escola")).bold().fitText();
    corpo.text({0, 86, 30, 5}, QStringLiteral("Comentários:")).bold().fitText();
    const QString comentario = valores.value(QStringLiteral("Dsc_Cmt")).toString().trimmed();
    // Three ruled lines for handwriting, used in mode "FI" when there is no comment; in another
    // mode the block stays empty.
    const QString linhas = Sublinhado(150) + QLatin1Char('\n') + Sublinhado(150) + QLatin1Char('\n') + Sublinhado(150);
    corpo.text({0, 92, 259.4, 25}, comentario.isEmpty() && modo == QLatin1String("FI") ? linhas : comentario).wrap();

    // The form's values are already fixed text, so the source needs just one row to make the
    // detail band print once. Even an empty map therefore gives a page.
    report::RowsSource fonte({QStringLiteral("Linha")}, {{1}});
    return rpt.render(fonte);
}

QVariantMap TFrmImpFI::ValoresTransferencia(int codAlu)
{
    std::unique_ptr<db::QueryDataSet> q(TDmOpePeriodo3::QryFI(nullptr));
    q->bind(QStringLiteral("Cod_Alu"), codAlu);
    q->open();
    QVariantMap valores;
    // An unknown student gives an empty map, which callers can tell from a found record, since
    // that one has every key of the table.
    if (q->isEmpty())
        return valores;
    for (const Campo& c : kCampos)
        valores.insert(QString::fromLatin1(c.chave), q->text(QString::fromLatin1(c.chave)));
    // The loop has already stored the birth date as raw text; this insert replaces it with the
    // printed format, or with an empty text if there is no valid date. It must therefore stay
    // after the loop.
    const QDate nascimento = q->value(QStringLiteral("Dat_Nas")).toDate();
    valores.insert(QStringLiteral("Dat_Nas"), nascimento.isValid() ? nascimento.toString(QString::fromLatin1(FormatoData)) : QString());
    // These two are not in kCampos, so the loop misses them; without them the tick boxes and the
    // comments would print empty.
    valores.insert(QStringLiteral("Flg_Res"), q->text(QStringLiteral("Flg_Res")));
    valores.insert(QStringLiteral("Dsc_Cmt"), q->text(QStringLiteral("Dsc_Cmt")));
    return valores;
}

void TFrmImpFI::Imprime(const QString& modo, const QVariantMap& valores, QWidget* pai)
{
    // The pages are complete before the printer dialog opens, so a failure while rendering comes
    // up first.
    report::printWithDialog(Gera(modo, valores), pai);
}
