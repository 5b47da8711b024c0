/*
 * Runs the teacher screen on top of the generic TFrmCadastro record form. Hidden edits bound to
 * the table drive the visible combos, radio buttons, check boxes and masked fields, which write
 * back on a user action or just before a save. Locating, saving, deleting and cancelling a record
 * run with the table temporarily out of name order. Teaching data and the availability grid carry
 * their own "changed" flags, and leaving their tab, changing the period or closing the window
 * saves them first. The extra tabs hold child lists that are open only while their tab is shown.
 */
#include "registers/teachers/TFrmCadProf.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmRelCadastros.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DataSet.h"
#include "platform/db/DataSetModel.h"
#include "platform/db/Query.h"
#include "platform/db/TableDataSet.h"
#include "platform/report/Output.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "registers/shared/TDmIniFilial.h"
#include "registers/teachers/ListasProfessor.h"
#include "registers/teachers/TFrmImCadPro.h"
#include "ui_TFrmCadProf.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace {

// Browsing order of the table. The code comes second so that teachers with the same timetable name
// still have a fixed order.
const QString kOrdemNome = QStringLiteral("Nom_Hor;Cod_Pro");
// Status letters in the order of the status combo's items.
const QString kStatus = QStringLiteral("PALDEF");
const QString kOutro = QStringLiteral("<OUTRO>");
// Shown in the masked field when the bound postal code holds nothing but the mask's hyphen.
const QString kCEPVazio = QStringLiteral("00000-000");
// These texts are parts of names as well as labels: they complete the check box names looked up in
// slot() and are the parameter names bound in GravaDisponibilidade. Their order must also match
// the day columns of the SELECT in CarregaDisponibilidade.
const QStringList kDias = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sab"};

// A grade as typed; NaN when blank or not a number.
double nota(const QLineEdit* edit)
{
    const std::optional<QString> numero = NumeroDigitado(edit->text());
    return numero ? numero->toDouble() : std::numeric_limits<double>::quiet_NaN();
}


}  // namespace

TFrmCadProf::TFrmCadProf(QWidget* parent) : TFrmCadastro(parent), ui(std::make_unique<Ui::TFrmCadProf>())
{
    ui->setupUi(areaDados());
    // Edits flagged "oculto" stay alive although invisible: they hold the bound values, and their
    // textChanged signals update the controls the user sees.
    for (QLineEdit* e : areaDados()->findChildren<QLineEdit*>())
        if (e->property("oculto").toBool())
            e->hide();

    Configuracao c;
    c.tabela = QStringLiteral("TbProfessor");
    c.camposIndice = kOrdemNome;
    c.nomeBinding = QStringLiteral("DbiProfessor");
    c.chaves = {QStringLiteral("EdtCodPro")};
    c.janelas = {"EdtNumREM",        "EdtCodPro",         "EdtNomCop",    "EdtNomHor",   "EdtCTPS",
                 "EdtSerCTPS",       "EdtFlgSta",         "EdtSglUniMae", "EdtFlgSxo",   "wwDlcDatNas",
                 "EdtEndPro",        "EdtBaiPro",         "EdtCidPro",    "EdtCodUF",    "EdtCEP",
                 "EdtTel",           "EdtDscMeiTrp",      "EdtDscNat",    "EdtDscNac",   "EdtEstCiv",
                 "EdtNumFih",        "EdtEscCop",         "EdtNumRegMEC", "EdtNotTOEFL", "EdtAnoTOEFL",
                 "wwDlcDatIniLcnMtn", "wwDlcDatFimLcnMtn", "EdtNotLit",    "EdtNotDid",   "EdtNotLng",
                 "EdtFlgDsp",        "EdtMedQV2",         "EdtAnoMesClu", "EdtREMQUIB",  "EdtSglUniMaeQUIB",
                 "",                 "wwDlcDatAdm",       "EdtDscFun",    "EdtEmail"};
    c.obrigatorios = {"EdtNomCop:Nome Completo", "EdtNomHor:Nome no Horário", "EdtFlgSta:Status",
                      "EdtFlgSxo:Sexo",          "EdtEndPro:Endereço",        "EdtCidPro:Cidade",
                      "EdtCodUF:UF",             "EdtCEP:CEP"};
    c.sequencia = QStringLiteral("Cod_Pro");
    c.cancelaNoCorrente = true;
    c.dicaGravar = QStringLiteral("Grava dados do Professor corrente");
    c.dicaExcluir = QStringLiteral("Exclui o Professor corrente");
    c.dicaLimpar = QStringLiteral("Limpa a tela e permite a inclusão de um novo Professor");
    c.dicaImprimir = QStringLiteral("Imprime o cadastro de Professores");
    c.dicaCancelar = QStringLiteral("Cancelar Operação corrente");
    c.dicaAnterior = QStringLiteral("Professor Anterior");
    c.dicaProximo = QStringLiteral("Próximo Professor");
    configura(c);

    // Letters, digits, blank and underscore: the name is also a login of the server.
    ui->EdtNomHor->setValidator(new ui::Maiusculas(ui->EdtNomHor, QStringLiteral("[\\p{L}\\p{N}_ ]*")));
    // The filter sees the focus leave the field, which is when EdtNomHorExit rewrites the blanks
    // accepted while typing. ValidaCampos no longer accepts a blank.
    ui->EdtNomHor->installEventFilter(this);
    // Has to come before the tab widget's currentChanged is connected further down, so that
    // inserting pages here does not run the tab-change logic on a half-built form.
    criaListas();
    // Every tab shows the teacher's name.
    connect(ui->EdtNomHor, &QLineEdit::textChanged, this, [this](const QString& nome) {
        // The ".+" demands at least one more character, so EdtNomHorExt matches but EdtNomHor does
        // not. Otherwise the field would be writing to itself.
        static const QRegularExpression kEspelhos(QStringLiteral("^EdtNomHor.+"));
        for (QLineEdit* e : findChildren<QLineEdit*>(kEspelhos))
            e->setText(nome);
    });

    // The hidden bound edits and the controls that show them.
    connect(ui->EdtFlgSta, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QSignalBlocker silencio(ui->CbxStatus);
        // The combo index is the letter's position in kStatus: "A" gives 1, and choosing item 1
        // writes "A" back. An unknown letter gives -1, which leaves the combo without a selection.
        ui->CbxStatus->setCurrentIndex(t.isEmpty() ? -1 : kStatus.indexOf(t.at(0)));
    });
    connect(ui->CbxStatus, &QComboBox::activated, this, [this](int i) { ui->EdtFlgSta->setText(kStatus.mid(i, 1)); });
    connect(ui->EdtSglUniMae, &QLineEdit::textChanged, this, [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcUnidade, t); });
    connect(ui->DkcUnidade, &QComboBox::activated, this,
            [this] { ui->EdtSglUniMae->setText(ui->DkcUnidade->currentData().toString()); });
    connect(ui->EdtSglUniMaeQUIB, &QLineEdit::textChanged, this,
            [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcUnidadeQUIB, t); });
    connect(ui->DkcUnidadeQUIB, &QComboBox::activated, this,
            [this] { ui->EdtSglUniMaeQUIB->setText(ui->DkcUnidadeQUIB->currentData().toString()); });
    connect(ui->EdtCodUF, &QLineEdit::textChanged, this, [this](const QString& t) { TDmIniFilial::SelecionaLookup(ui->DkcUF, t); });
    connect(ui->DkcUF, &QComboBox::activated, this, [this] { ui->EdtCodUF->setText(ui->DkcUF->currentData().toString()); });
    connect(ui->EdtFlgSxo, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for a moment. Without this, a record with no sex stored would keep showing the
        // previous teacher's choice.
        for (QRadioButton* b : {ui->RbtMasculino, ui->RbtFeminino}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        if (t == QLatin1String("M"))
            ui->RbtMasculino->setChecked(true);
        else if (t == QLatin1String("F"))
            ui->RbtFeminino->setChecked(true);
        // The maternity-leave dates are shown for "F" alone. The constructor also hides the group
        // once, because this handler does not run until the text first changes.
        ui->GrbLicMtn->setVisible(t == QLatin1String("F"));
    });
    connect(ui->RbtMasculino, &QRadioButton::clicked, this, [this] { ui->EdtFlgSxo->setText("M"); });
    connect(ui->RbtFeminino, &QRadioButton::clicked, this, [this] { ui->EdtFlgSxo->setText("F"); });
    connect(ui->EdtCEP, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QSignalBlocker silencio(ui->MskCEP);
        ui->MskCEP->setText(t.trimmed() == QLatin1String("-") ? kCEPVazio : t);
    });
    // The masked text reaches the bound EdtCEP only in ValidaCampos, so typing has to mark the
    // record as changed by hand. textEdited does not fire for the setText above, so showing a
    // record marks nothing.
    connect(ui->MskCEP, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(ui->EdtEstCiv, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Without the blocker, filling the combo from the record would fire editTextChanged and
        // mark an untouched record as changed.
        const QSignalBlocker silencio(ui->CbxEstCiv);
        // A text outside the list gives -1, which empties the editable combo. The text is
        // therefore set after the index, so that free text typed under "<OUTRO>" is shown too.
        ui->CbxEstCiv->setCurrentIndex(ui->CbxEstCiv->findText(t));
        ui->CbxEstCiv->setEditText(t);
    });
    connect(ui->CbxEstCiv, &QComboBox::activated, this, [this] {
        // "<OUTRO>" clears the choice so that any text can be typed.
        if (ui->CbxEstCiv->currentText() == kOutro)
            ui->CbxEstCiv->setEditText(QString());
        MarcaAlteracao();
    });
    connect(ui->CbxEstCiv, &QComboBox::editTextChanged, this, [this] { MarcaAlteracao(); });
    connect(ui->EdtEscCop, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QSignalBlocker silencio(ui->CbxEscCop);
        ui->CbxEscCop->setCurrentIndex(ui->CbxEscCop->findText(t));
    });
    connect(ui->CbxEscCop, &QComboBox::activated, this, [this] { ui->EdtEscCop->setText(ui->CbxEscCop->currentText()); });

    // Teaching data.
    connect(ui->EdtFlgDsp, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QList<QCheckBox*> caixas = dispensas();
        // Same order as dispensas(): literature, language, didactics. The index is also the digit
        // stored in EdtFlgDsp, so "02" checks literature and didactics and disables their two
        // grades.
        const QList<QLineEdit*> notas = {ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid};
        for (int i = 0; i < caixas.size(); ++i) {
            const QSignalBlocker silencio(caixas.at(i));
            caixas.at(i)->setChecked(t.contains(QString::number(i)));
            notas.at(i)->setEnabled(!caixas.at(i)->isChecked());
        }
    });
    connect(ui->EdtAnoMesClu, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Like the postal code, the visible mask is copied back to its bound edit only during
        // validation, in ValidaEnsino.
        const QSignalBlocker silencio(ui->MskAnoMesClu);
        ui->MskAnoMesClu->setText(t);
    });
    const QList<QLineEdit*> notas = {ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid};
    for (int i = 0; i < 3; ++i) {
        QCheckBox* caixa = dispensas().at(i);
        QLineEdit* edit = notas.at(i);
        connect(caixa, &QCheckBox::clicked, this, [this, caixa, edit] {
            // A dispensed subject has no grade.
            if (caixa->isChecked())
                edit->clear();
            // The average is worked out after the grade has been cleared, and MarcaEnsino makes
            // leaving the tab or closing the window save the change.
            edit->setEnabled(!caixa->isChecked());
            CalculaMedia();
            MarcaEnsino();
            MarcaAlteracao();
        });
        // The event filter checks and formats the grade when the focus leaves it.
        edit->installEventFilter(this);
    }
    for (QLineEdit* e : {ui->EdtNotTOEFL, ui->EdtAnoTOEFL, ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid})
        connect(e, &QLineEdit::textChanged, this, [this] { MarcaEnsino(); });
    connect(ui->MskAnoMesClu, &QLineEdit::textEdited, this, [this] {
        MarcaEnsino();
        MarcaAlteracao();
    });

    // Availability for regular classes.
    for (int dia = 0; dia < kDias.size(); ++dia)
        for (int turno = 0; turno < 8; ++turno)
            connect(slot(dia, turno), &QCheckBox::clicked, this, [this] {
                // clicked comes from the user and not from setChecked, so loading the grid does
                // not count as a change.
                if (!Navegando)
                    DisponibilidadeAlterada = true;
            });
    connect(ui->CbxPeriodo, &QComboBox::activated, this, [this] { CbxPeriodoChange(); });

    // Classes of the teacher.
    QryProfTur = new db::QueryDataSet(conexao(),
                                      "SELECT T.Num_Per, N.Sgl_Niv || '.' || T.Num_Tur AS SglTur, N.Ord_Seq, T.Num_Tur, "
                                      "to_char(T.Hor_Ini, 'HH24:MI') AS Hor_Ini, to_char(T.Hor_Fim, 'HH24:MI') AS Hor_Fim, T.Num_Sal "
                                      "FROM TbTurmas T JOIN TbNiveis N ON N.Cod_Cur = T.Cod_Cur AND N.Num_Niv = T.Num_Niv "
                                      "WHERE T.Cod_Pro = :Cod_Pro AND T.Num_Per = :Num_Per "
                                      "ORDER BY T.Num_Per, N.Ord_Seq, T.Num_Tur",
                                      this);
    // The model shows four of the query's columns; the period, level order and class number serve
    // to filter and sort.
    modeloTurmas_ = new db::DataSetModel(
        *QryProfTur, {{"SglTur", "Turma"}, {"Hor_Ini", "Início"}, {"Hor_Fim", "Fim"}, {"Num_Sal", "Nº Sala"}}, this);
    ui->wwDbgProfTur->setModel(modeloTurmas_);
    ui::AjustaColunas(*ui->wwDbgProfTur);
    ui->wwDbgProfTur->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->wwDbgProfTur->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->wwDbgProfTur->verticalHeader()->hide();
    connect(ui->DkcPeriodos, &QComboBox::activated, this, [this] { AbreTurmas(); });

    connect(ui->PgcProfessor, &QTabWidget::currentChanged, this, [this](int aba) {
        // currentChanged arrives when the new tab is already showing, so a refusal has to go back
        // to abaAtual_, the tab being left. That index moves on only in PgcProfessorChange.
        if (mudandoAba_)
            return;
        if (!PgcProfessorChanging()) {
            // Blocked so that the step back does not enter this handler again and try the failed
            // save a second time.
            const QSignalBlocker silencio(ui->PgcProfessor);
            ui->PgcProfessor->setCurrentIndex(abaAtual_);
            return;
        }
        PgcProfessorChange(aba);
    });

    // Only the group's own branches keep the employers' data of the second company.
    if (App::instance().session().Flg_GruFran == QLatin1String("F")) {
        ui->GrbPELX->setTitle(QString());
        ui->GrbQUIB->hide();
    }
    ui->GrbLicMtn->hide();

    // PESQUISAR sits in the bar after CANCELAR.
    BtnPesquisar = botaoNaBarra(QStringLiteral("PanBtnPesquisarProf"), QStringLiteral("BtnPesquisar"), QStringLiteral("&PESQUISAR"));
    BtnPesquisar->setToolTip(QStringLiteral("Tela de pesquisa de Professores"));
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
}

TFrmCadProf::~TFrmCadProf() = default;

// Builds a page with a read-only copy of the timetable name on top and returns its layout. Callers
// reach the page through the layout's parentWidget(). The edit's name must start with "EdtNomHor"
// and go on after it, or the handler in the constructor will not fill it.
QVBoxLayout* TFrmCadProf::novaAba(int indice, const char* nome, const QString& titulo, const char* edtNomHor)
{
    auto* aba = new QWidget(ui->PgcProfessor);
    aba->setObjectName(QString::fromLatin1(nome));
    auto* layout = new QVBoxLayout(aba);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Nome no Horário"), aba));
    auto* nomHor = new QLineEdit(aba);
    nomHor->setObjectName(QString::fromLatin1(edtNomHor));
    nomHor->setReadOnly(true);
    topo->addWidget(nomHor);
    topo->addStretch();
    layout->addLayout(topo);
    ui->PgcProfessor->insertTab(indice, aba, titulo);
    return layout;
}

// Files the list under its page in listas_, which is how AbreListas knows what to open and close.
// A list added to a layout without this call would never be read.
ListaProfessor* TFrmCadProf::adicionaLista(QWidget* aba, QLayout* layout, ListaProfessor* lista)
{
    layout->addWidget(lista);
    listas_[aba] << lista;
    return lista;
}

// Pages are inserted from the lowest index up, since each insertion shifts the pages after it.
// Indices 8 and 9 count on the four pages inserted before them, so a new page in between changes
// the later numbers.
void TFrmCadProf::criaListas()
{
    auto* ensino = new QHBoxLayout;
    ui->LayEnsino->addLayout(ensino, 4, 0, 1, -1);
    adicionaLista(ui->TbsEnsino, ensino, new ListaProfessor(ListasProfessor::wwTbProfIdiomas(), ui->TbsEnsino));
    adicionaLista(ui->TbsEnsino, ensino, new ListaProfessor(ListasProfessor::wwTbDiplomas(), ui->TbsEnsino));

    QVBoxLayout* exterior = novaAba(2, "TbsCurExt", QStringLiteral("PERMANÊNCIA/CURSOS NO EXTERIOR"), "EdtNomHorExt");
    adicionaLista(exterior->parentWidget(), exterior, new ListaProfessor(ListasProfessor::wwTbCurExtProf(), exterior->parentWidget()));

    QVBoxLayout* niveis = novaAba(3, "TbsNiveis", QStringLiteral("NÍVEIS ENSINADOS"), "EdtNomHorNiv");
    auto* ladoALado = new QHBoxLayout;
    niveis->addLayout(ladoALado, 1);
    adicionaLista(niveis->parentWidget(), ladoALado, new ListaProfessor(ListasProfessor::wwTbProfNiv(), niveis->parentWidget()));
    adicionaLista(niveis->parentWidget(), ladoALado, new ListaProfessor(ListasProfessor::wwTbProfNivLV(), niveis->parentWidget()));

    QVBoxLayout* experiencia = novaAba(4, "TbsExperiencia", QStringLiteral("EXPERIÊNCIA PROFISSIONAL"), "EdtNomHorExp");
    adicionaLista(experiencia->parentWidget(), experiencia,
                  new ListaProfessor(ListasProfessor::wwTbExpeProf(), experiencia->parentWidget()));

    QVBoxLayout* metodologia = novaAba(5, "TbsMetodologia", QStringLiteral("CURSOS DE METODOLOGIA"), "EdtNomHorMet");
    adicionaLista(metodologia->parentWidget(), metodologia,
                  new ListaProfessor(ListasProfessor::wwTbCurMetProf(), metodologia->parentWidget()));

    // Availability: the branches of interest and the course line's slots of the weekday chosen.
    auto* disponibilidade = new QHBoxLayout;
    ui->LayDisponibilidade->addLayout(disponibilidade, 4, 0, 1, -1);
    adicionaLista(ui->TbsDisponibilidade, disponibilidade, new ListaProfessor(ListasProfessor::wwTbProfUni(), ui->TbsDisponibilidade));
    auto* horarios = new QVBoxLayout;
    disponibilidade->addLayout(horarios, 2);
    // Created before the list below, which receives this combo to know the weekday whose slots it
    // handles.
    CbxDispDiaSemLV = new QComboBox(ui->TbsDisponibilidade);
    CbxDispDiaSemLV->setObjectName(QStringLiteral("CbxDispDiaSemLV"));
    CbxDispDiaSemLV->addItems({"2ª-Feira", "3ª-Feira", "4ª-Feira", "5ª-Feira", "6ª-Feira", "Sábado", "Domingo"});
    auto* dia = new QHBoxLayout;
    dia->addWidget(new QLabel(QStringLiteral("Dia da Semana"), ui->TbsDisponibilidade));
    dia->addWidget(CbxDispDiaSemLV);
    dia->addStretch();
    horarios->addLayout(dia);
    ListaProfessor* lv = adicionaLista(ui->TbsDisponibilidade, horarios,
                                       new ListaProfessor(ListasProfessor::wwTbDspProfLV(CbxDispDiaSemLV), ui->TbsDisponibilidade));
    // Picking another day rereads the list for the teacher it already holds, with the write
    // permission checked again.
    connect(CbxDispDiaSemLV, &QComboBox::activated, lv, [this, lv] {
        lv->abre(lv->codPro(), PodeGravar(App::instance().session().Cod_Grp));
    });
    // A start typed gives the end one hour later.
    connect(lv->edit(QStringLiteral("EdtHorIniLV")), &QLineEdit::textEdited, lv, [lv](const QString& texto) {
        // "08:30" gives "09:30", and "23:30" wraps past midnight to "00:30". While the text is not
        // yet a valid time, the end stays as it is.
        const QTime inicio = QTime::fromString(texto, QStringLiteral("HH:mm"));
        if (inicio.isValid())
            lv->edit(QStringLiteral("EdtHorFimLV"))->setText(inicio.addSecs(3600).toString(QStringLiteral("HH:mm")));
    });

    QVBoxLayout* promocoes = novaAba(8, "TbsPromocoes", QStringLiteral("PROMOÇÕES"), "EdtNomHorPrm");
    ListaProfessor* promo = adicionaLista(promocoes->parentWidget(), promocoes,
                                          new ListaProfessor(ListasProfessor::wwTbPromoProf(), promocoes->parentWidget()));
    // A promotion added or changed in the list can alter the teacher's current letter, so the
    // letter is read again at once.
    connect(promo, &ListaProfessor::alterada, this, [this] { MostraLetra(); });

    QVBoxLayout* avaliacoes = novaAba(9, "TbsAvaliacoes", QStringLiteral("AVALIAÇÕES"), "EdtNomHorAvl");
    adicionaLista(avaliacoes->parentWidget(), avaliacoes,
                  new ListaProfessor(ListasProfessor::wwTbAvalProf(), avaliacoes->parentWidget()));
}

// The lists of the tab shown are read for the teacher on the screen; the others are closed.
void TFrmCadProf::AbreListas(QWidget* aba)
{
    // An enabled delete button stands for "a stored teacher is on the screen" throughout this
    // form. With none, the lists are opened for code 0.
    const int cod = BtnExcluir->isEnabled() ? codigo() : 0;
    const bool pode = PodeGravar(App::instance().session().Cod_Grp);
    for (auto it = listas_.cbegin(); it != listas_.cend(); ++it)
        for (ListaProfessor* lista : it.value())
            it.key() == aba ? lista->abre(cod, pode) : lista->fecha();
}

void TFrmCadProf::BtnPesquisarClick()
{
    // No choice means the user gave up, and the record on the screen stays as it was.
    const auto professor = TFrmConPro::EscolheProfessor(this);
    if (!professor)
        return;
    const QString cod = QString::number(professor->CodPro);
    emOrdemDeCodigo([this, &cod] {
        // While Navegando is set, the texts written by loading the record do not count as edits of
        // the teaching data, and grades losing the focus are not checked.
        Navegando = true;
        ui->EdtCodPro->setText(cod);
        BuscaChave();
        Navegando = false;
    });
}

// Day 0 and slot 3 give "ChbDspSeg3". The result is used without a null check, so the form must
// have a box for each of the six days and slots 0 to 7.
QCheckBox* TFrmCadProf::slot(int dia, int turno) const
{
    return findChild<QCheckBox*>(QStringLiteral("ChbDsp%1%2").arg(kDias.at(dia)).arg(turno));
}

// The position in this list is the digit stored for the subject, so reordering it would change the
// meaning of records already saved.
QList<QCheckBox*> TFrmCadProf::dispensas() const { return {ui->ChbDspLit, ui->ChbDspLng, ui->ChbDspDid}; }

// An empty or non-numeric code gives 0, which callers take as "no teacher".
int TFrmCadProf::codigo() const { return ui->EdtCodPro->text().trimmed().toInt(); }

template <typename F> void TFrmCadProf::emOrdemDeCodigo(F passo)
{
    try {
        // An empty field list drops the name order for the step. If the switch fails, the error is
        // shown and the step does not run at all.
        tabela().setIndexFieldNames(QString());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    passo();
    try {
        // Runs after the step whatever its outcome on the screen, so browsing goes on by name. An
        // error here is shown, but the step has already been done.
        tabela().setIndexFieldNames(kOrdemNome);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmCadProf::FormShow()
{
    try {
        // The lookups are filled before the base class's FormShow, so that codes arriving in the
        // bound edits from then on find their items. A database error is shown and the form still
        // opens.
        TDmIniFilial::PreencheLookup(ui->DkcUnidade, "SELECT Sgl_Uni, Sgl_Uni || ' - ' || Nom_Ope FROM TbUnidades ORDER BY Sgl_Uni");
        TDmIniFilial::PreencheLookup(ui->DkcUnidadeQUIB, "SELECT Sgl_Uni, Sgl_Uni || ' - ' || Nom_Ope FROM TbUnidades ORDER BY Sgl_Uni");
        TDmIniFilial::PreencheLookup(ui->DkcUF, "SELECT Cod_UF, Cod_UF || ' - ' || Dsc_UF FROM TbUF ORDER BY Cod_UF");
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    TFrmCadastro::FormShow();
    ui->EdtNomHor->setFocus();
    // Called directly because the opening tab is already current and no tab change announces it.
    // This sets up the toolbar, the flags and the lists.
    PgcProfessorChange(0);
}

void TFrmCadProf::FormataExibicao()
{
    // Remembers the name as displayed; GravaComplementos compares against it to detect a rename.
    NomHorAnterior = ui->EdtNomHor->text().trimmed();
    MostraLetra();
    // The teaching grades as the program shows numbers.
    for (QLineEdit* e : {ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid, ui->EdtMedQV2}) {
        const double v = nota(e);
        if (!std::isnan(v))
            e->setText(FormataNumero(v));
    }
    // Must come last: formatting the grades above changes their text, and that can set the flag
    // through MarcaEnsino.
    EnsinoAlterado = false;
}

void TFrmCadProf::MostraLetra()
{
    // Without a teacher the letter is blank and the database is not asked.
    const int cod = codigo();
    ui->EdtLetIni->setText(cod > 0 ? TDmIniFilial::UltimaPromocao(cod).letra : QString());
}

void TFrmCadProf::AposLimpar()
{
    ui->EdtLetIni->clear();
    ui->PgcCadastro->setCurrentWidget(ui->TbsDadosPrincipais);
    // An empty previous name tells GravaComplementos that a new teacher is being entered, so there
    // is no login to rename.
    NomHorAnterior.clear();
    ui->EdtNomHor->setFocus();
}

void TFrmCadProf::EdtNomHorExit()
{
    const QString nome = TrocaEspacos(ui->EdtNomHor->text());
    // Written only when it differs, so that leaving an unchanged field does not fire textChanged.
    if (nome != ui->EdtNomHor->text())
        ui->EdtNomHor->setText(nome);
}

bool TFrmCadProf::eventFilter(QObject* watched, QEvent* event)
{
    // Switching to another window also takes the focus away, but the user has not finished with
    // the field, so nothing is checked then.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
        if (watched == ui->EdtNomHor) {
            EdtNomHorExit();
        } else if (watched == ui->EdtNotLit || watched == ui->EdtNotLng || watched == ui->EdtNotDid) {
            // Leaving a grade for a dispensation box is not leaving the grade.
            auto* edit = static_cast<QLineEdit*>(watched);
            // By this time Qt already reports the widget receiving the focus. A click on the box
            // may be about to clear the grade, so complaining about it would be pointless.
            const bool paraCaixa = dispensas().contains(qobject_cast<QCheckBox*>(QApplication::focusWidget()));
            if (!paraCaixa && !Navegando && !edit->text().trimmed().isEmpty()) {
                const QString materia = edit == ui->EdtNotLit ? "Literatura" : edit == ui->EdtNotLng ? "Língua" : "Didática";
                if (!ValidaReal(edit, "Nota de " + materia + " inválida!"))
                    return TFrmCadastro::eventFilter(watched, event);
                edit->setText(FormataNumero(nota(edit)));
                CalculaMedia();
            }
        }
    }
    // The event goes on to the base class in each case; this filter only adds work and swallows
    // nothing.
    return TFrmCadastro::eventFilter(watched, event);
}

void TFrmCadProf::MarcaEnsino()
{
    if (!Navegando)
        EnsinoAlterado = true;
}

// Averages the grades that count, leaving out dispensed subjects and blanks: 8 and 6 with the
// third dispensed give 14 / 2 = 7. With no grade at all the average is blank, which also avoids
// dividing by zero.
void TFrmCadProf::CalculaMedia()
{
    const QList<QLineEdit*> notas = {ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid};
    double soma = 0;
    int quantas = 0;
    for (int i = 0; i < 3; ++i) {
        const double v = nota(notas.at(i));
        if (!dispensas().at(i)->isChecked() && !std::isnan(v)) {
            soma += v;
            ++quantas;
        }
    }
    ui->EdtMedQV2->setText(quantas ? FormataNumero(soma / quantas) : QString());
}

// Checks the teaching data and, only when all is valid, copies the visible controls to the bound
// edits. A refusal therefore leaves the stored dispensations and completion date untouched.
bool TFrmCadProf::ValidaEnsino()
{
    if (!ui->EdtNotTOEFL->text().trimmed().isEmpty() && !ValidaReal(ui->EdtNotTOEFL, "Nota de TOEFL inválida."))
        return false;
    if (!ui->EdtAnoTOEFL->text().trimmed().isEmpty() && !ValidaReal(ui->EdtAnoTOEFL, "Ano TOEFL inválido."))
        return false;
    const QList<QLineEdit*> notas = {ui->EdtNotLit, ui->EdtNotLng, ui->EdtNotDid};
    const QStringList materias = {"Literatura", "Língua", "Didática"};
    const bool conclusaoVazia = DataVazia(ui->MskAnoMesClu->text());
    // The bound edits count along with the visible controls, so a record that already had a
    // dispensation or completion date stored is still checked after the controls are emptied.
    bool nada = ui->EdtFlgDsp->text().isEmpty() && ui->EdtAnoMesClu->text().isEmpty() && conclusaoVazia;
    for (int i = 0; i < 3; ++i)
        nada = nada && !dispensas().at(i)->isChecked() && notas.at(i)->text().trimmed().isEmpty();
    // Nothing of the teachers' course was entered: no subject is checked.
    if (nada)
        return true;
    // Collects the digits of the dispensed subjects, "02" for literature and didactics. Their
    // grades skip the check, while the others must pass ValidaReal.
    QString dispensadas;
    for (int i = 0; i < 3; ++i) {
        if (dispensas().at(i)->isChecked()) {
            dispensadas += QString::number(i);
            continue;
        }
        if (!ValidaReal(notas.at(i), "Nota de " + materias.at(i) + " inválida."))
            return false;
    }
    CalculaMedia();
    for (QLineEdit* e : notas)
        e->setText(e->text().trimmed());
    ui->EdtAnoMesClu->setText(conclusaoVazia ? QString() : ui->MskAnoMesClu->text());
    ui->EdtFlgDsp->setText(dispensadas);
    return true;
}

// Runs the checks before a save and stops at the first failure. The controls that are not bound,
// marital status and postal code, are copied to their bound edits only after every check has
// passed.
bool TFrmCadProf::ValidaCampos()
{
    // Pasting passes the key filter: the name is checked again.
    EdtNomHorExit();
    const QString nome = ui->EdtNomHor->text();
    static const QRegularExpression kNome(QStringLiteral("^[\\p{L}\\p{N}_]*$"));
    if (!kNome.match(nome).hasMatch()) {
        ui::Prompts::error(QStringLiteral("Nome no Horário inválido: use apenas letras, números e sublinhado."));
        ui->EdtNomHor->setFocus();
        return false;
    }
    // A non-empty answer means the name is refused. An empty name skips this check, since the list
    // of required fields already covers it.
    if (!nome.isEmpty() && !VerificaIdentProfAluno(false, true, nome).isEmpty()) {
        ui->EdtNomHor->setFocus();
        return false;
    }
    if (!ui->EdtNumFih->text().trimmed().isEmpty() && !ValidaInteiro(ui->EdtNumFih, "Número de Filhos inválido!"))
        return false;
    if (!ui->EdtNotTOEFL->text().trimmed().isEmpty() && !ValidaReal(ui->EdtNotTOEFL, "Nota TOEFL inválida!"))
        return false;
    if (!DataVazia(ui->wwDlcDatNas->text()) && !ValidaData(ui->wwDlcDatNas))
        return false;
    if (!DataVazia(ui->wwDlcDatAdm->text()) && !ValidaData(ui->wwDlcDatAdm))
        return false;
    if (!ValidaEnsino())
        return false;
    const QString estadoCivil = ui->CbxEstCiv->currentText().trimmed();
    // "<OUTRO>" left in the combo is a prompt and not a marital status, so it is stored as blank.
    ui->EdtEstCiv->setText(estadoCivil == kOutro ? QString() : estadoCivil);
    if (ui->EdtNumFih->text().trimmed().isEmpty())
        ui->EdtNumFih->setText(QStringLiteral("0"));
    ui->EdtCEP->setText(ui->MskCEP->text());
    return true;
}

void TFrmCadProf::GravaComplementos()
{
    // The teacher's program login follows his timetable name; the server renames it in this transaction.
    if (!NomHorAnterior.isEmpty() && NomHorAnterior != ui->EdtNomHor->text().trimmed()) {
        // Runs only for a rename: a new teacher has no previous name, and an unchanged name needs
        // nothing. A database error is not caught here and goes up to the caller.
        db::Query q(conexao(), "SELECT SpAtuLoginProfessor(:Cod_Pro)");
        q.bind("Cod_Pro", codigo()).exec();
    }
}

void TFrmCadProf::AposGravar()
{
    // The saved name becomes the base for the next comparison, so a second save without a rename
    // leaves the login alone.
    NomHorAnterior = ui->EdtNomHor->text().trimmed();
    EnsinoAlterado = false;
    MostraLetra();
}

void TFrmCadProf::BtnGravarClick()
{
    // Validation rewrites grades and other texts during the save. Navegando keeps those writes
    // from raising EnsinoAlterado again.
    Navegando = true;
    emOrdemDeCodigo([this] { TFrmCadastro::BtnGravarClick(); });
    Navegando = false;
}

void TFrmCadProf::BtnExcluirClick()
{
    emOrdemDeCodigo([this] { TFrmCadastro::BtnExcluirClick(); });
}

void TFrmCadProf::AposExcluir(bool excluido)
{
    // After a deletion the form may be empty or show another teacher. The previous name must
    // follow what is shown, or the next save would compare against the deleted teacher's name.
    if (excluido && !BtnExcluir->isEnabled())
        NomHorAnterior.clear();
    else if (excluido)
        NomHorAnterior = ui->EdtNomHor->text().trimmed();
}

void TFrmCadProf::BtnCancelarClick()
{
    emOrdemDeCodigo([this] { TFrmCadastro::BtnCancelarClick(); });
    if (!BtnExcluir->isEnabled())
        NomHorAnterior.clear();
    // The cancelled edits are gone, so leaving the tab must not try to save them.
    EnsinoAlterado = false;
}

// Saves the whole record through the normal save button's path. That path returns no result, so a
// save button still enabled afterwards is read as "not saved".
bool TFrmCadProf::GravaEnsino()
{
    BtnGravarClick();
    return !BtnGravar->isEnabled();
}

// Called while abaAtual_ still names the tab being left. False keeps the user there, because
// pending teaching data or availability could not be saved.
bool TFrmCadProf::PgcProfessorChanging()
{
    if (ui->PgcProfessor->widget(abaAtual_) == findChild<QWidget*>(QStringLiteral("TbsPromocoes")))
        MostraLetra();
    if (abaAtual_ == ui->PgcProfessor->indexOf(ui->TbsEnsino) && EnsinoAlterado && !GravaEnsino())
        return false;
    if (abaAtual_ == ui->PgcProfessor->indexOf(ui->TbsDisponibilidade) && DisponibilidadeAlterada && !GravaDisponibilidade())
        return false;
    return true;
}

// Sets up the tab just entered. It clears both change flags, so pending changes must have been
// dealt with in PgcProfessorChanging before this runs.
void TFrmCadProf::PgcProfessorChange(int aba)
{
    abaAtual_ = aba;
    QWidget* pagina = ui->PgcProfessor->widget(aba);
    // The teacher's own tabs need a teacher on the screen.
    pagina->setEnabled(pagina == ui->TbsCadastro || BtnExcluir->isEnabled());
    if (QWidget* barra = findChild<QFrame*>(QStringLiteral("PanBarra")))
        barra->setVisible(pagina == ui->TbsCadastro);
    EnsinoAlterado = false;
    DisponibilidadeAlterada = false;
    const SessionState& s = App::instance().session();
    // Back to Monday before the lists open, since the slot list depends on this combo. Setting the
    // index does not fire activated, so the reading is left to AbreListas.
    CbxDispDiaSemLV->setCurrentIndex(0);
    AbreListas(pagina);
    try {
        if (pagina == ui->TbsDisponibilidade) {
            PreenchePeriodos(s.Num_PerAtu, ui->CbxPeriodo, 1, 9, 9);
            // ConvertePeriodo with 1 gives the form shown in the combos, and with 0 the stored
            // form used in queries.
            SelecionaItemCombo(ui->CbxPeriodo, ConvertePeriodo(s.Num_PerAtu, 1));
            CarregaDisponibilidade();
        } else if (pagina == ui->TbsTurmas) {
            PreenchePeriodos(s.Num_PerAtu, ui->DkcPeriodos, 1, 9, 9);
            SelecionaItemCombo(ui->DkcPeriodos, ConvertePeriodo(s.Num_PerAtu, 1));
            AbreTurmas();
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // With its data not loaded, the tab is disabled so that the user cannot edit a grid that
        // does not show what is stored.
        pagina->setEnabled(false);
    }
}

void TFrmCadProf::CbxPeriodoChange()
{
    // The combo already shows the new period, but PeriodoDisponibilidade still holds the old one,
    // so the grid is saved where it belongs. If that fails, the combo goes back to the old period.
    if (DisponibilidadeAlterada && !GravaDisponibilidade()) {
        SelecionaItemCombo(ui->CbxPeriodo, ConvertePeriodo(PeriodoDisponibilidade, 1));
        return;
    }
    try {
        CarregaDisponibilidade();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmCadProf::CarregaDisponibilidade()
{
    PeriodoDisponibilidade = ConvertePeriodo(ui->CbxPeriodo->currentText().trimmed(), 0);
    // One text per day with the digits of the free slots: "025" checks slots 0, 2 and 5. When the
    // teacher has no row for the period, the texts stay empty and the whole grid is unchecked.
    QStringList colunas(kDias.size());
    db::Query q(conexao(), "SELECT Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab FROM TbDspTurProf "
                           "WHERE Num_Per = :Num_Per AND Cod_Pro = :Cod_Pro");
    q.bind("Num_Per", PeriodoDisponibilidade).bind("Cod_Pro", codigo()).exec();
    if (q.first())
        for (int dia = 0; dia < kDias.size(); ++dia)
            colunas[dia] = q.value(dia).asString();
    Navegando = true;
    for (int dia = 0; dia < kDias.size(); ++dia)
        for (int turno = 0; turno < 8; ++turno)
            slot(dia, turno)->setChecked(colunas.at(dia).contains(QString::number(turno)));
    Navegando = false;
    DisponibilidadeAlterada = false;
}

bool TFrmCadProf::GravaDisponibilidade()
{
    // True here means "nothing stands in the way", not "stored": a user without write permission
    // can leave the tab, and his clicks are not saved.
    if (!DisponibilidadeAlterada || !PodeGravar(App::instance().session().Cod_Grp))
        return true;
    // One row per period and teacher: the first save inserts it and later ones replace all six
    // days, so the grid must be fully loaded before it is saved.
    db::Query q(conexao(), "INSERT INTO TbDspTurProf (Num_Per, Cod_Pro, Flg_Seg, Flg_Ter, Flg_Qua, Flg_Qui, Flg_Sex, Flg_Sab) "
                           "VALUES (:Num_Per, :Cod_Pro, :Seg, :Ter, :Qua, :Qui, :Sex, :Sab) "
                           "ON CONFLICT (Num_Per, Cod_Pro) DO UPDATE SET Flg_Seg = EXCLUDED.Flg_Seg, "
                           "Flg_Ter = EXCLUDED.Flg_Ter, Flg_Qua = EXCLUDED.Flg_Qua, Flg_Qui = EXCLUDED.Flg_Qui, "
                           "Flg_Sex = EXCLUDED.Flg_Sex, Flg_Sab = EXCLUDED.Flg_Sab");
    q.bind("Num_Per", PeriodoDisponibilidade).bind("Cod_Pro", codigo());
    for (int dia = 0; dia < kDias.size(); ++dia) {
        // An empty text, not null: the day has no free slot.
        QString digitos = QStringLiteral("");
        // Slots are visited in ascending order, so the same choice always gives the same text:
        // slots 5 and 0 are stored as "05".
        for (int turno = 0; turno < 8; ++turno)
            if (slot(dia, turno)->isChecked())
                digitos += QString::number(turno);
        q.bind(kDias.at(dia), digitos);
    }
    try {
        q.exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        // The flag stays set, so the next attempt to leave the tab or close the window tries the
        // save again.
        return false;
    }
    DisponibilidadeAlterada = false;
    return true;
}

void TFrmCadProf::AbreTurmas()
{
    // Closed first so that the new teacher and period take effect when it is opened again.
    QryProfTur->close();
    QryProfTur->bind("Cod_Pro", codigo()).bind("Num_Per", ConvertePeriodo(ui->DkcPeriodos->currentText().trimmed(), 0));
    try {
        QryProfTur->open();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    // Also runs after a failed open, so that the grid does not go on showing the previous
    // teacher's classes.
    modeloTurmas_->reload();
}

void TFrmCadProf::Imprime()
{
    TFrmPICadPro selecao(ui->EdtNomHor->text(), this);
    if (ui::runModal(selecao) != QDialog::Accepted)
        return;
    // The dialog decides between the whole register, passed as a special code, and the teacher on
    // the screen.
    const int cod = selecao.Todos() ? TDmRelCadastros::kTodosProfessores : codigo();
    QString periodo = ConvertePeriodo(ui->CbxPeriodo->currentText().trimmed(), 0);
    // The period combo is filled when the availability tab is entered. While it is blank, the
    // report uses the session's current period.
    if (ui->CbxPeriodo->currentText().trimmed().isEmpty())
        periodo = App::instance().session().Num_PerAtu;
    report::printWithDialog(TFrmImCadPro::Gera(cod, periodo), this);
}

void TFrmCadProf::closeEvent(QCloseEvent* event)
{
    bool gravou = true;
    if (EnsinoAlterado)
        gravou = GravaEnsino();
    else if (DisponibilidadeAlterada)
        gravou = GravaDisponibilidade();
    // The question comes only after a failed save. Answering no keeps the window open with the
    // changes still on the screen; yes closes it and drops them.
    if (!gravou && !ui::Prompts::confirm(QStringLiteral("Abandonar Mudanças?"))) {
        event->ignore();
        return;
    }
    TFrmCadastro::closeEvent(event);
}

void TFrmCadProf::FormClose()
{
    // The class query is closed before the base class does its own closing.
    QryProfTur->close();
    TFrmCadastro::FormClose();
}

REGISTER_SCREEN("MitQuaProAtv", OpenMode::Child, TFrmCadProf)
