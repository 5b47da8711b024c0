/*
 * Follows up the second call of exams: it adds a room and a contact result to the correction grid
 * of TelaCorrecao, shows the fees paid by the current student, opens that student's records and
 * prints the list. The overridden methods supply the rows, the texts of the two extra columns,
 * their editing and the proposed exam date. Lida brings the buttons and the fee grid in line with
 * the rows, and AlunoAtual refills the fees whenever the current cell changes. Edits are written
 * through Grava with the row they belong to.
 */
#include "reports/controls/TFrmCSC.h"

#include "core/data/ServicoFCE.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "core/session/SessionState.h"
#include "platform/db/DbError.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "reports/controls/GradeControle.h"
#include "reports/controls/TFrmImpCSC.h"
#include "reports/controls/TFrmRstConDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

const QString kTitulo = QStringLiteral("CSC - CONTROLE DE SEGUNDA CHAMADA");

}  // namespace

TFrmCSC::TFrmCSC(QWidget* parent)
    : TelaCorrecao(kTitulo,
                   {QStringLiteral("MPE - Meio Período Escrita "), QStringLiteral("MPO - Meio Período Oral"),
                    QStringLiteral("FE - Final Escrita"), QStringLiteral("FO - Final Oral")},
                   {QStringLiteral("Turma"), QStringLiteral("Código"), QStringLiteral("Aluno"),
                    QStringLiteral("Data da\nProva"), QStringLiteral("Hora da\nProva"),
                    QStringLiteral("(Correção)\nNome do Professor"), QStringLiteral("(Correção)\nEntregue em"),
                    QStringLiteral("Sala"), QStringLiteral("Result. Contato")},
                   parent)
{
    GrdTaxas = controles::Grade(this, QStringLiteral("GrdTaxas"),
                                {QStringLiteral("Taxa"), QStringLiteral("Data de Pagamento"),
                                 QStringLiteral("Quantidade"), QStringLiteral("Recebedor")});
    GrdTaxas->setMaximumHeight(140);
    BtnFCE = new QPushButton(QStringLiteral("FCE"), this);
    BtnFCE->setObjectName(QStringLiteral("BtnFCE"));
    BtnFCE->setToolTip(QStringLiteral("FCE - Ficha de Controle de Exames"));
    BtnFI = new QPushButton(QStringLiteral("F&I"), this);
    BtnFI->setObjectName(QStringLiteral("BtnFI"));
    BtnFI->setToolTip(QStringLiteral("FI - Ficha Individual do Aluno"));
    BtnImprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    // Decided once, here: the button stays off if no area has supplied AbreTurma by the time the
    // screen is built.
    BtnFCE->setEnabled(static_cast<bool>(ServicoFCE::instance().AbreTurma));
    // A failed read of the rooms does not stop the screen; Salas stays empty and EscolheSala then
    // offers nothing.
    try {
        Salas = controles::wwTbSalas(App::instance().DtbRADEZE());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    GrdAlunos->setToolTip(QStringLiteral("Duplo-Clique numa célula da prova, da correção, da sala ou do contato "
                                         "permite sua digitação."));

    Monta({new QLabel(QStringLiteral("Taxas pagas pelo aluno"), this), GrdTaxas}, {BtnFCE, BtnFI, BtnImprimir});

    connect(GrdAlunos, &QTableWidget::currentCellChanged, this, [this](int linha) { AlunoAtual(linha); });
    connect(BtnFCE, &QPushButton::clicked, this, &TFrmCSC::AbreFCE);
    connect(BtnFI, &QPushButton::clicked, this, &TFrmCSC::AbreFI);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmCSC::Imprimir);
    // Comes after Monta and the connections, so that the first read finds the widgets and the fee
    // grid ready.
    Inicia();
}

QList<controles::LinhaCorrecao> TFrmCSC::Le(const QString& tipPrv, const QString& numPer)
{
    return controles::wwQryMatCSC(App::instance().DtbRADEZE(), tipPrv, numPer);
}

QStringList TFrmCSC::TextosExtras(const controles::LinhaCorrecao& l) const
{
    // The order must match the last two headings given in the constructor, the room and then the
    // contact result.
    return {controles::TextoSala(l.Num_Sal), l.Rst_Con};
}

QDate TFrmCSC::DataInicialProva(const controles::LinhaCorrecao& l)
{
    // The date calculated for the row wins; the query by period and exam type serves rows without
    // one. A failed query gives a null date.
    if (l.DatPrvCalc.isValid())
        return l.DatPrvCalc;
    try {
        return controles::QryDatPrv2C(App::instance().DtbRADEZE(), l.chave.Num_Per, TipoProva());
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return {};
    }
}

void TFrmCSC::EditaExtra(const controles::LinhaCorrecao& l, int coluna)
{
    // The two edits end differently: the contact result is written here once its dialog is
    // accepted, while the room is written later, when an entry of the lookup is chosen.
    if (coluna == ColSala) {
        EscolheSala(l, GrdAlunos->currentRow());
    } else if (coluna == ColRstCon) {
        TFrmRstConDlg dialogo(l.Rst_Con, this);
        if (ui::runModal(dialogo) == QDialog::Accepted)
            Grava(l, controles::ItemCorrecao::RstCon, dialogo.EdtRstCon->text());
    }
}

void TFrmCSC::EscolheSala(const controles::LinhaCorrecao& l, int linha)
{
    if (Salas.isEmpty() || linha < 0)
        return;
    auto* lookup = new QComboBox(GrdAlunos);
    lookup->setObjectName(QStringLiteral("wwTbSalas"));
    for (int sala : Salas)
        lookup->addItem(QString::number(sala), sala);
    // With rooms 3, 5 and 8, room 5 selects index 1. A room not in the list gives -1, raised to 0,
    // so the first room is preselected, though nothing is written until the user chooses.
    lookup->setCurrentIndex(std::max(0, static_cast<int>(Salas.indexOf(l.Num_Sal))));
    // The row is captured by value because the choice comes after this method has returned.
    // `activated` answers to the user alone, so the preselection above does not trigger a write.
    connect(lookup, &QComboBox::activated, this, [this, l, lookup](int indice) {
        // Taken before the cell widget is removed, since removing it gives the lookup up for
        // deletion.
        const QVariant sala = lookup->itemData(indice);
        GrdAlunos->removeCellWidget(GrdAlunos->currentRow(), ColSala);
        Grava(l, controles::ItemCorrecao::NumSal, sala);
    });
    // The grid takes ownership of the lookup here; the popup is opened afterwards, so that it
    // appears at the cell.
    GrdAlunos->setCellWidget(linha, ColSala, lookup);
    lookup->showPopup();
}

void TFrmCSC::Lida()
{
    const bool temLinhas = !Linhas().isEmpty();
    BtnImprimir->setEnabled(temLinhas);
    BtnFI->setEnabled(temLinhas);
    // Called directly because a re-read may leave the same cell current, in which case the grid
    // emits no signal and the fees would still be those of the former student.
    AlunoAtual(GrdAlunos->currentRow());
}

void TFrmCSC::AlunoAtual(int linha)
{
    // Starts empty, so no current row or a failed query clears the fee grid.
    QList<controles::TaxaPaga> taxas;
    if (linha >= 0 && linha < Linhas().size()) {
        try {
            taxas = controles::wwQryTaxas(App::instance().DtbRADEZE(), Linhas().at(linha).chave.Cod_Alu);
        } catch (const db::DbError& e) {
            erros::Mostra(e);
        }
    }
    GrdTaxas->setRowCount(static_cast<int>(taxas.size()));
    for (int i = 0; i < taxas.size(); ++i) {
        const controles::TaxaPaga& t = taxas.at(i);
        controles::PreencheLinha(GrdTaxas, i,
                                 {t.Dsc_Tax, controles::TextoData(t.Dat_Pgt.date()), QString::number(t.Qtd), t.Nom_Usu});
    }
    GrdTaxas->resizeColumnsToContents();
}

void TFrmCSC::AbreFCE()
{
    const controles::LinhaCorrecao* l = Atual();
    // Without a period or a current student the sheet opens on the session's current period with
    // no class, all zeros; otherwise on the class of the current row. The last part, the student,
    // is 0 in both cases because controles::AbreFCE passes on just the first four.
    if (CbxPeriodo->currentText().trimmed().isEmpty() || !l) {
        controles::AbreFCE(this, {App::instance().session().Num_PerAtu, 0, 0, 0, 0});
        return;
    }
    controles::AbreFCE(this, {PeriodoEfetivo(), l->chave.Cod_Cur, l->chave.Num_Niv, l->chave.Num_Tur, 0});
}

void TFrmCSC::AbreFI()
{
    if (const controles::LinhaCorrecao* l = Atual())
        controles::AbreFI(this, l->chave.Cod_Alu, kTitulo);
}

report::PageModel TFrmCSC::Modelo()
{
    // MPE is what remains when no other exam is checked, so there is a caption in every case. It
    // is trimmed for the report because its text ends in a space.
    const QRadioButton* prova = RbtMPO->isChecked() ? RbtMPO
                                : RbtFE->isChecked() ? RbtFE
                                : RbtFO->isChecked() ? RbtFO
                                                     : RbtMPE;
    return TFrmImpCSC(Linhas(), CbxPeriodo->currentText().trimmed(), prova->text().trimmed());
}

void TFrmCSC::Imprimir()
{
    if (Linhas().isEmpty())
        return;
    // The empty list was turned away above, so row 0 exists. The cursor returns there after the
    // dialog too, even when a DbError was shown.
    GrdAlunos->setCurrentCell(0, 0);
    try {
        const report::PageModel modelo = Modelo();
        report::printWithDialog(modelo, this);
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    GrdAlunos->setCurrentCell(0, 0);
}

REGISTER_SCREEN("MitCSC", OpenMode::Child, TFrmCSC)
