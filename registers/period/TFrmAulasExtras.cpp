/*
 * A grid of the extra lessons of one class, where lessons are added, moved to another date,
 * deleted, confirmed for payment and printed as a receipt. GradeEditavel drives the editing
 * through the four callbacks given in the constructor, which insert, save, delete and load rows.
 * Mostra takes the class from turma_ into atual_, whose period, course, level and class number key
 * the queries through daTurma. Each loaded row keeps its stored date and teacher code on the date
 * cell, and later operations identify the lesson by them.
 */
#include "registers/period/TFrmAulasExtras.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmConPro.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "registers/period/TFrmImCmpPro.h"
#include "registers/period/TFrmSnhPro.h"
#include "registers/shared/GradeEditavel.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

enum Coluna { kData, kNome, kConfirmada };
// The stored date and teacher of a row, kept on its date cell.
constexpr int kDataGravada = Qt::UserRole;
constexpr int kCodPro = Qt::UserRole + 1;

}  // namespace

TFrmAulasExtras::TFrmAulasExtras(std::function<TurmaAulasExtras()> turma, QWidget* parent)
    : QWidget(parent), turma_(std::move(turma))
{
    setObjectName(QStringLiteral("TFrmAulasExtras"));
    auto* layout = new QVBoxLayout(this);
    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("PanTurma"));
    painel->setFrameShape(QFrame::StyledPanel);
    // The panel stays disabled for good, so Habilita has to show the on and off states by
    // colouring its labels.
    painel->setEnabled(false);
    auto* dados = new QGridLayout(painel);
    dados->addWidget(new QLabel(QStringLiteral("Período"), painel), 0, 0);
    dados->addWidget(new QLabel(QStringLiteral("Código da turma"), painel), 0, 1);
    LblPeriodo = new QLabel(painel);
    LblPeriodo->setObjectName(QStringLiteral("LblPeriodo"));
    LblTurma = new QLabel(painel);
    LblTurma->setObjectName(QStringLiteral("LblTurma"));
    dados->addWidget(LblPeriodo, 1, 0);
    dados->addWidget(LblTurma, 1, 1);
    layout->addWidget(painel);

    wwDbgAulaExtra = new GradeEditavel(this);
    wwDbgAulaExtra->setObjectName(QStringLiteral("wwDbgAulaExtra"));
    wwDbgAulaExtra->setColumnCount(3);
    wwDbgAulaExtra->setHorizontalHeaderLabels(
        {QStringLiteral("Data da Aula"), QStringLiteral("Nome no Horário"), QStringLiteral("Confirmação\npara Pagto")});
    wwDbgAulaExtra->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    wwDbgAulaExtra->setAcoes({[this](int linha) { Insere(linha); },
                              [this](int linha, bool nova) { return Grava(linha, nova); },
                              [this](int linha) { Exclui(linha); }, [this] { Carrega(); }});
    connect(wwDbgAulaExtra, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == kConfirmada)
            ConfirmaPagamento(linha);
    });
    layout->addWidget(wwDbgAulaExtra, 1);
    auto* teclas = new QLabel(QStringLiteral("Incluir - [Seta para Baixo]               Gravar - [Seta para Cima(Baixo)]"
                                             "           Excluir - [Ctrl] [Del]                                        "
                                             "Abandonar Alterações - [Esc]"),
                              this);
    teclas->setObjectName(QStringLiteral("LblTeclas"));
    layout->addWidget(teclas);
    BtnImpCmp = new QPushButton(QStringLiteral("&IMPRIMIR COMPROVANTE"), this);
    BtnImpCmp->setObjectName(QStringLiteral("BtnImpCmp"));
    BtnImpCmp->setToolTip(QStringLiteral("Imprime Comprovante do Professor"));
    connect(BtnImpCmp, &QPushButton::clicked, this, [this] { BtnImpCmpClick(); });
    layout->addWidget(BtnImpCmp, 0, Qt::AlignRight);
    Habilita(false);
}

void TFrmAulasExtras::Mostra()
{
    // Must precede the reload, since Carrega builds its query from atual_. Habilita(true) writes
    // the labels from atual_ as well, so it shows the right class only after this.
    atual_ = turma_();
    wwDbgAulaExtra->recarrega();
}

void TFrmAulasExtras::Habilita(bool habilita)
{
    setEnabled(habilita);
    BtnImpCmp->setEnabled(habilita);
    const QString cor = habilita ? QStringLiteral("blue") : QStringLiteral("grey");
    wwDbgAulaExtra->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView { color: %1; }").arg(cor));
    for (QLabel* l : findChild<QFrame*>(QStringLiteral("PanTurma"))->findChildren<QLabel*>())
        l->setStyleSheet(QStringLiteral("color: %1;").arg(cor));
    LblPeriodo->setText(habilita ? atual_.periodoExibido : QString());
    LblTurma->setText(habilita ? atual_.sglNiv + '.' + QString::number(atual_.numTur) : QString());
}

// Binds the four class keys and returns the same query, so that callers can chain their own binds.
// The SQL must use these exact placeholder names.
db::Query& TFrmAulasExtras::daTurma(db::Query& q) const
{
    return q.bind("Num_Per", atual_.numPer)
        .bind("Cod_Cur", atual_.codCur)
        .bind("Num_Niv", atual_.numNiv)
        .bind("Num_Tur", atual_.numTur);
}

void TFrmAulasExtras::Carrega()
{
    wwDbgAulaExtra->limpa();
    wwDclDatAula = nullptr;
    wwDclProfessor = nullptr;
    codProNovo_ = 0;
    try {
        // The LEFT JOIN keeps a lesson whose teacher has no TbProfessor row; its name is then
        // NULL.
        db::Query q(App::instance().DtbRADEZE(),
                    "SELECT A.Dat_Aul, A.Cod_Pro, P.Nom_Hor, A.Flg_Pgt FROM TbAulaExtra A "
                    "LEFT JOIN TbProfessor P ON P.Cod_Pro = A.Cod_Pro WHERE A.Num_Per = :Num_Per AND A.Cod_Cur = :Cod_Cur "
                    "AND A.Num_Niv = :Num_Niv AND A.Num_Tur = :Num_Tur ORDER BY A.Dat_Aul, A.Cod_Pro");
        daTurma(q).exec();
        while (q.next()) {
            const int linha = wwDbgAulaExtra->rowCount();
            wwDbgAulaExtra->insertRow(linha);
            auto* data = new QTableWidgetItem(q.value(0).asDate().toString(FormatoData));
            // The cell text can be edited, so the stored date is kept apart from it: Grava and
            // Exclui need the old value to find the row.
            data->setData(kDataGravada, q.value(0).asDate());
            data->setData(kCodPro, q.value(1).asInt());
            wwDbgAulaExtra->setItem(linha, kData, data);
            auto* nome = new QTableWidgetItem(q.value(2).asString());
            nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
            wwDbgAulaExtra->setItem(linha, kNome, nome);
            auto* confirmada = new QTableWidgetItem;
            // Without ItemIsUserCheckable a click cannot toggle the box; cellClicked starts
            // ConfirmaPagamento instead, and the tick shows only what Flg_Pgt held when loaded.
            confirmada->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            confirmada->setCheckState(q.value(3).asString() == QLatin1String("S") ? Qt::Checked : Qt::Unchecked);
            wwDbgAulaExtra->setItem(linha, kConfirmada, confirmada);
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    if (wwDbgAulaExtra->rowCount() > 0)
        wwDbgAulaExtra->selectRow(0);
}

// Prepares a row for a new lesson. Nothing is stored until Grava runs, which takes the date from
// the editor and the teacher from codProNovo_, where 0 means none chosen.
void TFrmAulasExtras::Insere(int linha)
{
    wwDclDatAula = new CampoData;
    wwDclDatAula->setObjectName(QStringLiteral("wwDclDatAula"));
    wwDbgAulaExtra->poeEditor(linha, kData, wwDclDatAula);
    auto* professor = new QLineEdit;
    professor->setObjectName(QStringLiteral("wwDclProfessor"));
    professor->setReadOnly(true);
    QAction* escolhe = professor->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    escolhe->setObjectName(QStringLiteral("ActEscolhe"));
    // A lesson's teacher is chosen only while the lesson is new.
    connect(escolhe, &QAction::triggered, this, [this] { EscolheProfessor(); });
    wwDclProfessor = professor;
    wwDbgAulaExtra->poeEditor(linha, kNome, professor);
    codProNovo_ = 0;
    wwDclDatAula->setFocus();
}

// Keeps the code in codProNovo_ for Grava and shows only the name. Giving up the choice leaves the
// earlier teacher in place. The cast relies on Insere having put a QLineEdit in wwDclProfessor.
bool TFrmAulasExtras::EscolheProfessor()
{
    const auto professor = TFrmConPro::EscolheProfessor(this);
    if (!professor)
        return false;
    codProNovo_ = professor->CodPro;
    static_cast<QLineEdit*>(wwDclProfessor)->setText(professor->NomHor);
    return true;
}

// Validates one row, then writes it as an INSERT when nova or as an UPDATE of the date otherwise.
// A false result means the row was refused or the statement failed.
bool TFrmAulasExtras::Grava(int linha, bool nova)
{
    const TurmaAulasExtras t = turma_();
    QDate inicio, fim;
    // Each bound is optional: with a missing or blank field its date stays invalid and is passed
    // on that way to ConfirmaDataPeriodo. A filled field that fails ValidaData stops the save.
    for (auto [campo, data] : {std::pair{t.priAula, &inicio}, std::pair{t.ultAula, &fim}}) {
        if (!campo || campo->text().trimmed().isEmpty())
            continue;
        if (!ValidaData(campo))
            return false;
        *data = LeData(campo->text());
    }
    QTableWidgetItem* item = wwDbgAulaExtra->item(linha, kData);
    const QString texto = nova ? wwDclDatAula->text() : (item ? item->text() : QString());
    if (texto.trimmed().isEmpty())
        return false;
    const QDate dia = LeData(texto);
    if (!dia.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return false;
    }
    if (!ConfirmaDataPeriodo(dia, inicio, fim))
        return false;
    // item cannot be null here for a stored row: a missing cell gave empty text and returned
    // above.
    const int codPro = nova ? codProNovo_ : item->data(kCodPro).toInt();
    if (codPro == 0) {
        ui::Prompts::error(QStringLiteral("Selecione um Professor!"));
        return false;
    }
    // The result is not used, so a weekday outside the class's days does not by itself refuse the
    // lesson. Qt numbers Monday 1 to Sunday 7; the % 7 turns Sunday into 0 and leaves the others
    // alone.
    DiaDeAula(t.dias,
              "ATENÇÃO! O dia da semana escolhido(" + NomeDiaSemana(dia.dayOfWeek() % 7)
                  + ") não faz parte dos dias de aula selecionados.",
              dia);
    try {
        // A new lesson starts unconfirmed, 'N'. The UPDATE finds the row by its old date: moving a
        // lesson from the 10th to the 17th binds the 17th to Dat_Aul and the 10th to Antiga.
        // Cod_Pro in the WHERE leaves another teacher's lesson on that date untouched.
        db::Query q(App::instance().DtbRADEZE(),
                    nova ? QStringLiteral("INSERT INTO TbAulaExtra (Num_Per, Cod_Cur, Num_Niv, Num_Tur, Dat_Aul, Cod_Pro, Flg_Pgt) "
                                          "VALUES (:Num_Per, :Cod_Cur, :Num_Niv, :Num_Tur, :Dat_Aul, :Cod_Pro, 'N')")
                         : QStringLiteral("UPDATE TbAulaExtra SET Dat_Aul = :Dat_Aul WHERE Num_Per = :Num_Per "
                                          "AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv AND Num_Tur = :Num_Tur "
                                          "AND Dat_Aul = :Antiga AND Cod_Pro = :Cod_Pro"));
        daTurma(q)
            .bind("Dat_Aul", dia)
            .bind("Cod_Pro", codPro);
        if (!nova)
            q.bind("Antiga", item->data(kDataGravada));
        q.exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

// Deletes by the stored date and teacher, so a date typed but not saved does not change which
// lesson goes. A row without a date item is ignored without asking.
void TFrmAulasExtras::Exclui(int linha)
{
    const QTableWidgetItem* item = wwDbgAulaExtra->item(linha, kData);
    if (!item || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    "DELETE FROM TbAulaExtra WHERE Num_Per = :Num_Per AND Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv "
                    "AND Num_Tur = :Num_Tur AND Dat_Aul = :Dat_Aul AND Cod_Pro = :Cod_Pro");
        daTurma(q)
            .bind("Dat_Aul", item->data(kDataGravada))
            .bind("Cod_Pro", item->data(kCodPro))
            .exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}

// Ticking the box asks the lesson's teacher for his password; a confirmed lesson stays confirmed, and a lesson
// not stored yet is stored first.
void TFrmAulasExtras::ConfirmaPagamento(int linha)
{
    const QTableWidgetItem* item = wwDbgAulaExtra->item(linha, kData);
    const QTableWidgetItem* caixa = wwDbgAulaExtra->item(linha, kConfirmada);
    // The row under edit is left alone; its shown date may differ from the stored one.
    if (!item || !caixa || linha == wwDbgAulaExtra->linhaEditada() || caixa->checkState() == Qt::Checked)
        return;
    const int codPro = item->data(kCodPro).toInt();
    if (codPro == 0)
        return;
    TFrmSnhPro senha(this);
    const int resultado = senha.Verifica({atual_.numPer, atual_.codCur, atual_.numNiv, atual_.numTur,
                                          item->data(kDataGravada).toDate(), codPro});
    // 0 is the one result that reloads the grid, so the flag is read back from the database; after
    // any other result the box stays unticked.
    if (resultado == 0)
        wwDbgAulaExtra->recarrega();
}

void TFrmAulasExtras::BtnImpCmpClick()
{
    const int linha = wwDbgAulaExtra->currentRow();
    // A receipt needs a stored lesson: no current row, or a new row still being edited, gives
    // none. A stored row under edit is accepted, and its stored date is the one printed.
    const QTableWidgetItem* item = linha < 0 || (linha == wwDbgAulaExtra->linhaEditada() && wwDbgAulaExtra->linhaNova())
        ? nullptr
        : wwDbgAulaExtra->item(linha, kData);
    if (!item) {
        ui::Prompts::error(QStringLiteral("Não há professor para imprimir comprovante !"));
        return;
    }
    if (wwDbgAulaExtra->item(linha, kConfirmada)->checkState() != Qt::Checked) {
        ui::Prompts::error(QStringLiteral("Professor não está Confirmado para Pagamento !"));
        return;
    }
    const TurmaAulasExtras t = turma_();
    report::PageModel comprovante;
    try {
        comprovante = TFrmImCmpPro::Gera({item->data(kCodPro).toInt(), t.sglNiv + '.' + QString::number(t.numTur),
                                          item->data(kDataGravada).toDate(), t.horIni, t.horFim});
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // An empty page is reported like a missing row instead of being sent to the printer.
    if (comprovante.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Não há professor para imprimir comprovante !"));
        return;
    }
    report::printWithDialog(comprovante, this);
}
