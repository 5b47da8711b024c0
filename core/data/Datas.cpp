/*
 * Gathers the date, time, number, document and password helpers that screens call before accepting
 * input. The conversion functions work on their arguments and the constant tables, while the
 * server clock, the period lookups and the identification check query the branch database at each
 * call. The Valida functions report a failure through a prompt and a return value, so a caller
 * only has to stop. ValidaData goes through LeData and writes the date back in full, which gives
 * later readers of the control one fixed layout.
 */
#include "core/data/Datas.h"

#include "core/data/Periodos.h"
#include "core/data/TCheckDoc.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Format.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace {

// Both lists start at Sunday, yet their public functions count differently: AbreviaturaDiaSemana
// takes 1 to 7 and subtracts one, NomeDiaSemana takes 0 to 6 directly.
const QStringList kAbreviaturas = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"};
const QStringList kNomesDias = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
const QStringList kMeses = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                            "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
// February stands at 28; DiasNoMes adds the leap day.
const int kDiasMes[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The messages of these two checks break the line with line feed and carriage return, in that order.
const QString kQuebra = QStringLiteral("\n\r");

QString textoDe(QWidget* controle)
{
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(controle))
        return c->currentText();
    return {};
}

void defineTexto(QWidget* controle, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        e->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(controle))
        c->setEditText(texto);
}

void selecionaEFoca(QWidget* controle)
{
    // A combo that is not editable has no line edit, hence the pointer test; it still receives the
    // focus.
    if (auto* e = qobject_cast<QLineEdit*>(controle))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(controle); c && c->lineEdit())
        c->lineEdit()->selectAll();
    controle->setFocus();
}

}  // namespace

QDate LeData(const QString& texto, const QDate& hoje)
{
    QString t = texto;
    t.remove(' ');
    // The separated form accepts single digits, as in 5/3/24. Without separators the day and month
    // need two digits each, since 5324 could not be split reliably. An unfilled mask shrinks to
    // "//" once the blanks are gone and matches neither form.
    static const QRegularExpression separada(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{1,4})$"));
    static const QRegularExpression digitos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QRegularExpressionMatch m = separada.match(t);
    if (!m.hasMatch())
        m = digitos.match(t);
    if (!m.hasMatch())
        return {};
    int ano = m.captured(3).toInt();
    // A year of one or two digits falls in the hundred years that start fifty years before today.
    if (m.captured(3).size() <= 2) {
        // With today in 2024, base is 1974 and the century added is 1900. Typed 74 gives 1974 and
        // stays; typed 73 gives 1973, below base, and becomes 2073; typed 24 becomes 2024. Years
        // of three digits skip this step and are taken literally.
        const int base = hoje.year() - 50;
        ano += base / 100 * 100;
        if (ano < base)
            ano += 100;
    }
    // QDate checks the calendar itself, so 31/02 comes back invalid, just like text that matches
    // no form.
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

namespace {

QTime leHora(const QString& texto)
{
    // Seconds are optional and count as zero when absent. The pattern checks only the shape; QTime
    // turns values such as 24:00 or 10:75 into an invalid time.
    static const QRegularExpression formato(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    QString t = texto;
    t.remove(' ');
    const auto m = formato.match(t);
    if (!m.hasMatch())
        return {};
    return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
}

QString textoData(const QDate& d) { return d.toString(FormatoData); }

}  // namespace

QString AbreviaturaDiaSemana(int dia) { return dia >= 1 && dia <= 7 ? kAbreviaturas.at(dia - 1) : QString(); }

QString NomeDiaSemana(int dia) { return dia >= 0 && dia <= 6 ? kNomesDias.at(dia) : QString(); }

QDateTime ObtemDataHoraServidor()
{
    // The clock itself, not the start of the current transaction.
    db::Query q(App::instance().DtbRADEZE(), "SELECT clock_timestamp()::timestamp(3) AS Data");
    q.exec();
    return q.first() ? q.value(0).asDateTime() : QDateTime();
}

QDate ObtemDataServidor() { return ObtemDataHoraServidor().date(); }

QTime ObtemHora(const QDateTime& dataHora)
{
    const QTime t = dataHora.time();
    return QTime(t.hour(), t.minute());
}

QString HoraParaTexto(const QDateTime& dataHora) { return dataHora.time().toString(FormatoHora); }

int MinutosEntre(const QDateTime& inicio, const QDateTime& fim)
{
    // Reading both values as UTC compares the clock faces, so a daylight saving change between
    // them adds or removes nothing. The negative branch rounds down instead of towards zero, for
    // dates before 1970: -1 second gives minute -1, and -61 gives -2. Plain division would merge
    // the minutes on both sides of zero.
    const auto minutos = [](const QDateTime& d) {
        const QDateTime utc(d.date(), d.time(), Qt::UTC);
        const qint64 s = utc.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : (s - 59) / 60;
    };
    return int(minutos(fim) - minutos(inicio));
}

int MinutosEntre(const QTime& inicio, const QTime& fim)
{
    // Both times belong to the same day: 23:00 to 01:00 gives -1320, not 120.
    return (fim.hour() * 60 + fim.minute()) - (inicio.hour() * 60 + inicio.minute());
}

QString SQLTruncaHora(const QString& coluna)
{
    static const QRegularExpression identificador(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    // The name is spliced into the SQL text because a column cannot be passed as a bound
    // parameter, so anything beyond one identifier with one optional qualifier is refused.
    if (!identificador.match(coluna).hasMatch())
        throw std::invalid_argument("SQLTruncaHora: nome de coluna inválido: " + coluna.toStdString());
    return QStringLiteral("date_trunc('day', %1)").arg(coluna);
}

QString FormataData(const QString& formato, const QDate& data) { return data.toString(report::dateFormat(formato)); }

QString NomeMes(int mes) { return mes >= 1 && mes <= 12 ? kMeses.at(mes - 1) : QString(); }

int DiasNoMes(int mes, int ano)
{
    if (mes < 1 || mes > 12)
        return 0;
    return kDiasMes[mes - 1] + (mes == 2 && IsLeapYear(ano) ? 1 : 0);
}

// 2000 and 2024 are leap years; 1900 is not, being divisible by 100 but not by 400.
bool IsLeapYear(int ano) { return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0); }

std::pair<QDate, QDate> ObtemDatasPeriodo(const QString& periodo)
{
    db::Query q(App::instance().DtbRADEZE(), "SELECT Dat_PriAul, Dat_UltAul FROM TbPeriodos WHERE Num_Per = :Num_Per");
    q.bind("Num_Per", periodo).exec();
    if (!q.first())
        return {};
    return {q.value(0).asDate(), q.value(1).asDate()};
}

QString DiasAulaParaTexto(const QString& diasAula)
{
    QStringList dias;
    for (QChar c : diasAula.trimmed()) {
        // digitValue returns -1 for a character that is not a digit, which the range test drops.
        // "246" gives SEG/QUA/SEX, and a repeated digit repeats its abbreviation.
        const int d = c.digitValue();
        if (d >= 1 && d <= 7)
            dias << kAbreviaturas.at(d - 1);
    }
    return dias.join('/');
}

bool DiaDeAula(const QString& diasAula, const QString& mensagem, const QDate& data)
{
    // Qt counts Monday = 1 .. Sunday = 7; the class-day digits count Sunday = 1.
    const QString dia = AbreviaturaDiaSemana(data.dayOfWeek() % 7 + 1);
    // A Wednesday is 3 in Qt, so 3 % 7 + 1 gives 4, QUA, which is found in "24". An empty
    // class-day string splits into one empty item, which equals no abbreviation.
    const bool ok = DiasAulaParaTexto(diasAula).split('/').contains(dia);
    if (!ok && !mensagem.isEmpty())
        ui::Prompts::warning(mensagem);
    return ok;
}

bool DataSemAula(const QString& periodo, const QString& mensagem, const QDate& data)
{
    db::Query q(App::instance().DtbRADEZE(),
                "SELECT Dat_SemAul FROM TbDatSemAula WHERE Num_Per = :Num_Per AND Dat_SemAul = :Dat_SemAul");
    q.bind("Num_Per", periodo).bind("Dat_SemAul", data).exec();
    const bool ok = q.first();
    if (!ok && !mensagem.isEmpty())
        ui::Prompts::warning(mensagem);
    return ok;
}

bool ValidaDataPeriodo(const QDate& data, const QDate& inicio, const QDate& fim)
{
    if (inicio <= data && data <= fim)
        return true;
    ui::Prompts::error("Data fora do Início/Fim do Período : " + kQuebra + "Início: " + textoData(inicio)
                       + " Fim: " + textoData(fim));
    return false;
}

bool ConfirmaDataPeriodo(const QDate& data, const QDate& inicio, const QDate& fim)
{
    // Both limits must be valid for the date to pass without a question. When only one is missing,
    // the second text is used and that limit appears blank in it.
    if (inicio.isValid() && fim.isValid() && inicio <= data && data <= fim)
        return true;
    const QString texto = !inicio.isValid() && !fim.isValid()
        ? QStringLiteral("Data do Início/Fim do Período não informadas. Confirma Data ?")
        : "Data fora do Início/Fim do Período : " + kQuebra + "Início: " + textoData(inicio) + " Fim: "
            + textoData(fim) + kQuebra + "Confirma Data ?";
    return ui::Prompts::show({ui::Icon::Warning, ui::Buttons::YesNo, texto, {}}) == ui::Answer::Yes;
}

bool ValidaData(QWidget* controle)
{
    const QString texto = textoDe(controle);
    const QDate d = DataVazia(texto) ? QDate() : LeData(texto);
    // The floor of 1900 also catches years typed with three digits, which LeData accepts as they
    // are.
    if (!d.isValid() || d.year() < 1900) {
        ui::Prompts::error("Data inválida.");
        selecionaEFoca(controle);
        return false;
    }
    // Typed 5/3/24 is shown back as 05/03/2024, so the user sees which century was chosen.
    defineTexto(controle, textoData(d));
    return true;
}

bool ValidaHora(QLineEdit* edit)
{
    QString t = edit->text();
    t.remove(' ');
    // A bare colon is what an unfilled time mask leaves after the blanks are removed. Unlike
    // ValidaData, a valid entry is left as typed.
    if (t != ":" && leHora(t).isValid())
        return true;
    ui::Prompts::error("Hora inválida.");
    edit->selectAll();
    edit->setFocus();
    return false;
}

bool ValidaInteiro(QLineEdit* edit, const QString& mensagem)
{
    bool ok = false;
    edit->text().trimmed().toInt(&ok);
    if (ok)
        return true;
    // A blank message makes the check silent: no prompt, and the focus stays where it is.
    if (!mensagem.trimmed().isEmpty()) {
        ui::Prompts::error(mensagem);
        edit->setFocus();
    }
    return false;
}

bool ValidaReal(QLineEdit* edit, const QString& mensagem)
{
    const std::optional<QString> numero = NumeroDigitado(edit->text());
    bool ok = numero.has_value();
    if (ok) {
        const double valor = numero->toDouble(&ok);
        ok = ok && std::isfinite(valor);
    }
    if (ok)
        return true;
    if (!mensagem.trimmed().isEmpty())
        ui::Prompts::error(mensagem);
    // The focus moves even when the message is blank, unlike in ValidaInteiro, but not to a
    // control that is hidden.
    if (edit->isVisible())
        edit->setFocus();
    return false;
}

bool ValidaOrdemReal(const QString& mensagem, double primeiro, double segundo)
{
    // Equal values are in order. A NaN on either side makes the comparison false and is refused.
    if (primeiro <= segundo)
        return true;
    if (!mensagem.trimmed().isEmpty())
        ui::Prompts::error(mensagem);
    return false;
}

bool ValidaOrdemInteiro(int primeiro, int segundo, const QString& mensagem)
{
    if (primeiro <= segundo)
        return true;
    if (!mensagem.trimmed().isEmpty())
        ui::Prompts::error(mensagem);
    return false;
}

void ZeraEditVazio(QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText("0");
}

void AcertaCEPVazio(QLineEdit* edit)
{
    QString t = edit->text();
    t.remove(' ');
    // A lone hyphen is what an unfilled postal code mask leaves; a partly typed code is not
    // touched.
    if (t == "-")
        edit->setText("00000-000");
}

void IndentaEdit(QLineEdit* edit)
{
    // Trimming before adding the three blanks keeps repeated calls from indenting further.
    const QString t = edit->text().trimmed();
    if (!t.isEmpty())
        edit->setText("   " + t);
}

bool ValidaDocumento(QLineEdit* edit, TCheckDoc& checador, const QString& modo, const QString& mensagem)
{
    QString digitos;
    // Only the usual punctuation is dropped. Any other character ends the check with its own
    // message, before the caller's checker has been touched.
    for (QChar c : edit->text().trimmed()) {
        if (c == '.' || c == '/' || c == '-')
            continue;
        if (c < '0' || c > '9') {
            ui::Prompts::error("CPF/CGC/Inscrição estadual com formato incorreto.");
            return false;
        }
        digitos += c;
    }
    const auto verifica = [&](TCheckDoc::TMode m) {
        checador.setMode(m);
        checador.setInput(digitos);
        return checador.Result();
    };
    bool ok = false;
    // With no mode the CPF is tried first and the CNPJ only if that fails, so the checker is left
    // in the mode that was tried last. An unknown mode text runs no check and counts as a failure.
    if (modo.isEmpty())
        ok = verifica(TCheckDoc::moCPF) || verifica(TCheckDoc::moCGC);
    else if (modo == "moCPF")
        ok = verifica(TCheckDoc::moCPF);
    else if (modo == "moCGC")
        ok = verifica(TCheckDoc::moCGC);
    else if (modo == "moInsEst")
        ok = verifica(TCheckDoc::moInsEst);
    if (!ok)
        ui::Prompts::error(mensagem);
    return ok;
}

QString ValidaSenha(const QString& senha)
{
    QString mensagem;
    if (senha.size() < 6 || senha.size() > 20) {
        mensagem = QStringLiteral("Senha deve conter de 6 a 20 caracteres.");
    } else {
        // Only the digits 0 to 9 count. "abcde1" fails for having a single digit, "123456" for
        // having nothing else, and "abcd12" passes.
        int digitos = 0;
        for (QChar c : senha)
            if (c >= '0' && c <= '9')
                ++digitos;
        if (digitos <= 1)
            mensagem = QStringLiteral("A senha deve ter no mínimo 2 caracteres numéricos.");
        else if (digitos == senha.size())
            mensagem = QStringLiteral("A senha deve ter pelo menos 1 caracter alfabético.");
    }
    if (!mensagem.isEmpty())
        ui::Prompts::error(mensagem);
    return mensagem;
}

QString VerificaIdentProfAluno(bool identAluno, bool nomeHorProf, const QString& identificacao)
{
    QString mensagem;
    db::Connection& c = App::instance().DtbRADEZE();
    // The flags name the kind of text being registered, and each one searches the opposite side: a
    // student's identification among the teachers, a teacher's timetable name among the students.
    // With both set, both queries run and the second message replaces the first.
    if (identAluno) {
        db::Query q(c, "SELECT Cod_Pro FROM TbProfessor WHERE upper(Nom_Hor) = upper(:Nom_Hor)");
        q.bind("Nom_Hor", identificacao).exec();
        if (q.first())
            mensagem = QStringLiteral("Já existe esta identificação. Informe outra identificação.");
    }
    if (nomeHorProf) {
        // The SELECT yields its single row only when the database function returns true, so the
        // presence of a row is the answer.
        db::Query q(c, "SELECT 1 WHERE dbo.FnIdAcessoAlunoEmUso(:IdnAso, NULL)");
        q.bind("IdnAso", identificacao).exec();
        if (q.first())
            mensagem = QStringLiteral("Já existe este Nome no Horário. Informe outro Nome no Horário.");
    }
    if (!mensagem.isEmpty())
        ui::Prompts::error(mensagem);
    return mensagem;
}
