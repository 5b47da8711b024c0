/*
 * Shows the values of one certificate for review and gives them back changed. The constructor
 * copies the received values into v_ and fills the fields from them; Confirma checks the fields
 * and writes them back into v_ only when all are valid. Values() is therefore meant to be read
 * after the dialog is accepted. Whether the student's group is enabled decides both what is
 * checked and what is written back.
 */
#include "classes/grades/TFrmPIDadosDiplom.h"

#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// In the mask a 9 is a required digit and a 0 an optional one, so erroMesAno still has to check
// what was typed.
QLineEdit* mesAno(QWidget* pai, const QString& nome, const QString& valor)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setInputMask(QStringLiteral("90/0000"));
    e->setText(valor);
    return e;
}

// The message of an invalid month/year, or empty.
QString erroMesAno(const QString& texto)
{
    // With nothing typed the mask leaves only its slash; testing this first gives the general
    // message instead of the one about the month.
    if (texto.trimmed() == "/")
        return QStringLiteral("Mês/Ano inválido.");
    bool ok = false;
    // Positions are fixed by the mask: "12/2024" gives month 12 from the first two characters and
    // year 2024 from the four after the slash, while "13/2024" stops here.
    const int mes = texto.left(2).trimmed().toInt(&ok);
    if (!ok || mes > 12)
        return QStringLiteral("Mês inválido.");
    // Only ok matters here; the number itself is dropped because the caller keeps the text.
    texto.mid(3, 4).toInt(&ok);
    return ok ? QString() : QStringLiteral("Ano inválido.");
}

}  // namespace

TFrmPIDadosDiplom::TFrmPIDadosDiplom(const certificado::Valores& v, bool comDadosAluno, QWidget* parent)
    : QDialog(parent), v_(v)
{
    setObjectName(QStringLiteral("FrmPIDadosDiplom"));
    setWindowTitle(QStringLiteral("ALTERAÇÃO DAS INFORMAÇÕES PARA IMPRESSÃO DO CERTIFICADO"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(QStringLiteral("Confira e altere, se necessário, os dados que serão impressos neste certificado."), this));
    EdtAluno = new QLineEdit(v.nome, this);
    EdtAluno->setObjectName(QStringLiteral("EdtAluno"));
    EdtAluno->setReadOnly(true);
    form->addRow(QStringLiteral("Aluno(a)"), EdtAluno);
    MskConclusao = mesAno(this, QStringLiteral("MskConclusao"), v.mesAnoConclusao);
    form->addRow(QStringLiteral("Curso concluído  em (mês/ano)"), MskConclusao);
    GrbDadosAluno = new QGroupBox(QStringLiteral("Dados do aluno"), this);
    GrbDadosAluno->setObjectName(QStringLiteral("GrbDadosAluno"));
    auto* da = new QFormLayout(GrbDadosAluno);
    DkcEstado = new QComboBox(GrbDadosAluno);
    DkcEstado->setObjectName(QStringLiteral("DkcEstado"));
    // The code is the text shown and the description is the item's data, which is what Confirma
    // stores in estado.
    db::Query q(App::instance().DtbRADEZE(), "SELECT Cod_UF, Dsc_UF FROM TbUF ORDER BY Cod_UF");
    q.exec();
    while (q.next())
        DkcEstado->addItem(q.value(0).asString().trimmed(), q.value(1).asString().trimmed());
    // A code that is not in the list gives index -1: the combo shows no choice, and estado becomes
    // empty on OK.
    DkcEstado->setCurrentIndex(DkcEstado->findText(v.ufRes));
    MskInicio = mesAno(GrbDadosAluno, QStringLiteral("MskInicio"), v.mesAnoIni);
    MskExames = mesAno(GrbDadosAluno, QStringLiteral("MskExames"), v.mesAnoExames);
    EdtMedia = new QLineEdit(v.mediaTodos, GrbDadosAluno);
    EdtMedia->setObjectName(QStringLiteral("EdtMedia"));
    EdtNivelInicial = new QLineEdit(v.periodoInicial, GrbDadosAluno);
    EdtNivelInicial->setObjectName(QStringLiteral("EdtNivelInicial"));
    // The limit also cuts a longer initial value to one character, so "1º" shows as "1" and passes
    // the comparison in Confirma.
    EdtNivelInicial->setMaxLength(1);
    EdtRegistro = new QLineEdit(GrbDadosAluno);
    EdtRegistro->setObjectName(QStringLiteral("EdtRegistro"));
    EdtRegistro->setMaxLength(5);
    da->addRow(QStringLiteral("Naturalidade"), DkcEstado);
    da->addRow(QStringLiteral("Curso iniciado em (mês/ano)"), MskInicio);
    da->addRow(QStringLiteral("Exames finais prestados em (mês/ano)"), MskExames);
    da->addRow(QStringLiteral("Média de todos os cursos"), EdtMedia);
    da->addRow(QStringLiteral("Nível inicial do QV"), EdtNivelInicial);
    da->addRow(QStringLiteral("Registro número (QV)"), EdtRegistro);
    GrbDadosAluno->setVisible(comDadosAluno);
    // Confirma asks isEnabled() to know whether the group takes part, so this must change together
    // with the visibility.
    GrbDadosAluno->setEnabled(comDadosAluno);
    form->addRow(GrbDadosAluno);
    QPushButton* ok = nullptr;
    QPushButton* cancela = nullptr;
    auto* barra = BarraConfirmaCancela(*this, QStringLiteral("&OK"), ok, cancela);
    form->addRow(barra);
    connect(ok, &QPushButton::clicked, this, &TFrmPIDadosDiplom::Confirma);
}

// All checks come before the first write to v_: a refusal shows its message, puts the focus on the
// field and leaves the dialog open with v_ untouched.
void TFrmPIDadosDiplom::Confirma()
{
    QList<QLineEdit*> datas = {MskConclusao};
    if (GrbDadosAluno->isEnabled())
        datas << MskInicio << MskExames;
    for (QLineEdit* e : datas) {
        const QString erro = erroMesAno(e->text());
        if (!erro.isEmpty()) {
            ui::Prompts::warning(erro);
            e->setFocus();
            return;
        }
    }
    if (GrbDadosAluno->isEnabled()) {
        // The mark is parsed only to prove that it can be read; the typed text is what gets
        // stored.
        cdm::Nota n;
        if (!cdm::LeNota(EdtMedia->text(), &n)) {
            ui::Prompts::warning(QStringLiteral("Média inválida."));
            EdtMedia->setFocus();
            return;
        }
        if (EdtNivelInicial->text() != "1" && EdtNivelInicial->text() != "2") {
            ui::Prompts::warning(QStringLiteral("O período inicial do QV deve ser 1 ou 2."));
            EdtNivelInicial->setFocus();
            return;
        }
    }
    v_.mesAnoConclusao = MskConclusao->text();
    if (GrbDadosAluno->isEnabled()) {
        v_.estado = DkcEstado->currentData().toString();
        v_.mesAnoIni = MskInicio->text();
        v_.mesAnoExames = MskExames->text();
        v_.mediaTodos = EdtMedia->text().trimmed();
        v_.numero = EdtRegistro->text().trimmed();
    }
    // This runs with the group disabled too, using the text the constructor put in the field; the
    // suffix lost to the one-character limit comes back, "1" becoming "1º".
    v_.periodoInicial = EdtNivelInicial->text().trimmed() + QStringLiteral("º");
    accept();
}

certificado::Valores TFrmPIDadosDiplom::Valores() const { return v_; }
