/*
 * Dialog for the settings collection starts from: the remittance folder, the return folder and the
 * bank's fee. The stored values are loaded whenever it is shown, and the folders can be changed
 * only through their picker buttons because the fields are read-only. Saving checks both folders
 * and then the fee, writes the three values in one transaction, and closes the dialog only after
 * the commit. A refused value or a database error shows a message and leaves the dialog open with
 * what was entered.
 */
#include "collection/TFrmCadIni.h"

#include "collection/TDMTolbrin.h"
#include "core/kit/MensagensErro.h"
#include "core/kit/Valores.h"
#include "core/session/App.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

TFrmCadIni::TFrmCadIni(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFrmCadIni");
    setWindowTitle("INICIAR COBRANÇA");
    // Closing hides the dialog without destroying it, so its owner can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    // grupoPasta adds its group to the dialog's layout and casts it to QVBoxLayout, so that layout
    // must already be installed.
    EdtPastaRem = grupoPasta("Pasta onde serão gravados os arquivos de remessa", "EdtPastaRem");
    EdtPastaRet = grupoPasta("Pasta onde serão gravados os arquivos de retorno", "EdtPastaRet");
    auto* tarifa = new QGroupBox("Valor da Tarifa Bancária", this);
    auto* linhaTarifa = new QHBoxLayout(tarifa);
    EdtTarifa = new QLineEdit(tarifa);
    EdtTarifa->setObjectName("EdtTarifa");
    EdtTarifa->setAlignment(Qt::AlignRight);
    EdtTarifa->setMaximumWidth(120);
    linhaTarifa->addWidget(EdtTarifa);
    linhaTarifa->addStretch();
    layout->addWidget(tarifa);
    auto* botoes = new QHBoxLayout;
    auto* gravar = new QPushButton("&GRAVAR", this);
    gravar->setObjectName("BtnGravar");
    gravar->setToolTip("Grava Cadastro Inicial");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the fee field
    // could then press one of them.
    gravar->setAutoDefault(false);
    auto* fechar = new QPushButton("&FECHAR", this);
    fechar->setObjectName("BtnFechar");
    fechar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(gravar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    setMinimumWidth(520);
    connect(gravar, &QPushButton::clicked, this, &TFrmCadIni::Grava);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TFrmCadIni::grupoPasta(const QString& titulo, const QString& nome)
{
    auto* grupo = new QGroupBox(titulo, this);
    auto* linha = new QHBoxLayout(grupo);
    auto* edit = new QLineEdit(grupo);
    edit->setObjectName(nome);
    edit->setReadOnly(true);
    auto* escolher = new QPushButton("...", grupo);
    // Drops the "Edt" prefix: "EdtPastaRem" names its button "BtnPastaRem".
    escolher->setObjectName("Btn" + nome.mid(3));
    escolher->setToolTip("Escolha a pasta.");
    escolher->setAutoDefault(false);
    linha->addWidget(edit, 1);
    linha->addWidget(escolher);
    static_cast<QVBoxLayout*>(layout())->addWidget(grupo);
    connect(escolher, &QPushButton::clicked, this, [this, edit, titulo] {
        const QString pasta = QFileDialog::getExistingDirectory(this, titulo, edit->text());
        // Cancelling the picker gives an empty text, and the folder already chosen is kept.
        if (!pasta.isEmpty())
            edit->setText(pasta);
    });
    return edit;
}

void TFrmCadIni::showEvent(QShowEvent* event)
{
    // A failed read is reported and the dialog still opens, with the fields as they were.
    try {
        db::Query q = ExecutaSQL(App::instance().DtbRADEZE(), "SELECT PathArqCobRem, PathArqCobRet, TaxBcoCob\n"
                                                               "FROM   TbParametros");
        if (q.first()) {
            EdtPastaRem->setText(q.value(0).asString());
            EdtPastaRet->setText(q.value(1).asString());
            EdtTarifa->setText(FormataValor(q.value(2).asMoney()));
        }
    } catch (const db::DbError& e) {
        erros::Mostra(e);
    }
    QDialog::showEvent(event);
}

std::optional<QString> TFrmCadIni::PastaArmazenada(const QString& pasta, const QString& qual)
{
    const QFileInfo info(pasta.trimmed());
    // A relative path is refused because its meaning would depend on the directory the program
    // runs in.
    if (pasta.trimmed().isEmpty() || !info.isAbsolute() || !info.isDir()) {
        ui::Prompts::error(QStringLiteral("Escolha uma pasta existente para os arquivos de %1.").arg(qual));
        return std::nullopt;
    }
    if (!info.isWritable()) {
        ui::Prompts::error(QStringLiteral("Não é possível gravar na pasta %1 (arquivos de %2).").arg(pasta, qual));
        return std::nullopt;
    }
    // Resolves links and ".." and ends the path with one slash, so a file name can be appended
    // directly: "/dados/rem/../ret" becomes "/dados/ret/" when no links are involved, while the
    // root "/" stays as it is.
    const QString canonica = info.canonicalFilePath();
    return canonica.endsWith('/') ? canonica : canonica + '/';
}

void TFrmCadIni::Grava()
{
    const std::optional<QString> remessa = PastaArmazenada(EdtPastaRem->text(), "remessa");
    if (!remessa)
        return;
    const std::optional<QString> retorno = PastaArmazenada(EdtPastaRet->text(), "retorno");
    if (!retorno)
        return;
    // An empty fee counts as zero, which is accepted; unreadable text and negative amounts are
    // refused.
    const std::optional<db::Money> tarifa = LeValor(EdtTarifa->text().isEmpty() ? "0" : EdtTarifa->text());
    if (!tarifa || tarifa->cents() < 0) {
        ui::Prompts::error("Valor da tarifa bancária inválido.");
        EdtTarifa->setFocus();
        return;
    }
    try {
        // Lives inside the try block, so it is gone before the catch shows its message.
        ui::WaitCursor wait;
        db::Connection& c = App::instance().DtbRADEZE();
        db::Transaction transacao(c);
        TDMTolbrin(c).GravaCadastroInicial(*remessa, *retorno, *tarifa);
        transacao.commit();
    } catch (const db::DbError& e) {
        erros::Mostra(e);
        return;
    }
    // Shows the paths in the form in which they were saved.
    EdtPastaRem->setText(*remessa);
    EdtPastaRet->setText(*retorno);
    accept();
}

}  // namespace tolbrin
