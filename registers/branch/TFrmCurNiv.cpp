/*
 * Maintains courses on one page and the levels of the chosen course on another, with a read-only
 * listing of both on a third. Courses use the table and binding of the base class, levels use
 * TbNiveis and DbiNiveis, so the button handlers first ask paginaNiveis() which pair to serve.
 * Leaving the courses page stores the course code in codCurso_, and entering the levels page sets
 * cursoValido_; the level methods depend on both. lido_ keeps the course as last shown or saved,
 * for ValidaCampos to compare with the screen. Navegando is raised while code, not the user, fills
 * the level fields.
 */
#include "registers/branch/TFrmCurNiv.h"

#include "core/data/Datas.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Utilit.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/branch/TFrmConCurso.h"
#include "registers/branch/TFrmImCurNiv.h"
#include "registers/branch/TFrmPICurNiv.h"
#include "ui_TFrmCurNiv.h"

#include <QApplication>
#include <QPushButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// A letter's position is the Tag of its radio button, so the order must match the form: in kTipos
// Tag 2 means E, in kSituacoes Tag 1 means I.
const QString kTipos = QStringLiteral("RVEF");
const QString kSituacoes = QStringLiteral("AI");
const QString kSemAlterarLirvane = QStringLiteral("Para o tipo de curso Lirvane, somente a situação pode ser alterada.");
const QString kLirvaneNaoExclui = QStringLiteral("Curso/Nível Lirvane não pode ser excluído.");

// The values are compared with the tab index of PgcCurNiv, so their order must follow the order of
// the tabs.
enum Pagina { Cursos, Niveis, Consulta };

// A lookup combo: the shown text of each row and its code as the item's data.
void preencheLista(QComboBox* combo, const QString& sql)
{
    // Column 0 is taken as the code and column 1 as the shown text; a SELECT passed in must name
    // them in that order. The codes are stored trimmed because espelhaCodigo looks them up
    // trimmed.
    combo->clear();
    db::Query q(conexao(), sql);
    q.exec();
    while (q.next())
        combo->addItem(q.value(1).asString(), q.value(0).asString().trimmed());
    // Adding the first item to an empty combo selects it, so the choice is taken back; otherwise
    // the combo would show a value that its hidden edit doesn't hold.
    combo->setCurrentIndex(-1);
}

// A hidden edit holding one letter of a list mirrored by a radio group whose buttons carry their position
// in the list as Tag.
void espelhaLetra(QLineEdit* edit, QGroupBox* grupo, const QString& letras)
{
    // Text to button: with kSituacoes, "I" is at index 1 and marks the button with Tag 1; an empty
    // text or an unknown letter gives -1, which is no button's position. The way back listens to
    // clicked, which isn't emitted when code marks a button, so the two directions don't chase
    // each other.
    QObject::connect(edit, &QLineEdit::textChanged, grupo, [grupo, letras](const QString& texto) {
        const QString letra = texto.trimmed();
        MarcaRadioPorTag(grupo, letra.isEmpty() ? -1 : static_cast<int>(letras.indexOf(letra)));
    });
    for (QRadioButton* r : grupo->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        QObject::connect(r, &QRadioButton::clicked, edit, [edit, r, letras] {
            edit->setText(letras.mid(r->property("Tag").toInt(), 1));
        });
}

// The reverse of the mirror, read straight from the buttons; with no button marked the result is
// an empty string.
QString letraMarcada(QGroupBox* grupo, const QString& letras)
{
    const int tag = ObtemRadioMarcado(grupo);
    return tag < 0 ? QString() : letras.mid(tag, 1);
}

// A hidden code edit mirrored by a lookup combo that carries the codes as item data.
void espelhaCodigo(QLineEdit* edit, QComboBox* combo)
{
    // A code that isn't in the list makes findData return -1, which leaves the combo without a
    // choice. activated is sent for a choice by the user and not for setCurrentIndex, so filling
    // the edit from a record doesn't write back to it.
    QObject::connect(edit, &QLineEdit::textChanged, combo,
                     [combo](const QString& texto) { combo->setCurrentIndex(combo->findData(texto.trimmed())); });
    QObject::connect(combo, &QComboBox::activated, edit, [edit, combo](int i) { edit->setText(combo->itemData(i).toString()); });
}

// A hidden edit holding the text of the chosen item of a combo.
void espelhaTexto(QLineEdit* edit, QComboBox* combo)
{
    QObject::connect(edit, &QLineEdit::textChanged, combo, [combo](const QString& texto) { combo->setCurrentIndex(combo->findText(texto)); });
    QObject::connect(combo, &QComboBox::activated, edit, [edit, combo] { edit->setText(combo->currentText()); });
}

}  // namespace

TFrmCurNiv::TFrmCurNiv(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCurNiv>())
{
    ui->setupUi(areaDados());
    // The bindings work with these fields by name, while the user sees the combos and radio groups
    // that mirror them.
    for (QWidget* oculto : std::initializer_list<QWidget*>{ui->EdtCodCur, ui->EdtCodIdi, ui->EdtFlgSit, ui->EdtTipCur, ui->EdtCodCur1,
                                                           ui->EdtCodCDM, ui->EdtFlgSit1, ui->ChbFlgUni, ui->EdtTipPrvMP, ui->EdtTipPrvFP})
        oculto->hide();

    Configuracao c;
    c.tabela = QStringLiteral("TbCursos");
    c.camposIndice = QStringLiteral("Sgl_Cur");
    c.nomeBinding = QStringLiteral("DbiCursos");
    // The user finds a course by its acronym; the numeric Cod_Cur stays hidden and is drawn in
    // ValidaCampos when the course is new.
    c.chaves = {QStringLiteral("EdtSglCur")};
    c.janelas = {"EdtCodCur", "EdtCodIdi", "EdtSglCur", "EdtDscCur", "EdtFlgSit", "EdtTipCur"};
    c.obrigatorios = {"EdtCodCur:Código", "EdtSglCur:Sigla", "EdtDscCur:Descrição", "EdtCodIdi:Idioma",
                      "EdtTipCur:Tipo de Curso", "EdtFlgSit:Situação"};
    c.busca = Busca::AoSair;
    c.cancelaNoCorrente = true;
    configura(c);

    TbNiveis = new db::TableDataSet(conexao(), QStringLiteral("TbNiveis"), this);
    // This order keeps the levels of a course together and sorted by number, which navega relies
    // on when it steps from one to the next.
    TbNiveis->setIndexFieldNames(QStringLiteral("Cod_Cur;Num_Niv"));
    DbiNiveis = new TDBInterFace(this);
    DbiNiveis->setObjectName(QStringLiteral("DbiNiveis"));
    DbiNiveis->setDataSet(TbNiveis);
    DbiNiveis->setKeyStrings({"EdtCodCur1", "EdtNumNiv"});
    DbiNiveis->setWindowsStrings({"EdtCodCur1", "EdtNumNiv", "EdtCodCDM", "EdtOrdSeq", "EdtSglLiv", "EdtFlgSit1", "EdtSglNiv",
                                  "ChbFlgUni", "EdtTipPrvMP", "EdtTipPrvFP", "EdtNumPrvPer", "EdtNotApr", "", "", "EdtQtdLicLV"});
    DbiNiveis->setRequiredFields({"EdtNumNiv:Nível", "EdtOrdSeq:Ordem Sequencial", "EdtSglLiv:Sigla do Livro",
                                  "EdtFlgSit1:Situação", "EdtSglNiv:Sigla do Nível"});
    // The level number isn't in this list: it is the key, and EdtNumNivExit decides the button
    // state once it has been typed.
    for (QLineEdit* e : {ui->EdtCodCDM, ui->EdtOrdSeq, ui->EdtSglLiv, ui->EdtFlgSit1, ui->EdtSglNiv, ui->EdtTipPrvMP,
                         ui->EdtTipPrvFP, ui->EdtNumPrvPer, ui->EdtNotApr, ui->EdtQtdLicLV})
        connect(e, &QLineEdit::textChanged, this, [this] { MarcaAlteracao(); });
    ui->EdtNumNiv->installEventFilter(this);
    ui->DkcCDM->installEventFilter(this);

    espelhaCodigo(ui->EdtCodIdi, ui->DkcIdiomas);
    espelhaLetra(ui->EdtFlgSit, ui->GrbFlgSit, kSituacoes);
    espelhaLetra(ui->EdtTipCur, ui->GrbTipCur, kTipos);
    espelhaCodigo(ui->EdtCodCDM, ui->DkcCDM);
    espelhaLetra(ui->EdtFlgSit1, ui->GrbFlgSit1, kSituacoes);
    espelhaTexto(ui->EdtTipPrvMP, ui->CbxTipPrvMP);
    espelhaTexto(ui->EdtTipPrvFP, ui->CbxTipPrvFP);
    ui->CbxTipPrvMP->setCurrentIndex(-1);
    ui->CbxTipPrvFP->setCurrentIndex(-1);

    // PESQUISAR sits in the bar after CANCELAR.
    barra_ = findChild<QFrame*>(QStringLiteral("PanBarra"));
    BtnPesquisar = botaoNaBarra(QStringLiteral("PanBtnPesquisarCurso"), QStringLiteral("BtnPesquisar"), QStringLiteral("&PESQUISAR"));
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });

    // The navigator moves the table of the page in use.
    disconnect(DbnNavega, nullptr, this, nullptr);
    connect(DbnNavega, &TDbNavegador::anteriorClicado, this, [this] { navega(false); });
    connect(DbnNavega, &TDbNavegador::proximoClicado, this, [this] { navega(true); });

    // The SQL comes from TFrmImCurNiv, and the field names in the columns below must match what it
    // selects. Its parameters are bound in abreConsulta.
    QryNiveis = new db::QueryDataSet(conexao(), TFrmImCurNiv::SqlNiveis({"REGULAR", "REVISÃO", "ATIVIDADE EXTRA", "LIRVANE"}), this);
    auto* modelo = new db::DataSetModel(*QryNiveis,
                                        {{"Dsc_Idi", "Idioma"},
                                         {"Ord_Seq", "Ordem Seq."},
                                         {"Sgl_Cur", "Sigla do Curso"},
                                         {"TipoCurso", "Tipo do Curso"},
                                         {"Sgl_Niv", "Sigla do Nível"},
                                         {"Dsc_Cur", "Curso"},
                                         {"Sgl_Liv", "Siglas dos Livros"}},
                                        this);
    ui->DbgNiveis->setModel(modelo);
    ui::AjustaColunas(*ui->DbgNiveis);
    ui->DbgNiveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->DbgNiveis->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->DbgNiveis->verticalHeader()->hide();
    ui->DbgNiveis->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { color: blue; }"));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{ui->RbtFilial, ui->RbtTodos, ui->ChbAtivos, ui->ChbInativos})
        connect(b, &QAbstractButton::clicked, this, [this] { abreConsulta(); });

    // Connected at the end, so that building the form doesn't run PgcCurNivChange; the hints of
    // the first page are therefore set by a direct call.
    connect(ui->PgcCurNiv, &QTabWidget::currentChanged, this, [this](int pagina) { PgcCurNivChange(pagina); });
    ajustaDicas();
}

TFrmCurNiv::~TFrmCurNiv() = default;

bool TFrmCurNiv::paginaNiveis() const { return ui->PgcCurNiv->currentIndex() == Niveis; }

// The listing page counts as a course page for the texts; PESQUISAR is enabled on the courses page
// alone, since it fills the course key.
void TFrmCurNiv::ajustaDicas()
{
    const bool niveis = paginaNiveis();
    const QString registro = niveis ? QStringLiteral("Nível") : QStringLiteral("Curso");
    BtnGravar->setToolTip("Grava dados do " + registro + " corrente");
    BtnExcluir->setToolTip("Exclui o " + registro + " corrente");
    BtnLimpar->setToolTip("Limpa a tela e permite a inclusão de um novo " + registro);
    BtnImprimir->setToolTip(QStringLiteral("Imprime relatório de cursos e níveis"));
    BtnCancelar->setToolTip(QStringLiteral("Cancela operação corrente"));
    DbnNavega->setDicas(registro + " Anterior", "Próximo " + registro);
    BtnPesquisar->setEnabled(ui->PgcCurNiv->currentIndex() == Cursos);
}

// The languages are loaded before the base class takes over, because the combo can show a course's
// language only if its item is already there. If loading fails, the message appears and the window
// still opens.
void TFrmCurNiv::FormShow()
{
    try {
        preencheLista(ui->DkcIdiomas, QStringLiteral("SELECT Cod_Idi, Dsc_Idi FROM TbIdiomas ORDER BY Dsc_Idi"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    TFrmCadastro::FormShow();
}

void TFrmCurNiv::FormClose()
{
    TbNiveis->close();
    QryNiveis->close();
    TFrmCadastro::FormClose();
}

// The signal brings just the new page, so the one being left is remembered in paginaAnterior_.
// Navegando keeps EdtNumNivExit quiet while fields are cleared and filled, and it is lowered after
// the catch so that an error can't leave it set.
void TFrmCurNiv::PgcCurNivChange(int pagina)
{
    const int anterior = paginaAnterior_;
    paginaAnterior_ = pagina;
    Navegando = true;
    try {
        // The code comes from the table's current record and not from the screen; 0 means that
        // there is no course.
        if (anterior == Cursos && pagina != Cursos)
            codCurso_ = tabela().isOpen() && !tabela().isEmpty() ? tabela().value(QStringLiteral("Cod_Cur")).toInt() : 0;
        barra_->setVisible(pagina != Consulta);
        if (pagina == Cursos) {
            TbNiveis->close();
            // Back from the levels: the course whose levels were shown, found by its code.
            if (anterior == Niveis && codCurso_ != 0) {
                // findKey searches by the index in force, so the table is switched to Cod_Cur for
                // the search and then back to Sgl_Cur, the order in which courses are looked up
                // and navigated. moByPass then shows the record under the cursor.
                tabela().setIndexFieldNames(QStringLiteral("Cod_Cur"));
                tabela().findKey({codCurso_});
                tabela().setIndexFieldNames(QStringLiteral("Sgl_Cur"));
                MostraRegistro(TDBInterFace::moByPass);
            }
        } else if (pagina == Niveis) {
            // Loaded before a level is shown, because the mirror can select only a code that is
            // already in the list.
            preencheLista(ui->DkcCDM, QStringLiteral("SELECT Cod_CDM, Dsc_CDM FROM TbCDM ORDER BY Cod_CDM"));
            ui->EdtNumNiv->clear();
            bool inteiro = false;
            const int codigo = ui->EdtCodCur->text().trimmed().toInt(&inteiro);
            // The code on screen must be the one of the table's record. If the table stands on
            // course 12 while the screen holds a new course without a code, toInt fails and the
            // levels page stays locked; otherwise levels typed for the new course would go to
            // course 12.
            cursoValido_ = inteiro && codigo == codCurso_ && codCurso_ != 0;
            if (cursoValido_) {
                ui->LblCurso->setText(lido_.sigla);
                habilitaNivel(true);
                mostraNivel(TDBInterFace::moNear);
            } else {
                DbiNiveis->Clear(false);
                ui->LblCurso->clear();
                HabilitaBotoes(0, 0, 0, 0, 0, 0);
                habilitaNivel(false);
            }
        } else {
            abreConsulta();
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Navegando = false;
    ajustaDicas();
}

// Called by the filter buttons and on entering the page. The query is closed before the new values
// are bound, so the listing reflects the filters as they stand now.
void TFrmCurNiv::abreConsulta()
{
    if (ui->PgcCurNiv->currentIndex() != Consulta)
        return;
    try {
        QryNiveis->close();
        QryNiveis->bind(QStringLiteral("Tudo"), ui->RbtTodos->isChecked() ? 1 : 0);
        QryNiveis->bind(QStringLiteral("Ativo"), ui->ChbAtivos->isChecked() ? 1 : 0);
        QryNiveis->bind(QStringLiteral("Inativo"), ui->ChbInativos->isChecked() ? 1 : 0);
        QryNiveis->open();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Courses page.

void TFrmCurNiv::BuscaChave()
{
    // After the usual search, an acronym that isn't in the table starts a new course. lido_ is
    // emptied so that ValidaCampos doesn't compare it with the course shown before, and the R
    // marks Regular through the mirror.
    if (ui->PgcCurNiv->currentIndex() != Cursos)
        return;
    TFrmCadastro::BuscaChave();
    if (!chave()->text().trimmed().isEmpty() && !binding().Seek()) {
        lido_ = {};
        ui->EdtTipCur->setText(QStringLiteral("R"));
    }
}

// Takes the values trimmed, as ValidaCampos trims the screen's; padding in a column would
// otherwise look like a change.
void TFrmCurNiv::FormataExibicao()
{
    lido_ = {tabela().text(QStringLiteral("Sgl_Cur")).trimmed(), tabela().text(QStringLiteral("Dsc_Cur")).trimmed(),
             tabela().text(QStringLiteral("Cod_Idi")).trimmed(), tabela().text(QStringLiteral("Tip_Cur")).trimmed(),
             tabela().text(QStringLiteral("Flg_Sit")).trimmed()};
}

bool TFrmCurNiv::ValidaCampos()
{
    // The letters are taken again from the marked buttons, so what is checked and saved is what
    // the user sees.
    ui->EdtTipCur->setText(letraMarcada(ui->GrbTipCur, kTipos));
    ui->EdtFlgSit->setText(letraMarcada(ui->GrbFlgSit, kSituacoes));
    const QString tipo = ui->EdtTipCur->text();
    // The situation is left out because it may change even on a Lirvane course. For a new course
    // lido_ is empty, so its acronym already counts as a change, and type F is refused by the test
    // below.
    const bool alterado = ui->EdtSglCur->text().trimmed() != lido_.sigla || ui->EdtDscCur->text().trimmed() != lido_.descricao
        || ui->EdtCodIdi->text().trimmed() != lido_.idioma;
    // The course line's courses are delivered: none is created here, and one keeps all but its situation.
    if (((cursoLirvane() || tipo == QLatin1String("F")) && alterado) || (cursoLirvane() && tipo != QLatin1String("F"))) {
        ui::Prompts::error(kSemAlterarLirvane);
        return false;
    }
    // Catches what the test above lets through: a course stored as R with nothing but its type
    // switched to F has alterado false and isn't a Lirvane course yet.
    if (!lido_.tipo.isEmpty() && !cursoLirvane() && tipo == QLatin1String("F")) {
        ui::Prompts::error(QStringLiteral("Tipo de curso não pode ser Lirvane, escolha outro tipo de curso."));
        return false;
    }
    // A new course's code is drawn outside the save's transaction on purpose: a code drawn for a save that
    // fails is never handed out again.
    binding().setMode(TDBInterFace::moExact);
    // A course already in the table skips this and keeps its code, which its levels refer to; a
    // new number would cut them off. If no number can be drawn, the save is given up.
    if (!binding().locate(tabela())) {
        try {
            ui->EdtCodCur->setText(QString::number(ObtemSequencia(QStringLiteral("Cod_Cur"))));
        } catch (const db::DbError& e) {
            erros::Mostra(e);
            return false;
        }
    }
    return true;
}

// The saved values become the new basis for comparison; without this, a second save would be
// checked against the values from before the first.
void TFrmCurNiv::AposGravar()
{
    lido_ = {ui->EdtSglCur->text().trimmed(), ui->EdtDscCur->text().trimmed(), ui->EdtCodIdi->text().trimmed(),
             ui->EdtTipCur->text().trimmed(), ui->EdtFlgSit->text().trimmed()};
}

// With nothing read, the next course typed counts as new.
void TFrmCurNiv::AposLimpar() { lido_ = {}; }

bool TFrmCurNiv::ValidaExclusao()
{
    if (cursoLirvane()) {
        ui::Prompts::information(kLirvaneNaoExclui);
        return false;
    }
    // A course without its levels would leave them, and whatever uses them, pointing at nothing.
    db::Query q(conexao(), "SELECT 1 FROM TbNiveis WHERE Cod_Cur = :Cod_Cur LIMIT 1");
    q.bind("Cod_Cur", ui->EdtCodCur->text().trimmed().toInt()).exec();
    if (q.first()) {
        ui::Prompts::error(QStringLiteral("O curso possui níveis cadastrados e não pode ser excluído. Exclua antes os seus níveis."));
        return false;
    }
    return true;
}

void TFrmCurNiv::BtnPesquisarClick()
{
    TFrmConCurso pesquisa(this);
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    // Position 1 of the returned row is Sgl_Cur, the key of this page. Setting the text by code
    // doesn't move the focus, and the search is configured to run on leaving the field, so it is
    // called here.
    chave()->setText(pesquisa.TObjTelaCur.value(1));
    BuscaChave();
}

void TFrmCurNiv::Imprime()
{
    // Cancelling the selection window prints nothing; otherwise its three answers choose what goes
    // into the report.
    TFrmPICurNiv selecao(this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    report::printWithDialog(TFrmImCurNiv::Gera(selecao.Todos(), selecao.Ativos(), selecao.Inativos()), this);
}

// Both pages.

void TFrmCurNiv::BtnGravarClick()
{
    // A level is saved only after nivelConfere has accepted its key; on the other pages the base
    // class does the whole job.
    if (!paginaNiveis())
        TFrmCadastro::BtnGravarClick();
    else if (nivelConfere(true))
        gravaNivel();
}

void TFrmCurNiv::BtnExcluirClick()
{
    if (!paginaNiveis())
        TFrmCadastro::BtnExcluirClick();
    else if (nivelConfere(false))
        excluiNivel();
}

// Checks the key of a level before it is saved or deleted. The course half of the key is put back
// from codCurso_ with signals blocked, so listeners don't take it for an edit. EdtNumNivExit is
// handed over as the lookup to run for the level number.
bool TFrmCurNiv::nivelConfere(bool gravando)
{
    if (!cursoValido_)
        return false;
    const QSignalBlocker silencio(ui->EdtCodCur1);
    ui->EdtCodCur1->setText(QString::number(codCurso_));
    return ChaveConfere(*DbiNiveis, *TbNiveis, gravando, [this] { EdtNumNivExit(); });
}

void TFrmCurNiv::BtnLimparClick()
{
    if (!paginaNiveis()) {
        TFrmCadastro::BtnLimparClick();
        return;
    }
    // Stays raised during setFocus as well, so the change of focus doesn't start a lookup.
    Navegando = true;
    DbiNiveis->Clear(false);
    HabilitaBotoes(kSemRegistro);
    ui->EdtNumNiv->setFocus();
    Navegando = false;
}

void TFrmCurNiv::BtnCancelarClick()
{
    if (!paginaNiveis()) {
        TFrmCadastro::BtnCancelarClick();
        return;
    }
    Navegando = true;
    // Goes back to the level under the cursor if it belongs to this course, and otherwise to the
    // course's first level, so a level typed but not saved disappears from the screen.
    mostraNivel(nivelDoCurso() ? TDBInterFace::moByPass : TDBInterFace::moNear);
    Navegando = false;
}

void TFrmCurNiv::DbnNavegaClick()
{
    if (!paginaNiveis()) {
        TFrmCadastro::DbnNavegaClick();
        return;
    }
    // Shows the record that navega has just moved to, going by the cursor and not by the typed
    // key. The mode returns to moExact outside the try, so later lookups use the typed number even
    // after an error.
    Navegando = true;
    try {
        DbiNiveis->setMode(TDBInterFace::moByPass);
        DbiNiveis->Display();
        if (DbiNiveis->Seek())
            nivelMostrado(true);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    DbiNiveis->setMode(TDBInterFace::moExact);
    Navegando = false;
}

void TFrmCurNiv::navega(bool proximo)
{
    try {
        if (paginaNiveis()) {
            if (!cursoValido_)
                return;
            // Moves first and checks afterwards. If course 5 has levels 1 and 2, next on level 2
            // may land on level 1 of course 6; nivelDoCurso is then false, the step is undone and
            // the screen stays as it was.
            proximo ? TbNiveis->next() : TbNiveis->prior();
            // The levels of other courses lie beyond the course's first and last level.
            if (!nivelDoCurso()) {
                proximo ? TbNiveis->prior() : TbNiveis->next();
                return;
            }
        } else {
            proximo ? tabela().next() : tabela().prior();
        }
        // The move alone changes nothing on screen; this call displays the new record.
        DbnNavegaClick();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

bool TFrmCurNiv::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->EdtNumNiv && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the number looks up the level, with exceptions. A move into the bar is skipped
        // because its buttons deal with the key themselves: saving and deleting go through
        // nivelConfere, clearing and cancelling replace the number. Switching windows or opening a
        // popup isn't leaving the field either.
        QWidget* destino = QApplication::focusWidget();
        if (!(destino && barra_->isAncestorOf(destino)) && motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            EdtNumNivExit();
    } else if (watched == ui->DkcCDM && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // setCurrentIndex doesn't emit activated, so the hidden edit has to be cleared here too;
        // otherwise the old code would still be saved. Returning true keeps the key from the
        // combo.
        ui->DkcCDM->setCurrentIndex(-1);
        ui->EdtCodCDM->clear();
        return true;
    }
    return TFrmCadastro::eventFilter(watched, event);
}

// Levels page.

bool TFrmCurNiv::nivelDoCurso() const
{
    // The tests run from left to right, so the column is read only when there is a record.
    return TbNiveis->isOpen() && !TbNiveis->isEmpty() && TbNiveis->value(QStringLiteral("Cod_Cur")).toInt() == codCurso_;
}

void TFrmCurNiv::habilitaNivel(bool usavel)
{
    // A course-line level keeps everything but its situation.
    const bool editavel = usavel && !cursoLirvane();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->EdtNumNiv, ui->DkcCDM, ui->EdtOrdSeq, ui->EdtSglLiv, ui->EdtSglNiv,
                                                      ui->CbxTipPrvMP, ui->CbxTipPrvFP, ui->EdtNumPrvPer, ui->EdtNotApr})
        w->setEnabled(editavel);
    ui->GrbFlgSit1->setEnabled(usavel);
    ui->EdtQtdLicLV->setEnabled(false);
    // A disabled field can't take the focus, so it is set only when the number can be typed.
    if (editavel)
        ui->EdtNumNiv->setFocus();
}

// moNear with an empty level number shows the course's first level; moByPass the level under the cursor.
void TFrmCurNiv::mostraNivel(TDBInterFace::TMode modo)
{
    try {
        ui->EdtCodCur1->setText(QString::number(codCurso_));
        if (modo == TDBInterFace::moNear)
            ui->EdtNumNiv->clear();
        DbiNiveis->setMode(modo);
        DbiNiveis->Display();
        // Seek tells whether the key now on screen exists, which decides between a shown level and
        // an empty page.
        nivelMostrado(DbiNiveis->Seek());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    DbiNiveis->setMode(TDBInterFace::moExact);
}

// Without a level the number is cleared, so that a leftover key can't be taken for a record.
void TFrmCurNiv::nivelMostrado(bool encontrado)
{
    if (!encontrado) {
        ui->EdtNumNiv->clear();
        HabilitaBotoes(kSemRegistro);
        return;
    }
    HabilitaBotoes(kMostrado);
}

void TFrmCurNiv::EdtNumNivExit()
{
    // Navegando marks changes made by code; without this test, clearing or refilling the page
    // could start a lookup in the middle of it.
    if (!paginaNiveis() || !cursoValido_ || Navegando)
        return;
    if (ui->EdtNumNiv->text().trimmed().isEmpty()) {
        HabilitaBotoes(kSemRegistro);
        return;
    }
    if (!ValidaInteiro(ui->EdtNumNiv, QStringLiteral("Número do nível inválido!")))
        return;
    Navegando = true;
    try {
        ui->EdtCodCur1->setText(QString::number(codCurso_));
        DbiNiveis->setMode(TDBInterFace::moExact);
        DbiNiveis->Display();
        // An existing number shows its level. Any other starts a new one, with the buttons set as
        // for a changed record so that it can be saved.
        if (DbiNiveis->Seek()) {
            HabilitaBotoes(kMostrado);
        } else {
            ui->ChbFlgUni->setChecked(true);
            // Proposes an acronym from course and number: sigla "ABC" and level 3 give "ABC3". A
            // text already in the field is kept.
            if (ui->EdtSglNiv->text().isEmpty())
                ui->EdtSglNiv->setText(lido_.sigla + ui->EdtNumNiv->text().trimmed());
            HabilitaBotoes(kAlterado);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    Navegando = false;
}

void TFrmCurNiv::gravaNivel()
{
    if (!cursoValido_)
        return;
    // The hidden fields are completed by code under Navegando: the course half of the key, the
    // check box and the letter of the marked situation.
    Navegando = true;
    ui->EdtCodCur1->setText(QString::number(codCurso_));
    ui->ChbFlgUni->setChecked(true);
    ui->EdtFlgSit1->setText(letraMarcada(ui->GrbFlgSit1, kSituacoes));
    Navegando = false;
    // The checks stop at the first bad number, before anything is written. The level number is
    // part of the key and gets no ZeraEditVazio, unlike the three optional numbers after it.
    if (!ValidaInteiro(ui->EdtNumNiv, QStringLiteral("Número do Nível Inválido.")))
        return;
    ZeraEditVazio(ui->EdtNumPrvPer);
    if (!ValidaInteiro(ui->EdtNumPrvPer, QStringLiteral("Número de Provas por Período Inválido.")))
        return;
    ZeraEditVazio(ui->EdtNotApr);
    if (!ValidaReal(ui->EdtNotApr, QStringLiteral("Nota Mínima para Aprovação Inválida.")))
        return;
    ZeraEditVazio(ui->EdtQtdLicLV);
    if (!ValidaInteiro(ui->EdtQtdLicLV, QStringLiteral("Quantidade de Lições Inválido.")))
        return;
    Navegando = true;
    // Only course-line levels count lessons; they take no grade formula and no tests.
    if (!cursoLirvane()) {
        ui->EdtQtdLicLV->clear();
    } else {
        ui->EdtCodCDM->clear();
        ui->EdtTipPrvMP->clear();
        ui->EdtTipPrvFP->clear();
        ui->EdtNumPrvPer->setText(QStringLiteral("0"));
    }
    Navegando = false;
    ui::WaitCursor espera;
    // Stays false when save throws as well as when it returns false; in both cases kMantem is used
    // and the typed data remain for another try.
    bool gravou = false;
    try {
        gravou = DbiNiveis->save(true);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    HabilitaBotoes(gravou ? kMostrado : kMantem);
}

void TFrmCurNiv::excluiNivel()
{
    // Tested before the course check and before any question to the user, so a Lirvane level gets
    // its own message.
    if (cursoLirvane()) {
        ui::Prompts::information(kLirvaneNaoExclui);
        return;
    }
    if (!cursoValido_)
        return;
    Navegando = true;
    // One statement: the binding checks the delete guard and asks before it deletes, with no transaction open.
    bool excluiu = false;
    try {
        excluiu = DbiNiveis->Delete(false);
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    // The deleted level is gone from under the cursor, so the page goes to the course's first
    // level. After a refusal or an error the level stays on screen.
    if (excluiu)
        mostraNivel(TDBInterFace::moNear);
    else
        HabilitaBotoes(kMantem);
    Navegando = false;
}

// The text is the key of this window in the registry; code that opens it by that key depends on
// the exact spelling, which the compiler can't check.
REGISTER_SCREEN("MitCurNivTodFil", OpenMode::Create, TFrmCurNiv)
