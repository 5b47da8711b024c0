/*
 * Builds the window that statistics have in common, together with the grids, totals bar and
 * language boxes they put in it. A derived constructor adds its own widgets and then calls Inicia,
 * which fills the period combo and shows the first result. From then on a change of period runs
 * Mostra, which has the derived class redraw itself and then reads the stamp again. The per-level
 * variant keeps the rows it last read, and its grid, hint panel and report table all draw on that
 * one list. The totals bar stays a separate widget that follows a grid's header and scroll bar
 * once it is tied to it.
 */
#include "reports/statistics/TFrmEstatistica.h"

#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"

#include <QSqlRecord>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A column's title on the screen: its group headings over its own title, each on lines of its own. A long group
// heading breaks at its blank nearest the middle, as a heading spanning its group's columns would wrap, so that it
// does not make every column of its group as wide as itself.
QString TituloNaGrade(const QString& titulo)
{
    // Group headings of up to this many characters stay on one line.
    constexpr int kGrupoCurto = 20;
    QStringList partes = titulo.split('|');
    // The loop stops before the last part, the column's own title, which is never broken; a title
    // without '|' comes out unchanged.
    for (int i = 0; i + 1 < partes.size(); ++i) {
        QString& grupo = partes[i];
        if (grupo.size() <= kGrupoCurto)
            continue;
        // Looks for a blank on each side of the middle and takes the nearer, the earlier one on a
        // tie. "Alunos do periodo anterior" has 26 characters, so the middle is 13; the blanks at
        // 9 and 17 are both 4 away and the break falls at 9, giving "Alunos do" over "periodo
        // anterior".
        const int meio = int(grupo.size()) / 2;
        const int antes = int(grupo.lastIndexOf(' ', meio));
        const int depois = int(grupo.indexOf(' ', meio));
        const int quebra = antes < 0 || (depois >= 0 && depois - meio < meio - antes) ? depois : antes;
        // Without a blank the position is -1 and the heading stays whole; a blank at position 0 is
        // not used either, as it would leave an empty first line.
        if (quebra > 0)
            grupo[quebra] = '\n';
    }
    return partes.join('\n');
}

}  // namespace

// Only builds the widgets: nothing is read here, because showing calls the pure virtual
// MostraEstatistica, which cannot be reached while the base is still being constructed. That is
// why Inicia is a separate step.
TFrmEstatistica::TFrmEstatistica(QWidget* parent, const QString& codigo, const QString& titulo, const QString& funcao)
    : QWidget(parent), codigo_(codigo), funcao_(funcao)
{
    setObjectName(QStringLiteral("Frm") + codigo);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    opcoes_ = new QHBoxLayout;
    LblNumPer = new QLabel(QStringLiteral("Período:"), this);
    LblNumPer->setObjectName(QStringLiteral("LblNumPer"));
    opcoes_->addWidget(LblNumPer);
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    opcoes_->addWidget(CbxNumPer);
    auto* PanUnidade = new QFrame(this);
    PanUnidade->setObjectName(QStringLiteral("PanUnidade"));
    auto* unidade = new QHBoxLayout(PanUnidade);
    unidade->setContentsMargins(0, 0, 0, 0);
    unidade->addWidget(new QLabel(QStringLiteral("Unidade:"), PanUnidade));
    EdtSglUni = new QLineEdit(PanUnidade);
    EdtSglUni->setObjectName(QStringLiteral("EdtSglUni"));
    EdtSglUni->setMaxLength(3);
    EdtSglUni->setReadOnly(true);
    EdtSglUni->setText(App::instance().session().Sgl_Uni);
    unidade->addWidget(EdtSglUni);
    // The branch is shown but cannot be changed; Filial reads the session, not this edit.
    PanUnidade->setEnabled(false);
    opcoes_->addWidget(PanUnidade);
    layout->addLayout(opcoes_);
    corpo_ = new QVBoxLayout;
    layout->addLayout(corpo_, 1);
    botoes_ = new QHBoxLayout;
    botoes_->addWidget(new QLabel(QStringLiteral("Última atualização:"), this));
    EdDatAtuEst = new QLineEdit(this);
    EdDatAtuEst->setObjectName(QStringLiteral("EdDatAtuEst"));
    EdDatAtuEst->setReadOnly(true);
    botoes_->addWidget(EdDatAtuEst);
    BtnAtuEst = new QPushButton(QStringLiteral("&ATUALIZAR"), this);
    BtnAtuEst->setObjectName(QStringLiteral("BtnAtuEst"));
    BtnAtuEst->setToolTip(QStringLiteral("Recalcula a estatística"));
    botoes_->addWidget(BtnAtuEst);
    // The stretch has to remain the last item of this row, since AdicionaImprimir inserts its
    // button just before the last item.
    botoes_->addStretch();
    layout->addLayout(botoes_);
    PanHint = new QLabel(this);
    PanHint->setObjectName(QStringLiteral("PanHint"));
    layout->addWidget(PanHint);
    connect(BtnAtuEst, &QPushButton::clicked, this, &TFrmEstatistica::Atualiza);
}

void TFrmEstatistica::Inicia()
{
    const QString periodo = App::instance().session().Num_PerAtu;
    PreenchePeriodos(periodo, CbxNumPer, 1, 5, 5);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(periodo, 1));
    // Connected only after the combo is filled and its item selected, so that those steps do not
    // each run the statistic; the call below then shows it once.
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, &TFrmEstatistica::Mostra);
    Mostra();
}

QString TFrmEstatistica::PeriodoGravado() const
{
    // The combo holds the shown form and the database calls take the stored one: "1/2005" becomes
    // "2005/1". The last argument gives the direction, 0 here and 1 in Inicia.
    return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

QString TFrmEstatistica::Filial() const
{
    return App::instance().session().Sgl_Uni;
}

void TFrmEstatistica::Mostra()
{
    MostraEstatistica();
    EdDatAtuEst->setText(Carimbo());
}

QString TFrmEstatistica::Carimbo() const
{
    // The stamp is looked up by period and statistic code, so a screen whose refresh is recorded
    // otherwise has to override this.
    return estatisticas::ObtemDataAtualizacao(App::instance().DtbRADEZE(), PeriodoGravado(), codigo_);
}

void TFrmEstatistica::AdicionaImprimir()
{
    auto* BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    // With the label, the stamp, the refresh button and the stretch in the row, count() - 1 is 3,
    // which puts the button between the refresh button and the stretch.
    botoes_->insertWidget(botoes_->count() - 1, BtnImprimir);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmEstatistica::Imprime);
}

void TFrmEstatistica::Imprime()
{
    // Building the report is inside the try as well as printing it: an exception from either
    // becomes a message instead of leaving a slot, which Qt's event loop does not support.
    try {
        report::printWithDialog(GeraImpressao(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

report::PageModel TFrmEstatistica::Relatorio(const estatisticas::Tabela& tabela, const QStringList& linhas,
                                             QPageLayout::Orientation orientacao, QPageSize::PageSizeId papel) const
{
    return estatisticas::GeraRelatorio({windowTitle(), CbxNumPer->currentText().trimmed(), linhas, papel, orientacao},
                                       tabela);
}

void TFrmEstatistica::Atualiza()
{
    // DepoisDeAtualizar is skipped when the refresh reports false, and the screen then keeps what
    // it was showing.
    if (estatisticas::AtualizaEstatistica(this, Chamadas()))
        DepoisDeAtualizar();
}

QLabel* PainelTotal(QWidget* dono, const QString& nome, const QString& texto)
{
    auto* p = new QLabel(texto, dono);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::Panel);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As tall as an edit, empty or not: the panel shows a figure the way an edit would.
    p->setMinimumHeight(p->fontMetrics().height() + 2 * (p->frameWidth() + 3));
    return p;
}

// The panels keep the order of the names given, which is the index Painel takes. The layout made
// here serves only until LigaGrade replaces it with positions taken from the grid.
BarraTotais::BarraTotais(QWidget* dono, const QStringList& paineis) : QFrame(dono)
{
    setObjectName(QStringLiteral("PanTotais"));
    auto* barra = new QHBoxLayout(this);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(PainelTotal(this, QStringLiteral("PanTitTot"), QStringLiteral("Total ")));
    for (const QString& nome : paineis) {
        paineis_ << PainelTotal(this, nome);
        barra->addWidget(paineis_.last());
    }
}

void BarraTotais::LigaGrade(QTableWidget* grade, const QStringList& campos)
{
    // Captures the fields by value because the connections outlive this call. A column beyond the
    // end of the list yields an empty field, which resets the bar.
    const auto clicada = [this, campos](int coluna) { Destaca(campos.value(coluna)); };
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, clicada);
    connect(grade, &QTableWidget::cellClicked, this, [clicada](int, int coluna) { clicada(coluna); });
    // Each total stands under its column, wherever the columns are resized or scrolled to.
    grade_ = grade;
    // Pairs a column with its panel by name: a field "Qtd_Alu" would look for "PanQtdAlu". Columns
    // with an empty field or no such panel are left out and get no total under them.
    for (int c = 0; c < campos.size(); ++c)
        if (auto* painel = findChild<QLabel*>("Pan" + QString(campos.at(c)).remove('_')); painel && !campos.at(c).isEmpty())
            colunas_.insert(c, painel);
    // An active layout would move the panels back whenever the bar is resized, undoing Alinha.
    // Deleting it leaves the panels alive, as they are children of the bar, but takes away the
    // bar's size hint, hence the fixed height that follows.
    delete layout();
    setFixedHeight(paineis_.value(0) ? paineis_.first()->sizeHint().height() : 0);
    QHeaderView* titulos = grade->horizontalHeader();
    connect(titulos, &QHeaderView::sectionResized, this, &BarraTotais::Alinha);
    connect(titulos, &QHeaderView::geometriesChanged, this, &BarraTotais::Alinha);
    connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, &BarraTotais::Alinha);
    Alinha();
}

void BarraTotais::resizeEvent(QResizeEvent* evento)
{
    QFrame::resizeEvent(evento);
    Alinha();
}

void BarraTotais::Alinha()
{
    // Resize events can arrive before LigaGrade has set the grid.
    if (!grade_)
        return;
    const QHeaderView* titulos = grade_->horizontalHeader();
    // The columns' visible stretch: a total scrolled out of it is cut or hidden, as its column is.
    const int origem = mapFromGlobal(grade_->viewport()->mapToGlobal(QPoint(0, 0))).x();
    const int fim = origem + grade_->viewport()->width();
    int inicio = fim;
    // Clips each column to the visible stretch. With origem 30 and fim 230, a column at viewport
    // position 180 and 100 wide runs from 210 to 310, so its panel is cut to 210-230; one at
    // position -40 runs from -10 to 90 and is cut to 30-90. A column wholly outside gets a width
    // of 0 and is hidden.
    for (auto [coluna, painel] : colunas_.asKeyValueRange()) {
        const int x = origem + titulos->sectionViewportPosition(coluna);
        const int esquerda = std::max(x, origem);
        const int direita = std::min(x + titulos->sectionSize(coluna), fim);
        painel->setVisible(direita > esquerda);
        painel->setGeometry(esquerda, 0, std::max(0, direita - esquerda), height());
        inicio = std::min(inicio, esquerda);
    }
    // The title fills the space up to the first totalled column in view, or up to the end of the
    // viewport when there is none, as inicio starts at fim.
    findChild<QLabel*>(QStringLiteral("PanTitTot"))->setGeometry(0, 0, std::max(origem, inicio), height());
}

void BarraTotais::Reinicia()
{
    DestacaPainelUnico(this, QStringLiteral("PANTITTOT"));
}

void BarraTotais::Destaca(const QString& campo)
{
    if (campo.isEmpty())
        return Reinicia();
    try {
        DestacaPainel(this, QString(campo).remove('_'), {QStringLiteral("PANTITTOT")});
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

QTableWidget* GradeFixa(QWidget* dono, const QString& nome, const QStringList& linhas, const QStringList& colunas)
{
    auto* g = new QTableWidget(linhas.size(), colunas.size(), dono);
    g->setObjectName(nome);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setVerticalHeaderLabels(linhas);
    g->setHorizontalHeaderLabels(colunas);
    // A new table has no items at all; this gives each cell an empty, right-aligned one.
    LimpaGrade(g);
    ui::AjustaColunas(*g);
    return g;
}

void LimpaGrade(QTableWidget* grade)
{
    for (int i = 0; i < grade->rowCount(); ++i)
        for (int j = 0; j < grade->columnCount(); ++j)
            Celula(grade, i, j, QString());
}

void Celula(QTableWidget* grade, int linha, int coluna, const QString& texto)
{
    auto* item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The table takes ownership of the item and deletes the one it replaces, so a pointer obtained
    // earlier from the same cell must not be kept.
    grade->setItem(linha, coluna, item);
}

int LinhaIdioma(const QString& codIdi)
{
    static const QStringList idiomas{QStringLiteral("I"), QStringLiteral("E"), QStringLiteral("P")};
    // The code is trimmed but compared by case, so " E" gives 1 while "e" falls to row 3.
    const int i = idiomas.indexOf(codIdi.trimmed());
    return i < 0 ? 3 : i;
}

void PreencheLinhas(QTableWidget* grade, const QList<QStringList>& linhas)
{
    // Going through zero rows discards the old items; otherwise a row with fewer texts than its
    // predecessor would keep the old ones at its end. The column count is not touched here, so the
    // caller must have set enough columns for the longest row.
    grade->setRowCount(0);
    grade->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        for (int j = 0; j < linhas[i].size(); ++j)
            Celula(grade, i, j, linhas[i][j]);
    grade->resizeColumnsToContents();
}

void PreencheGrade(QTableWidget* grade, db::Query& q)
{
    // The query must already have been executed: the columns come from its record before any row
    // is fetched, so an empty result still shows its headings.
    const QSqlRecord r = q.record();
    grade->setRowCount(0);
    grade->setColumnCount(r.count());
    QStringList titulos;
    for (int j = 0; j < r.count(); ++j)
        titulos << r.fieldName(j);
    grade->setHorizontalHeaderLabels(titulos);
    while (q.next()) {
        const int i = grade->rowCount();
        grade->insertRow(i);
        for (int j = 0; j < r.count(); ++j) {
            auto* celula = new QTableWidgetItem(q.value(j).asString());
            // Keeps the value with its own type beside the displayed text, for code that needs
            // more than the text.
            celula->setData(Qt::UserRole, q.value(j).variant());
            grade->setItem(i, j, celula);
        }
    }
    grade->resizeColumnsToContents();
}

TFrmEstatisticaNivel::TFrmEstatisticaNivel(QWidget* parent, const QString& codigo, const QString& titulo,
                                           const QString& funcao, const QString& nomeGrade, QList<Coluna> colunas)
    : TFrmEstatistica(parent, codigo, titulo, funcao), colunas_(std::move(colunas))
{
    grade_ = new QTableWidget(this);
    grade_->setObjectName(nomeGrade);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->setColumnCount(colunas_.size());
    QStringList titulos;
    // Reads the member, not the parameter, which has already been moved from.
    for (const Coluna& c : colunas_)
        titulos << TituloNaGrade(c.titulo);
    grade_->setHorizontalHeaderLabels(titulos);
    ui::AjustaColunas(*grade_);
    corpo_->addWidget(grade_);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) { AtualizaRodape(linha); });
}

void TFrmEstatisticaNivel::MostraEstatistica()
{
    // The rows are replaced before the grid is emptied, because emptying it can change the current
    // cell and so call AtualizaRodape, which reads linhas_. If LeLinhas throws, the old rows and
    // the old grid still match.
    linhas_ = LeLinhas();
    grade_->setRowCount(0);
    grade_->setRowCount(linhas_.size());
    for (int i = 0; i < linhas_.size(); ++i)
        for (int j = 0; j < colunas_.size(); ++j) {
            auto* item = new QTableWidgetItem(colunas_[j].texto(linhas_[i]));
            if (colunas_[j].numero)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade_->setItem(i, j, item);
        }
    grade_->resizeColumnsToContents();
    // Called explicitly because refilling need not emit a cell change; with no current row the
    // index is -1 and the hint is cleared.
    AtualizaRodape(grade_->currentRow());
}

estatisticas::Tabela TFrmEstatisticaNivel::TabelaNivel(QList<estatisticas::ColunaRelatorio> colunas,
                                                       QList<estatisticas::Agrupamento> agrupamentos) const
{
    estatisticas::Tabela t{std::move(colunas), std::move(agrupamentos), {}, {}};
    // Takes the rows already read and the same text functions as the grid, so the report repeats
    // the screen without another query. The caller's column list must follow the order of
    // colunas_.
    for (const estatisticas::Linha& l : linhas_) {
        QStringList textos;
        for (const Coluna& c : colunas_)
            textos << c.texto(l);
        t.linhas << estatisticas::LinhaRelatorio{textos, l.grupo != estatisticas::Grupo::Nivel};
    }
    return t;
}

void TFrmEstatisticaNivel::AtualizaRodape(int linha)
{
    // The index may be -1, or refer to a row of the previous, longer list while the grid is being
    // refilled, so it is checked before linhas_ is accessed.
    const bool curso = linha >= 0 && linha < linhas_.size() && linhas_[linha].grupo == estatisticas::Grupo::Curso;
    PanHint->setText(curso ? QStringLiteral("Curso - ") + linhas_[linha].dscCur : QString());
}

// With "I,P" the first branch keeps the rows in those two languages, and rows with a null language
// match neither branch. With an empty or null value the array is empty and matches nothing,
// leaving only the null-language rows of the second branch. The outer parentheses let the
// condition be joined to others with AND.
const char* const kCondicaoIdiomas =
    "(E.Cod_Idi = ANY(string_to_array(COALESCE(CAST(:Idiomas AS text), ''), ',')) "
    " OR (COALESCE(CAST(:Idiomas AS text), '') = '' AND E.Cod_Idi IS NULL))";

CaixaIdiomas::CaixaIdiomas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GbxIdiomas"));
    auto* grupo = new QGroupBox(QStringLiteral("Idiomas"), this);
    auto* externo = new QHBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    externo->addWidget(grupo);
    auto* linha = new QHBoxLayout(grupo);
    for (auto [codigo, texto] : {std::pair{"I", "Inglês"}, {"E", "Espanhol"}, {"P", "Português"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), grupo);
        // Marcados finds the boxes by these names, so the codes here and there must stay the same:
        // it uses the result of the lookup without checking for null.
        c->setObjectName(QStringLiteral("ChkIdi") + QLatin1String(codigo));
        c->setChecked(true);
        linha->addWidget(c);
        connect(c, &QCheckBox::toggled, this, &CaixaIdiomas::mudou);
    }
}

QString CaixaIdiomas::Marcados() const
{
    QStringList codigos;
    // The codes come out in this fixed order whatever the order of clicking: with only "Espanhol"
    // unchecked the result is "I,P".
    for (const char* codigo : {"I", "E", "P"})
        if (findChild<QCheckBox*>(QStringLiteral("ChkIdi") + QLatin1String(codigo))->isChecked())
            codigos << QLatin1String(codigo);
    return codigos.join(',');
}
