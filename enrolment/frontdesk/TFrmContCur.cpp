/*
 * Shows the text describing a course's content and prints it. With Tipo "G" the window loads the
 * content given in CodConteudo as soon as it is shown; otherwise it offers a bar of buttons and
 * stays empty until one is pressed. Either way CarregaConteudo fetches the text by CodConteudo,
 * and printing uses the same code.
 */
#include "enrolment/frontdesk/TFrmContCur.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/TFrmImCtdCur.h"
#include "core/session/App.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCriancas = QStringLiteral("CONTEÚDO DO CURSO DE CRIANÇAS");

// The children's bar: caption and object name of the buttons of codes 1 to 7.
const QList<QPair<QString, QString>> kBotoesCriancas{
    {QStringLiteral("CH"), QStringLiteral("BtnCH")},
    {QStringLiteral("CH1 / CH2"), QStringLiteral("BtnCH1CH2")},
    {QStringLiteral("CH3"), QStringLiteral("BtnCH3")},
    {QStringLiteral("CH4"), QStringLiteral("BtnCH4")},
    {QStringLiteral("CH5 / CH6"), QStringLiteral("BtnCH5CH6")},
    {QStringLiteral("CH7 / CH8"), QStringLiteral("BtnCH7CH8")},
    {QStringLiteral("JU"), QStringLiteral("BtnJU")},
};

}  // namespace

// Codes 1 to 6, like any code not listed, get the children's title. Code 7 has its own, although
// its button, JU, sits on the children's bar.
QString TFrmContCur::TituloDe(int codigo)
{
    switch (codigo) {
    case 7:
        return QStringLiteral("CONTEÚDO DO CURSO DE PRÉ-ADOLESCENTES");
    case 8:
        return QStringLiteral("CONTEÚDO DO CURSO DE INGLÊS PARA ADOLESCENTES");
    case 9:
        return QStringLiteral("CONTEÚDO DOS CURSOS DE INGLÊS PARA ADULTOS");
    case 10:
        return QStringLiteral("CURSOS DE APERFEIÇOAMENTO");
    case 11:
        return QStringLiteral("CONTEÚDO DO CURSO DE ESPANHOL");
    case 12:
        return QStringLiteral("CONTEÚDO DO CURSO ENGLISH IN YOUR LIRVANE");
    default:
        return kCriancas;
    }
}

TFrmContCur::TFrmContCur(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmContCur"));
    setWindowTitle(kCriancas);
    auto* layout = new QVBoxLayout(this);
    PanCriancas = new QWidget(this);
    PanCriancas->setObjectName(QStringLiteral("PanCriancas"));
    auto* barra = new QHBoxLayout(PanCriancas);
    barra->setContentsMargins(0, 0, 0, 0);
    // The position in the table fixes the content code: CH at index 0 loads code 1 and JU at index
    // 6 loads code 7. Reordering the table would attach captions to other contents.
    for (int i = 0; i < kBotoesCriancas.size(); ++i) {
        auto* b = new QPushButton(kBotoesCriancas.at(i).first, PanCriancas);
        b->setObjectName(kBotoesCriancas.at(i).second);
        // Without this, Enter could press one of the buttons, as push buttons in a dialog are
        // automatic defaults.
        b->setAutoDefault(false);
        barra->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { BotaoCriancasClick(i + 1); });
    }
    barra->addStretch();
    layout->addWidget(PanCriancas);
    DmeContCur = new QPlainTextEdit(this);
    DmeContCur->setObjectName(QStringLiteral("DmeContCur"));
    DmeContCur->setReadOnly(true);
    layout->addWidget(DmeContCur, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setToolTip(QStringLiteral("Imprime Conteúdo dos Cursos"));
    BtnImprimir->setAutoDefault(false);
    rodape->addWidget(BtnImprimir);
    layout->addLayout(rodape);
    resize(640, 440);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmContCur::BtnImprimirClick);
}

// Titulo and Tipo, and CodConteudo for type "G", have to be set before the window is shown, since
// they are read here.
void TFrmContCur::showEvent(QShowEvent* event)
{
    setWindowTitle(Titulo);
    const bool umConteudo = Tipo == QLatin1String("G");
    PanCriancas->setVisible(!umConteudo);
    if (umConteudo)
        CarregaConteudo();
    QDialog::showEvent(event);
}

// CodConteudo must change before the load, which reads it; the print button later uses it as well.
void TFrmContCur::BotaoCriancasClick(int codigo)
{
    setWindowTitle(TituloDe(codigo));
    CodConteudo = codigo;
    CarregaConteudo();
}

// The box is emptied first, so a code without a row shows nothing rather than the previous content
// under a new title.
void TFrmContCur::CarregaConteudo()
{
    ui::WaitCursor espera;
    DmeContCur->clear();
    // Marks that a content has been asked for, which is what BtnImprimirClick waits for.
    carregado_ = true;
    try {
        db::Query q(App::instance().DtbRADEZE(), QStringLiteral("SELECT TXT_CTD FROM TBCTDCURSOS WHERE COD_CTD = :COD_CTD"));
        q.bind("COD_CTD", CodConteudo).exec();
        if (q.first())
            DmeContCur->setPlainText(q.value(0).asString());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

// Has no effect until a content has been requested. It passes on the code and not the text in the
// box.
void TFrmContCur::BtnImprimirClick()
{
    if (carregado_)
        TFrmImCtdCur::Imprime(this, CodConteudo);
}
