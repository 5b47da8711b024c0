/*
 * Keeps the calendar, the month list, the year edit and the stored date in step. A date chosen
 * through a control goes to mostra, which stores it in data_ and writes it back to the controls,
 * while mostrando_ holds off the signals those writes raise. The static functions work out the
 * placement and an existing day without touching the dialog.
 */
#include "core/kit/TMyCalendar.h"

#include "core/data/Datas.h"
#include "platform/ui/Prompts.h"
#include "ui_TMyCalendar.h"

#include <QLayout>
#include <QLocale>
#include <QStyle>

namespace {

constexpr int kAnoMinimo = 1;
constexpr int kAnoMaximo = 9999;

QString anoQuatroDigitos(int ano) { return QStringLiteral("%1").arg(ano, 4, 10, QLatin1Char('0')); }

}  // namespace

TMyCalendar::TMyCalendar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TMyCalendar>())
{
    ui->setupUi(this);
    // As large as its content: the six weeks a month can span, the month list and the year.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->OkButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->CancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (int mes = 1; mes <= 12; ++mes)
        ui->MonthCombo->addItem(NomeMes(mes));
    ui->Calendar1->setDateRange(QDate(kAnoMinimo, 1, 1), QDate(kAnoMaximo, 12, 31));
    // Day initials in Portuguese whatever the machine's locale (the month list is already ours).
    ui->Calendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));

    connect(ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Calendar1, &QCalendarWidget::selectionChanged, this,
            [this] { mostra(ui->Calendar1->selectedDate(), true); });
    // A double click on a day confirms it.
    connect(ui->Calendar1, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(ui->MonthCombo, &QComboBox::currentIndexChanged, this,
            [this](int indice) { mostra(DataValida(data_.year(), indice + 1, data_.day()), true); });
    connect(ui->SpinButton1Up, &QToolButton::clicked, this, [this] { mudaAno(data_.year() + 1); });
    connect(ui->SpinButton1Down, &QToolButton::clicked, this, [this] { mudaAno(data_.year() - 1); });
    connect(ui->EdtAno, &QLineEdit::textEdited, this, &TMyCalendar::anoDigitado);
    connect(ui->EdtAno, &QLineEdit::editingFinished, this,
            [this] { ui->EdtAno->setText(anoQuatroDigitos(data_.year())); });

    mostra(QDate::currentDate(), true);
    layout()->activate();  // the final size, for the placement under the field before it shows
}

TMyCalendar::~TMyCalendar() = default;

void TMyCalendar::setDataSelecionada(const QDate& data)
{
    mostra(data, true);
}

// Every control follows the date; the year edit is left alone while the user types in it.
void TMyCalendar::mostra(const QDate& data, bool escreveAno)
{
    // Setting the calendar or the month list emits a change signal whose slot calls mostra again
    // with escreveAno true; without this guard the year edit would be rewritten under the user's
    // typing. An invalid date changes nothing.
    if (mostrando_ || !data.isValid())
        return;
    mostrando_ = true;
    data_ = data;
    ui->Calendar1->setSelectedDate(data);
    ui->Calendar1->setCurrentPage(data.year(), data.month());
    ui->MonthCombo->setCurrentIndex(data.month() - 1);
    if (escreveAno)
        ui->EdtAno->setText(anoQuatroDigitos(data.year()));
    mostrando_ = false;
}

void TMyCalendar::mudaAno(int ano)
{
    if (ano >= kAnoMinimo && ano <= kAnoMaximo)
        mostra(DataValida(ano, data_.month(), data_.day()), true);
}

void TMyCalendar::anoDigitado(const QString& texto)
{
    bool ok = false;
    int ano = texto.toInt(&ok);
    // Clearing the edit also ends here, since empty text is no number: the error shows and the
    // year becomes 0001. setText does not emit textEdited, so this write does not call the slot
    // again.
    if (!ok || ano < kAnoMinimo) {
        ui::Prompts::error("Ano Inválido");
        ano = kAnoMinimo;
        ui->EdtAno->setText(anoQuatroDigitos(ano));
    }
    mostra(DataValida(ano, data_.month(), data_.day()), false);
}

QPoint TMyCalendar::Posicao(const QRect& controle, const QSize& calendario, const QRect& tela)
{
    // QRect::right() is one less than x + width, so the edges are summed here to get the first
    // pixel past the screen.
    const int direita = tela.x() + tela.width();
    const int baixo = tela.y() + tela.height();
    int x = controle.x() + 1;
    // On a screen 1920 wide, a control at 1800 and a calendar 250 wide give x = 1801, then 1669,
    // ending at 1919.
    if (direita < x + calendario.width() + 1)
        x = direita - calendario.width() - 1;
    int y = controle.y() + controle.height() + 1;
    if (baixo < y + calendario.height())
        y = controle.y() - calendario.height();
    return {x, y};
}

QDate TMyCalendar::DataValida(int ano, int mes, int dia)
{
    // For February 2023 and day 31 the day steps down to 28. If the year or month itself does not
    // exist, the loop stops at day 1 and the result is an invalid date, which mostra ignores.
    while (dia > 1 && !QDate::isValid(ano, mes, dia))
        --dia;
    return QDate(ano, mes, dia);
}
