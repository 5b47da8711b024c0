/*
 * Shows and edits one student's course history, one TbMatricula row at a time. On show, the
 * student's rows are read into linhas_ and the last is put on screen; the arrows walk that list,
 * while typing a period, level and class searches for a row by key. atual_ and chaveGravada_ tell
 * whether the screen holds a stored row, and Carregando keeps the handlers quiet while code fills
 * the fields. Button states and the read-only protection both follow from PodeAlterar, so they are
 * refreshed together in HabilitaBotoes. GRAVAR validates first, writes in one transaction and then
 * shows the row again as read back from the database.
 */
#include "enrolment/records/TFrmHE.h"

#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/data/UtilitBD.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "enrolment/enrolbar/EstadoBotao.h"
#include "enrolment/records/TFrmImpHE.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kObrigatorio = QStringLiteral("Campo Obrigatório não preenchido:\n\r");

// Builds a short number field owned by its parent; the absence count uses it too, so it is also
// limited to six characters.
QLineEdit* Nota(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(6);
    e->setMaximumWidth(70);
    return e;
}

// A mark as typed; none when empty or not a number.
std::optional<double> LeNota(const QLineEdit* e)
{
    const std::optional<QString> numero = NumeroDigitado(e->text());
    return numero ? std::optional<double>(numero->toDouble()) : std::nullopt;
}

// ConfereMedia compares marks through this text rather than as doubles, so two values that look
// the same on screen count as equal.
QString Formata(double v) { return FormataNumero(v); }

// A null column becomes an empty field, which keeps a mark that was never given apart from a mark
// of 0.
QString TextoNota(const QVariant& v) { return v.isNull() ? QString() : Formata(v.toDouble()); }

// The way back from TextoNota: a missing mark is bound as a null of type double, not as 0.
QVariant Nulo(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double)); }

}  // namespace

// Only builds and connects the controls. The student is not known yet, so reading data waits for
// showEvent. The controls must exist before ligaAlteracoes connects them.
TFrmHE::TFrmHE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHE"));
    setWindowTitle(QStringLiteral("HE - HISTÓRICO ESCOLAR"));
    montaTela();
    ligaAlteracoes();
}

// Creates the controls and gives them the object names that lookups rely on. The unit and level
// lists stay empty here: showEvent fills the first and CarregaNiveis the second.
void TFrmHE::montaTela()
{
    auto* layout = new QVBoxLayout(this);
    auto* aluno = new QHBoxLayout;
    EdtCodAlu = CampoLeitura(this, "EdtCodAlu");
    EdtCodAlu->setMaximumWidth(90);
    EdtNomAlu = CampoLeitura(this, "EdtNomAlu");
    aluno->addWidget(new QLabel(QStringLiteral("Aluno"), this));
    aluno->addWidget(EdtCodAlu);
    aluno->addWidget(EdtNomAlu, 1);
    layout->addLayout(aluno);

    // Radio buttons exclude each other within one parent, so the course pair needs its own box to
    // stay independent of the unit and result radios.
    auto* cursos = new QGroupBox(this);
    auto* lc = new QHBoxLayout(cursos);
    RdbCurReg = new QRadioButton(QStringLiteral("Curso Regular"), cursos);
    RdbCurReg->setObjectName(QStringLiteral("RdbCurReg"));
    RdbCurLV = new QRadioButton(QStringLiteral("Curso Lirvane"), cursos);
    RdbCurLV->setObjectName(QStringLiteral("RdbCurLV"));
    lc->addWidget(RdbCurReg);
    lc->addWidget(RdbCurLV);
    lc->addStretch();
    layout->addWidget(cursos);

    auto* chave = new QGridLayout;
    EdtPeriodo = new QLineEdit(this);
    EdtPeriodo->setObjectName(QStringLiteral("EdtPeriodo"));
    // With this mask an empty field still reads as "/", which is why ChaveDigitada and Grava test
    // for "/" and not for an empty text.
    EdtPeriodo->setInputMask(QStringLiteral("0/0000"));
    CmbNivel = new QComboBox(this);
    CmbNivel->setObjectName(QStringLiteral("CmbNivel"));
    // The levels are read after the window shows: room for a whole level code ("I ADOW S") from the start.
    CmbNivel->setMinimumContentsLength(10);
    CmbNivel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EdtTurma = new QLineEdit(this);
    EdtTurma->setObjectName(QStringLiteral("EdtTurma"));
    EdtTurma->setMaxLength(2);
    chave->addWidget(new QLabel(QStringLiteral("Período"), this), 0, 0);
    chave->addWidget(new QLabel(QStringLiteral("Nível"), this), 0, 1);
    auto* rotuloTurma = new QLabel(QStringLiteral("Turma"), this);
    rotuloTurma->setObjectName(QStringLiteral("LblTurma"));
    chave->addWidget(rotuloTurma, 0, 2);
    chave->addWidget(EdtPeriodo, 1, 0);
    chave->addWidget(CmbNivel, 1, 1);
    chave->addWidget(EdtTurma, 1, 2);
    layout->addLayout(chave);

    auto* unidade = new QGroupBox(QStringLiteral("Unidade"), this);
    GrpUnidade_ = unidade;
    auto* lu = new QHBoxLayout(unidade);
    RdbFilial = new QRadioButton(QStringLiteral("Filial"), unidade);
    RdbFilial->setObjectName(QStringLiteral("RdbFilial"));
    CmbUni = new QComboBox(unidade);
    CmbUni->setObjectName(QStringLiteral("CmbUni"));
    RdbFranquia = new QRadioButton(QStringLiteral("Franquia"), unidade);
    RdbFranquia->setObjectName(QStringLiteral("RdbFranquia"));
    EdtFranquia = new QLineEdit(unidade);
    EdtFranquia->setObjectName(QStringLiteral("EdtFranquia"));
    EdtFranquia->setMaxLength(15);
    EdtFranquia->setValidator(new ui::Maiusculas(EdtFranquia));
    for (QWidget* w : {static_cast<QWidget*>(RdbFilial), static_cast<QWidget*>(CmbUni),
                       static_cast<QWidget*>(RdbFranquia), static_cast<QWidget*>(EdtFranquia)})
        lu->addWidget(w);
    // The two status boxes share this panel so that HabilitaStatus can switch them together.
    PanStatus = new QGroupBox(this);
    PanStatus->setObjectName(QStringLiteral("PanStatus"));
    auto* ls = new QHBoxLayout(PanStatus);
    ChkMT = new QCheckBox(QStringLiteral("MT"), PanStatus);
    ChkMT->setObjectName(QStringLiteral("ChkMT"));
    ChkCR = new QCheckBox(QStringLiteral("CR"), PanStatus);
    ChkCR->setObjectName(QStringLiteral("ChkCR"));
    ls->addWidget(ChkMT);
    ls->addWidget(ChkCR);
    lu->addWidget(PanStatus);
    layout->addWidget(unidade);

    auto* notas = new QGroupBox(QStringLiteral("Provas"), this);
    auto* ln = new QGridLayout(notas);
    ln->addWidget(new QLabel(QStringLiteral("Nota"), notas), 0, 1);
    ln->addWidget(new QLabel(QStringLiteral("Nova Chance"), notas), 0, 2);
    // The table holds references to the member pointers, so the loop below both creates each field
    // and stores it in its member. Captions and fields of one exam stay on the same grid row.
    const struct {
        const char* rotulo;
        QLineEdit*& nota;
        const char* nomeNota;
        QLineEdit*& nova;
        const char* nomeNova;
    } provas[] = {{"Meio Período Escrita", EdtNotMPE, "EdtNotMPE", EdtNotNovMPE, "EdtNotNovMPE"},
                  {"Meio Período Oral", EdtNotMPO, "EdtNotMPO", EdtNotNovMPO, "EdtNotNovMPO"},
                  {"Final Escrita", EdtNotFE, "EdtNotFE", EdtNotNovFE, "EdtNotNovFE"},
                  {"Final Oral", EdtNotFO, "EdtNotFO", EdtNotNovFO, "EdtNotNovFO"}};
    // Row 0 holds the column captions.
    int linha = 1;
    for (const auto& p : provas) {
        p.nota = Nota(notas, p.nomeNota);
        p.nova = Nota(notas, p.nomeNova);
        ln->addWidget(new QLabel(QString::fromUtf8(p.rotulo), notas), linha, 0);
        ln->addWidget(p.nota, linha, 1);
        ln->addWidget(p.nova, linha, 2);
        ++linha;
    }
    EdtNotMedTra = Nota(notas, "EdtNotMedTra");
    EdtNotCCLSEsc = Nota(notas, "EdtNotCCLSEsc");
    EdtNotCCLSOra = Nota(notas, "EdtNotCCLSOra");
    ln->addWidget(new QLabel(QStringLiteral("Média dos Trabalhos - QV"), notas), 1, 3);
    ln->addWidget(EdtNotMedTra, 1, 4);
    ln->addWidget(new QLabel(QStringLiteral("Notas CCLS  Escrita"), notas), 2, 3);
    ln->addWidget(EdtNotCCLSEsc, 2, 4);
    ln->addWidget(new QLabel(QStringLiteral("Oral"), notas), 3, 3);
    ln->addWidget(EdtNotCCLSOra, 3, 4);
    layout->addWidget(notas);

    auto* resultado = new QGroupBox(this);
    auto* lr = new QHBoxLayout(resultado);
    EdtNumFal = Nota(resultado, "EdtNumFal");
    EdtNotMF = Nota(resultado, "EdtNotMF");
    CmbConceito = new QComboBox(resultado);
    CmbConceito->setObjectName(QStringLiteral("CmbConceito"));
    // The dash is a real entry at index 0: it is the default after clearing, it satisfies the
    // required-field check and it is what gets saved when no grade is chosen.
    CmbConceito->addItems({QStringLiteral("-"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D"), QStringLiteral("E")});
    RdbAprovado = new QRadioButton(QStringLiteral("Aprovado"), resultado);
    RdbAprovado->setObjectName(QStringLiteral("RdbAprovado"));
    RdbReprovado = new QRadioButton(QStringLiteral("Reprovado"), resultado);
    RdbReprovado->setObjectName(QStringLiteral("RdbReprovado"));
    // Either may be unticked (a double-click), so they are not exclusive by themselves.
    for (QRadioButton* r : {RdbAprovado, RdbReprovado}) {
        r->setAutoExclusive(false);
        r->installEventFilter(this);
    }
    lr->addWidget(new QLabel(QStringLiteral("No. de Faltas"), resultado));
    lr->addWidget(EdtNumFal);
    lr->addWidget(new QLabel(QStringLiteral("Média Final"), resultado));
    lr->addWidget(EdtNotMF);
    // Groups the result radios and the grade so that ProtegeDados can disable them in one call,
    // while the number fields beside them turn read-only instead.
    escolhasResultado_ = new QWidget(resultado);
    auto* le = new QHBoxLayout(escolhasResultado_);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(RdbAprovado);
    le->addWidget(RdbReprovado);
    le->addWidget(new QLabel(QStringLiteral("Conceito"), escolhasResultado_));
    le->addWidget(CmbConceito);
    lr->addWidget(escolhasResultado_);
    layout->addWidget(resultado);

    auto* botoes = new QHBoxLayout;
    BtnAnterior = Botao(this, "BtnAnterior", QStringLiteral("<"), QStringLiteral("Histórico Anterior"));
    BtnProximo = Botao(this, "BtnProximo", QStringLiteral(">"), QStringLiteral("Próximo Histórico"));
    BtnGravar = Botao(this, "BtnGravar", QStringLiteral("&GRAVAR"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&CANCELAR"));
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"));
    BtnNovo = Botao(this, "BtnNovo", QStringLiteral("&NOVO"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    auto* fechar = Botao(this, "BtnFechar", QStringLiteral("&FECHAR"));
    for (QPushButton* b : {BtnAnterior, BtnProximo, BtnGravar, BtnCancelar, BtnExcluir, BtnNovo, BtnImprimir, fechar})
        botoes->addWidget(b);
    layout->addLayout(botoes);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Uses signals that Qt sends only for user actions (textEdited, activated, clicked), so filling
// the fields from code does not mark the record as changed. The key fields go to ProcuraChave
// instead of MarcaAlterado, since changing them selects another row.
void TFrmHE::ligaAlteracoes()
{
    const auto alterado = [this] { MarcaAlterado(); };
    for (QLineEdit* e : {EdtNumFal, EdtNotMPE, EdtNotNovMPE, EdtNotMPO, EdtNotNovMPO, EdtNotFE, EdtNotNovFE, EdtNotFO,
                         EdtNotNovFO, EdtNotMF, EdtNotMedTra, EdtNotCCLSEsc, EdtNotCCLSOra, EdtFranquia})
        connect(e, &QLineEdit::textEdited, this, alterado);
    connect(CmbConceito, &QComboBox::activated, this, alterado);
    // Whether the status boxes are open depends on the chosen branch, so a new choice must
    // re-evaluate them as well.
    connect(CmbUni, &QComboBox::activated, this, [this] {
        MarcaAlterado();
        HabilitaStatus();
    });
    for (QRadioButton* r : {RdbFilial, RdbFranquia})
        connect(r, &QRadioButton::clicked, this, [this] {
            MarcaAlterado();
            HabilitaUnidade();
            HabilitaStatus();
        });
    // Remembers that the user touched the box. Grava sends the flag of a stored row only in that
    // case.
    connect(ChkMT, &QCheckBox::clicked, this, [this] {
        mtMudou_ = true;
        MarcaAlterado();
    });
    connect(ChkCR, &QCheckBox::clicked, this, [this] {
        crMudou_ = true;
        MarcaAlterado();
    });
    // The pair is not auto-exclusive, so ticking one has to untick the other by hand. Both
    // unticked is a valid state and means no result.
    connect(RdbAprovado, &QRadioButton::clicked, this, [this] {
        RdbReprovado->setChecked(false);
        MarcaAlterado();
    });
    connect(RdbReprovado, &QRadioButton::clicked, this, [this] {
        RdbAprovado->setChecked(false);
        MarcaAlterado();
    });
    for (QRadioButton* r : {RdbCurReg, RdbCurLV})
        connect(r, &QRadioButton::clicked, this, &TFrmHE::CursoClicado);
    connect(EdtPeriodo, &QLineEdit::editingFinished, this, &TFrmHE::ProcuraChave);
    connect(EdtTurma, &QLineEdit::editingFinished, this, &TFrmHE::ProcuraChave);
    connect(CmbNivel, &QComboBox::activated, this, &TFrmHE::ProcuraChave);
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmHE::Grava);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmHE::Exclui);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmHE::Novo);
    connect(BtnCancelar, &QPushButton::clicked, this, &TFrmHE::Cancela);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFrmHE::Anterior);
    connect(BtnProximo, &QPushButton::clicked, this, &TFrmHE::Proximo);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmHE::Imprime);
}

// A double-click on either result radio removes its tick, the only way for the user to return to
// no result without reloading or clearing the form.
bool TFrmHE::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == RdbAprovado || watched == RdbReprovado)) {
        static_cast<QRadioButton*>(watched)->setChecked(false);
        MarcaAlterado();
        // Swallowing the event keeps the button from handling this second press, which would
        // otherwise tick it again on release.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// An empty or non-numeric code gives 0.
int TFrmHE::Aluno() const { return CodAluno.trimmed().toInt(); }

bool TFrmHE::Lirvane() const { return RdbCurLV->isChecked(); }

// Takes the student from the opener, fills the unit list and shows the last history row. It runs
// on every show, so the data is read afresh each time; a failed read is reported and the window
// stays open.
void TFrmHE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A code set directly on the member wins; the property is consulted only when the member is
    // empty.
    if (CodAluno.isEmpty())
        CodAluno = property("CodAluno").toString();
    if (property("NomAluno").isValid())
        EdtNomAlu->setText(property("NomAluno").toString());
    EdtCodAlu->setText(CodAluno);
    try {
        // The units must be listed before a row is shown, because MostraLinha selects the branch
        // by searching this list.
        CmbUni->clear();
        CmbUni->addItems(TDmAlunos::instancia().TbUnidades());
        linhas_ = TDmAlunos::instancia().TbHE(Aluno());
        MostraUltima();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    (Lirvane() ? static_cast<QWidget*>(CmbNivel) : EdtPeriodo)->setFocus();
}

// Reloads the level list for the ticked course kind: "F" is bound for Lirvane and null for a
// regular course. Each entry carries the pair course code and level number, the form in which
// MostraLinha searches for a level and ChaveDigitada reads it.
void TFrmHE::CarregaNiveis()
{
    db::QueryDataSet* q = TDmAlunos::instancia().QryNiveis1;
    q->close();
    q->bind(QStringLiteral("TIP_CUR"), Lirvane() ? QVariant(QStringLiteral("F")) : QVariant(QMetaType(QMetaType::QString)));
    q->open();
    CmbNivel->clear();
    for (q->first(); !q->eof(); q->next())
        CmbNivel->addItem(q->text(QStringLiteral("SGL_NIV")).trimmed(),
                          QVariantList{q->value(QStringLiteral("COD_CUR")).toInt(), q->value(QStringLiteral("NUM_NIV")).toInt()});
    q->close();
    // Qt selects the first entry added to an empty combo box. Removing that selection keeps
    // ChaveDigitada from building a key on a level nobody chose.
    CmbNivel->setCurrentIndex(-1);
}

// Adapts the form to the course kind. Period, class, exam marks, absences and grade apply only to
// regular courses; the final mark and the result radios stay available for both. LimpaTela and
// MostraLinha also call it directly after ticking a radio from code.
void TFrmHE::CursoClicado()
{
    const bool lv = Lirvane();
    EdtPeriodo->clear();
    EdtPeriodo->setEnabled(!lv);
    EdtTurma->clear();
    EdtTurma->setEnabled(!lv);
    // The label is found by the object name given in montaTela, and the result is used without a
    // null check, so both places must keep the same name.
    findChild<QLabel*>(QStringLiteral("LblTurma"))->setText(lv ? QStringLiteral("Nível") : QStringLiteral("Turma"));
    for (QWidget* w : {EdtNumFal, EdtNotMPE, EdtNotNovMPE, EdtNotMPO, EdtNotNovMPO, EdtNotFE, EdtNotNovFE, EdtNotFO,
                       EdtNotNovFO, EdtNotCCLSEsc, EdtNotCCLSOra, EdtNotMedTra})
        w->setEnabled(!lv);
    CmbConceito->setEnabled(!lv);
    // During a load the caller reads the levels itself and sets the key fields afterwards, so a
    // search here would run on a half-filled screen.
    if (Carregando)
        return;
    CarregaNiveis();
    ProcuraChave();
}

// Empties what belongs to a row but leaves course, period, level and class alone, so ProcuraChave
// can clear the data under a newly typed key. It also forgets the stored row: afterwards atual_ is
// empty and a save counts as new.
void TFrmHE::LimpaNaoChave()
{
    for (QLineEdit* e : {EdtNumFal, EdtNotMPE, EdtNotNovMPE, EdtNotMPO, EdtNotNovMPO, EdtNotFE, EdtNotNovFE, EdtNotFO,
                         EdtNotNovFO, EdtNotMF, EdtNotMedTra, EdtNotCCLSEsc, EdtNotCCLSOra, EdtFranquia})
        e->clear();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RdbAprovado, RdbReprovado, ChkMT, ChkCR})
        b->setChecked(false);
    // Qt does not let the ticked button of an exclusive group be unticked, so exclusivity is
    // lifted while both are cleared and then restored.
    RdbFilial->setAutoExclusive(false);
    RdbFranquia->setAutoExclusive(false);
    RdbFilial->setChecked(false);
    RdbFranquia->setChecked(false);
    RdbFilial->setAutoExclusive(true);
    RdbFranquia->setAutoExclusive(true);
    // No branch is preselected, so ConfereCampos can demand a deliberate choice.
    CmbUni->setCurrentIndex(-1);
    CmbConceito->setCurrentIndex(0);
    mtMudou_ = crMudou_ = false;
    chaveGravada_ = false;
    atual_.reset();
    // Must follow the clearing above, because the enabled states are worked out from the radios
    // just reset.
    HabilitaUnidade();
    HabilitaStatus();
}

// Leaves an empty form for a regular course, with only CANCELAR and IMPRIMIR available beside
// FECHAR. GRAVAR becomes available later, through a key search or a change, if PodeAlterar agrees.
void TFrmHE::LimpaTela()
{
    Carregando = true;
    RdbCurReg->setChecked(true);
    CursoClicado();
    CarregaNiveis();
    LimpaNaoChave();
    EdtCodAlu->setText(CodAluno);
    Carregando = false;
    HabilitaBotoes(0, 1, 0, 0, 1, 0);
}

// Puts a row on screen. The order matters: the course kind decides which levels are loaded,
// CursoClicado clears period and class, and LimpaNaoChave clears the rest, so values can only be
// filled in after those three.
void TFrmHE::MostraLinha(const QVariantHash& l)
{
    Carregando = true;
    const SessionState& s = App::instance().session();
    // A Lirvane row is recognised solely by its period, which equals the session's fixed Lirvane
    // period.
    const QString numPer = l.value(QStringLiteral("num_per")).toString();
    (numPer == s.sNumPerLV ? RdbCurLV : RdbCurReg)->setChecked(true);
    CursoClicado();
    CarregaNiveis();
    LimpaNaoChave();
    const TDmAlunos::ChaveHE chave = TDmAlunos::ChaveDaLinha(l);
    if (!Lirvane()) {
        // Mode 1 turns the stored period into the screen form; mode 0, used in ChaveDigitada and
        // PodeAlterar, goes the other way.
        EdtPeriodo->setText(ConvertePeriodo(numPer, 1));
        EdtTurma->setText(QString::number(chave.numTur));
    }
    // The level is matched by its code pair, not its text. If the list lacks the pair, findData
    // gives -1 and no level is selected.
    CmbNivel->setCurrentIndex(CmbNivel->findData(QVariantList{chave.codCur, chave.numNiv}));
    const QString unidade = l.value(QStringLiteral("flg_uni")).toString().trimmed();
    // "F" marks a branch and "Q" a franchise; with another value both radios stay unticked and a
    // save will ask for the unit type.
    RdbFilial->setChecked(unidade == QLatin1String("F"));
    RdbFranquia->setChecked(unidade == QLatin1String("Q"));
    CmbUni->setCurrentIndex(CmbUni->findText(l.value(QStringLiteral("sgl_uni")).toString().trimmed()));
    EdtFranquia->setText(l.value(QStringLiteral("nom_fra")).toString().trimmed());
    ChkMT->setChecked(l.value(QStringLiteral("flg_mat")).toString().trimmed() == QLatin1String("MT"));
    ChkCR->setChecked(l.value(QStringLiteral("flg_fec")).toString().trimmed() == QLatin1String("CR"));
    const QString apr = l.value(QStringLiteral("flg_apr")).toString().trimmed();
    RdbAprovado->setChecked(apr == QLatin1String("A"));
    RdbReprovado->setChecked(apr == QLatin1String("R"));
    const QString conceito = l.value(QStringLiteral("cod_coe")).toString().trimmed();
    // A grade not in the list would give -1; max turns that into 0, the dash.
    CmbConceito->setCurrentIndex(std::max(0, CmbConceito->findText(conceito)));
    const QVariant faltas = l.value(QStringLiteral("num_fal"));
    EdtNumFal->setText(faltas.isNull() ? QString() : QString::number(faltas.toInt()));
    // Pairs each field with its column. A null mark leaves its field empty.
    const struct {
        QLineEdit* e;
        const char* coluna;
    } notas[] = {{EdtNotMPE, "not_mpe"},       {EdtNotNovMPE, "not_novmpe"},   {EdtNotMPO, "not_mpo"},
                 {EdtNotNovMPO, "not_novmpo"}, {EdtNotFE, "not_fe"},           {EdtNotNovFE, "not_novfe"},
                 {EdtNotFO, "not_fo"},         {EdtNotNovFO, "not_novfo"},     {EdtNotMF, "not_mf"},
                 {EdtNotMedTra, "not_medtra"}, {EdtNotCCLSEsc, "not_cclsesc"}, {EdtNotCCLSOra, "not_cclsora"}};
    for (const auto& n : notas)
        n.e->setText(TextoNota(l.value(QString::fromLatin1(n.coluna))));
    // Set only now because LimpaNaoChave reset these. They must be in place before HabilitaBotoes,
    // since PodeAlterar reads chaveGravada_ and viaHE_ for Lirvane rows.
    atual_ = chave;
    viaHE_ = l.value(QStringLiteral("via_he")).toString().trimmed();
    chaveGravada_ = true;
    HabilitaUnidade();
    HabilitaStatus();
    Carregando = false;
    // A freshly shown row has nothing to save or cancel; deleting, a new record, printing and
    // navigation are offered.
    HabilitaBotoes(0, 0, 1, 1, 1, 1);
}

// Shows the last row in the order TbHE returned them, or the empty form when the student has none.
void TFrmHE::MostraUltima()
{
    if (linhas_.isEmpty())
        LimpaTela();
    else
        MostraLinha(linhas_.last());
}

// Finds a row by key and not by a remembered position, since linhas_ is replaced after a save or a
// deletion. Returns -1 when the key is not in the list.
qsizetype TFrmHE::Indice(const TDmAlunos::ChaveHE& chave) const
{
    for (qsizetype i = 0; i < linhas_.size(); ++i)
        if (TDmAlunos::ChaveDaLinha(linhas_.at(i)) == chave)
            return i;
    return -1;
}

// Only the field belonging to the ticked unit type is open; with neither ticked, both are closed.
void TFrmHE::HabilitaUnidade()
{
    CmbUni->setEnabled(RdbFilial->isChecked());
    EdtFranquia->setEnabled(RdbFranquia->isChecked());
}

// Opens the MT and CR boxes for a franchise or for a branch other than the session's own. For the
// session's own branch they open only while the key is incomplete or QryAchaTurma does not find
// the class. With no unit type ticked they stay closed.
void TFrmHE::HabilitaStatus()
{
    bool habilita = RdbFranquia->isChecked();
    if (RdbFilial->isChecked()) {
        habilita = CmbUni->currentText().trimmed() != App::instance().session().Sgl_Uni.trimmed();
        if (!habilita) {
            // Asks silently, because this runs on clicks and loads where a half-typed key is
            // normal.
            const std::optional<TDmAlunos::ChaveHE> chave = ChaveDigitada(false);
            habilita = !chave || !TDmAlunos::instancia().QryAchaTurma(*chave);
        }
    }
    PanStatus->setEnabled(habilita);
}

// Reacts to the first change only: once GRAVAR is enabled, further edits do nothing here. NOVO,
// EXCLUIR and the arrows are switched off so that unsaved entries are not replaced by another row.
void TFrmHE::MarcaAlterado()
{
    if (!Carregando && !BtnGravar->isEnabled())
        HabilitaBotoes(1, 1, 0, 0, 1, 0);
}

// Tells whether the row under the current key may be saved or deleted. A Lirvane row may, unless
// it is stored with via_he "N". A regular row may only when its period comes before the session's
// current one; the current period itself is refused.
bool TFrmHE::PodeAlterar() const
{
    const SessionState& s = App::instance().session();
    if (Lirvane())
        return !chaveGravada_ || viaHE_ != QLatin1String("N");
    const QString periodo = ConvertePeriodo(EdtPeriodo->text(), 0);
    // Periods are compared as text, which follows their order only at equal length, hence the
    // check for six characters first.
    return periodo.trimmed().size() == 6 && periodo < s.Num_PerAtu;
}

// Each argument is 0 to disable or 1 to enable. GRAVAR and EXCLUIR additionally depend on
// PodeAlterar, so asking for 1 does not guarantee an enabled button. The protection is refreshed
// last, because the key may have changed since the previous call.
void TFrmHE::HabilitaBotoes(int gravar, int cancelar, int excluir, int novo, int imprimir, int navegador)
{
    AplicaEstado(BtnGravar, gravar, PodeAlterar());
    AplicaEstado(BtnCancelar, cancelar);
    AplicaEstado(BtnExcluir, excluir, PodeAlterar());
    AplicaEstado(BtnNovo, novo);
    AplicaEstado(BtnImprimir, imprimir);
    AplicaEstado(BtnAnterior, navegador);
    AplicaEstado(BtnProximo, navegador);
    ProtegeDados();
}

// A row the screen keeps from being changed (a key typed or shown that GRAVAR and EXCLUIR refuse) shows its data
// read-only, so nothing is typed that could not be saved.
void TFrmHE::ProtegeDados()
{
    // Without a complete key nothing is locked, even if PodeAlterar says no, since the user may
    // still be on the way to an allowed period.
    const bool protegida = !PodeAlterar() && (chaveGravada_ || ChaveDigitada(false));
    // Read-only is used instead of disabling so that it does not override the enabled state
    // CursoClicado set for the course kind.
    for (QLineEdit* e : {EdtNumFal, EdtNotMPE, EdtNotNovMPE, EdtNotMPO, EdtNotNovMPO, EdtNotFE, EdtNotNovFE, EdtNotFO,
                         EdtNotNovFO, EdtNotMF, EdtNotMedTra, EdtNotCCLSEsc, EdtNotCCLSOra})
        e->setReadOnly(protegida);
    // Disabling the box leaves the children's own states intact, so HabilitaUnidade's choice
    // reappears when the box is enabled again.
    GrpUnidade_->setEnabled(!protegida);
    escolhasResultado_->setEnabled(!protegida);
}

// Builds the row key from the screen, or returns none. Missing parts return none without a
// message; with avisa set, an invalid class or period is reported and gets the focus. Callers that
// only want to know the state pass false.
std::optional<TDmAlunos::ChaveHE> TFrmHE::ChaveDigitada(bool avisa)
{
    const SessionState& s = App::instance().session();
    const QVariantList nivel = CmbNivel->currentData().toList();
    if (nivel.size() != 2 || CodAluno.trimmed().isEmpty())
        return std::nullopt;
    // Starts with the values of a Lirvane key, the fixed period and class 1. A regular course
    // replaces both below.
    TDmAlunos::ChaveHE chave{s.sNumPerLV, nivel.at(0).toInt(), nivel.at(1).toInt(), 1};
    if (Lirvane())
        return chave;
    const QString periodo = EdtPeriodo->text();
    if (periodo.trimmed() == QLatin1String("/") || EdtTurma->text().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    chave.numTur = EdtTurma->text().trimmed().toInt(&ok);
    // The class must be a whole number from 1 to 99: "07" becomes 7, while "0" or "A1" is refused.
    if (!ok || chave.numTur < 1 || chave.numTur > 99) {
        if (avisa) {
            ui::Prompts::error(QStringLiteral("Turma inválida."));
            EdtTurma->setFocus();
        }
        return std::nullopt;
    }
    // The first digit must lie between 1 and 8: "1/2024" passes this test and "9/2024" does not. A
    // period typed without its first digit begins with "/" and is refused too. The empty test
    // comes first because at(0) needs a character.
    if (periodo.isEmpty() || periodo.at(0) < QLatin1Char('1') || periodo.at(0) > QLatin1Char('8') ||
        !EdtPeriodo->hasAcceptableInput()) {
        if (avisa) {
            ui::Prompts::error(QStringLiteral("Período inválido."));
            EdtPeriodo->clear();
            EdtPeriodo->setFocus();
        }
        return std::nullopt;
    }
    chave.numPer = ConvertePeriodo(periodo, 0);
    return chave;
}

// Runs when a key field is finished. A stored row with that key is loaded; an unknown key keeps
// the key fields, clears the rest and prepares a new record.
void TFrmHE::ProcuraChave()
{
    if (Carregando)
        return;
    if (Lirvane())
        EdtTurma->clear();
    const std::optional<TDmAlunos::ChaveHE> chave = ChaveDigitada(true);
    // If the key is still that of the row shown, nothing is reloaded, so leaving a key field does
    // not throw away unsaved marks.
    if (!chave || (atual_ && *atual_ == *chave))
        return;
    try {
        const QVariantHash linha = TDmAlunos::instancia().LinhaHE(*chave, Aluno());
        if (!linha.isEmpty()) {
            MostraLinha(linha);
            return;
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    Carregando = true;
    LimpaNaoChave();
    // The value of the row shown before must not linger, since LimpaNaoChave does not reset it.
    viaHE_.clear();
    Carregando = false;
    // GRAVAR is requested at once for the new key, but for a regular course it stays off unless
    // the period lies before the current one.
    HabilitaBotoes(1, 1, 0, 0, 1, 0);
}

// Checks the fields other than the key and stops at the first problem, so the user gets one
// message at a time. It runs before the transaction is opened.
bool TFrmHE::ConfereCampos()
{
    // The absence field is disabled for Lirvane but required below, so it is filled with 0 here.
    if (Lirvane())
        EdtNumFal->setText(QStringLiteral("0"));
    if (EdtNumFal->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido: Número de Faltas."));
        EdtNumFal->setFocus();
        return false;
    }
    if (!ValidaInteiro(EdtNumFal, QStringLiteral("No. de faltas inválido.")))
        return false;
    if (CmbConceito->currentText().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Campo obrigatório não preenchido: Conceito."));
        CmbConceito->setFocus();
        return false;
    }
    const struct {
        QLineEdit* e;
        const char* mensagem;
    } reais[] = {{EdtNotMPE, "Nota Meio Período Escrita inválida."},    {EdtNotNovMPE, "Nota Nova Meio Período Escrita inválida."},
                 {EdtNotFE, "Nota Final Escrita inválida."},           {EdtNotNovFE, "Nota Nova Final Escrita inválida."},
                 {EdtNotMPO, "Nota Meio Período Oral inválida."},      {EdtNotNovMPO, "Nota Nova Meio Período Oral inválida."},
                 {EdtNotFO, "Nota Final Oral inválida."},              {EdtNotNovFO, "Nota Nova Final Oral inválida."},
                 {EdtNotMF, "Média Final inválida."},                  {EdtNotMedTra, "Média dos Trabalhos inválida."},
                 {EdtNotCCLSEsc, "Nota CCLS Escrita inválida."},       {EdtNotCCLSOra, "Nota CCLS Oral inválida."}};
    // An empty mark is allowed and saved as null. A typed one must be a number, because LeNota
    // would otherwise turn it into null without notice.
    for (const auto& r : reais)
        if (!r.e->text().trimmed().isEmpty() && !ValidaReal(r.e, QString::fromUtf8(r.mensagem)))
            return false;
    // Grava writes "Q" whenever the branch radio is not ticked, so a choice has to be ensured
    // here.
    if (!RdbFilial->isChecked() && !RdbFranquia->isChecked()) {
        ui::Prompts::error(kObrigatorio + QStringLiteral("Tipo da Unidade"));
        return false;
    }
    if (RdbFilial->isChecked() && CmbUni->currentText().trimmed().isEmpty()) {
        ui::Prompts::error(kObrigatorio + QStringLiteral("Filial"));
        CmbUni->setFocus();
        return false;
    }
    if (RdbFranquia->isChecked() && EdtFranquia->text().trimmed().isEmpty()) {
        ui::Prompts::error(kObrigatorio + QStringLiteral("Franquia"));
        EdtFranquia->setFocus();
        return false;
    }
    return true;
}

// Compares the typed final mark with the one calculated from the formula of the course and level.
// Returns true when there is no formula, no usable average, a match, or the user keeps the typed
// mark. Grava must have obtained a valid key first, because the key is dereferenced unchecked.
bool TFrmHE::ConfereMedia()
{
    const TDmAlunos::ChaveHE chave = *ChaveDigitada(false);
    const QString formula = TDmAlunos::instancia().QryAchaCDM(chave.codCur, chave.numNiv);
    if (formula.isEmpty())
        return true;
    // The second chance counts when it is higher; an empty mark is 0.
    const auto melhor = [](const QLineEdit* nota, const QLineEdit* nova) {
        // For example, a mark of 5 with a second chance of 7.5 counts as 7.5, and with a second
        // chance of 3 it stays 5.
        return std::max(LeNota(nota).value_or(0), LeNota(nova).value_or(0));
    };
    std::optional<double> media;
    try {
        media = CalculaMediaFormula(formula, melhor(EdtNotMPE, EdtNotNovMPE), melhor(EdtNotMPO, EdtNotNovMPO),
                                    melhor(EdtNotFE, EdtNotNovFE), melhor(EdtNotFO, EdtNotNovFO), 0.0);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // No average, or one that shows as zero, gives nothing to compare with, so the typed mark
    // stands.
    if (!media || Formata(*media) == Formata(0))
        return true;
    if (EdtNotMF->text().trimmed().isEmpty())
        EdtNotMF->setText(QStringLiteral("0"));
    const QString informada = Formata(LeNota(EdtNotMF).value_or(0));
    EdtNotMF->setText(informada);
    // One hundredth either way is accepted as rounding: for a calculated 7.25, a typed 7.24 or
    // 7.26 passes unasked, while 8.50 brings up the question.
    if (informada == Formata(*media) || informada == Formata(*media - 0.01) || informada == Formata(*media + 0.01))
        return true;
    if (ui::Prompts::confirm(QStringLiteral("ATENÇÃO ! Média Final calculada :") + Formata(*media) +
                             QStringLiteral("\n\r A Média Final informada está incorreta . Deseja mantê-la ?")))
        return true;
    EdtNotMF->setFocus();
    return false;
}

// Saves the screen under the typed key and returns whether the write succeeded. Key, fields and
// average are checked first, so messages and questions never appear while the transaction is open.
bool TFrmHE::Grava()
{
    if (Lirvane())
        EdtTurma->clear();
    const std::optional<TDmAlunos::ChaveHE> chave = ChaveDigitada(true);
    // ChaveDigitada has already reported invalid values; what is left to explain here is an entry
    // that is missing.
    if (!chave) {
        if (CmbNivel->currentIndex() < 0)
            ui::Prompts::error(kObrigatorio + QStringLiteral("Turma"));
        else if (!Lirvane() && EdtPeriodo->text().trimmed() == QLatin1String("/"))
            ui::Prompts::error(kObrigatorio + QStringLiteral("Período"));
        return false;
    }
    if (!ConfereCampos())
        return false;
    // Lirvane courses have their exam fields disabled, so there is nothing to calculate an average
    // from.
    if (!Lirvane() && !ConfereMedia())
        return false;
    // Without a stored row on screen, both status flags are sent as shown. For a stored row a flag
    // goes along only if its box was clicked; otherwise null is passed.
    const bool nova = !chaveGravada_;
    const QVariant nulo(QMetaType(QMetaType::QString));
    const QVariant flgMat = nova || mtMudou_ ? QVariant(ChkMT->isChecked() ? QStringLiteral("MT") : QStringLiteral("MP")) : nulo;
    const QVariant flgFec = nova || crMudou_ ? QVariant(ChkCR->isChecked() ? QStringLiteral("CR") : QString(QLatin1String(""))) : nulo;
    const bool filial = RdbFilial->isChecked();
    // With neither radio ticked the text stays empty and is bound as null below.
    const QString apr = RdbAprovado->isChecked() ? QStringLiteral("A") : RdbReprovado->isChecked() ? QStringLiteral("R") : QString();
    const int aluno = Aluno();
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        // The three writes below belong together, so the commit comes only after the last of them.
        db::Transaction t(c);
        db::callFunction(c, QStringLiteral("SpGravaHE"),
                         {{QStringLiteral("pNumPer"), chave->numPer}, {QStringLiteral("pCodCur"), chave->codCur},
                          {QStringLiteral("pNumNiv"), chave->numNiv}, {QStringLiteral("pNumTur"), chave->numTur},
                          {QStringLiteral("pCodAlu"), aluno}, {QStringLiteral("pFlgMat"), flgMat},
                          {QStringLiteral("pFlgFec"), flgFec}});
        // An UPDATE creates no row, so this statement relies on the SpGravaHE call before it when
        // the key is new.
        db::Query q(c, QStringLiteral("UPDATE TbMatricula SET Flg_Uni = :uni, Sgl_Uni = :sgl, Nom_Fra = :fra, Flg_Apr = :apr, "
                                      "Cod_Coe = :coe, Num_Fal = :fal, Not_MedTra = :tra, Not_CCLSEsc = :esc, Not_CCLSOra = :ora "
                                      "WHERE Num_Per = :per AND Cod_Cur = :cur AND Num_Niv = :niv AND Num_Tur = :tur "
                                      "AND Cod_Alu = :alu"));
        // Branch and franchise exclude each other in the table as well: the column of the type not
        // chosen is set to null, which removes an old value when the type changes.
        q.bind(QStringLiteral("uni"), filial ? QStringLiteral("F") : QStringLiteral("Q"))
            .bind(QStringLiteral("sgl"), filial ? QVariant(CmbUni->currentText().trimmed()) : nulo)
            .bind(QStringLiteral("fra"), filial ? nulo : QVariant(EdtFranquia->text().trimmed()))
            .bind(QStringLiteral("apr"), apr.isEmpty() ? nulo : QVariant(apr))
            .bind(QStringLiteral("coe"), CmbConceito->currentText())
            .bind(QStringLiteral("fal"), EdtNumFal->text().trimmed().toInt())
            .bind(QStringLiteral("tra"), Nulo(LeNota(EdtNotMedTra)))
            .bind(QStringLiteral("esc"), Nulo(LeNota(EdtNotCCLSEsc)))
            .bind(QStringLiteral("ora"), Nulo(LeNota(EdtNotCCLSOra)))
            .bind(QStringLiteral("per"), chave->numPer)
            .bind(QStringLiteral("cur"), chave->codCur)
            .bind(QStringLiteral("niv"), chave->numNiv)
            .bind(QStringLiteral("tur"), chave->numTur)
            .bind(QStringLiteral("alu"), aluno)
            .exec();
        // The marks are passed by position: for each exam the mark and then its second chance,
        // midterm written, midterm oral, final written, final oral, with the final average last.
        TDmAlunos::instancia().QryUpdNotas(*chave, aluno,
                                           {LeNota(EdtNotMPE), LeNota(EdtNotNovMPE), LeNota(EdtNotMPO), LeNota(EdtNotNovMPO),
                                            LeNota(EdtNotFE), LeNota(EdtNotNovFE), LeNota(EdtNotFO), LeNota(EdtNotNovFO),
                                            LeNota(EdtNotMF)});
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    // The save is already committed here. A failure while reading back is shown, but the method
    // still returns true.
    try {
        linhas_ = TDmAlunos::instancia().TbHE(aluno);
        // The saved row is located by key in the new list, and MostraLinha then resets the changed
        // flags and the buttons.
        const qsizetype i = Indice(*chave);
        if (i >= 0)
            MostraLinha(linhas_.at(i));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    (Lirvane() ? static_cast<QWidget*>(CmbNivel) : EdtPeriodo)->setFocus();
    return true;
}

// Deletes the row being shown, identified by atual_ and not by what the key fields contain, so a
// key typed over it cannot redirect the deletion. Without a stored row it does nothing.
void TFrmHE::Exclui()
{
    if (!atual_)
        return;
    // A copy is needed only for the statements below; the screen's own key is replaced when
    // another row is shown at the end.
    const TDmAlunos::ChaveHE chave = *atual_;
    const int aluno = Aluno();
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        db::Query ff(c, QStringLiteral("SELECT count(*) FROM TbFF WHERE Num_Per = :per AND Cod_Alu = :alu AND Cod_Cur = :cur "
                                       "AND Num_Niv = :niv AND Num_Tur = :tur"));
        ff.bind(QStringLiteral("per"), chave.numPer).bind(QStringLiteral("alu"), aluno).bind(QStringLiteral("cur"), chave.codCur);
        ff.bind(QStringLiteral("niv"), chave.numNiv).bind(QStringLiteral("tur"), chave.numTur).exec();
        // A single financial record for the same period, course, level, class and student blocks
        // the deletion.
        if (ff.first() && ff.value(0).asInt() > 0) {
            ui::Prompts::error(QStringLiteral("Aluno tem Ficha Financeira para esta matrícula, não pode ser excluído."));
            return;
        }
        // Asked before the transaction starts, so none is held open while the user decides.
        if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
            return;
        {
            // The inner block ends the transaction before the list is read again.
            db::Transaction t(c);
            db::Query del(c, QStringLiteral("DELETE FROM TbMatricula WHERE Num_Per = :per AND Cod_Cur = :cur AND Num_Niv = :niv "
                                            "AND Num_Tur = :tur AND Cod_Alu = :alu"));
            del.bind(QStringLiteral("per"), chave.numPer).bind(QStringLiteral("cur"), chave.codCur);
            del.bind(QStringLiteral("niv"), chave.numNiv).bind(QStringLiteral("tur"), chave.numTur);
            del.bind(QStringLiteral("alu"), aluno).exec();
            t.commit();
        }
        linhas_ = TDmAlunos::instancia().TbHE(aluno);
        MostraUltima();
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}

// LimpaTela ticks the regular course, which enables the period field, so it can take the focus.
void TFrmHE::Novo()
{
    LimpaTela();
    EdtPeriodo->setFocus();
}

// Discards the entries. A stored row is read again from the database; if there is none, or it has
// disappeared meanwhile, the list is reloaded and its last row shown.
void TFrmHE::Cancela()
{
    try {
        if (atual_) {
            const QVariantHash linha = TDmAlunos::instancia().LinhaHE(*atual_, Aluno());
            if (!linha.isEmpty()) {
                MostraLinha(linha);
                return;
            }
        }
        linhas_ = TDmAlunos::instancia().TbHE(Aluno());
        MostraUltima();
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmHE::Anterior() { Navega(-1); }

void TFrmHE::Proximo() { Navega(1); }

// Moves by one step and stops at the ends: with three rows, a step forward from index 2 gives 3
// and is ignored. A row missing from the list counts as index -1, so a step forward leads to the
// first row and a step back does nothing.
void TFrmHE::Navega(int passo)
{
    const qsizetype i = (atual_ ? Indice(*atual_) : -1) + passo;
    if (atual_ && i >= 0 && i < linhas_.size())
        MostraLinha(linhas_.at(i));
}

// Hands over only the student code, not the row on screen or its unsaved entries.
void TFrmHE::Imprime()
{
    try {
        TFrmImpHE::Imprime(Aluno(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

// Makes the dialog available to other screens by name, as a modal window; an opener that has no
// direct access to the members passes the student through the properties showEvent reads.
REGISTER_SCREEN("TFrmHE", OpenMode::Modal, TFrmHE)
