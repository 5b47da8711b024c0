/*
 * Lets the user pick a folder and one of its return files, and reads that file's lines. MudaPasta
 * changes the folder, its text box and the list together, whether the folder comes from the button
 * or from the owner of the widget. The chosen path is never stored: arquivo() joins the folder
 * with the list's current item at each call, and LeArquivo starts from it.
 */
#include "collection/EscolhaArquivoRetorno.h"

#include "collection/ArquivoRetorno.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolbrin {

EscolhaArquivoRetorno::EscolhaArquivoRetorno(const QString& titulo, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(titulo, this));
    auto* linhaPasta = new QHBoxLayout;
    DirectoryListBox1 = new QLineEdit(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setReadOnly(true);
    auto* escolhe = new QPushButton("...", this);
    escolhe->setObjectName("BtnPasta");
    escolhe->setAutoDefault(false);
    linhaPasta->addWidget(DirectoryListBox1);
    linhaPasta->addWidget(escolhe);
    layout->addLayout(linhaPasta);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName("FileListBox1");
    layout->addWidget(FileListBox1);
    connect(escolhe, &QPushButton::clicked, this, [this] {
        const QString p = QFileDialog::getExistingDirectory(this, "Pasta dos arquivos de retorno", pasta_);
        // A cancelled dialog gives an empty path; the folder and the chosen file then stay as they
        // were.
        if (!p.isEmpty())
            MudaPasta(p);
    });
}

void EscolhaArquivoRetorno::MudaPasta(const QString& pasta)
{
    pasta_ = pasta;
    DirectoryListBox1->setText(QDir::toNativeSeparators(pasta));
    // Clearing also drops the current item, so arquivo() is empty until an item of the new folder
    // becomes current.
    FileListBox1->clear();
    // QDir takes an empty path as the program's current directory, so without this test its files
    // would be listed.
    if (!pasta.isEmpty())
        FileListBox1->addItems(QDir(pasta).entryList({"CB*.RET"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString EscolhaArquivoRetorno::arquivo() const
{
    return FileListBox1->currentItem() ? QDir(pasta_).filePath(FileListBox1->currentItem()->text()) : QString();
}

bool EscolhaArquivoRetorno::LeArquivo(QList<QByteArray>& linhas) const
{
    const QString nome = arquivo();
    if (nome.isEmpty()) {
        ui::Prompts::information("É Obrigatório a Escolha de um Arquivo.");
        return false;
    }
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::Prompts::error("Não foi possível ler o arquivo " + nome + ": " + f.errorString());
        return false;
    }
    ui::WaitCursor wait;
    // The caller's list is replaced only here; when false is returned it is untouched.
    linhas = LeLinhasRetorno(f);
    return true;
}

}  // namespace tolbrin
