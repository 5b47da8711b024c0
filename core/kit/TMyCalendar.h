#pragma once

#include <QDate>
#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace Ui {
class TMyCalendar;
}

// The date picker of the date fields: a small borderless calendar dropped under the field, with the month
// in a list and the year in an edit with arrows. OK (or a double click on a day) confirms DataSelecionada.
class TMyCalendar : public QDialog {
    Q_OBJECT

public:
    explicit TMyCalendar(QWidget* parent = nullptr);
    ~TMyCalendar() override;

    QDate DataSelecionada() const { return data_; }
    void setDataSelecionada(const QDate& data);

    // Where a calendar of the given size opens for a control (its rectangle in screen co-ordinates): just
    // under the control, starting one pixel right of its left edge; pulled left to end one pixel before the
    // screen's right edge, and above the control when it would pass the screen's bottom.
    static QPoint Posicao(const QRect& controle, const QSize& calendario, const QRect& tela);
    // The date of that day, month and year, with the day stepped back until it exists (31 in a 30-day month,
    // 29 February in a common year).
    static QDate DataValida(int ano, int mes, int dia);

private:
    void mostra(const QDate& data, bool escreveAno);
    void mudaAno(int ano);
    void anoDigitado(const QString& texto);

    std::unique_ptr<Ui::TMyCalendar> ui;
    QDate data_;
    bool mostrando_ = false;
};
