/*
 * Builds and prints the receipts of pre-enrolment and enrolment: a student's form for a period, a
 * single pre-enrolment, or the collective receipt with its payment options. A loader runs its
 * query through Carrega, which adds computed columns to the rows and stores them in linhas_ and
 * colunas_; Renderiza then lays them out in groups and Imprime prints the result. Rows are
 * positional, so their values must follow the order of colunas_. CarregaFM and CarregaPreMat start
 * afresh, while AdicionaPMC adds to the rows already there, one enrolment per call. The loader
 * used has to suit modo_, which selects the layout.
 */
#include "enrolment/enrolbar/TFrmImCmpPre.h"

#include "core/data/Datas.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"

#include <QHash>

namespace {

// The enrolments of a receipt with what every block prints of them; %1 is the status, %2 the filter.
const QString kMatriculas = QStringLiteral(R"(
WITH m AS (
  SELECT M.Num_Per, M.Cod_Cur, M.Num_Niv, M.Num_Tur, M.Cod_Alu, A.Nom_Alu, N.Sgl_Niv, M.Flg_Mat,
         CASE WHEN M.Num_Per = :NumPerLV THEN N.Sgl_Niv ELSE N.Sgl_Niv || '.' || M.Num_Tur END AS Turma,
         %1 AS Status, M.Dat_ValPreMat, M.Dsc_TPM, M.Pla_Pgto,
         coalesce(M.Per_Des, 0) AS Per_Des, coalesce(M.Per_DesAdc1, 0) AS Per_DesAdc1,
         coalesce(M.Per_DesAdc2, 0) AS Per_DesAdc2, coalesce(M.Per_DesAdc3, 0) AS Per_DesAdc3,
         to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini, to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Flg_DiaAul,
         to_char(T.Dat_PriAul, 'DD/MM/YYYY') AS Dat_PriAul, P.Nom_Hor,
         CASE WHEN M.Num_Per = :NumPerLV THEN '' ELSE split_part(M.Num_Per, '/', 2) || '/' || split_part(M.Num_Per, '/', 1) END
             AS Periodo,
         coalesce(PE.Per_Mul, 0) AS Per_Mul, coalesce(PE.Per_JurMor, 0) AS Per_JurMor, coalesce(PE.Num_DiaAtr, 0) AS Num_DiaAtr
    FROM TbMatricula M
    JOIN TbAlunos A ON A.Cod_Alu = M.Cod_Alu
    JOIN TbNiveis N ON N.Cod_Cur = M.Cod_Cur AND N.Num_Niv = M.Num_Niv
    LEFT JOIN TbTurmas T ON T.Num_Per = M.Num_Per AND T.Cod_Cur = M.Cod_Cur AND T.Num_Niv = M.Num_Niv AND T.Num_Tur = M.Num_Tur
    LEFT JOIN TbProfessor P ON P.Cod_Pro = T.Cod_Pro
    LEFT JOIN TbPeriodos PE ON PE.Num_Per = M.Num_Per
   WHERE %2
))");

// One row per instalment of the plan of each enrolment (none for an enrolment without instalments).
const QString kRecibo = kMatriculas + QStringLiteral(R"(
SELECT m.*, F.Num_Par,
       CASE WHEN F.Num_Par = 1 THEN '1º-Na Matrícula'
            WHEN F.Num_Par IS NOT NULL THEN F.Num_Par || 'º-' || coalesce(to_char(F.Dat_Ven, 'DD/MM/YYYY'), '') END AS Vencimento
  FROM m
  LEFT JOIN TbFF F ON F.Num_Per = m.Num_Per AND F.Cod_Alu = m.Cod_Alu AND F.Cod_Cur = m.Cod_Cur AND F.Num_Niv = m.Num_Niv
                  AND F.Num_Tur = m.Num_Tur AND F.Pla_Pgto = m.Pla_Pgto
 ORDER BY m.Num_Per, m.Status, m.Turma, F.Num_Par)");

// A collective pre-enrolment: one row per instalment of each plan of its period that admits the course type (one
// row without plan when none does), with the due date of each scheme, the level's integral value in force for
// the price group and the instalment (0 when the level has no price or its price fails).
const QString kPMC = kMatriculas + QStringLiteral(R"(
SELECT m.*, coalesce(pl.Pla_Pgto, 0) AS Plano, pl.Num_Par, pl.Vencimento, pl.VencAlt1, pl.VencAlt2, pl.VencAlt3,
       pl.VencAlt4, pl.Per_Acr, pl.Vlr_Int, pl.VlrPar
  FROM m
  LEFT JOIN LATERAL (
    SELECT P.Pla_Pgto, n.Num_Par,
           CASE WHEN n.Num_Par = 1 THEN '1º.Na Matrícula'
                ELSE n.Num_Par || 'º.' || coalesce(to_char(D.Dat_Ven, 'DD/MM/YYYY'), '') END AS Vencimento,
           to_char(D.Dat_Alt1, 'DD/MM/YYYY') AS VencAlt1, to_char(D.Dat_Alt2, 'DD/MM/YYYY') AS VencAlt2,
           to_char(D.Dat_Alt3, 'DD/MM/YYYY') AS VencAlt3, to_char(D.Dat_Alt4, 'DD/MM/YYYY') AS VencAlt4,
           coalesce(P.Per_Acr, 0) AS Per_Acr, V.Vlr_Int,
           CASE WHEN coalesce(V.Vlr_Int, 0) <> 0 AND x.Erro = 0 THEN x.VlrPar ELSE 0 END AS VlrPar
      FROM TbPlanoPgto P
     CROSS JOIN generate_series(1, P.Pla_Pgto) AS n(Num_Par)
      LEFT JOIN TbDatVen D ON D.Num_Per = P.Num_Per AND D.Pla_Pgto = P.Pla_Pgto AND D.Num_Par = n.Num_Par
      LEFT JOIN LATERAL (SELECT R.Vlr_Int FROM TbPrecos R
                          WHERE R.Num_Per = m.Num_Per AND R.Cod_Grp = :COD_GRUPO AND R.Cod_Cur = m.Cod_Cur
                            AND R.Num_Niv = m.Num_Niv AND R.Dat_VigIni <= current_date
                          ORDER BY R.Dat_VigIni DESC LIMIT 1) V ON true
     CROSS JOIN LATERAL dbo.FnPrecoParcela(m.Num_Per, m.Cod_Cur, m.Num_Niv, m.Num_Tur, m.Cod_Alu, P.Pla_Pgto) x
     WHERE P.Num_Per = m.Num_Per AND P.Pla_Pgto > 0
       AND P.Flg_TipCur LIKE '%' || (SELECT C.Tip_Cur FROM TbCursos C WHERE C.Cod_Cur = m.Cod_Cur) || '%') pl ON true
 ORDER BY m.Cod_Alu, Plano, pl.Num_Par)");

// The schemes of due dates a plan of the collective receipt prints, in their columns and captions.
const char* const kEsquemas[] = {"Vencimento", "VencAlt1", "VencAlt2", "VencAlt3", "VencAlt4"};
// Runs parallel to kEsquemas: the index e picks the column there, the caption here and the first
// number of the "v<e>_<n>" columns. A new scheme needs an entry in both and a change of the loops
// that count to five.
const char* const kRotulosEsquemas[] = {"Venctos.:", "Alternat.1:", "Alternat.2:", "Alternat.3:", "Alternat.4:"};

// The promotional discounts of an enrolment: its scholarship proofs and the relatives' chain discount.
const QString kDescontos = QStringLiteral(R"(
SELECT F.Per_FCB, 0::numeric AS Per_Des, B.Nom_Cam
  FROM TbFCB F JOIN TbTipBolsa B ON B.Num_Per = F.Num_Per AND B.Cod_TipBol = F.Cod_TipBol
 WHERE F.Num_Per = :p AND F.Cod_Cur = :c AND F.Num_Niv = :n AND F.Num_Tur = :t AND F.Cod_Alu = :a AND F.Per_FCB > 0
UNION ALL
SELECT 0, C.Per_Des, 'DESCONTO PARENTES'
  FROM TbCPB C
 WHERE C.Num_Per = :p AND C.Cod_Alu = :a AND coalesce(C.Per_Des, 0) > 0
   AND EXISTS (SELECT 1 FROM TbFF F WHERE F.Num_Per = :p AND F.Cod_Cur = :c AND F.Num_Niv = :n AND F.Num_Tur = :t
                  AND F.Cod_Alu = :a AND F.Flg_DesCPB = 'S')
 ORDER BY 1 DESC)");

// The most instalments a receipt shows: three bands of six. It also fixes the number of computed
// columns, 18 "venc" ones and 5 x 18 = 90 "v" ones, so raising it needs further bands in the
// layout as well.
constexpr int kVencimentos = 18;

// The full key of one enrolment. Its placeholders are the names that parametrosDe binds, so the
// two change together.
const QString kUmaMatricula = QStringLiteral("M.Num_Per = :NUM_PER AND M.Cod_Cur = :COD_CUR AND M.Num_Niv = :NUM_NIV "
                                             "AND M.Num_Tur = :NUM_TUR AND M.Cod_Alu = :COD_ALU");

QList<QPair<QString, QVariant>> parametrosDe(const TDmOpePeriodo::ChaveMatricula& k)
{
    return {{QStringLiteral("NUM_PER"), k.NumPer}, {QStringLiteral("COD_CUR"), k.CodCur},
            {QStringLiteral("NUM_NIV"), k.NumNiv}, {QStringLiteral("NUM_TUR"), k.NumTur},
            {QStringLiteral("COD_ALU"), k.CodAlu}};
}

// A percentage as "##0.00".
QString percentual(double v) { return db::formatNumber(v, QStringLiteral("##0.00")); }

// Identifies a class block within one load. The student is left out because each loader's filter
// admits a single one.
QString chaveTurma(const QVariantList& linha, int per, int status, int turma)
{
    return linha.at(per).toString() + '|' + linha.at(status).toString() + '|' + linha.at(turma).toString();
}

// The collective receipt's payment options: per plan, the instalment and the due dates of the five schemes
// (instalments 2 and up only when the plan has them, 7 to 12 and 13 to 18 on their own bands); then, under the
// class, the late-payment text and the branch's promotional message.
void montaPlanosPMC(report::Report& rpt, report::Group& turma)
{
    // A footer of this group prints once per plan, although the plan has one row per instalment.
    // The student is in the key so that equal plan numbers of two students in a row stay apart.
    report::Group& plano = rpt.group([](const report::Context& c) {
        return c.field(QStringLiteral("Cod_Alu")).toString() + '|' + c.field(QStringLiteral("Plano")).toString();
    });
    // Tests the first scheme's column, whose text the query fills for each instalment of the plan
    // even when the date is missing. A plan of 8 thus passes tem(2) and tem(7) and fails tem(13).
    const auto tem = [](int parcela) {
        return [campo = QStringLiteral("V0_%1").arg(parcela)](const report::Context& c) {
            return !c.field(campo).toString().isEmpty();
        };
    };
    // Instalments primeiro to primeiro + 5 of the schemes de to ate, one row of 4 mm per scheme; the rows of
    // instalments 1 to 6 carry the scheme's caption.
    const auto esquemas = [](report::Band& b, int primeiro, int de, int ate, double topo) {
        for (int e = de; e <= ate; ++e) {
            // The first scheme asked for sits at topo and the next ones 4 mm lower each: with de =
            // 1, scheme 3 is at topo + 8.
            const double y = topo + (e - de) * 4.0;
            if (primeiro == 1)
                b.text({0, y, 22, 4}, QString::fromUtf8(kRotulosEsquemas[e]));
            for (int i = 0; i < 6; ++i) {
                const QString campo = QStringLiteral("V%1_%2").arg(e).arg(primeiro + i);
                // Six columns of 28 mm after the 22 mm caption: the last starts at 162 and ends at
                // 190, the width of the receipt.
                b.expr({22.0 + i * 28.0, y, 28, 4}, [campo](const report::Context& c) { return c.field(campo).toString(); });
            }
        }
    };
    // A student whose period has no plan for the course type comes as one row with plan 0, and
    // gets no options.
    report::Band& venc = plano.footer(11).printIf([](const report::Context& c) {
        return c.field(QStringLiteral("Plano")).toInt() > 0;
    });
    // A level without an integral value prints zero as its instalment.
    venc.expr({0, 1, 190, 5}, [](const report::Context& c) {
        const db::Money valor = db::Money::fromVariant(c.field(QStringLiteral("Vlr_Int"))).cents() != 0
                                    ? db::Money::fromVariant(c.field(QStringLiteral("VlrPar")))
                                    : db::Money();
        return c.field(QStringLiteral("Plano")).toString() + QStringLiteral(" parcela(s) de: ") + c.format(valor, "#,##0.00");
    }).bold();
    // Row 7 to 11 of the 11 mm footer. The child bands below are sized by their rows: 4 x 4 = 16
    // mm for the alternatives, and 1 + 5 x 4 = 21 mm for the later instalments.
    esquemas(venc, 1, 0, 0, 7);
    // Instalment 1 is paid at enrolment: the alternative schemes start at the second.
    esquemas(venc.child(16).printIf(tem(2)), 1, 1, 4, 0);
    esquemas(venc.child(21).printIf(tem(7)), 7, 0, 4, 1);
    esquemas(venc.child(21).printIf(tem(13)), 13, 0, 4, 1);

    // Belongs to the class group, so it comes once, after the options of all its plans.
    report::Band& rodape = turma.footer(6);
    rodape.expr({0, 1, 190, 5}, [](const report::Context& c) { return c.field(QStringLiteral("TxtMulta")).toString(); }).wrap();
    rodape.child(5)
        .stretch()
        .printIf([](const report::Context& c) { return !c.field(QStringLiteral("MsgPrmPMC")).toString().trimmed().isEmpty(); })
        .expr({0, 0, 190, 5}, [](const report::Context& c) { return c.field(QStringLiteral("MsgPrmPMC")).toString().trimmed(); })
        .wrap();
}

}  // namespace

// Joins the fine and the late interest into one sentence, with " e " only when both exist; the
// number of days goes with the interest alone. For 2, 1 and 30 it names a fine of 2%, then
// interest of 1% for each 30 days. With both rates zero the text is empty, and the individual
// receipts leave out its band.
QString TFrmImCmpPre::TextoMulta(double perMul, double perJurMor, int numDiaAtr)
{
    if (perMul == 0 && perJurMor == 0)
        return {};
    QString t = QStringLiteral("Após o vencimento, há incidência de ");
    if (perMul != 0)
        t += QStringLiteral("multa de ") + percentual(perMul) + '%';
    if (perMul != 0 && perJurMor != 0)
        t += QStringLiteral(" e ");
    if (perJurMor != 0)
        t += QStringLiteral("mora de ") + percentual(perJurMor) + QStringLiteral("% a cada ") + QString::number(numDiaAtr) +
             QStringLiteral(" dia(s) de atraso");
    return t + '.';
}

bool TFrmImCmpPre::CarregaFM(const QString& numPer, int codAlu)
{
    // Clearing the rows also makes Carrega replace colunas_, since it does so whenever linhas_ is
    // empty.
    linhas_.clear();
    // The prefixes "A-" and "B-" put pre-enrolments before enrolments in the query's order by
    // status. Renderiza compares with the exact text "B-Matriculado", so a change here must be
    // made there too. Enrolments with a status other than PM, MP or MD are left out.
    return Carrega(kRecibo.arg(QStringLiteral("CASE WHEN M.Flg_Mat = 'PM' THEN 'A-Pre-Matriculado' ELSE 'B-Matriculado' END"),
                               QStringLiteral("M.Cod_Alu = :COD_ALU AND M.Num_Per IN (:NUM_PER, :NumPerLV) "
                                              "AND M.Flg_Mat IN ('PM', 'MP', 'MD')")),
                   {{QStringLiteral("COD_ALU"), codAlu}, {QStringLiteral("NUM_PER"), numPer}});
}

bool TFrmImCmpPre::CarregaPreMat(const TDmOpePeriodo::ChaveMatricula& k)
{
    linhas_.clear();
    // The fixed status "Quebra" never equals "B-Matriculado", so the receipt takes the
    // pre-enrolment wording whatever Flg_Mat holds.
    return Carrega(kRecibo.arg(QStringLiteral("'Quebra'"), kUmaMatricula), parametrosDe(k));
}

bool TFrmImCmpPre::AdicionaPMC(const TDmOpePeriodo::ChaveMatricula& destino, int codGrupo, const QString& turmaAtual)
{
    // Rows from this position on belong to this call; both loops below start here, so the rows of
    // earlier students are not extended twice.
    const qsizetype antes = linhas_.size();
    auto parametros = parametrosDe(destino);
    parametros.append({QStringLiteral("COD_GRUPO"), codGrupo});
    // On false nothing has been added, and the rows of earlier calls remain as they were.
    if (!Carrega(kPMC.arg(QStringLiteral("'Quebra'"), kUmaMatricula), parametros))
        return false;
    // Needed once per batch: Carrega sets colunas_ with the first rows and leaves it alone
    // afterwards. The order given here is the order in which the last loop appends the values.
    if (!colunas_.contains(QStringLiteral("turmaatual"))) {
        colunas_ << QStringLiteral("turmaatual") << QStringLiteral("msgprmpmc");
        for (int e = 0; e < 5; ++e)
            for (int n = 1; n <= kVencimentos; ++n)
                colunas_ << QStringLiteral("v%1_%2").arg(e).arg(n);
    }
    db::Query msg(App::instance().DtbRADEZE(),
                  QStringLiteral("SELECT Msg_PrmPMC FROM TbParametros WHERE btrim(Sgl_Uni) = btrim(:u)"));
    msg.bind(QStringLiteral("u"), App::instance().session().Sgl_Uni).exec();
    const QString mensagem = msg.first() ? msg.value(0).asString() : QString();

    // Each plan's due dates of the five schemes, instalment 1 only in the first (paid at enrolment).
    const auto col = [this](const char* nome) { return colunas_.indexOf(QString::fromLatin1(nome).toLower()); };
    const int cPla = col("plano"), cPar = col("num_par");
    // Plan to five lists of due dates, one per scheme. The plan number is enough as key because
    // this call loaded a single enrolment.
    QHash<int, QList<QStringList>> datas;
    for (qsizetype i = antes; i < linhas_.size(); ++i) {
        const QVariantList& linha = linhas_.at(i);
        const int plano = linha.at(cPla).toInt(), parcela = linha.at(cPar).toInt();
        // Skips the row of an enrolment without plans, whose plan is 0 and instalment null, and
        // instalments that have no column to go to.
        if (plano <= 0 || parcela < 1 || parcela > kVencimentos)
            continue;
        QList<QStringList>& esquemas = datas[plano];
        // Later instalments of the same plan find the lists already at this size, and resizing
        // them again keeps what they hold.
        esquemas.resize(5);
        for (int e = 0; e < 5; ++e) {
            esquemas[e].resize(kVencimentos);
            // Instalment 2 of the first alternative goes to esquemas[1][1], which becomes column
            // v1_2. Instalment 1 of the alternatives stays empty.
            if (e == 0 || parcela > 1)
                esquemas[e][parcela - 1] = linha.at(col(kEsquemas[e])).toString();
        }
    }
    // A second pass is needed because the plan's footer prints the dates of all its instalments
    // from the fields of one row, so each row must carry the complete set.
    for (qsizetype i = antes; i < linhas_.size(); ++i) {
        QVariantList& linha = linhas_[i];
        const QList<QStringList> esquemas = datas.value(linha.at(cPla).toInt());
        linha << turmaAtual << mensagem;
        for (int e = 0; e < 5; ++e)
            for (int n = 0; n < kVencimentos; ++n)
                linha << esquemas.value(e).value(n);
    }
    return true;
}

// Runs one of the receipt queries and appends its rows to linhas_, completed with due dates,
// discounts, late-payment text and telephone. Work is done on local lists and the members change
// only at the end, so a query without rows returns false and leaves them untouched.
bool TFrmImCmpPre::Carrega(const QString& sql, const QList<QPair<QString, QVariant>>& parametros)
{
    db::Connection& c = App::instance().DtbRADEZE();
    db::Query q(c, sql);
    // Bound here for all loaders, since the common part of the queries uses it to tell the Lirvane
    // line from a period.
    q.bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
    for (const auto& [nome, valor] : parametros)
        q.bind(nome, valor);
    q.exec();
    QStringList colunas;
    QList<QVariantList> linhas;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        colunas << r.fieldName(i);
    // Column names arrive in lower case, as PostgreSQL folds unquoted names, hence the toLower().
    // The lambda refers to the list itself, and columns added later go at the end, so positions
    // found before remain right.
    const auto col = [&colunas](const char* nome) { return colunas.indexOf(QString::fromLatin1(nome).toLower()); };
    const int cPer = col("num_per"), cStatus = col("status"), cTurma = col("turma"), cVenc = col("vencimento");
    QHash<QString, QStringList> vencimentos;
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < r.count(); ++i)
            linha << q.value(i).variant();
        // Gathers the due dates of a class block while reading, in the instalment order of the
        // query. A row without an instalment has a null Vencimento and adds none, and what exceeds
        // 18 is dropped.
        QStringList& lista = vencimentos[chaveTurma(linha, cPer, cStatus, cTurma)];
        if (!linha.at(cVenc).isNull() && lista.size() < kVencimentos)
            lista << linha.at(cVenc).toString();
        linhas << linha;
    }
    if (linhas.isEmpty())
        return false;

    db::Query unidade(c, QStringLiteral("SELECT Tel FROM TbUnidades WHERE Sgl_Uni = :u"));
    unidade.bind(QStringLiteral("u"), App::instance().session().Sgl_Uni).exec();
    const QString telefone = unidade.first() ? unidade.value(0).asString().trimmed() : QString();

    // These names must keep the order in which the loop below appends the values: the 18 due
    // dates, discounts, late-payment text, telephone.
    for (int i = 1; i <= kVencimentos; ++i)
        colunas << QStringLiteral("venc%1").arg(i);
    colunas << QStringLiteral("txtdescontos") << QStringLiteral("txtmulta") << QStringLiteral("tel");
    const int cCur = col("cod_cur"), cNiv = col("num_niv"), cTur = col("num_tur"), cAlu = col("cod_alu"), cSgl = col("sgl_niv");
    const int cMul = col("per_mul"), cJur = col("per_jurmor"), cDias = col("num_diaatr");
    const QString perLV = App::instance().session().sNumPerLV;
    QHash<QString, QString> descontos;
    for (QVariantList& linha : linhas) {
        const QString chave = chaveTurma(linha, cPer, cStatus, cTurma);
        const QStringList& lista = vencimentos.value(chave);
        // All 18 columns are filled for each row: a plan of 3 gives three texts and fifteen empty
        // ones.
        for (int i = 0; i < kVencimentos; ++i)
            linha << lista.value(i);
        // The rows of a block differ by instalment but share their discounts, so these are read
        // once per block. An empty text is stored too, which spares asking again.
        if (!descontos.contains(chave)) {
            db::Query d(c, kDescontos);
            d.bind(QStringLiteral("p"), linha.at(cPer)).bind(QStringLiteral("c"), linha.at(cCur));
            d.bind(QStringLiteral("n"), linha.at(cNiv)).bind(QStringLiteral("t"), linha.at(cTur));
            d.bind(QStringLiteral("a"), linha.at(cAlu)).exec();
            QStringList texto;
            while (d.next()) {
                const double fcb = d.value(0).asFloat();
                // The query returns two kinds of row: a scholarship proof has its percentage in
                // the first column, the relatives' discount has 0 there and its percentage in the
                // second. A row of 0 and 5 therefore prints 5.
                texto << QStringLiteral("  ") + percentual(fcb > 0 ? fcb : d.value(1).asFloat()) + QStringLiteral("% - ") +
                             d.value(2).asString().trimmed();
            }
            // The heading is added only when there are discounts; an empty text keeps the band
            // from printing.
            if (!texto.isEmpty()) {
                const bool lirvane = linha.at(cPer).toString().trimmed() == perLV;
                texto.prepend(lirvane ? QStringLiteral("DESCONTO PROMOCIONAL NO NÍVEL ") + linha.at(cSgl).toString().trimmed() + ": "
                                      : QStringLiteral("DESCONTO PROMOCIONAL NA TURMA ") + linha.at(cTurma).toString() + ": ");
            }
            descontos.insert(chave, texto.join('\n'));
        }
        linha << descontos.value(chave);
        linha << TextoMulta(linha.at(cMul).toDouble(), linha.at(cJur).toDouble(), linha.at(cDias).toInt());
        linha << telefone;
    }
    // Later calls of a batch keep the first call's columns, which AdicionaPMC has extended by
    // then; replacing them would lose those names.
    if (linhas_.isEmpty())
        colunas_ = colunas;
    linhas_ += linhas;
    return true;
}

// Lays out the loaded rows as nested groups, student with period and status outside, class inside
// and, on the collective receipt, plan innermost. The expressions run while rendering, when the
// context supplies the row, so they capture their texts and flags by value.
report::PageModel TFrmImCmpPre::Renderiza() const
{
    const bool modoFM = modo_ == Modo::FM;
    const bool modoPMC = modo_ == Modo::PMC;
    const QString perLV = App::instance().session().sNumPerLV;
    const QString nomOpe = App::instance().session().Nom_Ope;
    const auto lirvane = [perLV](const report::Context& c) { return c.field(QStringLiteral("Num_Per")).toString().trimmed() == perLV; };
    // True just in the FM mode and for a written enrolment. It switches the title, the status, the
    // telephone or teacher and the payment caption together.
    const auto matriculado = [modoFM](const report::Context& c) {
        return modoFM && c.field(QStringLiteral("Status")).toString() == QLatin1String("B-Matriculado");
    };
    const auto txt = [](const char* campo) {
        return [nome = QString::fromLatin1(campo)](const report::Context& c) { return c.field(nome).toString().trimmed(); };
    };

    report::Report rpt;
    rpt.documentName = QStringLiteral("Comprovante de Pré-Matrícula");
    rpt.skipWhenEmpty = true;
    // One receipt per student in mode "PMC", whose rows all carry the status "Quebra".
    report::Group& status = rpt.group([](const report::Context& c) {
        // A student with both pre-enrolments and enrolments in a period gets a separate receipt
        // for each status.
        return c.field(QStringLiteral("Cod_Alu")).toString() + '|' + c.field(QStringLiteral("Num_Per")).toString() + '|' +
               c.field(QStringLiteral("Status")).toString();
    });
    report::Band& cab = status.header(34);
    cab.expr({0, 0, 190, 7}, [matriculado](const report::Context& c) {
           return matriculado(c) ? QStringLiteral(" PELX - FICHA DE MATRÍCULA") : QStringLiteral(" PELX - FICHA DE PRÉ-MATRÍCULA");
       }).bold().size(13);
    cab.text({0, 8, 120, 5}, nomOpe).bold();
    cab.expr({120, 8, 70, 5}, [](const report::Context& c) { return QStringLiteral("Tel.: ") + c.field(QStringLiteral("Tel")).toString(); });
    cab.expr({0, 14, 120, 5}, [lirvane](const report::Context& c) {
        return lirvane(c) ? QStringLiteral("Curso Lirvane") : QStringLiteral("Período : ") + c.field(QStringLiteral("Periodo")).toString();
    });
    // The collective receipt names the class the student leaves; on the others this place has the
    // notice about class changes, which Lirvane enrolments do not show.
    if (modoPMC)
        cab.expr({0, 20, 190, 5}, [](const report::Context& c) {
            return QStringLiteral("Turma Atual : ") + c.field(QStringLiteral("TurmaAtual")).toString();
        });
    else
        cab.text({0, 20, 190, 5}, QStringLiteral("Procure a secretaria em caso de mudança de turma."))
            .showIf([lirvane](const report::Context& c) { return !lirvane(c); });
    cab.expr({0, 27, 190, 5}, [](const report::Context& c) {
        return QStringLiteral("Aluno : ") + c.field(QStringLiteral("Cod_Alu")).toString() + QStringLiteral(" - ") +
               c.field(QStringLiteral("Nom_Alu")).toString().trimmed();
    });

    // Repeats the outer key and adds the class, so that a block also ends when the student, period
    // or status changes while the class text stays equal.
    report::Group& turma = rpt.group([](const report::Context& c) {
        return c.field(QStringLiteral("Cod_Alu")).toString() + '|' + c.field(QStringLiteral("Num_Per")).toString() + '|' +
               c.field(QStringLiteral("Status")).toString() + '|' + c.field(QStringLiteral("Turma")).toString();
    });
    report::Band& bloco = turma.header(36);
    bloco.text({0, 0, 30, 5}, modoPMC ? QStringLiteral("Turma Nova :") : QStringLiteral("Nível/Turma :"));
    bloco.expr({30, 0, 40, 5}, txt("Turma")).bold();
    bloco.expr({110, 0, 80, 5}, [matriculado, modoPMC](const report::Context& c) {
        if (modoPMC)
            return QStringLiteral("Pré-matriculado");
        return matriculado(c) ? QStringLiteral("Matriculado") : QStringLiteral("Pré-Matriculado");
    });
    // Days, times and the first day of class are printed for regular classes only.
    const auto regular = [lirvane](const report::Context& c) { return !lirvane(c); };
    bloco.expr({0, 6, 90, 5}, [](const report::Context& c) {
        return QStringLiteral("Dias : ") + DiasAulaParaTexto(c.field(QStringLiteral("Flg_DiaAul")).toString());
    }).showIf(regular);
    bloco.expr({90, 6, 100, 5}, [](const report::Context& c) {
        return QStringLiteral("Horário : ") + c.field(QStringLiteral("Hor_Ini")).toString() + QStringLiteral(" às ") +
               c.field(QStringLiteral("Hor_Fim")).toString();
    }).showIf(regular);
    bloco.expr({0, 12, 190, 5}, [](const report::Context& c) {
        return QStringLiteral("Data de início das aulas : ") + c.field(QStringLiteral("Dat_PriAul")).toString();
    }).showIf(regular);
    bloco.expr({0, 18, 95, 5}, [](const report::Context& c) {
        return QStringLiteral("Dia reservado para matrícula : ") +
               c.field(QStringLiteral("Dat_ValPreMat")).toDate().toString(QStringLiteral("dd/MM/yyyy"));
    }).showIf([matriculado](const report::Context& c) { return !matriculado(c); });
    // One place with two uses: the telephone for a pre-enrolment, the teacher for an enrolment.
    // Without a teacher it stays blank, caption included.
    bloco.expr({95, 18, 95, 5}, [matriculado](const report::Context& c) {
        if (!matriculado(c))
            return QStringLiteral("Matrículas pelo telefone : ") + c.field(QStringLiteral("Tel")).toString();
        const QString professor = c.field(QStringLiteral("Nom_Hor")).toString().trimmed();
        return professor.isEmpty() ? QString() : QStringLiteral("Professor : ") + professor;
    });
    bloco.expr({0, 24, 95, 5}, [matriculado, modoPMC](const report::Context& c) {
        if (modoPMC)
            return c.field(QStringLiteral("Plano")).toInt() > 0 ? QStringLiteral("MODALIDADES DE PAGAMENTO") : QString();
        return matriculado(c) ? QStringLiteral("PLANO DE PAGAMENTO") : QStringLiteral("MODALIDADE DE PAGAMENTO");
    }).bold();
    // The collective receipt lists all plans in its own bands, so the text of a single plan is
    // left out.
    if (!modoPMC)
        bloco.expr({95, 24, 95, 5}, txt("Dsc_TPM"));
    // Additional discounts are listed one by one, not summed, and zeros are skipped: 10, 0, 5 and
    // 0 give 10% + 5%.
    bloco.expr({0, 30, 190, 5}, [](const report::Context& c) {
        QString texto = QStringLiteral("Desconto : ") + percentual(c.field(QStringLiteral("Per_Des")).toDouble()) + '%';
        for (const char* adc : {"Per_DesAdc1", "Per_DesAdc2", "Per_DesAdc3"}) {
            const double v = c.field(QString::fromLatin1(adc)).toDouble();
            if (v != 0)
                texto += QStringLiteral(" + ") + percentual(v) + '%';
        }
        return texto;
    }).showIf([modoPMC](const report::Context& c) {
        return !modoPMC && c.field(QStringLiteral("Per_Des")).toDouble() != 0;
    });
    bloco.child(5)
        .stretch()
        .printIf([](const report::Context& c) { return !c.field(QStringLiteral("TxtDescontos")).toString().isEmpty(); })
        .expr({0, 0, 190, 5}, txt("TxtDescontos"))
        .wrap();

    // Comes after the class group has been created, because it adds the plan group within it and a
    // footer to it.
    if (modoPMC)
        montaPlanosPMC(rpt, turma);
    // The rows themselves print nothing. They repeat the enrolment once per instalment, and the
    // headers and footers print what they share.
    rpt.detail(0);
    if (modoPMC) {
        report::RowsSource fonte(colunas_, linhas_);
        return rpt.render(fonte);
    }

    // Six due dates from instalment primeiro on, in the same columns as on the collective receipt.
    const auto vencimentos = [](report::Band& b, int primeiro) {
        for (int i = 0; i < 6; ++i) {
            const QString campo = QStringLiteral("Venc%1").arg(primeiro + i);
            b.expr({22.0 + i * 28.0, 0, 28, 5}, [campo](const report::Context& c) { return c.field(campo).toString(); });
        }
    };
    report::Band& venc = turma.footer(6);
    venc.text({0, 0, 22, 5}, QStringLiteral("Venctos. : "));
    vencimentos(venc, 1);
    // Due dates fill the columns without gaps, so the first of a band tells whether it has
    // anything to print. A plan of 8 prints the bands from 1 and from 7, not the one from 13.
    report::Band& venc7 = venc.child(6).printIf([](const report::Context& c) {
        return !c.field(QStringLiteral("Venc7")).toString().isEmpty();
    });
    vencimentos(venc7, 7);
    report::Band& venc13 = venc7.child(6).printIf([](const report::Context& c) {
        return !c.field(QStringLiteral("Venc13")).toString().isEmpty();
    });
    vencimentos(venc13, 13);
    // Late-payment terms go on pre-enrolments alone, and only when there is a text.
    venc.child(8)
        .printIf([matriculado](const report::Context& c) {
            return !matriculado(c) && !c.field(QStringLiteral("TxtMulta")).toString().isEmpty();
        })
        .expr({0, 1, 190, 5}, txt("TxtMulta"))
        .wrap();

    report::RowsSource fonte(colunas_, linhas_);
    return rpt.render(fonte);
}

// Renders anew at each call from the rows loaded so far, so a loader has to run first.
void TFrmImCmpPre::Imprime(QWidget* pai) const { report::printWithDialog(Renderiza(), pai); }
