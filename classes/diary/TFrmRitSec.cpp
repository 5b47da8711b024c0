/*
 * Shows the irregularities of a period across classes in one of five modes, and lets the office
 * record the providences suggested and taken, print the list and print letters to students. The
 * mode decides the input fields, the columns and the query, and every change of mode, period,
 * student, teacher or date ends in Recarrega, which replaces linhas_ and refills the grid. Row r
 * of the grid is linhas_.at(r), and the actions on a row rely on that. Generating is a separate
 * step that runs when the screen opens and on its button, and is followed by a reload. The edit
 * dialog works on its own copy of a record, and the list is read again once it is accepted.
 */
#include "classes/diary/TFrmRitSec.h"

#include "classes/diary/Componentes.h"
#include "classes/diary/RelatoriosDiario.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConAlu.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TelasRegistradas.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values are the logical column numbers of the grid and the indexes into kTitulos, so both
// lists must keep the same order and length. What the user sees is rearranged by MudaModo without
// changing these numbers.
enum Coluna { Cod, Nome, Irreg, DataIrg, Turma, Dias, Faltas, Licoes, Professor, PrvSug, DatPrvSug, Prv, DatPrv };
const QStringList kTitulos = {"Cód", "Nome\ndo\nAluno", "Irregularidade", "Data Irreg.", "Turma", "Dias\nAula",
                              "Nº Faltas\nno\nPeríodo", "Nº da(s)\nLição(ões)\nem Atraso", "Professor",
                              "(Uso Dir.)\nProvidência\na ser Tomada", "(Uso Dir.)\nData Prov.\na ser Tomada",
                              "(Uso Sec.)\nProvidência \nTomada", "(Uso Sec.)\nData da\nProv. Tomada"};

// The columns of each mode, in their order.
QList<Coluna> colunas(rit::Modo modo)
{
    // The position in each list is the position on screen. A mode leaves out what it makes
    // redundant: by student there is no code or name, by date no date, by teacher no teacher. The
    // two modes for a lacking providence leave out the columns that would be blank, four for the
    // suggestion and two for the one taken.
    switch (modo) {
    case rit::Modo::Aluno:
        return {DataIrg, Turma, Irreg, Dias, Faltas, Licoes, Professor, PrvSug, DatPrvSug, Prv, DatPrv};
    case rit::Modo::Data:
        return {Cod, Nome, Irreg, Turma, Dias, Faltas, Licoes, Professor, PrvSug, DatPrvSug, Prv, DatPrv};
    case rit::Modo::Professor:
        return {Turma, Cod, Nome, Irreg, DataIrg, Dias, Faltas, Licoes, PrvSug, DatPrvSug, Prv, DatPrv};
    case rit::Modo::SemSugestao:
        return {DataIrg, Cod, Nome, Irreg, Turma, Dias, Faltas, Licoes, Professor};
    case rit::Modo::SemProvidencia:
        break;
    }
    return {DataIrg, Cod, Nome, Irreg, Turma, Dias, Faltas, Licoes, Professor, PrvSug, DatPrvSug};
}

namespace RADEZE_UNIDADE {
// An unset date gives an empty string, so the cell or field stays blank.
QString textoData(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
}  // namespace RADEZE_UNIDADE

// Text of one cell. The last case leaves the switch for the final return, so that every path
// returns a value, and an irregularity without absences shows 0 and not a blank.
QString texto(const rit::Irregularidade& r, Coluna c)
{
    switch (c) {
    case Cod: return QString::number(r.codAlu);
    case Nome: return r.nomAlu;
    case Irreg: return r.dscIrg;
    case DataIrg: return r.datIrg.toString(QStringLiteral("dd/MM/yyyy"));
    case Turma: return r.sglTur;
    case Dias: return DiasAulaParaTexto(r.flgDiaAul);
    case Faltas: return QString::number(r.numFal);
    case Licoes: return r.numLicAtr;
    case Professor: return r.nomHor;
    case PrvSug: return r.prvSug;
    case DatPrvSug: return RADEZE_UNIDADE::textoData(r.datPrvSug);
    case Prv: return r.prv;
    case DatPrv: break;
    }
    return RADEZE_UNIDADE::textoData(r.datPrv);
}

// A providence list: a stored text missing from it goes in before the last item ("<OUTRA...>").
QComboBox* providencias(QWidget* pai, const QString& nome, const QStringList& itens, const QString& atual)
{
    // The combo must be editable before lineEdit() is used, as it is null until then. The limit of
    // 40 characters applies to what is typed.
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(true);
    c->lineEdit()->setMaxLength(40);
    c->addItems(itens);
    // Keeps the marker item last, which Mudou relies on. With the items OK and <OUTRAS> and a
    // stored text "Carta", count() is 2, so the text goes in at 1 and <OUTRAS> moves to 2. The
    // search is case-sensitive, so "ok" would be added beside OK.
    if (!atual.isEmpty() && c->findText(atual) < 0)
        c->insertItem(c->count() - 1, atual);
    // Filling the combo selects its first item, so an empty providence has to reset it to -1 or
    // the box would suggest a text that was never stored.
    c->setCurrentIndex(atual.isEmpty() ? -1 : c->findText(atual));
    return c;
}

}  // namespace

// r_ is a copy of the row, so cancelling leaves the caller's list as it was. The dates in r_
// change while the user edits, and the texts are taken from the boxes only in BtnOkClick.
TFrmCadRitSec::TFrmCadRitSec(QWidget* parent, const rit::Irregularidade& irregularidade)
    : QDialog(parent), r_(irregularidade)
{
    setObjectName(QStringLiteral("FrmCadRitSec"));
    setWindowTitle(QStringLiteral("PROVIDÊNCIAS TOMADAS E/OU SUGERIDAS"));
    auto* f = new QFormLayout(this);
    EdtDscIrg = CampoLeitura(this, QStringLiteral("EdtDscIrg"));
    EdtDatIrg = CampoLeitura(this, QStringLiteral("EdtDatIrg"));
    EdtAluno = CampoLeitura(this, QStringLiteral("EdtAluno"));
    EdtTurma = CampoLeitura(this, QStringLiteral("EdtTurma"));
    EdtProfessor = CampoLeitura(this, QStringLiteral("EdtProfessor"));
    CbxPrvSug = providencias(this, QStringLiteral("CbxPrvSug"), {"Mandar Carta", "Verificar", "Telefonar", "<OUTRA PROVIDENCIA>"},
                             r_.prvSug.trimmed());
    EdtDatPrvSug = CampoLeitura(this, QStringLiteral("EdtDatPrvSug"));
    CbxPrv = providencias(this, QStringLiteral("CbxPrv"), {"OK", "<OUTRAS>"}, r_.prv.trimmed());
    EdtDatPrv = CampoLeitura(this, QStringLiteral("EdtDatPrv"));
    EdtDscIrg->setText(r_.dscIrg);
    EdtDatIrg->setText(r_.datIrg.toString(QStringLiteral("dd/MM/yyyy")));
    EdtAluno->setText(QStringLiteral("%1 - %2").arg(r_.codAlu).arg(r_.nomAlu));
    EdtTurma->setText(r_.sglTur);
    EdtProfessor->setText(r_.nomHor);
    EdtDatPrvSug->setText(RADEZE_UNIDADE::textoData(r_.datPrvSug));
    EdtDatPrv->setText(RADEZE_UNIDADE::textoData(r_.datPrv));
    for (QWidget* w : {static_cast<QWidget*>(EdtDscIrg), static_cast<QWidget*>(EdtDatIrg),
                       static_cast<QWidget*>(EdtProfessor)})
        w->setEnabled(false);
    f->addRow(QStringLiteral("Irregularidade"), EdtDscIrg);
    f->addRow(QStringLiteral("Data"), EdtDatIrg);
    f->addRow(QStringLiteral("Aluno"), EdtAluno);
    f->addRow(QStringLiteral("Turma"), EdtTurma);
    f->addRow(QStringLiteral("Professor"), EdtProfessor);
    f->addRow(QStringLiteral("Providência a ser tomada "), CbxPrvSug);
    f->addRow(QStringLiteral("Data"), EdtDatPrvSug);
    f->addRow(QStringLiteral("Providência tomada"), CbxPrv);
    f->addRow(QStringLiteral("Data"), EdtDatPrv);
    f->addRow(diario::BotoesOkCancelar(this, BtnOk, BtnCancelar));
    // A providence can be recorded as taken only when one has been suggested. The same rule is
    // applied again at each change of the suggestion.
    CbxPrv->setEnabled(!r_.prvSug.trimmed().isEmpty());
    // Connected after the boxes were filled, since loading the stored texts would otherwise date
    // them as changed today. Mudou runs first because it may empty the box, and the enabling below
    // has to see the resulting text.
    connect(CbxPrvSug, &QComboBox::currentTextChanged, this, [this] {
        Mudou(CbxPrvSug, r_.datPrvSug, EdtDatPrvSug);
        CbxPrv->setEnabled(!CbxPrvSug->currentText().trimmed().isEmpty());
    });
    connect(CbxPrv, &QComboBox::currentTextChanged, this, [this] { Mudou(CbxPrv, r_.datPrv, EdtDatPrv); });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadRitSec::BtnOkClick);
}

// The last item empties the box for typing; any change dates the providence with the server's clock.
void TFrmCadRitSec::Mudou(QComboBox* lista, QDateTime& data, QLineEdit* campo)
{
    // Both tests are needed. After the marker is picked the index stays on it while the user
    // types, so the index alone would wipe out each character; the text comparison tells the fresh
    // pick from the typing that follows.
    if (lista->currentIndex() == lista->count() - 1 && lista->currentText() == lista->itemText(lista->count() - 1)) {
        // Without the blocker, emptying the box would emit currentTextChanged and enter this
        // method again.
        const QSignalBlocker b(lista);
        lista->setEditText({});
    }
    try {
        // data refers to the date inside r_, so the new value is what gets saved. If the server
        // cannot be read, the assignment does not happen and both the date and its field keep
        // their previous values.
        data = ObtemDataHoraServidor();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    campo->setText(RADEZE_UNIDADE::textoData(data));
}

void TFrmCadRitSec::BtnOkClick()
{
    r_.prvSug = CbxPrvSug->currentText().trimmed();
    // A disabled box may still show an old text, which must not be saved. If the suggestion was
    // erased, the providence taken becomes empty as well, and its date is cleared below.
    r_.prv = CbxPrv->isEnabled() ? CbxPrv->currentText().trimmed() : QString();
    // Mudou dates every change, even one that empties the box, so a date without a text is removed
    // before saving.
    if (r_.prvSug.isEmpty())
        r_.datPrvSug = {};
    if (r_.prv.isEmpty())
        r_.datPrv = {};
    diario::GravaDialogo(this, [this] { return rit::GravaProvidencias(App::instance().DtbRADEZE(), r_); });
}

TFrmRitSec::TFrmRitSec(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRitSec"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RIT - RELATÓRIO DAS IRREGULARIDADES NAS TURMAS - SECRETARIA"));
    // The period is filled in before the mode is set, because each reload reads the period combo.
    // The mode loads the list first, so rows are shown even if the generation that follows fails.
    // That generation runs with both absence limits at their initial 0.
    MontaTela();
    diario::MostraPeriodo(cbxPeriodo, App::instance().session().Num_PerAtu, 3, 3);
    rbSemSugestao->setChecked(true);
    MudaModo();
    BtnGerarClick();
}

void TFrmRitSec::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cbxPeriodo = new QComboBox(this);
    cbxPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    topo->addWidget(cbxPeriodo);
    rbAluno = new QRadioButton(QStringLiteral("Por Nome do Aluno"), this);
    rbData = new QRadioButton(QStringLiteral("Por Data da Irregularidade"), this);
    rbProfessor = new QRadioButton(QStringLiteral("Por Professor"), this);
    rbSemSugestao = new QRadioButton(QStringLiteral("Por Falta de Providência a ser tomada"), this);
    rbSemProvidencia = new QRadioButton(QStringLiteral("Por Falta de Providência tomada"), this);
    const QList<QPair<QString, QRadioButton*>> modos = {{"rbAluno", rbAluno}, {"rbData", rbData}, {"rbProfessor", rbProfessor},
                                                        {"rbSemSugestao", rbSemSugestao}, {"rbSemProvidencia", rbSemProvidencia}};
    for (const auto& [nome, rb] : modos) {
        rb->setObjectName(nome);
        topo->addWidget(rb);
        // A change of mode toggles two buttons, the one released and the one pressed; only the
        // pressed one acts, so the list is loaded once.
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                MudaModo();
        });
    }
    l->addLayout(topo);
    auto* entradas = new QHBoxLayout;
    BtnPesquisarAluno = Botao(this, QStringLiteral("BtnPesquisarAluno"), QStringLiteral("&PESQUISAR ALUNO"));
    EdtAluno = CampoLeitura(this, QStringLiteral("EdtAluno"));
    wwDatIrg = new QLineEdit(this);
    wwDatIrg->setObjectName(QStringLiteral("wwDatIrg"));
    EdtProfessor = CampoLeitura(this, QStringLiteral("EdtProfessor"));
    BtnProfessor = Botao(this, QStringLiteral("BtnProfessor"), QStringLiteral("..."));
    EdtNumFalPer = new QLineEdit(QStringLiteral("0"), this);
    EdtNumFalPer->setObjectName(QStringLiteral("EdtNumFalPer"));
    EdtNumFalCos = new QLineEdit(QStringLiteral("0"), this);
    EdtNumFalCos->setObjectName(QStringLiteral("EdtNumFalCos"));
    BtnGerar = Botao(this, QStringLiteral("BtnGerar"), QStringLiteral("&GERAR RIT"));
    BtnGerar->setToolTip(QStringLiteral("Gerar o RIT conforme opções indicadas"));
    for (QWidget* w : {static_cast<QWidget*>(BtnPesquisarAluno), static_cast<QWidget*>(EdtAluno),
                       static_cast<QWidget*>(wwDatIrg), static_cast<QWidget*>(EdtProfessor),
                       static_cast<QWidget*>(BtnProfessor)})
        entradas->addWidget(w);
    entradas->addStretch();
    entradas->addWidget(new QLabel(QStringLiteral("Faltas - a partir de:  no período"), this));
    entradas->addWidget(EdtNumFalPer);
    entradas->addWidget(new QLabel(QStringLiteral("consecutivas"), this));
    entradas->addWidget(EdtNumFalCos);
    entradas->addWidget(BtnGerar);
    l->addLayout(entradas);
    // The grid holds all the columns in every mode. Modes only hide and move them, so a cell is
    // addressed by its Coluna value whatever is on screen.
    DbGridRitSec = new QTableWidget(0, kTitulos.size(), this);
    DbGridRitSec->setObjectName(QStringLiteral("DbGridRitSec"));
    DbGridRitSec->setHorizontalHeaderLabels(kTitulos);
    diario::PreparaGrade(DbGridRitSec);
    l->addWidget(DbGridRitSec);
    auto* botoes = new QHBoxLayout;
    BtnAlterar = Botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("&ALTERAR"));
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    BtnFI = Botao(this, QStringLiteral("BtnFI"), QStringLiteral("FI"));
    for (QPushButton* b : {BtnAlterar, BtnImprimir, BtnFI})
        botoes->addWidget(b);
    auto* cartas = new QGroupBox(QStringLiteral("IMPRIMIR CARTA"), this);
    auto* lc = new QHBoxLayout(cartas);
    BtnCrtEscrita = Botao(cartas, QStringLiteral("BtnCrtEscrita"), QStringLiteral("PRÁTICA DE ESCRITA"));
    BtnCrtAuditiva = Botao(cartas, QStringLiteral("BtnCrtAuditiva"), QStringLiteral("PRÁTICA DE COMPREENSÃO AUDITIVA"));
    BtnCrtApoio = Botao(cartas, QStringLiteral("BtnCrtApoio"), QStringLiteral("CONVITE PARA AULA DE APOIO"));
    BtnCrtConsecutivas = Botao(cartas, QStringLiteral("BtnCrtConsecutivas"), QStringLiteral("CONSECUTIVAS"));
    BtnCrtPeriodo = Botao(cartas, QStringLiteral("BtnCrtPeriodo"), QStringLiteral("NO PERÍODO"));
    const QList<QPair<QPushButton*, cartarit::Carta>> botoesCarta = {
        {BtnCrtEscrita, cartarit::Carta::Escrita},           {BtnCrtAuditiva, cartarit::Carta::Auditiva},
        {BtnCrtApoio, cartarit::Carta::Apoio},               {BtnCrtConsecutivas, cartarit::Carta::Consecutivas},
        {BtnCrtPeriodo, cartarit::Carta::Periodo}};
    for (const auto& [b, carta] : botoesCarta) {
        lc->addWidget(b);
        // Carta has already told the user why when it returns nothing, so there is nothing more to
        // do here. The kind of letter is captured by value because the loop variable is gone by
        // the time of the click.
        connect(b, &QPushButton::clicked, this, [this, carta] {
            if (const auto m = Carta(carta))
                report::printWithDialog(*m, this);
        });
    }
    botoes->addWidget(cartas);
    botoes->addStretch();
    l->addLayout(botoes);

    // Changing the period only reads the list again; it does not generate anything for the new
    // period.
    connect(cbxPeriodo, &QComboBox::currentIndexChanged, this, [this] { Recarrega(); });
    connect(BtnPesquisarAluno, &QPushButton::clicked, this, [this] {
        TFrmConAlu pesquisa(this);
        // The size is checked before the code and name are taken from positions 0 and 1. When the
        // search ends without a choice, the current student is applied again, which keeps the
        // selection and reloads the list.
        if (ui::runModal(pesquisa) == QDialog::Accepted && pesquisa.Selecionou && pesquisa.ObjTelaAlu.Valores.size() >= 2)
            EscolheAluno(pesquisa.ObjTelaAlu.Valores.at(0).toInt(), pesquisa.ObjTelaAlu.Valores.at(1));
        else
            EscolheAluno(codAlu_, EdtAluno->text());
    });
    // editingFinished fires on Enter and when the field loses focus, so a typed date takes effect
    // without a button.
    connect(wwDatIrg, &QLineEdit::editingFinished, this, &TFrmRitSec::AplicaData);
    connect(BtnProfessor, &QPushButton::clicked, this, [this] {
        if (const std::optional<ProfessorEscolhido> p = TFrmConPro::EscolheProfessor(this))
            EscolheProfessor(p->CodPro, p->NomHor);
    });
    connect(BtnGerar, &QPushButton::clicked, this, &TFrmRitSec::BtnGerarClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmRitSec::BtnAlterarClick);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { report::printWithDialog(Impressao(), this); });
    // A double click makes its cell current first, so BtnAlterarClick can rely on the current row
    // and ignore the signal's arguments.
    connect(DbGridRitSec, &QTableWidget::cellDoubleClicked, this, &TFrmRitSec::BtnAlterarClick);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmRitSec::AbreFI);
}

rit::Modo TFrmRitSec::Modo() const
{
    if (rbAluno->isChecked())
        return rit::Modo::Aluno;
    if (rbData->isChecked())
        return rit::Modo::Data;
    if (rbProfessor->isChecked())
        return rit::Modo::Professor;
    // With no button checked the result is SemProvidencia, which is what a reload sees while the
    // constructor is still filling in the period.
    return rbSemSugestao->isChecked() ? rit::Modo::SemSugestao : rit::Modo::SemProvidencia;
}

void TFrmRitSec::MudaModo()
{
    const rit::Modo m = Modo();
    BtnPesquisarAluno->setVisible(m == rit::Modo::Aluno);
    EdtAluno->setVisible(m == rit::Modo::Aluno);
    wwDatIrg->setVisible(m == rit::Modo::Data);
    EdtProfessor->setVisible(m == rit::Modo::Professor);
    BtnProfessor->setVisible(m == rit::Modo::Professor);
    const QList<Coluna> mostradas = colunas(m);
    QHeaderView* h = DbGridRitSec->horizontalHeader();
    for (int c = 0; c < kTitulos.size(); ++c)
        DbGridRitSec->setColumnHidden(c, !mostradas.contains(Coluna(c)));
    // Puts the shown columns in place from left to right; a move to position i leaves the
    // positions before it alone. By teacher, from the initial order, Turma goes from 4 to 0, which
    // pushes Cod to 1, where it is wanted next. The visual index is therefore asked for at each
    // step, and the hidden columns end up after the shown ones.
    for (int i = 0; i < mostradas.size(); ++i)
        h->moveSection(h->visualIndex(mostradas.at(i)), i);
    Recarrega();
}

void TFrmRitSec::EscolheAluno(int codAlu, const QString& nome)
{
    codAlu_ = codAlu;
    EdtAluno->setText(nome);
    Recarrega();
}

void TFrmRitSec::EscolheProfessor(int codPro, const QString& nomHor)
{
    codPro_ = codPro;
    EdtProfessor->setText(nomHor);
    Recarrega();
}

void TFrmRitSec::AplicaData()
{
    const QString t = wwDatIrg->text().trimmed();
    // An invalid date leaves data_ and the list as they were. An empty field is accepted and
    // becomes a null date.
    if (!t.isEmpty() && !ValidaData(wwDatIrg))
        return;
    data_ = t.isEmpty() ? QDate() : LeData(t);
    Recarrega();
}

void TFrmRitSec::BtnGerarClick()
{
    // The second field is checked only if the first is valid, so at most one of the two is
    // reported at a time.
    if (!ValidaInteiro(EdtNumFalPer, QStringLiteral("Número de faltas no período inválido.")) ||
        !ValidaInteiro(EdtNumFalCos, QStringLiteral("Número de faltas consecutivas inválido.")))
        return;
    try {
        rit::Gera(App::instance().DtbRADEZE(), ConvertePeriodo(cbxPeriodo->currentText(), 0),
                  EdtNumFalPer->text().trimmed().toInt(), EdtNumFalCos->text().trimmed().toInt());
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // Leaves before the reload, so the rows already on screen stay after a failed generation.
        return;
    }
    Recarrega();
}

void TFrmRitSec::Recarrega(int codRit)
{
    const rit::Modo m = Modo();
    try {
        // One argument carries either code: the student's in student mode and the teacher's in the
        // others. The date is passed in every mode.
        linhas_ = rit::DoPeriodo(App::instance().DtbRADEZE(), ConvertePeriodo(cbxPeriodo->currentText(), 0), m,
                                 m == rit::Modo::Aluno ? codAlu_ : codPro_, data_);
    } catch (const std::exception& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    DbGridRitSec->setRowCount(linhas_.size());
    // The first row is the fallback when the code asked for is not in the new list.
    int atual = 0;
    for (int r = 0; r < linhas_.size(); ++r) {
        for (int c = 0; c < kTitulos.size(); ++c)
            DbGridRitSec->setItem(r, c, diario::Celula(texto(linhas_.at(r), Coluna(c))));
        if (linhas_.at(r).codRit == codRit)
            atual = r;
    }
    // The current cell goes in the leftmost column on screen. MudaModo puts the shown columns
    // first, so visual position 0 is a visible one, while logical column 0 may be hidden.
    DbGridRitSec->setCurrentCell(linhas_.isEmpty() ? -1 : atual, DbGridRitSec->horizontalHeader()->logicalIndex(0));
    DbGridRitSec->resizeColumnsToContents();
    BtnAlterar->setEnabled(!linhas_.isEmpty());
    for (QPushButton* b : {BtnCrtEscrita, BtnCrtAuditiva, BtnCrtApoio, BtnCrtConsecutivas, BtnCrtPeriodo})
        b->setEnabled(!linhas_.isEmpty());
    BtnImprimir->setEnabled(!linhas_.isEmpty());
    // In student mode this button needs no rows, because AbreFI can use the chosen student's code
    // directly.
    BtnFI->setEnabled((!linhas_.isEmpty() || (m == rit::Modo::Aluno && codAlu_ > 0)) && TelaRegistrada(QStringLiteral("TFrmFI")));
}

// The record of the chosen student in student mode, else of the current row's. The chosen student's name
// follows the record when it closes stored.
void TFrmRitSec::AbreFI()
{
    const int r = DbGridRitSec->currentRow();
    const bool escolhido = Modo() == rit::Modo::Aluno && codAlu_ > 0;
    // The chosen student wins over the current row, so the button works on an empty list. With
    // neither available the code is 0 and nothing opens.
    const int codAlu = escolhido                     ? codAlu_
                       : r >= 0 && r < linhas_.size() ? linhas_.at(r).codAlu
                                                      : 0;
    if (codAlu == 0)
        return;
    const QString nome = AbreTelaRegistrada(QStringLiteral("TFrmFI"), this,
                                            {{QStringLiteral("CodAluno"), codAlu},
                                             {QStringLiteral("Origem"), QStringLiteral("RIT SECRETARIA")}})
                             .value(QStringLiteral("NomAluno"))
                             .toString();
    // When the screen returns no name, the field keeps the one it had. A name is written only for
    // the chosen student, never for one taken from a row.
    if (escolhido && !nome.isEmpty())
        EdtAluno->setText(nome);
    DbGridRitSec->setFocus();
}

void TFrmRitSec::BtnAlterarClick()
{
    const int r = DbGridRitSec->currentRow();
    if (r < 0 || r >= linhas_.size())
        return;
    // The code is kept to find the same irregularity after the reload. If the list no longer has
    // it, Recarrega goes to the first row.
    const int codRit = linhas_.at(r).codRit;
    TFrmCadRitSec dialogo(this, linhas_.at(r));
    if (ui::runModal(dialogo) == QDialog::Accepted)
        Recarrega(codRit);
}

std::optional<report::PageModel> TFrmRitSec::Carta(cartarit::Carta carta)
{
    const int r = DbGridRitSec->currentRow();
    if (r < 0 || r >= linhas_.size())
        return std::nullopt;
    try {
        const std::optional<cartarit::Dados> d = cartarit::Le(App::instance().DtbRADEZE(), linhas_.at(r), carta);
        // Recusa also receives an empty d and has to answer it with a text, because d is
        // dereferenced below once no refusal is given. A refusal is shown as information, while a
        // database failure goes through the error message; both return nothing to print.
        const QString recusa = cartarit::Recusa(carta, d);
        if (!recusa.isEmpty()) {
            ui::Prompts::information(recusa);
            return std::nullopt;
        }
        return cartarit::Gera(carta, *d);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    return std::nullopt;
}

report::PageModel TFrmRitSec::Impressao() const
{
    // Describes the filter in force, with the value chosen for it where the mode has one. The two
    // fields left empty below are the ones the teacher's report fills with a teacher and a class,
    // as this list can span several of each.
    QString linha;
    switch (Modo()) {
    case rit::Modo::Aluno:
        linha = QStringLiteral("Por Nome do Aluno : %1 - %2").arg(codAlu_).arg(EdtAluno->text());
        break;
    case rit::Modo::Data:
        linha = QStringLiteral("Por Data da Irregularidade : ") + wwDatIrg->text();
        break;
    case rit::Modo::Professor:
        linha = QStringLiteral("Por Professor : ") + EdtProfessor->text();
        break;
    case rit::Modo::SemSugestao:
        linha = QStringLiteral("Por Falta de Providência a ser Tomada");
        break;
    case rit::Modo::SemProvidencia:
        linha = QStringLiteral("Por Falta de Providência Tomada");
        break;
    }
    return reldiario::ImRitSec({cbxPeriodo->currentText(), {}, {}, linha}, Modo(), linhas_);
}

REGISTER_SCREEN("MitOpeRITSec", OpenMode::Child, TFrmRitSec)
