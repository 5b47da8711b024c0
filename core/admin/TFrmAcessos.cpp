/*
 * Runs a three-tab window where user groups, users and the functions each group may use are
 * maintained in the database. The first show applies the session's rights to the tabs, opens the
 * first visible one and loads its data; each later tab change loads again. Groups and users pass
 * through a TDBInterFace that copies a record to and from the edits, while writes go through
 * stored procedures followed by a fresh read. The access tab has no bound record: it moves
 * functions between two lists by button or by drag. Navegando is held true while code fills the
 * fields, so that only the user's typing switches the buttons to editing, and iniciado_ holds back
 * tab events until the rights are applied.
 */
#include "core/admin/TFrmAcessos.h"

#include "core/admin/TFrmConUsu.h"
#include "core/admin/TFrmImAcesso.h"
#include "core/data/Datas.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/Utilit.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/db/TableDataSet.h"
#include "platform/db/VerificadorSenha.h"
#include "platform/report/Output.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "ui_TFrmAcessos.h"

#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

// The column order is a contract: setWindowsStrings in the constructor pairs controls with these
// eight columns by position, and column 0 is read as the user's code. The password column is a
// typed NULL, so the password edit has a column to bind to while no stored password is fetched.
const char* const kQryUsuarios =
    "SELECT Cod_Usu, Cod_Grp, Cod_Pro, Num_Cnt, Nom_Usu, CAST(NULL AS varchar) AS Dsc_Snh, Flg_Sit, Obs_Usu "
    "FROM TbUsuarios ORDER BY Nom_Usu, Cod_Usu";

// Entries are "control:label". The code must stay first in both lists, because saving a new record
// drops first() from the required fields. The password entry is dropped by its whole text, so the
// literal in gravaUsuario must match it exactly.
const QStringList kObrigatoriosGrupo = {QStringLiteral("EdtCodGrp:Código"), QStringLiteral("EdtDscGrp:Nome")};
const QStringList kObrigatoriosUsuario = {QStringLiteral("EdtCod_Usu:Código"), QStringLiteral("EdtNom_Usu:Nome"),
                                          QStringLiteral("EdtDsc_Snh:Senha"), QStringLiteral("EdtJanGrupo:Grupo")};


// Lets optional columns be stored as NULL instead of an empty string: "  " gives a null value, "
// 12 " gives "12".
QVariant textoOuNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
}

}  // namespace

// Builds the bindings and the signal connections without opening a data set; loading waits for the
// first show, when the session's rights decide which tab comes up.
TFrmAcessos::TFrmAcessos(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TFrmAcessos>())
{
    ui->setupUi(this);
    // The window deletes itself once closed, so pointers to it must not be kept past close().
    setAttribute(Qt::WA_DeleteOnClose);
    db::Connection& conexao = App::instance().DtbRADEZE();

    TbGrpUsu = new db::TableDataSet(conexao, QStringLiteral("TbGrpUsu"), this);
    // Previous and next therefore walk the groups by name. gravaGrupo lifts this order for a
    // moment to find a group by its code.
    TbGrpUsu->setIndexFieldNames(QStringLiteral("Dsc_Grp"));
    DbiGrpUsu = new TDBInterFace(this);
    DbiGrpUsu->setObjectName(QStringLiteral("DbiGrpUsu"));
    DbiGrpUsu->setDataSet(TbGrpUsu);
    DbiGrpUsu->setKeyStrings({QStringLiteral("EdtCodGrp")});
    // The letters after the colon are the stored values for ticked and unticked, the same S and N
    // that gravaGrupo sends.
    DbiGrpUsu->setWindowsStrings({QStringLiteral("EdtCodGrp"), QStringLiteral("EdtDscGrp"), QStringLiteral("ChbGrpAdm:SN")});
    DbiGrpUsu->setRequiredFields(kObrigatoriosGrupo);

    QryUsuarios = new db::QueryDataSet(conexao, kQryUsuarios, this);
    DbiAcessos = new TDBInterFace(this);
    DbiAcessos->setObjectName(QStringLiteral("DbiAcessos"));
    DbiAcessos->setDataSet(QryUsuarios);
    // The users' binding rests in this mode, showing the row under the query's cursor;
    // mostraUsuario returns to it after each display. The groups' binding rests in moExact
    // instead.
    DbiAcessos->setMode(TDBInterFace::moByPass);
    DbiAcessos->setKeyStrings({QStringLiteral("EdtCod_Usu")});
    // One entry for each column of kQryUsuarios, in its order. The empty last entry stands for
    // Obs_Usu, which has no control here.
    DbiAcessos->setWindowsStrings({QStringLiteral("EdtCod_Usu"), QStringLiteral("EdtJanGrupo"), QStringLiteral("EdtCodPro"),
                                   QStringLiteral("EdtJanCnt"), QStringLiteral("EdtNom_Usu"), QStringLiteral("EdtDsc_Snh"),
                                   QStringLiteral("ChbAtivo:AI"), QString()});
    DbiAcessos->setRequiredFields(kObrigatoriosUsuario);

    ui->EdtDscGrp->setValidator(new ui::Maiusculas(ui->EdtDscGrp));
    // At most 15 characters typed; a longer name stored elsewhere is still shown whole.
    ui->EdtNom_Usu->setValidator(new ui::Maiusculas(ui->EdtNom_Usu, QStringLiteral("[A-Z0-9 _]{0,15}")));
    // Both password edits accept the same characters, so whatever fits the first can be repeated
    // in the confirmation.
    for (QLineEdit* senha : {ui->EdtDsc_Snh, ui->EdtConfSenha})
        senha->setValidator(new ui::Maiusculas(senha, QStringLiteral("[A-Z0-9_]*")));
    // Server login names never hold blanks.
    connect(ui->EdtNom_Usu, &QLineEdit::editingFinished, this, [this] {
        // The text is set again only when it differs, since setText moves the cursor to the end
        // and clears the undo history.
        const QString trocado = TrocaEspacos(ui->EdtNom_Usu->text());
        if (trocado != ui->EdtNom_Usu->text())
            ui->EdtNom_Usu->setText(trocado);
    });

    // The look-up combos keep their key in the hidden edit that the binding reads and writes.
    connect(ui->DkcGrpUsu, &QComboBox::activated, this, [this](int i) {
        // activated fires for the user's choice and not for setCurrentIndex, so this direction and
        // the textChanged one below cannot drive each other in a loop.
        ui->EdtJanGrupo->setText(ui->DkcGrpUsu->itemData(i).toString());
    });
    connect(ui->DkcPlaConta, &QComboBox::activated, this, [this](int i) {
        ui->EdtJanCnt->setText(ui->DkcPlaConta->itemData(i).toString());
    });
    // The opposite direction: when the binding writes a key into the hidden edit, the combo
    // follows and shows its description.
    connect(ui->EdtJanGrupo, &QLineEdit::textChanged, this, [this](const QString& v) { sincronizaCombo(ui->DkcGrpUsu, v); });
    connect(ui->EdtJanCnt, &QLineEdit::textChanged, this, [this](const QString& v) { sincronizaCombo(ui->DkcPlaConta, v); });
    // Lets eventFilter turn the Delete key into "no account", a choice the combo's own list does
    // not offer.
    ui->DkcPlaConta->installEventFilter(this);
    ui->BtnPesqProfessor->setVisible(false);
    connect(ui->BtnPesqProfessor, &QPushButton::clicked, this, &TFrmAcessos::BtnPesqProfessorClick);
    connect(ui->ChbProfessor, &QCheckBox::clicked, this, &TFrmAcessos::ChbProfessorClick);

    // Controls that make a record count as changed. The two code edits are left out, because the
    // program fills them and not the user.
    auto marca = [this] { MarcaAlteracao(); };
    for (QLineEdit* e : {ui->EdtDscGrp, ui->EdtNom_Usu, ui->EdtDsc_Snh, ui->EdtConfSenha, ui->EdtJanGrupo, ui->EdtJanCnt,
                         ui->EdtCodPro})
        connect(e, &QLineEdit::textChanged, this, marca);
    for (QCheckBox* c : {ui->ChbGrpAdm, ui->ChbAtivo, ui->ChbProfessor})
        connect(c, &QCheckBox::toggled, this, marca);

    connect(ui->BtnGravar, &QPushButton::clicked, this, &TFrmAcessos::BtnGravarClick);
    connect(ui->BtnExcluir, &QPushButton::clicked, this, &TFrmAcessos::BtnExcluirClick);
    connect(ui->BtnLimpar, &QPushButton::clicked, this, &TFrmAcessos::BtnLimparClick);
    connect(ui->BtnCancelar, &QPushButton::clicked, this, &TFrmAcessos::BtnCancelarClick);
    connect(ui->BtnImprimir, &QPushButton::clicked, this, &TFrmAcessos::BtnImprimirClick);
    connect(ui->BtnPesquisar, &QPushButton::clicked, this, &TFrmAcessos::BtnPesquisarClick);
    connect(ui->DbnNavega, &TDbNavegador::anteriorClicado, this, [this] { navega(false); });
    connect(ui->DbnNavega, &TDbNavegador::proximoClicado, this, [this] { navega(true); });
    // Hiding tabs in Inicia can change the current one; such changes must not load data before the
    // rights are settled.
    connect(ui->PgcAcessos, &QTabWidget::currentChanged, this, [this] {
        if (iniciado_)
            AbaAlterada();
    });

    connect(ui->DkcGrpUsu1, &QComboBox::currentIndexChanged, this, &TFrmAcessos::DkcGrpUsu1Change);
    for (QListWidget* lista : {ui->LbxFuncao, ui->LbxAcessos}) {
        lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lista->setDragEnabled(true);
        lista->setAcceptDrops(true);
        lista->setDragDropMode(QAbstractItemView::DragDrop);
        // Mouse and drop events of an item view arrive at its viewport, so a filter on the list
        // widget itself would miss them.
        lista->viewport()->installEventFilter(this);
        connect(lista, &QListWidget::itemSelectionChanged, this, &TFrmAcessos::atualizaBotoesAcessos);
        connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ui->PnFuncao->setText(item->text()); });
    }
    connect(ui->BtnInsAcessos, &QPushButton::clicked, this, &TFrmAcessos::concede);
    connect(ui->BtnDelAcessos, &QPushButton::clicked, this, &TFrmAcessos::remove);
    ui->BtnInsAcessos->setEnabled(false);
    ui->BtnDelAcessos->setEnabled(false);
}

TFrmAcessos::~TFrmAcessos() = default;

// A window may be shown many times, for instance after being restored; iniciado_ keeps the later
// ones from reloading and throwing away what is being typed.
void TFrmAcessos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!iniciado_)
        Inicia();
}

void TFrmAcessos::closeEvent(QCloseEvent* event)
{
    TbGrpUsu->close();
    QryUsuarios->close();
    QWidget::closeEvent(event);
}

// Applies the group's rights to the tabs, then opens the first one left visible. With none left it
// tells the user and closes the window.
void TFrmAcessos::Inicia()
{
    iniciado_ = false;
    const int grupo = App::instance().session().Cod_Grp;
    try {
        for (QWidget* aba : {ui->TbsAcessos, ui->TbsUsuarios, ui->TbsGrupos})
            HabilitaPorAcesso(aba, grupo);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    // The order of this list is the order of preference: with the groups tab hidden, for example,
    // the window opens on the users tab.
    QWidget* primeira = nullptr;
    for (QWidget* aba : {ui->TbsGrupos, ui->TbsUsuarios, ui->TbsAcessos}) {
        if (ui->PgcAcessos->isTabVisible(ui->PgcAcessos->indexOf(aba))) {
            primeira = aba;
            break;
        }
    }
    // Set before the message box below, whose event loop could deliver another show event and
    // enter Inicia a second time.
    iniciado_ = true;
    if (!primeira) {
        ui::Prompts::information(QStringLiteral("Este usuário não tem acesso a nenhuma função do cadastro de acesso ao sistema."));
        // Closed once the window has finished showing; inside a child window, the child window goes.
        QWidget* janela = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
        QMetaObject::invokeMethod(janela, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    {
        // Changing the tab emits nothing when it is already the current one, so the signal is
        // silenced and AbaAlterada is called by hand: it runs exactly once in both cases.
        const QSignalBlocker silencio(ui->PgcAcessos);
        ui->PgcAcessos->setCurrentWidget(primeira);
    }
    AbaAlterada();
}

TFrmAcessos::Aba TFrmAcessos::abaAtual() const
{
    QWidget* atual = ui->PgcAcessos->currentWidget();
    if (atual == ui->TbsUsuarios)
        return Aba::Usuarios;
    if (atual == ui->TbsAcessos)
        return Aba::Acessos;
    return Aba::Grupos;
}

void TFrmAcessos::reportaErro(const std::exception& e) const { erros::Mostra(e); }

// Loads the tab just entered from the database. An error is shown here, and the window stays open.
void TFrmAcessos::AbaAlterada()
{
    try {
        switch (abaAtual()) {
        case Aba::Grupos: abreGrupos(); break;
        case Aba::Usuarios: abreUsuarios(); break;
        case Aba::Acessos: abreAcessos(); break;
        }
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    // The opening methods clear the flag at their end, which an exception skips. Left on, it would
    // keep MarcaAlteracao from ever enabling the save button.
    Navegando = false;
}

void TFrmAcessos::abreGrupos()
{
    ui->PanBarra->setVisible(true);
    ui->BtnPesquisar->setVisible(false);
    if (!TbGrpUsu->isOpen())
        TbGrpUsu->open();
    // Must be on before the fields are filled, or their textChanged signals would be taken for the
    // user's edits.
    Navegando = true;
    aposMostrar(mostraGrupo(TDBInterFace::moFirst));
    Navegando = false;
}

// Fills both look-up combos before showing a user, because sincronizaCombo can only select a key
// that is already among the items.
void TFrmAcessos::abreUsuarios()
{
    ui->PanBarra->setVisible(true);
    ui->BtnPesquisar->setVisible(true);
    const SessionState& sessao = App::instance().session();
    db::Connection& conexao = App::instance().DtbRADEZE();
    Navegando = true;
    {
        const QSignalBlocker silencio(ui->DkcPlaConta);
        ui->DkcPlaConta->clear();
        db::Query contas(conexao, "SELECT Num_Cnt, Nom_Cnt FROM TbPlaConta WHERE Sgl_Uni = :Sgl_Uni ORDER BY Num_Cnt");
        contas.bind("Sgl_Uni", sessao.Sgl_Uni).exec();
        while (contas.next())
            ui->DkcPlaConta->addItem(contas.value("Num_Cnt").asString() + " - " + contas.value("Nom_Cnt").asString(),
                                     contas.value("Num_Cnt").asString());
        // Shows what the bound text holds: a user without an account shows none, not the first one listed.
        sincronizaCombo(ui->DkcPlaConta, ui->EdtJanCnt->text());
    }
    {
        // A group that is not an administrators' group places its users only in groups like its own.
        const QSignalBlocker silencio(ui->DkcGrpUsu);
        ui->DkcGrpUsu->clear();
        // A NULL parameter switches the filter off: a session of an administrators' group ("S")
        // binds NULL and lists every group, another one binds "N" and lists the groups marked "N".
        // The CAST gives the parameter a type, which IS NULL alone does not.
        db::Query grupos(conexao, "SELECT Cod_Grp, Dsc_Grp FROM TbGrpUsu "
                                  "WHERE (Flg_GrpAdm = :FLG_GRPADM OR CAST(:FLG_GRPADM AS varchar) IS NULL) "
                                  "ORDER BY Dsc_Grp");
        grupos.bind("FLG_GRPADM", sessao.Flg_GrpAdm == "S" ? QVariant() : QVariant(QStringLiteral("N"))).exec();
        // The key is kept as text because sincronizaCombo searches with the text of the hidden
        // edit. The access tab keeps an integer instead, since it reads the key back with toInt.
        while (grupos.next())
            ui->DkcGrpUsu->addItem(grupos.value("Dsc_Grp").asString(), grupos.value("Cod_Grp").asString());
        sincronizaCombo(ui->DkcGrpUsu, ui->EdtJanGrupo->text());
    }
    // Read anew at each entry to the tab, so users changed elsewhere since then appear.
    QryUsuarios->reopen();
    aposMostrar(mostraUsuario(TDBInterFace::moFirst));
    Navegando = false;
}

// Starts with no group chosen and both lists empty; choosing a group fills them. The button bar is
// hidden because it acts on a bound record and this tab has none.
void TFrmAcessos::abreAcessos()
{
    ui->PanBarra->setVisible(false);
    // The first item added to an empty combo becomes current, which would load the lists for a
    // group nobody chose. As the signal is blocked, the lists are emptied by hand below.
    const QSignalBlocker silencio(ui->DkcGrpUsu1);
    ui->DkcGrpUsu1->clear();
    db::Query grupos(App::instance().DtbRADEZE(), "SELECT Cod_Grp, Dsc_Grp FROM TbGrpUsu ORDER BY Dsc_Grp");
    grupos.exec();
    while (grupos.next())
        ui->DkcGrpUsu1->addItem(grupos.value("Dsc_Grp").asString(), grupos.value("Cod_Grp").asInt());
    ui->DkcGrpUsu1->setCurrentIndex(-1);
    ui->LbxFuncao->clear();
    ui->LbxAcessos->clear();
    ui->PnFuncao->clear();
    atualizaBotoesAcessos();
}

// An empty key and a key not listed both leave the combo blank. A session outside the
// administrators' groups that looks at an administrator sees no group name, while the hidden edit
// still holds the code and a save sends it unchanged.
void TFrmAcessos::sincronizaCombo(QComboBox* combo, const QString& valor)
{
    const QSignalBlocker silencio(combo);
    combo->setCurrentIndex(valor.isEmpty() ? -1 : combo->findData(valor));
}

// The mode chooses the record Display brings to the screen. Seek then runs in moExact to tell
// whether the code now shown belongs to a stored group, and that answer picks the button state in
// aposMostrar.
bool TFrmAcessos::mostraGrupo(TDBInterFace::TMode modo)
{
    DbiGrpUsu->setMode(modo);
    DbiGrpUsu->Display();
    DbiGrpUsu->setMode(TDBInterFace::moExact);
    return DbiGrpUsu->Seek();
}

// Shows a user and sets by hand the controls outside the binding: the confirmation would otherwise
// keep the previous user's text, and the teacher tick is derived from whether a teacher code is
// present.
bool TFrmAcessos::mostraUsuario(TDBInterFace::TMode modo)
{
    DbiAcessos->setMode(modo);
    DbiAcessos->Display();
    DbiAcessos->setMode(TDBInterFace::moByPass);
    ui->EdtConfSenha->clear();
    ui->ChbProfessor->setChecked(!ui->EdtCodPro->text().trimmed().isEmpty());
    ui->BtnPesqProfessor->setVisible(ui->ChbProfessor->isChecked());
    ui->EdtNom_Usu->setReadOnly(ui->ChbProfessor->isChecked());
    // A stored user keeps the teacher it was created for.
    ui->PanProfessor->setEnabled(!DbiAcessos->Seek());
    return DbiAcessos->Seek();
}

// Puts the users' query on the user of the code and shows it; false when there is no such user.
bool TFrmAcessos::mostraUsuarioPorCodigo(int codUsu)
{
    if (!QryUsuarios->isOpen())
        QryUsuarios->open();
    // A walk through the rows, as the query is sorted by name and not by code. On success the
    // cursor stays on the user, so previous and next continue from there.
    for (QryUsuarios->first(); !QryUsuarios->eof() && !QryUsuarios->isEmpty(); QryUsuarios->next()) {
        if (QryUsuarios->value(0).toInt() == codUsu)
            return mostraUsuario(TDBInterFace::moByPass);
    }
    return false;
}

// Found: everything but save and cancel is on. Not found: cancel and print alone. Save is off in
// both cases, which lets MarcaAlteracao notice the next edit.
void TFrmAcessos::aposMostrar(bool encontrado)
{
    if (encontrado)
        HabilitaBotoes(0, 0, 1, 1, 1, 1, 1);
    else
        HabilitaBotoes(0, 1, 0, 0, 1, 0, 0);
}

// Group 1, user 1 and the user of this session are kept from deletion.
bool TFrmAcessos::podeExcluirMostrado() const
{
    if (abaAtual() == Aba::Grupos)
        return ui->EdtCodGrp->text().trimmed().toInt() != 1;
    const int codUsu = ui->EdtCod_Usu->text().trimmed().toInt();
    return codUsu != 1 && codUsu != App::instance().session().Cod_Usu;
}

// Each argument is 0 for off, 1 for on and 2 for leave as it is. A request to enable delete
// becomes 0 when the record shown may not be deleted, so callers need not check that themselves.
void TFrmAcessos::HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navega, int pesquisa)
{
    auto aplica = [](QWidget* w, int estado) {
        if (estado != 2)
            w->setEnabled(estado == 1);
    };
    aplica(ui->BtnGravar, gravar);
    aplica(ui->BtnCancelar, cancelar);
    aplica(ui->BtnExcluir, excluir == 1 && !podeExcluirMostrado() ? 0 : excluir);
    aplica(ui->BtnLimpar, novo);
    aplica(ui->BtnImprimir, imprimir);
    aplica(ui->DbnNavega, navega);
    aplica(ui->BtnPesquisar, pesquisa);
}

// The save button doubles as the "already changed" flag: the first edit finds it off and switches
// to editing, later ones find it on and do nothing. Delete, new, navigation and search go off, so
// the user must save or cancel before leaving the record.
void TFrmAcessos::MarcaAlteracao()
{
    if (!ui->BtnGravar->isEnabled() && !Navegando && iniciado_ && abaAtual() != Aba::Acessos)
        HabilitaBotoes(1, 1, 0, 0, 1, 0, 0);
}

void TFrmAcessos::ChbProfessorClick()
{
    // The name of a teacher's user comes from the teacher.
    ui->BtnPesqProfessor->setVisible(ui->ChbProfessor->isChecked());
    ui->EdtNom_Usu->setReadOnly(ui->ChbProfessor->isChecked());
}

// Does two unrelated jobs: Delete on the account combo clears the account, and drags between the
// two function lists become grants or removals. Returning true keeps the event from the widget.
bool TFrmAcessos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->DkcPlaConta && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // setCurrentIndex does not emit activated, so the hidden edit is cleared separately; it is
        // the one that gets saved, and its textChanged marks the record as changed.
        ui->DkcPlaConta->setCurrentIndex(-1);
        ui->EdtJanCnt->clear();
        return true;
    }
    for (QListWidget* lista : {ui->LbxFuncao, ui->LbxAcessos}) {
        if (watched != lista->viewport())
            continue;
        QListWidget* outra = lista == ui->LbxFuncao ? ui->LbxAcessos : ui->LbxFuncao;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Remembers where a drag may begin. The event still goes on to the list, which needs
            // it for selecting and for starting the drag.
            origemArraste_ = lista;
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Only lines dragged from the other list are taken; a grant also needs a chosen group.
            auto* arraste = static_cast<QDragMoveEvent*>(event);
            // Dropping a line on the list it came from is refused. From LbxFuncao to LbxAcessos,
            // outra is LbxFuncao and matches the origin, so it is accepted once a group is chosen.
            const bool aceita = origemArraste_ == outra && (lista != ui->LbxAcessos || ui->DkcGrpUsu1->currentIndex() >= 0);
            if (aceita)
                arraste->acceptProposedAction();
            else
                arraste->ignore();
            return true;
        }
        // The drop is consumed here, so the list does not insert the lines itself; the change goes
        // to the database and both lists are read again from it.
        case QEvent::Drop: {
            auto* soltura = static_cast<QDropEvent*>(event);
            if (origemArraste_ == outra) {
                soltura->acceptProposedAction();
                if (lista == ui->LbxAcessos)
                    concede();
                else
                    remove();
            } else {
                soltura->ignore();
            }
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// When the save fails the buttons are left alone: save stays enabled and the typed values remain,
// so the user can correct them and try again.
void TFrmAcessos::BtnGravarClick()
{
    ui::WaitCursor espera;
    Navegando = true;
    const bool gravou = abaAtual() == Aba::Grupos ? gravaGrupo() : gravaUsuario();
    if (gravou)
        HabilitaBotoes(0, 0, 1, 1, 1, 1, 1);
    Navegando = false;
}

// Checks the required fields with one of them excused, then puts the full list back on the
// binding. An empty dispensado excuses none, as no entry is empty.
bool TFrmAcessos::camposPreenchidos(TDBInterFace* dbi, const QStringList& todos, const QString& dispensado)
{
    QStringList obrigatorios = todos;
    obrigatorios.removeAll(dispensado);
    dbi->setRequiredFields(obrigatorios);
    const bool preenchidos = dbi->verify_required(false);
    dbi->setRequiredFields(todos);
    return preenchidos;
}

bool TFrmAcessos::gravaGrupo()
{
    // Checked before the transaction: nothing waits on a message box while it is open. A new group's code
    // is drawn inside it.
    const QString codigoDigitado = ui->EdtCodGrp->text();
    // An empty code is what marks a group as new; the user does not type codes, they come from the
    // sequence.
    const bool novo = codigoDigitado.trimmed().isEmpty();
    if (!camposPreenchidos(DbiGrpUsu, kObrigatoriosGrupo, novo ? kObrigatoriosGrupo.first() : QString())) {
        ui->EdtDscGrp->setFocus();
        return false;
    }
    db::Connection& conexao = App::instance().DtbRADEZE();
    bool gravou = false;
    try {
        // Without the commit at the end of this block, leaving it by an exception undoes both the
        // drawn code and the write.
        db::Transaction transacao(conexao);
        if (novo)
            ui->EdtCodGrp->setText(QString::number(ObtemSequencia(QStringLiteral("Cod_Grp"))));
        conexao.execParams(QStringLiteral("SELECT SpGrvGrupoBD($1, $2, $3)"),
                           {ui->EdtCodGrp->text().trimmed().toInt(), ui->EdtDscGrp->text().trimmed(),
                            ui->ChbGrpAdm->isChecked() ? QStringLiteral("S") : QStringLiteral("N")});
        transacao.commit();
        gravou = true;
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    if (!gravou) {
        // A number given back by the rollback must not stay on the screen.
        ui->EdtCodGrp->setText(codigoDigitado);
        ui->EdtDscGrp->setFocus();
        return false;
    }
    // The group is already committed here. A failure to show it is reported on its own and must
    // not turn the result into a failed save.
    try {
        // The group as stored, under the table's cursor: found by its key, then listed by name again.
        TbGrpUsu->setIndexFieldNames(QString());
        mostraGrupo(TDBInterFace::moExact);
        TbGrpUsu->setIndexFieldNames(QStringLiteral("Dsc_Grp"));
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    return true;
}

// Everything that can stop to ask or warn the user comes before the transaction; inside it are the
// drawing of the code and one procedure call.
bool TFrmAcessos::gravaUsuario()
{
    // Done first because the search for an existing name, the verifier and the stored row must all
    // use the same spelling.
    ui->EdtNom_Usu->setText(TrocaEspacos(ui->EdtNom_Usu->text()));
    const QString senha = ui->EdtDsc_Snh->text().trimmed();
    if (senha != ui->EdtConfSenha->text().trimmed()) {
        ui::Prompts::error(QStringLiteral("Confirmação da Senha não confere."));
        ui->EdtDsc_Snh->setFocus();
        return false;
    }
    // An empty password of a stored user leaves its password as it is; one typed must be acceptable.
    if (!senha.isEmpty() && !ValidaSenha(senha).isEmpty()) {
        // ValidaSenha answers with an empty text when the password is acceptable; any other answer
        // ends the save here.
        ui->EdtDsc_Snh->setFocus();
        return false;
    }
    const bool novo = ui->EdtCod_Usu->text().trimmed().isEmpty();
    const QString nome = ui->EdtNom_Usu->text().trimmed();
    db::Connection& conexao = App::instance().DtbRADEZE();
    try {
        if (novo) {
            // Asked for new users, so that a name already taken gets a plain message before a code
            // is drawn.
            db::Query existe(conexao, "SELECT Nom_Usu FROM TbUsuarios WHERE Nom_Usu = :Nom_Usu");
            existe.bind("Nom_Usu", nome).exec();
            if (existe.first()) {
                ui::Prompts::error(QStringLiteral("Usuário já existe."));
                return false;
            }
        }
    } catch (const std::exception& e) {
        reportaErro(e);
        return false;
    }
    // Without the tick the teacher's code is dropped, and textoOuNulo then sends it as NULL.
    if (!ui->ChbProfessor->isChecked())
        ui->EdtCodPro->clear();
    // A new user's code is drawn inside the transaction; a stored user's empty password keeps the old one.
    if (!camposPreenchidos(DbiAcessos, kObrigatoriosUsuario, novo ? kObrigatoriosUsuario.first() : QStringLiteral("EdtDsc_Snh:Senha"))) {
        ui->EdtNom_Usu->setFocus();
        return false;
    }

    const QString codigoDigitado = ui->EdtCod_Usu->text();
    int codUsu = 0;
    try {
        // The password reaches the server as the verifier of its scrambled form only: neither the statement,
        // nor its values, nor the server's log ever hold the password.
        const QVariant verificador =
            senha.isEmpty() ? QVariant() : QVariant(db::verificadorSenha(conexao, nome, CodificaSenha(senha)));
        db::Transaction transacao(conexao);
        if (novo)
            ui->EdtCod_Usu->setText(QString::number(ObtemSequencia(QStringLiteral("Cod_Usu"))));
        codUsu = ui->EdtCod_Usu->text().trimmed().toInt();
        // Five values shared by both calls, after name and verifier, so they are $3 to $7 in each.
        // The update has a literal NULL between $2 and $3, which adds an argument without shifting
        // the numbers. Changing the order here changes both calls.
        const QVariantList linha = {codUsu, ui->EdtJanGrupo->text().trimmed(), textoOuNulo(ui->EdtCodPro->text()),
                                    textoOuNulo(ui->EdtJanCnt->text()),
                                    ui->ChbAtivo->isChecked() ? QStringLiteral("A") : QStringLiteral("I")};
        if (novo)
            conexao.execParams(QStringLiteral("SELECT SpInsUsuarioBD($1, $2, $3, $4, $5, $6, $7)"),
                               QVariantList{nome, verificador} + linha);
        else
            conexao.execParams(QStringLiteral("SELECT SpUpdSenhaBD($1, $2, NULL, $3, $4, $5, $6, $7)"),
                               QVariantList{nome, verificador} + linha);
        transacao.commit();
    } catch (const std::exception& e) {
        // For a new user this empties the code again, so the next attempt is still treated as an
        // insert and not as an update of a user that was rolled back.
        ui->EdtCod_Usu->setText(codigoDigitado);
        reportaErro(e);
        return false;
    }
    try {
        QryUsuarios->reopen();
        // A new or changed name may move the user within the sorted query, so the row is looked up
        // again by its code.
        mostraUsuarioPorCodigo(codUsu);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    return true;
}

void TFrmAcessos::BtnExcluirClick()
{
    ui::WaitCursor espera;
    Navegando = true;
    const bool excluiu = abaAtual() == Aba::Grupos ? excluiGrupo() : excluiUsuario();
    if (excluiu) {
        try {
            // The deleted record is gone from under the cursor, so the first remaining one is
            // shown, or the empty state when there is none.
            aposMostrar(abaAtual() == Aba::Grupos ? mostraGrupo(TDBInterFace::moFirst) : mostraUsuario(TDBInterFace::moFirst));
        } catch (const std::exception& e) {
            reportaErro(e);
        }
    } else {
        // All 2: after a refusal or an error the buttons stay as they were.
        HabilitaBotoes(2, 2, 2, 2, 2, 2, 2);
    }
    Navegando = false;
}

bool TFrmAcessos::excluiGrupo()
{
    try {
        if (!ConfirmaExclusao())
            return false;
        App::instance().DtbRADEZE().execParams(QStringLiteral("SELECT SpDelGrupoBD($1)"),
                                               {ui->EdtCodGrp->text().trimmed().toInt()});
        DbiGrpUsu->Clear(false);
        return true;
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    return false;
}

// A user with rows in TbBCX is refused before the confirmation is asked.
bool TFrmAcessos::excluiUsuario()
{
    db::Connection& conexao = App::instance().DtbRADEZE();
    try {
        db::Query caixas(conexao, "SELECT COUNT(Num_BCX) AS TOT_REGS FROM TbBCX WHERE Cod_Usu = :COD_USU");
        caixas.bind("COD_USU", ui->EdtCod_Usu->text().trimmed().toInt()).exec();
        if (caixas.first() && caixas.value("TOT_REGS").asInt() > 0) {
            ui::Prompts::error(QStringLiteral("Atenção: Este usuário possui BCX. Não é possível excluí-lo do sistema."));
            return false;
        }
        if (!ConfirmaExclusao())
            return false;
        // The row and the login go together; the server keeps the supervisor and the connected user.
        db::Transaction transacao(conexao);
        // The procedure takes the name, while the count above uses the code. Both belong to the
        // stored user, because editing the name turns the delete button off until it is saved or
        // cancelled.
        conexao.execParams(QStringLiteral("SELECT SpDelUsuarioBD($1)"), {ui->EdtNom_Usu->text().trimmed()});
        transacao.commit();
        QryUsuarios->reopen();
        DbiAcessos->Clear(false);
        return true;
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    return false;
}

// Prepares an empty form for a new record: the cleared code is what the save later reads as "new".
// The controls outside the binding are reset one by one, and the teacher panel, locked for stored
// users, opens again.
void TFrmAcessos::BtnLimparClick()
{
    ui::WaitCursor espera;
    Navegando = true;
    if (abaAtual() == Aba::Grupos) {
        DbiGrpUsu->Clear(false);
        ui->EdtDscGrp->setFocus();
    } else {
        DbiAcessos->Clear(false);
        ui->EdtConfSenha->clear();
        ui->ChbProfessor->setChecked(false);
        ui->BtnPesqProfessor->setVisible(false);
        ui->EdtNom_Usu->setReadOnly(false);
        ui->PanProfessor->setEnabled(true);
        ui->EdtNom_Usu->setFocus();
    }
    // Save stays off until something is typed; MarcaAlteracao then enables it.
    HabilitaBotoes(0, 1, 0, 0, 1, 0, 0);
    Navegando = false;
}

// Drops the edits by reading the record again from the database, so changes made elsewhere show up
// too.
void TFrmAcessos::BtnCancelarClick()
{
    Navegando = true;
    try {
        bool encontrado = false;
        if (abaAtual() == Aba::Grupos) {
            // The record under the table's cursor, read again; the first one when it is gone.
            if (TbGrpUsu->isOpen() && !TbGrpUsu->isEmpty()) {
                TbGrpUsu->refresh();
                encontrado = mostraGrupo(TDBInterFace::moByPass);
            }
            if (!encontrado)
                encontrado = mostraGrupo(TDBInterFace::moFirst);
        } else {
            // The code is taken before the reopen, which reads the rows anew, and is then used to
            // return to the same user. It is null when the query is closed or has no current row.
            const QVariant atual = QryUsuarios->isOpen() ? QryUsuarios->value(0) : QVariant();
            QryUsuarios->reopen();
            encontrado = !atual.isNull() && mostraUsuarioPorCodigo(atual.toInt());
            if (!encontrado)
                encontrado = mostraUsuario(TDBInterFace::moFirst);
        }
        aposMostrar(encontrado);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    Navegando = false;
}

// Moves the data set first and then shows the row under its cursor, which is why both displays use
// moByPass.
void TFrmAcessos::navega(bool proximo)
{
    Navegando = true;
    try {
        // The cast gives both branches the common type DataSet&; without it the conditional would
        // mix two unrelated classes.
        db::DataSet& dados = abaAtual() == Aba::Grupos ? static_cast<db::DataSet&>(*TbGrpUsu) : *QryUsuarios;
        proximo ? dados.next() : dados.prior();
        const bool encontrado =
            abaAtual() == Aba::Grupos ? mostraGrupo(TDBInterFace::moByPass) : mostraUsuario(TDBInterFace::moByPass);
        if (encontrado)
            aposMostrar(true);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    Navegando = false;
}

void TFrmAcessos::BtnImprimirClick()
{
    try {
        report::preview(TFrmImAcesso::Gera(), this);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
}

void TFrmAcessos::BtnPesquisarClick()
{
    TFrmConUsu pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    Navegando = true;
    try {
        const int codUsu = pesquisa.ObjTelaUsu.Valores.value(0).toInt();
        ui->EdtNom_Usu->setText(TrocaEspacos(pesquisa.ObjTelaUsu.Valores.value(1).toString()));
        ui->EdtCod_Usu->setText(QString::number(codUsu));
        // The query may be older than the search just made, so it is read again before the chosen
        // code is looked for.
        QryUsuarios->reopen();
        bool encontrado = mostraUsuarioPorCodigo(codUsu);
        if (!encontrado)
            encontrado = mostraUsuario(TDBInterFace::moFirst);
        aposMostrar(encontrado);
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    Navegando = false;
}

// A teacher's user is named after the teacher's timetable name and keeps the teacher's code.
void TFrmAcessos::BtnPesqProfessorClick()
{
    // Comes back empty when no teacher was chosen, and the form is then left untouched.
    const auto professor = TFrmConPro::EscolheProfessor(this);
    if (!professor)
        return;
    // Navegando is off here on purpose of the flow: these texts count as an edit and enable the
    // save button.
    ui->EdtNom_Usu->setText(TrocaEspacos(professor->NomHor));
    ui->EdtCodPro->setText(QString::number(professor->CodPro));
    ui->ChbProfessor->setChecked(true);
    // setChecked does not emit clicked, so the handler that shows the search button and locks the
    // name is called directly.
    ChbProfessorClick();
}

// Runs when another group is chosen, and is also called by alteraAcessos to show the stored state
// after a change.
void TFrmAcessos::DkcGrpUsu1Change()
{
    try {
        carregaListas();
    } catch (const std::exception& e) {
        reportaErro(e);
    }
}

// Splits the functions of TbFuncoes for the chosen group: those without a row in TbAcessos go to
// the left-hand LbxFuncao, those with one to LbxAcessos. With no group both lists stay empty.
void TFrmAcessos::carregaListas()
{
    ui->LbxFuncao->clear();
    ui->LbxAcessos->clear();
    if (ui->DkcGrpUsu1->currentIndex() >= 0) {
        db::Connection& conexao = App::instance().DtbRADEZE();
        const int grupo = ui->DkcGrpUsu1->currentData().toInt();
        db::Query funcoes(conexao, "SELECT Cod_Fun, Dsc_Fun FROM TbFuncoes F "
                                   "WHERE F.Cod_Fun NOT IN (SELECT A.Cod_Fun FROM TbAcessos A WHERE A.Cod_Grp = :Cod_Grp) "
                                   "ORDER BY F.Cod_Fun");
        funcoes.bind("Cod_Grp", grupo).exec();
        while (funcoes.next()) {
            // Giving the list as parent adds the item to it and makes the list its owner, so
            // clear() frees it. The function's code travels in UserRole, where alteraAcessos reads
            // it.
            auto* item = new QListWidgetItem(funcoes.value("Dsc_Fun").asString(), ui->LbxFuncao);
            item->setData(Qt::UserRole, funcoes.value("Cod_Fun").asInt());
        }
        db::Query acessos(conexao, "SELECT F.Cod_Fun, F.Dsc_Fun FROM TbFuncoes F, TbAcessos A "
                                   "WHERE F.Cod_Fun = A.Cod_Fun AND A.Cod_Grp = :Cod_Grp ORDER BY F.Cod_Fun");
        acessos.bind("Cod_Grp", grupo).exec();
        while (acessos.next()) {
            auto* item = new QListWidgetItem(acessos.value("Dsc_Fun").asString(), ui->LbxAcessos);
            item->setData(Qt::UserRole, acessos.value("Cod_Fun").asInt());
        }
    }
    // Lists just refilled have no selection, so neither button has anything to act on.
    ui->BtnInsAcessos->setEnabled(false);
    ui->BtnDelAcessos->setEnabled(false);
}

// Granting needs both a selected function and a chosen group. Removing is enabled by the selection
// alone, and remove() checks the group itself.
void TFrmAcessos::atualizaBotoesAcessos()
{
    ui->BtnInsAcessos->setEnabled(!ui->LbxFuncao->selectedItems().isEmpty() && ui->DkcGrpUsu1->currentIndex() >= 0);
    ui->BtnDelAcessos->setEnabled(!ui->LbxAcessos->selectedItems().isEmpty());
}

// Reached from the button and from a drop, so the group is checked here and not left to the
// button's state.
void TFrmAcessos::concede()
{
    if (ui->DkcGrpUsu1->currentIndex() >= 0)
        alteraAcessos(ui->LbxFuncao, QStringLiteral("SELECT SpInsAcessoBD($1, $2)"));
}

// With the session's own group chosen, the call ends without a change and without a message.
void TFrmAcessos::remove()
{
    // A group cannot take rights away from itself.
    if (ui->DkcGrpUsu1->currentIndex() >= 0 && ui->DkcGrpUsu1->currentData().toInt() != App::instance().session().Cod_Grp)
        alteraAcessos(ui->LbxAcessos, QStringLiteral("SELECT SpDelAcessoBD($1, $2)"));
}

// Runs chamada once per selected line, with the group as $1 and the function's code as $2. If the
// third of three calls fails, the first two are undone as well.
void TFrmAcessos::alteraAcessos(QListWidget* selecionados, const QString& chamada)
{
    const int grupo = ui->DkcGrpUsu1->currentData().toInt();
    db::Connection& conexao = App::instance().DtbRADEZE();
    // The chosen functions change together or not at all.
    try {
        db::Transaction transacao(conexao);
        for (QListWidgetItem* item : selecionados->selectedItems())
            conexao.execParams(chamada, {grupo, item->data(Qt::UserRole)});
        transacao.commit();
    } catch (const std::exception& e) {
        reportaErro(e);
    }
    // Done after success and failure alike, so the lists show what the database holds and not what
    // was attempted.
    DkcGrpUsu1Change();
}

// The screen is registered under this key, which differs from the class name; a request to the
// registry must use the key.
REGISTER_SCREEN("MitAceSis", OpenMode::Create, TFrmAcessos)
