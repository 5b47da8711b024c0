/*
 * Drives a register screen over one table: a bar of buttons, a key edit, an optional grid and the
 * binding that copies between controls and record. The constructor builds only the bar and an
 * empty data area; configura then creates the table and the binding, so it has to run after the
 * controls exist and before the screen is shown. From there the key edit, the navigator and the
 * grid each position the table, the binding shows the record, and HabilitaBotoes sets the buttons
 * to match. Saving and deleting run their checks first and write inside a transaction that is
 * rolled back unless it is committed. Navegando marks the stretches where code, not the user,
 * fills the controls; sincronizando_ does the same between grid and table.
 */
#include "core/kit/TFrmCadastro.h"

#include "core/data/UtilitBD.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "platform/ui/Maiusculas.h"

namespace {

// What the window's frame and the screen's margins take of the screen's width.
constexpr int kMolduras = 80;

}  // namespace

// Only forwards the two arrow clicks as signals; moving the table is left to the screen that
// connects to them.
TDbNavegador::TDbNavegador(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    prior_ = new QToolButton(this);
    prior_->setObjectName("nbPrior");
    prior_->setArrowType(Qt::LeftArrow);
    next_ = new QToolButton(this);
    next_->setObjectName("nbNext");
    next_->setArrowType(Qt::RightArrow);
    layout->addWidget(prior_);
    layout->addWidget(next_);
    connect(prior_, &QToolButton::clicked, this, &TDbNavegador::anteriorClicado);
    connect(next_, &QToolButton::clicked, this, &TDbNavegador::proximoClicado);
}

void TDbNavegador::setDicas(const QString& anterior, const QString& proximo)
{
    prior_->setToolTip(anterior);
    next_->setToolTip(proximo);
}

TFrmCadastro::TFrmCadastro(QWidget* parent) : QWidget(parent)
{
    // Closing the screen also destroys it, so a plain pointer to it is no longer valid after the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    areaDados_ = new QWidget(this);
    layout->addWidget(areaDados_, 1);

    PanBarra = new QFrame(this);
    PanBarra->setObjectName("PanBarra");
    PanBarra->setFrameShape(QFrame::Panel);
    PanBarra->setFrameShadow(QFrame::Sunken);
    auto* barra = new QHBoxLayout(PanBarra);
    barra->addStretch();
    BtnGravar = botao(PanBarra, "PanBtnGravar", "BtnGravar", "&GRAVAR");
    BtnExcluir = botao(PanBarra, "PanBtnExcluir", "BtnExcluir", "&EXCLUIR");
    BtnLimpar = botao(PanBarra, "PanBtnLimpar", "BtnLimpar", "&NOVO");
    BtnImprimir = botao(PanBarra, "PanBtnPesquisar", "BtnImprimir", "&IMPRIMIR");
    DbnNavega = new TDbNavegador(PanBarra);
    DbnNavega->setObjectName("DbnNavega");
    // Stays disabled until a button state turns it on: the slots below use tabela_, which does not
    // exist before configura.
    DbnNavega->setEnabled(false);
    barra->addWidget(DbnNavega);
    BtnCancelar = botao(PanBarra, "PanBtnCancelar", "BtnCancelar", "&CANCELAR");
    barra->addStretch();
    layout->addWidget(PanBarra);

    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnLimpar, &QPushButton::clicked, this, [this] { BtnLimparClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
    // Moves the table first and only then shows the record, because DbnNavegaClick displays
    // whatever row the table is on. An error in the move is reported and the screen keeps what it
    // had.
    auto navega = [this](bool proximo) {
        try {
            proximo ? tabela_->next() : tabela_->prior();
            DbnNavegaClick();
        } catch (const std::exception& e) {
            reportaErro(e);
        }
    };
    connect(DbnNavega, &TDbNavegador::anteriorClicado, this, [navega] { navega(false); });
    connect(DbnNavega, &TDbNavegador::proximoClicado, this, [navega] { navega(true); });
    // CANCELAR is the form's cancel button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works only while the focus is in this screen or one of its children, so several
    // screens in one window do not compete for it.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] {
        if (BtnCancelar->isEnabled())
            BtnCancelar->click();
    });
}

TFrmCadastro::~TFrmCadastro() = default;

// Puts a disabled button in its own raised panel and appends the panel to the bar, whose layout
// must already exist. The panel is the button's parent, so moving the button within the bar means
// moving the panel.
QPushButton* TFrmCadastro::botao(QFrame* barra, const QString& painel, const QString& nome, const QString& texto)
{
    auto* pan = new QFrame(barra);
    pan->setObjectName(painel);
    pan->setFrameShape(QFrame::Panel);
    pan->setFrameShadow(QFrame::Raised);
    auto* layout = new QHBoxLayout(pan);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* b = new QPushButton(texto, pan);
    b->setObjectName(nome);
    b->setEnabled(false);
    // Keeps Enter in an edit from pressing this button when the screen sits inside a dialog.
    b->setAutoDefault(false);
    layout->addWidget(b);
    barra->layout()->addWidget(pan);
    return b;
}

// Adds a screen's own button. HabilitaBotoes does not handle it, so it starts enabled and the
// screen that asked for it controls it afterwards.
QPushButton* TFrmCadastro::botaoNaBarra(const QString& painel, const QString& nome, const QString& texto)
{
    QPushButton* b = botao(PanBarra, painel, nome, texto);
    auto* layout = static_cast<QHBoxLayout*>(PanBarra->layout());
    // Before the bar's closing stretch.
    layout->removeWidget(b->parentWidget());
    // The standard bar holds 8 items: stretch, four panels, navigator, cancel panel, stretch.
    // botao appends the new panel as the ninth; once it is removed the count is 8 again, and
    // inserting at 7 puts it just ahead of the last stretch.
    layout->insertWidget(layout->count() - 1, b->parentWidget());
    b->setEnabled(true);
    return b;
}

// Connects the screen to its table. The controls must already be in areaDados_, since they are
// looked up by name here, and the binding needs its name lists before control() is asked for the
// key.
void TFrmCadastro::configura(const Configuracao& c)
{
    config_ = c;
    if (windowTitle().isEmpty())
        setWindowTitle(areaDados_->windowTitle());
    tabela_ = new db::TableDataSet(App::instance().DtbRADEZE(), c.tabela, this);
    tabela_->setIndexFieldNames(c.camposIndice);
    binding_ = new TDBInterFace(this);
    binding_->setObjectName(c.nomeBinding);
    binding_->setDataSet(tabela_);
    binding_->setKeyStrings(c.chaves);
    binding_->setWindowsStrings(c.janelas);
    binding_->setRequiredFields(c.obrigatorios);

    // An edit asks for upper case through its "maiusculas" property. The validator belongs to the
    // edit and replaces one it had before.
    for (QLineEdit* e : areaDados_->findChildren<QLineEdit*>())
        if (e->property("maiusculas").toBool())
            e->setValidator(new ui::Maiusculas(e));

    // The first name in chaves has to be a line edit; for another kind of control the cast gives
    // null and the assertion stops a debug build.
    chave_ = qobject_cast<QLineEdit*>(binding_->control(c.chaves.value(0)));
    Q_ASSERT(chave_);
    // The user may type the key in a different edit from the bound one. Focus and the search on
    // leaving use digitada_, while BuscaChave reads chave_; TransfereChave runs between the two.
    digitada_ = c.chaveDigitada.isEmpty() ? chave_ : areaDados_->findChild<QLineEdit*>(c.chaveDigitada);
    Q_ASSERT(digitada_);
    // Either every change of the key text searches, or the search waits until the typed edit loses
    // the focus (eventFilter). In the first case Navegando stops the search when code is filling
    // the key.
    if (c.busca == Busca::AoAlterar)
        connect(chave_, &QLineEdit::textChanged, this, [this] {
            if (!Navegando)
                BuscaChave();
        });
    else
        digitada_->installEventFilter(this);

    BtnGravar->setToolTip(c.dicaGravar);
    BtnExcluir->setToolTip(c.dicaExcluir);
    BtnLimpar->setToolTip(c.dicaLimpar);
    BtnImprimir->setToolTip(c.dicaImprimir);
    BtnCancelar->setToolTip(c.dicaCancelar);
    DbnNavega->setDicas(c.dicaAnterior, c.dicaProximo);

    if (!c.grade.isEmpty()) {
        grade_ = areaDados_->findChild<QTableView*>(c.grade);
        Q_ASSERT(grade_);
        modelo_ = new db::DataSetModel(*tabela_, c.colunas, this);
        grade_->setModel(modelo_);
        ui::AjustaColunas(*grade_);
        grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade_->setSelectionMode(QAbstractItemView::SingleSelection);
        grade_->verticalHeader()->hide();
        grade_->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { color: blue; }"));
        // Has to come after setModel, which gives the view a new selection model; a connection
        // made earlier would stay on the old one.
        connect(grade_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) { gradeMovida(atual.row()); });
        // Rows the model reads in before its window keep the rows on screen where they were.
        auto topo = std::make_shared<int>(-1);
        // Remembers the top visible row before rows enter at the front, and -1 for other
        // insertions. With row 3 on top and rows 0 to 49 inserted, the old top row is now 3 + 49 +
        // 1 = 53, and the next slot scrolls there. The shared pointer keeps the value alive for
        // both lambdas after configura returns.
        connect(modelo_, &QAbstractItemModel::rowsAboutToBeInserted, grade_,
                [this, topo](const QModelIndex&, int primeira) { *topo = primeira == 0 ? grade_->rowAt(0) : -1; });
        connect(modelo_, &QAbstractItemModel::rowsInserted, grade_, [this, topo](const QModelIndex&, int primeira, int ultima) {
            if (primeira == 0 && *topo >= 0)
                grade_->scrollTo(modelo_->index(*topo + ultima + 1, 0), QAbstractItemView::PositionAtTop);
        });
        connect(tabela_, &db::DataSet::currentChanged, this, &TFrmCadastro::sincronizaGrade);
    }
    ligaAlteracoes();
}

// Makes the first edit of a bound control enable saving. Key controls are left out, because a
// change there means looking for another record, not altering this one.
void TFrmCadastro::ligaAlteracoes()
{
    auto marca = [this] { MarcaAlteracao(); };
    for (const QString& entry : config_.janelas) {
        // Drops the stored-values part of an entry: "ChbAtivo:AI" gives "ChbAtivo".
        const QString nome = entry.section(':', 0, 0).trimmed();
        if (config_.chaves.contains(nome, Qt::CaseInsensitive))
            continue;
        QWidget* w = binding_->control(nome);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::textChanged, this, marca);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            connect(m, &QPlainTextEdit::textChanged, this, marca);
        else if (auto* m = qobject_cast<QTextEdit*>(w))
            connect(m, &QTextEdit::textChanged, this, marca);
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            connect(b, &QCheckBox::toggled, this, marca);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            for (QRadioButton* r : g->findChildren<QRadioButton*>())
                connect(r, &QRadioButton::toggled, this, marca);
    }
}

// A screen that does not ask for permission lets everyone save; otherwise the group of the logged
// user decides.
bool TFrmCadastro::podeGravar() const { return !config_.exigePermissao || PodeGravar(App::instance().session().Cod_Grp); }

// For each button 0 disables, 1 enables and any other value leaves it as it is. Saving, new and
// deleting also need the permission, so a 1 without it disables them; cancel, navigation and
// printing do not depend on it.
void TFrmCadastro::HabilitaBotoes(int gravar, int cancelar, int navega, int imprimir, int novo, int excluir)
{
    const bool pode = podeGravar();
    auto aplica = [](QWidget* w, int estado, bool permitido) {
        if (estado == 0)
            w->setEnabled(false);
        else if (estado == 1)
            w->setEnabled(permitido);
    };
    aplica(BtnGravar, gravar, pode);
    aplica(BtnCancelar, cancelar, true);
    aplica(DbnNavega, navega, true);
    aplica(BtnImprimir, imprimir, true);
    aplica(BtnLimpar, novo, pode);
    aplica(BtnExcluir, excluir, pode);
}

// With a sequence the key can stay blank until the save draws it, so an empty table opens ready
// for a first record. Without one every button starts off until a key is typed or a control
// changed.
TFrmCadastro::Estado TFrmCadastro::EstadoTabelaVazia() const
{
    return config_.sequencia.isEmpty() ? Estado{0, 0, 0, 0, 0, 0} : kAlterado;
}

// An error raised before configura has no binding to name the field, so it is shown without a
// caption.
void TFrmCadastro::MostraErro(const std::exception& e, erros::Operacao op) const
{
    erros::Mostra(e, op, binding_ ? binding_->RotuloDoErro(e) : QString());
}

QStringList TFrmCadastro::UsosDoRegistro() { return binding_->Usos(); }

bool TFrmCadastro::ChaveConfere(bool gravando)
{
    return TransfereChave() && ChaveConfere(*binding_, *tabela_, gravando, [this] { BuscaChave(); });
}

// Tells whether a button may act on the record the key names. If the screen shows 5 and the user
// types 8, saving goes on only when 8 does not exist, as a new record; when 8 exists it is shown
// and the answer is false, so its data is not overwritten unseen. Deleting accepts only the record
// already shown.
bool TFrmCadastro::ChaveConfere(TDBInterFace& binding, db::TableDataSet& tabela, bool gravando,
                                const std::function<void()>& mostra)
{
    if (binding.keyIsCurrent())
        return true;
    bool existe = false;
    try {
        binding.setMode(TDBInterFace::moExact);
        existe = binding.locate(tabela);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    if (gravando && !existe)
        return true;
    mostra();
    return false;
}

void TFrmCadastro::mostraDepois(bool encontrado)
{
    if (encontrado) {
        FormataExibicao();
        HabilitaBotoes(kMostrado);
    } else {
        HabilitaBotoes(kSemRegistro);
    }
}

// Leaves the binding in the given mode and lets errors through, so callers catch them and set
// moExact again afterwards.
void TFrmCadastro::exibe(TDBInterFace::TMode modo)
{
    binding_->setMode(modo);
    binding_->Display();
}

void TFrmCadastro::MostraRegistro(TDBInterFace::TMode modo)
{
    try {
        exibe(modo);
        mostraDepois(binding_->Seek());
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    // Runs after an error too, so later lookups go by the exact key again.
    binding_->setMode(TDBInterFace::moExact);
}

// Acts only while saving is disabled, so further typing does not reset the buttons, and ignores
// the changes made while a record is being loaded.
void TFrmCadastro::MarcaAlteracao()
{
    if (!BtnGravar->isEnabled() && !Navegando)
        HabilitaBotoes(kAlterado);
}

// Before the screen is first sized: its tabs, all of them, in view.
bool TFrmCadastro::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // The room the tabs may take: on a screen 1366 wide, 1366 - 80 = 1286.
        const int largura = screen()->availableGeometry().width() - kMolduras;
        for (QTabWidget* abas : areaDados_->findChildren<QTabWidget*>())
            ui::MostraTodasAsAbas(*abas, largura);
    }
    return QWidget::event(event);
}

void TFrmCadastro::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event also comes when a hidden or minimised window returns; the flag keeps that from
    // jumping back to the first record.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFrmCadastro::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// Searches when the typed key loses the focus; installed only on screens that do not search at
// each change.
bool TFrmCadastro::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == digitada_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // When FocusOut arrives the application already reports the widget that receives the
        // focus, or null when none in this program does.
        QWidget* destino = QApplication::focusWidget();
        // Leaving for the bar (a button or the navigator) or for another window is not leaving the key.
        const bool paraBarra = destino && PanBarra->isAncestorOf(destino);
        // Still, a typed key that names another stored record shows it before the bar acts.
        if (!Navegando && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // Passing true leaves a key that names no record as typed, so the save button can
            // insert it, whereas BuscaChave would blank the other controls.
            if (paraBarra)
                ChaveConfere(true);
            else if (TransfereChave())
                BuscaChave();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the table and shows its first record. Navegando is on throughout, so filling the controls
// neither starts a key search nor marks the record as altered.
void TFrmCadastro::FormShow()
{
    Navegando = true;
    try {
        if (!tabela_->isOpen())
            tabela_->open();
        exibe(TDBInterFace::moFirst);
        if (binding_->Seek()) {
            FormataExibicao();
            HabilitaBotoes(kMostrado);
        } else {
            HabilitaBotoes(EstadoTabelaVazia());
        }
        digitada_->setFocus();
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    binding_->setMode(TDBInterFace::moExact);
    Navegando = false;
}

void TFrmCadastro::BuscaChave()
{
    const QString texto = chave_->text().trimmed();
    // A blank key, or one the screen's own check refuses, is not searched; the other controls keep
    // their contents and only the buttons change.
    if (texto.isEmpty() || (config_.validaChave && !config_.validaChave(chave_))) {
        HabilitaBotoes(kSemRegistro);
        return;
    }
    try {
        binding_->setMode(TDBInterFace::moExact);
        {
            // The key edits are bound too: showing the record must not start another search.
            std::vector<std::unique_ptr<QSignalBlocker>> silencio;
            // The blockers live until the end of this block, past Display. Only the keys are
            // silenced: the other controls still report changes and may set the altered state,
            // which the buttons set after the block replace.
            for (const QString& nome : config_.chaves)
                if (QWidget* w = binding_->control(nome))
                    silencio.push_back(std::make_unique<QSignalBlocker>(w));
            binding_->Display();
        }
        if (binding_->Seek()) {
            FormataExibicao();
            HabilitaBotoes(kMostrado);
        } else {
            // The key names no record, so what is typed next is a new one and saving is allowed.
            HabilitaBotoes(kAlterado);
        }
    } catch (const std::exception& e) {
        reportaErro(e);
    }
}

// Everything that can refuse or ask runs before the transaction opens. The first check that fails
// ends the click, so the user gets one message at a time.
void TFrmCadastro::BtnGravarClick()
{
    if (!ChaveConfere(true))
        return;
    // A key drawn from its sequence inside the transaction may be blank until then.
    const QWidget* chaveGerada = config_.sequencia.isEmpty() ? nullptr : chave_;
    if (!ValidaCampos() || !binding_->verify_required(false, chaveGerada) || !binding_->verify_values(false))
        return;
    const QString digitada = chave_->text();
    bool gravou = false;
    // Kept apart from gravou, which the catch resets: this one still tells that the row had been
    // written before a later step failed, so the table must be read again.
    bool escreveu = false;
    try {
        ui::WaitCursor espera;
        // Leaving the block without commit rolls back. Declared after the wait cursor, it ends
        // first, and both are gone before an error is shown.
        db::Transaction transacao(App::instance().DtbRADEZE());
        if (!config_.sequencia.isEmpty()) {
            binding_->setMode(TDBInterFace::moExact);
            // A stored key is kept and updated. Any other key, typed or blank, is replaced by a
            // number from the sequence: 12 typed with no such record, and 57 drawn, saves 57. The
            // blocker keeps the new number from starting a search.
            if (!binding_->locate(*tabela_)) {
                const QSignalBlocker silencio(chave_);
                chave_->setText(QString::number(ObtemSequencia(config_.sequencia)));
            }
        }
        gravou = binding_->save(true);
        escreveu = gravou;
        if (gravou) {
            // Shares the transaction with the main record, so a failure here undoes both.
            GravaComplementos();
            transacao.commit();
        }
    } catch (const std::exception& e) {
        // The transaction is rolled back by now.
        gravou = false;
        desfazGravacao(digitada, escreveu);
        reportaErro(e);
        HabilitaBotoes(kMantem);
        return;
    }
    // The save refused without throwing; the transaction has already ended uncommitted, so the
    // screen is put back as after an error.
    if (!gravou) {
        desfazGravacao(digitada, escreveu);
        HabilitaBotoes(kMantem);
        return;
    }
    HabilitaBotoes(kMostrado);
    digitada_->setFocus();
    // The record is committed by now; a failure here is reported but does not undo it.
    try {
        AposGravar();
    } catch (const std::exception& e) {
        reportaErro(e);
    }
}

// Must run after the rollback, because refresh reads the stored rows again. If the key was blank
// and 57 was drawn, it goes back to blank.
void TFrmCadastro::desfazGravacao(const QString& digitada, bool escreveu)
{
    // A number given back by the rollback must not stay on the screen; nor a record that was not kept.
    if (chave_->text() != digitada) {
        const QSignalBlocker silencio(chave_);
        chave_->setText(digitada);
    }
    if (escreveu) {
        try {
            tabela_->refresh();
        } catch (const std::exception& e) {
            // Caught here so that the caller can still report the error that made the save fail.
            reportaErro(e);
        }
    }
}

// Asks for confirmation last, so the user is not asked about a record that the screen's rule or
// its uses would refuse. It also runs before the transaction, so no rows stay locked while the
// question waits.
bool TFrmCadastro::podeExcluir()
{
    if (!ValidaExclusao())
        return false;
    QStringList usos;
    try {
        usos = UsosDoRegistro();
    } catch (const std::exception& e) {
        MostraErro(e, erros::Operacao::Exclusao);
        return false;
    }
    if (!usos.isEmpty()) {
        ui::Prompts::error(erros::MensagemEmUso(usos));
        return false;
    }
    return ConfirmaExclusao();
}

void TFrmCadastro::BtnExcluirClick()
{
    if (!ChaveConfere(false))
        return;
    Navegando = true;
    bool excluiu = false;
    if (podeExcluir()) {
        try {
            ui::WaitCursor espera;
            db::Transaction transacao(App::instance().DtbRADEZE());
            // A false from either call leaves the block without commit, which undoes whatever
            // AntesDeExcluir wrote. True skips the binding's question, already asked in
            // podeExcluir.
            if (AntesDeExcluir() && binding_->Delete(true)) {
                transacao.commit();
                excluiu = true;
            }
        } catch (const std::exception& e) {
            // Rolled back by now: what the table shows is read again, and a row another workstation started
            // using meanwhile is named by its screens.
            try {
                // A failure of this refresh is dropped so that the original error is the one
                // shown.
                tabela_->refresh();
            } catch (const std::exception&) {
            }
            QStringList usos;
            const auto* dbe = dynamic_cast<const db::DbError*>(&e);
            // 23503 is the SQLSTATE of a foreign key violation: another row refers to this one.
            // Usos is asked again because the check before the transaction had found none.
            if (dbe && dbe->sqlState() == QLatin1String("23503")) {
                try {
                    usos = UsosDoRegistro();
                } catch (const std::exception&) {
                }
            }
            // The list is also empty when the second lookup failed; the database error is shown
            // then.
            if (usos.isEmpty())
                MostraErro(e, erros::Operacao::Exclusao);
            else
                ui::Prompts::error(erros::MensagemEmUso(usos));
        }
    }
    if (excluiu) {
        try {
            // The deleted record is still in the controls, so the first remaining one takes its
            // place; with no rows left the screen goes to the no-record state.
            exibe(TDBInterFace::moFirst);
            mostraDepois(binding_->Seek());
        } catch (const std::exception& e) {
            reportaErro(e);
        }
        digitada_->setFocus();
        binding_->setMode(TDBInterFace::moExact);
    } else {
        HabilitaBotoes(kMantem);
    }
    try {
        // Called whether or not the record was deleted, with the result as argument, and while
        // Navegando is still on.
        AposExcluir(excluiu);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    Navegando = false;
}

void TFrmCadastro::BtnLimparClick()
{
    Navegando = true;
    ui::WaitCursor espera;
    // False clears the key edits as well; Navegando keeps that from starting a search on a blank
    // key.
    binding_->Clear(false);
    HabilitaBotoes(kSemRegistro);
    AposLimpar();
    digitada_->setFocus();
    Navegando = false;
}

// Discards what was typed by showing a stored record again. With cancelaNoCorrente that is the one
// the table is on; when there is none, or without that option, the first.
void TFrmCadastro::BtnCancelarClick()
{
    Navegando = true;
    try {
        bool encontrado = false;
        if (config_.cancelaNoCorrente) {
            exibe(TDBInterFace::moByPass);
            encontrado = binding_->Seek();
        }
        if (!encontrado) {
            exibe(TDBInterFace::moFirst);
            encontrado = binding_->Seek();
        }
        mostraDepois(encontrado);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    binding_->setMode(TDBInterFace::moExact);
    digitada_->setFocus();
    Navegando = false;
}

void TFrmCadastro::BtnImprimirClick()
{
    try {
        Imprime();
    } catch (const std::exception& e) {
        reportaErro(e);
    }
}

// Expects the table to have moved already. When it has no current record the controls and buttons
// stay as they were.
void TFrmCadastro::DbnNavegaClick()
{
    Navegando = true;
    try {
        exibe(TDBInterFace::moByPass);
        if (binding_->Seek()) {
            FormataExibicao();
            HabilitaBotoes(kMostrado);
        }
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    binding_->setMode(TDBInterFace::moExact);
    Navegando = false;
}

void TFrmCadastro::FormClose()
{
    // The table exists only after configura, and a screen may be closed before that.
    if (tabela_)
        tabela_->close();
}

// Makes the grid follow the table. Selecting a row fires currentRowChanged, which would move the
// table again through gradeMovida; sincronizando_ breaks that circle. A table without a current
// row clears the selection.
void TFrmCadastro::sincronizaGrade()
{
    if (!grade_ || sincronizando_)
        return;
    sincronizando_ = true;
    try {
        const int linha = modelo_->currentRow();
        if (linha >= 0) {
            const QModelIndex indice = modelo_->index(linha, 0);
            grade_->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            grade_->scrollTo(indice);
        } else {
            grade_->selectionModel()->clear();
        }
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    sincronizando_ = false;
}

// Makes the table follow the grid. Moves that came from sincronizaGrade, an invalid row, and a
// table that is closed or not in Browse state are ignored, so a click in the grid does not move a
// table in the middle of an edit.
void TFrmCadastro::gradeMovida(int linha)
{
    if (sincronizando_ || linha < 0 || !tabela_->isOpen() || tabela_->state() != db::DataSet::State::Browse)
        return;
    try {
        // moveTo changes the current row and so calls sincronizaGrade; the flag stops it there,
        // and is released before the record is shown.
        sincronizando_ = true;
        const bool moveu = modelo_->moveTo(linha);
        sincronizando_ = false;
        if (!moveu)
            return;
        Navegando = true;
        MostraRegistro(TDBInterFace::moByPass);
        Navegando = false;
    } catch (const std::exception& e) {
        sincronizando_ = false;
        reportaErro(e);
    }
}
