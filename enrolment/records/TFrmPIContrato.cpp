/*
 * Modal dialog that collects the extra data a service contract needs before printing. The
 * constructor builds the widgets, loads the teaching material of one course and level into the
 * grid, and keeps the raw prices of the same rows in livros_. While the user works, eventFilter
 * enforces the order of the two number fields and AtualizaContadores refreshes both counters.
 * Confirma checks the input, turns the selected rows into contract lines through ContratoServico
 * and fills the public result members just before accept(), so a caller reads them after an
 * accepted run.
 */
#include "enrolment/records/TFrmPIContrato.h"

#include "core/data/TDmOpePeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "enrolment/records/ContratoServico.h"
#include "platform/db/DataSet.h"
#include "platform/report/Format.h"
#include "platform/ui/AjustesTela.h"
#include "platform/ui/Prompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Shared by the cut in the textChanged handler and by the remaining-characters label, so the two
// stay in step.
constexpr int kMaxObservacao = 250;
const QString kFaltaEfetivos =
    QStringLiteral("O Campo número de alunos efetivamente matriculados é de preenchimento obrigatório.");
const QString kFaltaMinimo = QStringLiteral("Campo número mínimo de alunos na turma é de preenchimento obrigatório.");

// Builds a field of at most two characters. The validator lets blanks through as well as digits,
// so a field holding two spaces is valid to Qt; that is why the callers test the trimmed text for
// emptiness. The validator is a child of the field and is deleted with it.
QLineEdit* DoisDigitos(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(2);
    e->setMaximumWidth(50);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), e));
    return e;
}

}  // namespace

// A failed load is shown to the user and the dialog still opens with the rows read so far. The
// event filters and signals are attached at the end, when the widgets they use exist and the grid
// is filled.
TFrmPIContrato::TFrmPIContrato(int codCur, int numNiv, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPIContrato"));
    setWindowTitle(QStringLiteral("INFORMAÇÕES COMPLEMENTARES PARA IMPRESSÃO DO CONTRATO DE PRESTAÇÃO DE SERVIÇO"));
    auto* layout = new QVBoxLayout(this);
    auto* atencao = new QGroupBox(QStringLiteral("ATENÇÃO"), this);
    auto* lat = new QVBoxLayout(atencao);
    for (const char* nota :
         {"- Certifique-se de que as informações que devem constar no Contrato de Prestação de Serviço estão devidamente "
          "cadastradas no sistema.",
          "- Para selicionar ou cancelar um item do material didático, pressione a tecla <Ctrl> juntamente com um clique "
          "na linha desejada e repita o mesmo procedimento para selecionar mais de um material didático."}) {
        auto* l = new QLabel(QString::fromUtf8(nota), atencao);
        l->setWordWrap(true);
        lat->addWidget(l);
    }
    layout->addWidget(atencao);

    auto* material = new QGroupBox(QStringLiteral(" Selecione o material didático "), this);
    auto* lm = new QVBoxLayout(material);
    DbgMaterial = new QTableWidget(0, 5, material);
    DbgMaterial->setObjectName(QStringLiteral("DbgMaterial"));
    DbgMaterial->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor"),
                                            QStringLiteral("Nível"), QStringLiteral("Sigla")});
    DbgMaterial->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgMaterial->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode a click toggles a row and leaves the other rows selected.
    DbgMaterial->setSelectionMode(QAbstractItemView::MultiSelection);
    DbgMaterial->verticalHeader()->hide();
    DbgMaterial->setMinimumHeight(170);
    DbgMaterial->setToolTip(QStringLiteral("Para multipla seleção, pressione a <CTRL> e Clique com o mouse."));
    LblSelecionados = new QLabel(material);
    LblSelecionados->setObjectName(QStringLiteral("LblSelecionados"));
    lm->addWidget(DbgMaterial);
    lm->addWidget(LblSelecionados, 0, Qt::AlignRight);
    layout->addWidget(material, 1);

    auto* informe = new QGroupBox(QStringLiteral(" Informe : "), this);
    auto* li = new QGridLayout(informe);
    MskNrAluEfet = DoisDigitos(informe, "MskNrAluEfet");
    MskNrAluMin = DoisDigitos(informe, "MskNrAluMin");
    li->addWidget(new QLabel(QStringLiteral("Número mínimo de alunos efetivamente matriculados (cláusula 11)"), informe), 0, 0);
    li->addWidget(MskNrAluEfet, 0, 1);
    li->addWidget(new QLabel(QStringLiteral("Número mínimo de alunos na turma (cláusula 11)"), informe), 1, 0);
    li->addWidget(MskNrAluMin, 1, 1);
    layout->addWidget(informe);

    auto* obs = new QGroupBox(QStringLiteral(" Observação "), this);
    auto* lo = new QVBoxLayout(obs);
    MemObs = new QPlainTextEdit(obs);
    MemObs->setObjectName(QStringLiteral("MemObs"));
    MemObs->setMaximumHeight(70);
    LblRestantes = new QLabel(obs);
    LblRestantes->setObjectName(QStringLiteral("LblRestantes"));
    lo->addWidget(MemObs);
    lo->addWidget(LblRestantes, 0, Qt::AlignRight);
    layout->addWidget(obs);
    // Creates BtnOK and BtnCancelar, so it has to run before BtnOK is connected below.
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), BtnOK, BtnCancelar));
    resize(760, 620);

    try {
        // The unique_ptr owns the data set and deletes it when the try block ends, also after an
        // exception.
        std::unique_ptr<db::QueryDataSet> q(TDmOpePeriodo::QryPrcLiv(nullptr));
        q->bind(QStringLiteral("Cod_Cur"), codCur);
        q->bind(QStringLiteral("Num_Niv"), numNiv);
        q->open();
        for (q->first(); !q->eof(); q->next()) {
            const int linha = DbgMaterial->rowCount();
            DbgMaterial->insertRow(linha);
            const QStringList celulas = {q->text(QStringLiteral("Cod_Prd")).trimmed(), q->text(QStringLiteral("Dsc_NF")).trimmed(),
                                         TextoMoeda(q->value(QStringLiteral("Prc_Vis"))),
                                         q->text(QStringLiteral("Nivel")), q->text(QStringLiteral("Sgl_Niv")).trimmed()};
            for (int c = 0; c < celulas.size(); ++c)
                DbgMaterial->setItem(linha, c, new QTableWidgetItem(celulas.at(c)));
            // Appended once per grid row and in the same order, because Confirma uses the grid row
            // number as an index into livros_. Sorting the grid or removing rows from it alone
            // would pair a description with the wrong prices. The prices are kept as Money, since
            // the cells hold formatted text.
            livros_.append({celulas.at(1), q->text(QStringLiteral("Flg_Cjt")).trimmed(),
                            db::Money::fromVariant(q->value(QStringLiteral("VlrPrcVisCjt"))),
                            db::Money::fromVariant(q->value(QStringLiteral("nVlrCjtPla1")))});
        }
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
    ui::AjustaColunas(*DbgMaterial);
    // Sets the first text of both labels; the signals that refresh them are connected only
    // afterwards.
    AtualizaContadores();
    MskNrAluMin->installEventFilter(this);
    MemObs->installEventFilter(this);
    connect(DbgMaterial, &QTableWidget::itemSelectionChanged, this, &TFrmPIContrato::AtualizaContadores);
    // Text beyond the limit is cut from the end: pasting 300 characters into an empty field keeps
    // the first 250. setPlainText emits textChanged again, but the nested call finds 250
    // characters, cuts nothing and so ends the recursion. The cursor is moved because setPlainText
    // puts it back at the start.
    connect(MemObs, &QPlainTextEdit::textChanged, this, [this] {
        if (MemObs->toPlainText().size() > kMaxObservacao) {
            MemObs->setPlainText(MemObs->toPlainText().left(kMaxObservacao));
            MemObs->moveCursor(QTextCursor::End);
        }
        AtualizaContadores();
    });
    connect(BtnOK, &QPushButton::clicked, this, &TFrmPIContrato::Confirma);
}

// Shows selected/total rows, such as "2/7", and the characters left. The remark is trimmed before
// counting, as Confirma does when storing it: eight letters and two trailing spaces show 242, not
// 240.
void TFrmPIContrato::AtualizaContadores()
{
    LblSelecionados->setText(QString::number(DbgMaterial->selectionModel()->selectedRows().size()) + QLatin1Char('/') +
                             QString::number(DbgMaterial->rowCount()));
    LblRestantes->setText(QString::number(kMaxObservacao - MemObs->toPlainText().trimmed().size()));
}

// Only MskNrAluMin and MemObs are watched. Sending the focus back to MskNrAluEfet therefore
// triggers no further check, while going from MemObs to MskNrAluMin can lead on to MskNrAluEfet
// when that is blank too. The event is still passed to the base class, so the field handles its
// focus normally.
bool TFrmPIContrato::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a field whose predecessor is blank sends the user back to it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == MskNrAluMin && MskNrAluEfet->text().trimmed().isEmpty()) {
            ui::Prompts::information(kFaltaEfetivos);
            MskNrAluEfet->setFocus();
        } else if (watched == MemObs && MskNrAluMin->text().trimmed().isEmpty()) {
            ui::Prompts::information(kFaltaMinimo);
            MskNrAluMin->setFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Repeats the blank checks of eventFilter, because a user who never enters the later fields can
// press OK without meeting them. The result members are written only once the checks and the
// question have passed.
void TFrmPIContrato::Confirma()
{
    if (MskNrAluMin->text().trimmed().isEmpty()) {
        ui::Prompts::information(kFaltaMinimo);
        MskNrAluMin->setFocus();
        return;
    }
    if (MskNrAluEfet->text().trimmed().isEmpty()) {
        ui::Prompts::information(kFaltaEfetivos);
        MskNrAluEfet->setFocus();
        return;
    }
    QList<int> linhas;
    for (const QModelIndex& i : DbgMaterial->selectionModel()->selectedRows())
        linhas << i.row();
    // The selection model does not promise grid order, so sorting makes the contract list the
    // items as the grid shows them.
    std::sort(linhas.begin(), linhas.end());
    // Answering no closes the dialog as cancelled instead of returning to the grid.
    if (linhas.isEmpty() && !ui::Prompts::confirm(QStringLiteral("Não há ítem selecionado. Continua impressão de contrato ?"))) {
        reject();
        return;
    }
    QStringList itens;
    for (int linha : linhas) {
        const Livro& l = livros_.at(linha);
        itens << ContratoServico::ItemMaterial(l.descricao, l.flgCjt, l.avulso, l.conjunto);
    }
    // Without a selection Material is left as an empty list, which also clears any earlier value.
    Material = itens.isEmpty() ? QStringList() : ContratoServico::LinhasMaterial(itens);
    // Pads on the left to two characters, so "5" becomes " 5" and "12" stays as it is.
    NrAluEfet = MskNrAluEfet->text().rightJustified(2, QLatin1Char(' '));
    NrAluMin = MskNrAluMin->text().rightJustified(2, QLatin1Char(' '));
    Observacao = MemObs->toPlainText().trimmed();
    accept();
}
