#include "classes/staff/TFrmDlgMudaAno.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/App.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kMeses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
}

TFrmDlgMudaAno::TFrmDlgMudaAno(QChar agenda, const QString& nomeAgenda, QWidget* parent) : QDialog(parent), agenda_(agenda)
{
    setObjectName(QStringLiteral("FrmDlgMudaAno"));
    setWindowTitle(QStringLiteral("AGENDA D%1 %2 - MUDANÇA DE ANO").arg(agenda == 'S' ? 'A' : 'O').arg(nomeAgenda));
    auto* layout = new QVBoxLayout(this);
    auto* t1 = new QLabel(QStringLiteral("O conteúdo do campo \"Data Real\" será apagado  de forma que a agenda possa ser "
                                         "reutilizada. "),
                          this);
    t1->setWordWrap(true);
    layout->addWidget(t1);
    layout->addWidget(new QLabel(QStringLiteral("Indique os meses que terão este conteúdo apagado."), this));
    auto* grupo = new QGroupBox(QStringLiteral("Meses Selecionados"), this);
    auto* g = new QGridLayout(grupo);
    for (int m = 0; m < 12; ++m) {
        auto* c = new QCheckBox(QString::fromLatin1(kMeses[m]), grupo);
        c->setObjectName(QStringLiteral("Chk%1").arg(QLatin1String(kMeses[m])));
        g->addWidget(c, m / 6, m % 6);
        meses_ << c;
        // The handlers use clicked, which setChecked() in code does not emit. Clearing "all" here,
        // or the months in the other handler, therefore does not set the two off against each
        // other.
        connect(c, &QCheckBox::clicked, this, [this](bool marcado) {
            if (marcado && todos_) {
                // A month checked while "all" is on replaces the selection.
                todos_ = false;
                ChkTodos->setChecked(false);
            }
            Atualiza();
        });
    }
    layout->addWidget(grupo);
    ChkTodos = new QCheckBox(QStringLiteral("Todos os Meses"), this);
    ChkTodos->setObjectName(QStringLiteral("ChkTodos"));
    layout->addWidget(ChkTodos);
    connect(ChkTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        todos_ = marcado;
        if (marcado)
            for (QCheckBox* c : meses_)
                c->setChecked(false);
        Atualiza();
    });
    QPushButton* cancela = nullptr;
    layout->addLayout(BarraConfirmaCancela(*this, QStringLiteral("CON&FIRMAR"), BtnConfirmar, cancela,
                                           QStringLiteral("BtnConfirmar")));
    BtnConfirmar->setDefault(true);
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] {
        if (Confirma())
            accept();
    });
    // Runs last because it needs BtnConfirmar; with nothing chosen yet, the dialog opens with the
    // button disabled.
    Atualiza();
}

QList<int> TFrmDlgMudaAno::Meses() const
{
    QList<int> r;
    for (int m = 0; m < 12; ++m)
        if (todos_ || meses_[m]->isChecked())
            r << m + 1;
    return r;
}

void TFrmDlgMudaAno::Atualiza() { BtnConfirmar->setEnabled(!Meses().isEmpty()); }

// The months travel as one PostgreSQL array literal: January and March give '{1,3}'. A single
// statement thus covers the whole choice, and the commit is reached only if it ran without an
// exception.
bool TFrmDlgMudaAno::Confirma()
{
    QStringList meses;
    for (int m : Meses())
        meses << QString::number(m);
    db::Connection& c = App::instance().DtbRADEZE();
    try {
        db::Query q(c, QStringLiteral("UPDATE TbAgendas SET Dat_Rea = NULL "
                                      "WHERE Flg_DirSec = :Flg_DirSec AND Mes = ANY (CAST(:Meses AS smallint[]))"));
        db::Transaction t(c);
        q.bind("Flg_DirSec", QString(agenda_)).bind("Meses", '{' + meses.join(',') + '}').exec();
        t.commit();
    } catch (const std::exception& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}
