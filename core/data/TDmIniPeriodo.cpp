/*
 * Builds the level, period, branch and class lists of the period set-up and answers a few
 * single-value lookups. The level lists are assembled from shared pieces of SQL that end in the
 * same filter and order, so one routine can switch the filter on any of them. A list is returned
 * with its filter off and belongs to the owner passed in; the caller binds the remaining
 * parameters before opening it. The filter's course and level come from the shared instance and
 * must be set before FiltraNiveis is called.
 */
#include "core/data/TDmIniPeriodo.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace {

// These pieces are joined as plain text, so their leading and trailing spaces matter, and a list
// that adds a column puts it between this one and the FROM.
const QString kColunasNivel = QStringLiteral("SELECT N.COD_CUR, N.NUM_NIV, N.SGL_NIV, N.ORD_SEQ");
const QString kNiveisCursos = QStringLiteral(" FROM TBNIVEIS N INNER JOIN TBCURSOS C ON N.COD_CUR = C.COD_CUR ");
const QString kAtivos = QStringLiteral("WHERE N.FLG_SIT = 'A' AND C.FLG_SIT = 'A' ");
// A course type of the caller, or every type while the parameter is empty or null.
const QString kDoTipo = QStringLiteral("(C.TIP_CUR = :TIP_CUR OR COALESCE(CAST(:TIP_CUR AS varchar), '') = '') ");
// The level filter (FiltraNiveis) and the order of every level list.
const QString kOrdem = QStringLiteral("AND (NOT CAST(:FILTRO_NIV AS boolean) OR (N.COD_CUR = :FILTRO_COD_CUR "
                                      "AND N.NUM_NIV = :FILTRO_NUM_NIV)) ORDER BY N.ORD_SEQ");

db::QueryDataSet* lista(QObject* owner, const QString& sql) { return new db::QueryDataSet(conexao(), sql, owner); }

// The three names must match those in kOrdem, which is part of each level statement.
void filtra(db::QueryDataSet& q, bool ligado, int codCur, int numNiv)
{
    q.bind(QStringLiteral("FILTRO_NIV"), ligado).bind(QStringLiteral("FILTRO_COD_CUR"), codCur).bind(QStringLiteral("FILTRO_NUM_NIV"), numNiv);
}

// A level list, its filter off.
db::QueryDataSet* niveis(QObject* owner, const QString& sql)
{
    auto* q = lista(owner, sql);
    // The filter parameters are in the statement even when unused, so they get values here; with
    // FILTRO_NIV false the condition holds for each level and the zeros have no effect.
    filtra(*q, false, 0, 0);
    return q;
}

db::QueryDataSet* doTipo(QObject* owner, const QString& sql)
{
    auto* q = niveis(owner, sql);
    // A typed null makes COALESCE yield the empty string, so the list covers every course type
    // until the caller binds one.
    q->bind(QStringLiteral("TIP_CUR"), QVariant(QMetaType::fromType<QString>()));
    return q;
}

db::QueryDataSet* regulares(QObject* owner)
{
    return niveis(owner, kColunasNivel + kNiveisCursos + kAtivos + "AND C.TIP_CUR = 'R' " + kOrdem);
}

// MIN and MAX without GROUP BY return one row even when no class matches, so the absence of a
// class arrives as a null value in that row, not as a missing row.
QDate umaData(const QString& sql, const QString& numPer, const QDate& data)
{
    db::Query q(conexao(), sql);
    q.bind("NumPer", numPer).bind("Data", data).exec();
    return q.first() ? q.value(0).asDate() : QDate();
}

}  // namespace

TDmIniPeriodo& TDmIniPeriodo::instance()
{
    static TDmIniPeriodo dm;
    return dm;
}

// Binding comes before the reopen, which reads the list with the new values. A closed list just
// keeps them for when it is opened. With FiltroCodCur 3 and FiltroNumNiv 2, a list that lacks that
// level becomes empty.
void TDmIniPeriodo::FiltraNiveis(db::QueryDataSet& niveis, bool ligado) const
{
    filtra(niveis, ligado, FiltroCodCur, FiltroNumNiv);
    if (niveis.isOpen())
        niveis.reopen();
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis1(QObject* owner)
{
    return doTipo(owner, kColunasNivel + kNiveisCursos + kAtivos + "AND " + kDoTipo + kOrdem);
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis2(QObject* owner) { return regulares(owner); }

db::QueryDataSet* TDmIniPeriodo::QryNiveis3(QObject* owner) { return regulares(owner); }

db::QueryDataSet* TDmIniPeriodo::QryNiveis4(QObject* owner)
{
    return niveis(owner, kColunasNivel + kNiveisCursos + kAtivos + kOrdem);
}

// Cod_Cur gets no starting value here; the caller binds it before opening.
db::QueryDataSet* TDmIniPeriodo::QryNiveis5(QObject* owner)
{
    return niveis(owner, kColunasNivel + ", N.DUR_AUL" + kNiveisCursos + kAtivos
                            + "AND C.TIP_CUR = 'R' AND N.COD_CUR = :Cod_Cur " + kOrdem);
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis6(QObject* owner) { return regulares(owner); }

db::QueryDataSet* TDmIniPeriodo::QryNiveis7(QObject* owner)
{
    // Without kAtivos the WHERE has to be written here, and inactive levels and courses stay in
    // the list.
    return doTipo(owner, kColunasNivel + kNiveisCursos + "WHERE " + kDoTipo + kOrdem);
}

// EXISTS lists a level once even if several enrolment rows match, where a join would repeat it.
// The caller binds NUM_PER and COD_ALU.
db::QueryDataSet* TDmIniPeriodo::QryNiveis8(QObject* owner)
{
    return niveis(owner, kColunasNivel + kNiveisCursos + kAtivos
                            + "AND EXISTS (SELECT 1 FROM TBMATRICULA M WHERE M.NUM_PER = :NUM_PER AND M.COD_ALU = :COD_ALU "
                              "AND M.COD_CUR = N.COD_CUR AND M.NUM_NIV = N.NUM_NIV) "
                            + kOrdem);
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis9(QObject* owner)
{
    auto* q = niveis(owner, kColunasNivel + kNiveisCursos + kAtivos
                               + "AND C.TIP_CUR IN (CAST(:TIP_CUR1 AS varchar), CAST(:TIP_CUR2 AS varchar), "
                                 "CAST(:TIP_CUR3 AS varchar)) "
                               + kOrdem);
    // A null inside IN matches nothing, so unused types can stay null. Unlike the lists with a
    // single TIP_CUR, this one is empty while all three are null.
    for (const char* p : {"TIP_CUR1", "TIP_CUR2", "TIP_CUR3"})
        q->bind(QLatin1String(p), QVariant(QMetaType::fromType<QString>()));
    return q;
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis10(QObject* owner)
{
    return doTipo(owner, kColunasNivel + ", C.TIP_CUR" + kNiveisCursos + kAtivos + "AND " + kDoTipo + kOrdem);
}

db::QueryDataSet* TDmIniPeriodo::QryNiveis11(QObject* owner) { return QryNiveis7(owner); }

// WHERE TRUE is there because kOrdem starts with AND.
db::QueryDataSet* TDmIniPeriodo::QryNiveis12(QObject* owner) { return niveis(owner, kColunasNivel + " FROM TBNIVEIS N WHERE TRUE " + kOrdem); }

db::QueryDataSet* TDmIniPeriodo::QryPeriodos(QObject* owner)
{
    // The stored form 2024/1 is shown as 1/2024. Sorting uses the stored form, where text order is
    // also time order; the shown form would sort by term before year.
    return lista(owner, "SELECT NUM_PER, substr(NUM_PER, 6, 1) || '/' || substr(NUM_PER, 1, 4) AS PERIODO, DAT_PRIAUL, "
                        "DAT_ULTAUL, EXTRACT(MONTH FROM DAT_ULTAUL)::int AS MES, EXTRACT(MONTH FROM DAT_PRIAUL)::int AS MES_INI "
                        "FROM TBPERIODOS WHERE NUM_PER <> '9999/9' ORDER BY NUM_PER");
}

db::QueryDataSet* TDmIniPeriodo::TbUnidades1(QObject* owner)
{
    return lista(owner, "SELECT SGL_UNI, NOM_OPE FROM TBUNIDADES ORDER BY SGL_UNI");
}

// The branch code is trimmed so that padding does not defeat the comparison.
QVariant TDmIniPeriodo::AchaGrpUni(int flgPer, const QString& sglUni)
{
    db::Query q(conexao(), "SELECT COD_GRP FROM TBGRPUNI WHERE FLG_PER = :FLG_PER AND SGL_UNI = :SGL_UNI");
    q.bind("FLG_PER", flgPer).bind("SGL_UNI", sglUni.trimmed()).exec();
    return q.first() ? q.value(0).variant() : QVariant();
}

// The comparison is strict: a class starting on the date itself does not count, so an invalid
// result means that the date leaves no class out. TurAtvUltAul mirrors this for the end of the
// period.
QDate TDmIniPeriodo::TurAtvPriAul(const QString& numPer, const QDate& data)
{
    return umaData("SELECT MIN(Dat_PriAul) FROM TbTurmas WHERE Num_Per = :NumPer AND Dat_PriAul < :Data", numPer, data);
}

QDate TDmIniPeriodo::TurAtvUltAul(const QString& numPer, const QDate& data)
{
    return umaData("SELECT MAX(Dat_UltAul) FROM TbTurmas WHERE Num_Per = :NumPer AND Dat_UltAul > :Data", numPer, data);
}

// Each criterion in use adds its condition and its value together, and the values are bound once
// the complete statement exists. A parameter named in the text but not in the list would stay
// unbound. The left join keeps classes that have no teacher yet.
db::QueryDataSet* TDmIniPeriodo::QryConsTurmas(QObject* owner, const CriteriosTurmas& c)
{
    QString sql = QStringLiteral(
        "SELECT T.NUM_PER, T.COD_CUR, T.NUM_NIV, N.SGL_NIV, T.NUM_TUR, T.HOR_INI, T.HOR_FIM, T.NUM_SAL, P.NOM_HOR, "
        "N.ORD_SEQ, T.FLG_DIAAUL, T.COD_PRO, N.SGL_NIV || '.' || T.NUM_TUR AS SGL_TUR, "
        "N.SGL_NIV || '.' || T.NUM_TUR AS CODTURMA "
        "FROM TBTURMAS T JOIN TBNIVEIS N ON T.COD_CUR = N.COD_CUR AND T.NUM_NIV = N.NUM_NIV "
        "JOIN TBCURSOS C ON T.COD_CUR = C.COD_CUR "
        "LEFT JOIN TBPROFESSOR P ON T.COD_PRO = P.COD_PRO WHERE TRUE ");
    QList<QPair<QString, QVariant>> valores;
    if (c.dataInicio.isValid()) {
        // Keeps classes still running on the date and not cancelled before it. For 10 March, a
        // class never cancelled counts as 10 April and passes, one cancelled on 10 March passes,
        // and one cancelled on 9 March drops out.
        sql += "AND T.DAT_ULTAUL >= :Dat_Ini AND COALESCE(T.DAT_CAN, CAST(:Dat_Ini AS date) + 31) >= :Dat_Ini ";
        valores.append({"Dat_Ini", c.dataInicio});
    }
    if (c.codPro != 0) {
        sql += "AND T.COD_PRO = :Cod_Pro ";
        valores.append({"Cod_Pro", c.codPro});
    }
    // A negative student code counts as no criterion, whereas a negative teacher code above would
    // narrow the search.
    if (c.codAlu > 0) {
        sql += "AND EXISTS (SELECT 1 FROM TBMATRICULA M WHERE M.NUM_PER = T.NUM_PER AND M.COD_CUR = T.COD_CUR "
               "AND M.NUM_NIV = T.NUM_NIV AND M.NUM_TUR = T.NUM_TUR AND M.COD_ALU = :Cod_Alu) ";
        valores.append({"Cod_Alu", c.codAlu});
    }
    if (!c.tiposCurso.isEmpty()) {
        // Looks for the class's type inside the given letters: with "RV", type V is found at
        // position 2 and kept, while E gives 0 and is left out.
        sql += "AND strpos(:Tipos, C.TIP_CUR) > 0 ";
        valores.append({"Tipos", c.tiposCurso});
    }
    if (!c.numPer.isEmpty()) {
        sql += "AND T.NUM_PER = :Num_Per ";
        valores.append({"Num_Per", c.numPer});
    }
    // The level is used only together with a course, and then even when it is 0, so a caller
    // giving a course must give its level too.
    if (c.codCur != 0) {
        sql += "AND T.COD_CUR = :Cod_Cur AND T.NUM_NIV = :Num_Niv ";
        valores.append({"Cod_Cur", c.codCur});
        valores.append({"Num_Niv", c.numNiv});
    }
    if (!c.periodoMinimo.isEmpty()) {
        // The minimum itself is excluded: with 2024/1 the search starts at the next period,
        // compared as text in stored form.
        sql += "AND T.NUM_PER > :Per_Min ";
        valores.append({"Per_Min", c.periodoMinimo});
    }
    if (!c.codIdioma.isEmpty()) {
        sql += "AND C.COD_IDI = :Cod_Idi ";
        valores.append({"Cod_Idi", c.codIdioma});
    }
    auto* q = lista(owner, sql + "ORDER BY N.ORD_SEQ");
    for (const auto& v : valores)
        q->bind(v.first, v.second);
    return q;
}

QList<db::DataSetModel::Column> TDmIniPeriodo::ColunasConsTurmas()
{
    // The field names must be among those QryConsTurmas selects. The class days are stored as a
    // code, which the converter turns into text for the grid.
    return {{"CODTURMA", "Turma"},
            {"FLG_DIAAUL", "Dias de Aula", Qt::AlignLeft | Qt::AlignVCenter, false,
             [](const QVariant& v) { return DiasAulaParaTexto(v.toString()); }},
            {"HOR_INI", "Horário Início"},
            {"HOR_FIM", "Horário Fim"},
            {"NUM_SAL", "Sala"},
            {"NOM_HOR", "Professor"}};
}
