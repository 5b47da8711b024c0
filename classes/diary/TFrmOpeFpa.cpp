/*
 * Keeps the lesson activities of one class: a grid screen lists them, and a dialog adds an extra
 * one or alters the one selected. Choosing a class or another period goes through CarregaTurma,
 * which generates the activities when there are none and then calls Recarrega. Recarrega rereads
 * the database into atividades_ and the grid in the same order, so the current row indexes the
 * list, and Atual, the buttons and the printout work from it. The dialog edits its own copy of an
 * activity and saves it itself; the screen sees the result by rereading.
 */
#include "classes/diary/TFrmOpeFpa.h"

#include "classes/diary/Componentes.h"
#include "classes/diary/RelatoriosDiario.h"
#include "core/data/Datas.h"
#include "core/data/Periodos.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"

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

// The blank comes first so that index 0 means no progress given; the constructor of the dialog
// falls back on it.
const QStringList kAndamentos = {"", "ADIANTADO", "EM DIA", "ATRASADO"};

QLineEdit* campo(QWidget* pai, const QString& nome, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

}  // namespace

// No activity given means an inclusion: the fields then start from a default activity, and
// inclusao_ later decides between insert and update.
TFrmCadOpeFpa::TFrmCadOpeFpa(QWidget* parent, const fch::Turma& turma, const std::optional<fpa::Atividade>& atividade)
    : QDialog(parent), turma_(turma), atividade_(atividade.value_or(fpa::Atividade{})), inclusao_(!atividade)
{
    setObjectName(QStringLiteral("FrmCadOpeFpa"));
    setWindowTitle(inclusao_ ? QStringLiteral("OPERACAO FPA - INCLUSÃO") : QStringLiteral("OPERACAO FPA - ALTERAÇÃO"));
    auto* f = new QFormLayout(this);
    EdtTipAtv = campo(this, QStringLiteral("EdtTipAtv"), 70);
    EdtDurAtv = campo(this, QStringLiteral("EdtDurAtv"), 5);
    EdtDatAul = campo(this, QStringLiteral("EdtDatAul"), 10);
    EdtUltIte = campo(this, QStringLiteral("EdtUltIte"), 70);
    CbxAndamento = new QComboBox(this);
    CbxAndamento->setObjectName(QStringLiteral("CbxAndamento"));
    CbxAndamento->addItems(kAndamentos);
    EdtNumLic = CampoLeitura(this, QStringLiteral("EdtNumLic"));
    EdtNumLic->setEnabled(false);
    f->addRow(QStringLiteral("Tipo de Atividade"), EdtTipAtv);
    f->addRow(QStringLiteral("Duração da Atividade"), EdtDurAtv);
    f->addRow(QStringLiteral("Data da Aula"), EdtDatAul);
    f->addRow(QStringLiteral("Último Item Ensinado"), EdtUltIte);
    f->addRow(QStringLiteral("Andamento"), CbxAndamento);
    f->addRow(QStringLiteral("Nº da Lição"), EdtNumLic);
    f->addRow(diario::BotoesOkCancelar(this, BtnOk, BtnCancelar));
    // setText puts the cursor at the end, so its position is saved and restored to let the user
    // type in the middle of the text. setText does not emit textEdited, so the handler does not
    // call itself.
    for (QLineEdit* e : {EdtTipAtv, EdtUltIte})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int p = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(p);
        });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmCadOpeFpa::BtnOkClick);

    EdtTipAtv->setText(atividade_.tipAtv);
    EdtDurAtv->setText(atividade_.durAtv.toString());
    EdtDatAul->setText(atividade_.datAul.isValid() ? atividade_.datAul.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    EdtUltIte->setText(atividade_.ultIte);
    // indexOf gives 2 for "EM DIA"; a text outside the list gives -1, which qMax turns into 0, the
    // blank entry.
    CbxAndamento->setCurrentIndex(qMax(0, int(kAndamentos.indexOf(atividade_.andamento))));
    // Only an existing activity that is not extra shows a lesson number; the field is disabled, so
    // it is never read back.
    EdtNumLic->setText(inclusao_ || atividade_.Extra() ? QStringLiteral("-------------------") : atividade_.numLic.toString());
}

// Checks duration, type and date in that order and stops at the first failure, with atividade_
// still untouched. The fields are copied only once all of them pass.
void TFrmCadOpeFpa::BtnOkClick()
{
    bool ok = false;
    // The duration must be a whole number: "50" passes, while an empty field or "1:30" leaves ok
    // false.
    const int duracao = EdtDurAtv->text().trimmed().toInt(&ok);
    if (!ok) {
        ui::Prompts::error(QStringLiteral("Duração da Atividade Inválida!"));
        EdtDurAtv->setFocus();
        return;
    }
    if (EdtTipAtv->text().trimmed().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Preencha o campo Tipo de Atividade."));
        EdtTipAtv->setFocus();
        return;
    }
    const QString data = EdtDatAul->text().trimmed();
    // The date is optional: an empty field skips the check and is stored as a null QDate.
    if (!data.isEmpty() && !ValidaData(EdtDatAul))
        return;
    atividade_.tipAtv = EdtTipAtv->text().trimmed().toUpper();
    atividade_.durAtv = duracao;
    atividade_.datAul = data.isEmpty() ? QDate() : LeData(data);
    atividade_.ultIte = EdtUltIte->text().trimmed().toUpper();
    atividade_.andamento = CbxAndamento->currentText();
    diario::GravaDialogo(this, [this] {
        db::Connection& c = App::instance().DtbRADEZE();
        // The result of Altera is passed on as the outcome of the save, whereas an insert counts
        // as done unless it throws.
        if (!inclusao_)
            return fpa::Altera(c, turma_, atividade_);
        fpa::InsereExtra(c, turma_, atividade_);
        return true;
    });
}

// The window is deleted when closed, so a pointer to it must not be used after that. MontaTela
// must run first, because it creates the combo and buttons that the next calls use.
TFrmOpeFpa::TFrmOpeFpa(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmOpeFpa"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("OPERAR FPA"));
    MontaTela();
    diario::MostraPeriodo(cbxPeriodo, App::instance().session().Num_PerAtu, 1, 2);
    AjustaBotoes();
}

// The period is set before the class is loaded: temTurma_ is still false, so the change in the
// combo triggers no load of its own. Without a codCur the screen opens with no class.
TFrmOpeFpa* TFrmOpeFpa::CreateTurma(QWidget* owner, const fch::Turma& turma)
{
    auto* f = new TFrmOpeFpa(owner);
    diario::MostraPeriodo(f->cbxPeriodo, turma.numPer, 1, 2);
    if (turma.codCur)
        f->CarregaTurma(turma);
    return f;
}

void TFrmOpeFpa::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cbxPeriodo = new QComboBox(this);
    cbxPeriodo->setObjectName(QStringLiteral("cbxPeriodo"));
    wwDlcTurma = CampoLeitura(this, QStringLiteral("wwDlcTurma"));
    BtnTurma = Botao(this, QStringLiteral("BtnTurma"), QStringLiteral("..."));
    EdtProfessor = CampoLeitura(this, QStringLiteral("EdtProfessor"));
    topo->addWidget(new QLabel(QStringLiteral("Período :"), this));
    topo->addWidget(cbxPeriodo);
    topo->addWidget(new QLabel(QStringLiteral("Turma :"), this));
    topo->addWidget(wwDlcTurma);
    topo->addWidget(BtnTurma);
    topo->addWidget(new QLabel(QStringLiteral("Professor :"), this));
    topo->addWidget(EdtProfessor);
    l->addLayout(topo);
    GrdFPA = new QTableWidget(0, 7, this);
    GrdFPA->setObjectName(QStringLiteral("GrdFPA"));
    GrdFPA->setHorizontalHeaderLabels({"Data", "Nº da Aula", "Nº da Lição", "Tipo de Atividade", "Duração",
                                       "Último Item Ensinado", "Andamento"});
    diario::PreparaGrade(GrdFPA);
    l->addWidget(GrdFPA);
    auto* botoes = new QHBoxLayout;
    BtnNovo = Botao(this, QStringLiteral("BtnNovo"), QStringLiteral("&NOVO"));
    BtnNovo->setToolTip(QStringLiteral("Incluir Aula Extra"));
    BtnAlterar = Botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("&ALTERAR"));
    BtnAlterar->setToolTip(QStringLiteral("Alterar Aula Extra"));
    BtnExcluir = Botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("&EXCLUIR"));
    BtnExcluir->setToolTip(QStringLiteral("Exclui a FPA selecionada"));
    BtnImprimir = Botao(this, QStringLiteral("BtnImprimir"), QStringLiteral("&IMPRIMIR"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime Operar FPA"));
    for (QPushButton* b : {BtnNovo, BtnAlterar, BtnExcluir, BtnImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes);

    connect(BtnTurma, &QPushButton::clicked, this, &TFrmOpeFpa::PesquisaTurma);
    // Another period reloads the same class in that period. The test on temTurma_ also keeps the
    // filling of the combo from loading anything before a class is chosen.
    connect(cbxPeriodo, &QComboBox::currentIndexChanged, this, [this] {
        if (!temTurma_)
            return;
        fch::Turma t = turma_;
        t.numPer = ConvertePeriodo(cbxPeriodo->currentText(), 0);
        CarregaTurma(t);
    });
    // Deletion depends on the row, so the buttons are set again whenever the current cell moves.
    connect(GrdFPA, &QTableWidget::currentCellChanged, this, &TFrmOpeFpa::AjustaBotoes);
    connect(GrdFPA, &QTableWidget::cellDoubleClicked, this, &TFrmOpeFpa::BtnAlterarClick);
    connect(BtnNovo, &QPushButton::clicked, this, &TFrmOpeFpa::BtnNovoClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmOpeFpa::BtnAlterarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFrmOpeFpa::BtnExcluirClick);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { report::printWithDialog(Impressao(), this); });
}

void TFrmOpeFpa::PesquisaTurma()
{
    if (const std::optional<fch::Turma> t = diario::EscolheTurma(this, ConvertePeriodo(cbxPeriodo->currentText(), 0)))
        CarregaTurma(*t);
}

// The class's activities; a class without any gets its level's programme first.
void TFrmOpeFpa::CarregaTurma(const fch::Turma& t)
{
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        const std::optional<fch::Cabecalho> cab = fch::LeCabecalho(c, t);
        // The class counts as chosen only if its header is found; otherwise the texts are cleared
        // and Recarrega empties the grid.
        temTurma_ = bool(cab);
        turma_ = t;
        wwDlcTurma->setText(cab ? cab->sglTur : QString());
        EdtProfessor->setText(cab ? cab->nomHor : QString());
        // Generating only when the list is empty keeps a second opening from adding the programme
        // again.
        if (temTurma_ && fpa::Le(c, t).isEmpty())
            fpa::Gera(c, t);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    Recarrega();
}

// Rereads the activities and keeps the selection on the same row number, not on the same activity.
void TFrmOpeFpa::Recarrega()
{
    const int linha = GrdFPA->currentRow();
    try {
        atividades_ = temTurma_ ? fpa::Le(App::instance().DtbRADEZE(), turma_) : QList<fpa::Atividade>{};
    } catch (const std::exception& e) {
        atividades_.clear();
        erros::Mostra(e);
    }
    // Keeps currentCellChanged from firing while the rows are being replaced; this is why
    // AjustaBotoes is called by hand at the end.
    const QSignalBlocker b(GrdFPA);
    GrdFPA->setRowCount(atividades_.size());
    for (int r = 0; r < atividades_.size(); ++r) {
        const fpa::Atividade& a = atividades_.at(r);
        const QStringList textos = {a.datAul.toString(QStringLiteral("dd/MM/yyyy")), a.NumAulCalc(), a.NumLicCalc(), a.tipAtv,
                                    a.durAtv.toString(), a.ultIte, a.andamento};
        for (int c = 0; c < textos.size(); ++c)
            GrdFPA->setItem(r, c, diario::Celula(textos.at(c), c == 1 || c == 2 || c == 4 ? Qt::AlignRight : Qt::AlignLeft));
    }
    // Brings the old row into the new range: with row 4 current and the last of five rows deleted,
    // qBound(0, 4, 3) selects row 3. On the first load the row is -1 and becomes 0.
    GrdFPA->setCurrentCell(qBound(0, linha, int(atividades_.size()) - 1), 0);
    GrdFPA->resizeColumnsToContents();
    AjustaBotoes();
}

// Returns a copy, so the activity stays valid after Recarrega replaces the list; with no current
// row there is no value.
std::optional<fpa::Atividade> TFrmOpeFpa::Atual() const
{
    const int r = GrdFPA->currentRow();
    if (r < 0 || r >= atividades_.size())
        return std::nullopt;
    return atividades_.at(r);
}

// A new activity needs only a class, altering and printing need rows, and deleting needs an extra
// activity on the current row.
void TFrmOpeFpa::AjustaBotoes()
{
    const bool linhas = !atividades_.isEmpty();
    BtnNovo->setEnabled(temTurma_);
    BtnAlterar->setEnabled(linhas);
    const std::optional<fpa::Atividade> a = Atual();
    BtnExcluir->setEnabled(a && a->Extra());
    BtnImprimir->setEnabled(linhas);
}

// A cancelled inclusion leaves the grid as it is. An alteration rereads even when cancelled, so
// the row shows what is stored at that moment.
void TFrmOpeFpa::Edita(const std::optional<fpa::Atividade>& atividade)
{
    TFrmCadOpeFpa dialogo(this, turma_, atividade);
    if (ui::runModal(dialogo) == QDialog::Accepted || atividade)
        Recarrega();
}

void TFrmOpeFpa::BtnNovoClick()
{
    if (temTurma_)
        Edita(std::nullopt);
}

// Also reached by a double click on the grid, and open to every activity, extra or not.
void TFrmOpeFpa::BtnAlterarClick()
{
    if (const std::optional<fpa::Atividade> a = Atual())
        Edita(a);
}

// Tests for an extra activity itself, not only through the button state, since the method is
// public and can be called directly. Refusing the confirmation ends without a reread; after an
// attempt the list is reread even if the deletion failed.
void TFrmOpeFpa::BtnExcluirClick()
{
    const std::optional<fpa::Atividade> a = Atual();
    if (!a || !a->Extra())
        return;
    if (!ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?"))) {
        ui::Prompts::information(QStringLiteral("Exclusão Cancelada!"));
        return;
    }
    try {
        fpa::ExcluiExtra(App::instance().DtbRADEZE(), turma_, *a);
    } catch (const std::exception& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
    Recarrega();
}

// Prints the texts on screen and the list already in memory, without another read of the database.
report::PageModel TFrmOpeFpa::Impressao() const
{
    return reldiario::ImOpeFPA({cbxPeriodo->currentText(), EdtProfessor->text(), wwDlcTurma->text(), {}}, atividades_);
}

REGISTER_SCREEN("MitOpeFPA", OpenMode::Child, TFrmOpeFpa)
