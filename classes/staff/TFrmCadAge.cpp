/*
 * Edits one agenda event and writes it by its key of agenda, month and order number. The agenda
 * and the month are fixed by the caller; the order number is either given, and then locked, or
 * typed. A typed number goes through BuscaOrdem, which uses Mostra to load an event already stored
 * under it. Grava checks the fields and leaves it to the database to insert or update, so its
 * result does not depend on whether BuscaOrdem ran before.
 */
#include "classes/staff/TFrmCadAge.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text that NumeroDigitado does not accept gives no value rather than 0, so callers can tell a
// wrong entry from a typed zero.
std::optional<double> leOrdem(const QString& texto)
{
    const std::optional<QString> numero = NumeroDigitado(texto);
    return numero ? std::optional<double>(numero->toDouble()) : std::nullopt;
}

}  // namespace

TFrmCadAge::TFrmCadAge(QChar agenda, const QString& nomeAgenda, int mes, std::optional<double> ordem, QWidget* parent)
    : QDialog(parent), agenda_(agenda), mes_(mes)
{
    setObjectName(QStringLiteral("FrmCadAge"));
    setWindowTitle(ordem ? QStringLiteral("CADASTRO AGENDA - ALTERAÇÃO") : QStringLiteral("CADASTRO AGENDA - INCLUSÃO"));
    auto* layout = new QVBoxLayout(this);
    // The agenda name comes in capitals and is shown with only the first one kept: "SECRETARIA"
    // becomes "Secretaria", followed by the month name in brackets.
    auto* grupo = new QGroupBox(nomeAgenda.left(1).toUpper() + nomeAgenda.mid(1).toLower() + " - ["
                                    + QLocale().standaloneMonthName(mes) + "]",
                                this);
    grupo->setObjectName(QStringLiteral("GbxAgenda"));
    auto* f = new QFormLayout(grupo);
    auto* painel = new QFrame(grupo);
    painel->setObjectName(QStringLiteral("PanOrdSeq"));
    auto* p = new QVBoxLayout(painel);
    p->setContentsMargins(0, 0, 0, 0);
    EdtOrdSeq = new QLineEdit(painel);
    EdtOrdSeq->setObjectName(QStringLiteral("EdtOrdSeq"));
    p->addWidget(EdtOrdSeq);
    // Tests whether a number was given, not its value, so an event with order 0 is locked too.
    // Disabling the panel disables the field inside it; an editable key would let a change be
    // written to another event.
    painel->setEnabled(!ordem);
    f->addRow(QStringLiteral("Ordem Sequencial"), painel);
    EdtDatRef = new QLineEdit(grupo);
    EdtDatRef->setObjectName(QStringLiteral("EdtDatRef"));
    EdtDatRef->setMaxLength(60);
    f->addRow(QStringLiteral("Data de Referência"), EdtDatRef);
    EdtDatRea = new CampoData(grupo);
    EdtDatRea->setObjectName(QStringLiteral("EdtDatRea"));
    f->addRow(QStringLiteral("Data Real"), EdtDatRea);
    MemDscAss = new QPlainTextEdit(grupo);
    MemDscAss->setObjectName(QStringLiteral("MemDscAss"));
    MemDscAss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    f->addRow(QStringLiteral("Assunto"), MemDscAss);
    layout->addWidget(grupo);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (Grava())
            accept();
    });
    // Leaving the field empty raises no message here, so the user can move around freely; Grava
    // still requires the number. The visibility test keeps the lookup from running while the
    // dialog is not on screen.
    connect(EdtOrdSeq, &QLineEdit::editingFinished, this, [this] {
        if (isVisible() && !EdtOrdSeq->text().trimmed().isEmpty())
            BuscaOrdem();
    });
    if (ordem) {
        // Setting the text does not emit editingFinished, hence the direct call to Mostra. The
        // number is written in the Brazilian form, 1.5 as "1,5", because Grava reads the key back
        // from this field.
        EdtOrdSeq->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(*ordem));
        encontrado_ = Mostra(*ordem);
        if (!encontrado_)
            ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
    }
    resize(520, 380);
}

// A missing or unreadable number comes out as 0 here; BuscaOrdem and Grava call leOrdem themselves
// to be able to refuse it.
double TFrmCadAge::Ordem() const { return leOrdem(EdtOrdSeq->text()).value_or(0); }

bool TFrmCadAge::Mostra(double ordem)
{
    db::Query q(App::instance().DtbRADEZE(),
                QStringLiteral("SELECT Dat_Ref, Dat_Rea, Dsc_Ass FROM TbAgendas "
                               "WHERE Flg_DirSec = :Agenda AND Mes = :Mes AND Ord_Seq = :Ordem"));
    q.bind("Agenda", QString(agenda_)).bind("Mes", mes_).bind("Ordem", ordem).exec();
    // Nothing is touched when the event does not exist, so what the user has already typed
    // survives a new order number. Database errors are not caught here but go to the caller.
    if (!q.first())
        return false;
    EdtDatRef->setText(q.value(0).asString());
    EdtDatRea->setText(q.value(1).asDate().toString(QStringLiteral("dd/MM/yyyy")));
    MemDscAss->setPlainText(q.value(2).asString());
    return true;
}

bool TFrmCadAge::BuscaOrdem()
{
    const std::optional<double> ordem = leOrdem(EdtOrdSeq->text());
    if (!ordem) {
        ui::Prompts::error(QStringLiteral("Ordem Sequencial inválida!"));
        EdtOrdSeq->setFocus();
        return false;
    }
    try {
        const bool existe = Mostra(*ordem);
        // The title follows each lookup in both directions: typing an existing number and then a
        // free one brings it back to the inclusion title. Both cases return true; false means an
        // unreadable number or a database error.
        setWindowTitle(existe ? QStringLiteral("CADASTRO AGENDA - ALTERAÇÃO") : QStringLiteral("CADASTRO AGENDA - INCLUSÃO"));
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

bool TFrmCadAge::Grava()
{
    const std::optional<double> ordem = leOrdem(EdtOrdSeq->text());
    if (!ordem) {
        ui::Prompts::error(QStringLiteral("Ordem Sequencial inválida!"));
        return false;
    }
    // The fields are tested in this order and the first empty one ends the check, so one message
    // appears at a time. Text made of blanks counts as empty.
    for (const auto& [vazio, rotulo] : {std::pair{EdtDatRef->text().trimmed().isEmpty(), "Data de Referência"},
                                        {MemDscAss->toPlainText().trimmed().isEmpty(), "Assunto"}})
        if (vazio) {
            ui::Prompts::error(QStringLiteral("Campo Obrigatório não preenchido:\n\r") + QString::fromUtf8(rotulo));
            return false;
        }
    // The real date is optional. A field holding nothing but slashes and blanks counts as empty,
    // while anything else must give a valid date.
    const bool semData = EdtDatRea->text().remove('/').trimmed().isEmpty();
    const QDate real = LeData(EdtDatRea->text());
    if (!semData && !real.isValid()) {
        ui::Prompts::error(QStringLiteral("Data inválida."));
        return false;
    }
    try {
        // The conflict clause makes one statement serve both cases: a free key is inserted, a
        // taken one has its two dates and its subject replaced. It relies on a unique key over
        // Flg_DirSec, Mes and Ord_Seq.
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral(R"(
INSERT INTO TbAgendas (Flg_DirSec, Mes, Ord_Seq, Dat_Ref, Dat_Rea, Dsc_Ass)
VALUES (:Agenda, :Mes, :Ordem, :Dat_Ref, :Dat_Rea, :Dsc_Ass)
ON CONFLICT (Flg_DirSec, Mes, Ord_Seq) DO UPDATE
   SET Dat_Ref = EXCLUDED.Dat_Ref, Dat_Rea = EXCLUDED.Dat_Rea, Dsc_Ass = EXCLUDED.Dsc_Ass)"));
        // Without a real date a null of type date is bound, so the column is emptied on an update
        // as well. The reference date is stored trimmed, the subject as typed.
        q.bind("Agenda", QString(agenda_))
            .bind("Mes", mes_)
            .bind("Ordem", *ordem)
            .bind("Dat_Ref", EdtDatRef->text().trimmed())
            .bind("Dat_Rea", semData ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(real))
            .bind("Dsc_Ass", MemDscAss->toPlainText())
            .exec();
    } catch (const std::exception& e) {
        ui::Prompts::error(QStringLiteral("Erro na gravação do registro !\n") + erros::Mensagem(e));
        return false;
    }
    return true;
}
