#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <utility>

class QLineEdit;
class QWidget;
class TCheckDoc;

// The program writes dates day first with a four-digit year and times as hours and minutes.
inline constexpr const char* FormatoData = "dd/MM/yyyy";
inline constexpr const char* FormatoHora = "HH:mm";

// Weekday abbreviations, 1 = Sunday .. 7 = Saturday: the digits of the class-day strings ("24" = SEG/QUA).
QString AbreviaturaDiaSemana(int dia);
// Weekday names, 0 = Sunday .. 6 = Saturday.
QString NomeDiaSemana(int dia);

// Server clock: today is the server's, never the workstation's.
QDateTime ObtemDataHoraServidor();
QDate ObtemDataServidor();

// The time of day without seconds.
QTime ObtemHora(const QDateTime& dataHora);
// The time as "HH:mm".
QString HoraParaTexto(const QDateTime& dataHora);
// Minutes from start to end, counted as minute boundaries crossed (08:00:59 to 08:01:00 is one minute).
int MinutosEntre(const QDateTime& inicio, const QDateTime& fim);
int MinutosEntre(const QTime& inicio, const QTime& fim);
// SQL expression giving the day of a date-time column (the column name must be a plain identifier, optionally
// qualified by an alias: "Dat_Mat", "M.Dat_Mat"). Throws std::invalid_argument otherwise.
QString SQLTruncaHora(const QString& coluna);
// The date written in a layout mask (report::dateFormat): "mm/dd/yyyy".
QString FormataData(const QString& formato, const QDate& data);
// "Janeiro" .. "Dezembro"; empty for any other number.
QString NomeMes(int mes);
int DiasNoMes(int mes, int ano);
bool IsLeapYear(int ano);
inline bool AnoBissexto(int ano) { return IsLeapYear(ano); }

// First and last lesson dates of a period (stored form); invalid dates when it is not registered.
std::pair<QDate, QDate> ObtemDatasPeriodo(const QString& periodo);
// The abbreviations of the class-day digits in their order, joined by "/"; digits outside 1..7 are skipped.
QString DiasAulaParaTexto(const QString& diasAula);
// Whether the date falls on one of the class days; when not, a non-empty message is shown as a warning.
bool DiaDeAula(const QString& diasAula, const QString& mensagem, const QDate& data);
// Whether TbDatSemAula has the date for the period; when not, a non-empty message is shown as a warning.
bool DataSemAula(const QString& periodo, const QString& mensagem, const QDate& data);
// start <= date <= end, else the out-of-period error.
bool ValidaDataPeriodo(const QDate& data, const QDate& inicio, const QDate& fim);
// start <= date <= end, else asks whether to keep the date anyway.
bool ConfirmaDataPeriodo(const QDate& data, const QDate& inicio, const QDate& fim);

// A date as typed: day/month/year, the day and month of one or two digits and the year of four or of one or
// two (then within the hundred years that start fifty years before today), or only the digits as a masked date
// field takes them (ddmmaaaa, ddmmaa); blanks are ignored. Invalid when the text is not a date.
QDate LeData(const QString& texto, const QDate& hoje = QDate::currentDate());

// Edit checks: a failure shows its message and, where the check says so, selects the text and puts the focus
// back on the control. Date controls are line edits or editable combos.
bool ValidaData(QWidget* controle);
bool ValidaHora(QLineEdit* edit);
bool ValidaInteiro(QLineEdit* edit, const QString& mensagem);
// Read with the program's decimal separator.
bool ValidaReal(QLineEdit* edit, const QString& mensagem);
bool ValidaOrdemReal(const QString& mensagem, double primeiro, double segundo);
bool ValidaOrdemInteiro(int primeiro, int segundo, const QString& mensagem);
void ZeraEditVazio(QLineEdit* edit);
void AcertaCEPVazio(QLineEdit* edit);
void IndentaEdit(QLineEdit* edit);
// Checks the digits of a CPF, CNPJ or state registration typed with or without its punctuation. Mode text
// "moCPF", "moCGC", "moInsEst", or empty for a CPF or else a CNPJ.
bool ValidaDocumento(QLineEdit* edit, TCheckDoc& checador, const QString& modo, const QString& mensagem);
// The message shown (empty when the password is acceptable): 6 to 20 characters, two digits, one non-digit.
QString ValidaSenha(const QString& senha);
// Keeps students' identifications and teachers' timetable names apart. With identAluno, a teacher already
// using the text as timetable name refuses it; with nomeHorProf, a student already using it as identification
// refuses it (that message wins). Returns the message shown, empty when the text is free.
QString VerificaIdentProfAluno(bool identAluno, bool nomeHorProf, const QString& identificacao);
