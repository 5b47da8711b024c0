/*
 * Keeps, for each level, the file names of its certificate templates in an editable grid, and
 * remembers which Windows generation is used for printing. The grid drives the work through the
 * callbacks given to setAcoes: Carrega reads the rows, Insere prepares a new one, Grava checks and
 * stores a row, and Exclui deletes one. The template columns come from TFrmImCtfNiv::Colunas(),
 * and their order ties together the query results, the grid cells and the bound parameters.
 * Closing first stores the row being edited, then the chosen generation.
 */
#include "registers/branch/TFrmCadCtfNiv.h"

#include "core/data/ModelosCertificado.h"
#include "core/kit/MensagensErro.h"
#include "core/session/App.h"
#include "core/session/ScreenRegistry.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/Prompts.h"
#include "registers/branch/TFrmImCtfNiv.h"
#include "registers/shared/GradeEditavel.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The levels without templates, in level order; the acronym last, as the pick cell shows it.
const char* const kCandidatos = "SELECT N.Cod_Cur, N.Num_Niv, N.Sgl_Niv FROM TbNiveis N WHERE NOT EXISTS "
                                "(SELECT 1 FROM TbCertificados C WHERE C.Cod_Cur = N.Cod_Cur AND C.Num_Niv = N.Num_Niv) "
                                "ORDER BY N.Ord_Seq, N.Cod_Cur, N.Num_Niv";
// The level's key, kept on its cell.
constexpr int kCodCur = Qt::UserRole;
// A second role, so both parts of the key fit on the one cell that shows the acronym.
constexpr int kNumNiv = Qt::UserRole + 1;

QLabel* texto(const QString& t, QWidget* pai)
{
    auto* l = new QLabel(t, pai);
    l->setWordWrap(true);
    return l;
}

}  // namespace

TFrmCadCtfNiv::TFrmCadCtfNiv(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFrmCadCtfNiv"));
    setWindowTitle(QStringLiteral("CADASTRO DE CERTIFICADOS POR NÍVEL"));
    // Closing destroys the window, so no pointer to it may be used after a close that was
    // accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(texto(QStringLiteral("Para cada nível, cadastre os nomes dos arquivos com os modelos do processador de "
                                           "textos que serão utilizados na impressão dos certificados."),
                            this));
    wwDbgCertificados = new GradeEditavel(this);
    wwDbgCertificados->setObjectName(QStringLiteral("wwDbgCertificados"));
    QStringList titulos{QStringLiteral("Nível")};
    // A '~' in a title marks a line break, so "A~B" is shown on two lines. The replacement works
    // on a copy and leaves the shared title as it is.
    for (const QString& t : TFrmImCtfNiv::Titulos())
        titulos << QString(t).replace('~', '\n');
    wwDbgCertificados->setColumnCount(titulos.size());
    wwDbgCertificados->setHorizontalHeaderLabels(titulos);
    wwDbgCertificados->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed);
    // The grid calls these by row. Grava's result tells it whether the row is settled: false means
    // that something was refused and the user has been told.
    wwDbgCertificados->setAcoes({[this](int linha) { Insere(linha); },
                                 [this](int linha, bool nova) { return Grava(linha, nova); },
                                 [this](int linha) { Exclui(linha); }, [this] { Carrega(); }});
    layout->addWidget(wwDbgCertificados, 1);
    layout->addWidget(texto(QStringLiteral("Incluir - [Seta para Baixo]     Gravar - [Seta para Cima ou para Baixo]     "
                                           "Excluir - [Ctrl] [Del]     Abandonar Alterações - [Esc]"),
                            this));

    auto* versao = new QGroupBox(QStringLiteral("Versão do Windows"), this);
    versao->setObjectName(QStringLiteral("RdgVrsWin"));
    // Both buttons have the group box as parent, which makes them exclude each other.
    auto* opcoes = new QVBoxLayout(versao);
    RbtVrsWin9X = new QRadioButton(QStringLiteral("Windows 95, 98 ou Me"), versao);
    RbtVrsWin9X->setObjectName(QStringLiteral("RbtVrsWin9X"));
    RbtVrsWinXP = new QRadioButton(QStringLiteral("Windows NT, 2000 ou XP"), versao);
    RbtVrsWinXP->setObjectName(QStringLiteral("RbtVrsWinXP"));
    opcoes->addWidget(RbtVrsWin9X);
    opcoes->addWidget(RbtVrsWinXP);
    auto* rodape = new QHBoxLayout;
    auto* notas = new QVBoxLayout;
    notas->addWidget(texto(QStringLiteral("Indique a versão do Windows que está instalada no computador que será utilizado "
                                          "para a impressão dos certificados:"),
                           this));
    notas->addWidget(texto(QStringLiteral("Isto se faz necessário devido a diferenças na impressão entre as versões do "
                                          "Windows. Por este motivo, há diferentes modelos de acordo com a versão deste "
                                          "sistema opercional."),
                           this));
    notas->addWidget(texto(QStringLiteral("- Os arquivos .ODT ou .DOCX com os modelos dos certificados devem estar gravados "
                                          "na pasta 'Certificados', que deve existir no mesmo local onde se encontra este "
                                          "sistema."),
                           this));
    notas->addWidget(texto(QStringLiteral("- Certifique-se que as fontes necessárias foram instaladas no computador que irá "
                                          "imprimir os certificados."),
                           this));
    notas->addWidget(texto(QStringLiteral("- É necessário ter um processador de textos instalado no computador no qual serão "
                                          "impressos os certificados."),
                           this));
    rodape->addLayout(notas, 1);
    rodape->addWidget(versao);
    auto* botoes = new QVBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("&IMPRIMIR"), this);
    imprimir->setObjectName(QStringLiteral("BtnImprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    auto* fechar = new QPushButton(QStringLiteral("&FECHAR"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    botoes->addWidget(imprimir);
    botoes->addWidget(fechar);
    rodape->addLayout(botoes);
    layout->addLayout(rodape);
    resize(900, 520);

    MostraVersao();
    // The first load goes through the grid instead of calling Carrega directly, so the actions are
    // set before this point.
    wwDbgCertificados->recarrega();
}

void TFrmCadCtfNiv::MostraVersao()
{
    try {
        db::Query q(App::instance().DtbRADEZE(), "SELECT Vrs_WinImpCtf FROM TbParametros");
        q.exec();
        // Without a row, or with a value other than 9X and XP, neither button ends up checked.
        // closeEvent then stores 9X.
        const QString versao = q.first() ? q.value(0).asString().trimmed() : QString();
        RbtVrsWin9X->setChecked(versao == QLatin1String("9X"));
        RbtVrsWinXP->setChecked(versao == QLatin1String("XP"));
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
}

void TFrmCadCtfNiv::Carrega()
{
    // Emptied before the query, so after an error the old rows do not remain as if they were
    // current.
    wwDbgCertificados->limpa();
    try {
        // The key and the acronym take result columns 0 to 2, so template i is at i + 3 in the
        // result and at i + 1 in the grid. The LEFT JOIN keeps templates whose level is no longer
        // in TbNiveis, so they can still be seen and deleted.
        db::Query q(App::instance().DtbRADEZE(), "SELECT C.Cod_Cur, C.Num_Niv, N.Sgl_Niv, " + TFrmImCtfNiv::Colunas().join(", ")
                                                     + " FROM TbCertificados C LEFT JOIN TbNiveis N ON N.Cod_Cur = C.Cod_Cur "
                                                       "AND N.Num_Niv = C.Num_Niv ORDER BY C.Cod_Cur, C.Num_Niv");
        q.exec();
        while (q.next()) {
            const int linha = wwDbgCertificados->rowCount();
            wwDbgCertificados->insertRow(linha);
            auto* nivel = new QTableWidgetItem(q.value(2).asString());
            // The level of a stored row is fixed, because Grava uses it to find the record and
            // updates only the template columns.
            nivel->setFlags(nivel->flags() & ~Qt::ItemIsEditable);
            nivel->setData(kCodCur, q.value(0).asInt());
            nivel->setData(kNumNiv, q.value(1).asInt());
            wwDbgCertificados->setItem(linha, 0, nivel);
            for (int i = 0; i < TFrmImCtfNiv::Colunas().size(); ++i)
                wwDbgCertificados->setItem(linha, i + 1, new QTableWidgetItem(q.value(i + 3).asString()));
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    if (wwDbgCertificados->rowCount() > 0)
        wwDbgCertificados->selectRow(0);
}

void TFrmCadCtfNiv::Insere(int linha)
{
    // A new row gets a pick cell as a widget in the level column, where a stored row has a plain
    // item. It offers only levels without templates, so the same level is not proposed twice.
    auto* nivel = new CelulaEscolha(QStringLiteral("EdtSglNiv"), QStringLiteral("Níveis"), QString::fromUtf8(kCandidatos));
    wwDbgCertificados->poeEditor(linha, 0, nivel);
    // Blank items give the user cells to type in from the start.
    for (int i = 0; i < TFrmImCtfNiv::Colunas().size(); ++i)
        wwDbgCertificados->setItem(linha, i + 1, new QTableWidgetItem);
    nivel->setFocus();
}

// Stores one row and returns true when it was written or had nothing in it. The checks go from the
// row as a whole to its details: blank row, missing templates, missing level, then each file name.
// The table is touched only after all of them pass, and each refusal shows its own message.
bool TFrmCadCtfNiv::Grava(int linha, bool nova)
{
    QStringList arquivos;
    for (int i = 0; i < TFrmImCtfNiv::Colunas().size(); ++i) {
        const QTableWidgetItem* item = wwDbgCertificados->item(linha, i + 1);
        arquivos << (item ? item->text().trimmed() : QString());
    }
    // Null for a stored row, which has no pick cell.
    auto* celula = qobject_cast<CelulaEscolha*>(wwDbgCertificados->cellWidget(linha, 0));
    QVariantList nivel;
    try {
        if (nova) {
            // Asking the pick cell for its key sits inside the try because a database error may
            // come out of it. An empty list stands for no level chosen.
            nivel = celula ? celula->Chave() : QVariantList{};
        } else {
            // The key comes from the data Carrega put on the cell, not from the acronym shown.
            const QTableWidgetItem* item = wwDbgCertificados->item(linha, 0);
            nivel = {item->data(kCodCur), item->data(kNumNiv)};
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    // The four templates of the first generation are the ones every level needs.
    const bool semModelos = arquivos.at(0).isEmpty() && arquivos.at(1).isEmpty() && arquivos.at(4).isEmpty()
        && arquivos.at(5).isEmpty();
    // A row left blank is dropped without a word.
    if (semModelos && nivel.isEmpty() && (!celula || celula->text().trimmed().isEmpty()))
        return true;
    // Rows with a level chosen or typed get here. A stored row always has its two-part key, so
    // clearing its names leads to this message and not to a silent drop.
    if (semModelos) {
        ui::Prompts::error(QStringLiteral("Falta informar o arquivo de modelo do certificado."));
        return false;
    }
    if (nivel.isEmpty()) {
        ui::Prompts::error(QStringLiteral("Falta selecionar Nível"));
        return false;
    }
    // Blank names are let through, as not every template has to be given. One bad name refuses the
    // whole row, and the message quotes it.
    for (const QString& arquivo : arquivos) {
        if (!arquivo.isEmpty() && !ModelosCertificado::NomeValido(arquivo)) {
            ui::Prompts::error("Nome de arquivo de modelo inválido: " + arquivo
                               + "\nInforme só o nome de um arquivo .odt ou .docx da pasta 'Certificados'.");
            return false;
        }
    }
    // Both statements are built from the one column list. A column X gives "X = :X" for the UPDATE
    // and ":X" for the INSERT, so the same bind calls serve either. Only column names enter the
    // SQL text; the file names are always bound.
    QStringList atribuicoes, parametros;
    for (const QString& coluna : TFrmImCtfNiv::Colunas()) {
        atribuicoes << coluna + " = :" + coluna;
        parametros << ':' + coluna;
    }
    try {
        db::Query q(App::instance().DtbRADEZE(),
                    nova ? "INSERT INTO TbCertificados (Cod_Cur, Num_Niv, " + TFrmImCtfNiv::Colunas().join(", ")
                               + ") VALUES (:Cod_Cur, :Num_Niv, " + parametros.join(", ") + ')'
                         : "UPDATE TbCertificados SET " + atribuicoes.join(", ")
                               + " WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv");
        q.bind("Cod_Cur", nivel.at(0)).bind("Num_Niv", nivel.at(1));
        // The names were collected in the order of Colunas(), so index i is the same template in
        // both lists. A blank name is stored as NULL, which also clears a name that was there
        // before.
        for (int i = 0; i < arquivos.size(); ++i)
            q.bind(TFrmImCtfNiv::Colunas().at(i), arquivos.at(i).isEmpty() ? QVariant() : QVariant(arquivos.at(i)));
        q.exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return false;
    }
    return true;
}

void TFrmCadCtfNiv::Exclui(int linha)
{
    // Without an item in the level column there is no stored key to delete by, so the method
    // leaves before asking anything.
    const QTableWidgetItem* nivel = wwDbgCertificados->item(linha, 0);
    if (!nivel || !ui::Prompts::confirm(QStringLiteral("Confirma a Exclusão ?")))
        return;
    try {
        // Removes the whole record of the level, with all its templates. The level itself stays in
        // TbNiveis and becomes a candidate for a new row again.
        db::Query q(App::instance().DtbRADEZE(), "DELETE FROM TbCertificados WHERE Cod_Cur = :Cod_Cur AND Num_Niv = :Num_Niv");
        q.bind("Cod_Cur", nivel->data(kCodCur)).bind("Num_Niv", nivel->data(kNumNiv)).exec();
    } catch (const db::DbError& e) {
        erros::Mostra(e, erros::Operacao::Exclusao);
    }
}

void TFrmCadCtfNiv::BtnImprimirClick()
{
    report::PageModel relatorio;
    try {
        // The report is complete before the print dialog opens, so a database error ends here with
        // its message and no dialog.
        relatorio = TFrmImCtfNiv::Gera();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    report::printWithDialog(relatorio, this);
}

// Closing keeps the generation chosen; without a choice the first one.
void TFrmCadCtfNiv::closeEvent(QCloseEvent* event)
{
    // A row still being edited is saved first. If that fails the close is refused, so the user can
    // correct the row instead of losing it.
    if (!wwDbgCertificados->gravaEdicao()) {
        event->ignore();
        return;
    }
    try {
        // There is no WHERE, so the choice applies to every row of TbParametros; MostraVersao
        // reads it back from the first.
        db::Query q(App::instance().DtbRADEZE(), "UPDATE TbParametros SET Vrs_WinImpCtf = :Vrs_WinImpCtf");
        q.bind("Vrs_WinImpCtf", RbtVrsWinXP->isChecked() ? QStringLiteral("XP") : QStringLiteral("9X")).exec();
    } catch (const db::DbError& e) {
        // A failure here is shown but does not keep the window open; the earlier choice then
        // remains stored.
        erros::Mostra(e);
    }
    QWidget::closeEvent(event);
}

REGISTER_SCREEN("MitDip", OpenMode::Create, TFrmCadCtfNiv)
