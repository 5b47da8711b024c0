/*
 * Edits the scholarship proofs of a period, optionally tied to one student given by the opener.
 * provas_ holds the loaded proofs and atual_ the index of the one shown, or -1. Period, student,
 * class and type form the key: when one changes, the dependent lists are refilled, FiltraFCB
 * reloads provas_ if needed, and ProcuraFCB shows the matching proof or prepares a new entry.
 * Saving and deleting run in a transaction and then reload the list. While carregando_ is set the
 * screen is filling its own fields, and the handlers that test it ignore the changes.
 */
#include "enrolment/scholarships/TFrmFCB.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/Utilit.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/scholarships/RelatoriosBolsas.h"
#include "enrolment/enrolbar/TFrmMat.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmFCB::TFrmFCB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFCB"));
    setWindowTitle(QStringLiteral("FCB - FICHA DE COMPROVAÇÃO DE BOLSA"));
    MontaTela();
}

void TFrmFCB::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    // Names the widget and returns it as a plain QWidget, hence the casts back to the type just
    // created in the same expression.
    const auto nome = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromLatin1(n));
        return w;
    };
    auto* curso = new QGroupBox(this);
    auto* lc = new QHBoxLayout(curso);
    RdbCurReg = static_cast<QRadioButton*>(nome(new QRadioButton(QStringLiteral("Curso Regular"), curso), "RdbCurReg"));
    RdbCurLV = static_cast<QRadioButton*>(nome(new QRadioButton(QStringLiteral("Curso Lirvane"), curso), "RdbCurLV"));
    RdbCurReg->setChecked(true);
    CbxPeriodo = static_cast<QComboBox*>(nome(new QComboBox(curso), "CbxPeriodo"));
    lc->addWidget(RdbCurReg);
    lc->addWidget(RdbCurLV);
    lc->addWidget(new QLabel(QStringLiteral("Período"), curso));
    lc->addWidget(CbxPeriodo);
    l->addWidget(curso);

    auto* dados = new QWidget(this);
    auto* g = new QGridLayout(dados);
    EdtCodAluno = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtCodAluno"));
    BtnPesqAluno = static_cast<QPushButton*>(nome(new QPushButton(QStringLiteral("&PESQUISAR ALUNO"), dados), "BtnPesqAluno"));
    EdtNomAluno = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtNomAluno"));
    EdtNomAluno->setReadOnly(true);
    LblTurma = static_cast<QLabel*>(nome(new QLabel(QStringLiteral("Turma"), dados), "LblTurma"));
    DkcTurmas = static_cast<QComboBox*>(nome(new QComboBox(dados), "DkcTurmas"));
    CbxTipBolsa = static_cast<QComboBox*>(nome(new QComboBox(dados), "CbxTipBolsa"));
    EdtPerBolsa = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtPerBolsa"));
    EdtEmpEsc = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtEmpEsc"));
    EdtEmpEsc->setMaxLength(40);
    EdtDatFCB = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtDatFCB"));
    EdtDatFCB->setReadOnly(true);
    EdtNomUsu = static_cast<QLineEdit*>(nome(new QLineEdit(dados), "EdtNomUsu"));
    EdtNomUsu->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("Aluno"), dados), 0, 0);
    g->addWidget(EdtCodAluno, 0, 1);
    g->addWidget(EdtNomAluno, 0, 2, 1, 2);
    g->addWidget(BtnPesqAluno, 0, 4);
    g->addWidget(LblTurma, 1, 0);
    g->addWidget(DkcTurmas, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Bolsa"), dados), 1, 2);
    g->addWidget(CbxTipBolsa, 1, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Bolsa de (%)"), dados), 2, 0);
    g->addWidget(EdtPerBolsa, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Empresa/Escola"), dados), 2, 2);
    g->addWidget(EdtEmpEsc, 2, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Data"), dados), 3, 0);
    g->addWidget(EdtDatFCB, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Decidido por"), dados), 3, 2);
    g->addWidget(EdtNomUsu, 3, 3, 1, 2);
    l->addWidget(dados);

    auto* barra = new QHBoxLayout;
    // Creates a named button, adds it to the bar in call order and keeps Enter from pressing it by
    // default.
    const auto botao = [&](const char* n, const QString& texto) {
        auto* b = static_cast<QPushButton*>(nome(new QPushButton(texto, this), n));
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    BtnAnterior = botao("BtnAnterior", QStringLiteral("<"));
    BtnProximo = botao("BtnProximo", QStringLiteral(">"));
    BtnGravar = botao("BtnGravar", QStringLiteral("&GRAVAR"));
    BtnExcluir = botao("BtnExcluir", QStringLiteral("&EXCLUIR"));
    BtnNovo = botao("BtnNovo", QStringLiteral("&NOVO"));
    BtnImprimir = botao("BtnImprimir", QStringLiteral("&IMPRIMIR"));
    BtnCancelar = botao("BtnCancelar", QStringLiteral("&CANCELAR"));
    l->addLayout(barra);

    connect(BtnGravar, &QPushButton::clicked, this, &TFrmFCB::Grava);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmFCB::Exclui);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmFCB::Novo);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmFCB::Cancela);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFrmFCB::Anterior);
    connect(BtnProximo, &QPushButton::clicked, this, &TFrmFCB::Proximo);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmFCB::Imprime);
    connect(BtnPesqAluno, &QPushButton::clicked, this, &TFrmFCB::PesquisaAluno);
    // editingFinished comes when the field loses focus or Enter is pressed, so the code is looked
    // up once and not at each key.
    connect(EdtCodAluno, &QLineEdit::editingFinished, this, &TFrmFCB::EdtCodAlunoExit);
    connect(EdtPerBolsa, &QLineEdit::editingFinished, this, &TFrmFCB::EdtPerBolsaExit);
    // textEdited reports the user's typing but not setText, so showing a proof does not switch the
    // screen to editing.
    connect(EdtPerBolsa, &QLineEdit::textEdited, this, &TFrmFCB::Editou);
    connect(EdtEmpEsc, &QLineEdit::textEdited, this, &TFrmFCB::Editou);
    // Replacing the text raises this signal once more, but the text is then already in capitals
    // and the second call changes nothing.
    connect(EdtEmpEsc, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t != t.toUpper())
            EdtEmpEsc->setText(t.toUpper());
    });
    connect(RdbCurReg, &QRadioButton::clicked, this, &TFrmFCB::MudaCurso);
    connect(RdbCurLV, &QRadioButton::clicked, this, &TFrmFCB::MudaCurso);
    // The combos are filled before FiltraFCB, because that may show the first proof, and ExibeFCB
    // selects entries that must already be in them.
    connect(CbxPeriodo, &QComboBox::activated, this, [this] {
        CarregaTurmas();
        CarregaTiposBolsa();
        FiltraFCB();
        ProcuraFCB();
    });
    connect(DkcTurmas, &QComboBox::activated, this, &TFrmFCB::ProcuraFCB);
    connect(CbxTipBolsa, &QComboBox::activated, this, &TFrmFCB::ProcuraFCB);
}

// Reads the opener's properties on the first showing only; a later show event of the same object
// leaves the fields as they are.
void TFrmFCB::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (mostrado_)
        return;
    mostrado_ = true;
    modo_ = property("Modo").toString();
    turmaAbridor_ = property("Turma").toString();
    if (property("CodAluno").isValid() && property("CodAluno").toInt() > 0)
        alunoAbridor_ = property("CodAluno").toInt();
    QString periodo = property("Periodo").toString();
    // Lirvane is requested by its flag or by passing its period value. The combo then gets the
    // session's current period, while Periodo() still answers with the Lirvane one because of the
    // radio button.
    const bool lirvane = property("Lirvane").toBool() || (!periodo.isEmpty() && periodo == sessao().sNumPerLV);
    if (periodo.isEmpty() || lirvane)
        periodo = sessao().Num_PerAtu;
    // Holds back the handlers that look up proofs while the lists are still incomplete.
    carregando_ = true;
    (lirvane ? RdbCurLV : RdbCurReg)->setChecked(true);
    LblTurma->setText(lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"));
    try {
        PreenchePeriodos(periodo, CbxPeriodo, 1, 2, 2);
        SelecionaItemCombo(CbxPeriodo, ConvertePeriodo(periodo, 1));
        CbxPeriodo->setEnabled(!lirvane);
        // A student given by the opener is fixed: field and search button are locked. The name is
        // looked up only if the opener did not supply it.
        if (alunoAbridor_ > 0) {
            EdtCodAluno->setText(QString::number(alunoAbridor_));
            EdtCodAluno->setEnabled(false);
            BtnPesqAluno->setEnabled(false);
            const QString nomeDado = property("NomAluno").toString();
            if (nomeDado.isEmpty())
                ExibeNomeAluno();
            else
                EdtNomAluno->setText(nomeDado);
        }
        CarregaTiposBolsa();
        CarregaTurmas();
        FiltraFCB();
        // The enrolment step starts with blank fields even if FiltraFCB has just shown an existing
        // proof.
        if (modo_ == QLatin1String("MAT")) {
            LimpaCampos();
            HabilitaBotoes(0, 0, 0, 0, 1, 0);
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    carregando_ = false;
    // The opener may pass level and class together: "5A.2" is cut at the first dot and "5A" is
    // looked for in the list.
    if (!turmaAbridor_.isEmpty())
        SelecionaTurma(turmaAbridor_.section(QLatin1Char('.'), 0, 0));
    (lirvane ? static_cast<QWidget*>(RdbCurLV) : CbxPeriodo)->setFocus();
}

// The stored period value all queries and keys use. Lirvane overrides the combo; otherwise the
// displayed text is converted back, and an empty result means that no period is chosen.
QString TFrmFCB::Periodo() const
{
    if (RdbCurLV->isChecked())
        return sessao().sNumPerLV;
    const QString texto = CbxPeriodo->currentText().trimmed();
    return texto.isEmpty() ? QString() : ConvertePeriodo(texto, 0);
}

// Returns -1 for anything that is not an integer, an empty field included. Callers test for that
// value before using the code.
int TFrmFCB::CodAluno() const
{
    bool ok = false;
    const int codigo = EdtCodAluno->text().trimmed().toInt(&ok);
    return ok ? codigo : -1;
}

// Sets the whole button bar in one call: 0 disables, 1 enables and 2 leaves a button alone.
// ExibeFCB passes 0, 0, 1, 1, 1, 1, so a stored proof can be deleted, printed or browsed but not
// saved until it is edited.
void TFrmFCB::HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navegador)
{
    const auto aplica = [](QWidget* w, int estado) {
        if (estado != 2)
            w->setEnabled(estado == 1);
    };
    aplica(BtnGravar, gravar);
    aplica(BtnCancelar, cancelar);
    aplica(BtnExcluir, excluir);
    aplica(BtnNovo, novo);
    aplica(BtnImprimir, imprimir);
    aplica(BtnAnterior, navegador);
    aplica(BtnProximo, navegador);
}

// Lists the student's classes in the period, or nothing while either is missing. The item data
// keeps course, level and class number in this order, which ExibeFCB and PreparaCampos read by
// position.
void TFrmFCB::CarregaTurmas()
{
    DkcTurmas->clear();
    if (CodAluno() == -1 || Periodo().isEmpty())
        return;
    for (const bolsas::Turma& t : bolsas::TurmasAlu(Periodo(), CodAluno()))
        DkcTurmas->addItem(t.Texto, QVariantList{t.CodCur, t.NumNiv, t.NumTur});
    // A combo selects its first item as soon as it is filled; -1 undoes this, so that no class
    // becomes part of the key without being chosen.
    DkcTurmas->setCurrentIndex(-1);
}

// The types depend on the period, so they are reloaded with it. The type code is the item data by
// which ExibeFCB finds an entry.
void TFrmFCB::CarregaTiposBolsa()
{
    CbxTipBolsa->clear();
    for (const bolsas::TipoBolsa& t : bolsas::TiposBolsa(Periodo()))
        CbxTipBolsa->addItem(t.Texto, t.Codigo);
    CbxTipBolsa->setCurrentIndex(-1);
}

// Writes the name found, or blanks the field, and returns false when no name came back, which
// EdtCodAlunoExit treats as an unregistered student.
bool TFrmFCB::ExibeNomeAluno()
{
    const QString nomeAluno = bolsas::NomeAluno(CodAluno());
    EdtNomAluno->setText(nomeAluno);
    return !nomeAluno.isEmpty();
}

// Loads the proofs for period and opener's student and shows the first, or an empty form. The two
// values joined as "period|student" are compared with the last load, so an unchanged pair keeps
// list and position. The typed student is not part of it: ProcuraFCB finds that student's proof
// within the list.
void TFrmFCB::FiltraFCB()
{
    const QString periodo = Periodo();
    const QString filtro = periodo + QLatin1Char('|') + QString::number(alunoAbridor_);
    if (filtro == filtro_)
        return;
    filtro_ = filtro;
    provas_ = periodo.isEmpty() ? QList<bolsas::Prova>() : bolsas::Provas(periodo, alunoAbridor_);
    LimpaCampos();
    if (provas_.isEmpty()) {
        atual_ = -1;
        HabilitaBotoes(0, 0, 0, 0, 1, 0);
    } else {
        ExibeFCB(0);
    }
}

// Empties the entry fields and proposes the session's user and the server's date for a new proof.
// The student code stays; the name goes only if no valid code is left and the opener gave no
// student.
void TFrmFCB::LimpaCampos()
{
    // The former value is restored at the end rather than false, so a call made during a larger
    // load does not end that load's protection.
    const bool antes = std::exchange(carregando_, true);
    EdtPerBolsa->clear();
    EdtEmpEsc->clear();
    EdtNomUsu->setText(sessao().Nom_Usu);
    EdtDatFCB->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    DkcTurmas->setCurrentIndex(-1);
    CbxTipBolsa->setCurrentIndex(-1);
    if (alunoAbridor_ <= 0 && CodAluno() == -1)
        EdtNomAluno->clear();
    carregando_ = antes;
}

// Compares only the part of each entry before the first dot and takes the first match. Without a
// match the selection is left unchanged.
void TFrmFCB::SelecionaTurma(const QString& texto)
{
    for (int i = 0; i < DkcTurmas->count(); ++i) {
        if (DkcTurmas->itemText(i).section(QLatin1Char('.'), 0, 0) == texto.trimmed()) {
            DkcTurmas->setCurrentIndex(i);
            return;
        }
    }
}

// Finds a proof by the six fields of its key and ignores percentage, company and date. Returns -1
// if it is not loaded.
int TFrmFCB::Indice(const bolsas::Prova& chave) const
{
    for (int i = 0; i < provas_.size(); ++i) {
        const bolsas::Prova& p = provas_.at(i);
        if (p.NumPer == chave.NumPer && p.CodCur == chave.CodCur && p.NumNiv == chave.NumNiv && p.NumTur == chave.NumTur &&
            p.CodAlu == chave.CodAlu && p.CodTipBol == chave.CodTipBol)
            return i;
    }
    return -1;
}

// Shows one loaded proof and makes it the current one. An index out of range does nothing, so a -1
// from Indice can be passed in directly.
void TFrmFCB::ExibeFCB(int indice)
{
    if (indice < 0 || indice >= provas_.size())
        return;
    atual_ = indice;
    const bolsas::Prova& p = provas_.at(indice);
    const bool antes = std::exchange(carregando_, true);
    // Another student means another class list, which must be loaded before the class of the proof
    // can be selected in it.
    if (EdtCodAluno->text().trimmed() != QString::number(p.CodAlu)) {
        EdtCodAluno->setText(QString::number(p.CodAlu));
        ExibeNomeAluno();
        CarregaTurmas();
    }
    for (int i = 0; i < DkcTurmas->count(); ++i) {
        const QVariantList k = DkcTurmas->itemData(i).toList();
        if (k.value(0).toInt() == p.CodCur && k.value(1).toInt() == p.NumNiv && k.value(2).toInt() == p.NumTur)
            DkcTurmas->setCurrentIndex(i);
    }
    CbxTipBolsa->setCurrentIndex(CbxTipBolsa->findData(p.CodTipBol));
    EdtPerBolsa->setText(FormataNumero(p.PerFCB));
    EdtEmpEsc->setText(p.NomEmpEsc);
    EdtNomUsu->setText(p.NomUsu);
    EdtDatFCB->setText(p.DatFCB.toString(QStringLiteral("dd/MM/yyyy")));
    carregando_ = antes;
    HabilitaBotoes(0, 0, 1, 1, 1, 1);
}

// Gathers the key and the company from the fields, or returns false while a part of the key is
// missing. It leaves PerFCB alone, which Grava fills in itself.
bool TFrmFCB::PreparaCampos(bolsas::Prova& prova) const
{
    // Without a chosen class the item data is empty and the list has no three parts, which the
    // size test below catches.
    const QVariantList k = DkcTurmas->currentData().toList();
    if (Periodo().isEmpty() || CodAluno() == -1 || k.size() != 3 || CbxTipBolsa->currentIndex() < 0)
        return false;
    prova.NumPer = Periodo();
    prova.CodCur = k.at(0).toInt();
    prova.NumNiv = k.at(1).toInt();
    prova.NumTur = k.at(2).toInt();
    prova.CodAlu = CodAluno();
    prova.CodTipBol = CbxTipBolsa->currentData().toInt();
    prova.NomEmpEsc = EdtEmpEsc->text().trimmed();
    return true;
}

// Looks for the proof whose key is now on the screen. If it is loaded, it is shown; if not, the
// fields become a new entry with the current user and date, and GRAVAR waits for the first edit.
void TFrmFCB::ProcuraFCB()
{
    bolsas::Prova chave;
    if (carregando_ || !PreparaCampos(chave))
        return;
    const int i = Indice(chave);
    if (i >= 0) {
        ExibeFCB(i);
        return;
    }
    const bool antes = std::exchange(carregando_, true);
    EdtNomUsu->setText(sessao().Nom_Usu);
    EdtDatFCB->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    carregando_ = antes;
    HabilitaBotoes(0, 1, 0, 0, 1, 0);
}

// The first change made by the user allows saving and cancelling and blocks deleting, a new entry
// and browsing until one of them is done.
void TFrmFCB::Editou()
{
    if (!carregando_ && !BtnGravar->isEnabled())
        HabilitaBotoes(1, 1, 0, 0, 1, 0);
}

// Checks the percentage when the field is left and takes the focus back if it is not a number
// above zero. By now focusWidget() is already the new target, so leaving for a button that prints,
// deletes or abandons the entry raises no complaint.
void TFrmFCB::EdtPerBolsaExit()
{
    const QWidget* destino = QApplication::focusWidget();
    if (EdtPerBolsa->text().trimmed().isEmpty() || destino == BtnImprimir || destino == BtnNovo || destino == BtnCancelar ||
        destino == BtnExcluir)
        return;
    double valor = 0;
    try {
        valor = TextoParaReal(EdtPerBolsa->text());
    } catch (const std::invalid_argument&) {
        ui::Prompts::error(QStringLiteral("Percentual da bolsa inválido."));
        EdtPerBolsa->setFocus();
        return;
    }
    if (valor <= 0) {
        ui::Prompts::error(QStringLiteral("Valor deve ser maior que zero."));
        EdtPerBolsa->setFocus();
    }
}

// Takes over a typed student code: name, then classes, then proofs, each step needing the one
// before. An invalid or unknown code brings the focus back and loads nothing further.
void TFrmFCB::EdtCodAlunoExit()
{
    if (carregando_ || EdtCodAluno->text().trimmed().isEmpty())
        return;
    if (CodAluno() == -1) {
        ui::Prompts::error(QStringLiteral("Código do aluno inválido !"));
        EdtCodAluno->setFocus();
        return;
    }
    try {
        if (!ExibeNomeAluno()) {
            ui::Prompts::error(QStringLiteral("Aluno Não cadastrado !"));
            EdtCodAluno->setFocus();
            return;
        }
        CarregaTurmas();
        FiltraFCB();
        ProcuraFCB();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Lets the user pick a student in the search dialog, whose first two values are code and name.
// Setting the text does not raise editingFinished, so the loading done by EdtCodAlunoExit is
// repeated here.
void TFrmFCB::PesquisaAluno()
{
    TFrmConAlu pesquisa(this);
    pesquisa.TipoPesquisa = RdbCurLV->isChecked() ? 0 : 1;
    if (ui::runModal(pesquisa) != QDialog::Accepted || !pesquisa.Selecionou || pesquisa.ObjTelaAlu.Valores.size() < 2)
        return;
    EdtCodAluno->setText(pesquisa.ObjTelaAlu.Valores.at(0).trimmed());
    EdtNomAluno->setText(pesquisa.ObjTelaAlu.Valores.at(1).trimmed());
    try {
        CarregaTurmas();
        FiltraFCB();
        ProcuraFCB();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Switching the course changes what Periodo() returns at once, so all lists that depend on the
// period are reloaded. The period combo is locked for Lirvane, which has a single period value.
void TFrmFCB::MudaCurso()
{
    const bool lirvane = RdbCurLV->isChecked();
    LblTurma->setText(lirvane ? QStringLiteral("Nível") : QStringLiteral("Turma"));
    CbxPeriodo->setEnabled(!lirvane);
    try {
        CarregaTurmas();
        CarregaTiposBolsa();
        FiltraFCB();
        ProcuraFCB();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Stores the proof on the screen and returns true once it is saved and the list reloaded; an
// invalid field or a server error is shown and gives false.
bool TFrmFCB::Grava()
{
    bolsas::Prova prova;
    try {
        prova.PerFCB = TextoParaReal(EdtPerBolsa->text());
    } catch (const std::invalid_argument&) {
        ui::Prompts::error(QStringLiteral("Percentual da Bolsa Inválido !"));
        return false;
    }
    if (!PreparaCampos(prova)) {
        ui::Prompts::error(QStringLiteral("Informe o período, o aluno, a turma e o tipo de bolsa."));
        return false;
    }
    bool nova = false;
    try {
        // The wait cursor belongs to the try block, so it is already gone when the handler shows
        // an error.
        ui::WaitCursor espera;
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        nova = bolsas::GravaFCB(prova);
        t.commit();
        provas_ = bolsas::Provas(Periodo(), alunoAbridor_);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // The reload may have moved the proof, so its position is looked up again by key.
    ExibeFCB(Indice(prova));
    (RdbCurLV->isChecked() ? static_cast<QWidget*>(RdbCurLV) : CbxPeriodo)->setFocus();
    // In the enrolment step a new proof may be the last one needed: if the parent is the enrolment
    // screen and finds its discounts justified, this dialog closes itself. With any other parent
    // the cast gives null and it stays open.
    if (nova && modo_ == QLatin1String("MAT")) {
        auto* passo = qobject_cast<TFrmMat*>(parentWidget());
        try {
            if (passo && passo->DescontosJustificados())
                accept();
        } catch (const std::exception& e) {
            erros::Mostra(e);
        }
    }
    return true;
}

// Deletes the proof identified by the key fields after a confirmation, then shows the first
// remaining proof or an empty form.
void TFrmFCB::Exclui()
{
    bolsas::Prova prova;
    if (!PreparaCampos(prova))
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        return;
    }
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction t(c);
        bolsas::ExcluiFCB(prova);
        t.commit();
        provas_ = bolsas::Provas(Periodo(), alunoAbridor_);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    LimpaCampos();
    // The old index no longer points to the deleted proof, so it is dropped before ExibeFCB sets a
    // new one.
    atual_ = -1;
    if (provas_.isEmpty())
        HabilitaBotoes(0, 0, 0, 0, 1, 0);
    else
        ExibeFCB(0);
}

// Starts a blank entry. Without a student fixed by the opener, code, name and class list are
// emptied as well, since the classes belong to the student. atual_ is kept on purpose for Cancela.
void TFrmFCB::Novo()
{
    if (alunoAbridor_ <= 0) {
        EdtCodAluno->clear();
        EdtNomAluno->clear();
        DkcTurmas->clear();
    }
    LimpaCampos();
    // CANCELAR brings back the proof shown before, when there was one.
    HabilitaBotoes(0, atual_ >= 0 ? 1 : 0, 0, 0, 1, 0);
    if (!turmaAbridor_.isEmpty())
        SelecionaTurma(turmaAbridor_.section(QLatin1Char('.'), 0, 0));
    (alunoAbridor_ <= 0 ? static_cast<QWidget*>(EdtCodAluno) : DkcTurmas)->setFocus();
}

// Drops the edit by showing the current proof again from provas_, without asking the server. With
// no current proof the form is cleared and the list loaded afresh.
void TFrmFCB::Cancela()
{
    if (atual_ >= 0 && atual_ < provas_.size()) {
        ExibeFCB(atual_);
        return;
    }
    LimpaCampos();
    HabilitaBotoes(0, 0, 0, 0, 1, 0);
    // FiltraFCB skips the load when its key is unchanged, so the remembered key is cleared to
    // force one.
    filtro_.clear();
    try {
        FiltraFCB();
        ProcuraFCB();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmFCB::Anterior() { ExibeFCB(std::max(atual_ - 1, 0)); }

// Stops at the last proof: with three loaded and index 2 shown, min(3, 2) stays at 2. An empty
// list gives -1, which ExibeFCB ignores. The cast is needed because std::min wants two values of
// one type.
void TFrmFCB::Proximo() { ExibeFCB(std::min(atual_ + 1, static_cast<int>(provas_.size()) - 1)); }

// Prints the proofs of the student and period now in the fields as the server holds them, so an
// unsaved edit does not appear.
void TFrmFCB::Imprime()
{
    try {
        report::printWithDialog(RelatorioFCB(Periodo(), CodAluno()), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

REGISTER_SCREEN("TFrmFCB", OpenMode::Modal, TFrmFCB)
