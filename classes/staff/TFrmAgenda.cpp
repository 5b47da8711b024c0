/*
 * Keeps the event list of one agenda in one month in step with the two button rows above it. The
 * choice lives in mes_ and agenda_: EscolheMes and EscolheAgenda store it and then call Abre,
 * which binds both to the query and sets the buttons and the title. Adding and changing go through
 * TFrmCadAge, deleting goes straight to the table, and Abre then runs again so that the grid shows
 * what the database holds. Altera and Exclui first call NoEventoAtual, which brings the data set
 * to the row selected in the grid.
 */
#include "classes/staff/TFrmAgenda.h"

#include "classes/staff/TFrmCadAge.h"
#include "classes/staff/TFrmDlgMudaAno.h"
#include "classes/staff/TFrmImAgenda.h"
#include "core/data/Datas.h"
#include "core/kit/MensagensErro.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QButtonGroup>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Indexed from 0 while the months count from 1, so entry m belongs to month m + 1. The texts also
// form the object names of the buttons, such as "BtnJAN".
const char* const kMeses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

namespace RADEZE_UNIDADE {
QPushButton* botao(QWidget* dono, const QString& nome, const QString& texto, bool marcavel = false)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    b->setCheckable(marcavel);
    // Only checkable buttons get the colours, since they have a checked state to tell apart: red
    // marks the current choice.
    if (marcavel)
        b->setStyleSheet(QStringLiteral("QPushButton { color: palette(highlight); } QPushButton:checked { color: red; }"));
    return b;
}
}  // namespace RADEZE_UNIDADE

}  // namespace

TFrmAgenda::TFrmAgenda(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmAgenda"));
    // Closing the screen deletes it, so it must be created with new, and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* linhaMeses = new QHBoxLayout;
    meses_ = new QButtonGroup(this);
    for (int m = 0; m < 12; ++m) {
        QPushButton* b = RADEZE_UNIDADE::botao(this, QStringLiteral("Btn%1").arg(QLatin1String(kMeses[m])), QString::fromLatin1(kMeses[m]), true);
        // The id is the month number itself, so idClicked can feed EscolheMes directly: "DEZ" has
        // index 11 and gets id 12. The group is exclusive by default, which keeps one month down
        // at a time.
        meses_->addButton(b, m + 1);
        linhaMeses->addWidget(b);
    }
    layout->addLayout(linhaMeses);
    auto* agendas = new QHBoxLayout;
    auto* grupoAgenda = new QButtonGroup(this);
    BtnSec = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnSec"), QStringLiteral("SECRETARIA"), true);
    BtnDir = RADEZE_UNIDADE::botao(this, QStringLiteral("BtAgdDir"), QStringLiteral("DIRETOR"), true);
    grupoAgenda->addButton(BtnSec);
    grupoAgenda->addButton(BtnDir);
    agendas->addWidget(BtnSec);
    agendas->addWidget(BtnDir);
    agendas->addStretch();
    layout->addLayout(agendas);

    // The query has two parameters and is not opened here; Abre binds them before each opening.
    // Ord_Seq is selected although the grid has no column for it, because Altera and Exclui need
    // it as part of the key.
    wwTbAgenda = new db::QueryDataSet(App::instance().DtbRADEZE(),
                                      QStringLiteral("SELECT Ord_Seq, Dat_Ref, Dat_Rea, Dsc_Ass FROM TbAgendas "
                                                     "WHERE Mes = :Mes AND Flg_DirSec = :Flg_DirSec ORDER BY Ord_Seq"),
                                      this);
    wwDbgAgenda = new QTableView(this);
    wwDbgAgenda->setObjectName(QStringLiteral("wwDbgAgenda"));
    wwDbgAgenda->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgAgenda->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgAgenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgAgenda->setWordWrap(true);
    // Rows are three text lines high plus 4 pixels, so that a wrapped subject shows more than its
    // first line. With a line spacing of 16 that makes 52 pixels.
    wwDbgAgenda->verticalHeader()->setDefaultSectionSize(3 * fontMetrics().lineSpacing() + 4);
    // An event without a real date gives an invalid QDate, whose toString is empty, so the cell
    // stays blank.
    const auto data = [](const QVariant& v) { return v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };
    wwDbgAgenda->setModel(new db::DataSetModel(*wwTbAgenda,
                                               {{"Dat_Ref", "Data de Referência"},
                                                {"Dat_Rea", "Data Real", Qt::AlignLeft | Qt::AlignVCenter, false, data},
                                                {"Dsc_Ass", "Assunto"}},
                                               wwDbgAgenda));
    ui::AjustaColunas(*wwDbgAgenda);
    layout->addWidget(wwDbgAgenda, 1);
    layout->addWidget(new QLabel(QStringLiteral("Duplo-clique no campo Assunto aumenta sua área de visualização."), this));
    auto* botoes = new QHBoxLayout;
    BtnNovo = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnNovo"), QStringLiteral("&NOVO"));
    BtnAlterar = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("&ALTERAR"));
    BtnExcluir = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("&EXCLUIR"));
    BtnImprimir = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    BtnMudaAno = RADEZE_UNIDADE::botao(this, QStringLiteral("BtnMudaAno"), QStringLiteral("&MUDANÇA DE ANO"));
    for (QPushButton* b : {BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir, BtnMudaAno})
        botoes->addWidget(b);
    layout->addLayout(botoes);

    connect(meses_, &QButtonGroup::idClicked, this, &TFrmAgenda::EscolheMes);
    connect(BtnSec, &QPushButton::clicked, this, [this] { EscolheAgenda('S'); });
    connect(BtnDir, &QPushButton::clicked, this, [this] { EscolheAgenda('D'); });
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmAgenda::Novo);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmAgenda::Altera);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmAgenda::Exclui);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmAgenda::Imprime);
    connect(BtnMudaAno, &QPushButton::clicked, this, &TFrmAgenda::MudaAno);
    // Column 2 is Dsc_Ass in the column list given to the model; this number must follow if the
    // columns are reordered.
    connect(wwDbgAgenda, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.column() == 2)
            MostraAssunto();
    });

    // January is the fallback: when the server date cannot be read, the error is shown and the
    // screen still opens on a month.
    int mes = 1;
    try {
        mes = ObtemDataServidor().month();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    // setChecked does not emit clicked or idClicked, so these lines load nothing by themselves.
    // The first load is the EscolheMes call, with agenda_ still at its initial 'S', which matches
    // the button checked here.
    BtnSec->setChecked(true);
    meses_->button(mes)->setChecked(true);
    EscolheMes(mes);
    // The right is tested under the object name of the button, "BtAgdDir", which differs from the
    // member name BtnDir.
    BtnDir->setEnabled(TemAcesso(QStringLiteral("BtAgdDir"), App::instance().session().Cod_Grp));
    resize(900, 560);
}

// The letter after the D makes the article agree with the agenda: 'S' gives "AGENDA DA
// SECRETARIA", 'D' gives "AGENDA DO DIRETOR". The month name follows the default locale. Imprime
// passes the same text to the report.
QString TFrmAgenda::Titulo() const
{
    return QStringLiteral("AGENDA D%1 %2 - [%3]")
        .arg(agenda_ == 'S' ? 'A' : 'O')
        .arg(NomeAgenda(), QLocale().standaloneMonthName(mes_));
}

void TFrmAgenda::EscolheMes(int mes)
{
    mes_ = mes;
    // Needed when the month does not come from a click, as in the constructor. After a click the
    // button is already down and this changes nothing.
    meses_->button(mes)->setChecked(true);
    Abre();
}

void TFrmAgenda::EscolheAgenda(QChar agenda)
{
    agenda_ = agenda;
    (agenda == 'S' ? BtnSec : BtnDir)->setChecked(true);
    Abre();
}

void TFrmAgenda::Abre()
{
    try {
        // The parameters change between openings, so the set is closed, bound and opened again in
        // that order.
        wwTbAgenda->close();
        wwTbAgenda->bind("Mes", mes_).bind("Flg_DirSec", QString(agenda_));
        wwTbAgenda->open();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    const bool temEventos = !wwTbAgenda->isEmpty();
    // Inclusion stays possible in an empty month, while changing, deleting and printing need at
    // least one event.
    BtnNovo->setEnabled(true);
    for (QPushButton* b : {BtnAlterar, BtnExcluir, BtnImprimir})
        b->setEnabled(temEventos);
    // A first row is selected when the grid has no current one, so that ALTERAR and EXCLUIR have
    // an event to work on without a click.
    if (temEventos && !wwDbgAgenda->currentIndex().isValid())
        wwDbgAgenda->setCurrentIndex(wwDbgAgenda->model()->index(0, 0));
    setWindowTitle(Titulo());
}

void TFrmAgenda::Novo()
{
    // The empty order number tells the dialog that this is an inclusion. The list is read again
    // whatever the outcome of the dialog.
    TFrmCadAge dialogo(agenda_, NomeAgenda(), mes_, std::nullopt, this);
    ui::runModal(dialogo);
    Abre();
}

bool TFrmAgenda::NoEventoAtual()
{
    const QModelIndex atual = wwDbgAgenda->currentIndex();
    // The grid's current index and the data set's current record are separate, so values read from
    // wwTbAgenda after this call belong to the selected row. The cast holds because the
    // constructor gives the grid a DataSetModel.
    return atual.isValid() && static_cast<db::DataSetModel*>(wwDbgAgenda->model())->moveTo(atual.row());
}

void TFrmAgenda::Altera()
{
    if (!NoEventoAtual())
        return;
    try {
        // The dialog reads the event in its constructor, so a database error there lands in this
        // catch. If the event is gone, for example deleted at another workstation, the constructor
        // has already shown the message; the dialog is skipped and Abre refreshes the list.
        TFrmCadAge dialogo(agenda_, NomeAgenda(), mes_, wwTbAgenda->value(QStringLiteral("Ord_Seq")).toDouble(), this);
        if (dialogo.Encontrado())
            ui::runModal(dialogo);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Abre();
}

void TFrmAgenda::Exclui()
{
    if (!NoEventoAtual())
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        return;
    }
    try {
        // Agenda, month and order number are needed together: the same Ord_Seq may occur in
        // another month or in the other agenda.
        db::Query q(App::instance().DtbRADEZE(),
                    QStringLiteral("DELETE FROM TbAgendas WHERE Flg_DirSec = :Agenda AND Mes = :Mes AND Ord_Seq = :Ordem"));
        q.bind("Agenda", QString(agenda_)).bind("Mes", mes_).bind("Ordem", wwTbAgenda->value(QStringLiteral("Ord_Seq"))).exec();
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    Abre();
}

void TFrmAgenda::MudaAno()
{
    TFrmDlgMudaAno dialogo(agenda_, NomeAgenda(), this);
    // Unlike Novo and Altera, the list is read again only after the dialog was accepted.
    if (ui::runModal(dialogo) == QDialog::Accepted)
        Abre();
}

void TFrmAgenda::Imprime()
{
    try {
        // The report gets the agenda and the month, not the rows of the grid.
        report::preview(TFrmImAgenda::Gera(App::instance().DtbRADEZE(), agenda_, mes_, Titulo()), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmAgenda::MostraAssunto()
{
    // The window lives on the stack and owns its layout and text box, so all of it is freed when
    // runModal returns.
    QDialog janela(this);
    janela.setObjectName(QStringLiteral("FrmAssunto"));
    janela.setWindowTitle(QStringLiteral("Assunto"));
    auto* l = new QVBoxLayout(&janela);
    auto* texto = new QPlainTextEdit(wwTbAgenda->value(QStringLiteral("Dsc_Ass")).toString(), &janela);
    texto->setReadOnly(true);
    texto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    l->addWidget(texto);
    janela.resize(480, 320);
    ui::runModal(janela);
}

REGISTER_SCREEN("MitAgendas", OpenMode::Child, TFrmAgenda)
