/*
 * Maintains the variable-pay bands of a branch, period and language in a grid. Users whose group
 * has access get an editable grid that calls back Insere, Grava, Exclui and Carrega; others get a
 * plain grid that is only filled. A change of period or language goes through Mostra, which
 * reloads either kind. Every database call takes its branch, period and language from the controls
 * at that moment. Each loaded row also keeps the start it was read with, which identifies the band
 * when it is rewritten or deleted.
 */
#include "reports/expenses/TFrmCadFxaRemVar.h"

#include "core/data/Periodos.h"
#include "core/kit/GradeEditavel.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/AjustesTela.h"
#include "reports/controls/GradeControle.h"
#include "reports/expenses/FaixasRemuneracao.h"
#include "reports/expenses/PecasDespesas.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Item role, on the start column, that holds the start as read. Editing the cell changes its text
// but not this value.
constexpr int kChaveLida = Qt::UserRole;

const QStringList& Titulos()
{
    static const QStringList t{QStringLiteral("Nº da Faixa"), QStringLiteral("Início da faixa"),
                               QStringLiteral("Fim da faixa"), QStringLiteral("Valor da remuneração variável")};
    return t;
}

QTableWidgetItem* Fixa(const QString& texto)
{
    auto* item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString Texto(const std::optional<int>& v)
{
    return v ? QString::number(*v) : QString();
}

// An integer cell: empty is none; a text that is no integer is refused.
bool LeInteiro(const QTableWidgetItem* item, std::optional<int>& valor)
{
    // A missing item counts as an empty cell. When the conversion fails, valor is left at 0, so
    // callers must test the result before using it.
    const QString t = item ? item->text().trimmed() : QString();
    if (t.isEmpty()) {
        valor.reset();
        return true;
    }
    bool ok = false;
    valor = t.toInt(&ok);
    return ok;
}

}  // namespace

TFrmCadFxaRemVar::TFrmCadFxaRemVar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadFxaRemVar"));
    setWindowTitle(QStringLiteral("CADASTRO DE FAIXAS DE REMUNERAÇÃO VARIÁVEL"));
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    CbxPeriodo = pecas::Periodos(this, topo, 4, 2);
    // Replaces the name CbxNumPer that Periodos gives the combo.
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    EdtSglUni = pecas::Unidade(this, topo);
    // No general option here, as a band belongs to one language.
    idiomas_ = pecas::Idiomas(this, topo, QStringLiteral("Idioma : "), false);
    layout->addLayout(topo);

    auto* faixas = new QGroupBox(QStringLiteral("Faixas por quantidade de matrículas na filial"), this);
    auto* dentro = new QVBoxLayout(faixas);
    // The access is looked up under the grid's own object name and the session's group.
    if (TemAcesso(QStringLiteral("DbgFxaRemVar"), App::instance().session().Cod_Grp)) {
        auto* grade = new GradeEditavel(faixas);
        grade->setObjectName(QStringLiteral("DbgFxaRemVar"));
        grade->setColumnCount(int(Titulos().size()));
        grade->setHorizontalHeaderLabels(Titulos());
        // Callbacks in the order insert, write, delete, reload. Grava's result tells the grid
        // whether the row was written.
        grade->setAcoes({[this](int linha) { Insere(linha); },
                         [this](int linha, bool nova) { return Grava(linha, nova); }, [this](int linha) { Exclui(linha); },
                         [this] { Carrega(); }});
        DbgFxaRemVar = grade;
    } else {
        DbgFxaRemVar = controles::Grade(faixas, QStringLiteral("DbgFxaRemVar"), Titulos());
        ui::AjustaColunas(*DbgFxaRemVar);
    }
    dentro->addWidget(DbgFxaRemVar, 1);
    dentro->addWidget(new QLabel(QStringLiteral("Incluir - [Seta para Baixo]     Gravar - [Seta para Cima(Baixo)]     "
                                                "Excluir - [Ctrl] [Del]     Abandonar Alterações - [Esc]"),
                                 faixas));
    layout->addWidget(faixas, 1);
    resize(640, 420);

    connect(CbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmCadFxaRemVar::Mostra);
    connect(idiomas_, &QButtonGroup::idClicked, this, &TFrmCadFxaRemVar::Mostra);
    Mostra();
}

void TFrmCadFxaRemVar::Mostra()
{
    // The cast tells which grid was built. The editable one must reload through its own method,
    // not by a direct Carrega, so that it takes part in the reload.
    if (auto* g = qobject_cast<GradeEditavel*>(DbgFxaRemVar))
        g->recarrega();
    else
        Carrega();
}

QString TFrmCadFxaRemVar::Periodo() const
{
    return ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

QChar TFrmCadFxaRemVar::Idioma() const
{
    // The button ids are the letters themselves, so 80 becomes 'P'. One button is checked from the
    // start, so there is a letter to read.
    return QChar(idiomas_->checkedId());
}

void TFrmCadFxaRemVar::Carrega()
{
    DbgFxaRemVar->setRowCount(0);
    QList<faixas::Faixa> lidas;
    try {
        lidas = faixas::LeFaixas(App::instance().DtbRADEZE(), EdtSglUni->text(), Periodo(), Idioma());
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // After a failed read the list is empty and the grid keeps no rows.
    DbgFxaRemVar->setRowCount(int(lidas.size()));
    for (int i = 0; i < lidas.size(); ++i) {
        const faixas::Faixa& f = lidas.at(i);
        DbgFxaRemVar->setItem(i, 0, Fixa(QString::number(f.numIte)));
        auto* ini = new QTableWidgetItem(Texto(f.ini));
        // If a band read with start 10 is edited to 15, the text says 15 while this stays 10.
        // Grava then finds the band by 10 and writes 15 as its new start.
        ini->setData(kChaveLida, f.ini ? QVariant(*f.ini) : QVariant());
        DbgFxaRemVar->setItem(i, 1, ini);
        DbgFxaRemVar->setItem(i, 2, new QTableWidgetItem(Texto(f.fim)));
        DbgFxaRemVar->setItem(i, 3, new QTableWidgetItem(f.vlrRem ? FormataMoeda(*f.vlrRem) : QString()));
    }
}

void TFrmCadFxaRemVar::Insere(int linha)
{
    // A provisional number, counted from 1: row index 3 shows 4. Grava does not send it, and the
    // numbers are set again by the next load.
    DbgFxaRemVar->setItem(linha, 0, Fixa(QString::number(linha + 1)));
    for (int c = 1; c < Titulos().size(); ++c)
        DbgFxaRemVar->setItem(linha, c, new QTableWidgetItem);
    DbgFxaRemVar->setCurrentCell(linha, 1);
}

// Checks only that the cells can be read as numbers and leaves the rules between bands to the
// server. It returns true only after GravaFaixa succeeds; each refusal shows a message and returns
// false.
bool TFrmCadFxaRemVar::Grava(int linha, bool nova)
{
    faixas::Faixa f;
    if (!LeInteiro(DbgFxaRemVar->item(linha, 1), f.ini) || !LeInteiro(DbgFxaRemVar->item(linha, 2), f.fim)) {
        ui::Prompts::warning(QStringLiteral("Valor inválido para a faixa."));
        return false;
    }
    const QString valor = DbgFxaRemVar->item(linha, 3) ? DbgFxaRemVar->item(linha, 3)->text().trimmed() : QString();
    if (!valor.isEmpty()) {
        // An empty cell skips this and leaves the value unset; a text LeValor cannot read is
        // refused before the database is called.
        f.vlrRem = LeValor(valor);
        if (!f.vlrRem) {
            ui::Prompts::warning(QStringLiteral("Valor inválido para a remuneração variável."));
            return false;
        }
    }
    // Stays empty for a new row, which tells GravaFaixa to insert. An existing row passes the
    // start it was read with, not the one now typed.
    std::optional<int> chave;
    if (!nova)
        chave = DbgFxaRemVar->item(linha, 1)->data(kChaveLida).toInt();
    try {
        faixas::GravaFaixa(App::instance().DtbRADEZE(), EdtSglUni->text(), Periodo(), Idioma(), chave, f);
    } catch (const db::DbError& e) {
        // The band checks are the server's: each refusal is a warning the user corrects.
        if (e.sqlState() == QLatin1String("23514"))
            ui::Prompts::warning(erros::Mensagem(e));
        else
            erros::Mostra(e);
        return false;
    }
    return true;
}

void TFrmCadFxaRemVar::Exclui(int linha)
{
    try {
        // Deletes by the start as read, so an unsaved edit of that cell does not point the
        // deletion at another band.
        faixas::ExcluiFaixa(App::instance().DtbRADEZE(), EdtSglUni->text(), Periodo(), Idioma(),
                            DbgFxaRemVar->item(linha, 1)->data(kChaveLida).toInt());
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}
