#include "reports/statistics/TFrmEstatistica.h"

#include "core/data/Periodos.h"
#include "core/session/App.h"
#include "core/session/SessionState.h"
#include "platform/ui/AjustesTela.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmEstatistica::TFrmEstatistica(QWidget* parent, const QString& codigo, const QString& titulo, const QString& funcao)
    : QWidget(parent), codigo_(codigo), funcao_(funcao)
{
    setObjectName(QStringLiteral("Frm") + codigo);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    opcoes_ = new QHBoxLayout;
    opcoes_->addWidget(new QLabel(QStringLiteral("Período:"), this));
    CbxNumPer = new QComboBox(this);
    CbxNumPer->setObjectName(QStringLiteral("CbxNumPer"));
    opcoes_->addWidget(CbxNumPer);
    auto* PanUnidade = new QFrame(this);
    PanUnidade->setObjectName(QStringLiteral("PanUnidade"));
    auto* unidade = new QHBoxLayout(PanUnidade);
    unidade->setContentsMargins(0, 0, 0, 0);
    unidade->addWidget(new QLabel(QStringLiteral("Unidade:"), PanUnidade));
    EdtSglUni = new QLineEdit(PanUnidade);
    EdtSglUni->setObjectName(QStringLiteral("EdtSglUni"));
    EdtSglUni->setMaxLength(3);
    EdtSglUni->setReadOnly(true);
    EdtSglUni->setText(App::instance().session().Sgl_Uni);
    unidade->addWidget(EdtSglUni);
    PanUnidade->setEnabled(false);
    opcoes_->addWidget(PanUnidade);
    layout->addLayout(opcoes_);
    corpo_ = new QVBoxLayout;
    layout->addLayout(corpo_, 1);
    botoes_ = new QHBoxLayout;
    botoes_->addWidget(new QLabel(QStringLiteral("Última atualização:"), this));
    EdDatAtuEst = new QLineEdit(this);
    EdDatAtuEst->setObjectName(QStringLiteral("EdDatAtuEst"));
    EdDatAtuEst->setReadOnly(true);
    botoes_->addWidget(EdDatAtuEst);
    BtnAtuEst = new QPushButton(QStringLiteral("&ATUALIZAR"), this);
    BtnAtuEst->setObjectName(QStringLiteral("BtnAtuEst"));
    BtnAtuEst->setToolTip(QStringLiteral("Recalcula a estatística"));
    botoes_->addWidget(BtnAtuEst);
    botoes_->addStretch();
    layout->addLayout(botoes_);
    PanHint = new QLabel(this);
    PanHint->setObjectName(QStringLiteral("PanHint"));
    layout->addWidget(PanHint);
    connect(BtnAtuEst, &QPushButton::clicked, this, &TFrmEstatistica::Atualiza);
}

void TFrmEstatistica::Inicia()
{
    const QString periodo = App::instance().session().Num_PerAtu;
    PreenchePeriodos(periodo, CbxNumPer, 1, 5, 5);
    SelecionaItemCombo(CbxNumPer, ConvertePeriodo(periodo, 1));
    connect(CbxNumPer, &QComboBox::currentIndexChanged, this, &TFrmEstatistica::Mostra);
    Mostra();
}

QString TFrmEstatistica::PeriodoGravado() const
{
    return ConvertePeriodo(CbxNumPer->currentText().trimmed(), 0);
}

QString TFrmEstatistica::Filial() const
{
    return App::instance().session().Sgl_Uni;
}

void TFrmEstatistica::Mostra()
{
    MostraEstatistica();
    EdDatAtuEst->setText(estatisticas::ObtemDataAtualizacao(App::instance().DtbRADEZE(), PeriodoCarimbo(), codigo_));
}

void TFrmEstatistica::Atualiza()
{
    if (estatisticas::AtualizaEstatistica(this, funcao_, ArgumentosAtualizacao()))
        Mostra();
}

TFrmEstatisticaNivel::TFrmEstatisticaNivel(QWidget* parent, const QString& codigo, const QString& titulo,
                                           const QString& funcao, const QString& nomeGrade, QList<Coluna> colunas)
    : TFrmEstatistica(parent, codigo, titulo, funcao), colunas_(std::move(colunas))
{
    grade_ = new QTableWidget(this);
    grade_->setObjectName(nomeGrade);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->hide();
    grade_->setColumnCount(colunas_.size());
    QStringList titulos;
    for (const Coluna& c : colunas_)
        titulos << QString(c.titulo).replace('|', '\n');
    grade_->setHorizontalHeaderLabels(titulos);
    corpo_->addWidget(grade_);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha) { AtualizaRodape(linha); });
}

void TFrmEstatisticaNivel::MostraEstatistica()
{
    linhas_ = LeLinhas();
    grade_->setRowCount(0);
    grade_->setRowCount(linhas_.size());
    for (int i = 0; i < linhas_.size(); ++i)
        for (int j = 0; j < colunas_.size(); ++j) {
            auto* item = new QTableWidgetItem(colunas_[j].texto(linhas_[i]));
            if (colunas_[j].numero)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grade_->setItem(i, j, item);
        }
    grade_->resizeColumnsToContents();
    AtualizaRodape(grade_->currentRow());
}

void TFrmEstatisticaNivel::AtualizaRodape(int linha)
{
    const bool curso = linha >= 0 && linha < linhas_.size() && linhas_[linha].grupo == estatisticas::Grupo::Curso;
    PanHint->setText(curso ? QStringLiteral("Curso - ") + linhas_[linha].dscCur : QString());
}
