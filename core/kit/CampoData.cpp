#include "core/kit/CampoData.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/TMyCalendar.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <optional>

CampoData::CampoData(QWidget* parent) : QLineEdit(parent)
{
    QAction* calendario = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendario->setObjectName("ActCalendario");
    connect(calendario, &QAction::triggered, this, &CampoData::MostraCalendario);
    connect(this, &QLineEdit::editingFinished, this, &CampoData::digitada);
    connect(this, &QLineEdit::textEdited, this, &CampoData::editada);
}

bool CampoData::event(QEvent* event)
{
    // Tab confirms the typed date before the focus moves: a grid the field lies over moves its current cell
    // first, and would find the cell still empty.
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if ((tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) && isModified())
            digitada();
    }
    return QLineEdit::event(event);
}

void CampoData::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange) {
        QPalette cores = palette();
        cores.setBrush(QPalette::Base, isReadOnly() ? cores.window() : QApplication::palette(this).base());
        setPalette(cores);
    }
    QLineEdit::changeEvent(event);
}

// Eight digits that make a date take their separators at once, as in a masked date field.
void CampoData::editada(const QString& texto)
{
    static const QRegularExpression oitoDigitos(QStringLiteral("^\\d{8}$"));
    if (!oitoDigitos.match(texto).hasMatch())
        return;
    const QDate data = LeData(texto);
    if (!data.isValid())
        return;
    setText(data.toString(FormatoData));
    // The rewritten text is still the user's typing: leaving the field confirms it as a picked date.
    setModified(true);
}

void CampoData::focusOutEvent(QFocusEvent* event)
{
    // A window that comes over the field (a message of the screen about this very date) is no leaving of it;
    // the toolkit tells an edit's end only once, so the check waits for the real leaving.
    cobertaPorJanela_ = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    QLineEdit::focusOutEvent(event);
    if (!cobertaPorJanela_ && conferenciaPendente_)
        digitada();
    cobertaPorJanela_ = false;
}

void CampoData::digitada()
{
    if (cobertaPorJanela_) {
        conferenciaPendente_ = true;
        return;
    }
    conferenciaPendente_ = false;
    if (isReadOnly() || !isModified())
        return;
    const QString texto = text().trimmed();
    // A masked field left blank still shows its separators.
    if (DataVazia(texto))
        return;
    const QDate data = LeData(texto);
    if (!data.isValid() && !avisaDataInvalida_) {
        emit dataInvalida();
        return;
    }
    if (!data.isValid()) {
        ui::Prompts::error("'" + texto + "' não é uma data válida. Digite a data no formato dd/mm/aaaa.");
        setFocus();
        selectAll();
        return;
    }
    escreve(data);
}

void CampoData::vincula(db::DataSet* dados, const QString& campo)
{
    dados_ = dados;
    campo_ = campo;
}

QDate CampoData::dataInicial() const
{
    const QDate digitada = LeData(text());
    if (digitada.isValid())
        return digitada;
    if (dataPadrao_)
        return dataPadrao_();
    return QDate::currentDate();
}

bool CampoData::MostraCalendario()
{
    std::optional<ui::WaitCursor> espera(std::in_place);
    TMyCalendar calendario(this);
    calendario.setDataSelecionada(dataInicial());
    const QScreen* tela = screen();
    calendario.move(TMyCalendar::Posicao(QRect(mapToGlobal(QPoint(0, 0)), size()), calendario.size(), tela->availableGeometry()));
    espera.reset();
    if (ui::runModal(calendario) != QDialog::Accepted)
        return false;

    escreve(calendario.DataSelecionada());
    return true;
}

void CampoData::escreve(const QDate& data)
{
    const QString texto = data.toString(FormatoData);
    if (dados_ && (dados_->state() == db::DataSet::State::Edit || dados_->state() == db::DataSet::State::Insert))
        dados_->setText(dados_->fieldIndex(campo_), texto);
    setText(texto);
    emit dataEscolhida();
}
