/*
 * Lets the user choose a class and exam type, confirm the exam date, and then view or type the
 * oral-exam marks in a grid whose columns depend on the type. The choice fills the key without a
 * date; confirming the date completes the key, loads the students and locks the date. Each
 * accepted edit recalculates the row's totals and marks the sheet as changed. Changed marks are
 * saved when the user asks for another class or closes the window, and a failed save keeps the
 * sheet open. One flag separates cells filled by the code from cells typed by the user.
 */
#include "classes/exams/TfrmAtaPO.h"

#include "classes/exams/RelatoriosExames.h"
#include "classes/exams/TfrmOpeAtaPO.h"
#include "classes/grades/MotorCDM.h"
#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/AjustesTela.h"
#include "core/kit/PecasDialogo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Marks are typed with digits and the decimal comma; a point turns into a comma.
class CelulaNota : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, o, i));
        if (e) {
            // textEdited fires for typing but not for setText, so the correction below does not
            // call this handler again.
            QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                QString limpo;
                for (QChar c : t)
                    if (c.isDigit() || c == ',' || c == '.')
                        limpo += c == '.' ? QChar(',') : c;
                // The text is replaced only when something was filtered, because setText moves the
                // cursor to the end. Typing 7.5 leaves 7,5; whether the result is a valid mark is
                // decided later, in CelulaEditada.
                if (limpo != t)
                    e->setText(limpo);
            });
        }
        return e;
    }
};


namespace RADEZE_UNIDADE {
QString nota(TdmOpePeriodo2::Nota n) { return cdm::FormataNota(n); }
}  // namespace RADEZE_UNIDADE

}  // namespace

TfrmAtaPO::TfrmAtaPO(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAtaPO"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets must exist before EstadoInicial, which enables and disables them.
    MontaTela();
    EstadoInicial();
}

// Returns null when the user leaves the choice dialog without accepting; the form is then deleted
// here, before it was ever shown. Otherwise the caller receives a form with its class chosen but
// its date still to be confirmed.
TfrmAtaPO* TfrmAtaPO::CreateAta(QWidget* parent)
{
    auto* f = new TfrmAtaPO(parent);
    if (!f->EscolheAtaPO()) {
        delete f;
        return nullptr;
    }
    return f;
}

void TfrmAtaPO::MontaTela()
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LblTurma = new QLabel(this);
    LblTurma->setObjectName(QStringLiteral("LblTurma"));
    topo->addWidget(LblTurma);
    topo->addWidget(new QLabel(QStringLiteral("Data da prova :"), this));
    EdtDatPrv = new CampoData(this);
    EdtDatPrv->setObjectName(QStringLiteral("EdtDatPrv"));
    EdtDatPrv->setToolTip(QStringLiteral("Digite a data da prova e dê um click em Confirma Data p/utilizar a ata"));
    topo->addWidget(EdtDatPrv);
    BtnConfirmaData = Botao(this, "BtnConfirmaData", QStringLiteral("CONFIRMAR DATA"),
                            QStringLiteral("Confirma a data da Ata"));
    topo->addWidget(BtnConfirmaData);
    topo->addWidget(new QLabel(QStringLiteral("EXAMINADOR"), this));
    EdtExaminador = new QLineEdit(this);
    EdtExaminador->setObjectName(QStringLiteral("EdtExaminador"));
    EdtExaminador->setReadOnly(true);
    topo->addWidget(EdtExaminador);
    BtnExaminador = Botao(this, "BtnExaminador", QStringLiteral("..."), QStringLiteral("Pesquisar professor"));
    topo->addWidget(BtnExaminador);
    l->addLayout(topo);
    StgAta = new QTableWidget(this);
    StgAta->setObjectName(QStringLiteral("StgAta"));
    StgAta->setItemDelegate(new CelulaNota(StgAta));
    StgAta->verticalHeader()->hide();
    ui::AjustaColunas(*StgAta);
    l->addWidget(StgAta, 1);
    // The group title lies on the first line of the question columns' titles and moves with them.
    QHeaderView* titulos = StgAta->horizontalHeader();
    // The label is a child of the header's viewport, so it is drawn over the titles and its
    // coordinates are those of the header sections.
    LblGrupo = new QLabel(titulos->viewport());
    LblGrupo->setObjectName(QStringLiteral("LblGrupo"));
    LblGrupo->setAlignment(Qt::AlignCenter);
    LblGrupo->setAutoFillBackground(true);
    // Resized columns, a new header layout and horizontal scrolling each move the question
    // columns, so each of them repositions the label.
    connect(titulos, &QHeaderView::sectionResized, this, &TfrmAtaPO::PosicionaGrupo);
    connect(titulos, &QHeaderView::geometriesChanged, this, &TfrmAtaPO::PosicionaGrupo);
    connect(StgAta->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TfrmAtaPO::PosicionaGrupo);
    LblNota1 = new QLabel(this);
    LblNota1->setObjectName(QStringLiteral("LblNota1"));
    LblNota2 = new QLabel(this);
    LblNota2->setObjectName(QStringLiteral("LblNota2"));
    l->addWidget(LblNota1);
    l->addWidget(LblNota2);
    auto* botoes = new QHBoxLayout;
    BtnExcluir = Botao(this, "BtnExcluir", QStringLiteral("&EXCLUIR"),
                       QStringLiteral("Exclui ata da prova e as respectivas notas"));
    BtnImprimir = Botao(this, "BtnImprimir", QStringLiteral("&IMPRIMIR"));
    BtnOutro = Botao(this, "BtnOutro", QStringLiteral("&OUTRO TIPO/TURMA"));
    BtnCancelar = Botao(this, "BtnCancelar", QStringLiteral("&CANCELAR"));
    BtnGravar = Botao(this, "BtnGravar", QStringLiteral("&GRAVAR"));
    // The button stays hidden and out of the button row; Grava is reached through OUTRO TIPO/TURMA
    // and through closeEvent.
    BtnGravar->hide();
    for (QPushButton* b : {BtnImprimir, BtnExcluir, BtnOutro, BtnCancelar})
        botoes->addWidget(b);
    l->addLayout(botoes);

    connect(BtnConfirmaData, &QPushButton::clicked, this, &TfrmAtaPO::ConfirmaData);
    connect(BtnExaminador, &QPushButton::clicked, this, &TfrmAtaPO::EscolheExaminador);
    connect(BtnGravar, &QPushButton::clicked, this, &TfrmAtaPO::Grava);
    connect(BtnExcluir, &QPushButton::clicked, this, &TfrmAtaPO::Exclui);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { report::printWithDialog(Impressao(), this); });
    connect(BtnOutro, &QPushButton::clicked, this, [this] {
        // A failed save returns false, so the current sheet stays in place instead of being
        // replaced by a new choice.
        if (Grava())
            EscolheAtaPO();
    });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] {
        // The flag tells closeEvent not to offer another class; edited marks are still saved
        // there. It is reset afterwards because a failed save can refuse the close and leave the
        // window in use. Deletion on close is deferred by Qt, so the object still exists at the
        // reset.
        cancelando_ = true;
        Fecha();
        cancelando_ = false;
    });
    // itemChanged also fires when the code itself changes a cell, which is why the filling code
    // raises preenchendo_ first.
    connect(StgAta, &QTableWidget::itemChanged, this, &TfrmAtaPO::CelulaEditada);
}

void TfrmAtaPO::EstadoInicial()
{
    EdtDatPrv->setEnabled(true);
    BtnConfirmaData->setEnabled(true);
    BtnOutro->setEnabled(true);
    BtnCancelar->setEnabled(true);
    BtnExcluir->setEnabled(false);
    BtnImprimir->setEnabled(false);
    BtnGravar->setEnabled(false);
    // Clearing this flag drops unsaved edits, so a changed sheet has to be saved before this point
    // is reached.
    alterada_ = false;
    existe_ = false;
    alunos_.clear();
}

bool TfrmAtaPO::EscolheAtaPO()
{
    StgAta->clear();
    StgAta->setRowCount(0);
    TfrmOpeAtaPO escolha(this);
    if (ui::runModal(escolha) != QDialog::Accepted)
        return false;
    // The date is left invalid on purpose of the key's state: EscolheExaminador reads an invalid
    // date as not yet confirmed, and ConfirmaData fills it in.
    chave_ = {escolha.Periodo(), escolha.CodCur(), escolha.NumNiv(), escolha.NumTur(), escolha.Tipo(), {}};
    turma_ = escolha.Turma();
    operar_ = escolha.Operar();
    // Both %1 markers take the same argument, so type 2 gives "APO 2 - ATA DE PROVA ORAL - TIPO
    // 2".
    setWindowTitle(QStringLiteral("APO %1 - ATA DE PROVA ORAL - TIPO %1").arg(chave_.tipo));
    LblTurma->setText(QStringLiteral("Turma : ") + turma_);
    EdtDatPrv->setText(ObtemDataServidor().toString(QStringLiteral("dd/MM/yyyy")));
    EdtExaminador->clear();
    EstadoInicial();
    // The columns follow chave_.tipo, so the grid is built only after the new key is in place.
    MontaGrade();
    return true;
}

int TfrmAtaPO::Perguntas() const { return chave_.tipo == "1" ? 8 : chave_.tipo == "2" ? 2 : 20; }
double TfrmAtaPO::Maximo() const { return chave_.tipo == "2" ? 100 : 20; }
// Columns 0 to 2 hold grade, code and name. Types 1 and 2 put the reading mark in column 3 and
// start the questions at 4; type 3 has no reading mark and starts them at 3.
int TfrmAtaPO::PrimeiraPergunta() const { return chave_.tipo == "3" ? 3 : 4; }
// The total follows the last question: column 4 + 8 = 12 for type 1, 4 + 2 = 6 for type 2 and 3 +
// 20 = 23 for type 3.
int TfrmAtaPO::ColunaTotal() const { return PrimeiraPergunta() + Perguntas(); }
// Only type 2 has an average, in column 7; the -1 of the other types must be tested before it is
// used as a column.
int TfrmAtaPO::ColunaMedia() const { return chave_.tipo == "2" ? ColunaTotal() + 1 : -1; }

void TfrmAtaPO::MontaGrade()
{
    // The number and order of these titles must agree with PrimeiraPergunta, ColunaTotal and
    // ColunaMedia. For type 2 they are 3 + 1 + 2 + 1 + 1 = 8 titles, so the last one is column 7,
    // the average.
    QStringList titulos = {QStringLiteral("Conceito"), QStringLiteral("Cód"), QStringLiteral("Nome do Aluno")};
    if (chave_.tipo == "1")
        titulos << QStringLiteral("Nota da Leitura\n(0-20)");
    else if (chave_.tipo == "2")
        titulos << QStringLiteral("Nota da Leitura\n(0-100)");
    // The question titles leave their first line to the group title.
    if (chave_.tipo == "2")
        titulos << QStringLiteral("\nGravuras") << QStringLiteral("\nGerais");
    else
        for (int i = 1; i <= Perguntas(); ++i)
            titulos << QStringLiteral("\n") + QString::number(i);
    titulos << QStringLiteral("Total");
    if (chave_.tipo == "2")
        titulos << QStringLiteral("Média\nFinal");
    StgAta->setColumnCount(titulos.size());
    StgAta->setHorizontalHeaderLabels(titulos);
    LblGrupo->setText(chave_.tipo == "1"   ? QStringLiteral("Pergunta sobre Gravuras")
                      : chave_.tipo == "2" ? QStringLiteral("Perguntas (0-100)")
                                           : QStringLiteral("Perguntas ( 5 pontos cada )"));
    LblNota1->setText(chave_.tipo == "3"
                          ? QStringLiteral("* O total é o somatório das notas das perguntas")
                          : QStringLiteral("* O total é o somatório da nota da leitura com as notas das perguntas"));
    LblNota2->setText(chave_.tipo == "2" ? QStringLiteral("* A média final é o total dividido por 3") : QString());
    PosicionaGrupo();
}

void TfrmAtaPO::PosicionaGrupo()
{
    const QHeaderView* titulos = StgAta->horizontalHeader();
    const int primeira = PrimeiraPergunta();
    // Header signals can arrive before the grid has the columns of the current type; measuring
    // sections that do not exist yet is avoided here.
    if (titulos->count() < ColunaTotal())
        return;
    int largura = 0;
    for (int c = primeira; c < ColunaTotal(); ++c)
        largura += titulos->sectionSize(c);
    // The viewport position already includes scrolling, so the left edge becomes negative once the
    // first question column is partly scrolled out.
    const QRect area(titulos->sectionViewportPosition(primeira), 0, largura, LblGrupo->sizeHint().height());
    LblGrupo->setGeometry(area);
    LblGrupo->setVisible(area.intersects(titulos->viewport()->rect()));
}

// A total or average typed up to its largest value is shown whole.
void TfrmAtaPO::AlargaTotais()
{
    // Columns only grow here, so a width the user has enlarged is kept, and the -1 of a missing
    // average is skipped. The cast is needed because QTableView makes sizeHintForColumn protected
    // while its base class has it public.
    for (const int c : {ColunaTotal(), ColunaMedia()})
        if (c >= 0)
            StgAta->setColumnWidth(c, std::max(StgAta->columnWidth(c), static_cast<QAbstractItemView*>(StgAta)->sizeHintForColumn(c)));
}

// The minutes close with their window of the area, which gives the main window its own title back.
void TfrmAtaPO::Fecha()
{
    // Closing the MDI subwindow also closes this widget, so closeEvent runs on both paths and can
    // refuse either.
    if (auto* janela = qobject_cast<QMdiSubWindow*>(parentWidget()))
        janela->close();
    else
        close();
}

TdmOpePeriodo2::ChaveAta TfrmAtaPO::Chave() const
{
    // Works on a copy, so a typed date does not reach chave_ until ConfirmaData accepts it.
    TdmOpePeriodo2::ChaveAta k = chave_;
    k.data = LeData(EdtDatPrv->text());
    return k;
}

void TfrmAtaPO::ConfirmaData()
{
    const TdmOpePeriodo2::ChaveAta k = Chave();
    if (!k.data.isValid())
        return;
    TdmOpePeriodo2 dm(App::instance().DtbRADEZE());
    QString examinador;
    existe_ = dm.PrvOral(k, &examinador);
    // For minutes already stored, their examiner replaces whatever the field shows.
    if (existe_)
        EdtExaminador->setText(examinador);
    // New minutes need an examiner before marks can be typed. Returning here leaves the date open,
    // so the user can pick one and confirm again; in consultation mode the test does not apply.
    if (!existe_ && operar_ && EdtExaminador->text().trimmed().isEmpty()) {
        ui::Prompts::warning(QStringLiteral("Por favor escolha o\nExaminador"));
        return;
    }
    chave_.data = k.data;
    const QList<TdmOpePeriodo2::AlunoAta> alunos = dm.AlunosAta(k, App::instance().session().Sgl_Uni, Perguntas());
    // Raised for the whole fill, so that setting cells neither runs the edit checks nor marks the
    // sheet as changed.
    preenchendo_ = true;
    // A class without students still shows one blank row, but alunos_ stays empty and the grid and
    // its buttons stay disabled.
    StgAta->setRowCount(std::max<qsizetype>(1, alunos.size()));
    alunos_.clear();
    for (int r = 0; r < alunos.size(); ++r) {
        const TdmOpePeriodo2::AlunoAta& a = alunos.at(r);
        // alunos_ runs parallel to the grid rows, and Grava takes the code of row r from it, so
        // the rows must not be sorted or moved without it.
        alunos_ << a.codAlu;
        QStringList textos = {a.conceito, QString::number(a.codAlu), a.nome};
        if (chave_.tipo != "3")
            textos << RADEZE_UNIDADE::nota(a.leitura);
        for (const auto& p : a.perguntas)
            textos << RADEZE_UNIDADE::nota(p);
        // The total starts blank to keep the later columns aligned; CalculaTotaisAtaPO fills it
        // once the row has its items.
        textos << QString();
        if (chave_.tipo == "2")
            textos << RADEZE_UNIDADE::nota(a.media);
        for (int c = 0; c < textos.size(); ++c) {
            auto* i = new QTableWidgetItem(textos.at(c));
            // Only the reading and question cells can be typed in; total and average are
            // calculated.
            const bool editavel = operar_ && c >= 3 && c < ColunaTotal();
            if (!editavel)
                i->setFlags(i->flags() & ~Qt::ItemIsEditable);
            i->setTextAlignment(c == 2 ? Qt::AlignLeft | Qt::AlignVCenter
                                       : c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            StgAta->setItem(r, c, i);
        }
        // This also replaces the stored average of type 2 with one worked out from the marks
        // shown.
        CalculaTotaisAtaPO(r);
    }
    preenchendo_ = false;
    AlargaTotais();
    StgAta->setEnabled(operar_ && !alunos.isEmpty());
    // The date is locked once the rows are loaded, so the grid and the date in chave_ stay
    // together until another choice resets them.
    EdtDatPrv->setEnabled(false);
    BtnConfirmaData->setEnabled(false);
    BtnExcluir->setEnabled(operar_ && !alunos.isEmpty());
    // Printing belongs to consultation mode and deleting to operating mode, so the two buttons are
    // never enabled together here.
    BtnImprimir->setEnabled(!operar_ && !alunos.isEmpty());
    if (StgAta->isEnabled())
        StgAta->setFocus();
}

void TfrmAtaPO::CelulaEditada(QTableWidgetItem* item)
{
    if (preenchendo_ || item->column() < 3 || item->column() >= ColunaTotal())
        return;
    const QString texto = item->text().trimmed();
    cdm::Nota n;
    QString aviso;
    if (!cdm::LeNota(texto, &n))
        aviso = QStringLiteral("Valor inválido (%1)").arg(texto);
    else if (n && *n > Maximo())
        aviso = QStringLiteral("Nota não pode ser maior que %1").arg(Maximo());
    // The cell is rewritten below, which fires itemChanged again; the flag makes that nested call
    // return at once.
    preenchendo_ = true;
    if (!aviso.isEmpty()) {
        ui::Prompts::warning(aviso);
        item->setText(item->data(Qt::UserRole).toString());
    } else {
        item->setText(RADEZE_UNIDADE::nota(n));
        item->setData(Qt::UserRole, item->text());
        alterada_ = true;
    }
    preenchendo_ = false;
    // The totals are recalculated after a refused entry too, since its cell has also been
    // rewritten.
    CalculaTotaisAtaPO(item->row());
    AlargaTotais();
}

void TfrmAtaPO::CalculaTotaisAtaPO(int linha)
{
    double soma = 0;
    int n = 0;
    for (int c = 3; c < ColunaTotal(); ++c) {
        cdm::Nota v;
        const QTableWidgetItem* i = StgAta->item(linha, c);
        // Blank or unreadable cells add nothing and are not counted, so n is the number of marks
        // really present.
        if (i && cdm::LeNota(i->text(), &v) && v) {
            soma += *v;
            ++n;
        }
    }
    // The earlier value is restored rather than set to false, because ConfirmaData calls this in
    // the middle of its own fill and must stay protected.
    const bool antes = preenchendo_;
    preenchendo_ = true;
    const auto poe = [&](int c, const QString& t) {
        if (QTableWidgetItem* i = StgAta->item(linha, c))
            i->setText(t);
    };
    // A row without marks shows a blank total, not zero.
    poe(ColunaTotal(), n ? RADEZE_UNIDADE::nota(soma) : QString());
    // The average needs the reading and both question marks: 80, 70 and 90 give a total of 240 and
    // an average of 80, while 80 and 70 alone give 150 and a blank average.
    if (ColunaMedia() >= 0)
        poe(ColunaMedia(), n == 3 ? RADEZE_UNIDADE::nota(soma / 3) : QString());
    preenchendo_ = antes;
}

void TfrmAtaPO::EscolheExaminador()
{
    const auto escolhido = TFrmConPro::EscolheProfessor(this);
    if (!escolhido)
        return;
    const QString anterior = EdtExaminador->text().trimmed();
    // The database is updated at once only when a different examiner replaces an earlier one and
    // the date is confirmed. Otherwise just the field changes, and the name goes along with the
    // next save of the marks.
    if (!anterior.isEmpty() && anterior != escolhido->NomHor && chave_.data.isValid()) {
        try {
            TdmOpePeriodo2(App::instance().DtbRADEZE()).AtualizaExaminador(chave_, escolhido->NomHor);
        } catch (const std::exception& e) {
            erros::Mostra(e);
            // Leaving here keeps the earlier name on screen when the update failed.
            return;
        }
    }
    EdtExaminador->setText(escolhido->NomHor);
}

bool TfrmAtaPO::Grava()
{
    // Nothing to save counts as success, because callers read true as permission to go on.
    if (!alterada_)
        return true;
    QList<TdmOpePeriodo2::LinhaAta> linhas;
    // Missing or unreadable cells become null marks, as does column -1, which ColunaMedia gives
    // for types without an average.
    const auto valor = [&](int r, int c) {
        cdm::Nota n;
        const QTableWidgetItem* i = c >= 0 ? StgAta->item(r, c) : nullptr;
        return i && cdm::LeNota(i->text(), &n) ? n : cdm::Nota();
    };
    // Every student is sent, edited or not, because GravaAta deletes the stored minutes before
    // inserting these rows.
    for (int r = 0; r < alunos_.size(); ++r) {
        TdmOpePeriodo2::LinhaAta l;
        l.codAlu = alunos_.at(r);
        l.leitura = chave_.tipo == "3" ? cdm::Nota() : valor(r, 3);
        // The average is read back from its cell, so it is saved with the precision shown.
        l.media = valor(r, ColunaMedia());
        for (int c = PrimeiraPergunta(); c < ColunaTotal(); ++c)
            l.perguntas << valor(r, c);
        linhas << l;
    }
    try {
        TdmOpePeriodo2(App::instance().DtbRADEZE()).GravaAta(chave_, EdtExaminador->text().trimmed(), linhas);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        // alterada_ stays true, so the same edits are tried again at the next save.
        return false;
    }
    alterada_ = false;
    return true;
}

void TfrmAtaPO::Exclui()
{
    if (!ui::Prompts::confirm(QStringLiteral("Deseja realmente excluir a\nprova oral de %1 ? ")
                                  .arg(chave_.data.toString(QStringLiteral("dd/MM/yyyy")))))
        return;
    try {
        TdmOpePeriodo2(App::instance().DtbRADEZE()).ExcluiAta(chave_);
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return;
    }
    // Without this, the next Grava would write the marks just deleted back to the database.
    alterada_ = false;
    if (!EscolheAtaPO())
        Fecha();
}

report::PageModel TfrmAtaPO::Impressao() const
{
    // The report receives the key and the headings, not the grid's cells.
    return TFrmImpAtaPO::Gera(chave_, App::instance().session().Sgl_Uni, turma_, EdtExaminador->text().trimmed());
}

void TfrmAtaPO::closeEvent(QCloseEvent* e)
{
    // Refusing the close keeps the typed marks on screen when they could not be saved.
    if (!Grava()) {
        e->ignore();
        return;
    }
    EdtExaminador->clear();
    // Every close but CANCELAR offers another class or type first.
    if (!cancelando_ && EscolheAtaPO()) {
        // The new choice is already loaded into this same window, so the close is refused and the
        // window goes on being used.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

namespace {

void abreAta(QWidget* principal)
{
    // Created without a parent, since its final parent depends on whether the main window has an
    // MDI area; a cancelled choice ends here before any window appears.
    TfrmAtaPO* ata = TfrmAtaPO::CreateAta(nullptr);
    if (!ata)
        return;
    auto* area = principal ? principal->findChild<QMdiArea*>() : nullptr;
    if (area) {
        area->addSubWindow(ata)->showMaximized();
    } else {
        // Without an MDI area the form becomes a separate window; the Qt::Window flag is needed
        // because setParent would otherwise embed it in the main window.
        ata->setParent(principal, Qt::Window);
        ata->showMaximized();
    }
}

}  // namespace

REGISTER_MENU_HANDLER("MitOpeEmiAtaPrvOra", abreAta)
