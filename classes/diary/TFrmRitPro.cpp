/*
 * Lists the irregularities a teacher reported on the students of one class, and lets the user add,
 * delete and print them. Control runs down a chain: period and teacher decide the classes, the
 * chosen class decides the rows, and the current row decides which buttons are enabled, so a
 * change at one level reloads what lies below it. turmas_ mirrors the class combo and linhas_
 * mirrors the grid, index for index, and the handlers find their record by the current index or
 * row. The entry dialog saves a new irregularity and hands back its code, so that the reloaded
 * list can stand on it.
 */
#include "classes/diary/TFrmRitPro.h"

#include "classes/diary/Componentes.h"
#include "classes/diary/RelatoriosDiario.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "core/session/TelasRegistradas.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The last item is a marker and not a text to store: the dialog empties the box when it is picked,
// and BtnOkClick refuses it by comparing with last(). New entries must go before it.
const QStringList kIrregularidades = {
    "PRECISA ASSISTIR AULA DE APOIO", "ESTÁ ATRASADO COM EXERCÍCIOS DA(S) LIÇÃO(ÕES) :",
    "ESTÁ ATRASADO COM EXERCÍCIOS DE PRÁTICA DE COMP. AUDITIVA DA(S) LIÇÃO(ÕES) :", "ESTÁ MAL ENQUADRADO",
    "CHEGA ATRASADO", "<OUTRA>"};

// Gives the date without the time; an unset date becomes an empty string, so its cell stays blank.
QString dataHora(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// The class comes from the caller and is copied, so the dialog has no field for it. If the
// students cannot be loaded, the message is shown and the dialog still opens, but with no student
// to pick BtnOkClick refuses to save.
TFrmCadRitPro::TFrmCadRitPro(QWidget* parent, const fch::Turma& turma) : QDialog(parent), turma_(turma)
{
    setObjectName(QStringLiteral("FrmCadRitPro"));
    setWindowTitle(QStringLiteral("INCLUSÃO/ALTERAÇÃO"));
    auto* f = new QFormLayout(this);
    CbxAluno = new QComboBox(this);
    CbxAluno->setObjectName(QStringLiteral("CbxAluno"));
    CbxIrregularidade = new QComboBox(this);
    CbxIrregularidade->setObjectName(QStringLiteral("CbxIrregularidade"));
    CbxIrregularidade->setEditable(true);
    CbxIrregularidade->addItems(kIrregularidades);
    CbxIrregularidade->setCurrentIndex(-1);
    // lineEdit() is null until the combo is editable, so this has to follow setEditable(true).
    CbxIrregularidade->lineEdit()->setMaxLength(130);
    EdtDatIrg = CampoLeitura(this, QStringLiteral("EdtDatIrg"));
    EdtDatIrg->setEnabled(false);
    EdtNumLicAtr = new QLineEdit(this);
    EdtNumLicAtr->setObjectName(QStringLiteral("EdtNumLicAtr"));
    EdtNumLicAtr->setMaxLength(30);
    f->addRow(QStringLiteral("Nome do Aluno"), CbxAluno);
    f->addRow(QStringLiteral("Irregularidade"), CbxIrregularidade);
    f->addRow(QStringLiteral("Data"), EdtDatIrg);
    f->addRow(QStringLiteral("Nº das Lições Atrasadas"), EdtNumLicAtr);
    f->addRow(diario::BotoesOkCancelar(this, BtnOk, BtnCancelar));
    // activated fires for the user's own choices and not for setCurrentIndex, so filling the combo
    // above does not trigger it.
    connect(CbxIrregularidade, &QComboBox::activated, this, [this](int i) {
        if (i == CbxIrregularidade->count() - 1)
            CbxIrregularidade->setEditText({});
    });
    // setText does not emit textEdited, so writing the upper-case text back does not call this
    // handler again.
    connect(EdtNumLicAtr, &QLineEdit::textEdited, this, [this](const QString& t) { EdtNumLicAtr->setText(t.toUpper()); });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadRitPro::BtnOkClick);
    try {
        db::Connection& c = App::instance().DtbRADEZE();
        for (const auto& [codAlu, nome] : rit::AlunosDaTurma(c, turma_))
            CbxAluno->addItem(nome, codAlu);
        // A combo selects its first item when it is filled; clearing that makes the user choose a
        // student instead of saving the first one by accident.
        CbxAluno->setCurrentIndex(-1);
        EdtDatIrg->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmCadRitPro::BtnOkClick()
{
    const QString irregularidade = CbxIrregularidade->currentText().trimmed();
    if (CbxAluno->currentIndex() < 0) {
        ui::Prompts::error(QStringLiteral("Informe o Nome do Aluno."));
        return;
    }
    // A box left empty, holding only spaces, or still showing the marker item counts as not filled
    // in.
    if (irregularidade.isEmpty() || irregularidade == kIrregularidades.last()) {
        ui::Prompts::error(QStringLiteral("Informe a Irregularidade."));
        return;
    }
    // The code returned by the insert is kept for BtnNovoClick, which selects the new row with it.
    // If the insert throws, codRit_ keeps its previous value.
    diario::GravaDialogo(this, [&] {
        codRit_ = rit::InsereDoProfessor(App::instance().DtbRADEZE(), turma_, CbxAluno->currentData().toInt(),
                                         irregularidade, EdtNumLicAtr->text());
        return true;
    });
}

TFrmRitPro::TFrmRitPro(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmRitPro"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("RIT - RELATÓRIO DAS IRREGULARIDADES NA TURMA - PROFESSOR"));
    // The widgets must exist before the period is filled in, and the period before the classes,
    // because CarregaTurmas reads the period combo. codPro_ is still -1 here, so BtnNovo stays
    // disabled until a teacher is chosen.
    MontaTela();
    diario::MostraPeriodo(cbxPeriodo, App::instance().session().Num_PerAtu, 1, 0);
    CarregaTurmas();
}

TFrmRitPro* TFrmRitPro::CreateTurma(QWidget* owner, const fch::Turma& turma, int codPro, const QString& nomHor)
{
    auto* f = new TFrmRitPro(owner);
    f->MostraTurma(turma, codPro, nomHor);
    return f;
}

void TFrmRitPro::MostraTurma(const fch::Turma& turma, int codPro, const QString& nomHor)
{
    // The period goes first because EscolheProfessor loads the classes of the period shown; only
    // then can the class be looked up in turmas_. The lookup needs no period test, as the list was
    // already loaded for one. When nothing matches, the selection made by the load stays.
    diario::MostraPeriodo(cbxPeriodo, turma.numPer, 1, 0);
    EscolheProfessor(codPro, nomHor);
    for (int i = 0; i < turmas_.size(); ++i)
        if (turmas_.at(i).turma.codCur == turma.codCur && turmas_.at(i).turma.numNiv == turma.numNiv &&
            turmas_.at(i).turma.numTur == turma.numTur)
            wwDkcTur->setCurrentIndex(i);
}

TFrmRitPro* TFrmRitPro::Aberto()
{
    // Looks through every widget of the application, hidden and nested ones included, so no
    // separate pointer to the open screen has to be kept.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* r = qobject_cast<TFrmRitPro*>(w))
            return r;
    return nullptr;
}

void TFrmRitPro::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cbxPeriodo = new QComboBox(this);
    cbxPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
    EdtProfessor = CampoLeitura(this, QStringLiteral("EdtProfessor"));
    BtnProfessor = Botao(this, QStringLiteral("BtnProfessor"), QStringLiteral("..."));
    wwDkcTur = new QComboBox(this);
    wwDkcTur->setObjectName(QStringLiteral("wwDkcTur"));
    ChbMtTrou = new QCheckBox(QStringLiteral("Exibir alunos MT e TROU"), this);
    ChbMtTrou->setObjectName(QStringLiteral("ChbMtTrou"));
    for (const auto& [rotulo, w] : QList<QPair<QString, QWidget*>>{
             {"Período", cbxPeriodo}, {"Prof.", EdtProfessor}, {"", BtnProfessor}, {"Turma", wwDkcTur}}) {
        if (!rotulo.isEmpty())
            topo->addWidget(new QLabel(rotulo, this));
        topo->addWidget(w);
    }
    topo->addWidget(ChbMtTrou);
    l->addLayout(topo);
    l->addWidget(new QLabel(QStringLiteral("Obs.: Não é necessário lançar faltas de alunos no RIT do Professor, pois o RIT "
                                           "de Secretaria faz este controle automaticamente baseado na FCH (Ficha de "
                                           "Chamada)."),
                            this));
    // The ten columns follow the order of the texts built in Recarrega; a column added or moved
    // here needs the same change there.
    DbGridRitPro = new QTableWidget(0, 10, this);
    DbGridRitPro->setObjectName(QStringLiteral("DbGridRitPro"));
    DbGridRitPro->setHorizontalHeaderLabels(
        {"Cód", "Nome do\nAluno", "Data", "Irregularidade", "Nº das\nlição(ões)\nem atraso",
         "(Uso Dir.)\nProvidência a\nser Tomada", "(Uso Dir.)\nData Prov.\na ser Tomada", "(Uso Sec.)\nProvidência\nTomada",
         "(Uso Sec.)\nData da\nProv. Tomada", "Status"});
    diario::PreparaGrade(DbGridRitPro);
    l->addWidget(DbGridRitPro);
    auto* botoes = new QHBoxLayout;
    BtnExcluir = Botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("&EXCLUIR"));
    BtnNovo = Botao(this, QStringLiteral("BtnNovo"), QStringLiteral("&NOVO"));
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    BtnFI = Botao(this, QStringLiteral("BtnFI"), QStringLiteral("FI"));
    BtnHE = Botao(this, QStringLiteral("BtnHE"), QStringLiteral("HE"));
    for (QPushButton* b : {BtnExcluir, BtnNovo, BtnImprimir, BtnFI, BtnHE})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes);

    // The connections come after all widgets are created, because the slots lead to AjustaBotoes,
    // which touches every button.
    connect(cbxPeriodo, &QComboBox::currentIndexChanged, this, &TFrmRitPro::CarregaTurmas);
    connect(BtnProfessor, &QPushButton::clicked, this, [this] {
        if (const std::optional<ProfessorEscolhido> p = TFrmConPro::EscolheProfessor(this))
            EscolheProfessor(p->CodPro, p->NomHor);
    });
    connect(wwDkcTur, &QComboBox::currentIndexChanged, this, [this] { Recarrega(0); });
    connect(ChbMtTrou, &QCheckBox::toggled, this, [this] { Recarrega(0); });
    connect(DbGridRitPro, &QTableWidget::currentCellChanged, this, &TFrmRitPro::AjustaBotoes);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmRitPro::BtnNovoClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmRitPro::BtnExcluirClick);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { report::printWithDialog(Impressao(), this); });
    connect(BtnFI, &QPushButton::clicked, this, [this] {
        AbreDoAluno(QStringLiteral("TFrmFI"), [](const rit::Irregularidade& x) {
            return QVariantMap{{QStringLiteral("CodAluno"), x.codAlu}, {QStringLiteral("Origem"), QStringLiteral("RIT PROFESSOR")}};
        });
    });
    connect(BtnHE, &QPushButton::clicked, this, [this] {
        AbreDoAluno(QStringLiteral("TFrmHE"), [](const rit::Irregularidade& x) {
            return QVariantMap{{QStringLiteral("CodAluno"), x.codAlu}, {QStringLiteral("NomAluno"), x.nomAlu}};
        });
    });
}

// Worked out from the combo at each call, so there is no second copy of the period to keep in
// step.
QString TFrmRitPro::Periodo() const { return ConvertePeriodo(cbxPeriodo->currentText(), 0); }

void TFrmRitPro::EscolheProfessor(int codPro, const QString& nomHor)
{
    codPro_ = codPro;
    EdtProfessor->setText(nomHor);
    CarregaTurmas();
}

void TFrmRitPro::CarregaTurmas()
{
    try {
        turmas_ = rit::TurmasDoProfessor(App::instance().DtbRADEZE(), Periodo(), codPro_);
    } catch (const std::exception& e) {
        // The old classes are dropped on failure, so the combo does not offer classes of another
        // period or teacher.
        turmas_.clear();
        erros::Mostra(e);
    }
    {
        // clear() and the first addItem both change the current index, and each change would query
        // the irregularities. With the signals held back, the list is reloaded once, below.
        const QSignalBlocker b(wwDkcTur);
        wwDkcTur->clear();
        for (const rit::TurmaProfessor& t : turmas_)
            wwDkcTur->addItem(t.sglTur);
    }
    Recarrega(0);
}

// The class's list, on the irregularity given when it is listed.
void TFrmRitPro::Recarrega(int codRit)
{
    // The index is -1 when there are no classes, and the list is then emptied without a query.
    // Otherwise it is valid in turmas_, because CarregaTurmas fills both together.
    const int i = wwDkcTur->currentIndex();
    try {
        linhas_ = i < 0 ? QList<rit::Irregularidade>{}
                        : rit::DaTurma(App::instance().DtbRADEZE(), turmas_.at(i).turma, ChbMtTrou->isChecked());
    } catch (const std::exception& e) {
        linhas_.clear();
        erros::Mostra(e);
    }
    // Changing the rows and the current cell would run AjustaBotoes against a half-filled grid; it
    // is called once at the end instead.
    const QSignalBlocker b(DbGridRitPro);
    DbGridRitPro->setRowCount(linhas_.size());
    for (int r = 0; r < linhas_.size(); ++r) {
        const rit::Irregularidade& x = linhas_.at(r);
        const QStringList textos = {QString::number(x.codAlu), x.nomAlu, x.datIrg.toString(QStringLiteral("dd/MM/yyyy")),
                                    x.dscIrg, x.numLicAtr, x.prvSug, dataHora(x.datPrvSug), x.prv, dataHora(x.datPrv),
                                    x.flgMat};
        for (int c = 0; c < textos.size(); ++c)
            DbGridRitPro->setItem(r, c, diario::Celula(textos.at(c), c == 0 ? Qt::AlignRight : Qt::AlignLeft));
    }
    // An unknown code falls back to the first row: with three rows and a code not among them,
    // LinhaDe gives -1 and qMax turns it into 0. A code found in row 2 gives 2, and an empty list
    // leaves no current row.
    DbGridRitPro->setCurrentCell(linhas_.isEmpty() ? -1 : qMax(0, LinhaDe(codRit)), 0);
    DbGridRitPro->resizeColumnsToContents();
    AjustaBotoes();
}

int TFrmRitPro::LinhaDe(int codRit) const
{
    // The result serves as a grid row too, since Recarrega fills row r from linhas_.at(r).
    for (int r = 0; r < linhas_.size(); ++r)
        if (linhas_.at(r).codRit == codRit)
            return r;
    return -1;
}

void TFrmRitPro::AjustaBotoes()
{
    const int r = DbGridRitPro->currentRow();
    const bool linha = r >= 0 && r < linhas_.size();
    // A new irregularity needs a period, a teacher and a class. Deletion is offered only while the
    // row has no providence, and the FI and HE buttons also need their screens to be registered.
    BtnNovo->setEnabled(!cbxPeriodo->currentText().isEmpty() && codPro_ > 0 && wwDkcTur->currentIndex() >= 0);
    BtnExcluir->setEnabled(linha && linhas_.at(r).SemProvidencia());
    BtnImprimir->setEnabled(!linhas_.isEmpty());
    BtnFI->setEnabled(linha && TelaRegistrada(QStringLiteral("TFrmFI")));
    BtnHE->setEnabled(!linhas_.isEmpty() && TelaRegistrada(QStringLiteral("TFrmHE")));
}

void TFrmRitPro::AbreDoAluno(const QString& tela, const std::function<QVariantMap(const rit::Irregularidade&)>& propriedades)
{
    const int r = DbGridRitPro->currentRow();
    // The row is checked again here, because BtnHE is enabled by a non-empty list and not by a
    // current row.
    if (r < 0 || r >= linhas_.size())
        return;
    AbreTelaRegistrada(tela, this, propriedades(linhas_.at(r)));
    DbGridRitPro->setFocus();
}

void TFrmRitPro::BtnNovoClick()
{
    const int i = wwDkcTur->currentIndex();
    // Repeats the conditions on class and teacher, since this method is public and can be called
    // without going through the button.
    if (i < 0 || codPro_ <= 0)
        return;
    TFrmCadRitPro dialogo(this, turmas_.at(i).turma);
    if (ui::runModal(dialogo) == QDialog::Accepted)
        Recarrega(dialogo.CodRit());
}

void TFrmRitPro::BtnExcluirClick()
{
    const int r = DbGridRitPro->currentRow();
    // The confirmation is asked only when the row is valid, because the conditions are evaluated
    // left to right.
    if (r < 0 || r >= linhas_.size() || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    const QString recusa = QStringLiteral("Já foi sugerida ou tomada alguma providência para\nessa irregularidade.");
    if (!linhas_.at(r).SemProvidencia()) {
        ui::Prompts::error(recusa);
        return;
    }
    // Chooses the row to stand on afterwards, while linhas_ still holds the old list. Of four
    // rows, deleting row 1 goes to row 2, and deleting the last, row 3, goes back to row 2. A
    // single row yields its own code, which no longer matters once the list is empty.
    const int volta = linhas_.at(r + 1 < linhas_.size() ? r + 1 : qMax(0, r - 1)).codRit;
    try {
        // Written meanwhile elsewhere: the guard refuses and the list shows what is stored.
        if (!rit::Exclui(App::instance().DtbRADEZE(), linhas_.at(r).codRit)) {
            ui::Prompts::error(recusa);
            Recarrega(linhas_.at(r).codRit);
            return;
        }
    } catch (const std::exception& e) {
        // Execution goes on to the reload below, so the grid shows what is stored even after a
        // failure.
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    Recarrega(volta);
}

report::PageModel TFrmRitPro::Impressao() const
{
    // Prints the rows already loaded, without a new query, so the paper matches the grid.
    return reldiario::ImRitPro({cbxPeriodo->currentText(), EdtProfessor->text(), wwDkcTur->currentText(), {}}, linhas_);
}

REGISTER_SCREEN("MitOpeRITPro", OpenMode::Child, TFrmRitPro)
