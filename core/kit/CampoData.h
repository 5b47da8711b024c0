#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <functional>

namespace db {
class DataSet;
}

// A date field: a line edit with a button that drops the date picker (TMyCalendar) under it. The calendar
// opens on the date typed in the field, else on the field's default date, else on today; a confirmed date is
// written as "dd/MM/yyyy". A date may also be typed, with or without its separators and with a four- or a
// two-digit year (LeData); it is rewritten when the field is left, or at once for eight digits, and leaving the
// field then confirms it as a picked date is confirmed (dataEscolhida, the bound column). A wrong date gives
// one message; a read-only field, which only the picker fills, looks read-only. Screens promote their date edits to this class.
class CampoData : public QLineEdit {
    Q_OBJECT

public:
    explicit CampoData(QWidget* parent = nullptr);

    // The date the calendar opens on when the field holds no valid date (a screen whose default is not today).
    void setDataPadrao(std::function<QDate()> dataPadrao) { dataPadrao_ = std::move(dataPadrao); }
    // A screen that answers a wrong typed date itself (its own message, once) turns the field's message off: the
    // field then only signals dataInvalida when it is left with a text that is no date.
    void setAvisaDataInvalida(bool avisa) { avisaDataInvalida_ = avisa; }
    // A field that edits a column of a data set: while the data set is being edited or inserted, the chosen
    // date is written into the column as well.
    void vincula(db::DataSet* dados, const QString& campo);

    // Drops the calendar; true when the user confirmed a date. The field's button (action "ActCalendario")
    // runs it.
    bool MostraCalendario();

signals:
    // A date was confirmed in the calendar, or typed, and written into the field.
    void dataEscolhida();
    // A typed text that is no date was left in the field, whose own message is off (setAvisaDataInvalida).
    void dataInvalida();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate dataInicial() const;
    void escreve(const QDate& data);
    void digitada();
    void editada(const QString& texto);

    std::function<QDate()> dataPadrao_;
    QPointer<db::DataSet> dados_;
    QString campo_;
    bool cobertaPorJanela_ = false;
    bool conferenciaPendente_ = false;
    bool avisaDataInvalida_ = true;
};
