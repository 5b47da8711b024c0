/*
 * Asks a teacher for the password that confirms a lesson. Verifica is the entry: it stores the
 * lesson, resets the failure count, checks the teacher's user record and runs the dialog. OK leads
 * to BtnOKClick, which hands the stored lesson to Confirma and turns the returned code into
 * acceptance, another try or a refusal. Confirma begins on the connection it is given and finishes
 * on a second one opened as the teacher.
 */
#include "registers/period/TFrmSnhPro.h"

#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/db/Senha.h"
#include "platform/ui/BarraOkCancelar.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

constexpr int kTentativas = 3;
// Has no case of its own in BtnOKClick, so it falls to the default branch, which allows another
// try.
constexpr int kSenhaInvalida = 4;

}  // namespace

TFrmSnhPro::TFrmSnhPro(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("DIGITE A SENHA"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdtNomHor = new QLineEdit(this);
    EdtNomHor->setObjectName(QStringLiteral("EdtNomHor"));
    EdtNomHor->setReadOnly(true);
    EdtDscSnh = new QLineEdit(this);
    EdtDscSnh->setObjectName(QStringLiteral("EdtDscSnh"));
    EdtDscSnh->setEchoMode(QLineEdit::Password);
    EdtDscSnh->setValidator(new ui::Maiusculas(EdtDscSnh));
    campos->addRow(QStringLiteral("Nome no Horário"), EdtNomHor);
    campos->addRow(QStringLiteral("Senha "), EdtDscSnh);
    layout->addLayout(campos);
    layout->addLayout(ui::barraOkCancelar(*this));
    // OK checks the password before closing.
    auto* ok = findChild<QPushButton*>(QStringLiteral("BtnOk"));
    disconnect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(ok, &QPushButton::clicked, this, [this] { BtnOKClick(); });
}

// Returns 0 when confirmed, 1 when the teacher has no user record, 2 when that user is not active
// and 3 when the dialog closes without acceptance.
int TFrmSnhPro::Verifica(const Aula& aula)
{
    aula_ = aula;
    falhas_ = 0;
    db::Query q(App::instance().DtbRADEZE(), "SELECT U.Flg_Sit, P.Nom_Hor FROM TbUsuarios U "
                                             "JOIN TbProfessor P ON P.Cod_Pro = U.Cod_Pro WHERE U.Cod_Pro = :Cod_Pro");
    q.bind("Cod_Pro", aula.codPro).exec();
    if (!q.first()) {
        ui::Prompts::error(QStringLiteral("Professor não é usuário do sistema."));
        return 1;
    }
    if (q.value(0).asString().trimmed() != QLatin1String("A")) {
        ui::Prompts::error(QStringLiteral("Professor não é um usuário ativo."));
        return 2;
    }
    EdtNomHor->setText(q.value(1).asString());
    EdtDscSnh->setFocus();
    return ui::runModal(*this) == QDialog::Accepted ? 0 : 3;
}

int TFrmSnhPro::Confirma(db::Connection& usuario, const Aula& aula, const QString& senhaDigitada)
{
    const QVariantList licao{aula.numPer, aula.codCur, aula.numNiv, aula.numTur, aula.datAul, aula.codPro};
    // A nonzero result ends the confirmation before any login; otherwise the row also supplies the
    // login name and the attempt number used below.
    const QSqlRecord inicio = usuario.execParams(
        "SELECT Resultado, Nom_Login, Num_Tentativa "
        "FROM SpIniciaConfAulaExtra($1, $2::smallint, $3::smallint, $4::smallint, $5::date, $6::integer)",
        licao);
    const int resultado = inicio.value(0).toInt();
    if (resultado != 0)
        return resultado;
    // The server checks the password as the teacher's login, scrambled as his login takes it: it never
    // travels in a statement, which the server may write to its log.
    db::ConnectParams professor = usuario.params();
    professor.user = inicio.value(1).toString();
    professor.password = CodificaSenha(senhaDigitada.trimmed());
    db::Connection sessao(QStringLiteral("CONFIRMACAO_PROFESSOR"));
    try {
        sessao.open(professor);
    } catch (const db::DbError&) {
        // A failed login becomes a return code, while an error in the statements before or after
        // it leaves as an exception for BtnOKClick.
        return kSenhaInvalida;
    }
    // Runs in the teacher's own session and hands back the attempt number, which links it to the
    // start made on the other connection.
    sessao.execParams("SELECT SpConfirmaAulaExtra($1, $2::smallint, $3::smallint, $4::smallint, $5::date, $6::integer, "
                      "$7::bigint)",
                      licao + QVariantList{inicio.value(2)});
    return 0;
}

void TFrmSnhPro::BtnOKClick()
{
    int resposta = 0;
    try {
        resposta = Confirma(App::instance().DtbRADEZE(), aula_, EdtDscSnh->text());
    } catch (const db::DbError& e) {
        ui::Prompts::error(e.message());
        reject();
        return;
    }
    // Emptied after every answer, so a new try starts with a blank field.
    EdtDscSnh->clear();
    switch (resposta) {
    case 0:
        accept();
        return;
    case 1:
        ui::Prompts::error(QStringLiteral("Professor não é usuário do sistema."));
        break;
    case 2:
        ui::Prompts::error(QStringLiteral("Professor não é um usuário ativo."));
        break;
    case 5:
        ui::Prompts::error(QStringLiteral("Confirmações deste professor bloqueadas por 15 minutos após três senhas inválidas."));
        break;
    default:
        ui::Prompts::error(QStringLiteral("Senha Inválida."));
        // The first two failures keep the dialog open; the third makes falhas_ 3 and goes on to
        // reject, as codes 1, 2 and 5 do at once.
        if (++falhas_ < kTentativas) {
            EdtDscSnh->setFocus();
            return;
        }
    }
    reject();
}
