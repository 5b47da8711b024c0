/*
 * Writes a one-student letter whose wording depends on who reads it. Gera lays out the bands first
 * and runs the student's query last; the expressions take Flg_Res and the other fields from the
 * context they are given at rendering. doProprio decides between student and responsible person,
 * and saudacao and doLeitor build on it so that greeting and body address the same reader. Imprime
 * sends the result to the print dialog.
 */
#include "reports/controls/TFrmImCrtE8A.h"

#include "core/data/Datas.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/PecasCarta.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

namespace {

// Spaces around the flag are ignored, but the comparison is case-sensitive; a value other than
// "A", an empty one included, sends the letter to the responsible person.
bool doProprio(const report::Context& c) { return c.text(QStringLiteral("Flg_Res")).trimmed() == QLatin1String("A"); }

// The reader's word forms: the student's sex in his own letter, the responsible person's in the other.
QString doLeitor(const report::Context& c, const QString& masculino, const QString& feminino)
{
    if (doProprio(c))
        return carta::PeloSexo(c, masculino, feminino);
    return carta::ResponsavelMasculino(c) ? masculino : feminino;
}

// The student is greeted directly, as in "Caro aluno " plus the name. Otherwise the responsible
// person's greeting comes first and the student's sex chooses "pelo aluno" or "pela aluna", so the
// two sexes in that line are independent.
QString saudacao(const report::Context& c)
{
    const QString nome = c.text(QStringLiteral("Nom_Alu")).trimmed();
    if (doProprio(c))
        return carta::PeloSexo(c, QStringLiteral("Caro aluno "), QStringLiteral("Cara aluna ")) + nome;
    return carta::SaudacaoResponsavel(c).trimmed() + QLatin1Char(' ') +
           carta::PeloSexo(c, QStringLiteral("pelo aluno "), QStringLiteral("pela aluna ")) + nome;
}

}  // namespace

report::PageModel TFrmImCrtE8A::Gera(int codAlu, const QString& turma, bool lirvane)
{
    report::Report rpt;
    rpt.documentName = QStringLiteral("Carta de Solicitação de Pagamento");
    rpt.skipWhenEmpty = true;
    carta::CabecalhoFilial(rpt, QStringLiteral("CARTA DE SOLICITAÇÃO DE PAGAMENTO"));

    // With turma "101" the sentence reads "deste mês da turma 101", or "deste mês do nível 101"
    // for lirvane. The lambda below captures this text by value, so it holds its own copy.
    const QString referencia = (lirvane ? QStringLiteral("do nível ") : QStringLiteral("da turma ")) + turma;
    report::Band& corpo = rpt.detail(150);
    corpo.text({0, 0, 195, 5}, QStringLiteral("Data: ") + ObtemDataServidor().toString(QString::fromLatin1(FormatoData)));
    corpo.expr({0, 10, 195, 5}, saudacao).bold();
    corpo.expr({0, 20, 195, 15}, [referencia](const report::Context& c) {
        return QStringLiteral("Consta no cadastro do nosso curso que a mensalidade deste mês ") + referencia +
               QStringLiteral(" ainda não foi paga. Se houve engano, por favor, avise a secretaria. Se não houve, ") +
               QStringLiteral("não fique ") + doLeitor(c, QStringLiteral("ofendido"), QStringLiteral("ofendida")) +
               QStringLiteral(": todo o nosso trabalho depende da pontualidade dos pagamentos.");
    }).wrap();
    corpo.expr({0, 40, 195, 5}, [](const report::Context& c) {
        // The student gets no form of address, giving "Se está em alguma..."; the responsible
        // person gets "Se o senhor está..." or "Se a senhora está...". The trailing space in each
        // form separates it from the verb.
        const QString leitor = doProprio(c) ? QString() : doLeitor(c, QStringLiteral("o senhor "), QStringLiteral("a senhora "));
        return QStringLiteral("Se ") + leitor + QStringLiteral("está em alguma dificuldade momentânea, venha conversar comigo.");
    });
    corpo.text({0, 50, 195, 5}, QStringLiteral("Com nossas cordiais saudações,"));
    corpo.text({0, 60, 195, 5}, QStringLiteral("Atenciosamente,"));
    corpo.text({0, 80, 195, 5}, QStringLiteral("Diretor"));
    carta::RodapeDestinatario(rpt);

    const auto aluno = TDmRelCadastros::QryDadosAluno(codAlu);
    report::QuerySource fonte(*aluno);
    return rpt.render(fonte);
}

void TFrmImCrtE8A::Imprime(int codAlu, const QString& turma, bool lirvane, QWidget* pai)
{
    report::printWithDialog(Gera(codAlu, turma, lirvane), pai);
}
