/*
 * Records, changes, deletes, finds and prints the enrolment authorisations of TbZizovAM, each
 * addressed by period, number and the session's unit. RegistroGravado, numPer_ and codAM_ hold
 * which stored record is on screen: estadoNovo empties them, while Mostra and a committed save
 * fill them in. User edits go through MarcaAlteracao, which opens saving and cancelling and shuts
 * the other record buttons until the state is settled again. Navegando is raised while code fills
 * the fields, so that this does not count as editing. Printing reads the stored row again and does
 * not use the fields.
 */
#include "enrolment/scholarships/TFrmZizovAM.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/kit/Utilit.h"
#include "core/session/Acessos.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/TFrmConZizov.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Read-only field for values the user sees but does not type: the date, the issuer, the enrolment
// date and the authorisation code.
QLineEdit* mostrado(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// Wraps one widget in a frame so that the frame's enabled state governs it, since Qt passes a
// disabled parent on to its children. PnPeriodo locks the period combo this way, and PnDesc the
// discount label and field together.
QFrame* painel(QWidget* dono, const char* nome, QWidget* conteudo)
{
    auto* p = new QFrame(dono);
    p->setObjectName(QLatin1String(nome));
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    conteudo->setParent(p);
    l->addWidget(conteudo);
    return p;
}

// A null date becomes empty text, so an authorisation without an enrolment date shows a blank
// field.
QString textoData(const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

TFrmZizovAM::TFrmZizovAM(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmZizovAM"));
    // The menu handler creates the window without an owner and keeps no pointer to it; closing it
    // is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("CADASTRO ZIZOV AM - AUTORIZAÇÕES DE MATRÍCULA"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    auto rotulo = [this](const QString& t) {
        auto* l = new QLabel(t, this);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        return l;
    };
    EdtDatAM = mostrado(this, "EdtDatAM");
    EdtNomAlu = new QLineEdit(this);
    EdtNomAlu->setObjectName(QStringLiteral("EdtNomAlu"));
    EdtNomAlu->setMaxLength(50);
    EdtNomAlu->setValidator(new ui::Maiusculas(EdtNomAlu));
    DkcEmpresas = new QComboBox(this);
    DkcEmpresas->setObjectName(QStringLiteral("DkcEmpresas"));
    DkcNivel = new TDkcNiveis(this);
    DkcNivel->setObjectName(QStringLiteral("DkcNivel"));
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    PnPeriodo = painel(this, "PnPeriodo", CbxNumPer);
    g->addWidget(rotulo(QStringLiteral("Data")), 0, 0);
    g->addWidget(EdtDatAM, 0, 1);
    g->addWidget(rotulo(QStringLiteral("Autorizamos a matrícula de")), 1, 0);
    g->addWidget(EdtNomAlu, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Da Empresa")), 2, 0);
    g->addWidget(DkcEmpresas, 2, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("No Nível")), 3, 0);
    g->addWidget(DkcNivel, 3, 1);
    g->addWidget(rotulo(QStringLiteral("para o período")), 3, 2);
    g->addWidget(PnPeriodo, 3, 3);
    layout->addLayout(g);
    auto* GrbFlgPgt = new QGroupBox(QStringLiteral("Mensalidades por conta do"), this);
    GrbFlgPgt->setObjectName(QStringLiteral("GrbFlgPgt"));
    auto* pag = new QHBoxLayout(GrbFlgPgt);
    RadioButton1 = new QRadioButton(QStringLiteral("ZIZOV"), GrbFlgPgt);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Aluno"), GrbFlgPgt);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    LblDesc = new QLabel(QStringLiteral("%Desconto"), GrbFlgPgt);
    LblDesc->setObjectName(QStringLiteral("LblDesc"));
    EdtPerDsc = new QLineEdit(GrbFlgPgt);
    EdtPerDsc->setObjectName(QStringLiteral("EdtPerDsc"));
    // Label and field are gathered in one widget because painel takes a single content widget.
    auto* desc = new QWidget(GrbFlgPgt);
    auto* dl = new QHBoxLayout(desc);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(LblDesc);
    dl->addWidget(EdtPerDsc);
    PnDesc = painel(GrbFlgPgt, "PnDesc", desc);
    pag->addWidget(RadioButton1);
    pag->addWidget(RadioButton2);
    pag->addWidget(PnDesc);
    layout->addWidget(GrbFlgPgt);
    auto* rodape = new QGridLayout;
    EdtNomEmi = mostrado(this, "EdtNomEmi");
    EdtDatMat = mostrado(this, "EdtDatMat");
    EdtCodAM = mostrado(this, "EdtCodAM");
    rodape->addWidget(rotulo(QStringLiteral("Emitente")), 0, 0);
    rodape->addWidget(EdtNomEmi, 0, 1);
    rodape->addWidget(rotulo(QStringLiteral("Matrícula efetuada em")), 0, 2);
    rodape->addWidget(EdtDatMat, 0, 3);
    rodape->addWidget(rotulo(QStringLiteral("Código da autorização")), 0, 4);
    rodape->addWidget(EdtCodAM, 0, 5);
    layout->addLayout(rodape);
    layout->addStretch();
    auto* barra = new QHBoxLayout;
    auto botao = [this, barra](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        // Each button starts off; the estado functions and MarcaAlteracao switch them through
        // HabilitaBotoes.
        b->setEnabled(false);
        barra->addWidget(b);
        return b;
    };
    barra->addStretch();
    BtnGravar = botao("BtnGravar", QStringLiteral("&GRAVAR"), QStringLiteral("Grava dados da Autorização corrente"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("&EXCLUIR"), QStringLiteral("Exclui a Autorização corrente"));
    BtnLimpar = botao("BtnLimpar", QStringLiteral("&NOVO"),
                      QStringLiteral("Limpa a tela e permite a inclusão de uma nova Autorização"));
    BtnImprimir = botao("BtnImprimir", QStringLiteral("&IMPRIMIR"), QStringLiteral("Imprime Formulário de Autorização ZIZOV-AM"));
    BtnCancelar = botao("BtnCancelar", QStringLiteral("&CANCELAR"), QStringLiteral("Cancelar Operação corrente"));
    ConsBtn = botao("ConsBtn", QStringLiteral("&PESQUISAR"), QStringLiteral("Tela de pesquisa do Cadastro ZIZOV-AM"));
    // HabilitaBotoes does not handle the search button, so it is turned on once here and stays
    // available in every state.
    ConsBtn->setEnabled(true);
    layout->addLayout(barra);

    QryNiveis6 = TDmIniPeriodo::QryNiveis6(this);
    // The lists must be filled before PreencheValoresIniciais, which selects the current period in
    // CbxNumPer. A database error is shown and the window still opens, with the lists loaded up to
    // that point.
    try {
        QryNiveis6->open();
        DkcNivel->carrega(*QryNiveis6);
        db::Query empresas(conexao(), QStringLiteral("SELECT Cod_EmpZIZOV, Nom_Fan FROM TbEmpZIZOV ORDER BY Nom_Fan"));
        empresas.exec();
        // The company code travels as item data: Mostra finds the entry by it and BtnGravarClick
        // stores it, while the user sees only the name.
        while (empresas.next())
            DkcEmpresas->addItem(empresas.value(1).asString(), empresas.value(0).asInt());
        PreenchePeriodos(App::instance().session().Num_PerAtu, CbxNumPer, 1, 2, 2);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    PreencheValoresIniciais();
    estadoNovo();

    // textEdited, activated and clicked fire on user action only, not when code sets a value, so
    // filling the fields from a record does not mark it as changed.
    connect(EdtNomAlu, &QLineEdit::textEdited, this, &TFrmZizovAM::MarcaAlteracao);
    connect(EdtPerDsc, &QLineEdit::textEdited, this, &TFrmZizovAM::MarcaAlteracao);
    connect(DkcEmpresas, &QComboBox::activated, this, &TFrmZizovAM::MarcaAlteracao);
    connect(DkcNivel, &QComboBox::activated, this, &TFrmZizovAM::MarcaAlteracao);
    connect(CbxNumPer, &QComboBox::activated, this, &TFrmZizovAM::MarcaAlteracao);
    // The payer is applied before the change is marked. Code that checks a radio button itself
    // emits no clicked signal, which is why Mostra calls pagadorMudou directly.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        pagadorMudou(false);
        MarcaAlteracao();
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        pagadorMudou(true);
        MarcaAlteracao();
    });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmZizovAM::BtnGravarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmZizovAM::BtnExcluirClick);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFrmZizovAM::BtnLimparClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmZizovAM::BtnCancelarClick);
    connect(ConsBtn, &QPushButton::clicked, this, &TFrmZizovAM::PesquisaAutorizacao);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmZizovAM::BtnImprimirClick);
}

// Needs no window, so the menu handler can ask before creating one; saving and deleting ask again.
bool TFrmZizovAM::TemDireito() { return TemAcesso(QLatin1String(kDireito), App::instance().session().Cod_Grp); }

// For each button 0 turns it off, 1 turns it on and any 2 leaves it as it is. (1, 1, 0, 0, 0)
// therefore allows only saving and cancelling.
void TFrmZizovAM::HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir)
{
    const QList<QPair<QPushButton*, int>> estados{
        {BtnGravar, gravar}, {BtnCancelar, cancelar}, {BtnExcluir, excluir}, {BtnLimpar, novo}, {BtnImprimir, imprimir}};
    for (const auto& e : estados)
        if (e.second != 2)
            e.first->setEnabled(e.second == 1);
}

// The state of BtnGravar doubles as the "changed" mark: the first edit finds it off and switches
// the buttons, later edits find it on and do nothing. Deleting, starting anew and printing stay
// off meanwhile, because they act on the stored record and not on what is being typed.
void TFrmZizovAM::MarcaAlteracao()
{
    if (!BtnGravar->isEnabled() && !Navegando)
        HabilitaBotoes(1, 1, 0, 0, 0);
}

// A discount can be typed only when the student pays. Switching to the other payer also erases it,
// so that no hidden percentage remains from an earlier choice.
void TFrmZizovAM::pagadorMudou(bool porAluno)
{
    PnDesc->setEnabled(porAluno);
    LblDesc->setStyleSheet(porAluno ? QStringLiteral("color: blue;") : QStringLiteral("color: gray;"));
    if (!porAluno)
        EdtPerDsc->clear();
}

// The name comes from the user table by the session's user code; when no row matches, the name
// held in the session is used.
QString TFrmZizovAM::NomeEmitente() const
{
    db::Query q(conexao(), QStringLiteral("SELECT Nom_Usu FROM TbUsuarios WHERE Cod_Usu = :Cod_Usu"));
    q.bind("Cod_Usu", App::instance().session().Cod_Usu).exec();
    return q.first() ? q.value(0).asString() : App::instance().session().Nom_Usu;
}

// Sets the defaults of a new authorisation: the server's date instead of the workstation's, the
// current user as issuer and the session's period. The remaining fields are not cleared here;
// BtnLimparClick does that first.
void TFrmZizovAM::PreencheValoresIniciais()
{
    Navegando = true;
    try {
        EdtDatAM->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
        EdtNomEmi->setText(NomeEmitente());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(App::instance().session().Num_PerAtu, 1));
    for (QRadioButton* r : {RadioButton1, RadioButton2}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment. Both end up unchecked, which makes ValidaCampos demand a
        // deliberate choice of payer.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    pagadorMudou(false);
    PnPeriodo->setEnabled(true);
    Navegando = false;
}

// The period is locked because it is part of the stored record's key, and an update writes under
// the old key. Saving is off until MarcaAlteracao sees an edit.
void TFrmZizovAM::estadoMostrado()
{
    RegistroGravado = true;
    PnPeriodo->setEnabled(false);
    HabilitaBotoes(0, 0, 1, 1, 1);
    EdtNomAlu->setFocus();
}

// An empty numPer_ tells BtnCancelarClick that there is no record to go back to. Cancelling is
// available from the start, saving only after the first edit.
void TFrmZizovAM::estadoNovo()
{
    RegistroGravado = false;
    numPer_.clear();
    codAM_ = 0;
    HabilitaBotoes(0, 1, 0, 0, 0);
    EdtNomAlu->setFocus();
}

// Loads one authorisation of the session's unit into the fields. With no matching row it returns
// false before touching fields or key, so the caller decides what to show; a database error passes
// on to the caller.
bool TFrmZizovAM::Mostra(const QString& numPer, int codAM)
{
    db::Query q(conexao(), QStringLiteral(
        "SELECT Z.Num_Per, Z.Cod_AM, Z.Cod_Cur, Z.Cod_EmpZIZOV, Z.Num_Niv, Z.Dat_AM, Z.Nom_Alu, Z.Flg_Pgt, Z.Per_Dsc, "
        "Z.Dat_Mat, Z.Nom_Emi FROM TbZizovAM Z WHERE Z.Num_Per = :p AND Z.Cod_AM = :c AND Z.Sgl_Uni = :u"));
    q.bind("p", numPer).bind("c", codAM).bind("u", App::instance().session().Sgl_Uni).exec();
    if (!q.first())
        return false;
    Navegando = true;
    numPer_ = numPer;
    codAM_ = codAM;
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(numPer, 1));
    EdtCodAM->setText(QString::number(codAM));
    // Each level entry carries course and level as a pair, so course 3, level 2 is found as {3,
    // 2}. Level numbers alone would not tell courses apart. Without a match the combo stays empty
    // and ValidaCampos asks for a level at the next save.
    DkcNivel->setCurrentIndex(-1);
    for (int i = 0; i < DkcNivel->count(); ++i)
        if (DkcNivel->itemData(i).toList() == QVariantList{q.value(2).asInt(), q.value(4).asInt()})
            DkcNivel->setCurrentIndex(i);
    DkcEmpresas->setCurrentIndex(DkcEmpresas->findData(q.value(3).asInt()));
    EdtDatAM->setText(textoData(q.value(5).variant()));
    EdtNomAlu->setText(q.value(6).asString());
    // Flg_Pgt holds "A" when the student pays and "S" when ZIZOV pays.
    const bool porAluno = q.value(7).asString() == QLatin1String("A");
    if (porAluno)
        RadioButton2->setChecked(true);
    else if (q.value(7).asString() == QLatin1String("S"))
        RadioButton1->setChecked(true);
    // Must come before the discount is filled in, because for a payer other than the student it
    // clears EdtPerDsc.
    pagadorMudou(porAluno);
    EdtPerDsc->setText(q.value(8).isNull() ? QString() : QString::number(q.value(8).asFloat()));
    EdtDatMat->setText(textoData(q.value(9).variant()));
    EdtNomEmi->setText(q.value(10).asString());
    Navegando = false;
    estadoMostrado();
    return true;
}

// The checks of a save, before its transaction: every required field, in the register's order.
bool TFrmZizovAM::ValidaCampos()
{
    // The conditions are all evaluated here, but only the first failing one is reported, so the
    // order of the list is the order in which the user meets the messages.
    const QList<QPair<bool, QString>> obrigatorios{
        {CbxNumPer->currentText().trimmed().isEmpty(), QStringLiteral("Período")},
        {!DkcNivel->temNivel(), QStringLiteral("Nível")},
        {EdtDatAM->text().trimmed().isEmpty(), QStringLiteral("Data")},
        {!RadioButton1->isChecked() && !RadioButton2->isChecked(), QStringLiteral(":Mensalidade por conta do")},
        {EdtNomAlu->text().trimmed().isEmpty(), QStringLiteral("Nome do Aluno")},
        {DkcEmpresas->currentIndex() < 0, QStringLiteral("Empresa")}};
    for (const auto& o : obrigatorios)
        if (o.first) {
            ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + o.second);
            return false;
        }
    // An empty discount passes, since BtnGravarClick replaces it with 0 before writing.
    if (!EdtPerDsc->text().trimmed().isEmpty() && !ValidaReal(EdtPerDsc, QStringLiteral("Desconto inválido.")))
        return false;
    return true;
}

// Inserts or updates according to RegistroGravado. Rights and fields are checked before the
// transaction opens, and the new key and button state are taken over only after the commit, so a
// failed save leaves the screen in its earlier state with the typed values.
void TFrmZizovAM::BtnGravarClick()
{
    if (!TemDireito()) {
        ui::Prompts::error(QStringLiteral("Usuário sem permissão para gravar autorizações de matrícula."));
        return;
    }
    if (!ValidaCampos())
        return;
    if (EdtPerDsc->text().isEmpty())
        EdtPerDsc->setText(QStringLiteral("0"));
    Navegando = true;
    ui::WaitCursor espera;
    // A stored record keeps the period it was loaded with; a new one takes the combo's text
    // converted to the stored form.
    const QString numPer = RegistroGravado ? numPer_ : ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
    const QString emitente = NomeEmitente();
    db::Connection& c = conexao();
    int codigo = codAM_;
    try {
        db::Transaction t(c);
        if (!RegistroGravado) {
            // The number is drawn for the chosen period inside the same transaction as the insert
            // that uses it.
            db::Query seq(c, QStringLiteral("SELECT dbo.SpCalculaSeqZIZOV(:p)"));
            seq.bind("p", numPer).exec();
            seq.first();
            codigo = seq.value(0).asInt();
            EdtCodAM->setText(QString::number(codigo));
        }
        // The update leaves the key and Dat_AM alone, so the authorisation keeps its original date
        // while the issuer becomes whoever saved last. Both statements share the remaining
        // parameter names, so one set of binds serves them.
        const QString sql = RegistroGravado
            ? QStringLiteral("UPDATE TbZizovAM SET Cod_Cur = :Cod_Cur, Cod_EmpZIZOV = :Emp, Num_Niv = :Num_Niv, "
                             "Nom_Alu = :Nom_Alu, Flg_Pgt = :Flg_Pgt, Per_Dsc = :Per_Dsc, Nom_Emi = :Nom_Emi "
                             "WHERE Num_Per = :Num_Per AND Cod_AM = :Cod_AM AND Sgl_Uni = :Sgl_Uni")
            : QStringLiteral("INSERT INTO TbZizovAM (Num_Per, Cod_AM, Cod_Cur, Cod_EmpZIZOV, Num_Niv, Sgl_Uni, Dat_AM, "
                             "Nom_Alu, Flg_Pgt, Per_Dsc, Nom_Emi) VALUES (:Num_Per, :Cod_AM, :Cod_Cur, :Emp, :Num_Niv, "
                             ":Sgl_Uni, :Dat_AM, :Nom_Alu, :Flg_Pgt, :Per_Dsc, :Nom_Emi)");
        db::Query q(c, sql);
        q.bind("Num_Per", numPer).bind("Cod_AM", codigo).bind("Cod_Cur", DkcNivel->codCur());
        q.bind("Emp", DkcEmpresas->currentData()).bind("Num_Niv", DkcNivel->numNiv());
        q.bind("Sgl_Uni", App::instance().session().Sgl_Uni);
        // Only the INSERT has a :Dat_AM parameter.
        if (!RegistroGravado)
            q.bind("Dat_AM", LeData(EdtDatAM->text()));
        // ValidaCampos has made sure one button is checked, so "not RadioButton1" can only mean
        // the student.
        q.bind("Nom_Alu", EdtNomAlu->text().trimmed()).bind("Flg_Pgt", RadioButton1->isChecked() ? "S" : "A");
        q.bind("Per_Dsc", QString::number(TextoParaReal(EdtPerDsc->text()))).bind("Nom_Emi", emitente.left(30));
        q.exec();
        // An update that matches no row raises no database error by itself, for instance when the
        // record was deleted meanwhile. Throwing before the commit turns it into a failed save.
        if (q.rowsAffected() != 1)
            throw db::DbError(QStringLiteral("Registro não encontrado !"));
        t.commit();
    } catch (const std::exception& e) {
        // The drawn number went back with the rollback.
        if (!RegistroGravado)
            EdtCodAM->clear();
        Navegando = false;
        erros::Mostra(e);
        return;
    }
    Navegando = false;
    EdtNomEmi->setText(emitente);
    numPer_ = numPer;
    codAM_ = codigo;
    estadoMostrado();
}

// Deletes by the key of the record loaded, not by what the fields show. If the deletion fails the
// record stays on screen; if it succeeds the form returns to a blank authorisation.
void TFrmZizovAM::BtnExcluirClick()
{
    if (!RegistroGravado)
        return;
    if (!TemDireito()) {
        ui::Prompts::error(QStringLiteral("Usuário sem permissão para excluir autorizações de matrícula."));
        return;
    }
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        return;
    }
    try {
        db::Query q(conexao(), QStringLiteral("DELETE FROM TbZizovAM WHERE Num_Per = :p AND Cod_AM = :c AND Sgl_Uni = :u"));
        q.bind("p", numPer_).bind("c", codAM_).bind("u", App::instance().session().Sgl_Uni).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
        return;
    }
    BtnLimparClick();
}

// Empties what PreencheValoresIniciais does not set, then applies the defaults and finally
// estadoNovo, which drops the key of the record shown before.
void TFrmZizovAM::BtnLimparClick()
{
    Navegando = true;
    for (QLineEdit* e : {EdtNomAlu, EdtPerDsc, EdtDatMat, EdtCodAM})
        e->clear();
    DkcEmpresas->setCurrentIndex(-1);
    DkcNivel->setCurrentIndex(-1);
    Navegando = false;
    PreencheValoresIniciais();
    estadoNovo();
}

// For a stored record, cancelling reads it again and so discards the edits. A new one, or one that
// no longer exists, leads to a blank form; the empty key is tested first to spare the query.
void TFrmZizovAM::BtnCancelarClick()
{
    if (numPer_.isEmpty() || !Mostra(numPer_, codAM_))
        BtnLimparClick();
}

void TFrmZizovAM::PesquisaAutorizacao()
{
    TFrmConZizov pesquisa(this);
    // Both an accepted dialog and a chosen row are required; otherwise the current record and any
    // edits stay untouched.
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou)
        return;
    try {
        if (!Mostra(pesquisa.NumPer, pesquisa.CodAM))
            BtnLimparClick();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Builds the printed form from the stored row. The left joins keep the authorisation printable
// when its company or level is not found, with those fields left blank. The period is turned round
// for print, "2024/1" becoming "1/2024", and the payer flag becomes two columns of which the
// matching one holds "X".
report::PageModel TFrmZizovAM::Autorizacao(const QString& numPer, int codAM)
{
    const SessionState& s = App::instance().session();
    db::Query q(conexao(), QStringLiteral(
        "SELECT Z.Sgl_Uni, to_char(Z.Dat_AM, 'DD/MM/YYYY') AS Data, Z.Nom_Alu, E.Nom_Fan, N.Sgl_Niv, "
        "split_part(Z.Num_Per, '/', 2) || '/' || split_part(Z.Num_Per, '/', 1) AS Periodo, "
        "CASE WHEN Z.Flg_Pgt = 'S' THEN 'X' ELSE '' END AS PorZizov, CASE WHEN Z.Flg_Pgt = 'A' THEN 'X' ELSE '' END AS PorAluno, "
        "Z.Per_Dsc, Z.Nom_Emi, Z.Cod_AM FROM TbZizovAM Z "
        "LEFT JOIN TbEmpZIZOV E ON E.Cod_EmpZIZOV = Z.Cod_EmpZIZOV "
        "LEFT JOIN TbNiveis N ON N.Cod_Cur = Z.Cod_Cur AND N.Num_Niv = Z.Num_Niv "
        "WHERE Z.Num_Per = :p AND Z.Cod_AM = :c AND Z.Sgl_Uni = :u"));
    q.bind("p", numPer).bind("c", codAM).bind("u", s.Sgl_Uni).exec();
    report::Report rpt;
    rpt.documentName = QStringLiteral("ZIZOV-AM");
    rpt.skipWhenEmpty = true;
    report::Band& b = rpt.detail(120);
    b.box({0, 0, 190, 115});
    b.text({5, 3, 60, 7}, QStringLiteral("ZIZOV-AM")).bold();
    b.text({40, 3, 140, 7}, QStringLiteral("(Seção de Cursos Externos - Autorização de Matrícula)")).bold();
    // Each entry gives the height in millimetres, the label and the query column, so the last
    // names must match columns or aliases of the SELECT. The heights 64 and 88 are left free for
    // the payer boxes and the fixed sentence below.
    const QList<std::tuple<double, QString, QString>> linhas{
        {14, QStringLiteral("Filial"), QStringLiteral("Sgl_Uni")},
        {22, QStringLiteral("Data"), QStringLiteral("Data")},
        {30, QStringLiteral("Autorizamos a matrícula de"), QStringLiteral("Nom_Alu")},
        {38, QStringLiteral("da empresa"), QStringLiteral("Nom_Fan")},
        {46, QStringLiteral("no nível"), QStringLiteral("Sgl_Niv")},
        {54, QStringLiteral("para o período"), QStringLiteral("Periodo")},
        {80, QStringLiteral("% Desconto"), QStringLiteral("Per_Dsc")},
        {96, QStringLiteral("Emitido por:"), QStringLiteral("Nom_Emi")},
        {104, QStringLiteral("Código da Autorização"), QStringLiteral("Cod_AM")}};
    for (const auto& [y, rotulo, campo] : linhas) {
        b.text({5, y, 55, 6}, rotulo);
        b.field({62, y, 120, 6}, campo);
    }
    b.text({5, 64, 60, 6}, QStringLiteral("Mensalidades por conta do:"));
    // Box and field share the same rectangle, so the "X" falls inside the frame: with Flg_Pgt "S"
    // the ZIZOV box is marked and the student's stays empty.
    b.box({70, 64, 6, 6});
    b.field({70, 64, 6, 6}, QStringLiteral("PorZizov"));
    b.text({78, 64, 20, 6}, QStringLiteral("ZIZOV"));
    b.box({100, 64, 6, 6});
    b.field({100, 64, 6, 6}, QStringLiteral("PorAluno"));
    b.text({108, 64, 20, 6}, QStringLiteral("Aluno"));
    b.text({5, 88, 180, 6}, QStringLiteral("Este desconto é independente do eventual desconto de parentes."));
    report::QuerySource fonte(q);
    return rpt.render(fonte);
}

// What is printed is the stored authorisation; an unsaved one cannot be printed (the button is off meanwhile).
void TFrmZizovAM::BtnImprimirClick()
{
    if (!RegistroGravado)
        return;
    try {
        report::printWithDialog(Autorizacao(numPer_, codAM_), this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Rights are checked before the window is built, so a refused user sees only the message. The
// window opens inside the main window's MDI area when there is one, and otherwise as a window of
// its own.
REGISTER_MENU_HANDLER("MitSECEXAM", [](QWidget* principal) {
    if (!TFrmZizovAM::TemDireito()) {
        ui::Prompts::error(QStringLiteral("Usuário sem permissão para acessar esta opção."));
        return;
    }
    auto* tela = new TFrmZizovAM;
    if (QMdiArea* area = principal ? principal->findChild<QMdiArea*>() : nullptr)
        area->addSubWindow(tela)->show();
    else
        tela->show();
})
