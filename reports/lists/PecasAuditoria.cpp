#include "reports/lists/PecasAuditoria.h"

#include "core/data/Datas.h"
#include "core/data/ServicoCaixa.h"
#include "core/kit/MensagensErro.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <memory>

namespace listas {

namespace {

QPushButton* Botao(QWidget* tela, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, tela);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

// The registered record, modally, with the properties given; nothing when the record is not registered.
void AbreRegistrada(const QString& nome, QWidget* dono, const QVariantMap& propriedades)
{
    const ScreenRegistry::Entry* e = ScreenRegistry::instance().find(nome);
    if (!e || !e->create)
        return;
    std::unique_ptr<QWidget> w(e->create(dono));
    for (auto it = propriedades.cbegin(); it != propriedades.cend(); ++it)
        w->setProperty(it.key().toUtf8().constData(), it.value());
    if (auto* d = qobject_cast<QDialog*>(w.get()))
        ui::runModal(*d);
}

}  // namespace

QSpinBox* SpinAno(QWidget* tela, QHBoxLayout* linha, const QString& rotulo)
{
    auto* spin = new QSpinBox(tela);
    spin->setObjectName(QStringLiteral("SpeAno"));
    int ano = QDate::currentDate().year();
    try {
        ano = ObtemDataServidor().year();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    spin->setRange(ano - 50, ano + 50);
    spin->setValue(ano);
    linha->addWidget(new QLabel(rotulo, tela));
    linha->addWidget(spin);
    return spin;
}

QGroupBox* LegendaStatus(QWidget* tela)
{
    auto* caixa = new QGroupBox(QStringLiteral("Legenda do Status da Matrícula"), tela);
    auto* layout = new QHBoxLayout(caixa);
    for (const char* texto : {"MP = Matriculado Pleno", "PM = Pré-Matriculado", "MT = Matrícula Trancada",
                              "TR = Transferido para outra unidade"})
        layout->addWidget(new QLabel(QString::fromUtf8(texto), caixa));
    return caixa;
}

FichasAluno::FichasAluno(QWidget* tela, std::function<Aluno()> atual, std::function<QString()> periodo)
    : QObject(tela), tela_(tela), atual_(std::move(atual)), periodo_(std::move(periodo))
{
    BtnFF = Botao(tela, QStringLiteral("BtnFF"), QStringLiteral("FF"), QStringLiteral("FF - Ficha Financeira"));
    BtnHE = Botao(tela, QStringLiteral("BtnHE"), QStringLiteral("HE"), QStringLiteral("HE - Histórico Escolar"));
    BtnFI = Botao(tela, QStringLiteral("BtnFI"), QStringLiteral("FI"),
                  QStringLiteral("FI - Ficha Individual do Aluno"));
    connect(BtnFF, &QPushButton::clicked, this, &FichasAluno::AbreFF);
    connect(BtnHE, &QPushButton::clicked, this, &FichasAluno::AbreHE);
    connect(BtnFI, &QPushButton::clicked, this, &FichasAluno::AbreFI);
}

void FichasAluno::AbreFF()
{
    const Aluno a = atual_();
    ServicoCaixa& caixa = ServicoCaixa::instance();
    if (a.Cod_Alu != 0 && caixa.AbreFichaFinanceira)
        caixa.AbreFichaFinanceira(tela_, listaFF_, a.Cod_Alu, QString(), periodo_());
}

void FichasAluno::AbreHE()
{
    const Aluno a = atual_();
    if (a.Cod_Alu != 0)
        AbreRegistrada(QStringLiteral("TFrmHE"), tela_,
                       {{QStringLiteral("CodAluno"), QString::number(a.Cod_Alu)}, {QStringLiteral("NomAluno"), a.Nom_Alu}});
}

void FichasAluno::AbreFI()
{
    const Aluno a = atual_();
    if (a.Cod_Alu != 0)
        AbreRegistrada(QStringLiteral("TFrmFI"), tela_,
                       {{QStringLiteral("CodAluno"), a.Cod_Alu}, {QStringLiteral("Origem"), QStringLiteral("FCA")}});
}

}  // namespace listas
