/*
 * Offers two kinds of label for the last search and prints them from queries run at that moment.
 * Address labels take all the students the search finds; card labels need a class and an enrolled
 * or pre-enrolled situation, and can be narrowed to the names picked in the list. The dialog reads
 * the criteria, the session and the data module from the main window, so it can only be opened
 * after a successful search. Filling the list walks the same dataset that the main window's grid
 * shows.
 */
#include "labels/TFrmTipEtiq.h"

#include "core/kit/MensagensErro.h"
#include "core/kit/PecasDialogo.h"
#include "core/session/SessionState.h"
#include "labels/ImpressaoSirnel.h"
#include "labels/TFmMain.h"
#include "labels/TQrEtiqPELXCard.h"
#include "labels/TQrEtiquetas.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Prompts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel* texto(QWidget* pai, const QString& t)
{
    auto* l = new QLabel(t, pai);
    l->setWordWrap(true);
    return l;
}

// Used both to fill the card side and to allow its printing, so the two agree on which situations
// count.
bool matriculadosOuPre(const QString& situacao) { return situacao == "MP" || situacao == "PM"; }

}  // namespace

TFrmTipEtiq::TFrmTipEtiq(TFmMain& principal) : QDialog(&principal), principal_(principal)
{
    setObjectName("FrmTipEtiq");
    setWindowTitle("ETIQUETAS");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto(this, "Selecione o tipo de etiqueta a ser impressa:"));
    auto* tipos = new QHBoxLayout;
    tipos->addWidget(montaEndereco());
    tipos->addWidget(montaCard());
    layout->addLayout(tipos);
    auto* fechar = new QHBoxLayout;
    fechar->addStretch();
    auto* sair = Botao(this, "BbtFechar", "&FECHAR");
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    fechar->addWidget(sair);
    layout->addLayout(fechar);
    // Comes last because it writes to widgets the two groups have just created. It runs once per
    // dialog, from here, not on each showing.
    FormShow();
}

QWidget* TFrmTipEtiq::montaEndereco()
{
    auto* grupo = new QGroupBox("ETIQUETAS DE ENDEREÇAMENTO", this);
    auto* l = new QVBoxLayout(grupo);
    l->addWidget(texto(grupo, "Campos impressos: nome do resp., endereço, bairro, cidade, UF e CEP e código do aluno."));
    l->addWidget(texto(grupo, "A impressão é feita em ordem de código do aluno."));
    l->addWidget(texto(grupo, "Obs.: Utilize o formulário de etiquetas PIMACO - Códigos 6082/6182/6282."));
    l->addStretch();
    auto* imprimir = Botao(grupo, "BbtEiqEnd", "IMPRIMIR ETIQUETAS DE &ENDEREÇAMENTO");
    connect(imprimir, &QPushButton::clicked, this, &TFrmTipEtiq::BbtEiqEndClick);
    l->addWidget(imprimir);
    return grupo;
}

QWidget* TFrmTipEtiq::montaCard()
{
    auto* grupo = new QGroupBox("ETIQUETAS DO PELX CARD", this);
    auto* l = new QVBoxLayout(grupo);
    l->addWidget(texto(grupo, "Para alunos matriculados ou pré-matriculados (conforme sua seleção) na turma indicada na "
                              "tela de pesquisa."));
    l->addWidget(texto(grupo, "Campos impressos:"));
    l->addWidget(texto(grupo, "Nome, código e turma do aluno. Nome e telefone da filial e validade da carteira."));
    auto* campos = new QFormLayout;
    EdtTur = new QLineEdit(grupo);
    EdtTur->setObjectName("EdtTur");
    // The class comes from the search, and printing reads it from the criteria; this field only
    // displays it.
    EdtTur->setReadOnly(true);
    EdDatVal = new QLineEdit(grupo);
    EdDatVal->setObjectName("EdDatVal");
    EdDatVal->setMaxLength(20);
    campos->addRow("Turma: ", EdtTur);
    campos->addRow("Validade:", EdDatVal);
    l->addLayout(campos);
    l->addWidget(texto(grupo, "Imprimir etiqueta(s) para:"));
    RbTodos = new QRadioButton("Todos os alunos da turma", grupo);
    RbTodos->setObjectName("RbTodos");
    // The default prints the whole class, so the list matters only after the other button is
    // chosen. Selecting names does not switch the button.
    RbTodos->setChecked(true);
    RbSelecionados = new QRadioButton("Aluno(s) selecionado(s) abaixo", grupo);
    RbSelecionados->setObjectName("RbSelecionados");
    l->addWidget(RbTodos);
    l->addWidget(RbSelecionados);
    l->addWidget(texto(grupo, "Selecione o(s) aluno(s). Para marcar mais de um, pressione a tecla [Ctrl] e clique nos "
                              "nomes."));
    LbxNomAlu = new QListWidget(grupo);
    LbxNomAlu->setObjectName("LbxNomAlu");
    LbxNomAlu->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->addWidget(LbxNomAlu, 1);
    l->addWidget(texto(grupo, "Obs.: Utilize o formulário de etiquetas PIMACO - Códigos 6080/6180/6280."));
    auto* imprimir = Botao(grupo, "BbtEiqCard", "IMPRIMIR ETIQUETAS DO PELX &CARD");
    connect(imprimir, &QPushButton::clicked, this, &TFrmTipEtiq::BbtEiqCardClick);
    l->addWidget(imprimir);
    return grupo;
}

void TFrmTipEtiq::FormShow()
{
    const CriteriosPesquisa& pesquisa = *principal_.Pesquisa();
    // Without a suitable search the card fields stay blank and the dialog still opens, since
    // address labels do not depend on them.
    if (!pesquisa.turma || !matriculadosOuPre(pesquisa.situacao))
        return;
    EdtTur->setText(pesquisa.turma->Cod_Tur);
    try {
        db::QueryDataSet& alunos = principal_.Dm().QyAlunos();
        // The names come from the rows already found, without another query. This moves the cursor
        // the grid shares, so it is put back on the first row afterwards.
        for (alunos.first(); !alunos.eof(); alunos.next()) {
            auto* item = new QListWidgetItem(alunos.text("Nom_Alu"), LbxNomAlu);
            // The code travels with the name, so students with the same name remain distinct when
            // picked.
            item->setData(Qt::UserRole, alunos.value("Cod_Alu"));
        }
        alunos.first();
        // Only a suggestion: the user may overwrite it, and the label prints the field's text as
        // it stands.
        EdDatVal->setText(principal_.Dm().Validade(pesquisa.periodo));
    } catch (const std::exception& e) {
        // An error is shown but does not close the dialog; names added before it stay in the list.
        erros::Mostra(e);
    }
    EdDatVal->setFocus();
}

// Gives the codes as text, ready for an array parameter: students 12 and 40 selected give "12" and
// "40". With nothing selected the list is empty, not absent.
QStringList TFrmTipEtiq::codigosEscolhidos() const
{
    QStringList codigos;
    for (int i = 0; i < LbxNomAlu->count(); ++i)
        if (LbxNomAlu->item(i)->isSelected())
            codigos << QString::number(LbxNomAlu->item(i)->data(Qt::UserRole).toInt());
    return codigos;
}

// The same search as the grid's, run again by code, which is the order the dialog promises for
// these labels.
report::PageModel TFrmTipEtiq::EtiquetasEndereco()
{
    const auto alunos = principal_.Dm().AlunosOrdenados(*principal_.Pesquisa(), OrdemAlunos::Codigo);
    report::QuerySource fonte(*alunos);
    return TQrEtiquetas::Gera(fonte);
}

// The criteria must hold a class, as EtiqCard relies on it; BbtEiqCardClick makes sure of that
// before calling.
report::PageModel TFrmTipEtiq::EtiquetasCard()
{
    const TQrEtiqPELXCard::Cabecalho cabecalho{principal_.Sessao().Nom_Ope.trimmed(), principal_.Dm().TelefoneFilial(),
                                               EdDatVal->text()};
    const std::optional<QStringList> alunos =
        RbSelecionados->isChecked() ? std::optional<QStringList>(codigosEscolhidos()) : std::nullopt;
    const auto etiquetas = principal_.Dm().EtiqCard(*principal_.Pesquisa(), alunos);
    // The source reads from etiquetas, so the query must live until Gera returns.
    report::QuerySource fonte(*etiquetas);
    return TQrEtiqPELXCard::Gera(fonte, cabecalho);
}

void TFrmTipEtiq::BbtEiqEndClick()
{
    // Both the query and the printing are inside the try, so a failure in either is shown and the
    // dialog stays open.
    try {
        Imprime(EtiquetasEndereco(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}

void TFrmTipEtiq::BbtEiqCardClick()
{
    const CriteriosPesquisa& pesquisa = *principal_.Pesquisa();
    // The class is checked before the situation, so a search lacking both reports the class first.
    // Both tests must precede EtiquetasCard, which dereferences the class.
    if (!pesquisa.turma) {
        ui::Prompts::error("É necessário selecionar uma turma na tela de pesquisa.");
        return;
    }
    if (!matriculadosOuPre(pesquisa.situacao)) {
        ui::Prompts::error("Etiquetas PELX Card só podem ser impressas para alunos matriculados ou pré-matriculados. "
                           "Altere a situação na tela de pesquisa.");
        return;
    }
    try {
        Imprime(EtiquetasCard(), this);
    } catch (const std::exception& e) {
        erros::Mostra(e);
    }
}
