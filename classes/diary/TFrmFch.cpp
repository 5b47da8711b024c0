/*
 * Shows the attendance sheet of a class as a grid of students by lesson dates, and takes the
 * absences of one new day at a time. Carrega reads the sheet into ficha_ and rebuilds the date box
 * and the grid from it. ConfirmouData then opens an edit column for a new day, or offers deletion
 * of a stored one. Marks live only in the grid cells until BtnLancarClick sends them; posting,
 * deleting and cancelling all end with LimpaDia, Recarrega and EstadoTurma, in that order, so the
 * screen goes back to what is stored.
 */
#include "classes/diary/TFrmFch.h"

#include "classes/diary/Componentes.h"
#include "classes/diary/ImpressaoFch.h"
#include "classes/diary/TFrmDigAulas.h"
#include "classes/diary/TFrmLanCon.h"
#include "classes/diary/TFrmOpeFpa.h"
#include "classes/diary/TFrmPIFCH.h"
#include "classes/diary/TFrmRitPro.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoFCE.h"
#include "core/data/ServicoFCH.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Columns before the dates: the day at index i of the list stands in column kFixas + i.
constexpr int kFixas = 6;
constexpr int kColFaltas = 5;
// Compared with the text of the date box to decide whether the free date field is shown.
const QString kOutra = QStringLiteral("<OUTRA>");
const QStringList kMeses = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};

QString textoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The header of a date column: weekday ("Seg", "Sab"), day and month on three lines.
QString tituloData(const QDate& d)
{
    // Qt counts Monday as 1 and Sunday as 7; this turns it into Sunday 1 to Saturday 7. A Sunday
    // gives 7 % 7 + 1 = 1, a Saturday 6 % 7 + 1 = 7.
    const QString dia = AbreviaturaDiaSemana(d.dayOfWeek() % 7 + 1);
    // Lowering comes before the replacement, so an accented capital is also caught and becomes a
    // plain a.
    const QString semana = dia.left(1) + dia.mid(1).toLower().replace(QChar(0xE1), QLatin1Char('a'));
    return semana + '\n' + d.toString(QStringLiteral("dd")) + '\n' + kMeses.at(d.month() - 1);
}


}  // namespace

TFrmFch::TFrmFch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFch"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("FCH - FICHA DE CHAMADA"));
    const SessionState& s = App::instance().session();
    flgFch_ = s.Flg_Fch.trimmed();
    // The widgets must exist before the period box is filled and EstadoTurma sets them. Filling
    // the box fires PeriodoEscolhido, which does nothing while no class is loaded.
    MontaTela();
    hoje_ = ObtemDataServidor();
    diario::MostraPeriodo(cbxPeriodo, s.Num_PerAtu, 2, 2);
    EstadoTurma();
    setWindowState(Qt::WindowMaximized);
}

TFrmFch* TFrmFch::CreateTurma(QWidget* owner, Qt::WindowFlags estilo, const QString& numPer, int antes, int depois,
                              bool filtraAlu, int codAlu)
{
    auto* f = new TFrmFch(owner);
    f->setWindowFlags(estilo);
    // The filter is set before the first class is looked for and loaded, because Carrega reads
    // both members. A code of 0 is passed on when there is no filter.
    f->filtraAlu_ = filtraAlu;
    f->codAlu_ = codAlu;
    diario::MostraPeriodo(f->cbxPeriodo, numPer, antes, depois);
    // It opens on the period's first class: an empty sheet would say nothing of what to choose.
    try {
        if (const std::optional<fch::Turma> t =
                fch::PrimeiraTurma(App::instance().DtbRADEZE(), f->PeriodoArmazenado(), filtraAlu ? codAlu : 0))
            f->CarregaTurma(*t);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    return f;
}

void TFrmFch::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    cbxPeriodo = new QComboBox(this);
    cbxPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
    wwDlcTurma = CampoLeitura(this, QStringLiteral("wwDlcTurma"));
    BtnTurma = Botao(this, QStringLiteral("BtnTurma"), QStringLiteral("..."));
    EdtProfessor = CampoLeitura(this, QStringLiteral("EdtProfessor"));
    EdtDias = CampoLeitura(this, QStringLiteral("EdtDias"));
    EdtHorario = CampoLeitura(this, QStringLiteral("EdtHorario"));
    EdtSala = CampoLeitura(this, QStringLiteral("EdtSala"));
    const QList<QPair<QString, QWidget*>> cabecalho = {
        {"Período :", cbxPeriodo}, {"Turma :", wwDlcTurma}, {"", BtnTurma}, {"Professor :", EdtProfessor},
        {"Dias :", EdtDias},       {"Horário :", EdtHorario}, {"Sala :", EdtSala}};
    for (int i = 0; i < cabecalho.size(); ++i) {
        // Each entry takes two grid columns, 2i for the label and 2i + 1 for the widget; the
        // button has an empty label to keep that pairing.
        topo->addWidget(new QLabel(cabecalho.at(i).first, this), 0, 2 * i);
        topo->addWidget(cabecalho.at(i).second, 0, 2 * i + 1);
    }
    l->addLayout(topo);

    auto* data = new QHBoxLayout;
    data->addWidget(new QLabel(QStringLiteral("Data da aula a ser lançada :"), this));
    cbxDatAul = new QComboBox(this);
    cbxDatAul->setObjectName(QStringLiteral("cbxDatAul"));
    // Filled with each class after the screen is shown: the box widens to its dates then.
    cbxDatAul->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    data->addWidget(cbxDatAul);
    wwDbDatAul = new QLineEdit(this);
    wwDbDatAul->setObjectName(QStringLiteral("wwDbDatAul"));
    wwDbDatAul->setInputMask(QStringLiteral("99/99/9999"));
    wwDbDatAul->hide();
    data->addWidget(wwDbDatAul);
    pnlConfirmaData = Botao(this, QStringLiteral("pnlConfirmaData"), QStringLiteral("CONFIRMA DATA"));
    data->addWidget(pnlConfirmaData);
    lblinfTela = new QLabel(QStringLiteral("Clique somente nas FALTAS dos alunos e depois em LANÇAR PRESENÇAS."), this);
    lblinfTela->setObjectName(QStringLiteral("lblinfTela"));
    data->addWidget(lblinfTela);
    data->addStretch();
    l->addLayout(data);

    sgFch = new QTableWidget(this);
    sgFch->setObjectName(QStringLiteral("sgFch"));
    sgFch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgFch->verticalHeader()->hide();
    // Tooltip events over the cells reach the viewport rather than the table, so the filter is
    // installed there.
    sgFch->viewport()->installEventFilter(this);
    l->addWidget(sgFch);

    pnlFaltas = new QFrame(this);
    pnlFaltas->setObjectName(QStringLiteral("pnlFaltas"));
    pnlFaltas->setFrameShape(QFrame::Panel);
    auto* pf = new QHBoxLayout(pnlFaltas);
    cbAula1 = new QCheckBox(QStringLiteral("1º Aula"), pnlFaltas);
    cbAula2 = new QCheckBox(QStringLiteral("2º Aula"), pnlFaltas);
    cbAula3 = new QCheckBox(QStringLiteral("3º Aula"), pnlFaltas);
    int n = 1;
    for (QCheckBox* c : {cbAula1, cbAula2, cbAula3}) {
        c->setObjectName(QStringLiteral("cbAula%1").arg(n++));
        pf->addWidget(c);
    }
    BtnOkFaltas = Botao(pnlFaltas, QStringLiteral("BtnOkFaltas"), QStringLiteral("OK"));
    BtnCancFaltas = Botao(pnlFaltas, QStringLiteral("BtnCancFaltas"), QStringLiteral("Cancelar"));
    pf->addWidget(BtnOkFaltas);
    pf->addWidget(BtnCancFaltas);
    pnlFaltas->hide();
    l->addWidget(pnlFaltas);

    auto* botoes = new QHBoxLayout;
    BtnLancar = Botao(this, QStringLiteral("BtnLancar"), QStringLiteral("LANÇAR PRESENÇAS"));
    BtnExcluir = Botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("&EXCLUIR"));
    btnImprimir = Botao(this, QStringLiteral("btnImprimir"), QStringLiteral("&IMPRIMIR"));
    BtnCancelar = Botao(this, QStringLiteral("BtnCancelar"), QStringLiteral("&CANCELAR"));
    btnOpeFPA = Botao(this, QStringLiteral("btnOpeFPA"), QStringLiteral("OPERAR &FPA"));
    btnFCE = Botao(this, QStringLiteral("btnFCE"), QStringLiteral("FC&E"));
    btnRitPro = Botao(this, QStringLiteral("btnRitPro"), QStringLiteral("&RIT DO PROFESSOR"));
    btnLancConc = Botao(this, QStringLiteral("btnLancConc"), QStringLiteral("&LANÇAR CONCEITO"));
    for (QPushButton* b : {BtnLancar, BtnExcluir, btnImprimir, BtnCancelar, btnOpeFPA, btnFCE, btnRitPro, btnLancConc})
        botoes->addWidget(b);
    l->addLayout(botoes);
    // The button is usable only if a handler was installed in the service by the time the screen
    // is built; the handlers below call it without testing again.
    btnFCE->setEnabled(bool(ServicoFCE::instance().AbreTurma));

    connect(BtnTurma, &QPushButton::clicked, this, &TFrmFch::PesquisaTurma);
    connect(cbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmFch::PeriodoEscolhido);
    // textActivated fires on the user's choice and not when MontaDatas refills the box, which is
    // why MontaDatas hides the free date field itself.
    connect(cbxDatAul, &QComboBox::textActivated, this, [this](const QString& t) {
        wwDbDatAul->setVisible(t == kOutra);
        wwDbDatAul->clear();
    });
    connect(pnlConfirmaData, &QPushButton::clicked, this, &TFrmFch::ConfirmouData);
    connect(sgFch, &QTableWidget::cellClicked, this, &TFrmFch::Marca);
    connect(sgFch, &QTableWidget::cellDoubleClicked, this, [this](int linha, int coluna) {
        // With a single lesson a plain click toggles the absence in Marca; the panel is needed
        // only to tell several lessons apart.
        if (coluna == colEdicao_ && aulasNovo_ > 1)
            AbreFaltasAulas(linha);
    });
    connect(BtnOkFaltas, &QPushButton::clicked, this, &TFrmFch::BtnOkFaltasClick);
    connect(BtnCancFaltas, &QPushButton::clicked, pnlFaltas, &QWidget::hide);
    connect(BtnLancar, &QPushButton::clicked, this, &TFrmFch::BtnLancarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmFch::BtnExcluirClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmFch::BtnCancelarClick);
    connect(btnOpeFPA, &QPushButton::clicked, this, [this] {
        // A copy takes the period now chosen; with no class loaded, the other parts of the key go
        // as zeros and only the period is passed.
        fch::Turma t = turma_;
        t.numPer = PeriodoArmazenado();
        if (!temTurma_)
            t = {t.numPer, 0, 0, 0};
        diario::MostraComoFilha(this, TFrmOpeFpa::CreateTurma(nullptr, t));
    });
    connect(btnRitPro, &QPushButton::clicked, this, &TFrmFch::btnRitProClick);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        TFrmPIFCH selecao(this);
        if (ui::runModal(selecao) != QDialog::Accepted)
            return;
        // An empty result needs no message here, since Impressao has already shown one.
        if (const auto m = Impressao(selecao.Data()))
            report::printWithDialog(*m, this);
    });
    connect(btnLancConc, &QPushButton::clicked, this, [this] {
        if (!temTurma_)
            return;
        TFrmLanCon conceitos(this, turma_);
        ui::runModal(conceitos);
    });
    connect(btnFCE, &QPushButton::clicked, this, [this] {
        if (temTurma_)
            ServicoFCE::instance().AbreTurma(nullptr, turma_.numPer, turma_.codCur, turma_.numNiv, turma_.numTur);
        else
            ServicoFCE::instance().AbreTurma(nullptr, App::instance().session().Num_PerAtu, 0, 0, 0);
    });
}

// Gives the period in the form used in class keys, as opposed to the text the box displays.
QString TFrmFch::PeriodoArmazenado() const { return ConvertePeriodo(cbxPeriodo->currentText(), 0); }

void TFrmFch::PesquisaTurma()
{
    if (const std::optional<fch::Turma> t = diario::EscolheTurma(this, PeriodoArmazenado(), filtraAlu_ ? codAlu_ : 0))
        CarregaTurma(*t);
}

// One class key throughout: the same course, level and number in the period chosen, or no class.
void TFrmFch::PeriodoEscolhido()
{
    if (!temTurma_)
        return;
    // The change is made on a copy, so turma_ keeps the old key if the class is not found in the
    // new period.
    fch::Turma t = turma_;
    t.numPer = PeriodoArmazenado();
    if (Carrega(t))
        return;
    // From here on there is no class: the fields, the day state and the grid are emptied together
    // so that nothing of the old period stays on screen.
    temTurma_ = false;
    ficha_ = {};
    for (QLineEdit* e : {wwDlcTurma, EdtProfessor, EdtDias, EdtHorario, EdtSala})
        e->clear();
    LimpaDia();
    cbxDatAul->clear();
    // clear() removes cells and headers but keeps the dimensions, so both counts are also set to
    // zero.
    sgFch->clear();
    sgFch->setRowCount(0);
    sgFch->setColumnCount(0);
    EstadoTurma();
}

void TFrmFch::CarregaTurma(const fch::Turma& t)
{
    // The day state goes first, otherwise MontaGrade would draw the edit column of the previous
    // class in the new sheet.
    LimpaDia();
    if (Carrega(t))
        EstadoTurma();
}

// The class's sheet read (with the student filter); false, leaving the sheet as it was, when it is not there.
bool TFrmFch::Carrega(const fch::Turma& t)
{
    // The date is taken again from the server at each load, so a screen left open overnight offers
    // the right day.
    hoje_ = ObtemDataServidor();
    fch::Ficha f = fch::Le(App::instance().DtbRADEZE(), t, App::instance().session().Sgl_Uni, flgFch_,
                           filtraAlu_ ? codAlu_ : 0);
    // Tested before any member of the class is assigned; this is what keeps the current sheet
    // intact on failure.
    if (!f.cabecalho)
        return false;
    turma_ = t;
    temTurma_ = true;
    ficha_ = std::move(f);
    // Refers into ficha_, after the move, and so holds only until the next load replaces it.
    const fch::Cabecalho& c = *ficha_.cabecalho;
    codPro_ = c.codPro;
    flgDiaAul_ = c.flgDiaAul;
    wwDlcTurma->setText(c.sglTur);
    EdtProfessor->setText(c.nomHor);
    EdtDias->setText(DiasAulaParaTexto(c.flgDiaAul));
    EdtSala->setText(c.numSal);
    EdtHorario->setText(c.strHor);
    // Both work from ficha_, hoje_ and the day state, so they come after the assignments.
    MontaDatas();
    MontaGrade();
    return true;
}

// Reads the same class again. Callers drop the day state first when the edit column must
// disappear.
void TFrmFch::Recarrega() { Carrega(turma_); }

// The lesson dates newest first, today on top when it is not one of them, and "<OUTRA>".
void TFrmFch::MontaDatas()
{
    cbxDatAul->clear();
    bool temHoje = false;
    for (const fch::Dia& d : ficha_.dias) {
        cbxDatAul->addItem(textoData(d.data));
        temHoje = temHoje || d.data == hoje_;
    }
    if (!temHoje)
        cbxDatAul->insertItem(0, textoData(hoje_));
    cbxDatAul->addItem(kOutra);
    // A new day stays selected through the rebuild; otherwise the first entry is chosen, which is
    // today when today has no lesson stored.
    cbxDatAul->setCurrentIndex(diaNovo_.isValid() ? cbxDatAul->findText(textoData(diaNovo_)) : 0);
    wwDbDatAul->hide();
}

void TFrmFch::MontaGrade()
{
    QList<fch::Dia> dias = ficha_.dias;
    colEdicao_ = -1;
    if (diaNovo_.isValid()) {
        int i = 0;
        // The list runs from newest to oldest, and the new day goes before the first one that is
        // not later. With days 10, 8 and 3 and a new day 9, i is 1, the edit column is 7, and day
        // 8 moves to column 8.
        while (i < dias.size() && dias.at(i).data > diaNovo_)
            ++i;
        dias.insert(i, fch::Dia{diaNovo_, aulasNovo_});
        colEdicao_ = kFixas + i;
    }
    sgFch->clear();
    sgFch->setColumnCount(kFixas + dias.size());
    // At least one row is kept even without students. That row has no entry in ficha_.alunos,
    // hence the row checks in Marca, AbreFaltasAulas and eventFilter.
    sgFch->setRowCount(qMax(1, int(ficha_.alunos.size())));
    QStringList titulos = {"Nº", "Cód", "Nome do Aluno", "MPO", "MPE", "Faltas"};
    for (const fch::Dia& d : dias)
        titulos << tituloData(d.data);
    sgFch->setHorizontalHeaderLabels(titulos);
    // While a day is entered the other days' headers are grey.
    for (int c = 0; c < titulos.size(); ++c)
        sgFch->horizontalHeaderItem(c)->setForeground(colEdicao_ >= 0 && c >= kFixas && c != colEdicao_ ? Qt::gray : Qt::blue);
    for (int r = 0; r < ficha_.alunos.size(); ++r) {
        const fch::Aluno& a = ficha_.alunos.at(r);
        QString nome = a.nome;
        // The enrolment code follows the name, except for "MP" or when flgFch_ is "S".
        if (flgFch_ != "S" && a.flgMat != "MP")
            nome += '(' + a.flgMat + ')';
        sgFch->setItem(r, 0, diario::Celula(QString::number(r + 1), Qt::AlignRight));
        sgFch->setItem(r, 1, diario::Celula(QString::number(a.codAlu), Qt::AlignRight));
        sgFch->setItem(r, 2, diario::Celula(nome, Qt::AlignLeft));
        sgFch->setItem(r, 3, diario::Celula(FormataNumero(a.notMPO), Qt::AlignRight));
        sgFch->setItem(r, 4, diario::Celula(FormataNumero(a.notMPE), Qt::AlignRight));
        sgFch->setItem(r, kColFaltas, diario::Celula(a.numFal.toString(), Qt::AlignRight));
        for (int c = 0; c < dias.size(); ++c) {
            // The day being entered shifts the stored days after it by one column.
            const int coluna = kFixas + c;
            // A mark text holds one character per lesson, so a new day of three lessons starts as
            // three blanks. In the example of days 10, 9 (new), 8 and 3, day 8 is at c = 2 and its
            // marks are read at c - 1 = 1.
            const QString marcas = coluna == colEdicao_ ? QString(aulasNovo_, QLatin1Char(' '))
                                   : colEdicao_ >= 0 && coluna > colEdicao_ ? ficha_.Marcas(r, c - 1).toString()
                                                                            : ficha_.Marcas(r, c).toString();
            auto* i = diario::Celula(marcas, Qt::AlignHCenter);
            // Red needs an unbroken run of F once the outer blanks are gone: "FF" and "F " are
            // red, "F F" and blanks are blue.
            i->setForeground(marcas.trimmed() == QString(marcas.trimmed().size(), 'F') && marcas.contains('F')
                                 ? Qt::red
                                 : Qt::blue);
            sgFch->setItem(r, kFixas + c, i);
        }
    }
    sgFch->resizeColumnsToContents();
}

bool TFrmFch::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != sgFch->viewport() || evento->type() != QEvent::ToolTip)
        return QWidget::eventFilter(objeto, evento);
    const QPoint ponto = static_cast<QHelpEvent*>(evento)->pos();
    const QTableWidgetItem* i = sgFch->itemAt(ponto);
    // Room the cell needs around its text. If the style margin is 2, margem is 12, so a name 190
    // wide in a column of 200 counts as cut and gets the tooltip.
    const int margem = 2 * sgFch->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, sgFch) + 8;
    if (i && i->column() == 2 && i->row() < ficha_.alunos.size()
        && sgFch->fontMetrics().horizontalAdvance(i->text()) + margem > sgFch->columnWidth(2))
        QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(), i->text(), sgFch->viewport());
    else
        QToolTip::hideText();
    // Tooltip events of the viewport end here in both branches, so the table does not handle them
    // again.
    return true;
}

// The resting state of the screen: choice of period and class is open, and posting, deletion and
// cancelling are off until a date is confirmed. A class without students cannot confirm dates or
// print.
void TFrmFch::EstadoTurma()
{
    const bool alunos = temTurma_ && !ficha_.alunos.isEmpty();
    cbxPeriodo->setEnabled(true);
    BtnTurma->setEnabled(true);
    cbxDatAul->setEnabled(alunos);
    pnlConfirmaData->setVisible(alunos);
    lblinfTela->hide();
    pnlFaltas->hide();
    btnImprimir->setEnabled(alunos);
    BtnLancar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnCancelar->setEnabled(false);
}

void TFrmFch::EstadoDiaNovo()
{
    // Period and class are locked because changing either would rebuild the grid and lose the
    // marks not yet posted.
    cbxPeriodo->setEnabled(false);
    BtnTurma->setEnabled(false);
    cbxDatAul->setEnabled(false);
    wwDbDatAul->hide();
    pnlConfirmaData->hide();
    // The visibility of this label also tells Marca and AbreFaltasAulas that a day is being
    // entered, so it cannot be hidden for looks alone.
    lblinfTela->show();
    BtnLancar->setEnabled(true);
    // Nothing of the day is stored until it is posted: CANCELAR drops it, there is nothing to delete.
    BtnExcluir->setEnabled(false);
    BtnCancelar->setEnabled(true);
}

// Resets only the state; the column stays drawn until MontaGrade runs, so a reload has to follow
// for it to vanish.
void TFrmFch::LimpaDia()
{
    diaNovo_ = {};
    diaExistente_ = {};
    aulasNovo_ = 1;
    colEdicao_ = -1;
}

void TFrmFch::ConfirmouData()
{
    QDate data;
    // The free field is visible only after "<OUTRA>" is chosen, and its typed date then takes the
    // place of the one in the box.
    if (wwDbDatAul->isVisible()) {
        if (!ValidaData(wwDbDatAul))
            return;
        data = LeData(wwDbDatAul->text(), hoje_);
    } else {
        data = QDate::fromString(cbxDatAul->currentText(), QStringLiteral("dd/MM/yyyy"));
        if (!data.isValid()) {
            cbxDatAul->setFocus();
            return;
        }
    }
    try {
        // The question comes up only when DataDeAula answers false. Any answer but Yes returns to
        // the date box with nothing changed.
        if (!fch::DataDeAula(App::instance().DtbRADEZE(), turma_, data) &&
            ui::Prompts::show({ui::Icon::Question, ui::Buttons::YesNoCancel,
                               QStringLiteral("ATENÇÃO: a data informada não pertence aos dias de aula da turma ou é "
                                              "feriado. Confirma esta data?"),
                               {}}) != ui::Answer::Yes) {
            cbxDatAul->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    for (const fch::Dia& d : ficha_.dias)
        if (d.data == data) {
            // A stored day is not edited in place: it is kept in diaExistente_, which enables
            // deletion, and can be entered again after that.
            ui::Prompts::error(QStringLiteral("Já existem presenças/faltas apontadas para este dia.\nExclua e lance novamente."));
            diaExistente_ = data;
            BtnExcluir->setEnabled(true);
            BtnCancelar->setEnabled(true);
            return;
        }
    TFrmDigAulas dialogo(this);
    ui::runModal(dialogo);
    // Zero means the dialog was cancelled; no state has been touched yet, so the screen simply
    // stays as it was.
    if (dialogo.Resultado() == 0)
        return;
    diaExistente_ = {};
    // Date and number of lessons are set before the rebuild, since MontaDatas selects the day and
    // MontaGrade creates its column from them.
    diaNovo_ = data;
    aulasNovo_ = dialogo.Resultado();
    MontaDatas();
    MontaGrade();
    EstadoDiaNovo();
}

void TFrmFch::AjustaFaltas(int linha, const QString& antes, const QString& depois)
{
    QTableWidgetItem* faltas = sgFch->item(linha, kColFaltas);
    // Applies the difference between the two texts to the total shown. With 4 absences, going from
    // "F " to "FF" gives 4 + 2 - 1 = 5. The stored total is not touched.
    faltas->setText(QString::number(faltas->text().toInt() + depois.count('F') - antes.count('F')));
}

// A click in the day being entered toggles the absence of a single lesson; with more lessons it only closes the
// lessons panel.
void TFrmFch::Marca(int linha, int coluna)
{
    // While the panel is open a click only closes it, and ticks not confirmed with OK are dropped.
    if (pnlFaltas->isVisible()) {
        pnlFaltas->hide();
        return;
    }
    // The row is checked against the student list before at() uses it, so the order of these
    // conditions matters.
    if (coluna != colEdicao_ || !lblinfTela->isVisible() || linha >= ficha_.alunos.size() ||
        !ficha_.alunos.at(linha).Marcavel() || aulasNovo_ != 1)
        return;
    QTableWidgetItem* i = sgFch->item(linha, coluna);
    const QString antes = i->text();
    // No absence is a space and not an empty text, which keeps one character per lesson.
    i->setText(antes == "F" ? QStringLiteral(" ") : QStringLiteral("F"));
    i->setForeground(i->text() == "F" ? Qt::red : Qt::blue);
    AjustaFaltas(linha, antes, i->text());
}

void TFrmFch::AbreFaltasAulas(int linha)
{
    if (!lblinfTela->isVisible() || linha >= ficha_.alunos.size() || !ficha_.alunos.at(linha).Marcavel())
        return;
    // Remembered for BtnOkFaltasClick, which has no cell of its own to work from.
    linhaFaltas_ = linha;
    const QString marcas = sgFch->item(linha, colEdicao_)->text();
    const QList<QCheckBox*> aulas = {cbAula1, cbAula2, cbAula3};
    // Box k stands for lesson k + 1. For two lessons marked " F", the first box is clear, the
    // second ticked and the third hidden.
    for (int k = 0; k < aulas.size(); ++k) {
        aulas.at(k)->setVisible(k < aulasNovo_);
        aulas.at(k)->setChecked(k < marcas.size() && marcas.at(k) == 'F');
    }
    pnlFaltas->show();
}

void TFrmFch::BtnOkFaltasClick()
{
    const QList<QCheckBox*> aulas = {cbAula1, cbAula2, cbAula3};
    QString marcas;
    // Only the lessons of the day are read, so a hidden box never adds a character.
    for (int k = 0; k < aulasNovo_; ++k)
        marcas += aulas.at(k)->isChecked() ? QLatin1Char('F') : QLatin1Char(' ');
    QTableWidgetItem* i = sgFch->item(linhaFaltas_, colEdicao_);
    // Must run before the cell takes the new text, because the old marks are needed for the
    // difference.
    AjustaFaltas(linhaFaltas_, i->text(), marcas);
    i->setText(marcas);
    pnlFaltas->hide();
}

// The day's lessons and the absences marked, in one server call; a refusal leaves the day as it was typed.
void TFrmFch::BtnLancarClick()
{
    if (!diaNovo_.isValid())
        return;
    QList<QPair<int, int>> faltas;
    for (int r = 0; r < ficha_.alunos.size(); ++r) {
        const QString marcas = sgFch->item(r, colEdicao_)->text();
        // Position k becomes lesson k + 1: a student with code 120 marked "F F" yields (120, 1)
        // and (120, 3). Students without absences add nothing to the list.
        for (int k = 0; k < marcas.size(); ++k)
            if (marcas.at(k) == 'F')
                faltas << qMakePair(ficha_.alunos.at(r).codAlu, k + 1);
    }
    try {
        fch::Lanca(App::instance().DtbRADEZE(), turma_, diaNovo_, aulasNovo_, faltas);
    } catch (const std::exception& e) {
        // Returning before LimpaDia keeps the edit column and its marks, so the user can try
        // again.
        erros::Mostra(e);
        return;
    }
    // With the day state cleared first, the reload draws the day from the stored rows instead of
    // opening an edit column again.
    LimpaDia();
    Recarrega();
    EstadoTurma();
}

void TFrmFch::BtnExcluirClick()
{
    // Set by ConfirmouData when the date chosen already has lessons, and cleared by LimpaDia.
    if (!diaExistente_.isValid())
        return;
    if (ui::Prompts::show({ui::Icon::Question, ui::Buttons::YesNoCancel,
                           QStringLiteral("Deseja realmente excluir a \naula de %1 ? ").arg(textoData(diaExistente_)),
                           {}}) != ui::Answer::Yes)
        return;
    try {
        fch::ExcluiDia(App::instance().DtbRADEZE(), turma_, diaExistente_);
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
        return;
    }
    LimpaDia();
    Recarrega();
    EstadoTurma();
}

// Nothing was written for the day: dropping it is enough.
void TFrmFch::btnRitProClick()
{
    // An RIT window already open is reused: it comes to the front and is switched to the class of
    // this sheet, or keeps its own when none is loaded here.
    if (TFrmRitPro* aberto = TFrmRitPro::Aberto()) {
        diario::TrazParaFrente(aberto);
        if (temTurma_)
            aberto->MostraTurma(turma_, codPro_, EdtProfessor->text());
        return;
    }
    diario::MostraComoFilha(this, temTurma_ ? TFrmRitPro::CreateTurma(nullptr, turma_, codPro_, EdtProfessor->text())
                                            : new TFrmRitPro);
}

// Serves both a new day, whose marks are lost, and a stored day offered for deletion, which is
// merely released.
void TFrmFch::BtnCancelarClick()
{
    LimpaDia();
    Recarrega();
    EstadoTurma();
}

std::optional<report::PageModel> TFrmFch::Impressao(const QDate& data)
{
    // The heading is taken from the texts on screen, while the sheet itself is produced by
    // impfch::Gera for the date given.
    const impfch::Cabecalho cab{cbxPeriodo->currentText(), wwDlcTurma->text(), EdtProfessor->text(), EdtDias->text(),
                                EdtHorario->text(),        EdtSala->text(),    flgDiaAul_};
    try {
        if (auto m = impfch::Gera(App::instance().DtbRADEZE(), turma_, cab, data, flgFch_))
            return m;
        // Reached when Gera returns nothing. This case and an exception both show their message
        // here and end in an empty result.
        ui::Prompts::error(QStringLiteral("Não há ficha de chamada para imprimir."));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    return std::nullopt;
}

REGISTER_SCREEN("MitOpeFCH", OpenMode::Child, TFrmFch)

namespace {

// One student's sheet: a normal window shown modally, two periods before and one after the caller's.
namespace RADEZE_UNIDADE {
// The constant exists for its initialiser, which runs at program start and installs the handler,
// so other screens can open a student's sheet through ServicoFCH without knowing this class.
const bool servicoRegistrado = [] {
    ServicoFCH::instance().AbreAluno = [](QWidget* owner, const QString& numPer, int codAlu) {
        QDialog janela(owner);
        janela.setObjectName(QStringLiteral("FrmFchAluno"));
        auto* l = new QVBoxLayout(&janela);
        l->setContentsMargins(0, 0, 0, 0);
        TFrmFch* f = TFrmFch::CreateTurma(&janela, Qt::Widget, numPer, 2, 1, true, codAlu);
        // The sheet is a child of janela, a local object that destroys it on leaving; deletion on
        // close is turned off so that janela alone decides its lifetime.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        l->addWidget(f);
        janela.setWindowTitle(f->windowTitle());
        ui::runModal(janela);
    };
    return true;
}();
}  // namespace RADEZE_UNIDADE

}  // namespace
