/*
 * Shows the people interested in a course or waiting for a place, filtered by type, level, shift,
 * course line and period, and acts on the selected one. Filter changes lead to CarregaLIEV, which
 * runs a count and a list query with the same bindings, places the selection and sets which
 * buttons are usable. Actions first move the list query to the grid's row through linhaAtual or
 * moveTo, then read their data from it. Those that add, edit or delete leave a name in
 * NomeLocalizar so the reload can find its place. Entries can also be handed to the enrolment bar
 * through a registered service.
 */
#include "enrolment/frontdesk/TFrmLIEV.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/ServicoBarraMatricula.h"
#include "core/data/ServicoLIEV.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/data/TDmOpePeriodo.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmDigMemo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/frontdesk/TFrmCadLIEV.h"
#include "enrolment/frontdesk/TFrmImpLIEV.h"
#include "enrolment/frontdesk/TFrmPerFut.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PageModel.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Converted to the shown form so that it can be compared with Periodo.
QString periodoLV() { return ConvertePeriodo(App::instance().session().sNumPerLV, 1).trimmed(); }

// A null that still carries a type, bound where no level or shift has been chosen.
QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }

// A letter panel: a raised frame holding its label, which acts as the button.
QPushButton* painel(QWidget* dono, const char* pan, const char* rotulo, const QString& texto)
{
    // The button is returned rather than the frame; callers reach the frame through parentWidget,
    // so the button must stay its direct child.
    auto* p = new QFrame(dono);
    p->setObjectName(QLatin1String(pan));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    auto* b = Botao(p, rotulo, texto, QStringLiteral("Imprime para o ALUNO SELECIONADO"));
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("font-weight: bold; color: blue;"));
    l->addWidget(b);
    return b;
}

// The tag doubles as the id in the group, so checkedId gives it back. Without a group, radios
// under the same parent exclude each other by Qt's default, which is how the two course lines
// work.
QRadioButton* radio(QWidget* dono, const char* nome, const QString& texto, QButtonGroup* grupo, int tag)
{
    auto* r = new QRadioButton(texto, dono);
    r->setObjectName(QLatin1String(nome));
    r->setProperty("Tag", tag);
    if (grupo)
        grupo->addButton(r, tag);
    return r;
}

void desmarca(QButtonGroup* g)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and restored after it.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

}  // namespace

TFrmLIEV::TFrmLIEV(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLIEV"));
    setWindowTitle(QStringLiteral("LIEV - LISTA DE INTERESSADOS / ESPERA DE VAGA"));
    // Starts on the session's current period in the shown form. A caller may replace it before
    // showing, as AbreBI does, because showEvent is what reads it.
    Periodo = ConvertePeriodo(App::instance().session().Num_PerAtu, 1);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* GrbLIEV = new QGroupBox(this);
    GrbLIEV->setObjectName(QStringLiteral("GrbLIEV"));
    auto* l1 = new QVBoxLayout(GrbLIEV);
    tipos_ = new QButtonGroup(this);
    RbtLI = radio(GrbLIEV, "RbtLI", QStringLiteral("Interessados"), tipos_, 0);
    RbtLEV = radio(GrbLIEV, "RbtLEV", QStringLiteral("Espera de Vaga"), tipos_, 1);
    l1->addWidget(RbtLI);
    l1->addWidget(RbtLEV);
    topo->addWidget(GrbLIEV);
    auto* nivel = new QVBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), this));
    DkcNiveis = new TDkcNiveis(this);
    nivel->addWidget(DkcNiveis);
    topo->addLayout(nivel);
    GrbTurno = new QGroupBox(QStringLiteral("Turno"), this);
    GrbTurno->setObjectName(QStringLiteral("GrbTurno"));
    auto* l2 = new QHBoxLayout(GrbTurno);
    turnos_ = new QButtonGroup(this);
    // The ids 0, 1 and 2 are positions in the list "M", "T", "N" used by turnoMarcado and
    // showEvent; the order has to agree in all three places. The filter on each radio catches the
    // double click that unchecks it.
    for (auto* r : {radio(GrbTurno, "RbtManha", QStringLiteral("Manhã"), turnos_, 0),
                    radio(GrbTurno, "RbtTarde", QStringLiteral("Tarde"), turnos_, 1),
                    radio(GrbTurno, "RbtNoite", QStringLiteral("Noite"), turnos_, 2)}) {
        l2->addWidget(r);
        r->installEventFilter(this);
    }
    topo->addWidget(GrbTurno);
    auto* curso = new QVBoxLayout;
    RdbCurReg = radio(this, "RdbCurReg", QStringLiteral("Cursos Regulares"), nullptr, 0);
    RdbCurLV = radio(this, "RdbCurLV", QStringLiteral("Cursos Lirvane"), nullptr, 1);
    curso->addWidget(RdbCurReg);
    curso->addWidget(RdbCurLV);
    topo->addLayout(curso);
    LblPeriodo = new QLabel(QStringLiteral("Período"), this);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    CbxPeriodo = new QComboBox(this);
    CbxPeriodo->setObjectName(QStringLiteral("CbxPeriodo"));
    topo->addWidget(LblPeriodo);
    topo->addWidget(CbxPeriodo);
    topo->addStretch();
    layout->addLayout(topo);

    auto* barra = new QHBoxLayout;
    BtnAlterar = Botao(this, "BtnAlterar", QStringLiteral("&ALTERAR"), QStringLiteral("Mostra a tela para alteração do aluno selecionado"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"), QStringLiteral("Exclui o aluno selecionado da LIEV"));
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"), QStringLiteral("Mostra a tela para inclusão de um novo aluno na LIEV"));
    BtnLIFut = Botao(this, "BtnLIFut", QStringLiteral("LIEV - PERÍODO FUTURO"));
    BtnPreMat = Botao(this, "BtnPreMat", QStringLiteral("FAZER PRÉ M/M"));
    PanPeriodo = new QFrame(this);
    PanPeriodo->setObjectName(QStringLiteral("PanPeriodo"));
    auto* fut = new QHBoxLayout(PanPeriodo);
    fut->addWidget(new QLabel(QStringLiteral("Período"), PanPeriodo));
    CbxPerFut = new QComboBox(PanPeriodo);
    CbxPerFut->setObjectName(QStringLiteral("CbxPerFut"));
    fut->addWidget(CbxPerFut);
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAlterar, BtnExcluir, BtnNovo, BtnLIFut, BtnPreMat, PanPeriodo, BtnImprimir})
        barra->addWidget(w);
    barra->addStretch();
    layout->addLayout(barra);

    wwDbgLIEV = new QTableView(this);
    wwDbgLIEV->setObjectName(QStringLiteral("wwDbgLIEV"));
    wwDbgLIEV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwDbgLIEV->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDbgLIEV->setSelectionMode(QAbstractItemView::SingleSelection);
    wwDbgLIEV->setWordWrap(true);
    wwDbgLIEV->verticalHeader()->hide();
    layout->addWidget(wwDbgLIEV, 1);
    layout->addWidget(new QLabel(QStringLiteral("Para alterar o campo 'Resultado do contato', clique no botão 'Alterar'."), this));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Qtde. de registros exibidos: "), this));
    LbQtdReg = new QLabel(this);
    LbQtdReg->setObjectName(QStringLiteral("LbQtdReg"));
    rodape->addWidget(LbQtdReg);
    rodape->addStretch();
    LblImprimir = painel(this, "PanImprimir", "LblImprimir", QStringLiteral("IMPRIMIR CARTA COMUNICANDO VAGA DISPONÍVEL"));
    LblImprMud = painel(this, "PanImprMud", "LblImprMud", QStringLiteral("IMPRIMIR CARTA PERGUNTANDO MUDANÇA DE DISPONIBILIDADE"));
    rodape->addWidget(LblImprimir->parentWidget());
    rodape->addWidget(LblImprMud->parentWidget());
    layout->addLayout(rodape);
    resize(1000, 560);

    QryNiveis1 = TDmIniPeriodo::QryNiveis1(this);
    wwQryLIEV = TDmOpePeriodo::wwQryLIEV(this);
    QryCountLIEV = TDmOpePeriodo::QryCountLIEV(this);
    auto data = [](const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); };
    // wwDbgLIEVDblClick recognises the contact result column by its field name Rst_ConTxt, so
    // renaming the field here would disable that double click.
    modelo_ = new db::DataSetModel(
        *wwQryLIEV,
        {{QStringLiteral("NOM_ALU"), QStringLiteral("Nome Completo do Aluno")},
         {QStringLiteral("SGL_NIV"), QStringLiteral("Nível")},
         {QStringLiteral("TURNO"), QStringLiteral("Turno")},
         {QStringLiteral("TEL_EMAIL"), QStringLiteral("Telefone ou E-mail")},
         {QStringLiteral("END_ALU"), QStringLiteral("Endereço")},
         {QStringLiteral("Turma"), QStringLiteral("Turma\nde Preferência")},
         {QStringLiteral("PLA_PGTO"), QStringLiteral("Plano de Pagto\nde Preferência")},
         {QStringLiteral("DiasAula"), QStringLiteral("Dias de Aula"), Qt::AlignLeft | Qt::AlignVCenter, false,
          [](const QVariant& v) { return v.toString().trimmed().isEmpty() ? QString() : DiasAulaParaTexto(v.toString()); }},
         {QStringLiteral("Rst_ConTxt"), QStringLiteral("Resultado do Contato")},
         {QStringLiteral("DAT_CON"), QStringLiteral("Data do\nContato"), Qt::AlignLeft | Qt::AlignVCenter, false, data},
         {QStringLiteral("NOM_USU"), QStringLiteral("Contato Feito por")}},
        this);
    wwDbgLIEV->setModel(modelo_);
    ui::AjustaColunas(*wwDbgLIEV);

    // These signals answer user actions, not setChecked or setCurrentIndex. Code that changes a
    // filter itself therefore has to call the handler or CarregaLIEV.
    connect(tipos_, &QButtonGroup::buttonClicked, this, &TFrmLIEV::CarregaLIEV);
    connect(turnos_, &QButtonGroup::buttonClicked, this, &TFrmLIEV::CarregaLIEV);
    connect(DkcNiveis, &QComboBox::activated, this, &TFrmLIEV::CarregaLIEV);
    connect(CbxPeriodo, &QComboBox::activated, this, &TFrmLIEV::CarregaLIEV);
    connect(RdbCurReg, &QRadioButton::clicked, this, &TFrmLIEV::RdbCurRegClick);
    connect(RdbCurLV, &QRadioButton::clicked, this, &TFrmLIEV::RdbCurLVClick);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmLIEV::IncluiLIEV);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmLIEV::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmLIEV::BtnExcluirClick);
    connect(BtnPreMat, &QPushButton::clicked, this, &TFrmLIEV::BtnPreMatClick);
    connect(BtnLIFut, &QPushButton::clicked, this, &TFrmLIEV::BtnLIFutClick);
    connect(CbxPerFut, &QComboBox::activated, this, &TFrmLIEV::CbxPerFutClick);
    connect(wwDbgLIEV, &QTableView::doubleClicked, this, &TFrmLIEV::wwDbgLIEVDblClick);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmLIEV::BtnImprimirClick);
    // The two letters share one method; only the vacancy letter tells the user when the entry no
    // longer exists.
    connect(LblImprimir, &QPushButton::clicked, this, [this] { ImprimeCarta(true, true); });
    connect(LblImprMud, &QPushButton::clicked, this, [this] { ImprimeCarta(false, false); });
    DkcNiveis->installEventFilter(this);
}

// A double click on a shift radio unchecks it; the Delete key empties the level. Both reload.
bool TFrmLIEV::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the double click from the radio, which could otherwise react to it
    // after being unchecked.
    if (event->type() == QEvent::MouseButtonDblClick && turnos_->buttons().contains(static_cast<QAbstractButton*>(watched))) {
        desmarca(turnos_);
        CarregaLIEV();
        return true;
    }
    if (watched == DkcNiveis && event->type() == QEvent::KeyPress) {
        // The filter sees the key before the combo does, so the state is noted now and compared in
        // a queued call, after the combo has handled the key. Despite its name, apagou means there
        // was already no level before the key. The reload happens just when a level was there and
        // is gone.
        const bool apagou = !DkcNiveis->temNivel();
        QMetaObject::invokeMethod(this, [this, apagou] {
            if (!apagou && !DkcNiveis->temNivel())
                CarregaLIEV();
        }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

bool TFrmLIEV::lirvane() const { return RdbCurLV->isChecked(); }

QString TFrmLIEV::periodoGuardado() const
{
    // The Lirvane line has a single period, taken from the session in stored form, and the combo
    // is ignored. Otherwise the combo's shown text is converted to the stored form the queries
    // use.
    return lirvane() ? App::instance().session().sNumPerLV : ConvertePeriodo(CbxPeriodo->currentText().trimmed(), 0);
}

QString TFrmLIEV::tipo() const
{
    // Empty when neither radio is checked, which is the state showEvent starts with.
    return RbtLI->isChecked() ? QStringLiteral("I") : RbtLEV->isChecked() ? QStringLiteral("E") : QString();
}

QString TFrmLIEV::turnoMarcado() const
{
    // checkedId is -1 with no shift marked and must not reach the list lookup.
    return turnos_->checkedId() < 0 ? QString() : QStringList{"M", "T", "N"}.at(turnos_->checkedId());
}

void TFrmLIEV::abreNiveis()
{
    // An open query means the combo already matches the course line, so this can be called freely.
    // Changing the line closes the query, which makes the next call load the other levels.
    if (QryNiveis1->isOpen())
        return;
    QryNiveis1->bind(QStringLiteral("TIP_CUR"), lirvane() ? QStringLiteral("F") : QStringLiteral("R"));
    QryNiveis1->open();
    // The current level is noted before carrega refills the combo and is then looked up again by
    // its course and level pair. A pair absent from the new list is simply not reselected.
    const int codCur = DkcNiveis->codCur();
    const int numNiv = DkcNiveis->numNiv();
    const bool tinha = DkcNiveis->temNivel();
    DkcNiveis->carrega(*QryNiveis1);
    if (tinha)
        for (int i = 0; i < DkcNiveis->count(); ++i)
            if (DkcNiveis->itemData(i).toList() == QVariantList{codCur, numNiv})
                DkcNiveis->setCurrentIndex(i);
}

void TFrmLIEV::showEvent(QShowEvent* event)
{
    // The type filter starts unmarked on each showing.
    desmarca(tipos_);
    const SessionState& s = App::instance().session();
    const bool doLirvane = Periodo.trimmed() == periodoLV();
    try {
        // The combo needs its periods before Periodo can be selected in it.
        PreenchePeriodos(s.Num_PerAtu, CbxPeriodo, 1, 2, 3);
        // Setting a radio from code does not send clicked, so its handler is called by hand. The
        // flag holds back the reload inside the handler, as the filters are not complete yet; one
        // reload follows at the end.
        MudandoCurso = true;
        if (!doLirvane) {
            SelecionaItemCombo(CbxPeriodo, Periodo);
            RdbCurReg->setChecked(true);
            RdbCurRegClick();
        } else {
            RdbCurLV->setChecked(true);
            RdbCurLVClick();
        }
        MudandoCurso = false;
        // The levels must be in the combo before the caller's level can be searched for.
        abreNiveis();
        // A zero course or level means the caller asked for no particular level.
        if (CodCurso != 0 && NumNivel != 0)
            for (int i = 0; i < DkcNiveis->count(); ++i)
                if (DkcNiveis->itemData(i).toList() == QVariantList{CodCurso, NumNivel})
                    DkcNiveis->setCurrentIndex(i);
        // An unknown or empty shift gives -1 and leaves the group unmarked. The Lirvane line has
        // no shifts, so Turno is ignored there.
        const int turno = QStringList{"M", "T", "N"}.indexOf(Turno.trimmed());
        if (turno >= 0 && !doLirvane)
            turnos_->button(turno)->setChecked(true);
        PanPeriodo->hide();
        // Eight zeros switch off all the actions first, so if the load fails no button acts on a
        // missing list.
        HabilitaBotoes(QList<int>(8, 0));
        CarregaLIEV();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

void TFrmLIEV::HabilitaBotoes(const QList<int>& estados)
{
    // States are matched to widgets by position: 1 enables, 0 disables and 2 leaves the widget as
    // it is. The future period button, at position 0, also needs the regular courses to be
    // selected, so a 1 there is not enough on the Lirvane line.
    const QList<QWidget*> acoes{BtnLIFut, BtnPreMat, BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir,
                                LblImprimir->parentWidget(), LblImprMud->parentWidget()};
    for (int i = 0; i < acoes.size() && i < estados.size(); ++i)
        if (estados.at(i) != 2)
            acoes.at(i)->setEnabled(estados.at(i) == 1 && (i != 0 || RdbCurReg->isChecked()));
    // With no enrolment bar registered there is nothing to hand an entry to, so this overrides
    // whatever state was asked for.
    if (!ServicoBarraMatricula::instance().Cria)
        BtnPreMat->setEnabled(false);
}

void TFrmLIEV::CarregaLIEV()
{
    ui::WaitCursor espera;
    try {
        // Reloads the levels if the course line has changed, since the bindings below read the
        // level from the combo.
        abreNiveis();
        const QString turno = lirvane() ? QString() : turnoMarcado();
        // Both queries get the same filters so that the total agrees with the rows shown. They are
        // closed first so that the next open runs with the new values.
        for (db::QueryDataSet* q : {QryCountLIEV, wwQryLIEV}) {
            q->close();
            q->bind(QStringLiteral("NUM_PER"), periodoGuardado());
            q->bind(QStringLiteral("FLG_LIEV"), tipo());
            q->bind(QStringLiteral("COD_CUR"), DkcNiveis->temNivel() ? QVariant(DkcNiveis->codCur()) : nulo());
            q->bind(QStringLiteral("NUM_NIV"), DkcNiveis->temNivel() ? QVariant(DkcNiveis->numNiv()) : nulo());
            q->bind(QStringLiteral("FLG_TNO"), turno.isEmpty() ? nulo() : QVariant(turno));
        }
        // Bound outside the loop because it goes to the list query alone.
        wwQryLIEV->bind(QStringLiteral("NumPerLV"), App::instance().session().sNumPerLV);
        QryCountLIEV->open();
        LbQtdReg->setText(QryCountLIEV->text(QStringLiteral("TOT_REG")));
        wwQryLIEV->open();
        modelo_->reload();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // After a failure the selection and button states are left untouched, as there is no
        // result to derive them from.
        return;
    }
    // -1 stands for an empty list; otherwise the first row is taken unless the name search finds
    // another.
    int linha = wwQryLIEV->isEmpty() ? -1 : 0;
    // The match is by prefix and the first one wins, so looking for "Ana" stops at "Ana Paula" if
    // that row comes before "Ana". When nothing matches, the first row stays selected.
    if (!NomeLocalizar.isEmpty() && !wwQryLIEV->isEmpty()) {
        int i = 0;
        for (wwQryLIEV->first(); !wwQryLIEV->eof(); wwQryLIEV->next(), ++i)
            if (wwQryLIEV->text(QStringLiteral("NOM_ALU")).startsWith(NomeLocalizar)) {
                linha = i;
                break;
            }
    }
    if (linha >= 0) {
        // The model hands out its rows in portions, and a row not yet fetched has no valid index.
        // Fetching goes on until the wanted row exists or there is nothing left to fetch.
        while (modelo_->rowCount() <= linha && modelo_->canFetchMore())
            modelo_->fetchMore();
        wwDbgLIEV->selectRow(linha);
        wwDbgLIEV->setCurrentIndex(modelo_->index(linha, 0));
    }
    const bool filtrosDeInclusao = !tipo().isEmpty() && (!turnoMarcado().isEmpty() || lirvane());
    if (linha >= 0) {
        // Adding with rows on screen needs a level and a shift, the shift being waived for the
        // Lirvane line.
        const int novo = DkcNiveis->temNivel() && (!turnoMarcado().isEmpty() || lirvane()) ? 1 : 0;
        HabilitaBotoes({1, 1, novo, 1, 1, 1, 1, 1});
    } else {
        // With an empty list only adding can make sense. The level is not required here, because
        // IncluiLIEV asks for it: marking "Espera de Vaga" and "Manhã" over an empty list enables
        // the button with no level chosen.
        HabilitaBotoes({0, 0, filtrosDeInclusao ? 1 : 0, 0, 0, 0, 0, 0});
    }
}

void TFrmLIEV::RdbCurRegClick()
{
    // Closing the level query is what makes abreNiveis load the levels of the regular courses on
    // the next reload.
    QryNiveis1->close();
    LblPeriodo->setEnabled(true);
    CbxPeriodo->setEnabled(true);
    GrbTurno->setEnabled(true);
    BtnLIFut->setEnabled(true);
    if (!MudandoCurso)
        CarregaLIEV();
}

void TFrmLIEV::RdbCurLVClick()
{
    // Closed for the same reason as in RdbCurRegClick, before CarregaLIEV calls abreNiveis.
    QryNiveis1->close();
    LblPeriodo->setEnabled(false);
    CbxPeriodo->setEnabled(false);
    // Marks are removed as well as disabled, so that turnoMarcado reports no shift while this line
    // is active.
    desmarca(turnos_);
    GrbTurno->setEnabled(false);
    BtnLIFut->setEnabled(false);
    if (!MudandoCurso)
        CarregaLIEV();
}

// Puts the list's cursor on the grid's selected row; false without one.
bool TFrmLIEV::linhaAtual()
{
    const QModelIndex atual = wwDbgLIEV->currentIndex();
    // The validity test comes first, since an index without a row must not be passed to moveTo.
    // Callers may read wwQryLIEV after a true result.
    return atual.isValid() && modelo_->moveTo(atual.row());
}

void TFrmLIEV::IncluiLIEV()
{
    // Makes sure the combo reflects the current course line before its level is tested.
    abreNiveis();
    if (!DkcNiveis->temNivel()) {
        ui::Prompts::information(QStringLiteral("Selecione um nível."));
        return;
    }
    TFrmCadLIEV cad(this);
    cad.FlgLIEV = tipo();
    // In mode "BI" the list was opened on behalf of another screen, and the person's details given
    // by the caller prefill the form.
    if (Modo == QLatin1String("BI")) {
        cad.EdtNomAluno->setText(NomeInteressado.trimmed());
        cad.TurmaInicial = DescTurma;
        cad.PlanoInicial = PlanoPgto;
    }
    cad.CodCurso = DkcNiveis->codCur();
    cad.NumNivel = DkcNiveis->numNiv();
    // For the Lirvane line the form receives "LV" as its period and loses shift and days, which do
    // not apply there; otherwise it gets the period and shift marked on this screen.
    if (lirvane()) {
        cad.Periodo = QStringLiteral("LV");
        cad.LblTurma->setText(QStringLiteral("Nível de Preferência"));
        cad.LblTurno->setEnabled(false);
        cad.CbxTurno->clear();
        cad.CbxTurno->setEnabled(false);
        cad.GrbDias->hide();
    } else {
        cad.Periodo = CbxPeriodo->currentText().trimmed();
        cad.FlgTno = turnoMarcado();
    }
    // Operacao 0 opens the form for inclusion, 1 for alteration.
    cad.Operacao = 0;
    cad.setWindowTitle(QStringLiteral("CADASTRO LIEV - INCLUSÃO"));
    ui::runModal(cad);
    // The name is read from the form after it closes, whether it was saved or cancelled, and
    // guides the selection in the reload.
    NomeLocalizar = cad.EdtNomAluno->text().trimmed();
    CarregaLIEV();
}

void TFrmLIEV::BtnAlterarClick()
{
    if (!linhaAtual())
        return;
    TFrmCadLIEV cad(this);
    cad.Operacao = 1;
    cad.setWindowTitle(QStringLiteral("CADASTRO LIEV - ALTERAÇÃO"));
    // DAT together with the period is what identifies an entry, as the delete statement shows, so
    // the form receives the full timestamp.
    cad.Data = wwQryLIEV->value(QStringLiteral("DAT")).toDateTime();
    cad.FlgLIEV = tipo();
    // Course and level come from the row, not from the combo, which may be empty while the list
    // shows several levels.
    cad.CodCurso = wwQryLIEV->value(QStringLiteral("COD_CUR")).toInt();
    cad.NumNivel = wwQryLIEV->value(QStringLiteral("NUM_NIV")).toInt();
    if (lirvane()) {
        cad.Periodo = QStringLiteral("LV");
        cad.LblTurma->setEnabled(false);
        cad.DkcTurmas->setEnabled(false);
        cad.LblTurno->setEnabled(false);
        cad.CbxTurno->clear();
        cad.CbxTurno->setEnabled(false);
        cad.GrbDias->hide();
    } else {
        cad.Periodo = CbxPeriodo->currentText().trimmed();
        // A shift marked on the screen is used when there is one. With no mark the list may mix
        // shifts, so the row's own is taken.
        cad.FlgTno = turnoMarcado().isEmpty() ? wwQryLIEV->text(QStringLiteral("FLG_TNO")).trimmed() : turnoMarcado();
    }
    ui::runModal(cad);
    NomeLocalizar = cad.EdtNomAluno->text().trimmed();
    CarregaLIEV();
}

void TFrmLIEV::BtnExcluirClick()
{
    const QModelIndex atual = wwDbgLIEV->currentIndex();
    if (!atual.isValid())
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        CarregaLIEV();
        return;
    }
    // The name of the row above is kept so the selection lands next to the gap: deleting row 3
    // returns to the person of row 2. For the first row there is no name and the reload falls back
    // to the top.
    QString acima;
    if (atual.row() > 0 && modelo_->moveTo(atual.row() - 1))
        acima = wwQryLIEV->text(QStringLiteral("NOM_ALU"));
    // The cursor was moved to the row above and must return, because DAT for the delete is read
    // from the current row.
    if (!modelo_->moveTo(atual.row()))
        return;
    // If the row above has the same name as the deleted one, that name is not used for the search.
    NomeLocalizar = acima != wwQryLIEV->text(QStringLiteral("NOM_ALU")) ? acima : QString();
    try {
        // The period and the timestamp form the key of an entry.
        db::Query q(conexao(), QStringLiteral("DELETE FROM TBLIEV WHERE NUM_PER = :NUM_PER AND DAT = :DAT"));
        q.bind("NUM_PER", periodoGuardado()).bind("DAT", wwQryLIEV->value(QStringLiteral("DAT"))).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    // Runs after a failure too, so the grid shows what the table really holds.
    CarregaLIEV();
}

void TFrmLIEV::BtnPreMatClick()
{
    ServicoBarraMatricula& barra = ServicoBarraMatricula::instance();
    // Cria is tested again here, independently of the button's state, because it is called further
    // down.
    if (!barra.Cria || !linhaAtual())
        return;
    ui::WaitCursor espera;
    // An open bar is closed through its own closing; when the user keeps it, nothing is handed over.
    if (barra.Existe && barra.Existe() && barra.Fecha && !barra.Fecha())
        return;
    ServicoBarraMatricula::Entrega entrega;
    entrega.NomAlu = wwQryLIEV->text(QStringLiteral("NOM_ALU"));
    const QVariant turma = wwQryLIEV->value(QStringLiteral("NUM_TUR"));
    // Without a preferred class the bar receives just the name, in mode "ME", and the operator
    // chooses the rest there.
    if (turma.isNull() || turma.toInt() < 1) {
        entrega.Modo = QStringLiteral("ME");
        barra.Cria(entrega);
        return;
    }
    ServicoBarraMatricula::Escolha e;
    // The class label is cut to 22 characters here and the payment text to 20 below.
    e.Rotulo = wwQryLIEV->text(QStringLiteral("Turma")).trimmed().left(22);
    e.CodCur = wwQryLIEV->value(QStringLiteral("COD_CUR")).toInt();
    e.NumNiv = wwQryLIEV->value(QStringLiteral("NUM_NIV")).toInt();
    e.NumTur = turma.toInt();
    e.SglNiv = wwQryLIEV->text(QStringLiteral("SGL_NIV"));
    e.TextoNivel = e.SglNiv;
    const int plano = wwQryLIEV->value(QStringLiteral("PLA_PGTO")).toInt();
    // A plan below 1, which a null also gives, means no preference, and the payment fields stay as
    // they were created.
    if (plano >= 1) {
        db::Money valor;
        try {
            // The instalment value is calculated for the row's own period, course, level and plan.
            // If the query fails nothing is handed over; if it returns no row, valor keeps its
            // initial value.
            db::Query q(conexao(), QStringLiteral("SELECT VlrPar FROM dbo.SpCalculaParcela(:p, :c, :n, NULL, NULL, :pl, NULL)"));
            q.bind("p", wwQryLIEV->value(QStringLiteral("NUM_PER"))).bind("c", e.CodCur).bind("n", e.NumNiv).bind("pl", plano).exec();
            if (q.first())
                valor = q.value(0).asMoney();
        } catch (const db::DbError& erro) {
            erros::Mostra(erro);
            return;
        }
        QString texto = valor.toString();
        // The decimal point is changed to the configured separator: plan 3 with a value of 150.50
        // and a comma as separator reads "3 x 150,50".
        texto.replace('.', App::instance().numberFormat.decimal);
        e.PlaPgto = plano;
        e.DscTPM = (QString::number(plano) + QStringLiteral(" x ") + texto).left(20);
        entrega.TextoTPM = e.DscTPM;
    }
    entrega.escolha = e;
    // The delivery must be complete before Cria is called, which is the last step of this path.
    entrega.PeriodoInicial = periodoGuardado();
    entrega.Modo = QStringLiteral("LIEV");
    barra.Cria(entrega);
}

void TFrmLIEV::BtnLIFutClick()
{
    try {
        // Takes the stored form of the period on screen as the base for the future periods
        // offered.
        PreenchePeriodos(periodoGuardado(), CbxPerFut, 0, 0, 3);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // No period is preselected, so the move starts from the user's own choice in the combo.
    CbxPerFut->setCurrentIndex(-1);
    PanPeriodo->show();
}

void TFrmLIEV::CbxPerFutClick()
{
    const QString futuro = CbxPerFut->currentText().trimmed();
    // Lacking a current period, a target or a selected row, the panel is just hidden again and
    // nothing moves.
    if (CbxPeriodo->currentText().trimmed().isEmpty() || futuro.isEmpty() || !linhaAtual()) {
        PanPeriodo->hide();
        return;
    }
    TFrmPerFut dialogo(this);
    // The dialog gets copies of the entry's key and level, so it does not depend on the list's
    // cursor.
    dialogo.EdtInteressado->setText(wwQryLIEV->text(QStringLiteral("NOM_ALU")));
    dialogo.CodCurso = wwQryLIEV->value(QStringLiteral("COD_CUR")).toInt();
    dialogo.NumNivel = wwQryLIEV->value(QStringLiteral("NUM_NIV")).toInt();
    dialogo.NumPer = wwQryLIEV->text(QStringLiteral("NUM_PER"));
    dialogo.Data = wwQryLIEV->value(QStringLiteral("DAT")).toDateTime();
    dialogo.setWindowTitle(QStringLiteral("PERÍODO FUTURO - ") + futuro);
    dialogo.PeriodoFuturo = futuro;
    const bool movida = ui::runModal(dialogo) == QDialog::Accepted;
    PanPeriodo->hide();
    // A cancelled dialog leaves the period and the list as they were.
    if (!movida)
        return;
    try {
        // The combo is refilled around the target period, in stored form, so that the target can
        // be found in it. The screen then follows the moved entry into its new period.
        PreenchePeriodos(ConvertePeriodo(futuro, 0), CbxPeriodo, 1, 3, 3);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    SelecionaItemCombo(CbxPeriodo, futuro);
    CarregaLIEV();
}

void TFrmLIEV::wwDbgLIEVDblClick(const QModelIndex& indice)
{
    // Opens the note just for a double click in the contact result column. The conditions run in
    // order, and moveTo comes last because it changes the cursor.
    if (!indice.isValid() || modelo_->columns().at(indice.column()).field != QLatin1String("Rst_ConTxt")
        || QryCountLIEV->value(QStringLiteral("TOT_REG")).toInt() <= 0 || !modelo_->moveTo(indice.row()))
        return;
    TFrmDigMemo memo(this);
    // The grid displays Rst_ConTxt, while the box shows the full RST_CON read-only; changes go
    // through the alteration form.
    memo.MemGenerico->setPlainText(wwQryLIEV->text(QStringLiteral("RST_CON")));
    memo.MemGenerico->setReadOnly(true);
    ui::runModal(memo);
}

void TFrmLIEV::BtnImprimirClick()
{
    try {
        const report::PageModel paginas =
            TFrmImpLIEV::Lista(*wwQryLIEV, RbtLI->isChecked() ? QStringLiteral("INTERESSADOS") : QStringLiteral("ESPERA DE VAGA"));
        // An empty model has nothing to print, so the printer dialog is skipped.
        if (!paginas.pages.isEmpty())
            report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Lista walks the same query the grid uses, so the list is loaded again and the selection set
    // anew.
    CarregaLIEV();
}

// The letter to the selected person, read again from the list; the vacancy label first says when the entry is gone.
void TFrmLIEV::ImprimeCarta(bool vaga, bool avisaSemLinha)
{
    if (!linhaAtual())
        return;
    try {
        // The letter is built from the database by period, timestamp and name, not from the grid,
        // so an entry deleted meanwhile at another desk yields no pages.
        const report::PageModel paginas = TFrmImpLIEV::Carta(vaga, wwQryLIEV->text(QStringLiteral("NUM_PER")),
                                                             wwQryLIEV->value(QStringLiteral("DAT")).toDateTime(),
                                                             wwQryLIEV->text(QStringLiteral("NOM_ALU")));
        if (paginas.pages.isEmpty()) {
            if (avisaSemLinha)
                ui::Prompts::information(QStringLiteral("Não há Aluno para imprimir !"));
            return;
        }
        report::printWithDialog(paginas, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Registers the dialog under this identifier to be opened as a child screen.
REGISTER_SCREEN("MitOpeLIEV", OpenMode::Child, TFrmLIEV)

namespace {

namespace RADEZE_UNIDADE {
// The initialiser runs during static initialisation, for its effect of filling AbreBI; the
// constant's value itself is not used. Callers of the service can thus open this list without
// including its header.
const bool servicoRegistrado = [] {
    ServicoLIEV::instance().AbreBI = [](QWidget* parent, const QString& periodo, const QString& nome) {
        TFrmLIEV lista(parent);
        // The inputs have to be set before runModal, since showEvent reads the period when the
        // dialog appears. The list lives on the stack and is gone once the modal run ends.
        lista.Modo = QStringLiteral("BI");
        lista.Periodo = periodo;
        lista.NomeInteressado = nome;
        ui::runModal(lista);
    };
    return true;
}();
}  // namespace RADEZE_UNIDADE

}  // namespace
