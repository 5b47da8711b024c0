/*
 * Keeps the first-call exam dates of TbDatPrv1C, keyed by period, exam type and days of class, and
 * on a second page the classes that have a date of their own. Three hidden edits hold the key for
 * the base register; the combos and check boxes write to them and are updated from them. A choice
 * by the user leads to a search, after which AplicaRegraPeriodo switches buttons off if the period
 * has no valid start date. Exceptions bypass the base register: they are written by direct SQL and
 * read again by AbreExcecoes.
 */
#include "registers/period/TFrmPrv1.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/CampoData.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "registers/period/TFrmImpPrv.h"
#include "registers/shared/MostraPrimeiroDaChave.h"
#include "registers/shared/TiposProva.h"
#include "ui_TFrmPrv1.h"

#include <QFrame>
#include <QHeaderView>
#include <QLocale>
#include <QSignalBlocker>

TFrmPrv1::TFrmPrv1(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmPrv1>())
{
    ui->setupUi(areaDados());
    // They stay hidden because the visible controls show the same key in readable form.
    for (QLineEdit* e : {ui->EdtNumPer, ui->EdtTipPrv, ui->EdtDiasAula})
        e->hide();
    TiposProva::Preenche(ui->CbxTipPrv, false);

    Configuracao c;
    c.tabela = QStringLiteral("TbDatPrv1C");
    c.camposIndice = QStringLiteral("Num_Per;Tip_Prv;Flg_DiaAul");
    c.nomeBinding = QStringLiteral("DbiDatPrv1");
    // Same order as the index fields above: period, type, days.
    c.chaves = {"EdtNumPer", "EdtTipPrv", "EdtDiasAula"};
    c.janelas = {"EdtNumPer", "EdtTipPrv", "EdtDiasAula", "wwDatPrv"};
    c.obrigatorios = {"EdtNumPer:Período", "EdtDiasAula:Dias de Aula", "EdtTipPrv:Prova", "wwDatPrv:Data da Prova"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    TiposProva::DicasDaBarra(c);
    configura(c);

    // The hidden key edits and the controls that show them.
    connect(ui->EdtNumPer, &QLineEdit::textChanged, this, [this](const QString& p) {
        // Clearing the screen keeps the period chosen.
        if (p.isEmpty())
            return;
        // The combo only follows the edit here, so its signals are held back while the item is
        // selected.
        const QSignalBlocker silencio(ui->CbxNumPer);
        SelecionaItemCombo(ui->CbxNumPer, ConvertePeriodo(p, 1));
        // Read here so that the limits follow the period whichever way it reached the edit.
        LeDatasPeriodo();
    });
    connect(ui->EdtTipPrv, &QLineEdit::textChanged, this, [this](const QString& t) { TiposProva::Seleciona(ui->CbxTipPrv, t); });
    // Checks the box of every digit present: "246" gives Monday, Wednesday and Friday. setChecked
    // does not emit clicked, so the boxes do not write back to the edit.
    connect(ui->EdtDiasAula, &QLineEdit::textChanged, this, [this](const QString& d) {
        const QList<QCheckBox*> caixas = dias();
        for (int i = 0; i < caixas.size(); ++i)
            caixas.at(i)->setChecked(d.contains(QString::number(i + 1)));
    });
    // activated comes from the user's choice only; selecting an item in code does not start a
    // search.
    connect(ui->CbxNumPer, &QComboBox::activated, this, [this] { CbxNumPerChange(); });
    connect(ui->CbxTipPrv, &QComboBox::activated, this, [this] {
        ui->EdtTipPrv->setText(ui->CbxTipPrv->currentData().toString());
        LocalizaProva();
    });
    for (QCheckBox* b : dias())
        connect(b, &QCheckBox::clicked, this, [this] {
            // Rebuilt from all the boxes rather than appended to, so the digits are ascending
            // whatever the order of the clicks.
            ui->EdtDiasAula->setText(MontaDiasAula());
            LocalizaProva();
        });
    // Applied again at each change of the date, so that typing cannot leave the buttons enabled in
    // a period without dates.
    connect(ui->wwDatPrv, &QLineEdit::textChanged, this, [this] { AplicaRegraPeriodo(); });

    // The grid shows just the class and the date; the three code columns are there for
    // ExcluiExcecao, which needs them to identify the row.
    TbExcDatPr = new db::QueryDataSet(conexao(),
                                      "SELECT E.Cod_Cur, E.Num_Niv, E.Num_Tur, N.Sgl_Niv || '.' || E.Num_Tur AS Turma, "
                                      "E.Nov_DatPrv FROM TbExcDatPrv E "
                                      "JOIN TbNiveis N ON N.Cod_Cur = E.Cod_Cur AND N.Num_Niv = E.Num_Niv "
                                      "WHERE E.Num_Per = :NumPer AND E.Tip_Prv = :TipPrv AND E.Flg_DiaAul = :Dias "
                                      "ORDER BY N.Ord_Seq, E.Num_Tur",
                                      this);
    modeloExcecoes_ = new db::DataSetModel(*TbExcDatPr, {{"Turma", "Turma"}, {"Nov_DatPrv", "Data"}}, this);
    ui->DbgDatExc->setModel(modeloExcecoes_);
    ui::AjustaColunas(*ui->DbgDatExc);
    ui->DbgDatExc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->DbgDatExc->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->DbgDatExc->verticalHeader()->hide();
    connect(ui->PgcProvas, &QTabWidget::currentChanged, this, [this](int pagina) { TrocaPagina(pagina); });
    connect(ui->BtnIncExc, &QPushButton::clicked, this, [this] { IncluiExcecao(); });
    connect(ui->BtnExcExc, &QPushButton::clicked, this, [this] { ExcluiExcecao(); });
}

// Defined here, where ui_TFrmPrv1.h makes the type held by the unique_ptr complete.
TFrmPrv1::~TFrmPrv1() = default;

// The order fixes the stored digits: position plus one, from Sunday = 1 to Saturday = 7.
QList<QCheckBox*> TFrmPrv1::dias() const
{
    return {ui->ChbDom, ui->ChbSeg, ui->ChbTer, ui->ChbQua, ui->ChbQui, ui->ChbSex, ui->ChbSab};
}

// Monday and Wednesday checked give "24"; no box checked gives an empty string, which keeps
// LocalizaProva from searching.
QString TFrmPrv1::MontaDiasAula() const
{
    QString digitos;
    const QList<QCheckBox*> caixas = dias();
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked())
            digitos += QString::number(i + 1);
    return digitos;
}

// An invalid DatIniPer is what the rest of the screen takes as a period without dates.
void TFrmPrv1::LeDatasPeriodo()
{
    const auto [inicio, fim] = ObtemDatasPeriodo(ui->EdtNumPer->text().trimmed());
    DatIniPer = inicio;
    DatFimPer = fim;
}

// Only switches off, never on, so it has to run after whatever may have enabled the buttons.
void TFrmPrv1::AplicaRegraPeriodo()
{
    if (DatIniPer.isValid())
        return;
    for (QWidget* w : {static_cast<QWidget*>(BtnGravar), static_cast<QWidget*>(BtnExcluir),
                       static_cast<QWidget*>(BtnImprimir), static_cast<QWidget*>(DbnNavega)})
        w->setEnabled(false);
}

void TFrmPrv1::FormShow()
{
    const SessionState& s = App::instance().session();
    try {
        PreenchePeriodos(s.Num_PerAtu, ui->CbxNumPer, 1, 9, 9);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // The screen opens on the current period's first date, never on the table's first record: showing that one
    // would choose its period in the combo.
    SelecionaItemCombo(ui->CbxNumPer, ConvertePeriodo(s.Num_PerAtu, 1));
    // Selecting the item in code emits no activated signal, so the search is started by hand.
    CbxNumPerChange();
}

// The first exam date of the period chosen, or an empty screen for it.
void TFrmPrv1::CbxNumPerChange()
{
    const QString periodo = ConvertePeriodo(ui->CbxNumPer->currentText().trimmed(), 0);
    Navegando = true;
    MostraPrimeiroDaChave(*this, periodo);
    // Written again after the search so that the key holds the chosen period even when no exam
    // date was found for it.
    ui->EdtNumPer->setText(periodo);
    Navegando = false;
    // Comes after the period is set, because setting it is what refreshes DatIniPer.
    AplicaRegraPeriodo();
    ui->CbxNumPer->setFocus();
}

// Period, type and days typed: shows the date stored for them, or leaves the date to be typed.
void TFrmPrv1::LocalizaProva()
{
    // A search makes sense only with the full key; until then the user is still filling it in.
    if (ui->EdtNumPer->text().isEmpty() || ui->EdtTipPrv->text().isEmpty() || ui->EdtDiasAula->text().isEmpty())
        return;
    Navegando = true;
    BuscaChave();
    Navegando = false;
    AplicaRegraPeriodo();
}

bool TFrmPrv1::ValidaCampos()
{
    // Takes the days from the boxes once more, so the key checked and stored is what the screen
    // shows.
    ui->EdtDiasAula->setText(MontaDiasAula());
    if (!ValidaData(ui->wwDatPrv))
        return false;
    // Read only after ValidaData has accepted the text. dayOfWeek() counts from Monday = 1, unlike
    // the stored digits, and serves here just to name the day in the warning.
    const QDate data = LeData(ui->wwDatPrv->text());
    if (!ValidaDataPeriodo(data, DatIniPer, DatFimPer))
        return false;
    // A date off the class days is allowed after the warning.
    DiaDeAula(ui->EdtDiasAula->text(),
              "ATENÇÃO! O dia da semana escolhido(" + QLocale(QLocale::Portuguese, QLocale::Brazil).dayName(data.dayOfWeek())
                  + ") não faz parte dos dias de aula selecionados.",
              data);
    return true;
}

// The period rule comes after the base class's work, here and in the next two overrides, so that a
// button enabled there goes off again.
void TFrmPrv1::BtnGravarClick()
{
    TFrmCadastro::BtnGravarClick();
    AplicaRegraPeriodo();
}

void TFrmPrv1::BtnCancelarClick()
{
    TFrmCadastro::BtnCancelarClick();
    AplicaRegraPeriodo();
}

void TFrmPrv1::DbnNavegaClick()
{
    TFrmCadastro::DbnNavegaClick();
    AplicaRegraPeriodo();
}

// Clearing empties the hidden period while the combo keeps its item, so the key is taken back from
// the combo.
void TFrmPrv1::AposLimpar()
{
    ui->EdtNumPer->setText(ConvertePeriodo(ui->CbxNumPer->currentText().trimmed(), 0));
    AplicaRegraPeriodo();
}

void TFrmPrv1::TrocaPagina(int pagina)
{
    QFrame* barra = findChild<QFrame*>(QStringLiteral("PanBarra"));
    // The bar acts on the exam date, so it is shown on the first page only.
    barra->setVisible(pagina == 0);
    if (pagina == 0) {
        TbExcDatPr->close();
        return;
    }
    // Exceptions belong to a stored exam date.
    const bool gravada = BtnExcluir->isEnabled() && !BtnGravar->isEnabled();
    // Must precede AbreExcecoes, which reads this state to decide what to list.
    ui->TbsExcecoes->setEnabled(gravada);
    AbreExcecoes();
    // Emptied before the early return, so that classes of a previous key cannot remain on offer.
    ui->wCdTurma->clear();
    if (!gravada)
        return;
    try {
        // The classes that meet on the exam's days: only they may have their own date.
        db::Query q(conexao(), "SELECT T.Cod_Cur, T.Num_Niv, T.Num_Tur, N.Sgl_Niv || '.' || T.Num_Tur FROM TbTurmas T "
                               "JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                               "JOIN TbCursos C ON C.Cod_Cur = T.Cod_Cur AND C.Tip_Cur = 'R' "
                               "WHERE T.Num_Per = :NumPer AND T.Flg_DiaAul = :Dias AND T.Dat_Can IS NULL "
                               "ORDER BY N.Ord_Seq, T.Num_Tur");
        // The days are compared as a whole: for an exam on "24" a class that meets on "246" is not
        // offered. Cancelled classes and courses not of type R are left out as well.
        q.bind("NumPer", ui->EdtNumPer->text()).bind("Dias", ui->EdtDiasAula->text()).exec();
        // The item carries course, level and class number in this order; IncluiExcecao takes them
        // by position.
        while (q.next())
            ui->wCdTurma->addItem(q.value(3).asString(), QVariantList{q.value(0).variant(), q.value(1).variant(), q.value(2).variant()});
        // The first item added becomes current by itself; this undoes it, so the user has to
        // choose a class.
        ui->wCdTurma->setCurrentIndex(-1);
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
}

// Lists the exceptions of the key on screen. It runs on entering the page and after each change,
// as the grid does not see the direct SQL.
void TFrmPrv1::AbreExcecoes()
{
    const bool gravada = ui->TbsExcecoes->isEnabled();
    TbExcDatPr->close();
    // Without a stored date a blank is bound in place of the exam type, so exceptions of the type
    // on screen are not listed.
    TbExcDatPr->bind("NumPer", ui->EdtNumPer->text()).bind("TipPrv", gravada ? ui->EdtTipPrv->text() : QStringLiteral(" "));
    TbExcDatPr->bind("Dias", ui->EdtDiasAula->text());
    try {
        TbExcDatPr->open();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
    }
    // Done after a failed open too, so the grid does not go on showing the rows of the earlier
    // key.
    modeloExcecoes_->reload();
}

void TFrmPrv1::IncluiExcecao()
{
    if (ui->wCdTurma->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Falta selecionar Turma!"));
        return;
    }
    if (DataVazia(ui->wCdData->text())) {
        ui::Prompts::error(QStringLiteral("Falta digitar Data da Prova!"));
        return;
    }
    if (!ValidaData(ui->wCdData))
        return;
    const QVariantList turma = ui->wCdTurma->currentData().toList();
    try {
        // Including a class a second time replaces its date instead of failing: one with 10/05
        // included again with 12/05 keeps a single row, 12/05. The conflict clause needs a unique
        // key on exactly these six columns.
        db::Query q(conexao(), "INSERT INTO TbExcDatPrv (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur, Nov_DatPrv) "
                               "VALUES (:NumPer, :TipPrv, :Dias, :CodCur, :NumNiv, :NumTur, :Data) "
                               "ON CONFLICT (Num_Per, Tip_Prv, Flg_DiaAul, Cod_Cur, Num_Niv, Num_Tur) "
                               "DO UPDATE SET Nov_DatPrv = EXCLUDED.Nov_DatPrv");
        q.bind("NumPer", ui->EdtNumPer->text()).bind("TipPrv", ui->EdtTipPrv->text()).bind("Dias", ui->EdtDiasAula->text());
        q.bind("CodCur", turma.value(0)).bind("NumNiv", turma.value(1)).bind("NumTur", turma.value(2));
        q.bind("Data", LeData(ui->wCdData->text())).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    // Cleared only after success; on an error the date typed stays for correction.
    ui->wCdData->clear();
    AbreExcecoes();
}

void TFrmPrv1::ExcluiExcecao()
{
    const QModelIndex linha = ui->DbgDatExc->currentIndex();
    // The order matters: moveTo puts the data set on the selected row, from which the codes below
    // are read, and confirmation is asked only once there is a row to delete.
    if (!linha.isValid() || !modeloExcecoes_->moveTo(linha.row()) || !ConfirmaExclusao())
        return;
    try {
        db::Query q(conexao(), "DELETE FROM TbExcDatPrv WHERE Num_Per = :NumPer AND Tip_Prv = :TipPrv AND Flg_DiaAul = :Dias "
                               "AND Cod_Cur = :CodCur AND Num_Niv = :NumNiv AND Num_Tur = :NumTur");
        q.bind("NumPer", ui->EdtNumPer->text()).bind("TipPrv", ui->EdtTipPrv->text()).bind("Dias", ui->EdtDiasAula->text());
        q.bind("CodCur", TbExcDatPr->value("Cod_Cur")).bind("NumNiv", TbExcDatPr->value("Num_Niv"));
        q.bind("NumTur", TbExcDatPr->value("Num_Tur")).exec();
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        return;
    }
    AbreExcecoes();
}

void TFrmPrv1::Imprime()
{
    // Prints all dates of the period in the combo, not just the record on screen.
    const QString periodo = ConvertePeriodo(ui->CbxNumPer->currentText().trimmed(), 0);
    const report::PageModel paginas = TFrmImpPrv::Gera1(periodo);
    if (paginas.pages.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há Datas para Imprimir !"));
        return;
    }
    report::printWithDialog(paginas, this);
}

REGISTER_SCREEN("MitDatPrv1Cha", OpenMode::Child, TFrmPrv1)
