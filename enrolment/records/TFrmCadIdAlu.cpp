/*
 * Dialog that collects a student's access identification and password and keeps the encoded
 * password for the caller to read after acceptance. Leaving the identification edit runs a first
 * lookup that only warns, while Confirma runs the deciding checks in order: identification
 * present, not refused, password valid, both passwords equal. The first check that fails puts the
 * focus on the edit concerned and leaves the dialog open. Nothing is written to the database here.
 */
#include "enrolment/records/TFrmCadIdAlu.h"

#include "core/data/Datas.h"
#include "enrolment/records/TDmAlunos.h"
#include "platform/db/DataSet.h"
#include "platform/db/Senha.h"
#include "platform/ui/Maiusculas.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The validator gets the edit as its parent and so is freed with it. The pattern limits which
// characters can be typed; the trailing * also lets the edit be empty, which is why Confirma tests
// for that itself.
QLineEdit* edit(QWidget* pai, const QString& nome, int tamanho, const QString& padrao)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    e->setValidator(new ui::Maiusculas(e, padrao));
    return e;
}
}  // namespace

TFrmCadIdAlu::TFrmCadIdAlu(int codAlu, const QString& nomAlu, const QString& idnAsoAtual, QWidget* parent)
    : QDialog(parent), codAlu_(codAlu)
{
    setObjectName(QStringLiteral("FrmCadIdAlu"));
    setWindowTitle(QStringLiteral("CADASTRO DE IDENTIFICAÇÃO DE ACESSO DO ALUNO"));
    auto* layout = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdtCodAlu = new QLineEdit(QString::number(codAlu), this);
    EdtCodAlu->setObjectName(QStringLiteral("EdtCodAlu"));
    EdtCodAlu->setReadOnly(true);
    EdtNomAlu = new QLineEdit(nomAlu, this);
    EdtNomAlu->setObjectName(QStringLiteral("EdtNomAlu"));
    EdtNomAlu->setReadOnly(true);
    EdtIdnAso = edit(this, QStringLiteral("EdtIdnAso"), 50, QStringLiteral("[A-Za-z0-9._]*"));
    EdtIdnAso->setText(idnAsoAtual);
    EdtSnhAso = edit(this, QStringLiteral("EdtSnhAso"), 20, QStringLiteral("[A-Za-z0-9_]*"));
    EdtSnhAso->setEchoMode(QLineEdit::Password);
    EdtConSnhAso = edit(this, QStringLiteral("EdtConSnhAso"), 20, QStringLiteral("[A-Za-z0-9_]*"));
    EdtConSnhAso->setEchoMode(QLineEdit::Password);
    campos->addRow(QStringLiteral("Código"), EdtCodAlu);
    campos->addRow(QStringLiteral("Nome"), EdtNomAlu);
    campos->addRow(QStringLiteral("Identificação"), EdtIdnAso);
    campos->addRow(QStringLiteral("Senha"), EdtSnhAso);
    campos->addRow(QStringLiteral("Confirma a senha"), EdtConSnhAso);
    layout->addLayout(campos);
    auto* nota = new QLabel(QStringLiteral("A senha deve ter de 6 a 20 caracteres alfanuméricos com no mínimo 2 números."), this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    BtnConfirmar = new QPushButton(QStringLiteral("CON&FIRMAR "), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnConfirmar, BtnCancelar}) {
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    layout->addLayout(barra);

    // editingFinished comes on Enter as well as on loss of focus, so the lookup runs before the
    // user reaches CONFIRMAR.
    connect(EdtIdnAso, &QLineEdit::editingFinished, this, &TFrmCadIdAlu::VerificaIdentificacao);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFrmCadIdAlu::Confirma);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrmCadIdAlu::IdnAso() const { return EdtIdnAso->text().trimmed(); }

// Warns when the lookup for this identification and student returns a row. It neither clears the
// edit nor blocks the dialog.
void TFrmCadIdAlu::VerificaIdentificacao()
{
    if (IdnAso().isEmpty())
        return;
    // The query belongs to the shared data module, so it is closed before binding and closed again
    // once the answer has been copied into existe.
    db::QueryDataSet* q = TDmAlunos::instancia().QryVerifIdAlu;
    q->close();
    q->bind(QStringLiteral("IdnAso"), IdnAso());
    TDmAlunos::abrePorAluno(q, codAlu_);
    const bool existe = !q->isEmpty();
    q->close();
    if (existe)
        ui::Prompts::error(QStringLiteral("Esta identificação já existe no banco de dados. Informe outra identificação."));
}

void TFrmCadIdAlu::Confirma()
{
    if (IdnAso().isEmpty()) {
        ui::Prompts::error(QStringLiteral("Informe a identificação do aluno."));
        EdtIdnAso->setFocus();
        return;
    }
    // A non-empty result means refusal. The identification is then cleared, so the user has to
    // type another one.
    if (!VerificaIdentProfAluno(true, false, IdnAso()).isEmpty()) {
        EdtIdnAso->clear();
        EdtIdnAso->setFocus();
        return;
    }
    if (!ValidaSenha(EdtSnhAso->text()).isEmpty()) {
        EdtSnhAso->setFocus();
        return;
    }
    if (EdtSnhAso->text() != EdtConSnhAso->text()) {
        ui::Prompts::error(QStringLiteral("Confirmação de senha incorreta."));
        EdtConSnhAso->setFocus();
        return;
    }
    // Set only after every check has passed, which keeps SnhAsoCodificada() empty in a dialog that
    // was never confirmed.
    snhCodificada_ = CodificaSenha(EdtSnhAso->text());
    ui::Prompts::information(QStringLiteral(
        "Para que as alterações efetuadas sejam transmitidas para o site de sua franquia na internet, é necessário que "
        "você execute o programa Ulvaro (localizado no menu FERRAMENTAS)."));
    accept();
}
