/*
 * Modal dialog that loads, checks and stores one enrolment's evaluation type and deadline. The
 * opener's properties are read in showEvent, so they must be set between construction and showing,
 * and the key built there serves the later reads and writes. Saving runs the deadline check, then
 * the write, then accept. Accept and reject both end in done, which gives an enrolment still
 * without a type a default one before the dialog closes.
 */
#include "classes/courseline/TFrmInfPerfLV.h"

#include "core/data/Datas.h"
#include "core/kit/CampoData.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFrmInfPerfLV::TFrmInfPerfLV(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("INFORMAÇÕES PARA O CP-LV"));
    EdtNivel = new QLineEdit(this);
    EdtNivel->setReadOnly(true);
    RbtInformatizada = new QRadioButton(QStringLiteral("Informatizada"), this);
    RbtPersonalizada = new QRadioButton(QStringLiteral("Personalizada"), this);
    RbtInformatizada->setChecked(true);
    EdtPrazo = new CampoData(this);
    BtnGravar = new QPushButton(QStringLiteral("&GRAVAR"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&CANCELAR"), this);
    // Saving starts disabled and follows the deadline's text through the textChanged connection
    // below.
    BtnGravar->setEnabled(false);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo de Avaliação"), this);
    auto* tipoLayout = new QHBoxLayout(tipo);
    tipoLayout->addWidget(RbtInformatizada);
    tipoLayout->addWidget(RbtPersonalizada);
    auto* prazo = new QGroupBox(QStringLiteral("Prazo"), this);
    auto* prazoLayout = new QGridLayout(prazo);
    prazoLayout->addWidget(EdtPrazo, 0, 0, 1, 2);
    const QList<QPair<QString, QString>> exemplos{{QStringLiteral("1 lição por semana"), QStringLiteral("3 meses")},
                                                  {QStringLiteral("1 lição a cada 2 semanas"), QStringLiteral("6 meses")},
                                                  {QStringLiteral("2 lições por semana"), QStringLiteral("1 mês e meio")},
                                                  {QStringLiteral("1 lição por mês"), QStringLiteral("1 ano")}};
    for (int i = 0; i < exemplos.size(); ++i) {
        prazoLayout->addWidget(new QLabel(exemplos.at(i).first, prazo), i + 1, 0);
        prazoLayout->addWidget(new QLabel(QStringLiteral("conclusão em ") + exemplos.at(i).second, prazo), i + 1, 1);
    }
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnGravar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    auto* nivel = new QHBoxLayout;
    nivel->addWidget(new QLabel(QStringLiteral("Nível"), this));
    nivel->addWidget(EdtNivel);
    layout->addLayout(nivel);
    layout->addWidget(tipo);
    layout->addWidget(prazo);
    layout->addLayout(botoes);

    // Only a blank field blocks the button here. Whether the text is a date, and not a past one,
    // is decided later by ConferePrazo.
    connect(EdtPrazo, &QLineEdit::textChanged, this,
            [this](const QString& t) { BtnGravar->setEnabled(!t.trimmed().isEmpty()); });
    // With the focus already on Cancel the check is skipped, so a bad date does not raise an error
    // message at someone who is giving up.
    connect(EdtPrazo, &CampoData::dataEscolhida, this, [this] {
        if (!BtnCancelar->hasFocus())
            ConferePrazo();
    });
    connect(BtnGravar, &QPushButton::clicked, this, &TFrmInfPerfLV::Grava);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmInfPerfLV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reset on each showing, so that a save from an earlier showing is not reported for this one.
    setProperty("Gravou", false);
    chave_ = {App::instance().session().sNumPerLV, property("CodCurso").toInt(), property("NumNivel").toInt(),
              property("CodAluno").toInt()};
    EdtNivel->setText(property("SiglaNivel").toString());
    // Anything other than "P", an empty type included, ends up selecting Informatizada below.
    QString tipo = property("TipoAvaliacao").toString();
    QString prazo = property("Prazo").toString();
    // In "MA" the stored type and deadline replace the properties. When the read fails or finds no
    // row, the property values stay in use.
    if (property("Modo").toString() == QLatin1String("MA")) {
        try {
            if (const auto m = lirvane::QryDadosMatAlu(App::instance().DtbRADEZE(), chave_)) {
                tipo = m->sFlgAvlLV;
                prazo = lirvane::FormataData(m->dDatMaxLV);
            }
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    (tipo == QLatin1String("P") ? RbtPersonalizada : RbtInformatizada)->setChecked(true);
    // Filling the field fires textChanged when the text differs, so a loaded deadline also enables
    // the save button.
    EdtPrazo->setText(prazo);
}

QString TFrmInfPerfLV::tipoEscolhido() const
{
    return RbtPersonalizada->isChecked() ? QStringLiteral("P") : QStringLiteral("I");
}

bool TFrmInfPerfLV::ConferePrazo()
{
    if (EdtPrazo->text().trimmed().isEmpty())
        return true;
    if (!ValidaData(EdtPrazo))
        return false;
    // The comparison uses the server's date, not the workstation's clock, and today itself passes:
    // with the server on 10/03, 09/03 is refused and 10/03 accepted.
    if (LeData(EdtPrazo->text()) < ObtemDataServidor()) {
        ui::Prompts::error(QStringLiteral("Data não pode ser inferior à data atual."));
        EdtPrazo->setFocus();
        return false;
    }
    return true;
}

bool TFrmInfPerfLV::GravaMatricula(const QString& tipo, const QDate& prazo)
{
    try {
        lirvane::QryUpdMatLV(App::instance().DtbRADEZE(), chave_, tipo, prazo);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    // Set only after the write succeeded. The default stored by done also passes here, so Gravou
    // can be true after a cancel.
    setProperty("Gravou", true);
    return true;
}

void TFrmInfPerfLV::Grava()
{
    // A failed check or a failed write leaves the dialog open with what was typed, so the user can
    // correct it or cancel.
    if (ConferePrazo() && GravaMatricula(tipoEscolhido(), LeData(EdtPrazo->text())))
        accept();
}

// Reads the enrolment again instead of trusting the form: after a successful save the type is
// filled in and nothing more is written. A database error is shown, but the dialog still closes.
void TFrmInfPerfLV::done(int resultado)
{
    try {
        const auto m = lirvane::QryDadosMatAlu(App::instance().DtbRADEZE(), chave_);
        if (m && m->sFlgAvlLV.isEmpty()) {
            // A deadline the dialog would refuse (past or unreadable) is not written: the stored one stays.
            const QDate prazo = LeData(EdtPrazo->text());
            // A blank field counts as accepted, so the stored deadline is not put back in its
            // place. With the server on 10/03 and 09/03 typed, aceito is false and the stored date
            // is written again together with "I".
            const bool aceito = EdtPrazo->text().trimmed().isEmpty() || (prazo.isValid() && prazo >= ObtemDataServidor());
            GravaMatricula(QStringLiteral("I"), aceito ? prazo : m->dDatMaxLV.date());
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::done(resultado);
}

REGISTER_SCREEN("TFrmInfPerfLV", OpenMode::Modal, TFrmInfPerfLV)
