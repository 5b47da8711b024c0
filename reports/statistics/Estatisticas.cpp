/*
 * Reads the result tables of the enrolment statistics as rows with subtotals, and runs the
 * database functions that refresh them. LeLinhasNivel does the summing, ordering and naming in one
 * statement and marks each row with its Grupo, from which TextoSubtotal makes the label.
 * AtualizaEstatistica asks first, then hands the calls to a worker thread with a connection of its
 * own and waits in a local event loop, so the progress window keeps painting. The error text
 * crosses from the worker to the interface thread in one variable, read only after the thread has
 * ended.
 */
#include "reports/statistics/Estatisticas.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QUuid>
#include <optional>

namespace estatisticas {

QString TextoSubtotal(const Linha& linha)
{
    switch (linha.grupo) {
    case Grupo::Geral:
        return QStringLiteral("TOTAL GERAL");
    case Grupo::Idioma:
        return QStringLiteral("TOTAL - ") + linha.dscIdi;
    case Grupo::Curso:
        return QStringLiteral("TOTAL DO CURSO - ") + linha.sglCur;
    case Grupo::Nivel:
        // A level row leaves the switch here and gets the empty text below. With no default case,
        // a compiler that checks enum switches can point out a new Grupo value.
        break;
    }
    return {};
}

// B tags the table's rows with the language key and the ranks, R rolls them up, and the outer
// SELECT finds the names again by rank. Courses or levels that share a rank therefore fall into
// one row, named after the lowest Cod_Cur. The table, condition, join and sum names are pasted
// into the SQL, so they must be fixed program text; only values are bound. HAVING drops the single
// empty total that ROLLUP gives for no rows, so a period without data returns an empty list.
QList<Linha> LeLinhasNivel(db::Connection& c, const char* tabela, const QList<Soma>& somas, const QString& sglUni,
                           const QString& numPer, const char* condicao, const QVariantMap& parametros,
                           const char* juncao)
{
    QStringList colunas;
    // Each name is both the SQL alias and the key by which the value is read back below, so it
    // must be unique within the list.
    for (const Soma& s : somas)
        colunas << QStringLiteral("sum(B.%1)::float8 AS %2").arg(QLatin1String(s.coluna), QLatin1String(s.nome));
    // The rows are summed once; GROUPING tells the subtotals apart, whatever the keys hold.
    const QString sql = QStringLiteral(
        "WITH B AS (SELECT CASE C.Cod_Idi WHEN 'I' THEN 'A' WHEN 'E' THEN 'B' ELSE C.Cod_Idi END AS Idioma, "
        "                  C.Ord_SeqCur, N.Ord_Seq, E.* %4 "
        "             FROM %1 E "
        "             JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
        "             JOIN TbCursos C ON C.Cod_Cur = E.Cod_Cur %5 "
        "            WHERE E.Sgl_Uni = :Sgl_Uni AND E.Num_Per = :Num_Per %2), "
        "R AS (SELECT B.Idioma, B.Ord_SeqCur, B.Ord_Seq, GROUPING(B.Idioma, B.Ord_SeqCur, B.Ord_Seq) AS Grp, %3 "
        "        FROM B GROUP BY ROLLUP (B.Idioma, B.Ord_SeqCur, B.Ord_Seq) HAVING count(*) > 0) "
        "SELECT R.*, "
        "       (SELECT N.Sgl_Niv FROM TbNiveis N WHERE N.Ord_Seq = R.Ord_Seq ORDER BY N.Cod_Cur LIMIT 1) AS Sgl_Niv, "
        "       (SELECT C.Sgl_Cur FROM TbCursos C WHERE C.Ord_SeqCur = R.Ord_SeqCur ORDER BY C.Cod_Cur LIMIT 1) AS Sgl_Cur, "
        "       (SELECT C.Dsc_Cur FROM TbCursos C WHERE C.Ord_SeqCur = R.Ord_SeqCur ORDER BY C.Cod_Cur LIMIT 1) AS Dsc_Cur, "
        "       (SELECT I.Dsc_Idi FROM TbIdiomas I "
        "         WHERE I.Cod_Idi = CASE R.Idioma WHEN 'A' THEN 'I' WHEN 'B' THEN 'E' ELSE R.Idioma END) AS Dsc_Idi "
        "  FROM R "
        " ORDER BY (R.Grp & 4), R.Idioma, (R.Grp & 2), R.Ord_SeqCur, (R.Grp & 1), R.Ord_Seq")
                            .arg(QLatin1String(tabela), condicao ? QLatin1String(condicao) : QLatin1String(),
                                 colunas.join(QStringLiteral(", ")), juncao ? QStringLiteral(", X.*") : QString(),
                                 juncao ? QLatin1String(juncao) : QLatin1String());
    db::Query q(c, sql);
    q.bind(QStringLiteral(":Sgl_Uni"), sglUni).bind(QStringLiteral(":Num_Per"), numPer);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
    QList<Linha> linhas;
    while (q.next()) {
        Linha l;
        const int grp = q.value(QStringLiteral("Grp")).asInt();
        // GROUPING sets one bit per key summed away: 4 language, 2 course, 1 level. ROLLUP drops
        // keys from the right, so only 0, 1, 3 and 7 occur; 3, for example, is a language with its
        // courses and levels summed. The ORDER BY tests the same bits to put each subtotal after
        // its members.
        l.grupo = grp == 0 ? Grupo::Nivel : grp == 1 ? Grupo::Curso : grp == 3 ? Grupo::Idioma : Grupo::Geral;
        if (l.grupo == Grupo::Nivel)
            l.sglNiv = q.value(QStringLiteral("Sgl_Niv")).asString();
        l.sglCur = q.value(QStringLiteral("Sgl_Cur")).asString();
        l.dscCur = q.value(QStringLiteral("Dsc_Cur")).asString();
        l.dscIdi = q.value(QStringLiteral("Dsc_Idi")).asString();
        for (const Soma& s : somas)
            l.valores << q.value(QLatin1String(s.nome)).asString().toDouble();
        linhas << l;
    }
    return linhas;
}

QString ObtemDataAtualizacao(db::Connection& c, const QString& numPer, const QString& codigo)
{
    // The join limits the stamp to the branch held in TbParametros, so no branch is passed in.
    db::Query q(c, QStringLiteral("SELECT A.dDatAtu FROM TbAtuEst A JOIN TbParametros P ON P.Sgl_Uni = A.Sgl_Uni "
                                  "WHERE A.Num_Per = :Num_Per AND A.sCodEst = :sCodEst"));
    q.bind(QStringLiteral(":Num_Per"), numPer).bind(QStringLiteral(":sCodEst"), codigo).exec();
    // Anything but exactly one row with a moment in it counts as not refreshed.
    if (q.size() != 1 || !q.first() || q.value(0).isNull())
        return QStringLiteral("Não foi atualizada.");
    return q.value(0).asDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void RemovePeriodosPosteriores(QComboBox* combo, const QString& limite)
{
    // The periods are compared as text, so this relies on the stored form sorting in time order.
    // The limit itself is removed too.
    const QString limiteGravado = ConvertePeriodo(limite.trimmed(), 0);
    // Goes backwards, because removing an item shifts the indexes of those after it.
    for (int i = combo->count() - 1; i >= 0; --i)
        if (ConvertePeriodo(combo->itemText(i).trimmed(), 0) >= limiteGravado)
            combo->removeItem(i);
}

QString TextoTurno(int turno)
{
    switch (turno) {
    case 1:
        return QStringLiteral("MANHÃ");
    case 2:
        return QStringLiteral("TARDE");
    case 3:
        return QStringLiteral("NOITE");
    default:
        return {};
    }
}

namespace {

// Runs the refreshes on a connection opened, used and closed in the calling thread; the error, if any.
std::optional<QString> ExecutaAtualizacao(const db::ConnectParams& parametros, const QList<Chamada>& chamadas)
{
    // A fresh name for each run keeps its connection apart from any other.
    const QString nome = QStringLiteral("estatistica-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The error must become text here: an exception leaving the thread's function would end the
    // program.
    try {
        db::Connection c(nome);
        c.open(parametros);
        for (const Chamada& chamada : chamadas) {
            QStringList marcas;
            // Placeholders are numbered by position: two arguments give "SELECT dbo.F(:a0, :a1)".
            // The function name goes into the text itself, so it must be a fixed one.
            for (int i = 0; i < chamada.argumentos.size(); ++i)
                marcas << QStringLiteral(":a%1").arg(i);
            db::Query q(c, QStringLiteral("SELECT dbo.%1(%2)").arg(chamada.funcao, marcas.join(QStringLiteral(", "))));
            for (int i = 0; i < chamada.argumentos.size(); ++i) {
                const QString& a = chamada.argumentos[i];
                q.bind(marcas[i], a.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(a));
            }
            // An exception ends the loop, so the calls after the failing one do not run.
            q.exec();
        }
        return std::nullopt;
    } catch (const std::exception& e) {
        return erros::Mensagem(e);
    }
}

}  // namespace

bool AtualizaEstatistica(QWidget* janela, const QList<Chamada>& chamadas)
{
    // A refusal returns false just as a failure does, but shows no error.
    if (!ui::Prompts::confirm(QStringLiteral("Esta operação pode demorar alguns minutos. Prossegue?")))
        return false;
    std::optional<QString> erro;
    {
        // The range 0 to 0 gives a busy bar without a percentage, and the null button text leaves
        // out the cancel button.
        QProgressDialog progresso(janela->windowTitle(), QString(), 0, 0, janela);
        progresso.setObjectName(QStringLiteral("ProgressoAtualizacao"));
        progresso.setWindowTitle(janela->windowTitle());
        progresso.setWindowModality(Qt::ApplicationModal);
        progresso.setMinimumDuration(0);
        progresso.show();
        // Copied in the interface thread before the start, so the worker does not touch the
        // application's connection.
        const db::ConnectParams parametros = App::instance().DtbRADEZE().params();
        // Captures by reference, so the parameters, the calls and erro must outlive the thread;
        // the wait below ensures it.
        QThread* tarefa = QThread::create([&] { erro = ExecutaAtualizacao(parametros, chamadas); });
        QEventLoop espera;
        // Connected before the start so that the signal cannot be missed. The loop lives in this
        // thread, so quit is queued, and a refresh that ends before exec still stops the loop.
        QObject::connect(tarefa, &QThread::finished, &espera, &QEventLoop::quit);
        tarefa->start();
        espera.exec();
        // The finished signal comes slightly before the thread has really ended, and deleting a
        // running QThread aborts the program.
        tarefa->wait();
        delete tarefa;
    }
    if (erro) {
        ui::Prompts::error(*erro);
        return false;
    }
    return true;
}

QString Decimal2(double valor)
{
    return FormataNumero(valor);
}

QString Inteiro(double valor)
{
    // Halves round away from zero: 2.5 gives 3.
    return QString::number(qRound64(valor));
}

}  // namespace estatisticas
