/*
 * Fills the database with the small branch the laboratory tests share and gives them helpers to
 * log in, write sessions and read them back. SetUp inserts the rows and creates the user,
 * entraNoPrograma then opens the main window as that user, and TearDown closes it again. Sessions
 * are written through the administrator's connection, so a test can prepare states without going
 * through the screens.
 */
#include "tests/labagenda/QuenorFixture.h"

#include "platform/db/Query.h"

void QuenorTest::SetUp()
{
    CoreTest::SetUp();
    sql("INSERT INTO TbUnidades (Sgl_Uni, Nom_Ope, UF, Tel) VALUES ('CTR', 'UNIDADE CENTRO', 'RJ', '(21) 3333-4444'), "
        "('OUT', 'UNIDADE NORTE', 'RJ', '(21) 2222-3333')");
    // A period from 00:00 to 00:00 is unused, and so is one left NULL, as on Saturday night. The
    // afternoon ends at 15:30 with one-hour sessions, so its last slot is the half hour from
    // 15:00.
    sql("INSERT INTO TbParametros (Sgl_Uni, Num_PerAtu, Flg_GruFran, dMhaHorIni, dMhaHorFim, dTdeHorIni, dTdeHorFim, "
        "dNteHorIni, dNteHorFim, dMhaHorIniSab, dMhaHorFimSab, dTdeHorIniSab, dTdeHorFimSab, dNteHorIniSab, "
        "dNteHorFimSab, dDrcSes) VALUES ('CTR', '2026/3', 'G', '1900-01-01 00:00', '1900-01-01 00:00', "
        "'1900-01-01 13:00', '1900-01-01 15:30', '1900-01-01 18:00', '1900-01-01 19:00', '1900-01-01 08:00', "
        "'1900-01-01 10:00', '1900-01-01 00:00', '1900-01-01 00:00', NULL, NULL, '1900-01-01 01:00')");
    sql("INSERT INTO TbCpd (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgSit) VALUES "
        "('CTR', 1, 'S', 'N', 'N', 'N', 'S'), ('CTR', 2, 'S', 'N', 'S', 'N', 'N'), ('CTR', 3, 'N', 'S', 'N', 'N', 'S'), "
        "('OUT', 1, 'S', 'N', 'N', 'N', 'S')");
    sql("INSERT INTO TbAlunos (Cod_Alu, Nom_Alu, Flg_Sxo, Sgl_Uni, Flg_Res) VALUES (10, 'ANA PAULA', 'F', 'CTR', "
        "'A'), (11, 'BRUNO DE ALBUQUERQUE CAVALCANTI MAGALHAES', 'M', 'CTR', 'A')");
    sql("INSERT INTO TbProfessor (Num_Rem, Cod_Pro, Nom_Cop, Nom_Hor, Flg_Sta, Flg_Sxo, End_Pro, Cid_Pro, "
        "Cod_UF, CEP) VALUES ('123', 7, 'CARLA MENDES', 'CARLA', 'A', 'F', 'RUA A', 'RIO', 'RJ', '20000-000')");
    usuario_ = criaUsuario("LAB", "SENHA12", {"MitQuenor"});
}

void QuenorTest::TearDown()
{
    // The window was built on the program's session and connection, so it goes before the base
    // tears down.
    principal.reset();
    CoreTest::TearDown();
}

void QuenorTest::entraNoPrograma()
{
    // The login comes first because the window is built from the session and connection it sets
    // up.
    entraComo(usuario_);
    principal = std::make_unique<quenor::TFmMain>(App::instance().session(), App::instance().DtbRADEZE());
}

void QuenorTest::sessao(const QString& uni, int cpd, const QDate& dia, const QString& inicio, const QString& fim,
                        const QString& quem, const QString& atv)
{
    // A letter counts as a code prefix just when a positive number follows: "A10" is student 10,
    // while "ANA" converts to 0 and stays a name.
    const bool aluno = quem.startsWith('A') && quem.mid(1).toInt() > 0;
    const bool professor = quem.startsWith('P') && quem.mid(1).toInt() > 0;
    // Each session is written with INTERNET alone; a test that needs other activities updates the
    // row afterwards.
    db::Query q(*adminConnection,
                "INSERT INTO TbSesAgn (Sgl_Uni, iNumCpd, sFlgItn, sFlgMtm, sFlgCALL, sFlgLV, sFlgAtv, Cod_Alu, Cod_Pro, "
                "Nom_Alu, dHorIni, dHorFim, dDatSes, Cod_Usu) VALUES (:uni, :cpd, 'S', 'N', 'N', 'N', :atv, :alu, :pro, "
                ":nom, DATE '1900-01-01' + CAST(:ini AS time), DATE '1900-01-01' + CAST(:fim AS time), :dia, 1)");
    q.bind("uni", uni).bind("cpd", cpd).bind("atv", atv).bind("dia", dia).bind("ini", inicio).bind("fim", fim);
    // Exactly one of student code, teacher code and name is filled; the other two are bound as
    // typed nulls.
    q.bind("alu", aluno ? QVariant(quem.mid(1).toInt()) : QVariant(QMetaType(QMetaType::Int)));
    q.bind("pro", professor ? QVariant(quem.mid(1).toInt()) : QVariant(QMetaType(QMetaType::Int)));
    q.bind("nom", aluno || professor ? QVariant(QMetaType(QMetaType::QString)) : QVariant(quem));
    q.exec();
}

QString QuenorTest::sessoes()
{
    // A student appears as the bare code and a teacher as "P7". Joining 'P' to a null code gives
    // null, so coalesce falls through to the typed name.
    return um("SELECT coalesce(string_agg(concat_ws(' ', Sgl_Uni || '/' || iNumCpd, dDatSes, "
              "to_char(dHorIni, 'HH24:MI') || '-' || to_char(dHorFim, 'HH24:MI'), sFlgAtv, "
              "coalesce(Cod_Alu::text, 'P' || Cod_Pro, Nom_Alu)), ' | ' "
              "ORDER BY Sgl_Uni, iNumCpd, dDatSes, dHorIni, sFlgAtv), '') FROM TbSesAgn");
}
