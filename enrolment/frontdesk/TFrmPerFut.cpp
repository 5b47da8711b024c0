/*
 * Moves one entry of the list to another period, at a level picked in the dialog. The caller fills
 * the public fields first; showing the dialog loads the levels and preselects the entry's own, and
 * confirming runs one UPDATE keyed by the old period and moment. The dialog ends accepted only
 * when the statement changed a row, while a missing level or a database error leaves it open.
 */
#include "enrolment/frontdesk/TFrmPerFut.h"

#include "core/data/Periodos.h"
#include "core/data/TDmIniPeriodo.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/kit/TFrmPesquisa.h"
#include "core/session/App.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmPerFut::TFrmPerFut(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPerFut"));
    setWindowTitle(QStringLiteral("PERÍODO FUTURO"));
    auto* layout = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EdtInteressado = new QLineEdit(this);
    EdtInteressado->setObjectName(QStringLiteral("EdtInteressado"));
    EdtInteressado->setReadOnly(true);
    f->addRow(QStringLiteral("Nome do Aluno"), EdtInteressado);
    DkcNiveis = new TDkcNiveis(this);
    f->addRow(QStringLiteral("Nível"), DkcNiveis);
    layout->addLayout(f);
    for (const QString& texto :
         {QStringLiteral("Seleicone o nível que constará na LIEV deste alunos no novo período."),
          QStringLiteral("Obs.: Para transferir para um período futuro, é necessário que este período esteja cadastrado "
                         "(Cadastro Inicial / Períodos) e seus Planos de Pagamentos também (Cadastro de Vencimentos e "
                         "Acréscimos das Parcelas).")}) {
        auto* l = new QLabel(texto, this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CONFIRMA &TRANSFERÊNCIA DA LIEV"), BtnConfirma,
                                           BtnCancelar, QStringLiteral("BtnConfirma")));
    QryNiveis10 = TDmIniPeriodo::QryNiveis10(this);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFrmPerFut::BtnConfirmaClick);
}

void TFrmPerFut::showEvent(QShowEvent* event)
{
    try {
        // Closed first because the dialog can be shown more than once, and TIP_CUR is bound as a
        // null that still carries the string type.
        QryNiveis10->close();
        QryNiveis10->bind(QStringLiteral("TIP_CUR"), QVariant(QMetaType::fromType<QString>()));
        QryNiveis10->open();
        DkcNiveis->carrega(*QryNiveis10);
        // An item's data is the pair course and level: an entry at course 3, level 2 selects the
        // item holding {3, 2}. Without a match the selection stays as carrega left it.
        for (int i = 0; i < DkcNiveis->count(); ++i)
            if (DkcNiveis->itemData(i).toList() == QVariantList{CodCurso, NumNivel})
                DkcNiveis->setCurrentIndex(i);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

// One statement in its own transaction: a refusal (the moment already taken in the target period) is shown
// after the rollback and the dialog stays open.
void TFrmPerFut::BtnConfirmaClick()
{
    if (!DkcNiveis->temNivel()) {
        ui::Prompts::information(QStringLiteral("Selecione um nível."));
        return;
    }
    db::Connection& c = App::instance().DtbRADEZE();
    int movidas = 0;
    try {
        // Declared inside the try block so that an exception destroys it before the handler opens
        // its message.
        db::Transaction t(c);
        db::Query q(c, QStringLiteral("UPDATE TBLIEV SET NUM_PER = :NUM_PERNOV, COD_CUR = :COD_CUR, NUM_NIV = :NUM_NIV, "
                                      "NUM_TUR = NULL WHERE NUM_PER = :NUM_PER AND DAT = :DAT"));
        // Only the target period is converted, as it arrives in shown form; NumPer and Data go
        // unchanged into the WHERE and must match the stored key.
        q.bind("NUM_PERNOV", ConvertePeriodo(PeriodoFuturo.trimmed(), 0))
            .bind("COD_CUR", DkcNiveis->codCur())
            .bind("NUM_NIV", DkcNiveis->numNiv())
            .bind("NUM_PER", NumPer)
            .bind("DAT", Data)
            .exec();
        movidas = q.rowsAffected();
        t.commit();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // The statement ran but no row had this key, so the dialog closes as rejected.
    if (movidas == 0) {
        ui::Prompts::error(QStringLiteral("Registro não encontrado !"));
        reject();
        return;
    }
    accept();
}
