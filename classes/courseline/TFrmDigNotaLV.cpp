/*
 * Edits the marks of one lesson in a table with a fixed row for each mark. referencia_ keeps the
 * texts the dialog opened with, and each check compares a cell with them, not with what was typed
 * last. Leaving a row checks it and then works out again which cells are editable. Saving checks
 * the row still current, then turns the texts back into marks and writes them in one call.
 */
#include "classes/courseline/TFrmDigNotaLV.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order carries rules: rows up to AD are locked in the computer-based evaluation, and rows up
// to EX must reach the minimum mark. The labels and referencia_ follow the same order, and kLinhas
// is the number of rows.
enum Linha { BP, RT, AO, AD, EX, LC, FIN, kLinhas };

// A cell takes no character once it holds six.
class DelegadoNota : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setMaxLength(6);
        return e;
    }
};

bool ehOK(const QString& t) { return t.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0; }

}  // namespace

TFrmDigNotaLV::TFrmDigNotaLV(const lirvane::ChaveLV& chave, const QString& tipoAvaliacao, const lirvane::LicaoLV& licao,
                             QWidget* parent)
    : QDialog(parent), chave_(chave), tipo_(tipoAvaliacao), iNumLic_(licao.iNumLic)
{
    setWindowTitle(QStringLiteral("LANÇAMENTO DE NOTAS - LIRVANE"));
    EdtCodAlu = CampoLeitura(this, QStringLiteral("EdtCodAlu"), QString::number(chave.Cod_Alu));
    EdtLicao = CampoLeitura(this, QStringLiteral("EdtLicao"), QString::number(licao.iNumLic));
    EdtDatIni = CampoLeitura(this, QStringLiteral("EdtDatIni"), lirvane::FormataData(licao.dDatIni));
    EdtDatFim = CampoLeitura(this, QStringLiteral("EdtDatFim"), lirvane::FormataData(licao.dDatFim));
    StgNotas = new QTableWidget(kLinhas, 2, this);
    StgNotas->setObjectName(QStringLiteral("StgNotas"));
    StgNotas->horizontalHeader()->hide();
    StgNotas->verticalHeader()->hide();
    StgNotas->setColumnWidth(0, 375);
    StgNotas->setColumnWidth(1, 60);
    StgNotas->setItemDelegateForColumn(1, new DelegadoNota(StgNotas));
    const QStringList rotulos{QStringLiteral("Repetition of Basic Vocabulary"),
                              QStringLiteral("Repetition of the Situation Text"),
                              QStringLiteral("Acting Out"),
                              QStringLiteral("Action Drills"),
                              QStringLiteral("Written Exercises (nota ou \"ok\")"),
                              QStringLiteral("Listen Comprehension (\"ok\")"),
                              QStringLiteral("Avaliação Final")};
    const lirvane::NotasLV& n = licao.notas;
    // The cells start with these same texts, so an untouched cell passes ConfereCelula even if it
    // is empty or its stored mark is below the minimum.
    referencia_ = {lirvane::FormataNota(n.nNotBP), lirvane::FormataNota(n.nNotRT), lirvane::FormataNota(n.nNotAO),
                   lirvane::FormataNota(n.nNotAD), licao.ExercEscr(), licao.NotaLC(), lirvane::FormataNota(n.nNotFin)};
    for (int i = 0; i < kLinhas; ++i) {
        auto* rotulo = new QTableWidgetItem(rotulos.at(i));
        rotulo->setFlags(Qt::ItemIsEnabled);
        StgNotas->setItem(i, 0, rotulo);
        StgNotas->setItem(i, 1, new QTableWidgetItem(referencia_.at(i)));
    }
    BtnGravar = new QPushButton(QStringLiteral("&GRAVAR"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código do aluno"), this));
    topo->addWidget(EdtCodAlu);
    topo->addWidget(new QLabel(QStringLiteral("Lição"), this));
    topo->addWidget(EdtLicao);
    topo->addWidget(EdtDatIni);
    topo->addWidget(EdtDatFim);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(StgNotas);
    layout->addLayout(botoes);
    resize(480, 330);

    notApr_ = lirvane::QryDadosNivLV(App::instance().DtbRADEZE(), chave.Cod_Cur, chave.Num_Niv).Not_Apr;
    // Connected after the table is filled, so that filling doesn't count as editing. AplicaEdicao
    // is therefore called once by hand. Selecting the first cell then reports a previous row of
    // -1, which ConfereCelula lets through.
    connect(StgNotas, &QTableWidget::currentCellChanged, this,
            [this](int atual, int, int anterior, int) { CelulaMudou(atual, anterior); });
    connect(StgNotas, &QTableWidget::itemChanged, this, [this] { AplicaEdicao(); });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmDigNotaLV::Grava);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    AplicaEdicao();
    StgNotas->setCurrentCell(BP, 1);
}

// Needs an item in column 1 of the row; the constructor creates one for each row.
QString TFrmDigNotaLV::texto(int linha) const { return StgNotas->item(linha, 1)->text().trimmed(); }

void TFrmDigNotaLV::AplicaEdicao()
{
    // With BP "85", EX "ok" and LC empty, the final mark stays locked until LC is filled. This
    // also holds for type "I", where EX and LC remain open.
    const bool finalLivre = !texto(BP).isEmpty() && !texto(EX).isEmpty() && !texto(LC).isEmpty();
    const bool informatizada = tipo_ == QLatin1String("I");
    // Changing an item's flags emits itemChanged, which is connected to this method; without the
    // block it would call itself again.
    const QSignalBlocker bloqueio(StgNotas);
    for (int i = 0; i < kLinhas; ++i) {
        const bool editavel = i == FIN ? finalLivre : !(informatizada && i <= AD);
        StgNotas->item(i, 1)->setFlags(editavel ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                                : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
}

// Always returns false, so a check can return its result directly. Signals are blocked while the
// text and position are put back, so that the return to the cell isn't taken as another move to be
// checked.
bool TFrmDigNotaLV::recusa(int linha, const QString& mensagem)
{
    ui::Prompts::error(mensagem);
    const QSignalBlocker bloqueio(StgNotas);
    StgNotas->item(linha, 1)->setText(referencia_.at(linha));
    StgNotas->setCurrentCell(linha, 1);
    return false;
}

// True means the cell can be left. A text that reads as a number goes through the range rules; any
// other text is accepted only as OK in EX or LC.
bool TFrmDigNotaLV::ConfereCelula(int linha)
{
    if (linha < 0 || linha >= kLinhas)
        return true;
    const QString t = texto(linha);
    const QString ref = referencia_.at(linha);
    if (t == ref)
        return true;
    const std::optional<double> v = lirvane::LeNota(t);
    if (v) {
        if (linha == LC)
            return recusa(linha, QStringLiteral("Nota só pode receber o valor 'OK'."));
        // The minimum applies to BP through EX but not to the final mark. With a minimum of 70, 65
        // is refused in AO and accepted in FIN, whose range is 0 to 100 inclusive.
        if (linha <= EX && *v < notApr_)
            return recusa(linha, QStringLiteral("Nota não pode ser inferior a ") + lirvane::FormataNota(notApr_));
        if (*v < 0)
            return recusa(linha, QStringLiteral("Nota não pode ser menor que 0,00."));
        if (*v > 100)
            return recusa(linha, QStringLiteral("Nota não pode ser superior a 100,00."));
        // Lowering a mark needs the user's consent. Typing 80 over a stored 85 asks first, and a
        // no restores 85.
        const std::optional<double> anterior = lirvane::LeNota(ref);
        if (anterior && *v < *anterior
            && !ui::Prompts::confirm(QStringLiteral("A nota digitada (%1) é inferior a anterior (%2). Deseja alterar "
                                                    "assim mesmo?")
                                         .arg(t, ref))) {
            const QSignalBlocker bloqueio(StgNotas);
            StgNotas->item(linha, 1)->setText(ref);
            StgNotas->setCurrentCell(linha, 1);
            return false;
        }
    } else if (linha == EX || linha == LC) {
        // An empty text that was also empty at opening has already passed above, so this refuses
        // only the clearing of a stored value.
        if (t.isEmpty() && !ref.isEmpty())
            return recusa(linha, QStringLiteral("Nota deve ser igual a nota atual."));
        if (!t.isEmpty() && !ehOK(t))
            return recusa(linha, QStringLiteral("Nota inválida."));
    } else {
        // The purely numeric rows end here for words and for a cleared mark alike; a stored mark
        // can be replaced but not emptied.
        return recusa(linha, QStringLiteral("Nota inválida."));
    }
    // Stays set even if the cell is later returned to its opening text.
    Modificado = true;
    return true;
}

void TFrmDigNotaLV::CelulaMudou(int atual, int anterior)
{
    // conferindo_ turns away moves reported while a check is still running. Moving between the
    // columns of one row isn't leaving it. With the focus on the cancel button nothing is checked,
    // so a bad mark doesn't hold the user back.
    if (conferindo_ || anterior == atual || BtnCancelar->hasFocus())
        return;
    conferindo_ = true;
    ConfereCelula(anterior);
    conferindo_ = false;
    AplicaEdicao();
}

lirvane::NotasLV TFrmDigNotaLV::notasDigitadas() const
{
    lirvane::NotasLV n;
    n.nNotBP = lirvane::LeNota(texto(BP));
    n.nNotRT = lirvane::LeNota(texto(RT));
    n.nNotAO = lirvane::LeNota(texto(AO));
    n.nNotAD = lirvane::LeNota(texto(AD));
    n.nNotFin = lirvane::LeNota(texto(FIN));
    // Written exercises are stored either as a flag or as a mark: "ok" gives "S" and no mark, "90"
    // gives "N" and 90. LC has only the flag, so an empty cell gives "N".
    n.sFlgEX = ehOK(texto(EX)) ? QStringLiteral("S") : QStringLiteral("N");
    if (n.sFlgEX == QLatin1String("N"))
        n.nNotEX = lirvane::LeNota(texto(EX));
    n.sFlgLC = ehOK(texto(LC)) ? QStringLiteral("S") : QStringLiteral("N");
    return n;
}

void TFrmDigNotaLV::Grava()
{
    // The current row hasn't been left yet, so CelulaMudou has not checked it. A refusal, or no
    // accepted change, keeps the dialog open without writing.
    if (!ConfereCelula(StgNotas->currentRow()) || !Modificado)
        return;
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        lirvane::QryUpdNotasLicMatLV(c, chave_, iNumLic_, notasDigitadas());
        // Asked after the marks are written, since it depends on them. The warning only informs
        // and undoes nothing; no answer counts as no later lessons.
        const std::optional<int> posteriores = lirvane::QryVerifLicReprPostApr(c, chave_, iNumLic_);
        if (posteriores && *posteriores > 0)
            ui::Prompts::warning(QStringLiteral("Atenção: Esta lição ficou reprovada e existe(m) lição(ões) "
                                                "posterior(es) aprovada(s)."));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        Modificado = false;
    }
    accept();
}
