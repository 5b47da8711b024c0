/*
 * Builds, once per run, the named queries and tables through which screens read a student's rows,
 * and runs the statements that change enrolments and financial records. The constructor creates
 * each dataset through consulta, which fills in the Lirvane period; abrePorAluno later closes a
 * dataset, binds the session's periods and the student again and opens it. Parameters beyond
 * those, such as :NUM_PER, must be bound by the screen before that call. The other methods run a
 * short-lived db::Query of their own and share no result with the datasets. No transaction is
 * begun here, so grouping several calls is the caller's task.
 */
#include "enrolment/records/TDmAlunos.h"

#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"

namespace {

// The balances of a student with the open-instalment count of each row, the price period and the plan-1
// fee of that period; :NumPerLV is the Lirvane pseudo-period and :NumPerAtu the current one.
QString debCre(const QString& filtro)
{
    // Per_DebCreAcu is a percentage of the fee: 50 at a fee of 200.00 gives "100.00 DB" or "100.00
    // CR", and a period "2026/1" is shown as "1/2026". An open instalment keeps the row's own
    // period only if its enrolment has Flg_FF 'A'. The left join keeps a balance that finds no
    // price, at 0.00. The filter lands directly after :COD_ALU, so it must start with a space or
    // it would run into the parameter's name.
    return QStringLiteral(
               "SELECT s.Num_Per, s.Cod_Alu, n.Sgl_Niv, s.Flg_DebCre, s.Per_DebCreAcu, s.Cod_Cur, s.Num_Niv, "
               "CASE WHEN s.Num_Per = :NumPerLV THEN 'LV' "
               "     ELSE split_part(s.Num_Per, '/', 2) || '/' || split_part(s.Num_Per, '/', 1) END AS Periodo, "
               "to_char(round(s.Per_DebCreAcu * coalesce(p.VlrInt, 0) / 100, 2), 'FM999999990.00') || "
               "CASE WHEN s.Flg_DebCre = 'D' THEN ' DB' ELSE ' CR' END AS ValorAcu "
               "FROM dbo.TbSaldoDebCre s "
               "JOIN dbo.TbNiveis n ON n.Cod_Cur = s.Cod_Cur AND n.Num_Niv = s.Num_Niv "
               "CROSS JOIN LATERAL (SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.TbFF f JOIN dbo.TbMatricula m "
               "      ON m.Num_Per = f.Num_Per AND m.Cod_Cur = f.Cod_Cur AND m.Num_Niv = f.Num_Niv "
               "     AND m.Num_Tur = f.Num_Tur AND m.Cod_Alu = f.Cod_Alu "
               "   WHERE f.Num_Per = s.Num_Per AND f.Cod_Alu = s.Cod_Alu AND f.Cod_Cur = s.Cod_Cur "
               "     AND f.Num_Niv = s.Num_Niv AND f.Cod_Bxa IS NULL AND m.Flg_FF = 'A') THEN s.Num_Per "
               "   WHEN s.Num_Per = :NumPerLV THEN :NumPerLV ELSE :NumPerAtu END AS Per) x "
               "LEFT JOIN LATERAL dbo.FnPrecoParcela(x.Per, s.Cod_Cur, s.Num_Niv, NULL, s.Cod_Alu, 1) p ON true "
               "WHERE s.Cod_Alu = :COD_ALU%1 ORDER BY s.Num_Per")
        .arg(filtro);
}

}  // namespace

// The dataset pointers have no initialisers in the class, so each must be assigned here or in
// criaConsultasFF; one that is declared but not created would hold an indeterminate address.
TDmAlunos::TDmAlunos(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DmAlunos"));
    db::Connection& c = App::instance().DtbRADEZE();
    TbAlunos = new db::TableDataSet(c, QStringLiteral("TbAlunos"), this);
    TbAlunos->setObjectName(QStringLiteral("TbAlunos"));
    TbAlunos->setIndexFieldNames(QStringLiteral("Cod_Alu"));
    TbUF = new db::TableDataSet(c, QStringLiteral("TbUF"), this);
    TbUF->setObjectName(QStringLiteral("TbUF"));
    wwTbSeries = new db::TableDataSet(c, QStringLiteral("TbSeries"), this);
    wwTbSeries->setObjectName(QStringLiteral("wwTbSeries"));

    // The inner join means that a parameter row whose branch is not in TbUnidades gives no row at
    // all, not a row with empty city and state.
    QryParametros = consulta(QStringLiteral("QryParametros"),
                             QStringLiteral("SELECT P.Sgl_Uni AS SGL_UNI, U.Cid AS CID, U.UF AS UF FROM TbParametros P "
                                            "JOIN TbUnidades U ON U.Sgl_Uni = P.Sgl_Uni"));
    QryAchaAlunoAux = consulta(
        QStringLiteral("QryAchaAlunoAux"),
        QStringLiteral("SELECT Cod_Alu, Nom_Alu, Flg_Sxo, Dat_Nas, Sgl_Uni, Flg_Sit, Tel_Rsd, Tel_Tra, Nom_Pai, Nom_Mae, "
                       "Flg_Res, Nom_Res, Flg_SxoRes, End_Res, Bai_Res, Cid_Res, UF_Res, CEP_Res, Tel_RsdRes, "
                       "Tel_TraRes, Num_CPFRes, Dat_Cri, Num_Alt, Email_Res, Email_Alu, iCodEsc, sCodSer, Dat_AtuEsc, "
                       "Flg_Cob FROM TbAlunos WHERE Cod_Alu = :COD_ALU"));
    QryConDebCre = consulta(QStringLiteral("QryConDebCre"), debCre({}));
    // Num_Per is compared as text, which works because the year comes first: "2025/2" sorts before
    // "2026/1". Bind NUM_PER before abrePorAluno, which does not set it.
    QryConDebCre2 = consulta(QStringLiteral("QryConDebCre2"), debCre(QStringLiteral(" AND s.Num_Per < :NUM_PER")));
    // A search for "silva" finds "Ana Silva" but not "Ana Silva Costa", since the wildcard stands
    // only in front of the text.
    QryHomFI = consulta(QStringLiteral("QryHomFI"),
                        QStringLiteral("SELECT A.Cod_Alu, A.Nom_Alu, to_char(A.Dat_Nas, 'DD/MM/YYYY') AS NASCIMENTO FROM TbAlunos A "
                                       "WHERE upper(A.Nom_Alu) LIKE '%' || upper(:NOM_ALU) ORDER BY A.Nom_Alu"));
    // The order uses the stored period, year first; sorting by the shown form would put "1/2026"
    // before "2/2025".
    QryTurmasAluFI = consulta(
        QStringLiteral("QryTurmasAluFI"),
        QStringLiteral("SELECT CASE WHEN M.Num_Per = :NumPerLV THEN 'LV' "
                       "ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END AS Periodo, "
                       "CASE WHEN M.Num_Per = :NumPerLV THEN N.Sgl_Niv ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Turma "
                       "FROM TbMatricula M JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                       "WHERE M.Cod_Alu = :COD_ALU ORDER BY M.Num_Per DESC, N.Ord_Seq"));
    QryVerificaExisteHE = consulta(QStringLiteral("QryVerificaExisteHE"),
                                   QStringLiteral("SELECT * FROM TbMatricula WHERE Cod_Alu = :COD_ALU"));
    QryAchaFI = consulta(QStringLiteral("QryAchaFI"), QStringLiteral("SELECT Cod_Alu FROM TbAlunos WHERE Cod_Alu = :COD_ALU"));
    QryAchaEscolaAlu = consulta(QStringLiteral("QryAchaEscolaAlu"),
                                QStringLiteral("SELECT E.iCodEsc, E.sNomEsc, B.sDscBai FROM TbEscolas E "
                                               "LEFT JOIN TbBairros B ON B.iCodBai = E.iCodBai WHERE E.iCodEsc = :CodEsc"));
    QryAchaSerieAlu = consulta(QStringLiteral("QryAchaSerieAlu"),
                               QStringLiteral("SELECT sDscSer FROM TbSeries WHERE sCodSer = :sCodSer"));
    QryObtemCmt = consulta(QStringLiteral("QryObtemCmt"), QStringLiteral("SELECT Dsc_Cmt FROM TbAlunos WHERE Cod_Alu = :COD_ALU"));
    // The answer is the presence of a row: one row when the server function returns true, none
    // when it returns false or null. There is no value to read.
    QryVerifIdAlu = consulta(QStringLiteral("QryVerifIdAlu"),
                             QStringLiteral("SELECT 1 WHERE dbo.FnIdAcessoAlunoEmUso(:IdnAso, :COD_ALU)"));
    QryIdAluno = consulta(QStringLiteral("QryIdAluno"), QStringLiteral("SELECT dbo.FnIdAcessoAluno(:COD_ALU) AS sIdnAso"));
    // The terms of a year fall into one group, so "2025/1" and "2025/2" are added up under "2025".
    QryConVlrAcu = consulta(
        QStringLiteral("QryConVlrAcu"),
        QStringLiteral("SELECT substr(Num_Per, 1, 4) AS ANO, sum(Vlr_Acu) AS VLR_ACU "
                       "FROM TbValorAcuPago WHERE Cod_Alu = :COD_ALU GROUP BY substr(Num_Per, 1, 4) ORDER BY 1"));
    // An empty :TIP_CUR counts as null. Courses of type "F" therefore appear only when that type
    // is asked for, and a course without a type never does.
    QryNiveis1 = consulta(QStringLiteral("QryNiveis1"),
                          QStringLiteral("SELECT N.Cod_Cur AS COD_CUR, N.Num_Niv AS NUM_NIV, N.Sgl_Niv AS SGL_NIV, "
                                         "N.Ord_Seq AS ORD_SEQ FROM TbNiveis N JOIN TbCursos C ON C.Cod_Cur = N.Cod_Cur "
                                         "WHERE CASE WHEN coalesce(:TIP_CUR, '') = '' THEN C.Tip_Cur <> 'F' "
                                         "ELSE C.Tip_Cur = :TIP_CUR END ORDER BY N.Ord_Seq"));
    QryVerificaHEAnt = consulta(QStringLiteral("QryVerificaHEAnt"),
                                QStringLiteral("SELECT Num_Per FROM TbMatricula WHERE Cod_Alu = :COD_ALU AND Num_Per < :NUM_PER"));
    criaConsultasFF();

    // Front desk.
    wwQryHomLIEV = consulta(
        QStringLiteral("wwQryHomLIEV"),
        QStringLiteral("SELECT L.NUM_PER, L.DAT, L.NOM_ALU, N.SGL_NIV, L.FLG_LIEV, L.COD_CUR, L.NUM_NIV, "
                       "CASE L.FLG_LIEV WHEN 'I' THEN 'INTERESSADO' ELSE 'ESPERA DE VAGA' END AS TIPO, "
                       "CASE WHEN L.NUM_PER = :NumPerLV THEN 'LV' "
                       "ELSE split_part(L.NUM_PER, '/', 2) || '/' || split_part(L.NUM_PER, '/', 1) END AS Periodo "
                       "FROM TbLIEV L LEFT JOIN TbNiveis N ON N.COD_CUR = L.COD_CUR AND N.NUM_NIV = L.NUM_NIV "
                       "WHERE upper(L.NOM_ALU) LIKE '%' || upper(:NOM_ALU) "
                       "ORDER BY L.NUM_PER, L.FLG_LIEV, L.NOM_ALU, L.DAT"));
}

TDmAlunos& TDmAlunos::instancia()
{
    App& app = App::instance();
    // The pointer is set by the creator registered at the end of this file, so the dereference
    // below relies on criaModulos having run it.
    if (!app.DmAlunos)
        app.criaModulos();
    return *app.DmAlunos;
}

// The dataset gets the module as its parent and the member's name as its object name.
db::QueryDataSet* TDmAlunos::consulta(const QString& nome, const QString& sql)
{
    auto* q = new db::QueryDataSet(App::instance().DtbRADEZE(), sql, this);
    q->setObjectName(nome);
    const SessionState& s = App::instance().session();
    // This is the value at creation time. abrePorAluno binds it again at each opening, but a query
    // opened in another way keeps this one unless its caller binds a new one.
    if (sql.contains(QLatin1String(":NumPerLV")))
        q->bind(QStringLiteral("NumPerLV"), s.sNumPerLV);
    return q;
}

// COD_ALU is bound without a check, unlike the two periods, so pass only queries that contain it.
void TDmAlunos::abrePorAluno(db::QueryDataSet* q, int codAlu)
{
    q->close();
    const SessionState& s = App::instance().session();
    if (q->sql().contains(QLatin1String(":NumPerLV")))
        q->bind(QStringLiteral("NumPerLV"), s.sNumPerLV);
    // consulta does not bind this one, so the balance queries depend on being opened here or on a
    // caller that binds the current period itself.
    if (q->sql().contains(QLatin1String(":NumPerAtu")))
        q->bind(QStringLiteral("NumPerAtu"), s.Num_PerAtu);
    q->bind(QStringLiteral("COD_ALU"), codAlu);
    q->open();
}

void TDmAlunos::QryApagaHE(int codAlu)
{
    db::Query(App::instance().DtbRADEZE(), QStringLiteral("DELETE FROM TbMatricula WHERE Cod_Alu = :COD_ALU"))
        .bind(QStringLiteral("COD_ALU"), codAlu)
        .exec();
}

// The server function takes the student code first, although this method takes it last; the values
// are matched to $1, $2 and $3 by position alone.
void TDmAlunos::QryUpdAluId(const QString& idnAso, const QString& snhAsoCodificada, int codAlu)
{
    // The password travels apart from the statement, so the server never logs it.
    App::instance().DtbRADEZE().execParams(QStringLiteral("SELECT dbo.SpGravaIdAcessoAluno($1, $2, $3)"),
                                           {codAlu, idnAso, snhAsoCodificada});
}

// --- The financial record ---

void TDmAlunos::criaConsultasFF()
{
    // An aggregate without GROUP BY returns exactly one row, even for a student with no enrolment
    // in the period; bool_or is then null and the result is 'A'.
    QryFlgFF = consulta(QStringLiteral("QryFlgFF"),
                        QStringLiteral("SELECT CASE WHEN bool_or(Flg_FF = 'F') THEN 'F' ELSE 'A' END AS Flg_FF "
                                       "FROM TbMatricula WHERE Num_Per = :Num_Per AND Cod_Alu = :Cod_Alu"));
    // Several licences of one level collapse into one row. Ord_Seq has to stay in the select list
    // because PostgreSQL sorts a DISTINCT result only by selected columns.
    QryNivAluLV = consulta(QStringLiteral("QryNivAluLV"),
                           QStringLiteral("SELECT DISTINCT L.Cod_Cur, L.Num_Niv, N.Sgl_Niv, N.Ord_Seq FROM TbLicMatLV L "
                                          "JOIN TbNiveis N ON N.Cod_Cur = L.Cod_Cur AND N.Num_Niv = L.Num_Niv "
                                          "WHERE L.Cod_Alu = :COD_ALU ORDER BY N.Ord_Seq"));
    // Both queries below take this text in place of %1 before consulta sees the statement, so its
    // :NumPerLV is found and bound there.
    const QString turma = QStringLiteral("N.Sgl_Niv || CASE WHEN M.Num_Per = :NumPerLV THEN '' ELSE '.' || M.Num_Tur END");
    // An 'MT' enrolment without its TbFTM row is left out here, while ContaMatriculas still counts
    // it.
    QryMatricMT = consulta(
        QStringLiteral("QryMatricMT"),
        QStringLiteral("SELECT %1 AS Turma, F.Dat_Tra FROM TbMatricula M "
                       "JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                       "JOIN TbFTM F ON F.Num_Per = M.Num_Per AND F.Cod_Cur = M.Cod_Cur AND F.Num_Niv = M.Num_Niv "
                       " AND F.Num_Tur = M.Num_Tur AND F.Cod_Alu = M.Cod_Alu "
                       "WHERE M.Num_Per = :NUM_PER AND M.Cod_Alu = :COD_ALU AND M.Flg_Mat = 'MT' ORDER BY N.Ord_Seq")
            .arg(turma));
    // The TbTROU row is required, but the user is not: with no match in TbUsuarios the transfer is
    // still listed, with a null Nom_Usu.
    QryMatricTROU = consulta(
        QStringLiteral("QryMatricTROU"),
        QStringLiteral("SELECT %1 AS Turma, T.Dat_Trf, T.Sgl_UniDst, U.Nom_Usu FROM TbMatricula M "
                       "JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv "
                       "JOIN TbTROU T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv "
                       " AND T.Num_Tur = M.Num_Tur AND T.Cod_Alu = M.Cod_Alu "
                       "LEFT JOIN TbUsuarios U ON U.Cod_Usu = T.Cod_Usu "
                       "WHERE M.Num_Per = :NUM_PER AND M.Cod_Alu = :COD_ALU AND M.Flg_Mat = 'TR' ORDER BY N.Ord_Seq")
            .arg(turma));
}

void TDmAlunos::ReparaFF(const QString& numPer, int codAlu)
{
    db::Connection& c = App::instance().DtbRADEZE();
    // The discount of the open instalments is derived again from the proofs and the chain.
    db::Query(c, QStringLiteral("SELECT dbo.SpRecalculaDescontoFF(:Num_Per, :Cod_Alu)"))
        .bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .exec();
    // One written-off instalment is enough, and the full enrolment key is matched, so a payment in
    // another class does not count. A second run changes nothing, because the row is no longer
    // 'PM'.
    db::Query(c, QStringLiteral("UPDATE TbMatricula M SET Flg_Mat = 'MP' WHERE M.Num_Per = :Num_Per "
                                "AND M.Cod_Alu = :Cod_Alu AND M.Flg_Mat = 'PM' AND EXISTS (SELECT 1 FROM TbFF F "
                                "WHERE F.Num_Per = M.Num_Per AND F.Cod_Alu = M.Cod_Alu AND F.Cod_Cur = M.Cod_Cur "
                                "AND F.Num_Niv = M.Num_Niv AND F.Num_Tur = M.Num_Tur AND F.Cod_Bxa IS NOT NULL)"))
        .bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .exec();
}

// With instalments 3, 4 and 6 open the result is 3. MIN returns a row even when nothing is open,
// holding null, so the 0 of that case comes from reading the null and not from the last branch.
int TDmAlunos::ProxParcPagar(const QString& numPer, int codAlu, int codCur, int numNiv, int numTur)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT MIN(Num_Par) AS NUM_MAIORPAR FROM TbFF WHERE Num_Per = :NUM_PER AND Cod_Alu = :COD_ALU "
                               "AND Cod_Cur = :COD_CUR AND Num_Niv = :NUM_NIV AND Num_Tur = :NUM_TUR AND Cod_Bxa IS NULL"));
    q.bind(QStringLiteral("NUM_PER"), numPer).bind(QStringLiteral("COD_ALU"), codAlu).bind(QStringLiteral("COD_CUR"), codCur);
    q.bind(QStringLiteral("NUM_NIV"), numNiv).bind(QStringLiteral("NUM_TUR"), numTur).exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// The student code comes last here but second in ProxParcPagar; as all these arguments are
// integers, the compiler does not notice a swap.
bool TDmAlunos::VerifPacote(const QString& numPer, int codCur, int numNiv, int numTur, int codAlu)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Cod_Pac FROM TbPacMat WHERE Num_Per = :NumPer AND Cod_Cur = :CodCur "
                               "AND Num_Niv = :NumNiv AND Num_Tur = :NumTur AND Cod_Alu = :CodAlu"));
    q.bind(QStringLiteral("NumPer"), numPer).bind(QStringLiteral("CodCur"), codCur).bind(QStringLiteral("NumNiv"), numNiv);
    q.bind(QStringLiteral("NumTur"), numTur).bind(QStringLiteral("CodAlu"), codAlu).exec();
    return q.first();
}

int TDmAlunos::ContaMatriculas(const QString& numPer, int codAlu, const QString& flgMat)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT count(*) FROM TbMatricula WHERE Num_Per = :NUM_PER AND Cod_Alu = :COD_ALU "
                               "AND Flg_Mat = :FLG_MAT"));
    q.bind(QStringLiteral("NUM_PER"), numPer).bind(QStringLiteral("COD_ALU"), codAlu).bind(QStringLiteral("FLG_MAT"), flgMat);
    q.exec();
    return q.first() ? q.value(0).asInt() : 0;
}

// Only the existence of a row is tested, so a balance whose percentage is zero also gives true.
bool TDmAlunos::TemSaldoDebCre(int codAlu)
{
    db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT 1 FROM TbSaldoDebCre WHERE Cod_Alu = :COD_ALU LIMIT 1"));
    q.bind(QStringLiteral("COD_ALU"), codAlu).exec();
    return q.first();
}

// Course and level are QVariant so that a null can reach the server function. The rows it returns
// are not read.
void TDmAlunos::SpFechaFF(const QString& numPer, const QVariant& codCur, const QVariant& numNiv, int codAlu, bool converte)
{
    db::Query(App::instance().DtbRADEZE(),
              QStringLiteral("SELECT * FROM dbo.SpFechaFF(:Num_Per, :Cod_Cur, :Num_Niv, 'N', 'S', :Cod_Alu, :Converte)"))
        .bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Cur"), codCur)
        .bind(QStringLiteral("Num_Niv"), numNiv)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .bind(QStringLiteral("Converte"), converte)
        .exec();
}

// With a null codCur every enrolment of the period is reopened and numNiv is ignored. With a
// codCur but a null numNiv no row matches, so nothing changes. The CAST gives the parameter a
// type, which PostgreSQL needs for a bare null test.
void TDmAlunos::QryAbreFF(const QString& numPer, int codAlu, const QVariant& codCur, const QVariant& numNiv)
{
    db::Query(App::instance().DtbRADEZE(),
              QStringLiteral("UPDATE TbMatricula SET Flg_FF = 'A' WHERE Num_Per = :Num_Per AND Cod_Alu = :Cod_Alu "
                             "AND (CAST(:Cod_Cur AS integer) IS NULL OR (Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv))"))
        .bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .bind(QStringLiteral("Cod_Cur"), codCur)
        .bind(QStringLiteral("Num_Niv"), numNiv)
        .exec();
}

// Any flag other than Multa is sent as "TAR", so a new FlagFF value needs its own case here.
bool TDmAlunos::AlternaFlag(FlagFF flag, const QString& numPer, int codAlu, int codCur, int numNiv, int numTur,
                            int plaPgto, int numPar)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT dbo.SpAlternaFlagFF(:Num_Per, :Cod_Alu, :Cod_Cur, :Num_Niv, :Num_Tur, :Pla_Pgto, "
                               ":Num_Par, :Flag)"));
    q.bind(QStringLiteral("Num_Per"), numPer)
        .bind(QStringLiteral("Cod_Alu"), codAlu)
        .bind(QStringLiteral("Cod_Cur"), codCur)
        .bind(QStringLiteral("Num_Niv"), numNiv)
        .bind(QStringLiteral("Num_Tur"), numTur)
        .bind(QStringLiteral("Pla_Pgto"), plaPgto)
        .bind(QStringLiteral("Num_Par"), numPar)
        .bind(QStringLiteral("Flag"), flag == FlagFF::Multa ? QStringLiteral("MUL") : QStringLiteral("TAR"))
        .exec();
    // A result without a row counts as unchanged, just like a false from the server.
    return q.first() && q.value(0).variant().toBool();
}

namespace {
// The constant exists for its initialiser, which registers the creator during static
// initialisation. The creator itself must run later, once the connection the constructor uses is
// available.
const bool registrado = App::registraModulo([](App& app) -> QObject* {
    auto* dm = new TDmAlunos;
    // The pointer is set only after the constructor has finished, so the constructor must not call
    // instancia(): it would still find null and start criaModulos again.
    app.DmAlunos = dm;
    return dm;
});
}  // namespace
