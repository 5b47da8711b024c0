/*
 * Converts, checks and lists academic periods, working on fixed character positions. Stored texts
 * sort by year and are what the database queries and the walk in PreenchePeriodos use; the shown
 * form appears in the combo and in the edit that ValidaPeriodo reads. The conversion itself
 * validates nothing.
 */
#include "core/data/Periodos.h"

#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>

namespace {

// Characters from a 1-based position; shorter when the text is.
QString copia(const QString& s, int inicio, int tamanho) { return s.mid(inicio - 1, tamanho); }

QString armazenado(int ano, int termo) { return QStringLiteral("%1/%2").arg(ano).arg(termo); }

}  // namespace

QString ConvertePeriodo(const QString& periodo, int direcao)
{
    const QString p = periodo.trimmed();
    // Stored "2004/1" has its term at position 6 and its year at 1 to 4, giving "1/2004"; the way
    // back reads the year from position 3.
    if (direcao != 0)
        return p.isEmpty() ? QStringLiteral(" /    ") : copia(p, 6, 1) + '/' + copia(p, 1, 4);
    return p.isEmpty() ? QStringLiteral("    / ") : copia(p, 3, 4) + '/' + copia(p, 1, 1);
}

bool ExistePeriodo(const QString& periodo)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT 1 FROM TbPeriodos WHERE Num_Per = :Num_Per");
    q.bind("Num_Per", periodo).exec();
    return q.first();
}

void PreenchePeriodos(const QString& periodo, QComboBox* combo, int incluiAtual, int antes, int depois)
{
    if (antes > 1)
        antes = 9;
    if (depois > 1)
        depois = 9;
    combo->clear();

    const QString mostrado = ConvertePeriodo(periodo, 1);
    bool anoOk = false;
    const int termo = copia(mostrado, 1, 1).toInt();
    const int ano = copia(mostrado, 3, 4).toInt(&anoOk);
    // An empty period becomes the blank mask, whose year does not parse, so it also ends here with
    // the combo already cleared.
    if (!anoOk || ano == 9999)
        return;

    // One read of the registered periods serves every step of the walk.
    QSet<QString> registrados;
    int menorAno = 0;
    // A greatest year below the least marks that no period has been read yet; the first row then
    // sets both.
    int maiorAno = -1;
    db::Query q(App::instance().DtbRADEZE(), "SELECT Num_Per FROM TbPeriodos WHERE Num_Per <> '9999/9'");
    q.exec();
    while (q.next()) {
        const QString p = q.value(0).asString().trimmed();
        registrados.insert(p);
        const int a = p.left(4).toInt();
        if (maiorAno < menorAno) {
            menorAno = maiorAno = a;
        } else {
            menorAno = qMin(menorAno, a);
            maiorAno = qMax(maiorAno, a);
        }
    }
    if (registrados.isEmpty())
        return;

    QStringList itens;
    int t = termo;
    int a = ano;
    for (int i = 0; i < antes; ++i) {
        bool achou = false;
        // Steps back one term at a time, from term 1 to term 8 of the year before: 2004/1 is
        // followed by 2003/8. The year bound ends the search when nothing earlier is registered. t
        // and a carry over, so the next round goes on from the period just found.
        do {
            if (--t < 1) {
                t = 8;
                --a;
            }
            achou = registrados.contains(armazenado(a, t));
        } while (!achou && a >= menorAno);
        // Found from latest to earliest, hence put in front to keep the list ascending.
        if (achou)
            itens.prepend(armazenado(a, t));
    }
    if (incluiAtual == 1 && registrados.contains(armazenado(ano, termo)))
        itens.append(armazenado(ano, termo));
    t = termo;
    a = ano;
    for (int i = 0; i < depois; ++i) {
        bool achou = false;
        // The same walk forwards, from term 8 to term 1 of the next year, until past the last
        // registered year.
        do {
            if (++t > 8) {
                t = 1;
                ++a;
            }
            achou = registrados.contains(armazenado(a, t));
        } while (!achou && a <= maiorAno);
        if (achou)
            itens.append(armazenado(a, t));
    }
    for (const QString& p : itens)
        combo->addItem(' ' + ConvertePeriodo(p, 1));
}

void SelecionaItemCombo(QComboBox* combo, const QString& texto)
{
    const QString procurado = texto.trimmed();
    int indice = -1;
    // No break on a match, so the last equal item wins. Trimming matters because PreenchePeriodos
    // puts a blank before each item.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed() == procurado)
            indice = i;
    combo->setCurrentIndex(indice);
}

bool ValidaPeriodo(QLineEdit* edit)
{
    const QString t = edit->text().trimmed();
    const QChar termo = t.isEmpty() ? QChar() : t.at(0);
    bool anoOk = false;
    const int ano = copia(t, 3, 4).trimmed().toInt(&anoOk);
    // Terms 1 to 8 are accepted, the same range PreenchePeriodos walks. An empty text gives a null
    // character, which fails the range test.
    if (t != "/" && termo >= '1' && termo <= '8' && anoOk && ano > 1900)
        return true;
    ui::Prompts::error("Período inválido.");
    edit->selectAll();
    edit->setFocus();
    return false;
}

bool DataVazia(const QString& texto)
{
    QString t = texto.trimmed();
    // An untouched date mask such as "  /  /    " loses both slashes and leaves only blanks; a
    // third slash would remain and count as content.
    for (int i = 0; i < 2; ++i) {
        const int barra = t.indexOf('/');
        if (barra < 0)
            break;
        t.remove(barra, 1);
    }
    return t.trimmed().isEmpty();
}

void PeriodosAnteriores(const QString& periodo, QString& primeiro, QString& segundo)
{
    const QString p = periodo.trimmed();
    if (p.isEmpty()) {
        primeiro.clear();
        segundo.clear();
        return;
    }
    // Everything needed from periodo is read before the results are written, so a caller may pass
    // the same string as input and result.
    const int ano = copia(p, 1, 4).toInt();
    const QString termo = copia(p, 6, 1);
    if (termo == "1") {
        primeiro = armazenado(ano - 1, 3);
        segundo.clear();
    } else if (termo == "2") {
        primeiro = armazenado(ano, 1);
        segundo = armazenado(ano - 1, 3);
    } else if (termo == "3") {
        primeiro = armazenado(ano, 2);
        segundo.clear();
    }
}
