/*
 * Describes a teacher's lists as data: apart from PeriodoLV, the public functions fill a Definicao
 * that ListaProfessor turns into a grid, editors and SQL. The helpers at the top build the fields
 * and the parts that lists share; numerada covers tables whose key is a drawn number, while the
 * other lists name their own key columns. Column names tie the pieces together: what sql selects
 * must cover the key, the fields' columns and the exibe names. Values that depend on the session
 * or the weekday combo are passed as functions, so they are read when needed and not when the list
 * is defined.
 */
#include "registers/teachers/ListasProfessor.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using Campo = ListaProfessor::Campo;
using Tipo = ListaProfessor::Tipo;

// A stored period in its shown form.
QString mostrado(const QString& coluna)
{
    // split_part is PostgreSQL's: the stored 2003/1 is shown as 1/2003. Queries sort by the stored
    // form, which puts the year first.
    return QStringLiteral("split_part(%1, '/', 2) || '/' || split_part(%1, '/', 1)").arg(coluna);
}

// Levels of the courses the condition keeps whose acronym the teacher does not teach yet, in course order.
QString niveisLivres(const QString& condicaoCurso)
{
    // condicaoCurso lands in the ON clause of TbCursos, so it must be empty or start with AND. The
    // subquery has no condition on the period, so a level taught in one period is not offered for
    // another.
    return "SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur " +
           condicaoCurso +
           " WHERE N.Sgl_Niv NOT IN (SELECT N2.Sgl_Niv FROM TbProfNiv PN JOIN TbNiveis N2 ON N2.Cod_Cur = PN.Cod_Cur "
           "AND N2.Num_Niv = PN.Num_Niv WHERE PN.Cod_Pro = :Cod_Pro) ORDER BY N.Ord_Seq";
}

Campo texto(const char* objeto, const char* rotulo, const char* coluna, int tamanho)
{
    Campo c;
    c.objeto = QString::fromLatin1(objeto);
    c.rotulo = QString::fromUtf8(rotulo);
    c.colunas = {QString::fromLatin1(coluna)};
    c.tamanho = tamanho;
    return c;
}

// mensagem is overwritten even when none is passed. For a date, giving one does more than change
// the wording: ListaProfessor::valida then refuses a blank whatever obrigatorio says.
Campo comTipo(Campo c, Tipo tipo, const QString& mensagem = {})
{
    c.tipo = tipo;
    c.mensagem = mensagem;
    return c;
}

// sql must give one column per name in colunas, in that order, and then the text: two stored
// columns need a SELECT of three. The empty column passed to texto is a placeholder, replaced at
// once.
Campo escolha(const char* objeto, const char* rotulo, const QStringList& colunas, const QString& sql, const char* exibe,
              const QString& mensagem = {})
{
    Campo c = comTipo(texto(objeto, rotulo, "", 0), Tipo::Escolha, mensagem);
    c.colunas = colunas;
    c.sqlEscolha = sql;
    c.exibe = QString::fromLatin1(exibe);
    return c;
}

ListaProfessor::Definicao lista(const char* nome, const char* grade, const QString& titulo, const char* tabela)
{
    ListaProfessor::Definicao d;
    d.nome = QString::fromLatin1(nome);
    d.grade = QString::fromLatin1(grade);
    d.titulo = titulo;
    d.tabela = QString::fromLatin1(tabela);
    return d;
}

// A list whose rows take their code from the counter of its key column.
ListaProfessor::Definicao numerada(const char* nome, const char* grade, const QString& titulo, const char* tabela,
                                   const char* codigo, QList<Campo> campos, const QString& ordem)
{
    // The counter's column is the whole chave, so the drawn number is also what grava uses to find
    // the new row again. SELECT * brings in the key and the fields' columns, but nothing from
    // another table.
    ListaProfessor::Definicao d = lista(nome, grade, titulo, tabela);
    d.sequencia = QString::fromLatin1(codigo);
    d.chave = {d.sequencia};
    d.campos = std::move(campos);
    d.sql = QStringLiteral("SELECT * FROM %1 WHERE Cod_Pro = :Cod_Pro ORDER BY %2").arg(d.tabela, ordem);
    return d;
}

}  // namespace

namespace ListasProfessor {

QString PeriodoLV()
{
    const QString lv = App::instance().session().sNumPerLV.trimmed();
    return lv.isEmpty() ? QStringLiteral("9999/9") : lv;
}

ListaProfessor::Definicao wwTbProfIdiomas()
{
    ListaProfessor::Definicao d = lista("wwTbProfIdiomas", "wwDbgIdiomas", QStringLiteral("Idiomas"), "TbProfIdioma");
    // LEFT JOIN keeps a teacher's row in the grid even when its language is missing from
    // TbIdiomas; DscIdi is then null.
    d.sql = QStringLiteral("SELECT PI.Cod_Idi, PI.Cod_Pro, I.Dsc_Idi AS DscIdi FROM TbProfIdioma PI "
                           "LEFT JOIN TbIdiomas I ON I.Cod_Idi = PI.Cod_Idi WHERE PI.Cod_Pro = :Cod_Pro ORDER BY I.Dsc_Idi");
    d.chave = {QStringLiteral("Cod_Idi")};
    d.campos = {escolha("wwDlcIdiomas", "Idiomas", {"Cod_Idi"},
                        "SELECT Cod_Idi, Dsc_Idi FROM TbIdiomas WHERE Cod_Idi NOT IN "
                        "(SELECT Cod_Idi FROM TbProfIdioma WHERE Cod_Pro = :Cod_Pro) ORDER BY Dsc_Idi",
                        "DscIdi", QStringLiteral("Falta selecionar Idioma!"))};
    return d;
}

ListaProfessor::Definicao wwTbDiplomas()
{
    return numerada("wwTbDiplomas", "wwDbgDiplomas", QStringLiteral("Diplomas"), "TbDiplomas", "Cod_Dpl",
                    {comTipo(texto("wwDlcDiplomas", "Diplomas", "Dsc_Dpl", 40), Tipo::Texto, QStringLiteral("Falta digitar Diploma!"))},
                    QStringLiteral("Cod_Dpl"));
}

ListaProfessor::Definicao wwTbCurExtProf()
{
    // Ano takes at most 4 characters and, as Inteiro, is checked as a number and stored as an int.
    // Rows come in the order of their drawn numbers.
    return numerada("wwTbCurExtProf", "wwDbgCurExtProf", QStringLiteral("Permanência / cursos no exterior por mais de 40 dias"),
                    "TbCurExtProf", "Cod_CurExt",
                    {texto("EdtDscPais", "Pais", "Dsc_Pais", 40), texto("EdtDur", "Duração", "Dur", 20),
                     comTipo(texto("EdtAno", "Ano", "Ano", 4), Tipo::Inteiro), texto("EdtDscCet", "Certificado", "Dsc_Cet", 40)},
                    QStringLiteral("Cod_CurExt"));
}

ListaProfessor::Definicao wwTbProfNiv()
{
    ListaProfessor::Definicao d = lista("wwTbProfNiv", "wwDbgProfNiv", QStringLiteral("Cursos regulares"), "TbProfNiv");
    // This list and wwTbProfNivLV share TbProfNiv and divide it by period: <> :NumPerLV here, =
    // there. Both must get the same PeriodoLV, or a row could show in both or in neither.
    d.sql = "SELECT PN.Num_Per, PN.Cod_Cur, PN.Num_Niv, PN.Cod_Pro, " + mostrado("PN.Num_Per") +
            " AS Num_PerInv, N.Sgl_Niv AS SglNiv FROM TbProfNiv PN "
            "LEFT JOIN TbNiveis N ON N.Cod_Cur = PN.Cod_Cur AND N.Num_Niv = PN.Num_Niv "
            "WHERE PN.Cod_Pro = :Cod_Pro AND PN.Num_Per <> :NumPerLV ORDER BY PN.Num_Per, N.Ord_Seq";
    d.chave = {QStringLiteral("Num_Per"), QStringLiteral("Cod_Cur"), QStringLiteral("Num_Niv")};
    d.campos = {escolha("wwDlcPeriodo", "Período", {"Num_Per"},
                        "SELECT Num_Per, " + mostrado("Num_Per") + " FROM TbPeriodos WHERE Num_Per <> '9999/9' ORDER BY Num_Per",
                        "Num_PerInv", QStringLiteral("Falta digitar o período.")),
                escolha("wwDlcNivel", "Nível", {"Cod_Cur", "Num_Niv"}, niveisLivres("AND C.Tip_Cur <> 'F'"), "SglNiv",
                        QStringLiteral("Falta selecionar o nível."))};
    d.parametros = [] { return QVariantMap{{"NumPerLV", PeriodoLV()}}; };
    return d;
}

ListaProfessor::Definicao wwTbProfNivLV()
{
    ListaProfessor::Definicao d = lista("wwTbProfNivLV", "wwDbgProfNivLV", QStringLiteral("Cursos Lirvane"), "TbProfNiv");
    d.sql = QStringLiteral("SELECT PN.Num_Per, PN.Cod_Cur, PN.Num_Niv, PN.Cod_Pro, N.Sgl_Niv AS SglNiv FROM TbProfNiv PN "
                           "LEFT JOIN TbNiveis N ON N.Cod_Cur = PN.Cod_Cur AND N.Num_Niv = PN.Num_Niv "
                           "WHERE PN.Cod_Pro = :Cod_Pro AND PN.Num_Per = :NumPerLV ORDER BY N.Ord_Seq");
    d.chave = {QStringLiteral("Num_Per"), QStringLiteral("Cod_Cur"), QStringLiteral("Num_Niv")};
    d.campos = {escolha("wwDlcNivelLV", "Nível", {"Cod_Cur", "Num_Niv"}, niveisLivres("AND C.Tip_Cur = 'F'"), "SglNiv",
                        QStringLiteral("Falta selecionar Nível"))};
    d.parametros = [] { return QVariantMap{{"NumPerLV", PeriodoLV()}}; };
    // No field gives Num_Per, so a new row takes it from here. On a change it is absent from the
    // UPDATE, and grava takes it from the old key to find the row again.
    d.fixos = [] { return QVariantMap{{"Num_Per", PeriodoLV()}}; };
    return d;
}

ListaProfessor::Definicao wwTbExpeProf()
{
    // A blank end is accepted and stored as null, but text typed there is still checked as a date.
    Campo fim = comTipo(texto("wwDlcDatFim", "Fim", "Dat_Fim", 0), Tipo::Data);
    fim.obrigatorio = false;
    return numerada("wwTbExpeProf", "wwDbgExpeProf", QStringLiteral("Experiência profissional"), "TbExpeProf", "Cod_ExpPro",
                    {texto("wwDlcEmpresa", "Empresa", "Nom_Emp", 40), texto("wwDlcFuncao", "Função", "Dsc_Fun", 30),
                     comTipo(texto("wwDlcDatIni", "Início", "Dat_Ini", 0), Tipo::Data), fim},
                    QStringLiteral("Dat_Ini, Cod_ExpPro"));
}

ListaProfessor::Definicao wwTbCurMetProf()
{
    return numerada("wwTbCurMetProf", "wwDbgCurMetProf", QStringLiteral("Cursos de metodologia"), "TbCurMetProf", "Cod_CurMet",
                    {texto("EdtNomCur", "Nome do curso", "Nom_Cur", 40), texto("EdtDscNiv", "Nível", "Dsc_Niv", 40),
                     comTipo(texto("wwDlcDatCur", "Data", "Dat_Cur", 0), Tipo::Data,
                             QStringLiteral("Data do Curso de Metodologia inválida."))},
                    QStringLiteral("Dat_Cur, Cod_CurMet"));
}

ListaProfessor::Definicao wwTbProfUni()
{
    ListaProfessor::Definicao d = lista("wwTbProfUni", "wwDbgProfUni", QStringLiteral("Filiais de interesse"), "TbProfUni");
    d.sql = QStringLiteral("SELECT Cod_Pro, Sgl_Uni FROM TbProfUni WHERE Cod_Pro = :Cod_Pro ORDER BY Sgl_Uni");
    d.chave = {QStringLiteral("Sgl_Uni")};
    // Sgl_Uni is selected twice because a choice takes its last column as text and those before it
    // as values; selected once, the item would hold no value.
    d.campos = {escolha("wwDkcUnidades", "Filial", {"Sgl_Uni"},
                        "SELECT Sgl_Uni, Sgl_Uni FROM TbUnidades WHERE Sgl_Uni NOT IN "
                        "(SELECT Sgl_Uni FROM TbProfUni WHERE Cod_Pro = :Cod_Pro) ORDER BY Sgl_Uni",
                        "Sgl_Uni", QStringLiteral("Falta Selecionar Filial!"))};
    return d;
}

ListaProfessor::Definicao wwTbPromoProf()
{
    ListaProfessor::Definicao d = lista("wwTbPromoProf", "wwDbgPromoProf", QStringLiteral("Promoções"), "TbPromoProf");
    d.sql = QStringLiteral("SELECT Dat_Prm, Let, Cod_Pro FROM TbPromoProf WHERE Cod_Pro = :Cod_Pro ORDER BY Dat_Prm");
    // The key is a date the user may edit: a change writes the new date while the WHERE still uses
    // the one read.
    d.chave = {QStringLiteral("Dat_Prm")};
    d.campos = {comTipo(texto("wwDlcDatPrm", "Data da Admissão/Promoção", "Dat_Prm", 0), Tipo::Data,
                        QStringLiteral("Data da Promoção inválida.")),
                texto("EdtLet", "Letra", "Let", 5)};
    return d;
}

ListaProfessor::Definicao wwTbAvalProf()
{
    const QString niveis = niveisLivres(QString());
    ListaProfessor::Definicao d = numerada("wwTbAvalProf", "wwDbgAvalProf", QStringLiteral("Avaliações"), "TbAvalProf", "Cod_Avl",
                    {texto("EdtNomAvl", "Nome do Avaliador", "Nom_Avl", 30),
                     escolha("wwDlcNivAss", "Nível Assistido", {"Cod_CurAss", "Num_NivAss"}, niveis, "SglNivAss"),
                     comTipo(texto("wwDlcDatAvl", "Data", "Dat_Avl", 0), Tipo::Data, QStringLiteral("Data da Avaliação inválida.")),
                     texto("EdtDscMet", "Metodologia", "Dsc_Met", 30), texto("EdtDscCtrCla", "Controle de Classe", "Dsc_CtrCla", 30),
                     escolha("wwDlcNivMax", "Nível Máximo a ensinar", {"Cod_CurMax", "Num_NivMax"}, niveis, "SglNivMax")},
                    QStringLiteral("Dat_Avl, Cod_Avl"));
    // Replaces the SELECT that numerada made: the two level names come from TbNiveis, joined once
    // for each pair of codes. The row order is repeated here because ordem went into the replaced
    // text.
    d.sql = QStringLiteral("SELECT A.*, NA.Sgl_Niv AS SglNivAss, NM.Sgl_Niv AS SglNivMax FROM TbAvalProf A "
                           "LEFT JOIN TbNiveis NA ON NA.Cod_Cur = A.Cod_CurAss AND NA.Num_Niv = A.Num_NivAss "
                           "LEFT JOIN TbNiveis NM ON NM.Cod_Cur = A.Cod_CurMax AND NM.Num_Niv = A.Num_NivMax "
                           "WHERE A.Cod_Pro = :Cod_Pro ORDER BY A.Dat_Avl, A.Cod_Avl");
    return d;
}

ListaProfessor::Definicao wwTbDspProfLV(const QComboBox* diaSemana)
{
    ListaProfessor::Definicao d = lista("wwTbDspProfLV", "wwDbgDspProfLV", QStringLiteral("Disponibilidade - cursos Lirvane"), "TbDspProfLV");
    d.sql = QStringLiteral("SELECT Cod_Pro, iDiaSem, dHorIni, dHorFim FROM TbDspProfLV "
                           "WHERE Cod_Pro = :Cod_Pro AND iDiaSem = :iDiaSem ORDER BY dHorIni");
    d.chave = {QStringLiteral("iDiaSem"), QStringLiteral("dHorIni")};
    Campo inicio = comTipo(texto("EdtHorIniLV", "Hora Inicial", "dHorIni", 0), Tipo::Hora, QStringLiteral("Informe a Hora Inicial."));
    Campo fim = comTipo(texto("EdtHorFimLV", "Hora Final", "dHorFim", 0), Tipo::Hora);
    fim.obrigatorio = false;
    d.campos = {inicio, fim};
    // Read at every call: index 2 gives day 3, and no choice (-1) gives day 0. The combo is held
    // by plain pointer, so it must outlive the list; a new day shows only after the next read.
    auto dia = [diaSemana] { return QVariantMap{{"iDiaSem", diaSemana->currentIndex() + 1}}; };
    d.parametros = dia;
    d.fixos = dia;
    d.verifica = [dia](ListaProfessor& lista, const QVariantMap& anterior) {
        const QTime inicio = QTime::fromString(lista.edit("EdtHorIniLV")->text(), QStringLiteral("HH:mm"));
        // Two instants are tested, the start and the start plus 3600 seconds, not the typed end.
        // Against a stored 10:00 to 11:00, a start of 10:30 fails on the first and 09:30 on the
        // second, since 10:30 lies inside.
        const QList<QPair<QTime, QString>> horas = {
            {inicio, QStringLiteral("Horário inicial já cadastrado.")},
            {inicio.addSecs(3600), QStringLiteral("Horário final já cadastrado. Informe outro horário inicial.")}};
        for (const auto& [hora, mensagem] : horas) {
            // The CASTs give the time parameters a type even when null. A new row has no old key,
            // so Ant_Hor is null and no slot is left out; on a change the last condition leaves
            // out the slot with the old day and start.
            db::Query q(App::instance().DtbRADEZE(),
                        "SELECT 1 FROM TbDspProfLV WHERE Cod_Pro = :Cod_Pro AND iDiaSem = :Dia_Sem "
                        "AND CAST(:Hora AS time) >= dHorIni AND CAST(:Hora AS time) < dHorFim "
                        "AND (CAST(:Ant_Hor AS time) IS NULL OR NOT (iDiaSem = :Ant_Dia AND dHorIni = CAST(:Ant_Hor AS time)))");
            q.bind("Cod_Pro", lista.codPro())
                .bind("Dia_Sem", dia().value("iDiaSem"))
                .bind("Hora", hora)
                .bind("Ant_Dia", anterior.value("iDiaSem", 0))
                .bind("Ant_Hor", anterior.value("dHorIni", QVariant(QMetaType::fromType<QTime>())))
                .exec();
            if (q.first()) {
                ui::Prompts::error(mensagem);
                lista.edit("EdtHorIniLV")->setFocus();
                return false;
            }
        }
        return true;
    };
    return d;
}

}  // namespace ListasProfessor
