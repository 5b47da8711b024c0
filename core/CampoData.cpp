/*
 * A date edit with a calendar button. MostraCalendario opens the calendar on dataInicial's date
 * and, once accepted, writes the choice to the bound data set and the edit, then emits
 * dataEscolhida.
 */
#include "core/CampoData.h"

#include "core/Datas.h"
#include "core/TMyCalendar.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QScreen>
#include <QStyle>
#include <optional>

CampoData::CampoData(QWidget* parent) : QLineEdit(parent)
{
    QAction* calendario = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendario->setObjectName("ActCalendario");
    connect(calendario, &QAction::triggered, this, &CampoData::MostraCalendario);
}

void CampoData::vincula(db::DataSet* dados, const QString& campo)
{
    dados_ = dados;
    campo_ = campo;
}

QDate CampoData::dataInicial() const
{
    // A valid typed date wins, then the default function's, then the workstation's.
    const QDate digitada = QDate::fromString(text().trimmed(), FormatoData);
    if (digitada.isValid())
        return digitada;
    if (dataPadrao_)
        return dataPadrao_();
    return QDate::currentDate();
}

bool CampoData::MostraCalendario()
{
    // Held in an optional so that the wait cursor can end before the dialog runs.
    std::optional<ui::WaitCursor> espera(std::in_place);
    TMyCalendar calendario(this);
    calendario.setDataSelecionada(dataInicial());
    const QScreen* tela = screen();
    calendario.move(TMyCalendar::Posicao(QRect(mapToGlobal(QPoint(0, 0)), size()), calendario.size(), tela->geometry()));
    espera.reset();
    if (ui::runModal(calendario) != QDialog::Accepted)
        return false;

    const QString texto = calendario.DataSelecionada().toString(FormatoData);
    // The field is written only while the record is being edited or inserted; the edit's text
    // changes either way.
    if (dados_ && (dados_->state() == db::DataSet::State::Edit || dados_->state() == db::DataSet::State::Insert))
        dados_->setText(dados_->fieldIndex(campo_), texto);
    setText(texto);
    emit dataEscolhida();
    return true;
}
