/*
 * Fills a table with cheques from a query and keeps the ticked ones in marcadas_, a set of JSON
 * keys held apart from the rows. Carrega stores each row's key and unformatted value in hidden
 * roles of its column 0 item; ticking, key lists and totals then work from those roles, not from
 * the text shown. Alterna and MarcaTodas change the set, redraw the S/N text and emit
 * marcacaoMudou, while Chaves and ChavesDoBcx join keys into one JSON array.
 */
#include "cashdesk/GradeCheques.h"

#include "core/kit/Valores.h"
#include "platform/db/Query.h"
#include "platform/ui/AjustesTela.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int kChave = Qt::UserRole;
constexpr int kValor = Qt::UserRole + 1;
}  // namespace

GradeCheques::GradeCheques(QWidget* dono, const QString& nome, const QString& tituloMarca, QList<Coluna> colunas)
    : QTableWidget(dono), colunas_(std::move(colunas))
{
    setObjectName(nome);
    setColumnCount(colunas_.size() + 1);
    QStringList titulos{tituloMarca};
    for (const Coluna& c : colunas_)
        titulos << QString(c.titulo).replace('~', '\n');
    setHorizontalHeaderLabels(titulos);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    connect(this, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            Alterna(linha);
    });
}

void GradeCheques::Carrega(db::Query& q)
{
    // Drops the rows but leaves marcadas_ alone; it is Desmarca that empties the set.
    setRowCount(0);
    while (q.next()) {
        const int linha = rowCount();
        insertRow(linha);
        const QJsonObject chave{{"num_bcx", q.value("Num_BCX").asInt()}, {"banco", q.value("Num_Banco").asString()},
                                {"agencia", q.value("Num_Agc").asString()}, {"conta", q.value("Num_Cnt").asString()},
                                {"cheque", q.value("Num_Chq").asString()}};
        auto* marca = new QTableWidgetItem;
        // The set compares this text itself, so it must come out identical at each reading:
        // QJsonObject orders its members by name and Compact adds no spaces.
        marca->setData(kChave, QString::fromUtf8(QJsonDocument(chave).toJson(QJsonDocument::Compact)));
        marca->setData(kValor, q.value("Vlr_Chq").asString());
        marca->setBackground(QApplication::palette().button());
        marca->setTextAlignment(Qt::AlignCenter);
        setItem(linha, 0, marca);
        for (int c = 0; c < colunas_.size(); ++c) {
            const db::Value v = q.value(colunas_.at(c).campo);
            QString texto = v.asString();
            // A null amount stays blank instead of showing as zero.
            if (colunas_.at(c).tipo == Tipo::Valor)
                texto = v.isNull() ? QString() : FormataMoeda(v.asMoney());
            else if (colunas_.at(c).tipo == Tipo::Data)
                texto = v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
            auto* item = new QTableWidgetItem(texto);
            if (colunas_.at(c).tipo == Tipo::Valor)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(linha, c + 1, item);
        }
        mostraMarca(linha);
    }
    ui::AjustaColunas(*this);
}

QString GradeCheques::chave(int linha) const { return item(linha, 0)->data(kChave).toString(); }

void GradeCheques::mostraMarca(int linha)
{
    item(linha, 0)->setText(marcadas_.contains(chave(linha)) ? QStringLiteral("S") : QStringLiteral("N"));
}

void GradeCheques::Alterna(int linha)
{
    if (linha < 0 || linha >= rowCount())
        return;
    const QString k = chave(linha);
    // remove returns false when the key was not in the set, so one call both tests and unticks.
    if (!marcadas_.remove(k))
        marcadas_.insert(k);
    mostraMarca(linha);
    emit marcacaoMudou();
}

void GradeCheques::MarcaTodas(bool marcar)
{
    for (int l = 0; l < rowCount(); ++l) {
        if (marcar)
            marcadas_.insert(chave(l));
        else
            marcadas_.remove(chave(l));
        mostraMarca(l);
    }
    emit marcacaoMudou();
}

bool GradeCheques::Marcada(int linha) const { return marcadas_.contains(chave(linha)); }

bool GradeCheques::NenhumaMarcada() const { return marcadas_.isEmpty(); }

// With soListadas false the rows are not consulted: marcadas is ignored and every ticked key is
// returned, even of cheques no longer in the grid.
QString GradeCheques::Chaves(bool soListadas, bool marcadas) const
{
    QStringList chaves;
    if (soListadas) {
        for (int l = 0; l < rowCount(); ++l)
            if (Marcada(l) == marcadas)
                chaves << chave(l);
    } else {
        chaves = marcadas_.values();
    }
    // Each key is already a JSON object, so joining them gives a valid array: two keys give
    // [{...},{...}] and none gives [].
    return '[' + chaves.join(',') + ']';
}

QString GradeCheques::ChavesDoBcx(int numBcx) const
{
    QStringList chaves;
    for (const QString& k : marcadas_)
        if (QJsonDocument::fromJson(k.toUtf8()).object().value("num_bcx").toInt() == numBcx)
            chaves << k;
    return '[' + chaves.join(',') + ']';
}

db::Money GradeCheques::Total(bool marcadas) const
{
    db::Money total;
    // Adds listed rows only; a ticked cheque that is no longer in the grid does not count.
    for (int l = 0; l < rowCount(); ++l)
        if (Marcada(l) == marcadas)
            total += db::Money::fromVariant(item(l, 0)->data(kValor));
    return total;
}
