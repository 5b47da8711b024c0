/*
 * Builds the printed pages for the waiting list and for two letters to a person on it. Lista
 * copies the rows of the screen's open query into memory and lays out one block of labelled fields
 * per person. Carta reads the entry again from the database by its key and name and places it
 * around one of two fixed texts. Both return a page model and print nothing themselves; the caller
 * checks for pages and sends them to the printer.
 */
#include "enrolment/frontdesk/TFrmImpLIEV.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/TImCabecalhoCadastro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

namespace {

// One entry is one printed line. Words are hyphenated across entries ("Gos-" continues with
// "taríamos"), so changing the wording means breaking the following lines again by hand.
const QStringList kCorpoVaga{
    QStringLiteral("Com a mesma satisfação com que anotamos seu  nome na  lista de espera, vimos, agora  comunicar-lhe"),
    QStringLiteral("que já temos à sua disposição, uma  vaga  no  nível e horário  previamente  desejados  por  você. Gos-"),
    QStringLiteral("taríamos, pois, de receber o quanto antes a sua visita, para que possamos efetuar sua matrícula."),
    QStringLiteral("Caso você não possa comparecer à secretaria deste  curso, basta  ligar e  fazer  sua  matrícula  por  te-"),
    QStringLiteral("lefone hoje mesmo."),
    QStringLiteral("Não perca a oportunidade de iniciar hoje o que, sem dúvida, em  futuro  bem  próximo, terá  relevante"),
    QStringLiteral("significado em sua vida."),
    QStringLiteral("Na certeza de que, muito em  breve, estaremos em  agradável e  produtivo  convívio, apresentamo-lhe,"),
    QStringLiteral("desde já, nossas  cordiais saudações.")};

const QStringList kCorpoMudanca{
    QStringLiteral("Muito nos orgulha o fato de você ter escolhido o PELX para estudar um  novo idioma. Imaginamos"),
    QStringLiteral("que essa decisão tenha sido muito importante para  você. Acredite o  quanto  também o  é para  nós."),
    QStringLiteral("Sentimos, pois, ter que informar-lhe  que as vagas ainda  existentes não se  enquadram  com o  horá-"),
    QStringLiteral("rio solicitado por você."),
    QStringLiteral("Caso sua disponibilidade de horário tenha mudado, não  hesite  em  nos  procurar; basta  ligar e  te-"),
    QStringLiteral("remos o maior prazer em atendê-lo."),
    QStringLiteral("Na certeza de que, muito em  breve, estaremos  em  agradável e  produtivo  convívio,  apresentamo-"),
    QStringLiteral("lhe, desde já, nossas  cordiais saudações.")};

}  // namespace

report::PageModel TFrmImpLIEV::Lista(db::QueryDataSet& lista, const QString& titulo)
{
    const SessionState& s = App::instance().session();
    // These names serve as the column names of the row source and as the field names of the band.
    // Their order must match rotulos below, since one index walks both lists.
    const QStringList campos{"NOM_ALU", "SGL_NIV", "TURNO", "TEL_EMAIL", "END_ALU", "Turma", "DiasAula", "RST_CON",
                             "DAT_CON", "NOM_USU"};
    QList<QVariantList> linhas;
    QString primeiroPeriodo;
    if (lista.isOpen() && !lista.isEmpty()) {
        // The comma operator moves to the first row before NUM_PER is read. That row's period
        // stands for the whole list in the heading.
        primeiroPeriodo = (lista.first(), lista.text(QStringLiteral("NUM_PER")));
        for (lista.first(); !lista.eof(); lista.next()) {
            // Days of class are turned into text unless blank. A null contact date becomes an
            // invalid QDate, whose toString gives an empty string.
            QVariantList l;
            for (const QString& c : campos)
                l << (c == QLatin1String("DiasAula")
                          ? QVariant(lista.text(c).trimmed().isEmpty() ? QString() : DiasAulaParaTexto(lista.text(c)))
                          : c == QLatin1String("DAT_CON") ? QVariant(lista.value(c).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                                                          : lista.value(c));
            linhas << l;
        }
        // The query belongs to the caller and the loop has run it to the end, so the cursor is put
        // back on the first row.
        lista.first();
    }
    // Both values are in the stored form, so they are compared without conversion.
    const bool regular = primeiroPeriodo != s.sNumPerLV;
    report::Report rpt;
    rpt.documentName = QStringLiteral("LIEV - Lista de Interessados / Espera de Vaga");
    rpt.skipWhenEmpty = true;
    report::Band& cabecalho = TImCabecalhoCadastro{QStringLiteral("LISTA DE ") + titulo
                                                   + (regular ? QStringLiteral(" - CURSOS REGULARES")
                                                              : QStringLiteral(" - CURSOS LIRVANE")),
                                                   QStringLiteral(" PELX "), true}
                                  .adiciona(rpt);
    if (regular)
        cabecalho.text({120, 26, 70, 5}, QStringLiteral("Período : ") + ConvertePeriodo(primeiroPeriodo, 1));
    // The ten fields stand 4 units apart: the last starts at 9 * 4 = 36 and ends at 40, leaving 2
    // units between people. An eleventh field needs a taller band.
    report::Band& d = rpt.detail(42);
    const QStringList rotulos{"Nome Completo do Aluno : ", "Nível : ", "Turno : ", "Telefone ou E-mail : ", "Endereço : ",
                              "Turma de Preferência : ", "Dias de Aula : ", "Resultado do Contato : ",
                              "Data do Contato : ", "Contato Feito Por : "};
    for (int i = 0; i < campos.size(); ++i) {
        d.text({0, i * 4.0, 50, 4}, rotulos.at(i)).bold();
        d.field({50, i * 4.0, 140, 4}, campos.at(i));
    }
    report::RowsSource fonte(campos, linhas);
    return rpt.render(fonte);
}

report::PageModel TFrmImpLIEV::Carta(bool vaga, const QString& numPer, const QDateTime& dat, const QString& nome)
{
    const SessionState& s = App::instance().session();
    // Empty address parts become null through nullif and concat_ws skips nulls, so an entry with
    // no district prints "City - UF" with no stray dash. The left join keeps the letter when the
    // unit has no record, and coalesce keeps the "CEP : " label, since joining a null with ||
    // would make the whole text null.
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral(
        "SELECT L.Nom_Alu, L.End_Alu, "
        "concat_ws(' - ', nullif(L.Bai_Alu, ''), nullif(L.Cid_Alu, ''), nullif(L.UF_Alu, '')) AS Resto, "
        "'CEP : ' || coalesce(L.CEP_Alu, '') AS Cep, U.Tel, U.Nom_Ope, "
        "to_char(LOCALTIMESTAMP, 'DD/MM/YYYY') AS Hoje "
        "FROM TbLIEV L LEFT JOIN TbUnidades U ON U.Sgl_Uni = :Unidade "
        "WHERE L.Num_Per = :Num_Periodo AND L.Dat = :Data AND L.Nom_Alu = :Nome_Aluno"));
    // The date is compared for equality, so dat has to be the full timestamp read from the list,
    // not a date alone.
    q.bind("Unidade", s.Sgl_Uni).bind("Num_Periodo", numPer).bind("Data", dat).bind("Nome_Aluno", nome).exec();
    report::Report rpt;
    rpt.documentName = vaga ? QStringLiteral("Carta de vaga disponível") : QStringLiteral("Carta de mudança de disponibilidade");
    rpt.skipWhenEmpty = true;
    report::Band& b = rpt.detail(230);
    b.text({0, 0, 20, 6}, QStringLiteral(" PELX ")).bold();
    b.text({20, 0, 15, 6}, s.Sgl_Uni);
    b.text({35, 0, 5, 6}, QStringLiteral("-"));
    b.field({40, 0, 90, 6}, QStringLiteral("Nom_Ope"));
    b.text({130, 0, 15, 6}, QStringLiteral("Tels.:"));
    b.field({145, 0, 45, 6}, QStringLiteral("Tel"));
    b.text({0, 20, 60, 6}, QStringLiteral("Prezado(a) amigo(a),"));
    b.field({0, 27, 190, 6}, QStringLiteral("Nom_Alu"));
    const QStringList& corpo = vaga ? kCorpoVaga : kCorpoMudanca;
    // Body lines start at 40 and advance by 10.
    for (int i = 0; i < corpo.size(); ++i)
        b.text({0, 40 + i * 10.0, 190, 5}, corpo.at(i));
    // The closing follows the length of the text: nine lines give 40 + 90 + 5 = 135, eight give
    // 125. The signature sits 26 lower and the address block is fixed at 200, so a body of more
    // than twelve lines would run into it.
    const double fim = 40 + corpo.size() * 10.0 + 5;
    b.text({0, fim, 15, 6}, QStringLiteral("Data: "));
    b.field({15, fim, 40, 6}, QStringLiteral("Hoje"));
    b.text({0, fim + 10, 60, 6}, QStringLiteral("Atenciosamente,"));
    b.text({0, fim + 26, 60, 6}, QStringLiteral("Diretor"));
    // The recipient is repeated in a block at a fixed height, whatever the length of the letter
    // above.
    b.field({0, 200, 120, 5}, QStringLiteral("Nom_Alu"));
    b.field({0, 205, 120, 5}, QStringLiteral("End_Alu"));
    b.field({0, 210, 120, 5}, QStringLiteral("Resto"));
    b.field({0, 215, 120, 5}, QStringLiteral("Cep"));
    // The source reads from q while rendering, so the query must stay alive until render returns.
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}
